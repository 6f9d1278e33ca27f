// Window messages that carry a record of PostedItems.h: the sender posts the record's token, the receiver
// takes the record by it. Records pending for a window that no longer exists are freed at the next post of
// their kind, since Windows discards the messages of a destroyed window. Every record is posted to a
// window: a post to none would go to the thread's queue, where no window takes it.
#pragma once
#include "shared/PostedItems.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace posted_message_detail {

template <class T> void DropForDeadWindows() {
    PostedItems<T>::DropIf([](uintptr_t target) { return !::IsWindow(reinterpret_cast<HWND>(target)); });
}

} // namespace posted_message_detail

// Takes back the records still pending for windows that no longer exist: their messages went with the
// window, so that a sender whose record holds more than itself (a mailbox slot) can give it back.
template <class T> std::vector<std::unique_ptr<T>> TakeForDeadWindows() {
    return PostedItems<T>::TakeIf(
        [](uintptr_t target) { return !::IsWindow(reinterpret_cast<HWND>(target)); });
}

// Posts `message` to `to` with the record's token as wParam; the record is freed when the post fails or
// there is no window to post to.
template <class T> bool PostItemInWParam(HWND to, UINT message, std::unique_ptr<T> item, LPARAM lParam = 0) {
    posted_message_detail::DropForDeadWindows<T>();
    if (!to) return false;
    return PostedItems<T>::Post(std::move(item), reinterpret_cast<uintptr_t>(to), [&](uintptr_t token) {
        return ::PostMessageW(to, message, static_cast<WPARAM>(token), lParam) != FALSE;
    });
}

// Posts `message` to `to` with the record's token as lParam; the record is freed when the post fails or
// there is no window to post to.
template <class T> bool PostItemInLParam(HWND to, UINT message, WPARAM wParam, std::unique_ptr<T> item) {
    posted_message_detail::DropForDeadWindows<T>();
    if (!to) return false;
    return PostedItems<T>::Post(std::move(item), reinterpret_cast<uintptr_t>(to), [&](uintptr_t token) {
        return ::PostMessageW(to, message, wParam, static_cast<LPARAM>(token)) != FALSE;
    });
}

// The record of a token that arrived with `message`; null for a token that is not ours (another process
// posted the message) or already taken. The first refusal of each kind is logged.
template <class T> std::unique_ptr<T> TakePosted(UINT message, uintptr_t token) {
    std::unique_ptr<T> item = PostedItems<T>::Take(token);
    if (!item && token && PostedItems<T>::Refused() == 1) {
        wchar_t line[96];
        std::swprintf(line, 96, L"message 0x%04X: refused a record token that is not ours\n", message);
        ::OutputDebugStringW(line);
    }
    return item;
}

// Frees the record of a token that will not be delivered (a forward that failed, a drained queue).
template <class T> void DropPosted(uintptr_t token) { PostedItems<T>::Discard(token); }

// Passes a record's token on to `to` in `message` (wParam or lParam, as the token came): the record is
// registered for `to` now, so that the window it came through may go first. A token that is not pending
// (another process posted it) is not passed on; the record of one that cannot be posted is freed.
template <class T> bool ForwardPosted(HWND to, UINT message, WPARAM wParam, LPARAM lParam, uintptr_t token) {
    if (!to || !PostedItems<T>::Retarget(token, reinterpret_cast<uintptr_t>(to))) {
        DropPosted<T>(token);
        return false;
    }
    if (::PostMessageW(to, message, wParam, lParam)) return true;
    DropPosted<T>(token);
    return false;
}

// Sends `message` to `to` with the record's token as lParam; a record the receiver did not take is freed
// when the send returns.
template <class T> LRESULT SendItemInLParam(HWND to, UINT message, WPARAM wParam, std::unique_ptr<T> item) {
    uintptr_t token = PostedItems<T>::Add(std::move(item));
    LRESULT answer = ::SendMessageW(to, message, wParam, static_cast<LPARAM>(token));
    DropPosted<T>(token);
    return answer;
}
