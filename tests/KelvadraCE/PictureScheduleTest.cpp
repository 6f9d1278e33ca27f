// When the editor's picture is drawn: after a burst, while a stream goes on, and after a drawing that
// gave way. Each case is a list of events at given milliseconds and the step expected at each Due.
#include <gtest/gtest.h>

#include "KelvadraCE/portable/PictureSchedule.h"

#include <string>
#include <vector>

namespace {

using Step = PictureSchedule::Step;
using std::chrono::milliseconds;

struct Event {
    enum Kind { Handled, Due, Drawn } kind;
    int at;      // ms
    int took;    // Drawn: ms
    Step expect; // Due
};

Event HandledAt(int at) { return {Event::Handled, at, 0, {}}; }
Event DrawnAt(int at, int took) { return {Event::Drawn, at, took, {}}; }
Event DueAt(int at, Step expect) { return {Event::Due, at, 0, expect}; }
Step Wait(int ms) { return {Step::Wait, milliseconds(ms), false}; }
const Step kDrawGivingWay{Step::Draw, {}, true};
const Step kDrawWhole{Step::Draw, {}, false};
const Step kNothing{};

// Handled every ms from `from` to `to` (inclusive), as a neighbour's stream of sends arrives.
void Stream(std::vector<Event>& events, int from, int to) {
    for (int t = from; t <= to; ++t) events.push_back(HandledAt(t));
}

std::string Describe(const Step& s) {
    switch (s.kind) {
    case Step::Wait:
        return "wait " + std::to_string(std::chrono::duration_cast<milliseconds>(s.wait).count()) + " ms";
    case Step::Draw:
        return s.giveWay ? "draw, giving way" : "draw whole";
    default:
        return "nothing";
    }
}

// Runs the events in order; the first Due whose step differs names the case and its time.
void SequenceIs(const char* name, const std::vector<Event>& events) {
    PictureSchedule schedule;
    const PictureSchedule::Clock::time_point zero{};
    for (const Event& e : events) {
        const auto at = zero + milliseconds(e.at);
        if (e.kind == Event::Handled) schedule.Handled(at);
        if (e.kind == Event::Drawn) schedule.Drawn(milliseconds(e.took));
        if (e.kind != Event::Due) continue;
        const Step got = schedule.Due(at);
        if (!(got == e.expect)) {
            ADD_FAILURE() << name << ": at " << e.at << " ms " << Describe(got) << ", expected "
                          << Describe(e.expect);
            return;
        }
    }
}

TEST(PictureSchedule, DrawsOnceTheThreadIsQuiet) {
    SequenceIs("nothing handled, nothing owed", {DueAt(10, kNothing)});
    SequenceIs("one message", {HandledAt(0), DueAt(10, kDrawGivingWay), DrawnAt(12, 2), DueAt(30, kNothing)});
    SequenceIs("a burst waits for its end", {HandledAt(0), HandledAt(4), HandledAt(9), DueAt(10, Wait(9)),
                                             HandledAt(15), DueAt(19, Wait(6)), DueAt(25, kDrawGivingWay)});
    SequenceIs("a drawing that gave way stays owed", {HandledAt(0), DueAt(10, kDrawGivingWay), HandledAt(11),
                                                      DueAt(20, Wait(1)), DueAt(21, kDrawGivingWay)});
}

TEST(PictureSchedule, AStreamGetsAWholePictureNowAndThen) {
    std::vector<Event> events;
    Stream(events, 0, 100);
    events.push_back(DueAt(100, Wait(10)));
    Stream(events, 101, 249);
    events.push_back(DueAt(249, Wait(10)));
    events.push_back(DueAt(250, kDrawWhole));
    events.push_back(DrawnAt(250, 5));
    // A short drawing: the next whole one after the longest wait again.
    Stream(events, 251, 500);
    events.push_back(DueAt(500, Wait(10)));
    events.push_back(DueAt(501, kDrawWhole));
    SequenceIs("short drawings", events);

    events.clear();
    Stream(events, 0, 250);
    events.push_back(DueAt(250, kDrawWhole));
    events.push_back(DrawnAt(330, 80));
    // An 80 ms drawing: the next whole one waits 720 ms, so that drawing takes a tenth of the thread.
    Stream(events, 331, 1050);
    events.push_back(DueAt(1050, Wait(10)));
    events.push_back(DueAt(1051, kDrawWhole));
    SequenceIs("long drawings", events);
}

} // namespace
