// Records handed on by token between windows of this process: a record lives as long as the window it is
// on its way to, and no record is left where no window will take it.
#include "shared/PostedMessage.h"

#include <gtest/gtest.h>

namespace {

struct Code {
    int value;
};

constexpr UINT kMessage = WM_APP + 7;

HWND MakeWindow() {
    return ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// The token of the next kMessage queued for `window`, 0 when none is.
uintptr_t NextToken(HWND window) {
    MSG msg;
    return ::PeekMessageW(&msg, window, kMessage, kMessage, PM_REMOVE) ? msg.wParam : 0;
}

TEST(PostedMessage, AForwardedRecordOutlivesTheWindowItCameThrough) {
    HWND slot = MakeWindow(), manager = MakeWindow();
    ASSERT_TRUE(slot && manager);
    ASSERT_TRUE(PostItemInWParam(slot, kMessage, std::make_unique<Code>(Code{5})));
    uintptr_t token = NextToken(slot);
    ASSERT_NE(0u, token);
    ASSERT_TRUE(ForwardPosted<Code>(manager, kMessage, token, 0, token));
    ::DestroyWindow(slot);
    // The next post of the kind frees the records of windows that went; the forwarded one is the
    // manager's now.
    ASSERT_TRUE(PostItemInWParam(manager, kMessage, std::make_unique<Code>(Code{6})));
    auto first = TakePosted<Code>(kMessage, NextToken(manager));
    auto second = TakePosted<Code>(kMessage, NextToken(manager));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(5, first->value);
    EXPECT_EQ(6, second->value);

    // A record still on its way to a window that goes is freed with it.
    HWND other = MakeWindow();
    ASSERT_TRUE(PostItemInWParam(other, kMessage, std::make_unique<Code>(Code{7})));
    ::DestroyWindow(other);
    ASSERT_TRUE(PostItemInWParam(manager, kMessage, std::make_unique<Code>(Code{8})));
    EXPECT_EQ(1u, PostedItems<Code>::Pending());
    EXPECT_EQ(8, TakePosted<Code>(kMessage, NextToken(manager))->value);
    ::DestroyWindow(manager);
}

TEST(PostedMessage, NoRecordIsLeftWhereNoWindowTakesIt) {
    HWND window = MakeWindow();
    ASSERT_TRUE(window);
    struct Case {
        const char* name;
        bool (*post)(HWND window);
    } cases[] = {
        {"a post to no window",
         [](HWND) { return PostItemInWParam(nullptr, kMessage, std::make_unique<Code>(Code{1})); }},
        {"a post in lParam to no window",
         [](HWND) { return PostItemInLParam(nullptr, kMessage, 0, std::make_unique<Code>(Code{1})); }},
        {"a forward to no window",
         [](HWND w) {
             PostItemInWParam(w, kMessage, std::make_unique<Code>(Code{1}));
             uintptr_t token = NextToken(w);
             return ForwardPosted<Code>(nullptr, kMessage, token, 0, token);
         }},
        {"a forward of a token that is not ours",
         [](HWND w) { return ForwardPosted<Code>(w, kMessage, 0x5EED, 0, 0x5EED); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.post(window));
        EXPECT_EQ(0u, PostedItems<Code>::Pending());
        EXPECT_EQ(0u, NextToken(window)) << "something was posted";
    }
    ::DestroyWindow(window);
}

} // namespace
