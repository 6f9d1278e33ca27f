/*
 * Ties a one-line message panel and a pop-up list panel to one shared message list and font, so
 * the layout window deals with a single object. Settings reach the line panel first and are copied
 * from it to the list panel, at setup and again in RecalcLayout, so the line must be configured
 * before the list. New messages change m_list alone; UpdateMessages then makes the panels catch
 * up. Panel events come back through OnSinglePanelEvent and OnMultiPanelEvent, which open the list
 * or carry its choice back to the line.
 */
#include "VpxMain/messagearea/CMessageArea.h"

#include "VpxMain/messagearea/CQvMsgMultiPanel.h"
#include "VpxMain/messagearea/CQvMsgSinglePanel.h"
#include "ui/base/portable/PanelProperties.h"
#include "ui/base/portable/PendantMessages.h"

#include <cwchar>
#include <imm.h>

// The parent size is stored in the line panel alone; InitMultiPanel and RecalcLayout read it from
// there for the list panel.
CMessageArea::CMessageArea(CWnd* owner, int parentWidth, int parentHeight) : m_owner(owner) {
    m_single = std::make_unique<CQvMsgSinglePanel>(owner);
    m_single->SetProperty(MSGAREA_PROP_PARENT_WIDTH, parentWidth);
    m_single->SetProperty(MSGAREA_PROP_PARENT_HEIGHT, parentHeight);
    m_multi = std::make_unique<CQvMsgMultiPanel>(owner);
    if (m_single->IsWindow()) m_single->PostMessage(WM_IME_NOTIFY, IMN_CLOSESTATUSWINDOW, 0);
}

CMessageArea::~CMessageArea() {
    // Members are destroyed in reverse order of declaration, so m_font and m_list would go before
    // the panels that were given pointers to them. Resetting the panels by hand ends them while
    // both still exist.
    m_single.reset();
    m_multi.reset();
    m_list.RemoveAll();
}

void CMessageArea::SetBackgroundSource(CDC* source, int width, int height) {
    if (m_multi) m_multi->SetBackgroundSource(source, width, height);
}

void CMessageArea::InitPanels() {
    InitSinglePanel();
    InitMultiPanel();
}

void CMessageArea::InitSinglePanel() {
    if (!m_single) return;
    m_single->SetArea(this);
    static constexpr struct {
        int id;
        int32_t value;
    } kValues[] = {{MSGAREA_PROP_FROM_BOTTOM, 1},
                   {MSGAREA_PROP_TOP_OFFSET, 0},
                   {MSGAREA_PROP_LEFT, 240},
                   {MSGAREA_PROP_WIDTH, 400},
                   {MSGAREA_PROP_HEIGHT, 42},
                   {MSGAREA_PROP_BACK_COLOR, 0xA0A0A0},
                   {MSGAREA_PROP_TEXT_COLOR, 0xFFFFFF},
                   {MSGAREA_PROP_TEXT_COLOR2, 0},
                   {MSGAREA_PROP_FACE_COLOR, 0xB44632},
                   {MSGAREA_PROP_FRAME_COLOR, 0xA0A0A0},
                   {MSGAREA_PROP_ROTATION, 0},
                   {MSGAREA_PROP_MORE_ICON, 0},
                   {MSGAREA_PROP_ICON1_X, 5},
                   {MSGAREA_PROP_ICON2_X, 45},
                   {MSGAREA_PROP_TEXT_X, 85}};
    for (const auto& v : kValues) m_single->SetProperty(v.id, v.value);
    m_single->SetMessageList(&m_list);
}

void CMessageArea::InitMultiPanel() {
    // The line is required too, because the parent size, position and colours are read back from
    // it.
    if (!m_multi || !m_single) return;
    m_multi->SetArea(this);
    m_multi->SetProperty(MSGLIST_PROP_ROWS, 3);
    m_multi->SetProperty(MSGLIST_PROP_FROM_BOTTOM, m_single->GetProperty(MSGAREA_PROP_FROM_BOTTOM));
    m_multi->SetProperty(MSGLIST_PROP_PARENT_WIDTH, m_single->GetProperty(MSGAREA_PROP_PARENT_WIDTH));
    m_multi->SetProperty(MSGLIST_PROP_PARENT_HEIGHT, m_single->GetProperty(MSGAREA_PROP_PARENT_HEIGHT));
    m_multi->SetProperty(MSGLIST_PROP_LEFT, m_single->GetProperty(MSGAREA_PROP_LEFT));
    m_multi->SetProperty(MSGLIST_PROP_TOP_OFFSET, m_single->GetProperty(MSGAREA_PROP_TOP_OFFSET));
    // Relies on the four colour ids being consecutive and in the same order in both the MSGAREA
    // and the MSGLIST numbering.
    for (int i = 0; i < 4; ++i)
        m_multi->SetProperty(MSGLIST_PROP_TEXT_COLOR + i, m_single->GetProperty(MSGAREA_PROP_TEXT_COLOR + i));
    m_multi->SetProperty(MSGLIST_PROP_ROW_ICON_X, 5);
    m_multi->SetProperty(MSGLIST_PROP_ROW_TEXT_X, 47);
    m_multi->SetProperty(MSGLIST_PROP_LIST_X, 10);
    m_multi->SetProperty(MSGLIST_PROP_LIST_Y, 15);
    m_multi->SetProperty(MSGLIST_PROP_BUTTON_WIDTH, 80);
    m_multi->SetProperty(MSGLIST_PROP_BUTTON_HEIGHT, 30);
    m_multi->SetMessageList(&m_list);
}

namespace {

// Tells whether an id belongs to the line panel. The ranges are inclusive, so an id added inside
// one of them is forwarded without a change here.
bool LineProperty(int id) {
    return (id >= MSGAREA_PROP_FROM_BOTTOM && id <= MSGAREA_PROP_BACK_COLOR) ||
           (id >= MSGAREA_PROP_TEXT_COLOR && id <= MSGAREA_PROP_FRAME_COLOR) ||
           (id >= MSGAREA_PROP_ROTATION && id <= MSGAREA_PROP_TEXT_X);
}

} // namespace

// Two ids act on this object; the others are forwarded by range, and an id outside the ranges is
// silently ignored.
void CMessageArea::SetProperty(int id, int32_t value) {
    if (id == MSGAREA_PROP_SHOW_MESSAGE) {
        m_selected = value;
        m_list.SelectNth(value);
        // An open list is closed before the line takes over the newly selected message.
        if (m_multi && m_multi->IsWindow() && m_multi->IsWindowVisible()) m_multi->Close(0);
        if (m_single) m_single->SelectMessage(value);
        return;
    }
    if (id == MSGAREA_PROP_FONT_SIZE) {
        // Nothing is rebuilt yet: the size, in points, takes effect at the next UpdateFont, which
        // RecalcLayout calls.
        m_fontSize = value;
        m_fontDirty = 1;
        return;
    }
    if (LineProperty(id)) {
        if (m_single) m_single->SetProperty(id, value);
    } else if (id >= MSGLIST_PROP_FROM_BOTTOM && id <= MSGLIST_PROP_ROWS) {
        if (m_multi) m_multi->SetProperty(id, value);
    }
}

// An unknown id and an absent panel both read as 0, which a caller can't tell from a stored 0.
int32_t CMessageArea::GetProperty(int id) {
    if (LineProperty(id)) return m_single ? m_single->GetProperty(id) : 0;
    if (id == MSGAREA_PROP_ACTIVE_COUNT) return m_list.CountActive();
    // The list answers its placing and sizes; its copied colours and columns read as 0 here.
    if (id == MSGLIST_PROP_FROM_BOTTOM || (id >= MSGLIST_PROP_HELP_CAPTION && id <= MSGLIST_PROP_ROWS))
        return m_multi ? m_multi->GetProperty(id) : 0;
    return 0;
}

// The line's rectangle runs from its left (MSGAREA_PROP_LEFT) for the line's width; the older rule (parent
// width less the width) gives the same left for every value the layout window sets.
void CMessageArea::RecalcLayout() {
    m_list.MarkAllActive();
    // Must come before the SetFont calls below. Until a font name or size has been set m_fontDirty
    // is 0, so no font exists and Font() hands the panels null.
    UpdateFont(0);
    if (m_single) {
        m_single->SetFont(Font());
        int32_t parentHeight = m_single->GetProperty(MSGAREA_PROP_PARENT_HEIGHT);
        int32_t left = m_single->GetProperty(MSGAREA_PROP_LEFT);
        int32_t top = m_single->GetProperty(MSGAREA_PROP_TOP_OFFSET);
        int32_t width = m_single->GetProperty(MSGAREA_PROP_WIDTH);
        int32_t height = m_single->GetProperty(MSGAREA_PROP_HEIGHT);
        // With FROM_BOTTOM at 1 the offset counts up from the lower edge: parent height 480,
        // height 42 and offset 0 give y = 438. Otherwise the offset is y itself.
        int32_t y = m_single->GetProperty(MSGAREA_PROP_FROM_BOTTOM) == 1 ? parentHeight - height - top : top;
        m_single->Place(CRect(left, y, left + width, y + height));
    }
    // The copy made by InitMultiPanel may be stale, since SetProperty can have changed the line
    // since then. The list gets its own width of 530 instead of the line's.
    if (m_multi && m_single) {
        m_multi->SetFont(Font());
        m_multi->SetProperty(MSGLIST_PROP_FROM_BOTTOM, m_single->GetProperty(MSGAREA_PROP_FROM_BOTTOM));
        m_multi->SetProperty(MSGLIST_PROP_LEFT2, m_single->GetProperty(MSGAREA_PROP_LEFT));
        m_multi->SetProperty(MSGLIST_PROP_TOP_OFFSET2, m_single->GetProperty(MSGAREA_PROP_TOP_OFFSET));
        m_multi->SetProperty(MSGLIST_PROP_LIST_WIDTH, 530);
        m_multi->SetProperty(MSGLIST_PROP_LINE_HEIGHT, m_single->GetProperty(MSGAREA_PROP_HEIGHT));
        for (int i = 0; i < 4; ++i)
            m_multi->SetProperty(MSGLIST_PROP_TEXT_COLOR + i,
                                 m_single->GetProperty(MSGAREA_PROP_TEXT_COLOR + i));
        m_multi->SetProperty(MSGLIST_PROP_PARENT_WIDTH, m_single->GetProperty(MSGAREA_PROP_PARENT_WIDTH));
        m_multi->SetProperty(MSGLIST_PROP_PARENT_HEIGHT, m_single->GetProperty(MSGAREA_PROP_PARENT_HEIGHT));
        m_multi->RecalcLayout();
    }
}

// The weight counts only in a call that rebuilds the font; with m_fontDirty at 0 the argument has
// no effect.
void CMessageArea::UpdateFont(int bold) {
    if (!m_fontDirty) return;
    m_font.DeleteObject();
    LOGFONTW lf{};
    // CreatePointFontIndirect takes tenths of a point, so size 11 becomes 110.
    lf.lfHeight = m_fontSize * 10;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // LF_FACESIZE is 32 with the terminator, so names of up to 31 characters fit; a longer one is
    // replaced by MS Gothic, not cut. The zeroed structure supplies the terminator after wcsncpy.
    const wchar_t* face = m_faceName.GetLength() < 32 ? m_faceName.GetString() : L"MS Gothic";
    wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    m_font.CreatePointFontIndirect(&lf);
    m_fontDirty = 0;
    RealizeFont();
}

// The first text measured with a new font loads its face (5 to 10 ms measured under Wine): done here,
// when the layout is set, instead of on the path of the first message packet.
void CMessageArea::RealizeFont() {
    if (!m_font.GetSafeHandle()) return;
    HDC screen = ::GetDC(nullptr);
    // The previous font is selected back before the DC is released, because a font still selected
    // into a DC can't be deleted properly, and the next UpdateFont deletes this one.
    HGDIOBJ old = ::SelectObject(screen, m_font.GetSafeHandle());
    SIZE size{};
    ::GetTextExtentPoint32W(screen, L"M", 1, &size);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
}

void CMessageArea::SetFontName(const wchar_t* face) {
    m_faceName = face ? face : L"";
    m_fontDirty = 1;
}

void CMessageArea::SetButtonText(int id, const wchar_t* text) {
    if ((id == MSGLIST_PROP_HELP_CAPTION || id == MSGLIST_PROP_CLOSE_CAPTION) && m_multi)
        m_multi->SetButtonText(id, text);
}

// Null text is stored as an empty message. The cast relies on wchar_t being a 16-bit unit, as it
// is on Windows. The panels are not told; UpdateMessages does that.
int CMessageArea::AddMessage(const wchar_t* text, int32_t iconId, int32_t commandValue, int32_t key) {
    std::u16string wide(reinterpret_cast<const char16_t*>(text ? text : L""));
    m_list.Add(wide, iconId, commandValue, key);
    return 1;
}

int CMessageArea::SetMessageData(const uint8_t* data, int32_t key, int32_t length) {
    return m_list.SetData(data, key, length);
}

void CMessageArea::UpdateMessages() {
    m_list.MarkAllActive();
    if (m_single) m_single->Relayout();
    if (m_multi) m_multi->Refresh();
}

void CMessageArea::RemoveAllMessages() {
    // The list is emptied first, so that the panels lay themselves out again without the removed
    // messages.
    m_list.RemoveAll();
    if (m_single) {
        m_single->Reset();
        m_single->Relayout();
    }
    if (m_multi) m_multi->ResetList();
}

// A flag of 0 does nothing; it is not a Deactivate. While the list is showing, the line doesn't
// take the focus look.
void CMessageArea::Activate(int flag) {
    if (!flag || !m_single) return;
    if (m_multi && m_multi->IsWindow() && m_multi->IsWindowVisible()) return;
    m_single->SetFocusLook();
}

void CMessageArea::Deactivate() {
    if (m_single) m_single->ClearFocusLook();
    if (m_multi && m_multi->IsWindow() && m_multi->IsWindowVisible()) m_multi->Close(0);
}

void CMessageArea::ShowArea() {
    if (!m_single || !m_single->IsWindow()) return;
    m_single->ShowWindow(SW_SHOWNORMAL);
    m_single->Invalidate(false);
    // Paints at once instead of waiting for the queue to run dry.
    m_single->UpdateWindow();
}

void CMessageArea::OpenList() {
    if (m_multi) m_multi->Open();
}

// Code 4 opens the list without asking. A focus request is first sent to the owner, and an answer
// of 0 lets the list open; another answer is returned as it is. Without an owner window the answer
// is -1 and the list stays closed.
int32_t CMessageArea::OnSinglePanelEvent(uint32_t code, int32_t value) {
    if (code == 4) {
        OpenList();
        return -1;
    }
    if (code == PP_CMD_FOCUS) {
        LRESULT answer = m_owner && m_owner->IsWindow()
                             ? m_owner->SendMessage(WM_PP_MESSAGE_AREA, PP_CMD_FOCUS, value)
                             : -1;
        if (answer != 0) return static_cast<int32_t>(answer);
        OpenList();
        return 0;
    }
    return -1;
}

// On code 4 the value is the message chosen in the list; the line shows it and takes the focus
// look back. The result is -1 in either case.
int32_t CMessageArea::OnMultiPanelEvent(uint32_t code, int32_t value) {
    if (code == 4 && m_single) {
        m_single->SelectMessage(value);
        m_single->SetFocusLook();
    }
    return -1;
}
