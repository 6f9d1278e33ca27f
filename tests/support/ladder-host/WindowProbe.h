// Looking at the editor's windows from outside, as the stand-in host's drivers do: visibility, window
// texts, children by title, and pumping the host's messages until something shows.
#pragma once
#include "tests/support/MessagePump.h"
#include "tests/support/ladder-host/LadderHostStandIn.h"

#include <string>
#include <vector>

namespace ladder_host {

// The menus' own click message: to the top panel {item, 0}, to a sub-menu {0, item + 1}.
inline constexpr UINT kButtonClick = 0x8104;
// The view's control id among the frame's children.
inline constexpr int kViewId = 0xE900;

inline bool Shown(HWND hwnd) { return hwnd && (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

inline std::wstring Text(HWND hwnd) {
    wchar_t text[256] = L"";
    ::GetWindowTextW(hwnd, text, 256);
    return text;
}

// The first descendant with this window text (only a visible one when `shownOnly`).
inline HWND FindChild(HWND parent, const std::wstring& title, bool shownOnly) {
    struct Search {
        const std::wstring& title;
        bool shownOnly;
        HWND found;
    } s{title, shownOnly, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (Text(hwnd) != s->title || (s->shownOnly && !Shown(hwnd))) return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

inline std::vector<HWND> DirectChildren(HWND parent) {
    std::vector<HWND> out;
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

// Pumps until the editor handled everything posted to its windows so far.
inline bool EditorCaughtUp(StandIn& host) {
    return host.WaitUntilPostedHandled(::GetDlgItem(host.Editor(), kViewId));
}

// A key pressed and released on a window, as the keyboard delivers it.
inline void PostKey(HWND hwnd, WPARAM key) {
    ::PostMessageW(hwnd, WM_KEYDOWN, key, 1);
    ::PostMessageW(hwnd, WM_KEYUP, key, 0xC0000001);
}

// A left click at a point of a window's client area.
inline void PostClick(HWND hwnd, int x, int y) {
    ::PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

} // namespace ladder_host
