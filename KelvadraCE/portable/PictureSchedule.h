// When the editor draws its picture for the host (CDockedPicture): once the thread has handled nothing for
// a short while, so that a burst of messages gets one picture at its end; and, while messages keep coming,
// all the same once the picture has waited long enough, but never for more than a tenth of a busy thread.
// The times are handed in, so that the rules are checked without a clock.
#pragma once
#include <chrono>

class PictureSchedule {
public:
    using Clock = std::chrono::steady_clock;

    // How long the thread must have been quiet before a picture.
    static constexpr Clock::duration kQuiet = std::chrono::milliseconds(10);
    // While messages keep coming, a picture that has waited this long is drawn all the same, ...
    static constexpr Clock::duration kLongestWait = std::chrono::milliseconds(250);
    // ... or this many times as long as the last drawing took, if that is longer. Measured under Wine on a
    // loaded machine: a drawing of the editor took 20 to 70 ms, and a neighbour's stream of records with a
    // picture after every 10 ms kept the thread drawing for 42 s of a minute.
    static constexpr int kWaitPerDrawing = 9;

    struct Step {
        enum Kind { Nothing, Wait, Draw } kind = Nothing;
        Clock::duration wait{}; // Wait: ask again after this long
        bool giveWay = false;   // Draw: the drawing ends unfinished when a message arrives meanwhile
        friend bool operator==(const Step&, const Step&) = default;
    };

    // The thread handled a message: a picture is owed.
    void Handled(Clock::time_point now);
    // What to do now about the picture owed.
    Step Due(Clock::time_point now) const;
    // A whole drawing (or none needed): nothing is owed any more.
    void Drawn(Clock::duration took);
    void Forget() { m_owed = false; }

private:
    bool m_owed = false;
    Clock::time_point m_owedSince{}, m_lastHandled{};
    Clock::duration m_lastDrawing{};
};
