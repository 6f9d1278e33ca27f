/*
 * Shows the current message on one line, with icons, marked characters and scrolling for a text
 * that is too wide. Place sizes the window and builds blank images; Relayout then composes the
 * current message into them and into a text strip, and OnPaint copies the parts that match the
 * focus state. Two timers drive it: one shifts the strip, the other moves the shared list to its
 * next message and lays it out again. Keys and clicks step through the list or send an event to
 * the message area. The list is a borrowed pointer that is still used while the window is being
 * destroyed, so it must outlive the window or be set to null before.
 */
#include "VpxMain/messagearea/CQvMsgSinglePanel.h"

#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/messagearea/CMessageArea.h"
#include "VpxMain/messagearea/portable/CQvMsgInfo.h"
#include "VpxMain/messagearea/portable/MessageHighlight.h"
#include "classlib/AfxResource.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/PanelProperties.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/base/portable/PendantKeyCodes.h"

#include <algorithm>
#include <string>

namespace {

// A COLORREF holds blue, green and red from the high byte down, so this is red 0x28, green 0x32
// and blue 0x96, a dark blue.
constexpr COLORREF kMarkColour = 0x963228;

// LR_SHARED leaves the icon with the system, so callers must not destroy it, and loading it again
// at each layout does not pile up handles. Id 0 means no icon, and the callers skip a null result.
HICON MessageIcon(int id) {
    if (id == 0) return nullptr;
    return static_cast<HICON>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, 32, 32, LR_SHARED));
}

// Without an application object the messages count as not locked, and KeyHeld likewise reports the
// key as up.
bool MessageLocked() {
    IPendantApp* app = PendantApp();
    return app && app->GetMessageLock() != 0;
}

bool KeyHeld(int code) {
    IPendantApp* app = PendantApp();
    return app && app->IsKeyHeld(code) != 0;
}

} // namespace

CQvMsgSinglePanel::CQvMsgSinglePanel(CWnd* parent) {
    SetBackColor(0xA0A0A0);
    if (!CreateEx(0, RegisterClass(CS_DBLCLKS | CS_NOCLOSE), L"MessageArea SingleMsg",
                  WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, CRect(0, 0, 0, 0), parent,
                  kControlId))
        ::MessageBoxW(nullptr, L"子ウィンドウの作成に失敗しました", L".\\CMESSAGEAREA\\CQvMsgSinglePanel",
                      MB_ICONERROR);
}

// DestroyWindow leads to OnDestroy, which releases the strip once more, so the release has to
// accept a surface that is already gone.
CQvMsgSinglePanel::~CQvMsgSinglePanel() {
    ReleaseStrip();
    if (IsWindow()) DestroyWindow();
}

void CQvMsgSinglePanel::SetProperty(int id, int32_t value) {
    switch (id) {
    case MSGAREA_PROP_FROM_BOTTOM:
        m_bottomAnchor = value;
        break;
    case MSGAREA_PROP_PARENT_WIDTH:
        SetParentWidth(value);
        break;
    case MSGAREA_PROP_PARENT_HEIGHT:
        SetParentHeight(value);
        break;
    case MSGAREA_PROP_TOP_OFFSET:
        m_topOffset = value;
        break;
    case MSGAREA_PROP_LEFT:
        SetLeft(value);
        break;
    case MSGAREA_PROP_WIDTH:
        SetWidth(value);
        break;
    case MSGAREA_PROP_HEIGHT:
        SetHeight(value);
        break;
    case MSGAREA_PROP_BACK_COLOR:
        SetBackColor(static_cast<COLORREF>(value));
        break;
    case MSGAREA_PROP_TEXT_COLOR:
        SetTextColor(static_cast<COLORREF>(value));
        break;
    case MSGAREA_PROP_TEXT_COLOR2:
        SetTextColor2(static_cast<COLORREF>(value));
        break;
    case MSGAREA_PROP_FACE_COLOR:
        SetFaceColor(static_cast<COLORREF>(value));
        break;
    case MSGAREA_PROP_FRAME_COLOR:
        SetFrameColor(static_cast<COLORREF>(value));
        break;
    case MSGAREA_PROP_ROTATION:
        // The value is in seconds, capped at 10, and is kept in milliseconds: 5 becomes 5000 and
        // 30 becomes 10000. GetProperty returns the milliseconds, not the number given. A period
        // of 0 turns rotation off in SetRotation.
        m_period = std::min<int32_t>(value, 10) * 1000;
        break;
    case MSGAREA_PROP_MORE_ICON:
        m_moreIcon = value;
        break;
    case MSGAREA_PROP_ICON1_X:
        m_firstIconX = value;
        break;
    case MSGAREA_PROP_ICON2_X:
        m_secondIconX = value;
        break;
    case MSGAREA_PROP_TEXT_X:
        m_textX = value;
        break;
    default:
        break;
    }
}

int32_t CQvMsgSinglePanel::GetProperty(int id) const {
    switch (id) {
    case MSGAREA_PROP_FROM_BOTTOM:
        return m_bottomAnchor;
    case MSGAREA_PROP_PARENT_WIDTH:
        return GetParentWidth();
    case MSGAREA_PROP_PARENT_HEIGHT:
        return GetParentHeight();
    case MSGAREA_PROP_TOP_OFFSET:
        return m_topOffset;
    case MSGAREA_PROP_LEFT:
        return GetLeft();
    case MSGAREA_PROP_WIDTH:
        return GetWidth();
    case MSGAREA_PROP_HEIGHT:
        return GetHeight();
    case MSGAREA_PROP_BACK_COLOR:
        return static_cast<int32_t>(GetBackColor());
    case MSGAREA_PROP_TEXT_COLOR:
        return static_cast<int32_t>(GetTextColor());
    case MSGAREA_PROP_TEXT_COLOR2:
        return static_cast<int32_t>(GetTextColor2());
    case MSGAREA_PROP_FACE_COLOR:
        return static_cast<int32_t>(GetFaceColor());
    case MSGAREA_PROP_FRAME_COLOR:
        return static_cast<int32_t>(GetFrameColor());
    case MSGAREA_PROP_ROTATION:
        return m_period;
    case MSGAREA_PROP_MORE_ICON:
        return m_moreIcon;
    case MSGAREA_PROP_ICON1_X:
        return m_firstIconX;
    case MSGAREA_PROP_ICON2_X:
        return m_secondIconX;
    case MSGAREA_PROP_TEXT_X:
        return m_textX;
    default:
        return 0;
    }
}

// This leaves blank images behind, so Relayout has to follow before the message appears in the new
// size.
void CQvMsgSinglePanel::Place(const CRect& rect) {
    m_windowRect = rect;
    if (IsWindow()) MoveWindow(rect, true);
    SetBackColor(GetFrameColor());
    BuildImages();
}

// Stacks four images of the window's size in one bitmap: normal, focused, then a clean copy of
// both. With a height of 40 they start at 0, 40, 80 and 120. The loop borrows the panel's back
// colour, which is why it is saved and put back.
void CQvMsgSinglePanel::BuildImages() {
    if (!IsWindow()) return;
    int w = m_windowRect.Width(), h = m_windowRect.Height();
    if (w <= 0 || h <= 0) return;
    CreateMemDC(w, 4 * h);
    CDC* dc = GetMemDC();
    if (!dc) return;
    COLORREF saved = GetBackColor();
    for (int image = 0; image < 4; ++image) {
        SetBackColor(image % 2 ? GetFaceColor() : GetFrameColor());
        dc->FillSolidRect(0, image * h, w, h, GetBackColor());
        DrawBevel(dc, 0, image * h, w, (image + 1) * h, 1);
    }
    SetBackColor(saved);
}

// With fewer than two active messages there is one icon, so the text moves left by the distance
// between the icon columns: 85 + 5 - 45 gives 45 with the defaults, against 85 when both icons
// show.
int CQvMsgSinglePanel::TextLeft() const {
    int active = m_list ? m_list->CountActive() : 0;
    return active < 2 ? m_textX + m_firstIconX - m_secondIconX : m_textX;
}

void CQvMsgSinglePanel::ReleaseStrip() { ReleaseImageSurface(m_stripDC, m_stripBitmap, m_stripPrevious); }

void CQvMsgSinglePanel::Relayout() {
    CDC* images = GetMemDC();
    if (!images || !m_list) {
        if (IsWindow()) Invalidate(false);
        return;
    }
    int w = m_windowRect.Width(), h = m_windowRect.Height();
    // The clean copies wipe the previous icons from both looks; without this, new icons would be
    // drawn over old ones.
    images->BitBlt(0, 0, w, h, *images, 0, 2 * h, SRCCOPY);
    images->BitBlt(0, h, w, h, *images, 0, 3 * h, SRCCOPY);
    CQvMessages* message = m_list->GetCurrent();
    if (!message) {
        m_scrolls = false;
        // OnPaint may still go on to the strip when there is a last message but no current one. A
        // width of 0 makes it copy nothing of the old text.
        m_textWidth = 0;
        Invalidate(false);
        LogState();
        return;
    }
    int textLeft = TextLeft();
    int iconY = (h - 32) / 2;
    m_textAreaLeft = textLeft;
    m_textAreaTop = 0;
    m_textAreaWidth = w - (textLeft + 9);
    m_textAreaHeight = h;

    const wchar_t* text = reinterpret_cast<const wchar_t*>(message->text.c_str());
    int length = static_cast<int>(message->text.size());
    std::wstring padded = std::wstring(text, static_cast<size_t>(length)) + L"    ";
    CClientDC client(this);
    HGDIOBJ oldFont = m_font ? client.SelectObject(m_font) : nullptr;
    CSize size = client.GetTextExtent(text, length);
    // The bare text decides whether scrolling is needed; the four spaces are measured only
    // afterwards, as the gap between the end of the text and its repetition. A text that just fits
    // is therefore not made to scroll by its padding.
    m_scrolls = m_textAreaWidth < size.cx;
    if (m_scrolls) size = client.GetTextExtent(padded.c_str(), static_cast<int>(padded.size()));
    if (oldFont) client.SelectObject(oldFont);
    m_textWidth = std::max<int32_t>(size.cx, 1);
    m_textHeight = std::max<int32_t>(size.cy, 1);

    // The strip is two text widths wide, so a view that starts late in the first copy runs on into
    // the second, and two text heights high, for the normal look above the focused one. The lower
    // limit of 1 on both sizes keeps the surface from being empty.
    if (!CreateImageSurface(&client, m_stripDC, m_stripBitmap, m_stripPrevious, 2 * m_textWidth,
                            2 * m_textHeight))
        return;
    DrawStripHalf(0, GetFrameColor(), GetTextColor2(), kMarkColour, 0xFFFFFF);
    DrawStripHalf(m_textHeight, GetFaceColor(), GetTextColor(), 0xFFFFFF, kMarkColour);

    int active = m_list->CountActive();
    // The same icons go into both composed images, the second one window height lower. A single
    // message has its icon in the first column; with more, the first column holds the
    // more-messages icon and the message's own moves to the second.
    for (int look = 0; look < 2; ++look) {
        int y = iconY + look * h;
        if (active < 2) {
            if (HICON icon = MessageIcon(message->iconId)) images->DrawIcon(m_firstIconX, y, icon);
        } else {
            if (HICON more = MessageIcon(m_moreIcon)) images->DrawIcon(m_firstIconX, y, more);
            if (HICON icon = MessageIcon(message->iconId)) images->DrawIcon(m_secondIconX, y, icon);
        }
    }
    Invalidate(false);
    LogState();
}

// Draws one look of the current message at the given height in the strip. Relayout must have set
// m_scrolls and the text size before, as they decide the fill, the second copy and the height of
// the marks.
void CQvMsgSinglePanel::DrawStripHalf(int top, COLORREF back, COLORREF textColour, COLORREF markBack,
                                      COLORREF markText) {
    CQvMessages* message = m_list ? m_list->GetCurrent() : nullptr;
    if (!message) return;
    CDC& dc = m_stripDC;
    dc.FillSolidRect(0, top, 2 * m_textWidth, m_textHeight, back);
    HGDIOBJ oldFont = m_font ? dc.SelectObject(m_font) : nullptr;
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(back);
    dc.SetTextColor(textColour);
    std::wstring padded = std::wstring(reinterpret_cast<const wchar_t*>(message->text.c_str())) + L"    ";
    dc.TextOut(0, top, padded.c_str(), static_cast<int>(padded.size()));
    if (m_scrolls) dc.TextOut(m_textWidth, top, padded.c_str(), static_cast<int>(padded.size()));

    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    // The metrics come from the font selected above and must be stored before HalfCellWidth is
    // asked for, since the marked cells are placed by that width.
    m_list->SetMetrics(tm.tmMaxCharWidth, tm.tmHeight);
    for (const HighlightCell& cell :
         HighlightCells(message->text, message->data, message->dataLength, m_list->HalfCellWidth(), false)) {
        // A marked character is painted over the plain text: its cell is filled, then the
        // character is drawn transparently so that it keeps the mark colour behind it. DT_NOPREFIX
        // makes an ampersand appear as itself.
        dc.FillSolidRect(cell.x, top, cell.width, m_textHeight, markBack);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(markText);
        const wchar_t* ch = reinterpret_cast<const wchar_t*>(message->text.c_str()) + cell.index;
        CRect r(cell.x, top, cell.x + cell.width, top + m_textHeight);
        dc.DrawText(ch, 1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
    }
    dc.SetBkMode(OPAQUE);
    if (oldFont) dc.SelectObject(oldFont);
}

void CQvMsgSinglePanel::OnPaint() {
    CPaintDC dc(this);
    CDC* images = GetMemDC();
    if (!images) return;
    int w = m_windowRect.Width(), h = m_windowRect.Height();
    dc.BitBlt(0, 0, w, h, *images, 0, m_focused ? h : 0, SRCCOPY);
    if (!m_list || !m_list->GetCurrentOrLast() || !m_stripDC.GetSafeHdc()) return;
    int y = (m_textAreaHeight - m_textHeight) / 2;
    int stripTop = m_focused ? m_textHeight : 0;
    if (m_scrolls) {
        dc.BitBlt(m_textAreaLeft, y, m_textAreaWidth, m_textHeight, m_stripDC, m_scrollOffset, stripTop,
                  SRCCOPY);
        // The offset wraps after drawing. At exactly one text width the view shows the start of
        // the second copy, which looks the same as offset 0, so going back to 0 is not visible.
        if (m_scrollOffset >= m_textWidth) m_scrollOffset = 0;
        // Scrolling starts with the first paint of a text that is too wide, not in Relayout. The
        // first two ticks then repaint the whole window, later ones just the text band.
        if (!m_scrollTimer) {
            m_scrollTimer = SetTimer(kScrollTimer, kScrollPeriod);
            m_fullRepaints = 2;
            LogState();
        }
    } else {
        m_scrollOffset = 0;
        StopScrolling();
        dc.BitBlt(m_textAreaLeft, y, m_textWidth, m_textHeight, m_stripDC, 0, stripTop, SRCCOPY);
    }
}

void CQvMsgSinglePanel::StopScrolling() {
    if (!m_scrollTimer) return;
    KillTimer(kScrollTimer);
    m_scrollTimer = 0;
    LogState();
}

// A scroll tick only moves the offset and asks for a repaint; the copying is left to OnPaint. A
// rotation tick starts the next message from its beginning and has to lay it out, because the
// images hold one message at a time.
void CQvMsgSinglePanel::OnTimer(UINT_PTR id) {
    if (id == kScrollTimer) {
        m_scrollOffset += kScrollStep;
        if (m_fullRepaints > 0) {
            Invalidate(false);
            --m_fullRepaints;
        } else {
            CRect band(TextLeft(), 4, m_windowRect.Width(), m_windowRect.Height() - 7);
            InvalidateRect(&band, false);
        }
        return;
    }
    if (id == kRotationTimer) {
        if (!m_list) return;
        m_list->Next();
        m_scrollOffset = 0;
        Relayout();
        return;
    }
    Default();
}

// Only 1 arms the timer, and only with a period set, more than one active message and no message
// lock; otherwise a call with 1 leaves a running timer alone. Any other value, or a period of 0,
// stops it. Arming again restarts the interval, so a message picked through SelectMessage gets a
// full period.
void CQvMsgSinglePanel::SetRotation(int on) {
    if (on == 1 && m_period != 0) {
        if (m_list && m_list->CountActive() > 1 && !MessageLocked()) {
            m_rotationTimer = SetTimer(kRotationTimer, static_cast<UINT>(m_period));
            LogState();
        }
        return;
    }
    if (m_rotationTimer) {
        KillTimer(kRotationTimer);
        m_rotationTimer = 0;
        LogState();
    }
}

void CQvMsgSinglePanel::SelectMessage(int n) {
    if (m_list) m_list->SelectNth(n);
    Relayout();
    SetRotation(1);
}

// Both looks are already composed, so a change of focus needs a repaint and no new layout.
void CQvMsgSinglePanel::SetFocusLook() {
    m_focused = 1;
    Invalidate(false);
    SetFocus();
}

void CQvMsgSinglePanel::ClearFocusLook() {
    m_focused = 0;
    Invalidate(false);
}

void CQvMsgSinglePanel::Reset() {
    m_scrollOffset = 0;
    StopScrolling();
    SetRotation(0);
    if (IsWindow()) Invalidate(false);
}

// Keys count only while the panel has its focus look and there is an active message. Space stops
// rotation before telling the area, so the message does not change underneath. Up and Down fall
// through to the default handling when messages are locked or the main menu key is held.
void CQvMsgSinglePanel::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (!m_list || m_list->CountActive() == 0 || !m_focused) {
        Default();
        return;
    }
    switch (key) {
    case VK_SPACE:
        SetRotation(0);
        if (m_area) m_area->OnSinglePanelEvent(4, 0);
        return;
    case VK_UP:
    case VK_DOWN:
        if (MessageLocked() || KeyHeld(kKeyMainMenu)) break;
        if (key == VK_UP)
            m_list->Prev();
        else
            m_list->Next();
        m_scrollOffset = 0;
        Relayout();
        return;
    default:
        break;
    }
    Default();
}

// The first click asks the area for the focus, and a click on the focused line sends the same
// event as Space.
void CQvMsgSinglePanel::OnClick() {
    if (!m_list || m_list->Count() == 0) return;
    if (m_focused) {
        SetRotation(0);
        if (m_area) m_area->OnSinglePanelEvent(4, 0);
    } else if (m_area) {
        m_area->OnSinglePanelEvent(PP_CMD_FOCUS, 0);
    }
}

void CQvMsgSinglePanel::OnLButtonDown(UINT, CPoint) { OnClick(); }
// The window class has CS_DBLCLKS, so the second press of a quick pair arrives as a double click;
// without this handler it would be lost.
void CQvMsgSinglePanel::OnLButtonDblClk(UINT, CPoint) { OnClick(); }

// The timers are stopped while the window handle is still valid, as KillTimer needs it.
void CQvMsgSinglePanel::OnDestroy() {
    StopScrolling();
    SetRotation(0);
    ReleaseStrip();
    Reset();
    CQvPanel::OnDestroy();
}

// Repeats the icon choice made in Relayout so that the trace matches the screen. A key of -1
// stands for no current message.
void CQvMsgSinglePanel::LogState() {
    if (!PendantTraceOn() || !m_list) return;
    CQvMessages* message = m_list->GetCurrent();
    int active = m_list->CountActive();
    int firstIcon = message ? (active < 2 ? message->iconId : m_moreIcon) : 0;
    int secondIcon = message && active >= 2 ? message->iconId : 0;
    TraceMessageLine(message ? message->key : -1, firstIcon, m_firstIconX, secondIcon, m_secondIconX,
                     TextLeft(), m_scrollTimer ? 1 : 0, m_rotationTimer ? m_period : 0);
}
