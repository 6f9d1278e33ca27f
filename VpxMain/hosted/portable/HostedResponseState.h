// Whether a hosted program responds, and what the pendant does about one that does not. Windows' verdict is
// no proof that a program is dead: a busy program, or one that waits in a send to our held screen thread,
// looks the same, and ending it would lose the operator's work (the ladder editor's edits, its save's
// answer). So the pendant never ends one by itself: after a send to it failed, it sends it nothing more
// (each send would hold the screen thread for its bound) and keeps what it could not send; it probes it
// without waiting until it responds again, and then sends the latest of each state record it owes; it keeps
// the focus where it is meanwhile; and, when the operator needs the pendant and the program has not
// responded for long, it asks him whether to wait or to end it. Only his End closes it, and ends its process
// when it does not close. A slot closed around such a program lets it go only once the program is gone or
// responds again; till then the program is still tracked and may still be ended.
//
// The Win32 classes report the events and ask the queries; this unit keeps the state and the clock's
// arithmetic, and makes no call of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace hosted {

// Windows counts a thread as not responding once it has not taken its messages for 5 s (IsHungAppWindow;
// SendMessageTimeout with SMTO_ABORTIFHUNG then fails at once), and a thread that waits in a send of its own
// to a thread that does not take it counts so too. The pendant uses that measure both ways: it is the bound
// of a send to a hosted program (beyond it the program does not respond by the system's own measure), and
// for as long after our screen thread was held (a blocking exchange that takes no sent message) Windows'
// verdict on a program that sent to it meanwhile may be our own doing (VerdictCouldBeOurs). Measured under
// Wine on a loaded machine: the ladder editor, laying out its screen and menus after the shared-block record,
// took over 2 s before it took the next one.
inline constexpr uint32_t kNotRespondingMs = 5000;
// The bound of the check before the focus moves into or out of a docked program: the screen thread reads
// no input meanwhile.
inline constexpr uint32_t kFocusCheckMs = 500;
// How long a docked program must not have responded before the operator is asked, when he needs the
// pendant: longer than a save or a load of the ladder with a lost datagram or two.
inline constexpr uint64_t kAskAfterMs = 25000;
// After the operator's End: how long the program has to close itself before its process is ended.
inline constexpr uint64_t kEndCloseMs = 3000;

// Whether Windows' verdict that a program does not respond may be our own doing: our thread handles a
// message sent to it (whose sender may be the program itself), is held now, or was held less than
// kNotRespondingMs ago (`holdEndedMs`, 0 when never).
bool VerdictCouldBeOurs(bool insideSentMessage, bool heldNow, uint64_t holdEndedMs, uint64_t nowMs);

// The state records a program is owed when its sends went again, in the order they are normally sent:
// the save's result first (the editor takes no further write command without it), then language, layout,
// access level, activity, status and messages. Records of a moment (monitor data) are not owed.
std::span<const uint32_t> LadderEditorOwedOrder();
std::span<const uint32_t> UserProgramOwedOrder();

struct OwedRecord {
    uint32_t code = 0;
    std::vector<uint8_t> data;
    bool operator==(const OwedRecord&) const = default;
};

class HostedResponseState {
public:
    // Which records are owed, in their order (empty: none).
    void SetOwedOrder(std::span<const uint32_t> order) { m_order.assign(order.begin(), order.end()); }

    // Events.
    // A new program in the object: it responds, nothing is owed, chosen or closed.
    void Started();
    // It responded (a send, a check, the probe). true when its sends had been held back: the owed records
    // are due now (TakeOwed).
    bool Responded();
    // A bounded check went unanswered, or Windows counts it as not responding: the focus stays.
    void CheckFailed(uint64_t nowMs);
    // A bounded send of `code` went unanswered: nothing more is sent until it responds.
    void SendFailed(uint32_t code, uint64_t nowMs);
    // The probe went (false: it could not go, and goes again at the next tick), or came back.
    void ProbeSent(bool went) { m_probeOut = went; }
    bool ProbeReturned();
    // The operator's answers on the prompt: another while before he is asked again; End.
    void OperatorWaits(uint64_t nowMs);
    // false when there is nothing to end (it ended already, or an End runs).
    bool OperatorEnds(uint64_t nowMs);
    // The slot was closed or shows something else.
    void SlotClosed() { m_closed = true; }
    // It reported its end (the editor's TELA_EXIT, its window or its process gone). Nothing is ended then.
    void ReportedEnd() { m_ended = true; }
    // The End was carried out: its process was ended.
    void Ended() {
        m_ended = true;
        m_ending = false;
    }

    // Queries.
    bool Responds() const { return m_silentSinceMs == 0; }
    bool SendsHeldBack() const { return m_sendsHeldBack; }
    bool MaySend() const { return !m_sendsHeldBack && !m_ended; }
    // Whether the focus may move into or out of its window without waiting on it.
    bool FocusMayMove() const { return Responds(); }
    bool ProbeDue() const { return !Responds() && !m_probeOut && !m_ended; }
    bool ProbeOut() const { return m_probeOut; }
    // Whether the operator, who needs the pendant now, is to be asked about it.
    bool AskOperatorNow(uint64_t nowMs) const;
    bool Ending() const { return m_ending; }
    // Whether the End is to be carried out now: chosen kEndCloseMs ago, and no end reported meanwhile.
    bool EndNow(uint64_t nowMs) const { return m_ending && !m_ended && nowMs - m_endChosenMs >= kEndCloseMs; }
    bool EndedByItself() const { return m_ended; }
    bool Closed() const { return m_closed; }
    // Whether its window and process are to be kept after the slot closed: it does not respond (and may
    // still have to be ended), or an End runs.
    bool KeepProgram() const { return !m_ended && (!Responds() || m_ending); }
    // Whether the closed slot may let the object go now.
    bool ReleaseNow() const { return m_closed && !KeepProgram(); }
    uint32_t FailedCode() const { return m_failedCode; }

    // Owed records. A record that could not go is kept, the latest of each code in the order.
    void Owe(uint32_t code, const uint8_t* data, size_t length);
    bool Owes(uint32_t code) const { return m_owed.count(code) != 0; }
    // The owed records in their order, once.
    std::vector<OwedRecord> TakeOwed();

private:
    std::vector<uint32_t> m_order;
    std::map<uint32_t, std::vector<uint8_t>> m_owed;
    uint64_t m_silentSinceMs = 0; // 0 while it responds
    uint64_t m_askAfterMs = 0;    // the operator is not asked before this
    uint64_t m_endChosenMs = 0;
    uint32_t m_failedCode = 0; // the record whose send failed, named when the operator ends it
    bool m_sendsHeldBack = false;
    bool m_probeOut = false;
    bool m_ending = false;
    bool m_ended = false;
    bool m_closed = false;
};

} // namespace hosted
