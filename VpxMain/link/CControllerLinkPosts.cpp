// The controller link's posts to the screen: the controller records, the link events and the lamp window's
// wake, each handed to the owed posts (COwedPosts), which posts it at once or, behind what the screen's
// queue refused, through the driver thread. No link thread ever waits or sleeps for the screen's queue.
#include "VpxMain/link/CControllerLink.h"

#include "VpxMain/base/PendantTrace.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/link/portable/LinkMessage.h"
#include "shared/PostedMessage.h"

#include <algorithm>

namespace {

// The driver's longest sleep with nothing owed; a post that becomes owed wakes it.
constexpr DWORD kDriverIdleMs = 1000;
// How often a stop is ordered again while the driver has not returned yet.
constexpr DWORD kStopRepeatMs = 100;

// A refused post of a window that still exists is refused; one of a window gone is given up.
PostOutcome Outcome(bool posted, HWND target) {
    if (posted) return PostOutcome::kTaken;
    return target && IsWindow(target) ? PostOutcome::kRefused : PostOutcome::kGone;
}

} // namespace

PostOutcome CControllerLink::CScreenPoster::Post(const OwedPost& post) {
    if (post.kind == OwedPost::kLampWake) {
        CLinkUiWnd* window = m_link.m_lampWindow.load();
        if (!window) return PostOutcome::kGone;
        return Outcome(window->PostLampWake(), window->GetSafeHwnd());
    }
    HWND target = m_link.m_target.load();
    if (!target) return PostOutcome::kGone;
    if (post.kind == OwedPost::kRecord)
        return Outcome(PostSlot(target, static_cast<uint16_t>(post.code), static_cast<int>(post.value)),
                       target);
    // The event travels as a token of this process: one that another program posts is not acted on.
    const bool posted = PostItemInLParam(
        target, WM_LINK_EVENT, post.code,
        std::make_unique<PostedLinkEvent>(PostedLinkEvent{post.code, post.value, post.text}));
    return Outcome(posted, target);
}

void CControllerLink::CScreenPoster::GiveUp(const OwedPost& post) {
    if (post.kind == OwedPost::kRecord) m_link.m_mailbox.Free(static_cast<int>(post.value));
    // An order's event opens its gate again: the next order of its kind is posted.
    if (post.kind == OwedPost::kEvent) m_link.m_eventGate.Take(post.code, post.value);
}

// False when the post was given up: no window is there to take it.
bool CControllerLink::HandToScreen(OwedPost post) {
    const COwedPosts::Handed handed = m_owedPosts.Hand(std::move(post), LinkClockUs());
    if (handed == COwedPosts::Handed::kOwed) m_postWake.Signal();
    return handed != COwedPosts::Handed::kGivenUp;
}

bool CControllerLink::PostLinkEvent(uint32_t event, intptr_t value, const wchar_t* text) {
    // Written before the post, so that the trace has it ahead of the window's taking of the event.
    if (m_target.load() && PendantTraceOn()) TraceEventPosted(event, value);
    return HandToScreen({OwedPost::kEvent, event, value, text ? text : L""});
}

// Posts WM_LINK_COMMAND with the token of the slot: the message carries the token, not the slot, so that
// one another program posts names no record and each record is handled once, by the message posted for it.
// Never without a window: the post would go to this thread's queue, where no window takes it.
bool CControllerLink::PostSlot(HWND target, uint16_t code, int slot) {
    if (!target) return false;
    return PostedItems<PostedLinkCommand>::Post(std::make_unique<PostedLinkCommand>(PostedLinkCommand{slot}),
                                                reinterpret_cast<uintptr_t>(target), [&](uintptr_t token) {
                                                    return PostMessageW(target, WM_LINK_COMMAND, code,
                                                                        static_cast<LPARAM>(token)) != 0;
                                                });
}

void CControllerLink::PostLinkCommand(const uint8_t* record) {
    if (IsDisconnecting()) return;
    // A record whose message went with a layout window that was destroyed before it took it gives its slot
    // back: nobody else will.
    for (const auto& lost : TakeForDeadWindows<PostedLinkCommand>()) m_mailbox.Free(lost->slot);
    const int slot = m_mailbox.Store(record);
    if (slot < 0) return; // the dispatcher holds its orders while no slot is free (MailboxHoldsOrders)
    const uint16_t code = ReadU16(record + 2);
    // Paired with the layout window's "handled" line: a test waits until every posted command was handled.
    // The controller's order was echoed already: a post the window's queue refuses (on Windows a queue
    // takes 10,000 posted messages, and other programs' posts count) is owed, the slot kept, until taken.
    TracePosted(code, slot);
    HandToScreen({OwedPost::kRecord, code, slot, {}});
}

DWORD WINAPI CControllerLink::PostDriverEntry(void* link) {
    return static_cast<CControllerLink*>(link)->RunPostDriver();
}

// The driver: sleeps until the owed posts' due time (or a post becomes owed) and posts them again, until
// the link's stop.
DWORD CControllerLink::RunPostDriver() {
    while (m_postDriverRun) {
        const uint64_t due = m_owedPosts.Drive(LinkClockUs());
        const uint64_t now = LinkClockUs();
        DWORD waitMs = kDriverIdleMs;
        if (due != COwedPosts::kNothingOwed)
            waitMs = due > now
                         ? static_cast<DWORD>(std::min<uint64_t>((due - now + 999) / 1000, kDriverIdleMs))
                         : 0;
        if (m_postDriverRun) m_postWake.Wait(waitMs);
    }
    return 0;
}

void CControllerLink::StartPostDriver() {
    m_owedPosts.GiveUpAll();
    m_postDriverRun = true;
    m_postDriver = CreateThread(nullptr, 0, PostDriverEntry, this, 0, nullptr);
}

// The driver is joined, never killed: its wait ends on the stop's wake-up. What is still owed is given up
// once no window is left to take it.
void CControllerLink::StopPostDriver() {
    m_postDriverRun = false;
    if (m_postDriver) {
        m_postWake.Signal();
        while (WaitForSingleObject(m_postDriver, kStopRepeatMs) == WAIT_TIMEOUT) m_postWake.Signal();
        CloseHandle(m_postDriver);
        m_postDriver = nullptr;
    }
    m_owedPosts.GiveUpAll();
}
