// The button-size dialog: size class and bold type of the main menu, the pull-down menu or the
// instruction list, previewed on "ABCDE" sample buttons. Choosing a size ends the dialog with OK;
// the caller reads the target, size and bold flag and stores them for that target.
#pragma once
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

class CSizeDlg : public CDialog {
public:
    explicit CSizeDlg(CWnd* parent = nullptr);

    void SetMode(int mode) { m_mode = mode; }
    void SetTarget(int target) { m_target = target; }
    void SetSizes(const int sizes[3]);
    void SetBoldFlags(const int bolds[3]);
    int GetTarget() const { return m_target; }
    int GetSize() const { return m_size; }
    int GetBold() const { return m_bold; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) override;
    void OnDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void UpdateSampleFonts();
    void ReadControls();
    void WriteControls();

    CString m_captionText;
    int32_t m_bold = 0;
    int32_t m_target = -1;
    int32_t m_size = -1;
    RECT m_samples[4] = {};
    CFont m_sampleFonts[4];
    CFont m_font;
    int32_t m_sizes[3] = {2, 2, 2};
    int32_t m_bolds[3] = {};
    int32_t m_mode = 1;
    int32_t m_arrowHeld = 0;
    CBrush m_selectedBrush{RGB(40, 50, 150)};
};
