// Drawing of an interface-panel item and the shared cell cache.
#include "VpxMain/interfacepanel/CIFPanelItem.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/interfacepanel/portable/IfPanelRules.h"
#include "classlib/AfxResource.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/CQvMatrix.h"
#include "ui/base/IPendantApp.h"

#include <cstring>

namespace {

// Paints one panel cell in layers (fill, edge, icon, number, caption) and copies the finished cell
// into a cache shared by all items. Draw first compares a key of the cell's look with the two
// pictures kept for its grid position; on a match it copies that picture and paints just the
// number anew, because the value is not in the key. Building an item marks all cached pictures
// stale, and destroying one frees them, so both affect the other items too. Wide captions are kept
// separately, in each item.
constexpr COLORREF kCellColour = 0xC8C8C8;
// COLORREF holds blue in the high byte, so this is a light blue (red 0x96, green 0x96, blue 0xFF).
constexpr COLORREF kFocusColour = 0xFF9696;

// What a cached cell looked like.
struct CellKey {
    // Focus enters the key through the fill and a press through the edge. The item's state and
    // value flags stay out, so a changing number still finds its picture.
    uint32_t fill, item, text, edge;
    uint8_t textSet, row, column, iconKind, pressKind;
    std::array<char, kIfpCaptionBytes> caption;
    bool operator==(const CellKey&) const = default;
};

// A slot can hold a picture without being keyed: the bitmap is then reused, but its content must
// not be shown.
struct CellSlot {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    bool keyed = false;
    CellKey key{};
};

// `current` names the slot written last. It starts at 0, so a position's first picture goes to
// slot 1 and the second to slot 0; a cell's plain and focused looks can thus both stay cached.
struct CellCache {
    CellSlot slots[kIfpRows][kIfpColumns][2];
    int current[kIfpRows][kIfpColumns] = {};
    int hits = 0, misses = 0;
};

CellCache& Cache() {
    static CellCache cache;
    return cache;
}

// The DC's first bitmap goes back in before the DC is deleted, because GDI does not delete a
// bitmap that is still selected. Each handle is tested, as MakeSlotPicture may have made just one
// of them.
void FreeSlot(CellSlot& slot) {
    if (slot.dc) {
        ::SelectObject(slot.dc, slot.old);
        ::DeleteDC(slot.dc);
    }
    if (slot.bitmap) ::DeleteObject(slot.bitmap);
    slot = CellSlot{};
}

// Keeps the bitmaps, so the next drawing fills them again without new GDI objects.
void EmptyKeys() {
    for (auto& row : Cache().slots)
        for (auto& position : row)
            for (CellSlot& slot : position) slot.keyed = false;
}

// A picture of the cell's size: a compatible bitmap, else a DIB section, else the program ends.
bool MakeSlotPicture(CellSlot& slot, HDC like, int width, int height) {
    slot.dc = ::CreateCompatibleDC(like);
    // Made from the target DC: a new memory DC holds a monochrome bitmap, and a bitmap compatible
    // with that would lose the colours.
    slot.bitmap = ::CreateCompatibleBitmap(like, width, height);
    if (!slot.bitmap) {
        BITMAPINFO info{};
        // The negative height puts the top row first in memory.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        slot.bitmap = ::CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    if (!slot.dc || !slot.bitmap) {
        FreeSlot(slot);
        if (IPendantApp* app = PendantApp()) app->ExitProgram();
        return false;
    }
    slot.old = ::SelectObject(slot.dc, slot.bitmap);
    return true;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

} // namespace

// The item does not own `data`, which must outlive it; null selects the item's own storage.
CIFPanelItem::CIFPanelItem(IfpItem* data) : m_data(data ? data : &m_own) { EmptyKeys(); }

CIFPanelItem::~CIFPanelItem() { ClearCellCache(); }

// The key holds no cell size, and Draw reuses an existing picture without measuring it, so
// pictures of the old size have to go before cells of a new size are drawn.
void CIFPanelItem::ClearCellCache() {
    for (auto& row : Cache().slots)
        for (auto& position : row)
            for (CellSlot& slot : position) FreeSlot(slot);
}

int CIFPanelItem::CacheHits() { return Cache().hits; }
int CIFPanelItem::CacheMisses() { return Cache().misses; }
void CIFPanelItem::ResetCacheCounts() { Cache().hits = Cache().misses = 0; }

// Right and bottom are outside, so a point on the border of two cells belongs to one of them.
bool CIFPanelItem::HitTest(int x, int y) const {
    return x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.bottom;
}

// Uses the same arithmetic as Draw, and the two must stay in step. In a cell 80 wide and 100 high,
// a small number starts at left + 15 and top + 55.
CRect CIFPanelItem::GetValueRect() const {
    int w = m_data->iconKind == kIfpIconSmallNumber ? 50 : 70;
    int left = m_rect.left + (Width(m_rect) - w) / 2;
    int top = m_rect.top + Height(m_rect) / 2 + 5;
    return CRect(left, top, left + w, top + 30);
}

void CIFPanelItem::DrawEmpty(CDC* dc) {
    RECT r = m_rect;
    dc->FillSolidRect(r, kCellColour);
    ::DrawEdge(dc->GetSafeHdc(), &r, EDGE_RAISED, BF_RECT);
}

void CIFPanelItem::Draw(CDC* dc, HFONT valueFont, uint32_t flags, uint8_t textSet, int row, int column) {
    const IfpItem& item = *m_data;
    COLORREF fill = (flags & kIfpDrawFocused) ? kFocusColour : kCellColour;
    // Raised wins when both kinds of flag are set; with neither, no edge is drawn.
    UINT edge = (flags & (kIfpDrawNormal | kIfpDrawReleased)) ? EDGE_RAISED
                : (flags & kIfpDrawPressed)                   ? EDGE_SUNKEN
                                                              : 0;
    RECT r = m_rect;
    HDC hdc = dc->GetSafeHdc();
    if (!item.shown) {
        dc->FillSolidRect(r, fill);
        if (edge) ::DrawEdge(hdc, &r, edge, BF_RECT);
        return;
    }
    // The main switch's 0xFF fails this test, which keeps it from indexing the cache arrays.
    bool grid = row >= 0 && row < kIfpRows && column >= 0 && column < kIfpColumns;
    bool number = item.iconKind == kIfpIconSmallNumber || item.iconKind == kIfpIconLargeNumber;
    int numberWidth = item.iconKind == kIfpIconSmallNumber ? 50 : 70;
    int nx = r.left + (Width(r) - numberWidth) / 2;
    int ny = r.top + Height(r) / 2 + 5;
    CellKey key{fill,
                item.itemColour,
                item.textColour,
                edge,
                textSet,
                static_cast<uint8_t>(row),
                static_cast<uint8_t>(column),
                item.iconKind,
                item.pressKind,
                item.caption};
    CellCache& cache = Cache();
    if (grid) {
        for (int s = 0; s < 2; ++s) {
            CellSlot& slot = cache.slots[row][column][s];
            if (!slot.keyed || !slot.dc || !(slot.key == key)) continue;
            ::BitBlt(hdc, r.left, r.top, Width(r), Height(r), slot.dc, 0, 0, SRCCOPY);
            if (number) {
                // The copied picture still shows the number from when it was saved, so its area is
                // painted over before the current value is drawn.
                RECT area{nx + 5, ny + 7, nx + numberWidth - 5, ny + 24};
                dc->FillSolidRect(area, item.pressKind == 32 ? fill : RGB(255, 255, 255));
                RECT box{nx, ny, nx + numberWidth, ny + 30};
                DrawNumber(dc, valueFont, box);
            }
            ++cache.hits;
            return;
        }
    }
    ++cache.misses;
    dc->FillSolidRect(r, fill);
    if (edge) ::DrawEdge(hdc, &r, edge, BF_RECT);
    int icon = IfpIconId(item.iconKind, item.itemColour);
    // A shared icon belongs to the system and must not be destroyed here. It loads in its own size
    // and is scaled by DrawIconEx.
    HICON handle = icon ? static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(icon),
                                                          IMAGE_ICON, 0, 0, LR_SHARED))
                        : nullptr;
    switch (item.iconKind) {
    case 1:
    case 8:
        if (handle) dc->DrawIconEx(r.left + (Width(r) - 55) / 2, r.bottom - 60, handle, 55, 55);
        break;
    case 2:
        if (handle) dc->DrawIconEx(r.left + 5, r.top + 5, handle, 70, 70);
        break;
    case 4:
        if (handle) dc->DrawIconEx(r.left + 5, r.top + Height(r) / 2, handle, 70, 35);
        break;
    case kIfpIconSmallNumber:
    case kIfpIconLargeNumber: {
        if (handle) dc->DrawIconEx(nx, ny, handle, numberWidth, 30);
        if (item.pressKind != 32)
            dc->FillSolidRect(CRect(nx + 5, ny + 5, nx + numberWidth - 5, ny + 25), RGB(255, 255, 255));
        RECT box{nx, ny, nx + numberWidth, ny + 30};
        DrawNumber(dc, valueFont, box);
        break;
    }
    default:
        break;
    }
    // The caption comes after the icon, so it lies on top, and before the copy below, so the
    // cached picture includes it.
    DrawCaption(dc, textSet);
    if (!grid) return;
    // Overwrites the older of the two pictures.
    int next = 1 - cache.current[row][column];
    cache.current[row][column] = next;
    CellSlot& slot = cache.slots[row][column][next];
    if (!slot.dc && !MakeSlotPicture(slot, hdc, Width(r), Height(r))) return;
    ::BitBlt(slot.dc, 0, 0, Width(r), Height(r), hdc, r.left, r.top, SRCCOPY);
    // The key is set after the copy, so a slot whose picture could not be made stays unkeyed.
    slot.key = key;
    slot.keyed = true;
}

void CIFPanelItem::DrawNumber(CDC* dc, HFONT valueFont, const RECT& frame) const {
    const IfpItem& item = *m_data;
    RECT box{frame.left + 5, frame.top + 7, frame.right - 5, frame.bottom - 5};
    HGDIOBJ old = valueFont ? dc->SelectObject(valueFont) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(item.textColour);
    std::string text = IfpNumberText(item.state, item.valueFlags, item.iconKind);
    std::wstring wide(text.begin(), text.end());
    int length = static_cast<int>(wide.size());
    if (item.iconKind == kIfpIconSmallNumber) {
        // Fixed 13-pixel advance, so that digits line up whatever the face.
        int x = box.right - 12 * length;
        for (int i = 0; i < length; ++i, x += 13) dc->TextOut(x, box.top, &wide[static_cast<size_t>(i)], 1);
    } else {
        dc->TextOut(box.right - 10 * length, box.top, wide.c_str(), length);
    }
    if (old) dc->SelectObject(old);
}

const std::wstring& CIFPanelItem::CaptionLine(int line) {
    // Comparing the bytes themselves catches a caption changed directly in the page's data,
    // without any notice to this item.
    if (m_convertedFrom != m_data->caption) {
        m_convertedFrom = m_data->caption;
        m_wideReady.fill(false);
    }
    if (!m_wideReady[static_cast<size_t>(line)]) {
        char text[13] = {};
        std::memcpy(text, m_data->caption.data() + 12 * line, 12);
        wchar_t out[13] = {};
        ControllerTextToWide(text, 12, CQvLanguage().GetLanguageId(), out, 0, nullptr);
        m_wideLines[static_cast<size_t>(line)] = out;
        m_wideReady[static_cast<size_t>(line)] = true;
    }
    return m_wideLines[static_cast<size_t>(line)];
}

void CIFPanelItem::DrawCaption(CDC* dc, uint8_t textSet) {
    if (textSet == 0xFF) return;
    CQvMatrix matrix(dc, 0);
    // The division comes first and drops the remainder: a pitch of 22 gives 15, not 16.
    int lineHeight = matrix.GetLinePitch() / 4 * 3;
    int first = textSet == 1 ? 3 : 0;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_data->textColour);
    RECT band{m_rect.left + 4, m_rect.top + 4, m_rect.right - 4, m_rect.top + 4 + lineHeight};
    for (int line = first; line < first + 3; ++line) {
        const std::wstring& text = CaptionLine(line);
        if (!text.empty())
            dc->DrawText(text.c_str(), static_cast<int>(text.size()), &band,
                         DT_CENTER | DT_TOP | DT_SINGLELINE);
        // An empty line also moves the band, so the lines after it keep their places.
        band.top += lineHeight;
        band.bottom += lineHeight;
    }
}
