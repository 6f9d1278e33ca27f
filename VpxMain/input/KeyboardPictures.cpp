#include "VpxMain/input/KeyboardPictures.h"

#include <map>
#include <string>
#include <tuple>

namespace {

constexpr COLORREF kBackColor = RGB(0xC3, 0xC3, 0xC3);
constexpr COLORREF kKeyColor = RGB(0xF4, 0xF4, 0xF4);
constexpr COLORREF kActionColor = RGB(0xD8, 0xE4, 0xF0);
constexpr COLORREF kFrameColor = RGB(0x40, 0x40, 0x40);

std::map<std::tuple<int, int, int, int32_t>, HBITMAP>& PageCache() {
    static std::map<std::tuple<int, int, int, int32_t>, HBITMAP> cache;
    return cache;
}

std::map<std::tuple<int, int, int, uint32_t>, HBITMAP>& TabCache() {
    static std::map<std::tuple<int, int, int, uint32_t>, HBITMAP> cache;
    return cache;
}

HFONT KeyFont(int height) {
    return CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, kKeyFace);
}

HBITMAP MakeBitmap(HDC reference, int32_t width, int32_t height) {
    HDC screen = reference ? reference : GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    if (!reference) ReleaseDC(nullptr, screen);
    return bitmap;
}

void FillBox(HDC dc, const RECT& r, COLORREF fill) {
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    HBRUSH frame = CreateSolidBrush(kFrameColor);
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
}

const wchar_t* PageKeyLabel(int group, uint32_t target) {
    if (group == KeyboardGroupId::kJapanese) {
        static const wchar_t* const labels[] = {L"戻る", L"ａｂｃ", L"ABC", L"abc", L"ｶﾅ", L"ｶﾅ"};
        return target < 6 ? labels[target] : L"";
    }
    static const wchar_t* const labels[] = {L"ABC", L"abc", L"àáâ"};
    return target < 3 ? labels[target] : L"";
}

} // namespace

std::wstring KeyLabel(int group, const KeyRecord& key) {
    switch (key.code) {
    case KeyCode::kBackSpace:
        return L"BS";
    case KeyCode::kEscape:
        return L"Esc";
    case KeyCode::kConvert:
        return group == KeyboardGroupId::kJapanese ? L"変換" : L"Conv";
    case KeyCode::kEnter:
        return L"Enter";
    case KeyCode::kPage:
        return PageKeyLabel(group, key.first);
    case KeyCode::kSpace:
        return L"Space";
    default:
        break;
    }
    std::wstring label(1, static_cast<wchar_t>(key.first));
    if (key.flags & KeyFlag::kVoicedAfter) label += L'\xFF9E';
    if (key.flags & KeyFlag::kSemiVoicedAfter) label += L'\xFF9F';
    return label;
}

void DrawKeyboardPage(HDC dc, int group, std::span<const KeyRow> rows, const RowTops& tops, int32_t width,
                      int32_t height) {
    RECT all{0, 0, width, height};
    HBRUSH back = CreateSolidBrush(kBackColor);
    FillRect(dc, &all, back);
    DeleteObject(back);
    HFONT font = KeyFont(18);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < kKeysPerRow; ++c) {
            const KeyRecord& key = rows[r][c];
            if (!IsKey(key)) continue;
            const KeyRect k = KeyRectangle(rows, tops, {r, c});
            if (k.right <= k.left) continue;
            RECT box{k.left + 1, k.top + 1, k.right - 1, std::min(k.bottom, height) - 1};
            FillBox(dc, box, (key.flags & KeyFlag::kAction) ? kActionColor : kKeyColor);
            const std::wstring label = KeyLabel(group, key);
            DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &box,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

HBITMAP KeyboardPagePicture(HDC reference, int group, const KeyRowChoice& choice, int32_t width,
                            int32_t height) {
    auto key = std::make_tuple(group, static_cast<int>(choice.set), choice.firstRow, height);
    auto found = PageCache().find(key);
    if (found != PageCache().end()) return found->second;
    const KeyboardGroupInfo& info = KeyboardGroup(group);
    auto rows = KeyRows(choice.set);
    const size_t first = std::min<size_t>(choice.firstRow, rows.size());
    rows = rows.subspan(first, std::min<size_t>(info.rowsPerPage, rows.size() - first));
    // Made for the screen: the reference is the memory DC the picture goes into, and a bitmap compatible
    // with its first, one-bit bitmap would dither every colour to black and white.
    HBITMAP bitmap = MakeBitmap(nullptr, width, height);
    if (!bitmap) return nullptr;
    HDC dc = CreateCompatibleDC(reference);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DrawKeyboardPage(dc, group, rows, *info.rowTops, width, height);
    SelectObject(dc, old);
    DeleteDC(dc);
    PageCache()[key] = bitmap;
    return bitmap;
}

void DrawKeyboardGroupPictures(int group) {
    const KeyboardGroupInfo& info = KeyboardGroup(group);
    for (int page = 1; page <= info.pageCount; ++page)
        for (int subPage = 0; subPage <= info.subPageCount; ++subPage)
            if (const auto choice = SelectKeyRows(group, page, subPage, 0, 0))
                KeyboardPagePicture(nullptr, group, *choice, info.windowWidth, info.windowHeight);
}

HBITMAP KeyboardTabStrip(HDC reference, int group, int pageCount, int32_t tabWidth, SIZE size, int current,
                         uint32_t offered) {
    auto key = std::make_tuple(group, pageCount, current, offered);
    auto found = TabCache().find(key);
    if (found != TabCache().end()) return found->second;
    static const wchar_t* const japanese[] = {L"あ", L"ぁ", L"Ａ",   L"ア",  L"ァ",
                                              L"!?", L"☆",  L"【】", L"単語"};
    static const wchar_t* const english[] = {L"ABC", L"!?", L"Words"};
    static const wchar_t* const european[] = {L"ABC", L"ÀÁÂ", L"!?", L"Words"};
    const wchar_t* const* names = group == KeyboardGroupId::kJapanese  ? japanese
                                  : group == KeyboardGroupId::kEnglish ? english
                                                                       : european;
    HBITMAP bitmap = MakeBitmap(reference, size.cx, size.cy);
    if (!bitmap) return nullptr;
    HDC dc = CreateCompatibleDC(reference);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, size.cx, size.cy};
    HBRUSH back = CreateSolidBrush(kBackColor);
    FillRect(dc, &all, back);
    DeleteObject(back);
    HFONT font = KeyFont(16);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    for (int page = 1; page <= pageCount; ++page) {
        RECT tab{(page - 1) * tabWidth, page == current ? 0 : 4, page * tabWidth - 2, size.cy};
        const bool available = (offered >> (page - 1)) & 1;
        FillBox(dc, tab, page == current ? RGB(0xFF, 0xFF, 0xFF) : kKeyColor);
        SetTextColor(dc, available ? RGB(0, 0, 0) : RGB(0x90, 0x90, 0x90));
        DrawTextW(dc, names[page - 1], -1, &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, old);
    DeleteDC(dc);
    TabCache()[key] = bitmap;
    return bitmap;
}

void FreeKeyboardPictures() {
    for (auto& [key, bitmap] : PageCache()) DeleteObject(bitmap);
    PageCache().clear();
    for (auto& [key, bitmap] : TabCache()) DeleteObject(bitmap);
    TabCache().clear();
}
