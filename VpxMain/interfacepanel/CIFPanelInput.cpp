// The interface panel's input: mouse presses and releases, keys, pendant key 0x98, page requests and the
// controller's value entry.
#include "VpxMain/interfacepanel/CIFPanel.h"

#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/input/CInputEdit.h"
#include "VpxMain/input/CNumericKeypad.h"
#include "VpxMain/interfacepanel/portable/IfPanelRules.h"
#include "VpxMain/link/PendantKeys.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "shared/PostedMessage.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/base/portable/PendantKeyCodes.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr int kAreaGeneral = 3;

} // namespace

uint16_t CIFPanel::KeyFlags() const {
    IPendantApp* app = PendantApp();
    uint16_t flags = app && app->IsKeyHeld(kKeyPanelSelect) ? 1 : 0;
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
    if (down == m_lastPanelKey) return;
    m_lastPanelKey = down;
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
        OnValueResult(TakePosted<InputResult>(message, wParam).get());
        return 0;
    }
    if (message == WM_PP_LOCKED_INPUT) return PassLockedInput(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

// Value entry.

bool CIFPanel::OpenValueEntry(CIFPanelPage& page, int row, int column) {
    if (!m_hWnd || !m_valueEdit) return false;
    const IfpValueInput& entry = m_valueEntry.input;
    const IfpItem& item = page.Item(row, column).Data();
    CRect field = page.GetValueRect(row, column);
    HFONT font = m_fonts[2];

    m_valueEdit->Open(INPUT_KIND_EDIT, this);
    if (!m_valueEdit->m_hWnd) return false;
    int limit = entry.maxChars;
    if (item.iconKind == kIfpIconSmallNumber) limit = std::min(limit, 3);
    m_valueEdit->LimitText(limit);
    if (font) m_valueEdit->SetDialogFont(font);
    std::string text = IfpNumberText(item.state, item.valueFlags, item.iconKind);
    m_valueEdit->SetText(std::u16string(text.begin(), text.end()), -1);
    m_valueEdit->SetSel(0, -1);
    m_valueEdit->PlaceForLimit(CRect(field.left + 2, field.top + 4, field.right - 2, field.bottom - 4), font);

    if (!(entry.flags & 1) && m_keypad) {
        int16_t dataType = entry.numberKind == 2 ? 3 : entry.numberKind == 3 ? 4 : 5;
        m_valueEdit->SetDataType(dataType);
        m_keypad->SetFontName(m_faceName.c_str());
        m_keypad->SetReferenceWindow(m_host ? m_host->GetHostWindow() : nullptr);
        m_keypad->SetInputMode(dataType, 0, limit, 1, entry.minValue);
        if (m_keypad->CreateKeypad()) {
            m_keypad->PlaceWindow(0);
            CRect pad;
            m_keypad->GetWindowRect(&pad);
            CRect screenField = field;
            ClientToScreen(&screenField);
            // The grid moves up so that the field being typed into stays above the keypad.
            if (pad.top < screenField.bottom) ScrollPicture(0, pad.top - screenField.bottom - 10);
            m_keypad->ShowKeypad();
        }
    }
    m_valueEdit->FocusControl();
    return true;
}

void CIFPanel::CloseValueEntry() {
    if (m_keypad && m_keypad->m_hWnd) m_keypad->DestroyWindow();
    if (m_valueEdit) m_valueEdit->Close();
}

bool CIFPanel::EditClientHit(CPoint point) const {
    if (!m_valueEdit || !m_valueEdit->m_hWnd) return false;
    CRect client;
    m_valueEdit->GetClientRect(&client);
    ::MapWindowPoints(m_valueEdit->m_hWnd, m_hWnd, reinterpret_cast<POINT*>(&client), 2);
    return client.PtInRect(point) != FALSE;
}

int CIFPanel::IsValueInputOpen() { return m_valueEdit && m_valueEdit->m_hWnd ? 1 : 0; }

void CIFPanel::SelectEditText() {
    if (!IsValueInputOpen()) return;
    m_valueEdit->SetSel(0, -1);
    m_valueEdit->Invalidate(false);
}

void CIFPanel::StartValueInput(const uint8_t* record) {
    CloseValueEntry();
    // The new field is placed on the unscrolled grid.
    if (m_scroll != 0) ScrollPicture(0, 0);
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
    if (DecodeIfpValueInputEnd(RecordView(record)) != 0) {
        SelectEditText();
        return 0;
    }
    m_valueEntry = ValueEntry{};
    CloseValueEntry();
    if (m_scroll != 0) ScrollPicture(0, 0);
    if (MouseHeld()) ReleasePressedItem();
    if (m_host) m_host->SetGeneralAreaActive(1);
    return 1;
}

void CIFPanel::CancelValueInput() {
    // The keypad empties the edit and sends it Esc, so the edit answers with its cancel code.
    if (IsValueInputOpen() && m_keypad) m_keypad->CancelInput();
    Redraw(1);
}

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
        if (IsValueInputOpen()) {
            CRect edit;
            m_valueEdit->GetWindowRect(&edit);
            if (m_valueEdit->GetStyle() & WS_CHILD)
                ::MapWindowPoints(nullptr, ::GetParent(m_valueEdit->m_hWnd), reinterpret_cast<POINT*>(&edit),
                                  2);
            ::SetWindowPos(m_valueEdit->m_hWnd, nullptr, edit.left, edit.top + dy, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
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
