// The alarm-detail window of a general-area slot: content, and pages of cause and countermeasure that
// the operator turns with "<" and ">". It reads nothing itself: a loader thread posts the pages back,
// and until then (or after a failure) a status line shows one of the texts that came with the request.
// Keys and clicks it does not use go to its owner pane unchanged.
#pragma once
#include "VpxMain/messagearea/AlarmHelpLoader.h"
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the window asks of the pane that owns it.
class IMultiFileOwner {
public:
    virtual ~IMultiFileOwner() = default;
    // The pane's character cell: width and line pitch.
    virtual void GetFrameValues(int& cellWidth, int& lineHeight) = 0;
    virtual void RaisePopup() = 0;
};

class CMultiFileWnd : public CDialog {
public:
    static constexpr int kLoadingStatus = 5;
    static constexpr int kEmptyStatus = 4;

    CMultiFileWnd() = default;
    ~CMultiFileWnd() override;

    // Creates the hidden child dialog in the owner's window.
    bool CreateDlg(IMultiFileOwner* owner, CWnd* ownerWindow);
    // Takes a copy of the font (nothing when it describes the font already in use).
    void SetTextFont(CFont* font);
    // Serves a request read from its message bytes: 0, or -1 without a record.
    int StartLoad(const uint8_t* record, size_t size);
    void RecalcLayout();
    void RestoreFocus();
    void CancelAndHide();

    int GetStatusCode() const { return m_statusCode; }
    bool IsStatusMode() const { return m_statusMode; }
    int GetCurrentPage() const { return m_currentPage; }
    int GetLastPage() const { return m_lastPage; }
    CString StatusText(int code) const;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void OnCancel() override {}
    void OnOK() override {}

private:
    void ShowStatus(int code, bool blink);
    void OnFileLoaded(WPARAM wParam, LPARAM lParam);
    void ShowResult();
    void ShowPage(int page);
    void UpdateScrollBars();
    void ForgetLoader();
    void FreePages() { m_pages.clear(); }
    void Show(int id, bool show);
    void Place(int id, int x, int y, int w, int h);
    void SetText(int id, const std::u16string& text);
    void FocusEdit(int id);
    void PostToOwner(const MSG* msg);
    int FocusedId() const;
    bool EditOnLastLine(int id, bool first) const;

    IMultiFileOwner* m_owner = nullptr;
    CWnd* m_ownerWindow = nullptr;
    HANDLE m_loader = nullptr;
    std::u16string m_path;
    std::vector<std::u16string> m_statusTexts;
    int m_statusCode = -1;
    bool m_blinkOn = false;
    bool m_blinkShown = true;
    bool m_statusMode = true;
    int m_lastPage = 0;
    int m_currentPage = 0;
    std::vector<AlarmHelpPage> m_pages;
    bool m_marqueeOn = false;
    std::u16string m_fullCause;
    std::u16string m_scrollingCause;
    CBrush m_background;
    // A copy of the owner's font: the owner makes its fonts again when the slot's font changes, and the
    // controls must never draw with one already deleted.
    CFont m_font;
};
