// The interface panel's page selector.
#include "VpxMain/interfacepanel/CIFPanel.h"
#include "VpxMain/interfacepanel/CIFPanelButton.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/interfacepanel/portable/IfPanelRules.h"
#include "VpxMain/res/InputResource.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/PendantKeyCodes.h"

#include <cstring>

namespace {

constexpr COLORREF kDefaultBackground = 0xC0C0C0;
constexpr COLORREF kDefaultText = 0x000000;
constexpr int kNextGroupWidth = 60;

int PageButton(int k) { return IDC_IFPANEL_PAGE1 + k; }

} // namespace

CIFPanelButton::CIFPanelButton(CIFPanel* panel) : CDialog(IDD_IFPANEL_SELECTOR, panel), m_panel(panel) {
    m_backgrounds.fill(kDefaultBackground);
    m_texts.fill(kDefaultText);
}

CIFPanelButton::~CIFPanelButton() {
    if (m_brush) ::DeleteObject(m_brush);
}

bool CIFPanelButton::CreateSelector() { return Create(IDD_IFPANEL_SELECTOR, m_panel); }

const std::wstring& CIFPanelButton::WideName(int index) {
    size_t i = static_cast<size_t>(index);
    if (!m_wideReady[i]) {
        char text[kIfpNameBytes + 1] = {};
        std::memcpy(text, m_names[i].data(), kIfpNameBytes);
        wchar_t out[kIfpNameBytes + 1] = {};
        ControllerTextToWide(text, kIfpNameBytes, CQvLanguage().GetLanguageId(), out, 0, nullptr);
        m_wideNames[i] = out;
        m_wideReady[i] = true;
    }
    return m_wideNames[i];
}

void CIFPanelButton::SetGroupNames(const IfpGroupNames& names, int group) {
    for (int i = 0; i < kIfpNameCount; ++i) {
        m_names[static_cast<size_t>(i)].fill(0);
        std::memcpy(m_names[static_cast<size_t>(i)].data(), names.names[static_cast<size_t>(i)].data(),
                    kIfpNameBytes);
    }
    m_wideReady.fill(false);
    ShowGroup(group);
}

void CIFPanelButton::SetGroupColours(const IfpGroupState& state, int group) {
    uint16_t changed = 0;
    for (const IfpGroupEntry& entry : state.entries) {
        if (entry.pageMask == 0) continue;
        for (int page = 0; page < kIfpPageCount; ++page) {
            if (!((entry.pageMask >> page) & 1)) continue;
            // An index outside the palette keeps the selector's own colours.
            m_backgrounds[static_cast<size_t>(page)] = IfpPaletteColour(entry.background, kDefaultBackground);
            m_texts[static_cast<size_t>(page)] = IfpPaletteColour(entry.text, kDefaultText);
            changed |= static_cast<uint16_t>(1u << page);
        }
    }
    if (!m_hWnd) return;
    for (int k = 0; k < kIfpGroupPages; ++k)
        if ((changed >> (kIfpGroupPages * group + k)) & 1)
            if (HWND button = ::GetDlgItem(m_hWnd, PageButton(k))) ::InvalidateRect(button, nullptr, TRUE);
}

void CIFPanelButton::ShowGroup(int group) {
    m_group = group;
    if (m_textSet == 0xFF || !m_hWnd) return;
    int base = m_textSet == 1 ? kIfpPageCount : 0;
    for (int k = 0; k < kIfpGroupPages; ++k) {
        ::SetDlgItemTextW(m_hWnd, PageButton(k), WideName(base + kIfpGroupPages * group + k).c_str());
        ::InvalidateRect(::GetDlgItem(m_hWnd, PageButton(k)), nullptr, TRUE);
    }
}

std::wstring CIFPanelButton::GetButtonText(int button) {
    wchar_t text[64] = {};
    if (m_hWnd) ::GetDlgItemTextW(m_hWnd, PageButton(button), text, 64);
    return text;
}

void CIFPanelButton::SetCheckedButton(int button) {
    if (!m_hWnd) return;
    for (int k = 0; k < kIfpGroupPages; ++k)
        ::CheckDlgButton(m_hWnd, PageButton(k), k == button ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_IFPANEL_NEXT_GROUP, BST_UNCHECKED);
}

void CIFPanelButton::PlaceButtons(const RECT& rect) {
    if (!m_hWnd) return;
    int w = rect.right - rect.left, h = rect.bottom - rect.top;
    ::MoveWindow(m_hWnd, rect.left, rect.top, w, h, TRUE);
    int width = (w - kNextGroupWidth) / kIfpGroupPages;
    for (int k = 0; k < kIfpGroupPages; ++k)
        ::MoveWindow(::GetDlgItem(m_hWnd, PageButton(k)), k * width, 0, width, h, TRUE);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDC_IFPANEL_NEXT_GROUP), kIfpGroupPages * width, 0, kNextGroupWidth, h,
                 TRUE);
}

void CIFPanelButton::SetButtonFont(HFONT font) {
    if (!m_hWnd || !font) return;
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (int k = 0; k < kIfpGroupPages; ++k)
        ::SendDlgItemMessageW(m_hWnd, PageButton(k), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    ::SendDlgItemMessageW(m_hWnd, IDC_IFPANEL_NEXT_GROUP, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

BOOL CIFPanelButton::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && m_panel) {
        if (id >= PageButton(0) && id < PageButton(kIfpGroupPages)) {
            int k = id - PageButton(0);
            m_panel->TakeFocus();
            m_panel->RequestPage(k);
            SetCheckedButton(k);
            return TRUE;
        }
        if (id == IDC_IFPANEL_NEXT_GROUP) {
            m_panel->TakeFocus();
            m_panel->RequestPage(-1);
            ::CheckDlgButton(m_hWnd, IDC_IFPANEL_NEXT_GROUP, BST_UNCHECKED);
            return TRUE;
        }
    }
    // The dialog's own Enter and Esc would end it: the selector lives as long as the panel.
    if (id == IDOK || id == IDCANCEL) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

HBRUSH CIFPanelButton::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) {
    int id = wnd && wnd->m_hWnd ? ::GetDlgCtrlID(wnd->m_hWnd) : 0;
    if (id < PageButton(0) || id >= PageButton(kIfpGroupPages)) return CDialog::OnCtlColor(dc, wnd, ctlType);
    int page = kIfpGroupPages * m_group + (id - PageButton(0));
    COLORREF background = m_backgrounds[static_cast<size_t>(page)];
    if (!m_brush || m_brushColour != background) {
        if (m_brush) ::DeleteObject(m_brush);
        m_brush = ::CreateSolidBrush(background);
        m_brushColour = background;
    }
    dc->SetBkColor(background);
    dc->SetTextColor(m_texts[static_cast<size_t>(page)]);
    return m_brush;
}

BOOL CIFPanelButton::PreTranslateMessage(MSG* msg) {
    IPendantApp* app = PendantApp();
    UINT m = msg->message;
    bool input =
        m == WM_KEYDOWN || m == WM_KEYUP || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK;
    if (app && app->GetMessageLock() && app->IsErrorDialogShown()) {
        if (input && m_panel) m_panel->PassLockedInput(6);
        return TRUE;
    }
    if ((m == WM_KEYDOWN || m == WM_KEYUP) && m_panel) {
        switch (msg->wParam) {
        case 0:
        case VK_TAB:
        case VK_SHIFT:
        case kKeyPanelSelect:
        case kKeyPassThrough:
        case kKeySimpleMenu:
        case kKeyMainMenu:
            m_panel->PostMessage(m, msg->wParam, msg->lParam);
            return TRUE;
        case VK_RETURN:
        case VK_ESCAPE:
            return TRUE;
        default:
            break;
        }
    }
    if (m == WM_LBUTTONUP && m_panel && app && app->IsPanelPressed())
        m_panel->PostMessage(WM_LBUTTONUP, msg->wParam, msg->lParam);
    return CDialog::PreTranslateMessage(msg);
}
