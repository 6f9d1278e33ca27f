#include "Rqd32/control/CRqd32CtrlHost.h"

#include "Rqd32/control/CDlgHeaderPcrc.h"
#include "Rqd32/control/CDlgInputNum2.h"
#include "Rqd32/control/CDlgInputParam.h"
#include "Rqd32/control/CDlgInputRelayNamePcrc.h"
#include "Rqd32/control/CDlgRelayLineList.h"
#include "Rqd32/control/CDlgRelayNameList.h"
#include "Rqd32/control/CMessageInfo.h"
#include "Rqd32/control/CReferenceRelay.h"
#include "Rqd32/control/CRqd32AlertDlg.h"
#include "Rqd32/control/CRqd32App.h"
#include "Rqd32/control/CRqd32Ctrl.h"
#include "classlib/AfxResource.h"
#include "classlib/ModalHook.h"

namespace {
std::wstring Wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }
} // namespace

void CRqd32CtrlHost::SetPreviewScrollRange(int32_t lineCount) { m_control.UpdateScrollRange(lineCount); }

std::u16string CRqd32CtrlHost::LanguageText(int id) {
    CRqd32App* app = Rqd32App();
    if (!app || id < 0 || id > 0xFFFF) return {};
    return app->LookupLanguageText(static_cast<uint16_t>(id)).ToUtf16();
}

int CRqd32CtrlHost::AccessLevel() { return m_control.GetAccessLevel(); }

CDialog* CRqd32CtrlHost::OpenDialog() const {
    for (CDialog* dialog : {m_openInput, m_openDialog})
        if (dialog && dialog->m_hWnd) return dialog;
    return nullptr;
}

// An alert that one of the control's dialogs raises stands over that dialog, so that the dialog takes no
// input while its alert is open, and the focus it had goes back to it afterwards: the control's window lies
// behind the dialog, and keys given to it there would reach the ladder, not the dialog.
int CRqd32CtrlHost::RunAlert(std::u16string_view text, int style) {
    std::wstring message = Wide(text);
    theAlertDlg.SetMessage(message.c_str(), static_cast<UINT>(style));
    CDialog* dialog = OpenDialog();
    m_alertDialog = dialog ? dialog->m_hWnd : nullptr;
    m_focusBeforeAlert = dialog ? ::GetFocus() : nullptr;
    CWnd* over = dialog ? static_cast<CWnd*>(dialog) : m_control.m_hWnd ? &m_control : nullptr;
    return static_cast<int>(theAlertDlg.Run(over));
}

void CRqd32CtrlHost::EndAlert(int button) {
    if (theAlertDlg.m_hWnd) theAlertDlg.EndDialog(button);
}

void CRqd32CtrlHost::FocusControl() {
    const HWND dialog = m_alertDialog, before = m_focusBeforeAlert;
    m_alertDialog = m_focusBeforeAlert = nullptr;
    if (dialog && ::IsWindow(dialog)) {
        ::SetFocus(before && (before == dialog || ::IsChild(dialog, before)) ? before : dialog);
        return;
    }
    if (m_control.m_hWnd) m_control.SetFocus();
}

int CRqd32CtrlHost::ShowMessageBox(std::u16string_view text, std::u16string_view caption, int style) {
    std::wstring t = Wide(text), c = Wide(caption);
    return AfxMessageBoxOwned(m_control.m_hWnd, t.c_str(), c.c_str(), static_cast<UINT>(style));
}

bool CRqd32CtrlHost::InputNumber(int mode, std::u16string_view prompt, int32_t& value, int32_t& kind) {
    CDlgInputNum2 dialog(mode, m_control.m_hWnd ? &m_control : nullptr);
    const std::wstring caption = Wide(prompt);
    dialog.SetText(caption.c_str());
    m_openInput = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_openInput = nullptr;
    if (result != IDOK) return false;
    value = dialog.GetValue();
    kind = dialog.GetKind();
    return true;
}

void CRqd32CtrlHost::Redraw(int kind) {
    if (!m_control.m_hWnd) return;
    if (kind == 2)
        m_control.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    else
        m_control.Invalidate(kind == 0);
}

void CRqd32CtrlHost::InvalidateRect(const LadderRect& r, bool erase) {
    if (!m_control.m_hWnd) return;
    const RECT rc{r.left, r.top, r.right, r.bottom};
    ::InvalidateRect(m_control.m_hWnd, &rc, erase);
}

LadderRect CRqd32CtrlHost::ClientRect() {
    // A preview band is laid out in its picture on the off-screen surface, not in the window.
    const LadderDisplayState& d = m_control.Display();
    if (d.pictureDrawing) return {d.pictureRect[0], d.pictureRect[1], d.pictureRect[2], d.pictureRect[3]};
    RECT rc{};
    if (m_control.m_hWnd) ::GetClientRect(m_control.m_hWnd, &rc);
    return {rc.left, rc.top, rc.right, rc.bottom};
}

LadderPoint CRqd32CtrlHost::DeviceToLogical(LadderPoint p) {
    if (!m_control.m_hWnd) return p;
    POINT pt{p.x, p.y};
    if (HDC dc = ::GetDC(m_control.m_hWnd)) {
        ::DPtoLP(dc, &pt, 1);
        ::ReleaseDC(m_control.m_hWnd, dc);
    }
    return {pt.x, pt.y};
}

void CRqd32CtrlHost::SetCursorShape(int cursorId) {
    HCURSOR cursor = nullptr;
    if (cursorId != kCursorArrow && cursorId > 0 && cursorId <= 0xFFFF)
        cursor = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(cursorId));
    ::SetCursor(cursor ? cursor : ::LoadCursorW(nullptr, IDC_ARROW));
}

void CRqd32CtrlHost::MouseMoveOnMatrix(int column, int row) { m_control.FireMouseMoveOnMatrix(column, row); }

bool CRqd32CtrlHost::InputOperands(LadderOperandInput& io) {
    CDlgInputParam dialog(m_control, io.op, m_control.m_hWnd ? &m_control : nullptr);
    for (int i = 0; i < 3; ++i) {
        dialog.m_kind[i] = io.kind[i];
        dialog.m_value[i] = io.value[i];
    }
    m_openInput = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_openInput = nullptr;
    if (result != IDOK) return false;
    for (int i = 0; i < 3; ++i) {
        io.kind[i] = dialog.m_kind[i];
        io.value[i] = dialog.m_value[i];
    }
    return true;
}

std::u16string CRqd32CtrlHost::ControlText(int id) {
    if (id < 0 || id > 0xFFFF) return {};
    const wchar_t* text = nullptr;
    // A length of 0 hands back a pointer into the resource itself, so that no text is ever cut.
    const int n =
        ::LoadStringW(AfxGetResourceHandle(), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
    if (n <= 0 || !text) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(n));
}

int CRqd32CtrlHost::ShowDialog(const LadderDialogRequest& request) {
    CWnd* over = m_control.m_hWnd ? &m_control : nullptr;
    switch (request.dialog) {
    case LadderDialog::HeaderInfo: {
        CDlgHeaderPcrc dialog(over, m_control.GetAccessLevel());
        dialog.SetLadderCore(&m_control);
        m_openDialog = &dialog;
        m_headerDialog = &dialog;
        const INT_PTR result = dialog.DoModal();
        m_headerDialog = nullptr;
        m_openDialog = nullptr;
        return static_cast<int>(result);
    }
    case LadderDialog::ReferenceList: {
        CReferenceRelay dialog(m_control);
        dialog.SetKind(request.kind);
        m_openDialog = &dialog;
        const INT_PTR result = dialog.DoModal();
        m_openDialog = nullptr;
        return static_cast<int>(result);
    }
    case LadderDialog::MessageInfo: {
        CMessageInfo dialog(over, m_control.GetAccessLevel());
        dialog.SetLadderCore(&m_control);
        m_openDialog = &dialog;
        const INT_PTR result = dialog.DoModal();
        m_openDialog = nullptr;
        return static_cast<int>(result);
    }
    case LadderDialog::RelayNameInput: {
        if (!request.cell) return 0;
        CDlgInputRelayNamePcrc dialog(m_control);
        dialog.SetPartsInfo(*request.cell);
        m_relayNameInput = &dialog;
        m_openDialog = &dialog;
        const INT_PTR result = dialog.DoModal();
        m_openDialog = nullptr;
        m_relayNameInput = nullptr;
        return static_cast<int>(result);
    }
    case LadderDialog::RelayLineList: {
        CDlgRelayLineList dialog(m_control);
        dialog.SetTarget(request.kind, request.number);
        m_openDialog = &dialog;
        const INT_PTR result = dialog.DoModal();
        m_openDialog = nullptr;
        return static_cast<int>(result);
    }
    case LadderDialog::NameList: {
        if (request.show < 0) return 0;
        CDlgRelayNameList dialog(m_control, over, m_control.GetAccessLevel());
        if (dialog.SetListType(request.kind) != 0) return 0;
        m_openDialog = &dialog;
        const INT_PTR result = dialog.DoModal();
        m_openDialog = nullptr;
        return static_cast<int>(result);
    }
    default:
        return 0;
    }
}

void CRqd32CtrlHost::SetDialogRelayName(std::u16string_view text) {
    if (m_relayNameInput) m_relayNameInput->SetRelayName(Wide(text).c_str());
}

void CRqd32CtrlHost::RefreshHeaderDialog() {
    if (m_headerDialog) m_headerDialog->Refresh();
}

void CRqd32CtrlHost::CloseDialogs() {
    if (m_openInput && m_openInput->m_hWnd) m_openInput->EndDialog(IDCANCEL);
    if (m_openDialog && m_openDialog->m_hWnd) m_openDialog->EndDialog(0);
}

std::string CRqd32CtrlHost::ToSystemCodePage(char16_t c) {
    wchar_t w = static_cast<wchar_t>(c);
    char bytes[8];
    BOOL lossy = FALSE;
    int n = ::WideCharToMultiByte(CP_ACP, 0, &w, 1, bytes, sizeof bytes, nullptr, &lossy);
    if (n <= 0 || lossy) return {};
    return std::string(bytes, static_cast<size_t>(n));
}

std::u16string CRqd32CtrlHost::FromSystemCodePage(std::string_view bytes) {
    return CString::FromCodePage(bytes.data(), static_cast<int>(bytes.size()), CP_ACP).ToUtf16();
}
