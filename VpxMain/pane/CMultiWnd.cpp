// The pane's life, fonts, keys, focus, cursor report, timers, finger and input result. The drawing is in
// CMultiWndDraw.cpp.
#include "VpxMain/pane/CMultiWnd.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/pane/CJobInputBuff.h"
#include "VpxMain/pane/IPaneFrame.h"
#include "VpxMain/pane/CMultiSubWnd.h"
#include "VpxMain/pane/CMultiTouchMng.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/input/CInputBit16Dlg.h"
#include "VpxMain/input/CInputConfirm.h"
#include "VpxMain/input/CInputEdit.h"
#include "VpxMain/input/CInputList.h"
#include "VpxMain/input/CNumericKeypad.h"
#include "VpxMain/input/portable/CInputDataMng.h"
#include "VpxMain/messagearea/CUserDialog.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "shared/PostedMessage.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"
#include "ui/base/IPendantApp.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <cwctype>

namespace {

constexpr int kTabKey = 9;
constexpr size_t kNumericBytes = 24; // the numeric text's field holds 25 bytes with its terminator

// Without an application object nothing counts as locked.
bool MessageLocked() {
    IPendantApp* app = PendantApp();
    return app && app->GetMessageLock();
}

bool KeyHeld(int code) {
    IPendantApp* app = PendantApp();
    return app && app->IsKeyHeld(code);
}

// Cuts the text at the start of its trailing white space.
void TrimTrailingSpaces(std::wstring& text) {
    size_t end = text.size();
    while (end > 0 && std::iswspace(text[end - 1])) --end;
    text.resize(end);
}

} // namespace

CMultiWnd::CMultiWnd(IPaneFrame* frame) : m_frame(frame), m_caretKind(2) {}

CMultiWnd::~CMultiWnd() {
    // Destroying the window here, while this class's members still exist, lets OnDestroy release
    // the fonts, carets and companion windows.
    if (m_hWnd) DestroyWindow();
}

uint8_t CMultiWnd::SlotIndex() const { return m_frame ? m_frame->GetSlotIndex() : 0; }

int CMultiWnd::OnCreatePanel(CREATESTRUCTW* cs) {
    // The base step comes first, and its -1 stops the creation before any caret or input control
    // is made.
    if (CMultiPanel::OnCreatePanel(cs) == -1) return -1;
    m_blinkShown.clear();
    m_blinkBuilding.clear();
    m_show = 0;
    m_drawn = 0;
    // The kind was chosen in the constructor of the concrete pane, so the sub window and the job
    // input buffer get carets of their own kind from this same code.
    m_caret0 = std::make_unique<CCaret>(m_caretKind);
    m_caret1 = std::make_unique<CCaret>(m_caretKind);
    CreateInputControls();
    return 0;
}

void CMultiWnd::OnDestroy() {
    CMultiPanel::OnDestroy();
    DestroyInputControls();
    // Comes before the blink lists are emptied, since the blink tick in OnTimer draws the blink
    // items.
    StopBlink();
    m_textFont.reset();
    m_dialogFont.reset();
    m_boldFont13.reset();
    m_regularFont13.reset();
    FreeBlinkLists();
    // The companions are child windows of this pane and are owned by it, so they go with it.
    DestroySubWnd();
    DestroyJobInputBuff();
    m_caret0.reset();
    m_caret1.reset();
}

void CMultiWnd::FreeBlinkLists() {
    m_blinkShown.clear();
    m_blinkBuilding.clear();
}

// Fonts.

void CMultiWnd::RefreshFonts() {
    // A missing text font counts as a change, so a failed creation is tried again at the next
    // call.
    if (!m_textFont || m_fontsChanged) {
        CreateFonts();
        m_fontsChanged = 0;
    }
}

void CMultiWnd::CreateFonts() {
    // The face, size and weight come from the frame, and SetFont needs the window, so without
    // either the old fonts stay.
    if (!m_hWnd || !m_frame) return;
    std::wstring face = m_frame->GetFaceName();
    int size = GetFontPointSize(static_cast<uint8_t>(m_frame->GetFontSize()));
    m_bold = m_frame->GetBold();
    auto make = [&](int points, int bold) {
        LOGFONTW lf;
        MakeLogFont(&lf, face.c_str(), points, bold);
        auto font = std::make_unique<CFont>();
        // A font that cannot be made becomes null, which is why the fonts are tested before use
        // below.
        if (!font->CreatePointFontIndirect(&lf)) font.reset();
        return font;
    };
    // The two 13-point fonts do not follow the frame's size. They are made once and again only for
    // change value 2, while the other two are rebuilt on each call.
    if (!m_boldFont13 || m_fontsChanged == 2) {
        m_boldFont13 = make(13, 1);
        m_regularFont13 = make(13, 0);
    }
    m_dialogFont = make(size, 1);
    m_textFont = make(size, m_bold);
    // An open list takes the new dialog font and is sized for it again.
    if (m_listDlg && m_listDlg->m_hWnd) {
        // Cleared before the list is opened again, so a RefreshFonts call on the way does not
        // rebuild the fonts. It must stay below the test for 2 above.
        m_fontsChanged = 0;
        if (m_dialogFont) m_listDlg->SetDialogFont(*m_dialogFont);
        OpenListInput();
    }
    if (m_textFont) SetFont(m_textFont.get());
}

// Only marks the change. Each pane rebuilds its own fonts when its RefreshFonts next runs, which
// for both companions is at their next layout with lines to show.
void CMultiWnd::SetFontsChanged(int value) {
    m_fontsChanged = value;
    if (m_subWnd) m_subWnd->SetFontsChanged(value);
    if (m_jobBuff) m_jobBuff->SetFontsChanged(value);
}

// Keys and focus.

void CMultiWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // Bit 0x4000 is the previous key state and is set while a key repeats, so holding Return or
    // Escape sends the parent a single press.
    bool autoRepeat = (flags & 0x4000) != 0;
    if ((key == VK_RETURN || key == VK_ESCAPE) && !autoRepeat) {
        // A pane without a slot (the remote-operation server's hidden hosting window) has no lamps.
        bool lampsBlock = m_frame && (m_frame->IsLampOn(7) || m_frame->IsLampOn(10) || m_frame->IsLampOn(11));
        // Escape always goes to the parent, while Return is held back when lamp 7, 10 or 11 is on.
        if (key == VK_ESCAPE || !lampsBlock) {
            if (CWnd* parent = GetParent()) parent->SendMessage(WM_KEYDOWN, key, 0);
        }
    }
    CMultiPanel::OnKeyDown(key, repeat, flags);
}

void CMultiWnd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    // A release is passed on without asking the lamps or the repeat bit.
    if (key == VK_RETURN || key == VK_ESCAPE)
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_KEYUP, key, 0);
    CMultiPanel::OnKeyUp(key, repeat, flags);
}

// Returns TRUE only to swallow the double click while messages are locked. Otherwise it records
// the repeated touch and returns FALSE, so the message still reaches the window.
BOOL CMultiWnd::TakeDoubleClick(MSG* msg, uint8_t kind) {
    if (msg->message != WM_LBUTTONDBLCLK) return FALSE;
    if (MessageLocked()) return TRUE;
    // The coordinates are signed 16-bit values: 0xFFFF must become -1, not 65535, for a point left
    // of or above the client area.
    POINT at{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
    ::ClientToScreen(msg->hwnd, &at);
    OnTouchRepeatAt(at.x, at.y, 1, kind);
    return FALSE;
}

BOOL CMultiWnd::PreTranslateMessage(MSG* msg) {
    const WPARAM key = msg->wParam;
    if (msg->message == WM_KEYDOWN) {
        // With Tab held, the arrow's press is swallowed and its release does the work below.
        if ((key == VK_UP || key == VK_DOWN) && KeyHeld(kTabKey)) return TRUE;
    } else if (msg->message == WM_KEYUP) {
        // The flag is set only by an arrow released during Tab, so a plain Tab takes the normal
        // path.
        if (key == VK_TAB && m_frame && m_frame->GetTabFlag()) {
            // The message ends here, so the held state of Tab is cleared by hand; otherwise later
            // arrows would still count as Tab combinations.
            if (IPendantApp* app = PendantApp()) app->SetKeyHeld(kTabKey, 0);
            m_frame->SetTabFlag(0);
            m_frame->RefocusArea(0);
            return TRUE;
        }
        // Reports the release of Shift and does not return, so the base still sees the message.
        if (key == VK_SHIFT && m_frame) m_frame->SendKeyMode(-1);
        if (key == VK_UP && KeyHeld(kTabKey)) {
            if (m_frame) m_frame->SetTabFlag(1);
            return TRUE;
        }
        if (key == VK_DOWN && KeyHeld(kTabKey)) {
            if (m_frame) {
                // Down marks the combination and also moves the focus at once, while Up only marks
                // it and leaves the rest to the release of Tab.
                m_frame->SetTabFlag(1);
                m_frame->RefocusArea(1);
            }
            return TRUE;
        }
    }
    return CMultiPanel::PreTranslateMessage(msg);
}

// Returns 1 only when the pane gave up its modes on the spot; the paths that send a request, set
// the focus or do nothing return 0.
int CMultiWnd::SetFocusState(int active, uint16_t flags) {
    if (!m_frame) return 0;
    uint8_t requested = m_frame->GetRequestedMode();
    // Read before the mode is cleared below, because RepaintCompanion needs to know which part had
    // the operator.
    uint8_t operation = m_frame->GetOperationMode();
    uint8_t value = m_frame->GetModeValue();
    if (active) {
        // An open input control takes the focus first, and then no request is sent.
        if (FocusOpenInput()) return 0;
        // With bit 0x200 but no usable mode, control falls through to the 0x100 test. The last
        // branch needs flags of exactly 0, so 0x200 alone then does nothing.
        if ((flags & 0x200) && requested != IPaneFrame::kModeNone && requested != IPaneFrame::kModeInput)
            SendCursorRequest(requested, SlotIndex(), value);
        else if (flags & 0x100)
            RequestCode23();
        else if (flags == 0 && (operation == 1 || operation == IPaneFrame::kModeNone) && m_hWnd)
            SetFocus();
        return 0;
    }
    if ((flags & 0x200) || requested == IPaneFrame::kModeInput) {
        // While messages are locked the mode byte is kept, but the operation mode is cleared
        // either way.
        if (!MessageLocked()) m_frame->SetModeByte(IPaneFrame::kModeNone);
        m_frame->SetOperationModeByte(IPaneFrame::kModeNone);
        RepaintCompanion(operation);
        return 1;
    }
    RequestCode24();
    return 0;
}

// A companion draws its selection ring in OnPaint from the frame's operation mode, so this must
// run after that mode has changed. Mode 9 stands for the sub window and 2 for the job input
// buffer.
void CMultiWnd::RepaintCompanion(int mode) {
    if (mode == 9 && m_subWnd && m_subWnd->m_hWnd) m_subWnd->Invalidate();
    if (mode == 2 && m_jobBuff && m_jobBuff->m_hWnd) {
        m_jobBuff->Invalidate();
        m_jobBuff->UpdateWindow();
    }
}

void CMultiWnd::SendCursorRequest(uint8_t mode, uint8_t slot, uint8_t value) {
    IPendantApp* app = PendantApp();
    // The reduced menu sends the mode alone; the slot and value are not passed on.
    if (app && app->IsReducedMenu())
        RequestCode25(mode);
    else
        RequestAreaCursor(mode, slot, value);
}

// Timers.

void CMultiWnd::OnTimer(UINT_PTR id) {
    if (id == PANE_APP_TIMER) {
        // Works as a one-shot timer: it is stopped before its work is done, even if a message lock
        // then prevents that work.
        KillTimer(id);
        if (!MessageLocked() && m_frame) {
            m_frame->SetMode(1, 0);
            if (HWND slot = m_frame->GetSlotWnd()) ::PostMessageW(slot, WM_PP_APP_NOTICE, 0x8136, 0);
        }
    } else if (id == m_blinkTimer && m_blinkTimer) {
        // Each tick swaps the text and fill colours. They are set before DrawBlinkItems so that
        // the items are drawn in the new phase.
        if (m_blinkPhase == 1) {
            m_blinkPhase = 0;
            m_blinkText = PANE_BACK_COLOR;
            m_blinkFill = 0x5A0F0A;
        } else {
            m_blinkPhase = 1;
            m_blinkText = 0x5A0F0A;
            m_blinkFill = PANE_BACK_COLOR;
        }
        DrawBlinkItems();
        Invalidate();
        // Paints at once instead of waiting for the message queue to run empty, which keeps the
        // blinking even.
        UpdateWindow();
    } else {
        // Any other timer ends here and does not reach the base handler.
        return;
    }
    CMultiPanel::OnTimer(id);
}

// Input result.

LRESULT CMultiWnd::OnInputResult(WPARAM wParam) {
    // The posted block is owned from here on. If there is no slot window to pass it to, it is
    // freed on return.
    std::unique_ptr<InputResult> result = TakePosted<InputResult>(WM_PP_INPUT_RESULT, wParam);
    if (!result) return 0;
    // The controller's form is filled in before the block moves on, since ownership leaves with
    // it.
    ConvertInputResult(reinterpret_cast<uint8_t*>(result.get()), GetInputType());
    if (m_frame && m_frame->GetSlotWnd())
        PostItemInWParam(m_frame->GetSlotWnd(), WM_PP_INPUT_RESULT, std::move(result));
    return 0;
}

// Sets the type and fills controllerText from the wide text. Type 1 is converted in the current
// language, types 2, 5, 7, 9 and 11 in the system's ANSI code page, and for other types
// controllerText stays as it is.
void CMultiWnd::ConvertInputResult(uint8_t* block, int32_t type) {
    auto* result = reinterpret_cast<InputResult*>(block);
    result->inputType = type;
    const wchar_t* wide = result->text;
    // The text is read within its field whether or not the control terminated it.
    size_t length = 0;
    while (length < std::size(result->text) && wide[length]) ++length;
    uint8_t* out = result->controllerText;
    if (type == 1) {
        std::memset(out, 0, sizeof result->controllerText);
        // With end code 1 the field stays all zeros and no text is converted.
        if (result->endCode != 1) {
            std::wstring text(wide, length);
            // Zeroed first, so whatever the conversion does not write reaches the field as zeros.
            char converted[sizeof result->controllerText + 1] = {};
            WideToControllerText(text.c_str(), static_cast<int>(sizeof result->controllerText),
                                 CQvLanguage().GetLanguageId(), converted);
            std::memcpy(out, converted, sizeof result->controllerText);
        }
    } else if (type == 2 || type == 5 || type == 7 || type == 9 || type == 11) {
        // Clears 25 bytes; with at most 24 written below, the last one stays as the terminator.
        std::memset(out, 0, kNumericBytes + 1);
        // Cut on a character boundary: a character that does not fit whole is left out.
        size_t used = 0;
        for (size_t i = 0; i < length; ++i) {
            // A surrogate pair is one character in two units and must be converted in one call,
            // because neither half converts alone.
            int units =
                (IS_HIGH_SURROGATE(wide[i]) && i + 1 < length && IS_LOW_SURROGATE(wide[i + 1])) ? 2 : 1;
            char bytes[8];
            int n = ::WideCharToMultiByte(CP_ACP, 0, wide + i, units, bytes, sizeof bytes, nullptr, nullptr);
            // With 23 bytes used, a two-byte character would make 25, so the text ends at 23 and
            // the character is not split. A failed conversion ends it too.
            if (n <= 0 || used + static_cast<size_t>(n) > kNumericBytes) break;
            std::memcpy(out + used, bytes, static_cast<size_t>(n));
            used += static_cast<size_t>(n);
            // Skips the low half of a pair; the loop's own step covers the first unit.
            i += static_cast<size_t>(units - 1);
        }
    }
}

LRESULT CMultiWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PP_INPUT_RESULT:
        return OnInputResult(wParam);
    case WM_PP_LOCKED_INPUT:
        // Handed on unchanged, because the slot window is the one that deals with it.
        if (m_frame && m_frame->GetSlotWnd()) ::PostMessageW(m_frame->GetSlotWnd(), message, wParam, lParam);
        return 0;
    default:
        return CMultiPanel::WindowProc(message, wParam, lParam);
    }
}

// Text of a region.

std::wstring CMultiWnd::GetRegionText(uint8_t kind, const TextRegion& region, int trim) const {
    int limit = CMultiDataMng::LineLimit(kind);
    int32_t line = region.line + region.lineOffset;
    if (limit > 0 && line >= limit) line -= limit;
    if (line < 0 || line > 255) return {};
    // Region columns count from 1 and the store's from 0, hence the - 1 in the column argument.
    std::u16string text =
        CMultiDataMng().GetLineRegionText(kind, SlotIndex(), static_cast<uint8_t>(line),
                                          region.column + region.columnOffset - 1, region.length);
    std::wstring wide(text.begin(), text.end());
    if (trim) TrimTrailingSpaces(wide);
    return wide;
}

uint8_t CMultiWnd::GetAttributeFlags(const TextRegion& region, uint8_t kind) const {
    int limit = CMultiDataMng::LineLimit(kind);
    int32_t line = region.line + region.lineOffset;
    // Wraps in the same way as GetRegionText, so text and attributes of one region come from the
    // same line.
    if (limit > 0 && line >= limit) line -= limit;
    if (line < 0 || line > 255) return 0;
    const WinAreaAttrList* list = CMultiDataMng().FindAttrList(kind, SlotIndex(), static_cast<uint8_t>(line));
    if (!list) return 0;
    // Only an entry with the same column, line and width counts; one that merely overlaps the
    // region is passed over. The first match wins, and its column is compared as it is, without
    // the - 1 used for the text.
    for (const WinAreaAttrEntry& entry : *list)
        if (entry.column == region.column + region.columnOffset && entry.line == line &&
            entry.width == region.length)
            return entry.bits;
    return 0;
}

// Touch.

void CMultiWnd::OnLButtonDown(UINT flags, CPoint point) {
    // Gestures are kept in screen coordinates, so they still fit when the finger moves onto
    // another window.
    CPoint screen = point;
    ClientToScreen(&screen);
    // Mode 1: the main plane (the title, the sub window and the job input buffer hand over 1, 9 and 2).
    OnTouchDownAt(screen.x, screen.y, 1, WINAREA_KIND_MAIN);
    CMultiPanel::OnLButtonDown(flags, point);
}

void CMultiWnd::OnMouseMove(UINT flags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    // Wine posts a button-less move to fresh windows; only a held button drags.
    if ((flags & MK_LBUTTON) && m_frame && !m_frame->IsInputOpen() &&
        !(CMultiDataMng().GetUpdatePrm8() & 0x01)) {
        CMultiTouchMng touch;
        uint8_t slot = SlotIndex();
        // Touch mode 0 means that no drag is shown yet. The first move that OnMove accepts
        // switches the mode and prepares the scroll picture; later moves only shift it.
        if (m_frame->GetTouchMode() == 0) {
            if (touch.OnMove(slot, screen) == 0 && IsTouchGestureActive(touch.GetCurrent())) {
                uint8_t kind = touch.GetCurrent().kind;
                // A drag begun on the job input buffer runs in mode 2, all others in mode 1.
                m_frame->SetTouchMode(kind == WINAREA_KIND_JOBBUF ? 2 : 1);
                m_frame->PrepareScroll();
                m_frame->SetScrollOffset(0, 0);
            }
        } else {
            touch.UpdatePoint(slot, screen);
            TouchDelta d = touch.ScrollDelta(slot, screen);
            m_frame->SetScrollOffset(d.dx, d.dy);
        }
    }
    CMultiPanel::OnMouseMove(flags, point);
}

// Starts a gesture and keeps keyFlags for the plane, because OnTouchUpAt can tell only at the
// release whether it was a tap that should select that part.
void CMultiWnd::OnTouchDownAt(int x, int y, int keyFlags, uint8_t plane) {
    if (!m_frame) return;
    CMultiTouchMng touch;
    touch.FillGesture(*this, x, y, plane, 0);
    m_frame->RecordKeyFlags(plane, keyFlags);
}

void CMultiWnd::OnTouchRepeatAt(int x, int y, int keyFlags, uint8_t plane) {
    if (!m_frame) return;
    CMultiTouchMng touch;
    // Cell flag 1 marks a double click, and OnTouchUpAt then selects the part without sending a
    // touched cell.
    touch.FillGesture(*this, x, y, plane, 1);
    m_frame->RecordKeyFlags(plane, keyFlags);
}

// Ends the gesture in one of three ways: a scroll is sent, a tap selects a part, or an unsent drag
// is undone. The shared record is read until the end and is therefore reset last.
void CMultiWnd::OnTouchUpAt(uint8_t plane, int x, int y, int given) {
    CMultiTouchMng touch;
    TouchGesture& g = touch.GetCurrent();
    if (!m_frame || !IsTouchGestureActive(g)) return;
    // Without a given point, the last one recorded for the gesture is used.
    POINT at = given == 1 ? POINT{x, y} : POINT{g.lastX, g.lastY};
    CRect frameRect;
    if (m_frame->GetSlotWnd()) {
        ::GetWindowRect(m_frame->GetSlotWnd(), &frameRect);
        // The right edge lies outside the rectangle, so the limit is right - 1: for a frame from
        // 100 to 740, an x of 800 becomes 739. The inner max keeps the upper limit from falling
        // below the lower one, which std::clamp requires.
        at.x = std::clamp<LONG>(at.x, frameRect.left, std::max(frameRect.left, frameRect.right - 1));
        at.y = std::clamp<LONG>(at.y, frameRect.top, std::max(frameRect.top, frameRect.bottom - 1));
    }
    uint8_t flags = CMultiDataMng().GetUpdatePrm8();
    const bool bothBits = (flags & 0x03) == 0x03;
    if (m_frame->GetTouchMode() == 0) {
        int32_t out = 0;
        int result = touch.DetectDirection(at.x, at.y, out);
        if (result == 0) {
            // Bits 1 and 2 block this scroll only when both are set. The hold is recorded only
            // after a request was really sent.
            if (!g.keyHeld && !bothBits && touch.SendTouchScroll(at.x, at.y) == 0)
                m_frame->AddScrollHeld(plane);
        } else if (result == 1) {
            // Result 1 is stricter: bit 0x02 alone blocks it, lamp 0 must be on, and only right
            // and left count.
            if (!g.keyHeld && !(flags & 0x02) && m_frame->IsLampOn(0) &&
                (out == TOUCH_RIGHT || out == TOUCH_LEFT) && touch.SendTouchScroll(at.x, at.y) == 0)
                m_frame->AddScrollHeld(plane);
        } else {
            // A tap picks the part it touched, in the mode its touch-down handed over.
            m_frame->SelectPart(static_cast<uint8_t>(m_frame->GetKeyFlags(plane)), 0);
            // Bit 0x04 suppresses the touched cell, but the part above is selected all the same.
            if (!(flags & 0x04) && !g.cellFlag) touch.SendTouchCell(at);
        }
    } else {
        // Starts as not sent, so a drag blocked by a held key or by the flags is undone like one
        // whose request was refused.
        int sent = -1;
        if (!g.keyHeld && !bothBits) sent = touch.SendTouchScroll(at.x, at.y);
        if (sent != 0) {
            // The picture has been shifted under the finger, so the change is dropped and the pane
            // is painted again.
            m_frame->RemoveScrollChanged(plane);
            m_frame->SetTouchMode(0);
            if (m_hWnd) {
                Invalidate();
                UpdateWindow();
            }
        } else {
            m_frame->AddScrollHeld(plane);
            m_frame->SetTouchMode(0);
        }
    }
    touch.ResetCurrent();
}

// Does the same clean-up as an unsent drag in OnTouchUpAt, but without trying to send anything. It
// does nothing when no gesture is active.
void CMultiWnd::CancelGesture(uint8_t plane) {
    CMultiTouchMng touch;
    if (!m_frame || !IsTouchGestureActive(touch.GetCurrent())) return;
    m_frame->RemoveScrollChanged(plane);
    m_frame->SetTouchMode(0);
    touch.ResetCurrent();
    touch.ResetAll();
    if (m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
}

// The sub window.

void CMultiWnd::CreateSubWnd() {
    // The pane's own window must exist, as it becomes the parent; a second call keeps the existing
    // sub window.
    if (m_subWnd || !m_hWnd) return;
    m_subWnd = std::make_unique<CMultiSubWnd>(m_frame);
    m_subWnd->CreateWnd(this);
}

void CMultiWnd::DestroySubWnd() {
    if (!m_subWnd) return;
    // The window goes before the object that handles its messages.
    if (m_subWnd->m_hWnd) m_subWnd->DestroyWindow();
    m_subWnd.reset();
}

int CMultiWnd::LayoutSubWnd(uint8_t lines) {
    if (!m_subWnd) return 0;
    int32_t values[2] = {};
    if (m_frame) m_frame->GetFrameValues(values);
    CRect pane(0, 0, m_windowRect.Width(), m_windowRect.Height());
    // The sub window sits on top of the job strip, so the strip's rectangle must be current first.
    // In a pane 400 high with a strip of 46, the sub window ends at 354.
    pane.bottom -= GetCompanionRect(WINAREA_KIND_JOBBUF).Height();
    return m_subWnd->SetLayout(lines, pane, values[1]);
}

void CMultiWnd::SetSubLineData(const PaneRegion& region) {
    if (m_subWnd) m_subWnd->DrawRegion(region);
}

void CMultiWnd::ShowSubWnd() {
    if (m_subWnd) m_subWnd->ShowDrawn(WINAREA_KIND_SUB, m_subWnd->GetPanelRect());
}

void CMultiWnd::PlaceSubWnd(int x, int y, int store) {
    if (m_subWnd) m_subWnd->PlaceWindow(x, y, store);
}

void CMultiWnd::SetSubWndShown(int flag) {
    if (!m_subWnd) return;
    // Only a change from shown to hidden asks for a new layout, so the old flag is tested before
    // it is overwritten.
    if (m_subWnd->GetShowFlag() && !flag) m_relayout = 1;
    m_subWnd->SetShowFlag(flag);
}

int CMultiWnd::IsSubWndShown() const { return m_subWnd && m_subWnd->GetShowFlag(); }

// The job input buffer.

void CMultiWnd::CreateJobInputBuff() {
    if (m_jobBuff || !m_hWnd) return;
    m_jobBuff = std::make_unique<CJobInputBuff>(m_frame, this);
    m_jobBuff->CreateWnd(this);
}

void CMultiWnd::DestroyJobInputBuff() {
    if (!m_jobBuff) return;
    if (m_jobBuff->m_hWnd) m_jobBuff->DestroyWindow();
    m_jobBuff.reset();
}

int CMultiWnd::LayoutJobInputBuff(uint8_t lines) {
    if (!m_jobBuff) return 0;
    int32_t values[2] = {};
    if (m_frame) m_frame->GetFrameValues(values);
    CRect pane(0, 0, m_windowRect.Width(), m_windowRect.Height());
    // The lines are clamped here because CJobInputBuff::PlaceWindow uses them as given, while
    // CMultiSubWnd::SetLayout clamps its own.
    return m_jobBuff->PlaceWindow(ClampPlaneLines(WINAREA_KIND_JOBBUF, lines), pane, values[0], values[1]);
}

void CMultiWnd::SetJobLineData(const PaneRegion& region) {
    if (m_jobBuff) m_jobBuff->SetLineData(region);
}

void CMultiWnd::ShowJobInputBuff() {
    if (m_jobBuff) m_jobBuff->ShowDrawn(WINAREA_KIND_JOBBUF, m_jobBuff->GetPanelRect());
}

void CMultiWnd::PlaceJobInputBuff(int x, int y, int store) {
    // Calls the three-argument PlaceWindow of CMultiWnd, which CJobInputBuff keeps visible beside
    // its own overload with a using declaration.
    if (m_jobBuff) m_jobBuff->PlaceWindow(x, y, store);
}

void CMultiWnd::SetJobInputBuffShown(int flag) {
    // Unlike SetSubWndShown, hiding the strip does not set m_relayout.
    if (m_jobBuff) m_jobBuff->SetShowFlag(flag);
}

int CMultiWnd::IsJobInputBuffShown() const { return m_jobBuff && m_jobBuff->GetShowFlag(); }

// Brings an open value edit to the front and shows it. The flags leave its place and size alone
// and do not activate it, so the zeros passed are ignored.
void CMultiWnd::RaisePopup() {
    if (m_valueEdit && m_valueEdit->m_hWnd)
        m_valueEdit->SetWindowPos(HWND_TOP, 0, 0, 0, 0,
                                  SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}
