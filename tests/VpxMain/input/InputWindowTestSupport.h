// What the input windows' Wine tests share: keys posted as the keyboard delivers them and run through the
// program's own pump (with its key filters), and an owner window that records the answers it is posted.
#pragma once
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/InputResult.h"
#include "classlib/CWnd.h"
#include "shared/PostedItems.h"
#include "tests/support/MessagePump.h"

#include <cstdint>
#include <string>
#include <vector>

namespace input_test {

// lParam bit 30 set for an auto-repeated press and for a release.
inline void PostKey(HWND to, UINT message, WPARAM key, bool repeated = false) {
    LPARAM flags = 1;
    if (message == WM_KEYUP || repeated) flags |= (1 << 30);
    if (message == WM_KEYUP) flags |= (1u << 31);
    ::PostMessageW(to, message, key, flags);
}

inline void Press(HWND to, WPARAM key) {
    PostKey(to, WM_KEYDOWN, key);
    PostKey(to, WM_KEYUP, key);
    PumpPreTranslated();
}

inline std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

struct TextAnswer {
    std::wstring text;
    uint16_t code;
};

// A top-level window standing for the entry's owner: keeps the text and end code of every answer.
class TextAnswerOwner : public CWnd {
public:
    std::vector<TextAnswer> answers;
    using CWnd::Create;
    bool Create() {
        return CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PP_INPUT_RESULT) {
            auto result = PostedItems<InputResult>::Take(wParam);
            answers.push_back({result->text, result->endCode});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace input_test
