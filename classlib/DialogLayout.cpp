#include "classlib/DialogLayout.h"

#include "classlib/AfxResource.h"
#include "classlib/LayoutScale.h"
#include "classlib/SlimLock.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace {

constexpr uint32_t kSetFont = 0x40;       // DS_SETFONT
constexpr uint16_t kMessageFont = 0x7FFF; // point size that names the message box font
constexpr uint16_t kStaticAtom = 0x0082;

// Reads the words of a template in order, within its size.
class TemplateReader {
public:
    TemplateReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    bool Ok() const { return m_ok; }
    uint16_t Word() {
        if (!Need(2)) return 0;
        const uint16_t value = static_cast<uint16_t>(m_bytes[m_at] | m_bytes[m_at + 1] << 8);
        m_at += 2;
        return value;
    }
    uint32_t Dword() {
        const uint32_t low = Word();
        return low | static_cast<uint32_t>(Word()) << 16;
    }
    int16_t Short() { return static_cast<int16_t>(Word()); }
    uint8_t Byte() {
        if (!Need(1)) return 0;
        return m_bytes[m_at++];
    }
    // A null-terminated string of words.
    std::u16string String() {
        std::u16string text;
        while (m_ok)
            if (const char16_t c = Word())
                text += c;
            else
                break;
        return text;
    }
    // A resource name or number (sz_Or_Ord): the number, or 0 with the name in `name`.
    uint16_t NameOrNumber(std::u16string* name = nullptr) {
        const uint16_t first = Word();
        if (first == 0) return 0;
        if (first == 0xFFFF) return Word();
        std::u16string text(1, static_cast<char16_t>(first));
        text += String();
        if (name) *name = text;
        return 0;
    }
    void Skip(size_t bytes) {
        if (Need(bytes)) m_at += bytes;
    }
    void AlignDword() { m_at = (m_at + 3) & ~static_cast<size_t>(3); }

private:
    bool Need(size_t bytes) {
        if (!m_ok || m_at > m_size || m_size - m_at < bytes) m_ok = false;
        return m_ok;
    }
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at = 0;
    bool m_ok = true;
};

bool IsStaticName(const std::u16string& name) {
    static constexpr char16_t kStatic[] = u"static";
    if (name.size() != 6) return false;
    for (size_t i = 0; i < 6; ++i)
        if ((name[i] | 0x20) != kStatic[i]) return false;
    return true;
}

DialogTemplateItem ReadItem(TemplateReader& in, bool extended) {
    DialogTemplateItem item;
    in.AlignDword();
    if (extended) {
        in.Dword(); // help id
        in.Dword(); // extended style
        item.style = in.Dword();
    } else {
        item.style = in.Dword();
        in.Dword(); // extended style
    }
    item.x = in.Short();
    item.y = in.Short();
    item.cx = in.Short();
    item.cy = in.Short();
    item.id = extended ? in.Dword() : in.Word();
    std::u16string className;
    const uint16_t atom = in.NameOrNumber(&className);
    item.isStatic = atom == kStaticAtom || IsStaticName(className);
    in.NameOrNumber();  // title
    in.Skip(in.Word()); // creation data
    return item;
}

// The template's font at a DPI, as the dialog manager makes it; one per face, size and DPI for the
// process's run, since every dialog of that template may take it (on any thread that makes dialogs).
HFONT TemplateFont(const DialogTemplateInfo& layout, int dpi) {
    using Key = std::tuple<std::u16string, uint16_t, uint16_t, uint8_t, int>;
    static std::map<Key, HFONT> fonts;
    static SlimLock lock;
    std::lock_guard<SlimLock> held(lock);
    const Key key{layout.face, layout.pointSize, layout.weight, layout.italic, dpi};
    if (auto found = fonts.find(key); found != fonts.end()) return found->second;
    const int pixels = ::MulDiv(layout.pointSize, dpi, 72);
    HFONT font =
        ::CreateFontW(-pixels, 0, 0, 0, layout.weight, layout.italic, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                      PROOF_QUALITY, FF_DONTCARE, reinterpret_cast<const wchar_t*>(layout.face.c_str()));
    if (font) fonts.emplace(key, font);
    return font;
}

// Base units of a font: the average width of the Roman letters and the height, in pixels (the computation
// GetDialogBaseUnits' documentation gives for a dialog's own font).
bool BaseUnits(HFONT font, SIZE* units) {
    static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = ::GetDC(nullptr);
    if (!dc) return false;
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE extent{};
    const bool measured = ::GetTextExtentPoint32W(dc, kLetters, 52, &extent) != 0;
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    if (!measured || extent.cx <= 0 || extent.cy <= 0) return false;
    *units = {(extent.cx / 26 + 1) / 2, extent.cy};
    return true;
}

RECT Scaled(int x, int y, int cx, int cy, SIZE units) {
    const int left = ::MulDiv(x, units.cx, 4), top = ::MulDiv(y, units.cy, 8);
    return {left, top, left + ::MulDiv(cx, units.cx, 4), top + ::MulDiv(cy, units.cy, 8)};
}

// A static that shows a picture takes the picture's size when it is made, unless told to keep its own.
bool KeepsPictureSize(const DialogTemplateItem& item) {
    if (!item.isStatic) return false;
    const uint32_t type = item.style & SS_TYPEMASK;
    return (type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE) &&
           !(item.style & (SS_CENTERIMAGE | SS_REALSIZECONTROL));
}

bool IsComboBox(HWND window) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    return ::lstrcmpiW(name, WC_COMBOBOXW) == 0;
}

// A check box or radio button: the system draws its mark beside the text.
bool ShowsMark(HWND window) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    if (::lstrcmpiW(name, WC_BUTTONW) != 0 || (style & BS_PUSHLIKE)) return false;
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
        return true;
    default:
        return false;
    }
}

// A check box's mark and a combo box's arrow are the system's own and come at the display's scaling inside
// a control laid out at 96: the control widens by the part's growth, so that its text keeps the width it
// has at 96, and a check row lower than its mark grows by the mark's growth, up to the mark's height,
// around its own middle. At 96 nothing changes.
void FitSystemPart(HWND control, RECT* place) {
    if (IsComboBox(control)) {
        place->right += SystemPartGrowth(SM_CXVSCROLL);
        return;
    }
    if (!ShowsMark(control)) return;
    const int mark = CheckMarkSize(ScreenDpi()), growth = std::max(0, mark - CheckMarkSize(kLayoutDpi));
    place->right += growth;
    const int height = place->bottom - place->top;
    if (height >= mark) return;
    const int grown = std::min(mark, height + growth);
    place->top -= (grown - height) / 2;
    place->bottom = place->top + grown;
}

// A control that widened for the system's part pushes the controls it would reach into beside it, in its
// row, to the right, keeping the gap they had at 96; those they then reach move on in turn.
void MakeRoomBeside(const std::vector<RECT>& at96, std::vector<RECT>* places) {
    std::vector<size_t> order(at96.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return at96[a].left < at96[b].left; });
    for (size_t n = 0; n < order.size(); ++n) {
        const size_t j = order[n];
        for (size_t m = 0; m < n; ++m) {
            const size_t i = order[m];
            RECT &left = (*places)[i], &right = (*places)[j];
            const bool sameRow = at96[i].top < at96[j].bottom && at96[j].top < at96[i].bottom;
            if (!sameRow || at96[i].right > at96[j].left || left.right <= right.left) continue;
            const int shift = left.right + (at96[j].left - at96[i].right) - right.left;
            right.left += shift;
            right.right += shift;
        }
    }
}

// The dialog's controls in template order: the dialog manager makes each one below the one before.
bool TemplateChildren(HWND dialog, const DialogTemplateInfo& layout, std::vector<HWND>* children) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children->push_back(child);
    if (children->size() != layout.items.size()) return false;
    for (size_t i = 0; i < children->size(); ++i)
        if (static_cast<uint16_t>(::GetDlgCtrlID((*children)[i])) !=
            static_cast<uint16_t>(layout.items[i].id))
            return false;
    return true;
}

struct PendingLayout {
    UINT templateId;
    HINSTANCE module;
    PendingLayout* outer;
    bool taken;
};
thread_local PendingLayout* t_pending = nullptr;

std::optional<DialogTemplateInfo> LoadTemplate(HINSTANCE module, UINT templateId) {
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return std::nullopt;
    return ParseDialogTemplate(static_cast<const uint8_t*>(bytes), ::SizeofResource(module, found));
}

} // namespace

std::optional<DialogTemplateInfo> ParseDialogTemplate(const uint8_t* bytes, size_t size) {
    if (!bytes) return std::nullopt;
    TemplateReader in(bytes, size);
    DialogTemplateInfo layout;
    const uint16_t version = in.Word(), signature = in.Word();
    const bool extended = version == 1 && signature == 0xFFFF;
    if (extended) {
        in.Dword(); // help id
        in.Dword(); // extended style
        layout.style = in.Dword();
    } else {
        layout.style = version | static_cast<uint32_t>(signature) << 16;
        in.Dword(); // extended style
    }
    const uint16_t count = in.Word();
    layout.x = in.Short();
    layout.y = in.Short();
    layout.cx = in.Short();
    layout.cy = in.Short();
    in.NameOrNumber(); // menu
    in.NameOrNumber(); // class
    in.String();       // title
    if (layout.style & kSetFont) {
        layout.pointSize = in.Word();
        if (layout.pointSize != kMessageFont) {
            if (extended) {
                layout.weight = in.Word();
                layout.italic = in.Byte();
                in.Byte(); // character set
            }
            layout.face = in.String();
            layout.hasFont = true;
        }
    }
    for (uint16_t i = 0; i < count && in.Ok(); ++i) layout.items.push_back(ReadItem(in, extended));
    if (!in.Ok()) return std::nullopt;
    return layout;
}

bool LayOutDialogAtLayoutDpi(HWND dialog, const DialogTemplateInfo& layout) {
    if (!layout.hasFont) return false;
    HFONT font = TemplateFont(layout, kLayoutDpi), made = TemplateFont(layout, ScreenDpi());
    SIZE units{}, madeUnits{};
    std::vector<HWND> children;
    if (!font || !made || !BaseUnits(font, &units) || !BaseUnits(made, &madeUnits) ||
        !TemplateChildren(dialog, layout, &children))
        return false;

    constexpr UINT kPlace = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    std::vector<RECT> at96, places; // each control as at 96 DPI, and as it holds the system's part
    for (size_t i = 0; i < children.size(); ++i) {
        const DialogTemplateItem& item = layout.items[i];
        const RECT wanted = Scaled(item.x, item.y, item.cx, item.cy, units);
        const RECT planned = Scaled(item.x, item.y, item.cx, item.cy, madeUnits);
        RECT now{};
        ::GetWindowRect(children[i], &now);
        // A control that changed its own size when it was made (an etched line, a list box of whole items)
        // keeps that change; a combo box takes the template's height as its list's, as when it was made.
        int width = wanted.right - wanted.left, height = wanted.bottom - wanted.top;
        if (!IsComboBox(children[i])) {
            width += (now.right - now.left) - (planned.right - planned.left);
            height += (now.bottom - now.top) - (planned.bottom - planned.top);
        }
        at96.push_back({wanted.left, wanted.top, wanted.left + width, wanted.top + height});
        places.push_back(at96.back());
        FitSystemPart(children[i], &places.back());
    }
    MakeRoomBeside(at96, &places);
    for (size_t i = 0; i < children.size(); ++i) {
        const RECT& place = places[i];
        ::SetWindowPos(children[i], nullptr, place.left, place.top, place.right - place.left,
                       place.bottom - place.top,
                       kPlace | (KeepsPictureSize(layout.items[i]) ? SWP_NOSIZE : 0));
        ::SendMessageW(children[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    // The frame the system drew stays: only the client area takes the template's size at 96 DPI.
    RECT window{}, client{};
    ::GetWindowRect(dialog, &window);
    ::GetClientRect(dialog, &client);
    const RECT wanted = Scaled(layout.x, layout.y, layout.cx, layout.cy, units);
    const int width = (window.right - window.left) - client.right + (wanted.right - wanted.left);
    const int height = (window.bottom - window.top) - client.bottom + (wanted.bottom - wanted.top);
    POINT place{window.left, window.top};
    if (HWND parent = (::GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD) ? ::GetParent(dialog) : nullptr)
        ::MapWindowPoints(nullptr, parent, &place, 1);
    if (layout.style & DS_CENTER) {
        // Centred as the dialog manager centred it at its own size.
        place.x += ((window.right - window.left) - width) / 2;
        place.y += ((window.bottom - window.top) - height) / 2;
    } else {
        // Placed by the template's position, in its own units.
        const RECT planned = Scaled(layout.x, layout.y, 0, 0, madeUnits);
        place.x += wanted.left - planned.left;
        place.y += wanted.top - planned.top;
    }
    ::SetWindowPos(dialog, nullptr, place.x, place.y, width, height, kPlace);
    return true;
}

HWND AfxCreateDialog(UINT templateId, HWND owner, DLGPROC procedure, LPARAM param) {
    HINSTANCE module = AfxGetResourceHandle();
    if (ScreenDpi() == kLayoutDpi)
        return ::CreateDialogParamW(module, MAKEINTRESOURCEW(templateId), owner, procedure, param);
    PendingLayout pending{templateId, module, t_pending, false};
    t_pending = &pending;
    HWND created = ::CreateDialogParamW(module, MAKEINTRESOURCEW(templateId), owner, procedure, param);
    t_pending = pending.outer;
    return created;
}

void AfxApplyDialogLayout(HWND dialog) {
    PendingLayout* pending = t_pending;
    if (!pending || pending->taken) return;
    pending->taken = true;
    if (auto layout = LoadTemplate(pending->module, pending->templateId))
        LayOutDialogAtLayoutDpi(dialog, *layout);
}
