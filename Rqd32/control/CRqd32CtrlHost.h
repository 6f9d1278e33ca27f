// What the ladder core asks of the control's screen, answered by the control object: its alert, its
// language and string-table texts, number and operand input, redraws, the pointer and the preview's
// scroll range, the header dialog. The core's list and name dialogs answer "not confirmed" (or 0).
#pragma once
#include "Rqd32/model/ILadderHost.h"

#include <windows.h>

class CDialog;
class CDlgHeaderPcrc;
class CDlgInputRelayNamePcrc;
class CRqd32Ctrl;

class CRqd32CtrlHost final : public ILadderHost {
public:
    explicit CRqd32CtrlHost(CRqd32Ctrl& control) : m_control(control) {}

    void SetPreviewScrollRange(int32_t lineCount) override;
    std::u16string LanguageText(int id) override;
    int AccessLevel() override;
    int RunAlert(std::u16string_view text, int style) override;
    void EndAlert(int button) override;
    void FocusControl() override;
    int ShowMessageBox(std::u16string_view text, std::u16string_view caption, int style) override;
    bool InputNumber(int mode, std::u16string_view prompt, int32_t& value, int32_t& kind) override;
    void Redraw(int kind) override;
    void InvalidateRect(const LadderRect& r, bool erase) override;
    LadderRect ClientRect() override;
    LadderPoint DeviceToLogical(LadderPoint p) override;
    void SetCursorShape(int cursorId) override;
    void MouseMoveOnMatrix(int column, int row) override;
    bool InputOperands(LadderOperandInput& io) override;
    std::u16string ControlText(int id) override;
    int ShowDialog(const LadderDialogRequest& request) override;
    void SetDialogRelayName(std::u16string_view text) override;
    void CloseDialogs() override;
    std::string ToSystemCodePage(char16_t c) override;
    std::u16string FromSystemCodePage(std::string_view bytes) override;

    // The ladder image was loaded anew: an open header dialog shows it again.
    void RefreshHeaderDialog();

private:
    // The number, operand or other dialog of the core that is open, or none.
    CDialog* OpenDialog() const;

    CRqd32Ctrl& m_control;
    CDialog* m_openInput = nullptr;  // the number or operand input while it runs
    CDialog* m_openDialog = nullptr; // another dialog of the core while it runs
    CDlgInputRelayNamePcrc* m_relayNameInput = nullptr;
    CDlgHeaderPcrc* m_headerDialog = nullptr;
    // The dialog the open alert stands over and the window that had the focus when it opened.
    HWND m_alertDialog = nullptr;
    HWND m_focusBeforeAlert = nullptr;
};
