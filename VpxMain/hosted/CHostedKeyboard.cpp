#include "VpxMain/hosted/CHostedKeyboard.h"

#include "VpxMain/input/CKBDLG.h"
#include "VpxMain/res/InputResource.h"
#include "shared/Foreground.h"

namespace {

// The keyboard, which asks for the front once it is shown when its setup says so.
class CHostedKeyboardDialog final : public CKBDLG {
public:
    CHostedKeyboardDialog(CWnd* owner, HWND notifyWindow, bool takeFront)
        : CKBDLG(owner, notifyWindow), m_takeFront(takeFront) {}
    BOOL OnInitDialog() override {
        const BOOL result = CKBDLG::OnInitDialog();
        // Posted: a modal run shows the dialog after its initialisation, and the front is asked for then.
        if (m_takeFront) PostMessage(TakeFrontMessage());
        return result;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == TakeFrontMessage()) {
            BringToFront(m_hWnd);
            return 0;
        }
        return CKBDLG::WindowProc(message, wParam, lParam);
    }

private:
    static UINT TakeFrontMessage() {
        static const UINT message = ::RegisterWindowMessageW(L"VpxHostedKeyboardTakeFront");
        return message;
    }
    bool m_takeFront;
};

std::shared_ptr<CKBDLG> MakeDialog(CWnd* owner, const HostedKeyboardSetup& setup) {
    std::shared_ptr<CKBDLG> dialog =
        std::make_shared<CHostedKeyboardDialog>(owner, setup.notifyWindow, setup.takeFront);
    const std::wstring text(setup.text.begin(), setup.text.end());
    dialog->SetFontName(setup.faceName.c_str());
    dialog->SetInputAttributes(static_cast<uint16_t>(setup.attributes[0]),
                               static_cast<uint16_t>(setup.attributes[1]),
                               static_cast<uint16_t>(setup.attributes[2]));
    dialog->SetKeyboardLanguage(setup.layoutGroup);
    dialog->SetText(text.c_str());
    if (setup.maxLength > 0) dialog->SetMaxLength(setup.maxLength);
    dialog->SetInputMode(static_cast<uint8_t>(setup.inputMode));
    dialog->SetOptionFlag(setup.option);
    dialog->SetLayoutWindow(setup.notifyWindow);
    return dialog;
}

} // namespace

CHostedKeyboard::CHostedKeyboard() = default;

CHostedKeyboard::~CHostedKeyboard() { Close(); }

void CHostedKeyboard::Register() {
    SetHostedKeyboardMaker([] { return std::make_unique<CHostedKeyboard>(); });
}

bool CHostedKeyboard::Open(CWnd* owner, const HostedKeyboardSetup& setup) {
    Close();
    if (!owner || !owner->m_hWnd) return false;
    std::shared_ptr<CKBDLG> dialog = MakeDialog(owner, setup);
    if (!dialog->Create(IDD_KBDLG, owner)) return false;
    m_dialog = std::move(dialog);
    return true;
}

INT_PTR CHostedKeyboard::RunModal(CWnd* owner, const HostedKeyboardSetup& setup) {
    Close();
    if (!owner || !owner->m_hWnd) return -1;
    const std::shared_ptr<CKBDLG> dialog = MakeDialog(owner, setup);
    m_dialog = dialog;
    const INT_PTR result = dialog->DoModal();
    if (m_dialog == dialog) m_dialog.reset();
    return result;
}

bool CHostedKeyboard::IsOpen() const { return m_dialog && m_dialog->m_hWnd && ::IsWindow(m_dialog->m_hWnd); }

void CHostedKeyboard::Close() {
    const std::shared_ptr<CKBDLG> dialog = std::move(m_dialog);
    if (!dialog || !dialog->m_hWnd) return;
    dialog->CloseKeyboard(dialog->IsModal() ? IDCANCEL : 1);
}
