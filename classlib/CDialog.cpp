#include "classlib/CDialog.h"

#include "classlib/AfxResource.h"
#include "classlib/CWinApp.h"
#include "classlib/DialogLayout.h"
#include "classlib/MessagePump.h"
#include "classlib/ModalHook.h"

#include <climits>
#include <cwchar>
#include <string>

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        AfxApplyDialogLayout(hwnd);
        if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd)))
            return dialog->OnInitDialog();
        return TRUE;
    }
    return FALSE;
}

HWND CDialog::OwnerWindow() const {
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        if (main && main != this) owner = main->m_hWnd;
    }
    // Dialogs are owned by top-level windows, as the system does for a child given as owner.
    return owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd) return -1;
    AfxModalAnswer answer;
    bool answered = AfxTakeModalAnswer(AfxModalKey(m_templateId), &answer);

    HWND owner = OwnerWindow();
    bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);

    m_modal = true;
    m_modalLoop = true;
    m_modalResult = -1;
    const HWND created = MakeModalWindow(owner);
    if (created) {
        if (answered) {
            m_answer = std::make_unique<AfxModalAnswer>(std::move(answer));
            PostMessage(AnswerMessage());
        }
        if (m_modalLoop && !(GetStyle() & WS_VISIBLE)) ShowWindow(SW_SHOWNORMAL);
        AfxRunMessageLoop(m_modalLoop);
        m_answer.reset();
    }
    if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    if (m_hWnd) {
        if (owner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
        EndModalWindow();
    }
    m_modal = false;
    return created ? m_modalResult : -1;
}

HWND CDialog::MakeModalWindow(HWND owner) {
    AfxCreationHook hook(this);
    return AfxCreateDialog(m_templateId, owner, AfxDlgProc, reinterpret_cast<LPARAM>(this));
}

void CDialog::EndModalWindow() { ::DestroyWindow(m_hWnd); }

bool CDialog::Create(UINT templateId, CWnd* parent) {
    if (m_hWnd) return false;
    m_templateId = templateId;
    if (parent) m_pParentWnd = parent;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    AfxCreationHook hook(this);
    return AfxCreateDialog(templateId, owner, AfxDlgProc, reinterpret_cast<LPARAM>(this)) != nullptr;
}

void CDialog::EndDialog(INT_PTR result) {
    if (m_modal) {
        m_modalResult = result;
        m_modalLoop = false;
        if (m_hWnd) PostMessage(WM_NULL); // wake the modal loop
    } else if (m_hWnd) {
        ::EndDialog(m_hWnd, result);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(false);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CDataExchangeFailure&) {
        return false;
    }
    return true;
}

bool CDialog::FilterDialogKeys(MSG* msg) {
    bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST);
    if (input && m_hWnd && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
        return ::IsDialogMessageW(m_hWnd, msg) != FALSE;
    return false;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

UINT CDialog::AnswerMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"XqbModalAnswer");
    return message;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A modal dialog destroyed from outside its loop ends the loop, with the result it has so far.
    if (message == WM_NCDESTROY && m_modal) m_modalLoop = false;
    if (message == AnswerMessage() && m_answer) {
        // The queued answer of a test: the dialog paints first, so that the inspector sees what a user
        // would, then the button is pressed.
        auto answer = std::move(m_answer);
        UpdateWindow();
        if (answer->inspect) answer->inspect(m_hWnd);
        if (m_hWnd) PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(answer->button), BN_CLICKED), 0);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (!control.m_hWnd) control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND item = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    if (dx->m_bSaveAndValidate)
        value = CWnd::FromHandle(item)->GetWindowText();
    else
        ::SetWindowTextW(item, value);
}

namespace {

// A whole decimal number with optional blanks around it and an optional sign; false for anything else.
bool ParseInteger(const wchar_t* text, long long minValue, long long maxValue, long long* out) {
    const wchar_t* p = text;
    while (*p == L' ' || *p == L'\t') ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
    if (*p < L'0' || *p > L'9') return false;
    long long value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        value = value * 10 + (*p - L'0');
        if (value > 4294967296LL) return false;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    if (*p) return false;
    if (negative) value = -value;
    if (value < minValue || value > maxValue) return false;
    *out = value;
    return true;
}

// The message of a refused value, owned by the dialog's top-level window so that the dialog waits for it
// (in a DLL's dialog there is no main window to own it, and the dialog would stay usable meanwhile).
void TellRefused(CDataExchange* dx, const wchar_t* text) {
    HWND dialog = dx->m_pDlgWnd ? dx->m_pDlgWnd->m_hWnd : nullptr;
    AfxMessageBoxOwned(dialog ? ::GetAncestor(dialog, GA_ROOT) : nullptr, text, nullptr,
                       MB_OK | MB_ICONEXCLAMATION);
}

template <class T>
void ExchangeNumber(CDataExchange* dx, int id, T& value, long long minValue, long long maxValue) {
    HWND item = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        ::SetWindowTextW(item, std::to_wstring(value).c_str());
        return;
    }
    long long number = 0;
    if (!ParseInteger(CWnd::FromHandle(item)->GetWindowText(), minValue, maxValue, &number)) {
        TellRefused(dx, minValue < 0 ? L"Enter an integer." : L"Enter a positive integer.");
        dx->Fail();
    }
    value = static_cast<T>(number);
}

void FailRange(CDataExchange* dx, long long minValue, long long maxValue) {
    const std::wstring text = L"Enter an integer between " + std::to_wstring(minValue) + L" and " +
                              std::to_wstring(maxValue) + L".";
    TellRefused(dx, text.c_str());
    dx->Fail();
}

} // namespace

HWND CDataExchange::PrepareCtrl(int id) {
    m_idLastControl = id;
    m_bEditLastControl = false;
    return ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND item = PrepareCtrl(id);
    m_bEditLastControl = true;
    return item;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl) {
        HWND item = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
        ::SetFocus(item);
        if (m_bEditLastControl) ::SendMessageW(item, EM_SETSEL, 0, -1);
    }
    throw CDataExchangeFailure{};
}

bool ReadDlgItemNumber(CWnd* dialog, int id, long long minValue, long long maxValue, long long* value) {
    HWND item = dialog && dialog->m_hWnd ? ::GetDlgItem(dialog->m_hWnd, id) : nullptr;
    return item && ParseInteger(CWnd::FromHandle(item)->GetWindowText(), minValue, maxValue, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { ExchangeNumber(dx, id, value, INT_MIN, INT_MAX); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { ExchangeNumber(dx, id, value, 0, UINT_MAX); }
void DDX_Text(CDataExchange* dx, int id, short& value) { ExchangeNumber(dx, id, value, SHRT_MIN, SHRT_MAX); }

void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND item = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(item, BM_GETCHECK, 0, 0));
    else
        ::SendMessageW(item, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    HWND item = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(item, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(item, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
    if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue)) FailRange(dx, minValue, maxValue);
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
    if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue)) FailRange(dx, minValue, maxValue);
}
void DDV_MinMaxShort(CDataExchange* dx, short value, short minValue, short maxValue) {
    if (dx->m_bSaveAndValidate && (value < minValue || value > maxValue)) FailRange(dx, minValue, maxValue);
}
