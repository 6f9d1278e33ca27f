#include "VpxMain/generalarea/CMultiBtn.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/CAreaButtonCode.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/generalarea/CMultiMng.h"
#include "VpxMain/res/MultiMngResource.h"
#include "shared/PostedMessage.h"
#include "ui/base/FontHelpers.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/PendantKeyCodes.h"

namespace {

constexpr int kButtonIds[4] = {IDC_MULTI_BTN_1, IDC_MULTI_BTN_2, IDC_MULTI_BTN_3, IDC_MULTI_BTN_4};
constexpr int kButtonPoints = 11;

} // namespace

CMultiBtn::CMultiBtn(CMultiMng* manager) : CDialog(IDD_MULTI_BTN), m_manager(manager) {}

CMultiBtn::~CMultiBtn() = default;

BOOL CMultiBtn::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int i = 0; i < 4; ++i) {
        m_records[i].id = kButtonIds[i];
        m_records[i].enabled = 0;
    }
    UpdateData(false);
    for (CMultiBtnButton& button : m_buttons) button.EnableWindow(false);
    return TRUE;
}

void CMultiBtn::DoDataExchange(CDataExchange* dx) {
    for (int i = 0; i < 4; ++i) DDX_Control(dx, kButtonIds[i], m_buttons[i]);
}

void CMultiBtn::OnSetFont(CFont* font) {
    if (!font) return;
    for (int i = 0; i < 4; ++i)
        if (m_records[i].id && m_buttons[i].m_hWnd) m_buttons[i].SetFont(static_cast<HFONT>(font->m_hObject));
}

void CMultiBtn::ClearButtons() {
    for (int i = 0; i < 4; ++i) {
        m_records[i].enabled = 0;
        m_records[i].code = 0;
        m_records[i].caption.clear();
        if (m_buttons[i].m_hWnd) {
            m_buttons[i].SetWindowText(L"");
            m_buttons[i].EnableWindow(false);
        }
    }
}

int CMultiBtn::SetButtons(const uint8_t* record) {
    if (!record) {
        ClearButtons();
        return 0;
    }
    if (!m_font || m_fontRebuild) {
        LOGFONTW lf;
        std::wstring face = m_manager ? m_manager->GetFaceName() : L"MS Gothic";
        MakeLogFont(&lf, face.c_str(), kButtonPoints, 0);
        auto font = std::make_unique<CFont>();
        if (font->CreatePointFontIndirect(&lf)) {
            m_font = std::move(font);
            OnSetFont(m_font.get());
        }
        m_fontRebuild = 0;
    }
    AreaButtons decoded;
    DecodeAreaButtons(RecordView(record), decoded);
    IMultiCoreServices& services = MultiCoreServices();
    int any = 0;
    for (int i = 0; i < 4; ++i) {
        Button& button = m_records[i];
        button.enabled = 0;
        button.code = 0;
        button.caption.clear();
        if (!decoded[i].enabled) continue;
        std::u16string wide;
        std::vector<int8_t> cells;
        if (!services.ControllerTextToWide(decoded[i].caption, 16, services.GetLanguageId(), false, wide,
                                           cells))
            wide.clear();
        button.code = decoded[i].code;
        button.caption.assign(wide.begin(), wide.end());
        button.enabled = 1;
        any = 1;
    }
    for (int i = 0; i < 4; ++i) {
        if (!m_buttons[i].m_hWnd) continue;
        m_buttons[i].SetWindowText(m_records[i].caption.c_str());
        m_buttons[i].EnableWindow(m_records[i].enabled != 0);
    }
    return any;
}

void CMultiBtn::LayoutButtons() {
    CWnd* frame = GetParent();
    if (!m_hWnd || !frame) return;
    CRect client;
    frame->GetClientRect(&client);
    client.DeflateRect(4, 4);
    MoveWindow(client);
    int width = client.Width() / 4;
    for (int i = 0; i < 4; ++i) {
        m_records[i].rect = CRect(i * width, 0, (i + 1) * width, 40);
        if (m_buttons[i].m_hWnd) m_buttons[i].MoveWindow(m_records[i].rect);
    }
}

int CMultiBtn::HasEnabledButtonForCode(uint16_t code) const {
    for (int i = 0; i < 4; ++i)
        if (m_records[i].enabled && m_records[i].code == code) return 1;
    return 0;
}

int CMultiBtn::FocusFirstEnabled(int flag) {
    if (!flag) return 0;
    for (int i = 0; i < 4; ++i) {
        if (!m_records[i].enabled || !m_buttons[i].m_hWnd) continue;
        m_buttons[i].SetFocus();
        m_buttons[i].Invalidate();
        return 1;
    }
    return 0;
}

void CMultiBtn::PostButtonCode(int index) {
    if (index < 0 || index > 3 || !m_manager || !m_manager->m_hWnd) return;
    PostItemInWParam(m_manager->m_hWnd, WM_PP_AREA_BUTTON,
                     std::make_unique<CAreaButtonCode>(m_records[index].code));
}

int CMultiBtn::IndexOfWindow(HWND window) const {
    for (int i = 0; i < 4; ++i)
        if (window && m_buttons[i].m_hWnd == window) return i;
    return -1;
}

void CMultiBtn::MoveFocus(int from, int step) {
    for (int n = 1; n <= 4; ++n) {
        int i = ((from + step * n) % 4 + 4) % 4;
        if (m_records[i].enabled && m_buttons[i].m_hWnd) {
            m_buttons[i].SetFocus();
            m_buttons[i].Invalidate();
            return;
        }
    }
}

BOOL CMultiBtn::PreTranslateMessage(MSG* msg) {
    UINT message = msg->message;
    if (message == WM_LBUTTONUP && m_manager) {
        POINT point = {static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
        ::ClientToScreen(msg->hwnd, &point);
        m_manager->OnTouchUp(point.x, point.y, 1);
    }
    int index = 0;
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
        if (m_mode == 0) return TRUE;
        int target = IndexOfWindow(msg->hwnd);
        if (target >= 0 && !m_records[target].enabled) return TRUE;
        index = target >= 0 ? target : 0;
        break;
    }
    default:
        return CDialog::PreTranslateMessage(msg);
    }
    HWND managerWnd = m_manager ? m_manager->m_hWnd : nullptr;
    if (message == WM_KEYDOWN) {
        WPARAM key = msg->wParam;
        if (IsPendantWideKey(key)) {
            if (managerWnd) ::PostMessageW(managerWnd, WM_KEYDOWN, key, msg->lParam);
            return TRUE;
        }
        switch (key) {
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_UP:
        case VK_DOWN:
            return TRUE;
        case VK_LEFT:
            MoveFocus(index, -1);
            return TRUE;
        case VK_RIGHT:
            MoveFocus(index, 1);
            return TRUE;
        default:
            break;
        }
    } else if (message == WM_KEYUP) {
        WPARAM key = msg->wParam;
        IPendantApp* app = PendantApp();
        if (key == VK_TAB && m_manager && m_manager->IsTabHeld()) {
            if (app) app->SetKeyHeld(VK_TAB, 0);
            m_manager->SetTabHeld(0);
            return TRUE;
        }
        if (IsPendantWideKey(key)) {
            if (managerWnd) ::PostMessageW(managerWnd, WM_KEYUP, key, msg->lParam);
            return TRUE;
        }
        bool tabHeld = app && app->IsKeyHeld(VK_TAB);
        switch (key) {
        case VK_RETURN: {
            // A key goes to the focused window: the button it was sent to is the focused one.
            int focused = IndexOfWindow(msg->hwnd);
            if (focused < 0) focused = IndexOfWindow(::GetFocus());
            if (focused >= 0) PostButtonCode(focused);
            return TRUE;
        }
        case VK_UP:
            if (tabHeld && m_manager) {
                m_manager->SetTabHeld(1);
                m_manager->RefocusArea(0);
            }
            return TRUE;
        case VK_ESCAPE:
            if (m_manager) m_manager->RefocusArea(0);
            return TRUE;
        case VK_DOWN:
            if (tabHeld && m_manager) m_manager->SetTabHeld(1);
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

BOOL CMultiBtn::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    for (int i = 0; i < 4; ++i) {
        if (kButtonIds[i] != id) continue;
        if (m_records[i].enabled) {
            if (m_manager) m_manager->FocusButtonFrame();
            PostButtonCode(i);
            if (m_buttons[i].m_hWnd) m_buttons[i].SetFocus();
            m_lastPressed = i;
        } else if (m_manager && !m_manager->IsFocusPending()) {
            m_manager->RefocusArea(0);
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CMultiBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        Invalidate();
        UpdateWindow();
        break;
    case WM_DESTROY: {
        LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        m_font.reset();
        return result;
    }
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
