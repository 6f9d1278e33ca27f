// The interface panel's input: mouse presses and releases, keys, pendant key 0x98, page requests and the
// controller's value entry.
#include "VpxMain/input/CIFPanel.h"

#include "VpxMain/core/base/GeneralAreaMessages.h"
#include "VpxMain/core/base/IPendantApp.h"
#include "VpxMain/core/base/InputResult.h"
#include "VpxMain/core/base/PendantMessages.h"
#include "VpxMain/core/link/PendantKeys.h"
#include "VpxMain/core/transfer/RequestCodes.h"
#include "VpxMain/input/IfPanelRules.h"

#include <string_view>

namespace {

constexpr int kAreaGeneral = 3;
constexpr int kPendantPanelKey = 0x98;

} // namespace

uint16_t CIFPanel::KeyFlags() const {
    IPendantApp* app = PendantApp();
    uint16_t flags = app && app->IsKeyHeld(kPendantPanelKey) ? 1 : 0;
    return static_cast<uint16_t>(flags | (m_escHeld ? 2 : 0));
}

bool CIFPanel::MouseHeld() const {
    IPendantApp* app = PendantApp();
    return app && app->IsPanelPressed();
}

void CIFPanel::SetMouseHeld(bool held) {
    if (IPendantApp* app = PendantApp()) app->SetPanelPressed(held ? 1 : 0);
}

bool CIFPanel::PendantShiftDown() const { return GetPendantKeyState(VK_SHIFT) < 0; }

void CIFPanel::SwitchOn(int column, int row) {
    RequestIfPanelSwitchOn(static_cast<uint8_t>(column), static_cast<uint8_t>(row), KeyFlags());
}

void CIFPanel::SwitchOff(int column, int row) {
    RequestIfPanelSwitchOff(static_cast<uint8_t>(column), static_cast<uint8_t>(row), KeyFlags());
}

void CIFPanel::TakeFocus() {
    if (!m_host || m_host->GetFocusArea() == kAreaGeneral) return;
    HWND host = m_host->GetHostWindow();
    ::SendMessageW(host, WM_PP_COMMAND, PP_CMD_FOCUS, 0);
    ::SendMessageW(host, WM_PP_KEY_MODE, 1, 0);
    m_fullCopy = true;
    DrawPageItems();
    Invalidate(false);
    UpdateWindow();
}

void CIFPanel::OnLButtonDown(UINT, CPoint point) {
    SetMouseHeld(true);
    if (IsValueInputOpen()) {
        if (!(m_valueEntry.input.flags & 1) && !EditClientHit(point)) CancelValueInput();
        return;
    }
    TakeFocus();
    CIFPanelPage& page = CurrentPage();
    if (m_mainSwitch.HitTest(point.x, point.y)) {
        m_mainPressed = true;
        m_mainSwitch.TakeFocusFromPage(page);
        DrawMainSwitch(kIfpDrawFocused | kIfpDrawPressed);
        SwitchOn(kIfpMainColumn, kIfpMainRow);
    } else {
        int row = 0, column = 0;
        int hit = page.State().HitTest(point.x, point.y, row, column);
        if (hit != kIfpHitNone) {
            if (hit & kIfpHitFromMainSwitch) DrawMainSwitch(kIfpDrawNormal);
            if (!(hit & kIfpHitSendsNothing)) SwitchOn(column, row);
        }
    }
    if (m_host && m_host->GetFocusArea() == kAreaGeneral)
        Redraw(0);
    else
        RebuildPicture();
    m_pressPoint = point;
}

// The main dialog forwards every release while an item is held and the panel also receives its own:
// a release that ends no press sends nothing, so one press gives one switch-off.
void CIFPanel::OnLButtonUp(UINT, CPoint) {
    if (m_pressPoint == CPoint(-1, -1) && !m_mainPressed && !MouseHeld()) return;
    ReleasePressedItem();
}

void CIFPanel::ReleasePressedItem() {
    SetMouseHeld(false);
    if (m_mainPressed) {
        DrawMainSwitch(kIfpDrawFocused | kIfpDrawReleased);
        Redraw(0);
        SwitchOff(kIfpMainColumn, kIfpMainRow);
        m_mainPressed = false;
    } else {
        SwitchOff(0, 0);
        int row, column;
        if (CurrentPage().State().ReleaseByMouse(row, column)) Redraw(0);
    }
    m_pressPoint = CPoint(-1, -1);
}

void CIFPanel::ReleaseIfPressed() {
    if (MouseHeld()) ReleasePressedItem();
}

void CIFPanel::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (!m_shift && PendantShiftDown()) {
        m_shift = true;
        RelabelSelector(true);
    }
    if (key == VK_ESCAPE) m_escHeld = true;
    if (m_enabled) {
        IfPanelPageState& page = CurrentPage().State();
        bool pageFocus = page.Focused() != IfPanelPageState::kNone;
        switch (key) {
        case VK_SPACE:
            if (pageFocus) {
                if (page.Pressed() == IfPanelPageState::kNone && page.MoveFocus(kIfpKeySpace)) {
                    SwitchOn(page.Focused() % kIfpColumns, page.Focused() / kIfpColumns);
                    Redraw(0);
                }
            } else if (!m_mainPressed) {
                m_mainPressed = true;
                DrawMainSwitch(kIfpDrawFocused | kIfpDrawPressed);
                Redraw(0);
                SwitchOn(kIfpMainColumn, kIfpMainRow);
            }
            break;
        case VK_UP:
            if (m_mainSwitch.TakeFocusByUpKey(kIfpKeyUp, CurrentPage())) {
                DrawMainSwitch(kIfpDrawFocused | kIfpDrawNormal);
                Redraw(0);
                break;
            }
            if (page.MoveFocus(kIfpKeyUp)) Redraw(0);
            break;
        case VK_DOWN:
            if (!pageFocus) DrawMainSwitch(kIfpDrawNormal);
            if (page.MoveFocus(kIfpKeyDown)) Redraw(0);
            break;
        case VK_LEFT:
        case VK_RIGHT:
            if (page.MoveFocus(key == VK_LEFT ? kIfpKeyLeft : kIfpKeyRight)) Redraw(0);
            break;
        default:
            break;
        }
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

void CIFPanel::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (m_shift && !PendantShiftDown()) {
        m_shift = false;
        RelabelSelector(false);
    }
    if (key == VK_ESCAPE) m_escHeld = false;
    if (m_enabled && key == VK_SPACE) {
        if (m_mainPressed) {
            DrawMainSwitch(kIfpDrawFocused | kIfpDrawReleased);
            Redraw(0);
            SwitchOff(kIfpMainColumn, kIfpMainRow);
            m_mainPressed = false;
        } else if (CurrentPage().State().ReleaseBySpace(kIfpKeySpace)) {
            SwitchOff(0, 0);
            Redraw(0);
        }
    }
    CWnd::OnKeyUp(key, repeat, flags);
}

void CIFPanel::OnKillFocus(CWnd* next) {
    m_escHeld = false;
    CWnd::OnKillFocus(next);
}

void CIFPanel::PressSelectedItem(int down) {
    down = down ? 1 : 0;
    if (down == m_last98) return;
    m_last98 = down;
    if (IsValueInputOpen()) return;
    IfPanelPageState& page = CurrentPage().State();
    int row = 0, column = 0;
    bool due = false;
    if (m_pressPoint.x != -1 || m_pressPoint.y != -1) {
        int hit = page.HitTest(m_pressPoint.x, m_pressPoint.y, row, column);
        due = !(hit & (kIfpHitNone | kIfpHitSendsNothing));
    } else if (page.Pressed() != IfPanelPageState::kNone && page.MoveFocus(kIfpKeySpace)) {
        due = true;
        row = page.Focused() / kIfpColumns;
        column = page.Focused() % kIfpColumns;
    }
    if (!due) return;
    uint16_t flags = static_cast<uint16_t>(1 | (m_escHeld ? 2 : 0));
    if (down)
        RequestIfPanelSwitchOn(static_cast<uint8_t>(column), static_cast<uint8_t>(row), flags);
    else
        RequestIfPanelSwitchOff(0, 0, flags);
    Redraw(0);
}

void CIFPanel::RequestPage(int button) {
    int page = IfpRequestedPage(button, m_current, GetShownGroup(true, 0xFF));
    Activate(1);
    RequestIfPanelPage(static_cast<uint16_t>(page));
}

int CIFPanel::PassLockedInput(WPARAM code) {
    if (!m_host) return -1;
    return ::PostMessageW(m_host->GetHostWindow(), WM_PP_LOCKED_INPUT, code, 0) ? 0 : -1;
}

BOOL CIFPanel::PreTranslateMessage(MSG* msg) {
    IPendantApp* app = PendantApp();
    UINT m = msg->message;
    if (app && app->GetMessageLock() && app->IsErrorDialogShown()) {
        if (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP ||
            m == WM_LBUTTONDBLCLK)
            PassLockedInput(5);
        return TRUE;
    }
    if (m == WM_LBUTTONUP && msg->hwnd != m_hWnd && MouseHeld()) {
        SendMessage(WM_LBUTTONUP, msg->wParam, msg->lParam);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

LRESULT CIFPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PP_INPUT_RESULT) {
        OnValueResult(reinterpret_cast<const InputResult*>(wParam));
        return 0;
    }
    if (message == WM_PP_LOCKED_INPUT) return PassLockedInput(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

// Value entry.

bool CIFPanel::OpenValueEntry(CIFPanelPage&, int, int) { return false; }

void CIFPanel::CloseValueEntry() {}

bool CIFPanel::EditClientHit(CPoint) const { return false; }

int CIFPanel::IsValueInputOpen() { return 0; }

void CIFPanel::StartValueInput(const uint8_t* record) {
    CloseValueEntry();
    IfpValueInput input;
    // Only an item of the grid has a value rectangle to type into.
    if (!DecodeIfpValueInput(RecordView(record), input) || input.column >= kIfpColumns ||
        input.row >= kIfpRows)
        return;
    m_valueEntry.active = true;
    m_valueEntry.input = input;
    OpenValueEntry(CurrentPage(), input.row, input.column);
}

int CIFPanel::EndValueInput(const uint8_t* record) {
    if (DecodeIfpValueInputEnd(RecordView(record)) != 0) return 0;
    m_valueEntry = ValueEntry{};
    CloseValueEntry();
    if (m_scroll != 0) ScrollPicture(0, 0);
    if (MouseHeld()) ReleasePressedItem();
    if (m_host) m_host->SetGeneralAreaActive(1);
    return 1;
}

void CIFPanel::CancelValueInput() { Redraw(1); }

void CIFPanel::OnValueResult(const InputResult* result) {
    if (!result || !m_valueEntry.active) return;
    const IfpValueInput& entry = m_valueEntry.input;
    if (result->endCode != 0) {
        RequestIfPanelValue(0, entry.column, entry.row, 1);
        return;
    }
    std::u16string_view text(
        reinterpret_cast<const char16_t*>(result->text),
        std::char_traits<char16_t>::length(reinterpret_cast<const char16_t*>(result->text)));
    IfpTypedValue typed = IfpReadTypedValue(text, entry.minValue, entry.maxValue);
    RequestIfPanelValue(static_cast<uint32_t>(typed.value), entry.column, entry.row, typed.result);
}

void CIFPanel::ScrollPicture(int dx, int dy) {
    (void)dx;
    if (dy < 0) {
        m_scroll = -dy;
        DrawTitle(RECT{0, m_scroll, 560, m_scroll + 29});
        m_mainSwitch.SetRect(RECT{m_savedMainRect.left, m_savedMainRect.top + m_scroll, m_savedMainRect.right,
                                  m_savedMainRect.bottom + m_scroll});
        DrawPageItems();
        bool pageFocus = CurrentPage().State().Focused() != IfPanelPageState::kNone;
        DrawMainSwitch(kIfpDrawNormal | (pageFocus ? 0 : kIfpDrawFocused));
        m_fullCopy = true;
        Invalidate(false);
        UpdateWindow();
        return;
    }
    m_mainSwitch.SetRect(m_savedMainRect);
    m_scroll = 0;
    DrawTitle(RECT{});
    ShowPageSelector();
    Redraw(1);
}
