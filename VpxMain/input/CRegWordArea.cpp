/*
 * Draws the word grid from a picture kept in memory and passes mouse and scroll input on to the
 * panel. DrawWords renders the whole list into m_pictureDc, while SetMarks and SetScroll only
 * store state and invalidate the window. OnPaint then combines the picture, the pressed cell and
 * the cursor frame, and copies out the part that starts at m_offset. Create has to succeed before
 * the drawing methods are used, since they rely on its picture.
 */
#include "VpxMain/input/CRegWordArea.h"

#include "VpxMain/input/CRegWord.h"

#include <algorithm>

namespace {

constexpr COLORREF kFace = RGB(0xC3, 0xC3, 0xC3);
constexpr COLORREF kPressedFace = RGB(0x82, 0x82, 0x82);
constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);

void Fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

// A cell's raised (or, pressed, sunken) frame: light over dark.
void CellFrame(HDC dc, const RECT& r, bool pressed) {
    Fill(dc, r, pressed ? kPressedFace : kFace);
    HPEN light = ::CreatePen(PS_SOLID, 1, pressed ? RGB(0x32, 0x32, 0x32) : RGB(0xF0, 0xF0, 0xF0));
    HPEN dark = ::CreatePen(PS_SOLID, 1, pressed ? RGB(0xF0, 0xF0, 0xF0) : RGB(0x32, 0x32, 0x32));
    // The DC's first pen is remembered and selected back at the end, because a pen must not be
    // deleted while a DC still holds it.
    HGDIOBJ old = ::SelectObject(dc, light);
    ::MoveToEx(dc, r.left + 2, r.bottom - 3, nullptr);
    ::LineTo(dc, r.left + 2, r.top + 2);
    ::LineTo(dc, r.right - 2, r.top + 2);
    ::SelectObject(dc, dark);
    ::MoveToEx(dc, r.right - 3, r.top + 2, nullptr);
    ::LineTo(dc, r.right - 3, r.bottom - 3);
    ::LineTo(dc, r.left + 2, r.bottom - 3);
    ::SelectObject(dc, old);
    ::DeleteObject(light);
    ::DeleteObject(dark);
}

// Positions run left to right, then down: position kRegWordColumns is the first cell of the second
// row. The result is in picture coordinates, before any scrolling.
RECT Cell(int position) {
    int c = position % kRegWordColumns, r = position / kRegWordColumns;
    return {kRegWordCellWidth * c, kRegWordCellHeight * r, kRegWordCellWidth * (c + 1),
            kRegWordCellHeight * (r + 1)};
}

void DrawWord(HDC dc, HFONT font, int position, const std::u16string& text, COLORREF ink, COLORREF face) {
    RECT cell = Cell(position);
    // The text box is 80 by 24 pixels, well inside the cell frame. Filling it with face first
    // removes the old text there and leaves the frame alone.
    RECT r{cell.left + 20, cell.top + 13, cell.left + 100, cell.top + 37};
    Fill(dc, r, face);
    HGDIOBJ old = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ink);
    // Words longer than eight UTF-16 units are cut without an ellipsis: one of ten shows its first
    // eight. The shortening affects the drawing only.
    std::wstring wide(text.begin(), text.begin() + std::min<size_t>(text.size(), 8));
    ::DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

void Frame(HDC dc, const RECT& cell, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    // Three nested one-pixel rectangles, inset by 3, 4 and 5 pixels, make one frame three pixels
    // thick.
    for (int i = 0; i < 3; ++i) {
        RECT r{cell.left + 3 + i, cell.top + 3 + i, cell.right - 3 - i, cell.bottom - 3 - i};
        ::FrameRect(dc, &r, brush);
    }
    ::DeleteObject(brush);
}

} // namespace

// The picture is selected out of its DC before either is deleted, as GDI does not delete a bitmap
// that is still selected. The checks also cover a grid whose Create stopped halfway.
CRegWordArea::~CRegWordArea() {
    if (m_pictureDc) {
        ::SelectObject(m_pictureDc, m_oldPicture);
        ::DeleteDC(m_pictureDc);
    }
    if (m_picture) ::DeleteObject(m_picture);
}

bool CRegWordArea::Create(CRegWord* panel, HWND keyboard, const RECT& rect, HFONT font) {
    m_panel = panel;
    m_font = font;
    // The static initializer registers the window class on the first call only; later grids reuse
    // the name.
    static const wchar_t* name = [] {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"CRegWordArea WndClass";
        ::RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    if (!CreateEx(0, name, L"", WS_CHILD | WS_CLIPCHILDREN, rect, CWnd::FromHandle(keyboard), 103))
        return false;
    HDC screen = ::GetDC(nullptr);
    m_pictureDc = ::CreateCompatibleDC(screen);
    // Made from the screen DC, since a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would have no colours.
    m_picture = ::CreateCompatibleBitmap(screen, kWidth, kPictureHeight);
    ::ReleaseDC(nullptr, screen);
    if (!m_pictureDc || !m_picture) return false;
    m_oldPicture = ::SelectObject(m_pictureDc, m_picture);
    int height = rect.bottom - rect.top;
    // Created without WS_VISIBLE over the rightmost 20 pixels; SetScroll shows it once there is
    // something to scroll.
    m_scrollBar = ::CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | SBS_VERT, kWidth - 20, 0, 20, height,
                                    m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kScrollBarId)),
                                    ::GetModuleHandleW(nullptr), nullptr);
    return m_scrollBar != nullptr;
}

void CRegWordArea::DrawWords(const RegWordTable& table, int charClass, int inputMode) {
    RECT all{0, 0, kWidth, kPictureHeight};
    Fill(m_pictureDc, all, kFace);
    // All kRegWordMax cells get a frame, so places without a word appear as empty cells.
    for (int p = 0; p < kRegWordMax; ++p) CellFrame(m_pictureDc, Cell(p), false);
    for (int p = 0; p < table.Count(); ++p)
        DrawWord(m_pictureDc, m_font, p, table.At(p).wide,
                 table.IsUsable(p, charClass, inputMode) ? RGB(0, 0, 0) : kGrey, kFace);
    // OnPaint has no access to the table, so the pressed word's text is copied here. SetMarks does
    // not update it: when the pressed cell changes, call SetMarks first and DrawWords after it.
    m_pressedText = m_pressed >= 0 && m_pressed < table.Count() ? table.At(m_pressed).wide : std::u16string();
    if (m_hWnd) Invalidate(false);
}

// A frame of 0 draws no cursor, 1 a red one and other values a yellow one; -1 for selected or
// pressed means no such cell. The stored picture is not touched.
void CRegWordArea::SetMarks(int selected, int frame, int pressed) {
    m_selected = selected;
    m_frame = frame;
    m_pressed = pressed;
    if (m_hWnd) Invalidate(false);
}

void CRegWordArea::SetScroll(int offset, int count, int visibleRows) {
    m_offset = offset;
    int maxScroll = RegWordMaxScroll(count, visibleRows);
    if (m_scrollBar) {
        ::ShowWindow(m_scrollBar, maxScroll > 0 ? SW_SHOW : SW_HIDE);
        // The bar counts rows while m_offset counts pixels: a maxScroll of three cell heights
        // gives the range 0 to 3, and an offset of one cell height puts the thumb at 1. The page
        // size stays 0 so that the thumb can reach the end of the range.
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS | SIF_PAGE, 0, maxScroll / kRegWordCellHeight,
                        0,           offset / kRegWordCellHeight,    0};
        ::SetScrollInfo(m_scrollBar, SB_CTL, &info, TRUE);
    }
    if (m_hWnd) Invalidate(false);
}

// Reads the stored picture, so pressed cells and cursor frames never show in the result.
COLORREF CRegWordArea::PicturePixel(int x, int y) const { return ::GetPixel(m_pictureDc, x, y); }

// Claiming the background as erased avoids a flash of it before OnPaint copies the finished image.
BOOL CRegWordArea::OnEraseBkgnd(CDC*) { return TRUE; }

void CRegWordArea::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    // A visible scroll bar takes 20 pixels off the copied width.
    int width =
        std::min<int>(client.right, kWidth - (m_scrollBar && ::IsWindowVisible(m_scrollBar) ? 20 : 0));
    // The height stops at the picture's lower edge, since scrolling leaves only kPictureHeight -
    // m_offset pixels below the starting row.
    int height = std::min<int>(client.bottom, kPictureHeight - m_offset);
    // Pressed word and cursor frame are drawn over a copy, so the picture itself stays clean.
    HDC work = ::CreateCompatibleDC(dc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, kWidth, kPictureHeight);
    HGDIOBJ old = ::SelectObject(work, bitmap);
    ::BitBlt(work, 0, 0, kWidth, kPictureHeight, m_pictureDc, 0, 0, SRCCOPY);
    if (m_pressed >= 0) {
        CellFrame(work, Cell(m_pressed), true);
        DrawWord(work, m_font, m_pressed, m_pressedText, RGB(0xFF, 0xFF, 0xFF), kPressedFace);
    }
    // Drawn after the pressed cell, so the cursor frame stays visible when both marks are on the
    // same cell.
    if (m_frame && m_selected >= 0)
        Frame(work, Cell(m_selected), m_frame == 1 ? RGB(0xFF, 0, 0) : RGB(0xFF, 0xFF, 0));
    ::BitBlt(dc, 0, 0, width, height, work, 0, m_offset, SRCCOPY);
    ::SelectObject(work, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(work);
    ::EndPaint(m_hWnd, &ps);
}

void CRegWordArea::OnLButtonDown(UINT, CPoint point) {
    // The point is in client coordinates without m_offset, so finding the cell under it has to
    // take the scroll offset into account.
    if (m_panel) m_panel->MouseEvent(m_hWnd, WM_LBUTTONDOWN, point.x, point.y);
}

void CRegWordArea::OnLButtonUp(UINT, CPoint point) {
    if (m_panel) m_panel->MouseEvent(m_hWnd, WM_LBUTTONUP, point.x, point.y);
}

// Nothing moves here: the thumb and the visible part change only when SetScroll is called with a
// new offset.
void CRegWordArea::OnVScroll(UINT code, UINT pos, CWnd*) {
    if (m_panel) m_panel->OnGridScroll(code, static_cast<int>(pos));
}
