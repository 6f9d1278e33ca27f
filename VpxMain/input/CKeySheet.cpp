#include "VpxMain/input/CKeySheet.h"

#include "VpxMain/input/KeyInjector.h"
#include "VpxMain/res/resource.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/HelperRules.h"
#include "ui/base/portable/PendantKeyCodes.h"

#include <cwchar>

namespace {

constexpr uint16_t kReleased = 0;
constexpr uint16_t kPressed = 0x8000;
constexpr uint16_t kLatched = 0x8100;
constexpr uint16_t kDoubleLatched = 0x8200;
constexpr uint32_t kApplicationParameter = 260;
constexpr COLORREF kHoverOutline = 0x00FFFF;
constexpr COLORREF kHeldOutline = 0x00FF00;
constexpr COLORREF kLampColour = 0x32FF32;

CString ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return CString();
    wchar_t* slash = wcsrchr(path, L'\\');
    if (slash) slash[1] = 0;
    return CString(path);
}

// Keys go only to a window of this process, so that a click never types into another program.
bool PendantInFront() {
    HWND front = ::GetForegroundWindow();
    DWORD process = 0;
    if (front) ::GetWindowThreadProcessId(front, &process);
    return front && process == ::GetCurrentProcessId();
}

} // namespace

CKeySheet::CKeySheet(CWnd* mainDialog, IKeySheetOwner& owner, ILinkKeys& keys)
    : CDialog(IDD_KEYSHEET, mainDialog), m_mainDialog(mainDialog), m_owner(owner), m_keys(keys),
      m_pictureFolder(ProgramFolder()), m_ctrlDown([] { return ::GetKeyState(VK_CONTROL) < 0; }),
      m_inject([](const INPUT& input) {
          INPUT copy = input;
          SendOwnInput(1, &copy);
      }),
      m_readApplication([](uint32_t* value) { return ReadParams142(kApplicationParameter, 1, value); }) {
    Create(IDD_KEYSHEET, mainDialog);
}

CKeySheet::~CKeySheet() {
    if (m_hWnd) DestroyWindow();
    DropStretchedPicture();
}

void CKeySheet::DropStretchedPicture() {
    if (m_stretched) ::DeleteObject(m_stretched);
    m_stretched = nullptr;
}

CString CKeySheet::ProfilePath() const { return m_folder + L"PP.INI"; }

int CKeySheet::SetFolder(int, const wchar_t* folder) {
    m_folder = folder;
    // The controller is asked once per sheet, before the first picture: its application code chooses it.
    if (m_applicationCode == -1) {
        uint32_t value = 0;
        m_applicationCode = m_readApplication && m_readApplication(&value) == 0 ? static_cast<int>(value) : 0;
    }
    LoadPicture();
    return 0;
}

int CKeySheet::SetLanguage(int language) {
    m_language = language;
    if (!m_hWnd) return 0;
    SavePosition();
    bool shown = IsWindowVisible();
    if (shown) ShowWindow(SW_HIDE);
    LoadPicture();
    if (shown) {
        ShowWindow(SW_SHOWNOACTIVATE);
        ActivateMainDialog();
    }
    return 0;
}

void CKeySheet::SetLampMask(uint16_t mask) {
    m_lampMask = mask;
    if (m_hWnd) InvalidateRect(nullptr, false);
}

void CKeySheet::LoadPicture() {
    CString path = m_pictureFolder + KeySheetPictureName(m_applicationCode, m_language);
    DropStretchedPicture();
    if (FAILED(m_picture.Load(path)) || !m_hWnd) return;
    CString profile = ProfilePath();
    int top = static_cast<int>(::GetPrivateProfileIntW(L"POS", L"SHEET_TOP", 0, profile));
    int left = static_cast<int>(::GetPrivateProfileIntW(L"POS", L"SHEET_LEFT", 0, profile));
    // The outer size from the window's own frame, so that the client area is exactly 380 x 523.
    RECT outer{0, 0, kSheetClientWidth, kSheetClientHeight};
    ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)));
    RECT owner{};
    if (m_mainDialog && m_mainDialog->m_hWnd) ::GetWindowRect(m_mainDialog->m_hWnd, &owner);
    SheetScreen screen{::GetSystemMetrics(SM_CXSCREEN),
                       ::GetSystemMetrics(SM_CYSCREEN),
                       ::GetSystemMetrics(SM_CYCAPTION),
                       ::GetSystemMetrics(SM_CYDLGFRAME),
                       outer.right - outer.left,
                       outer.bottom - outer.top,
                       owner.right};
    SheetPoint place = KeySheetPlace(left, top, screen);
    SetWindowPos(HWND(nullptr), place.x, place.y, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    m_placed = true;
    InvalidateRect(nullptr, false);
}

void CKeySheet::SavePosition() {
    // Before its first placing the window stands where it was made, which is no place of the user's: saving
    // it (a language change or the end before the sheet was ever shown) would overwrite the saved one.
    if (!m_hWnd || m_folder.IsEmpty() || !m_placed) return;
    CRect r;
    GetWindowRect(&r);
    CString top, left;
    top.Format(L"%d", r.top);
    left.Format(L"%d", r.left);
    CString profile = ProfilePath();
    ::WritePrivateProfileStringW(L"POS", L"SHEET_TOP", top, profile);
    ::WritePrivateProfileStringW(L"POS", L"SHEET_LEFT", left, profile);
}

bool CKeySheet::MovesAllowed() const {
    return IsMoveButtonEnabled(m_owner.GetSheetPendantKind(), m_permission) != 0;
}

const SheetKey* CKeySheet::KeyAt(CPoint point) const {
    if (m_picture.IsNull()) return nullptr;
    CRect client;
    GetClientRect(&client);
    return HitSheetKey(point.x, point.y, client.Width(), client.Height(), m_picture.GetWidth(),
                       m_picture.GetHeight(), MovesAllowed());
}

void CKeySheet::ActivateMainDialog() {
    if (m_mainDialog && m_mainDialog->m_hWnd) ::SetActiveWindow(m_mainDialog->m_hWnd);
}

void CKeySheet::PressKey(uint32_t code, uint16_t state) {
    IPendantApp* app = PendantApp();
    if (app && IsPendantWideKey(code)) app->SetKeyHeld(static_cast<int>(code), state != kReleased);
    if (code == VK_TAB && state == kReleased &&
        (m_keys.GetPendantKeyEntry(VK_RSHIFT) || m_keys.GetPendantKeyEntry(VK_LSHIFT)))
        m_owner.StartKeyPulse();
    m_keys.SetPendantKeyEntry(code, state);
    if (app && app->IsKeyHeld(kKeyPanelSelect) && m_keys.GetPendantKeyEntry(kKeyPanelSelect) == 0)
        app->SetKeyHeld(kKeyPanelSelect, 0);
    if (IsLatchingKey(code) || code >= 0x8000 || !m_inject) return;
    bool up = state == kReleased;
    // A key-up goes out for every key-down sent, wherever the pendant stands then.
    if (up && !m_injectedDown.count(code)) return;
    if (!up) {
        ActivateMainDialog();
        if (!PendantInFront()) return;
    }
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(code);
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    m_inject(input);
    if (up)
        m_injectedDown.erase(code);
    else
        m_injectedDown.insert(code);
}

void CKeySheet::ReleaseHeldKey() {
    if (!m_heldKey) return;
    uint32_t code = m_heldKey;
    m_heldKey = 0;
    PressKey(code, kReleased);
    if (m_hWnd) InvalidateRect(nullptr, false);
}

void CKeySheet::OnPress(const SheetKey& key) {
    if (IsLatchingKey(key.code)) {
        PressKey(key.code, m_keys.GetPendantKeyEntry(key.code) == kLatched ? kReleased : kLatched);
        return;
    }
    if (IsGuardedMoveKey(key.code) && !m_owner.IsOfflineRun()) {
        if (!(m_ctrlDown && m_ctrlDown())) {
            ActivateMainDialog();
            CQvLanguage language;
            CWnd* owner = m_mainDialog ? m_mainDialog : this;
            owner->MessageBox(language.GetLanguageText(9002), language.GetLanguageText(9001),
                              MB_OK | MB_ICONWARNING);
            return;
        }
        if (m_owner.ConfirmRobotMove() != 0) return;
    }
    ReleaseHeldKey();
    m_heldKey = key.code;
    // The capture brings the button's release here wherever it happens.
    SetCapture();
    PressKey(key.code, kPressed);
}

void CKeySheet::OnLButtonDown(UINT flags, CPoint point) {
    const SheetKey* key = KeyAt(point);
    if (!key) {
        // Dragged by its picture.
        CPoint screen = point;
        ClientToScreen(&screen);
        PostMessageW(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
        return;
    }
    OnPress(*key);
    CDialog::OnLButtonDown(flags, point);
    ActivateMainDialog();
}

void CKeySheet::OnLButtonUp(UINT flags, CPoint point) {
    ReleaseHeldKey();
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    CDialog::OnLButtonUp(flags, point);
}

void CKeySheet::OnLButtonDblClk(UINT flags, CPoint point) {
    const SheetKey* key = KeyAt(point);
    if (key && IsLatchingKey(key->code)) {
        PressKey(key->code, kDoubleLatched);
        CDialog::OnLButtonDblClk(flags, point);
        ActivateMainDialog();
        return;
    }
    OnLButtonDown(flags, point);
}

void CKeySheet::OnMouseMove(UINT flags, CPoint point) {
    if (!m_picture.IsNull()) {
        const SheetKey* key = KeyAt(point);
        if (key && key != m_hovered) {
            m_hovered = key;
            InvalidateRect(nullptr, false);
        } else if (!key) {
            m_hovered = nullptr;
            ReleaseHeldKey();
            InvalidateRect(nullptr, false);
        }
    }
    CDialog::OnMouseMove(flags, point);
}

void CKeySheet::OnCaptureChanged(CWnd* wnd) {
    ReleaseHeldKey();
    CDialog::OnCaptureChanged(wnd);
}

void CKeySheet::OnShowWindow(BOOL show, UINT status) {
    if (!show) ReleaseHeldKey();
    CDialog::OnShowWindow(show, status);
}

LRESULT CKeySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCLBUTTONDOWN) {
        LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        ActivateMainDialog();
        return result;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CKeySheet::OnPaint() {
    CPaintDC dc(this);
    if (m_picture.IsNull()) return;
    CRect client;
    GetClientRect(&client);
    if (m_stretched && m_stretchedSize != client.Size()) DropStretchedPicture();
    HDC memory = ::CreateCompatibleDC(dc);
    if (!m_stretched && memory) {
        m_stretched = ::CreateCompatibleBitmap(dc, client.Width(), client.Height());
        m_stretchedSize = client.Size();
        HGDIOBJ old = ::SelectObject(memory, m_stretched);
        m_picture.Draw(memory, CRect(0, 0, client.Width(), client.Height()));
        ::SelectObject(memory, old);
    }
    if (m_stretched && memory) {
        HGDIOBJ old = ::SelectObject(memory, m_stretched);
        ::BitBlt(dc, client.left, client.top, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
    } else {
        m_picture.Draw(dc, client);
    }
    if (memory) ::DeleteDC(memory);
    const int cw = client.Width(), ch = client.Height(), pw = m_picture.GetWidth(),
              ph = m_picture.GetHeight();
    HGDIOBJ oldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
    auto outline = [&](const SheetKey& key, COLORREF colour) {
        HPEN pen = ::CreatePen(PS_SOLID, 3, colour);
        HGDIOBJ old = dc.SelectObject(pen);
        SheetKey r = ScaleSheetKey(key, cw, ch, pw, ph);
        ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
        dc.SelectObject(old);
        ::DeleteObject(pen);
    };
    if (m_hovered) outline(*m_hovered, kHoverOutline);
    uint8_t keyboard[256] = {};
    ::GetKeyboardState(keyboard);
    for (const SheetKey& key : SheetKeys())
        if (m_keys.GetPendantKeyState(key.code, keyboard) < 0) outline(key, kHeldOutline);
    HPEN lampPen = ::CreatePen(PS_SOLID, 4, kLampColour);
    HBRUSH lampBrush = ::CreateSolidBrush(kLampColour);
    HGDIOBJ oldPen = dc.SelectObject(lampPen);
    dc.SelectObject(lampBrush);
    for (const SheetLamp& lamp : SheetLamps()) {
        if (lamp.lamp == 13 || lamp.lamp == 14 || !(m_lampMask & (1u << lamp.lamp))) continue;
        SheetPoint c = ScaleSheetPoint(lamp.centre, cw, ch, pw, ph);
        SheetPoint r = ScaleSheetPoint({kSheetLampRadius, kSheetLampRadius}, cw, ch, pw, ph);
        ::Ellipse(dc, c.x - r.x, c.y - r.y, c.x + r.x, c.y + r.y);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    ::DeleteObject(lampPen);
    ::DeleteObject(lampBrush);
}

void CKeySheet::OnDestroy() {
    ReleaseHeldKey();
    SavePosition();
    m_picture.Destroy();
    DropStretchedPicture();
    CDialog::OnDestroy();
}
