// The launcher's message window: a borderless 640 x 480 page over the frame's client area with a title
// (and the code in hexadecimal), a body text, an icon and bitmap buttons, in the document's language.
// Its window text is the title line, so that tools can read which message is up.
#pragma once
#include "Vpx/CBmpCheckButton.h"
#include "Vpx/portable/LauncherError.h"
#include "Vpx/portable/MessageTypes.h"
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

class CVpxDoc;

class CMessageDlg : public CDialog {
public:
    CMessageDlg(CWnd* frame, CVpxDoc* doc);
    ~CMessageDlg() override;

    void SetType(int type) { m_type = type; }
    void SetCode(LauncherError code) { m_code = code; }
    int GetType() const { return m_type; }
    // The title followed by the code, " (0x%08x)"; empty for the white page.
    CString TitleLine() const;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnTimer(UINT_PTR id) override;

    static constexpr UINT_PTR kCloseTimer = 1;
    static constexpr UINT kCloseAfterMs = 10000;

private:
    // Buttons and window text in the document's language.
    void ConfigureButtons();
    void ToggleWhitePage();

    CVpxDoc* m_doc;
    int m_type = MSG_CONNECTION_FAILED;
    int m_spareType = MSG_WHITE_PAGE;
    LauncherError m_code = 0;
    CDC m_picture;
    CBitmap m_pictureBitmap;
    HGDIOBJ m_oldBitmap = nullptr;
    CFont m_font;
    CFont m_boldFont;
    CBmpCheckButton m_language;
    CBmpCheckButton m_specialMode;
    CBmpButton m_ok;
    CBmpButton m_cancel;
    CBmpCheckButton* m_top[2] = {};
    CBmpButton* m_action[2] = {};
};
