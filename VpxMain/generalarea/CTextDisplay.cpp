/*
 * Keeps the controller's text screen in an off-screen bitmap and copies it to a child window.
 * OnTextCommand is the way in: the mode command creates window and buffer, the clear and line
 * commands draw into the buffer, and the end command tears everything down. Each drawing command
 * leaves its box in m_current and finishes in Refresh, which sets the paint flags and collects
 * dirty boxes. OnPaint reads these to decide how much to copy. OnTimer redraws the blinking texts
 * into the same buffer.
 */
#include "VpxMain/generalarea/CTextDisplay.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/LinkCodes.h"
#include "shared/DibBitmap.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"

#include <cwchar>

namespace {

RECT ToRect(const TextRect& r) { return {r.left, r.top, r.right, r.bottom}; }

} // namespace

CTextDisplay::CTextDisplay(CWnd* owner) : m_owner(owner) {}

CTextDisplay::~CTextDisplay() { DestroyDisplay(); }

void CTextDisplay::OnTextCommand(uint16_t code, const uint8_t* record) {
    // Until the window exists only the start and end commands get through; drawing records are
    // dropped, as there is no buffer to take them.
    if (code != QV_TEXT_MODE_COMMAND_CODE && code != QV_TEXT_MODE_END_COMMAND_CODE && !m_hWnd) return;
    switch (code) {
    case QV_TEXT_MODE_COMMAND_CODE:
        CreateDisplay();
        break;
    case QV_TEXT_BACK_COLOR_COMMAND_CODE:
        // Takes effect with the next fill or text. What is already in the buffer keeps its old
        // colour.
        m_background = ReadTextBackColour(record);
        break;
    case QV_TEXT_ALL_CLEAR_COMMAND_CODE:
        ClearAll(record);
        break;
    case QV_TEXT_LINE_CLEAR_COMMAND_CODE:
        ClearLines(record);
        break;
    case QV_TEXT_LINE_DISP_COMMAND_CODE:
        DisplayLine(record);
        break;
    case QV_TEXT_UPDATE_ALL_COMMAND_CODE:
        // The flags are left as they are, so OnPaint copies just the collected boxes if only those
        // are pending, and the whole screen otherwise.
        Invalidate(false);
        UpdateWindow();
        break;
    case QV_TEXT_MODE_END_COMMAND_CODE:
        DestroyDisplay();
        break;
    default:
        break;
    }
}

void CTextDisplay::CreateDisplay() {
    // A second start command changes nothing: the picture and the blinking texts stay.
    if (m_hWnd) return;
    if (!m_owner || !m_owner->m_hWnd) return;
    const wchar_t* cls = CWnd::RegisterClass(CS_DBLCLKS | CS_NOCLOSE);
    if (!CreateEx(0, cls, L"TextDisplay Wnd", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  CRect(0, 0, kTextScreenWidth, kTextScreenHeight), m_owner, 0))
        return;
    if (!m_buffer.GetSafeHdc()) {
        CClientDC client(this);
        if (!m_buffer.CreateCompatibleDC(client) ||
            !CreateDibBitmap(&client, &m_bitmap, kTextScreenWidth, kTextScreenHeight)) {
            // Without a buffer the window is useless, so it is taken down again and a later start
            // command can try afresh.
            DestroyDisplay();
            return;
        }
        // The former bitmap is kept because ours cannot be deleted while it is selected;
        // DestroyDisplay puts it back first.
        m_previousBitmap = m_buffer.SelectObject(&m_bitmap);
    }
    if (!m_font.GetSafeHandle()) {
        LOGFONTW lf;
        MakeLogFont(&lf, L"MS Gothic", GetFontPointSize(2), 0);
        m_font.CreatePointFontIndirect(&lf, m_buffer);
        if (m_font.GetSafeHandle()) m_previousFont = m_buffer.SelectObject(&m_font);
    }
    SIZE blank{};
    // The grid follows the font: a blank 8 wide and 16 high gives cells of 8 and a line pitch of
    // 18. If measuring fails, the values held before stay in force.
    if (::GetTextExtentPoint32W(m_buffer, L" ", 1, &blank) && blank.cx > 0) {
        m_cellWidth = blank.cx;
        m_pitch = blank.cy + 2;
    }
    m_buffer.FillSolidRect(0, 0, kTextScreenWidth, kTextScreenHeight, m_background);
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    Invalidate(false);
    UpdateWindow();
}

void CTextDisplay::DestroyDisplay() {
    m_blinks.Clear();
    if (m_blinkTimer && m_hWnd) KillTimer(kBlinkTimer);
    m_blinkTimer = 0;
    // The order matters: the former font and bitmap are selected back, then the DC is deleted, and
    // only then are our own font and bitmap free to be deleted.
    if (m_buffer.GetSafeHdc()) {
        if (m_previousFont) m_buffer.SelectObject(m_previousFont);
        if (m_previousBitmap) m_buffer.SelectObject(m_previousBitmap);
        m_buffer.DeleteDC();
    }
    m_previousFont = m_previousBitmap = nullptr;
    m_font.DeleteObject();
    m_bitmap.DeleteObject();
    if (m_hWnd) DestroyWindow();
}

void CTextDisplay::FillCurrent() {
    RECT r = ToRect(m_current);
    m_buffer.FillSolidRect(r, m_background);
}

void CTextDisplay::ClearAll(const uint8_t* record) {
    m_current = {0, 0, kTextScreenWidth, kTextScreenHeight};
    FillCurrent();
    // Emptied before Refresh, so that the timer check there finds no items and stops the timer.
    m_blinks.Clear();
    Refresh(ReadTextClearAllMode(record), kCopyAll);
}

void CTextDisplay::ClearLines(const uint8_t* record) {
    // The timer is stopped here and set again by Refresh if items outside the cleared lines
    // remain, so their blink interval starts over.
    if (m_blinkTimer) KillTimer(kBlinkTimer);
    m_blinkTimer = 0;
    TextLinesClear clear = ReadTextLinesClear(record);
    m_current = TextLinesBox(clear, m_pitch);
    FillCurrent();
    m_blinks.RemoveWithin(m_current.top, m_current.bottom);
    Refresh(clear.updateMode, kCopyDirty);
}

// Text starts one pixel below the top of its box, inside the two spare pixels of the pitch.
// Colours and mode are put back afterwards because every drawing method shares this DC.
void CTextDisplay::DrawText(const TextRect& rect, const wchar_t* text, int length, COLORREF colour) {
    RECT r = ToRect(rect);
    COLORREF oldText = m_buffer.SetTextColor(colour);
    COLORREF oldBack = m_buffer.SetBkColor(m_background);
    // ETO_OPAQUE fills the rectangle; a transparent background mode keeps the glyph cells past it unfilled,
    // so a text longer than its cells runs on, unclipped, over what is there.
    int oldMode = m_buffer.SetBkMode(TRANSPARENT);
    ::ExtTextOutW(m_buffer, r.left, r.top + 1, ETO_OPAQUE, &r, text, static_cast<UINT>(length), nullptr);
    m_buffer.SetBkMode(oldMode);
    m_buffer.SetTextColor(oldText);
    m_buffer.SetBkColor(oldBack);
}

void CTextDisplay::DisplayLine(const uint8_t* record) {
    TextLineCommand line = ReadTextLine(record);
    m_current = TextCellBox(line, m_cellWidth, m_pitch);
    wchar_t wide[kTextMaxBytes + 1] = {};
    ControllerTextToWide(line.text, static_cast<int>(kTextMaxBytes), CQvLanguage().GetLanguageId(), wide, 0,
                         nullptr);
    int length = static_cast<int>(std::wcslen(wide));
    DrawText(m_current, wide, length, line.colour);
    // Blinking goes before reverse: a text with both attributes is not inverted. Any other text
    // removes the item at its box, or the next timer tick would draw the old text over it.
    if (IsBlinkAttribute(line.attribute)) {
        // The cast relies on wchar_t having 16 bits, as it does on Windows.
        m_blinks.Set(m_current, std::u16string(reinterpret_cast<const char16_t*>(wide), length), line.colour);
    } else {
        m_blinks.Remove(m_current);
        if (IsReverseAttribute(line.attribute)) {
            RECT r = ToRect(m_current);
            ::InvertRect(m_buffer, &r);
        }
    }
    Refresh(line.updateMode, kCopyDirty);
}

// A blinking text blinks whatever update mode brought it: the timer runs exactly while the list holds
// an item.
void CTextDisplay::UpdateBlinkTimer() {
    if (m_blinks.Empty() && m_blinkTimer) {
        KillTimer(kBlinkTimer);
        m_blinkTimer = 0;
    } else if (!m_blinks.Empty() && !m_blinkTimer) {
        m_blinkTimer = SetTimer(kBlinkTimer, kBlinkMilliseconds);
    }
}

void CTextDisplay::Refresh(uint16_t updateMode, uint32_t kind) {
    UpdateBlinkTimer();
    // UpdateWindow has the box painted before it returns, and OnPaint then takes kCopyCurrent off
    // again. The kind is recorded below in either mode, so the next general paint copies the box
    // once more.
    if (updateMode == kTextUpdateAtOnce) {
        m_paintFlags |= kCopyCurrent;
        RECT r = ToRect(m_current);
        InvalidateRect(&r, false);
        UpdateWindow();
    }
    if (kind == kCopyDirty) m_dirty.AddRect(m_current.left, m_current.top, m_current.right, m_current.bottom);
    m_paintFlags |= kind;
}

void CTextDisplay::OnPaint() {
    CPaintDC dc(this);
    m_lastPaint.clear();
    ++m_paintCount;
    if (!m_buffer.GetSafeHdc()) return;
    auto copy = [&](const RECT& r) {
        dc.BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, m_buffer, r.left, r.top, SRCCOPY);
        m_lastPaint.push_back(r);
    };
    // The hurried copy returns early and leaves the other flags and the dirty boxes for a later
    // paint.
    if (m_paintFlags & kCopyCurrent) {
        copy(ToRect(m_current));
        m_paintFlags &= ~kCopyCurrent;
        return;
    }
    // A paint with no flags set comes from the system, for instance when the window is uncovered,
    // and needs the whole screen. Boxes alone are enough only when kCopyDirty is set without
    // kCopyAll.
    if ((m_paintFlags & kCopyAll) || !(m_paintFlags & kCopyDirty)) {
        copy({0, 0, kTextScreenWidth, kTextScreenHeight});
    } else {
        m_dirty.Optimize();
        const DirtyBox* boxes = m_dirty.GetRects();
        for (int32_t i = 0; i < m_dirty.GetCount(); ++i)
            copy({boxes[i].left, boxes[i].top, boxes[i].right, boxes[i].bottom});
    }
    m_paintFlags = 0;
    m_dirty.Clear();
}

void CTextDisplay::OnTimer(UINT_PTR id) {
    if (id != kBlinkTimer) return CWnd::OnTimer(id);
    if (m_blinks.Empty()) return;
    // The phase alternates between 0 and 1. In phase 0 each text has its own colour; in phase 1 it
    // is drawn in the background colour and so disappears.
    m_blinkPhase ^= 1;
    bool shown = m_blinkPhase == 0;
    for (const TextBlinkItem& item : m_blinks.Items())
        DrawText(item.rect, reinterpret_cast<const wchar_t*>(item.text.c_str()),
                 static_cast<int>(item.text.size()), shown ? item.colour : m_background);
    // A whole copy covers all the items wherever they stand, and also any dirty boxes still
    // waiting.
    m_paintFlags |= kCopyAll;
    Invalidate(false);
    UpdateWindow();
}
