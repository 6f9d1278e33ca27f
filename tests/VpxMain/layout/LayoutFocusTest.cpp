// The layout window's focus rules against a scripted screen: which area a request, a resolution or the
// area key leads to, what each component is told on the way, and the entry word the general area gets.
#include "VpxMain/layout/portable/CLayoutFocus.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// What the screen shows: the area table and the components' states.
class ScriptedScreen : public IFocusAreaTable, public IFocusScreenState {
public:
    // Area numbers as used here: 0 main menu, 1 pull-down menu, 2 status area, 3 general area, 4
    // message area, 5 launcher bar, 6 simple menu. 8 is not in the set: as a current area it means
    // that nothing holds the focus.
    std::set<int> present = {0, 1, 2, 3, 4, 5, 6, 7};
    // Areas 2, 5 and 7 have a record but cannot take the focus. This separates an area that is
    // missing from one that is merely unfit.
    std::set<int> focusable = {0, 1, 3, 4, 6};
    bool mainMenuShown = true;
    bool generalVisible = true;
    // Visibility alone does not qualify the general area: with this false, the resolution and the
    // area key go past it even though generalVisible is true.
    bool liveContent = true;
    bool ifPanel = false;
    bool ifPanelVisible = false;
    bool messages = false;

    bool HasArea(int area) override { return present.count(area) != 0; }
    bool IsFocusable(int area) override { return focusable.count(area) != 0; }
    bool IsMainMenuShown() override { return mainMenuShown && present.count(0); }
    bool IsGeneralAreaVisible() override { return generalVisible; }
    bool HasLiveContentWindow() override { return liveContent; }
    bool HasIfPanel() override { return ifPanel; }
    // A panel must exist before it can be visible, so tests that want it shown set both flags.
    bool IsIfPanelVisible() override { return ifPanel && ifPanelVisible; }
    bool HasActiveMessages() override { return messages; }
};

// The main dialog's state and the key modes it is told.
class ScriptedOwner : public IFocusOwnerState, public IFocusKeyModes {
public:
    bool present = true;
    uint32_t flags = 0;
    bool lock = false;
    bool reduced = false;
    uint8_t layoutFlags = 0;
    int areaKeyMode = 3;
    // Modes are kept in the order they were asked for. An empty list shows that no area really
    // took the focus, or that the lock held the mode back.
    std::vector<int> keyModes;

    bool HasOwner() override { return present; }
    uint32_t StateFlags() override { return flags; }
    bool MessageLock() override { return lock; }
    bool IsReducedMenu() override { return reduced; }
    uint8_t LayoutFlags() override { return layoutFlags; }
    void SelectKeyMode(int mode) override { keyModes.push_back(mode); }
    int GetAreaKeyMode() override { return areaKeyMode; }
};

// The components taking and giving up the focus, recorded as "enter N" and "leave N".
class RecordingComponents : public IFocusMenus, public IFocusGeneralPlace, public IFocusMessages {
public:
    // A value other than 0 makes the general area refuse to give up the focus. SetFocusArea hands
    // the value back to its caller, while FocusNextArea turns it into -1.
    int generalRefuses = 0;
    std::vector<std::string> calls;
    // Entering and leaving the general area both append here, so a test that expects a single word
    // must cause only one of the two calls.
    std::vector<uint16_t> entryWords;

    void ActivateMainMenu() override { calls.push_back("enter 0"); }
    void DeactivateMainMenu() override { calls.push_back("leave 0"); }
    // The number after the slash is the activate argument: "enter 1/0" when the menu is only told
    // of a request, "enter 1/1" when it takes the focus.
    void ActivatePulldown(int activate) override { calls.push_back("enter 1/" + std::to_string(activate)); }
    void DeactivatePulldown() override { calls.push_back("leave 1"); }
    void ClearPulldownAnswer() override { calls.push_back("pulldown answer 0"); }
    void ActivateSimpleMenu() override { calls.push_back("enter 6"); }
    void CloseSimpleMenu() override { calls.push_back("close 6"); }
    void ActivateIfPanel() override { calls.push_back("enter panel"); }
    void DeactivateIfPanel() override { calls.push_back("leave panel"); }
    void CancelIfPanelValueInput() override { calls.push_back("panel cancel"); }
    int EnterGeneralArea(uint16_t word) override {
        calls.push_back("enter 3");
        entryWords.push_back(word);
        return 0;
    }
    int LeaveGeneralArea(uint16_t word) override {
        calls.push_back("leave 3");
        entryWords.push_back(word);
        return generalRefuses;
    }
    void ActivateMessageArea() override { calls.push_back("enter 4"); }
    void DeactivateMessageArea() override { calls.push_back("leave 4"); }
    // Nothing is recorded, so the call lists in the tests say nothing about this notification.
    void NotifyAlertDialog() override {}
};

using Calls = std::vector<std::string>;

// googletest builds a fresh fixture for each test, so settings do not carry over between tests.
// Within one test they do: a later block sees what an earlier one left in screen, owner and
// components. focus is declared last because it is built from the three objects above it.
struct Focus : ::testing::Test {
    ScriptedScreen screen;
    ScriptedOwner owner;
    RecordingComponents components;
    CLayoutFocus focus{{screen, screen, owner, owner, components, components, components}};
    // The records are cleared after the area is set, so a test sees only what its own step causes.
    // The settings and the pull-down skip are not reset here, which is why tests call
    // SetPulldownSkip after Start.
    void Start(int area) {
        focus.SetCurrentArea(area);
        components.calls.clear();
        owner.keyModes.clear();
        components.entryWords.clear();
    }
};

// The result does not tell whether the focus moved. From 8, a request for 0 gives -1 although the
// current area becomes 0; from 0, a request for 3 gives 0. Each case therefore checks result,
// current area and calls separately.
TEST_F(Focus, RequestsMoveTheFocusLeavingTheOldAreaFirst) {
    struct Case {
        const char* what;
        int from;
        int request;
        int result;
        int current;
        Calls calls;
    };
    // The order inside a call list counts: the old area is left before the new one is entered,
    // since a refusal must still be able to stop the change.
    const Case cases[] = {
        {"from nothing", 8, 0, -1, 0, {"enter 0"}},
        {"the same area is entered again", 0, 0, -1, 0, {"enter 0"}},
        {"menu to general area", 0, 3, 0, 3, {"leave 0", "enter 3"}},
        {"8 stands for the general area", 4, 8, 0, 3, {"leave 4", "enter 3"}},
        {"general area to message area", 3, 4, 0, 4, {"leave 3", "enter 4"}},
        {"the status area never", 0, 2, -1, 0, {}},
        {"the pull-down menu while it is skipped", 0, 1, -1, 0, {"enter 1/0"}},
    };
    for (const Case& c : cases) {
        Start(c.from);
        EXPECT_EQ(focus.SetFocusArea(c.request), c.result) << c.what;
        EXPECT_EQ(focus.GetCurrentArea(), c.current) << c.what;
        EXPECT_EQ(components.calls, c.calls) << c.what;
    }
}

TEST_F(Focus, TheGeneralAreaGetsTheEntryWordAndMayRefuseToLetGo) {
    Start(0);
    focus.SetFocusArea(3);
    EXPECT_EQ(components.entryWords, std::vector<uint16_t>{kEntryExplicit});
    // An explicit leave tells the general area so; a refusal keeps the new area from being entered.
    components.generalRefuses = 5;
    Start(3);
    EXPECT_EQ(focus.SetFocusArea(0), 5);
    EXPECT_EQ(components.calls, (Calls{"leave 3"}));
    EXPECT_EQ(components.entryWords, std::vector<uint16_t>{kEntryExplicit});
    // After the refusal no entry word is left pending, so a later entry cannot pick up the bit of
    // this request.
    EXPECT_EQ(focus.GetEntryWord(), 0);
    // Input while an instruction request holds the area: the entry carries 0x4000.
    components.generalRefuses = 0;
    owner.flags = kStateInput;
    owner.layoutFlags = kLayoutFlag1 | kLayoutFlag2;
    // The general area already holds the focus, so it is entered again without being left, and the
    // single word comes from the entry. The key mode 3 is the owner's areaKeyMode.
    Start(3);
    EXPECT_EQ(focus.SetFocusArea(3), 0) << "allowed although busy: the layout-flag case gives 0";
    EXPECT_EQ(components.entryWords, std::vector<uint16_t>{kEntryExplicit | kEntryInputLayout});
    EXPECT_EQ(owner.keyModes, std::vector<int>{3});
}

TEST_F(Focus, UnderTheMessageLockOrWhileBusyTheComponentIsOnlyTold) {
    owner.lock = true;
    Start(3);
    EXPECT_EQ(focus.SetFocusArea(0), -1);
    EXPECT_EQ(focus.GetCurrentArea(), 3);
    // The general area is not told to leave, because it keeps the focus; the menu only hears of
    // the request.
    EXPECT_EQ(components.calls, (Calls{"enter 0"}));
    EXPECT_TRUE(owner.keyModes.empty()) << "told without taking the focus: no key mode";
    // The lock also sends the resolution to the message area.
    focus.ResolveFocusArea(0);
    EXPECT_EQ(focus.GetCurrentArea(), 4);

    // Busy with input: refused, marked 0x8000, and the focus resolved towards the general area.
    owner.lock = false;
    owner.flags = kStateInput;
    screen.generalVisible = false;
    screen.mainMenuShown = false;
    // The request first tells the menu, giving "enter 0", and is refused. The resolution then
    // finds the general area invisible, the menu hidden and no active messages, so it leaves 4 and
    // gives the focus to the pull-down menu with "enter 1/1".
    Start(4);
    EXPECT_EQ(focus.SetFocusArea(0), -1);
    EXPECT_EQ(focus.GetCurrentArea(), 1) << "neither menu nor general area can take it: the pull-down menu";
    EXPECT_EQ(components.calls, (Calls{"enter 0", "leave 4", "enter 1/1"}));

    // Busy with the interface panel open: a request for the pull-down menu cancels the panel's entry.
    owner.flags = kStateBusy;
    screen.ifPanel = screen.ifPanelVisible = true;
    Start(3);
    focus.SetPulldownSkip(0);
    EXPECT_EQ(focus.SetFocusArea(1), -1);
    // Only the first call is checked: the panel's value input must be cancelled before anything
    // else happens. What follows is left open here.
    EXPECT_EQ(components.calls.front(), "panel cancel");
}

TEST_F(Focus, ResolutionTakesTheNearestAreaThatCanHoldTheFocus) {
    struct Case {
        const char* what;
        int wanted;
        bool menuShown, generalVisible, live, messages;
        int skip;
        int chosen;
    };
    // The skip decides between the last two choices. With menu and general area unfit and messages
    // active, skip 1 leads to the message area and skip 0 to the pull-down menu; without messages
    // it is the pull-down menu even with skip 1.
    const Case cases[] = {
        {"menu shown", 0, true, true, true, false, 1, 0},
        {"menu hidden: the general area", 0, false, true, true, false, 1, 3},
        {"general area with a live window", 3, true, true, true, false, 1, 3},
        {"general area without a live window: the menu", 3, true, true, false, false, 1, 0},
        {"neither, messages and skip: the message area", 3, false, false, false, true, 1, 4},
        {"neither, no messages: the pull-down menu", 0, false, true, false, false, 1, 1},
        {"neither, messages but no skip: the pull-down menu", 0, false, false, true, true, 0, 1},
        {"the status area is not focusable: as the menu", 2, true, true, true, false, 1, 0},
        {"the message area as it is", 4, true, true, true, false, 1, 4},
    };
    for (const Case& c : cases) {
        screen.mainMenuShown = c.menuShown;
        screen.generalVisible = c.generalVisible;
        screen.liveContent = c.live;
        screen.messages = c.messages;
        // Starting from 8 means that there is nothing to leave and that no wanted area is already
        // the current one, so each case shows the choice alone.
        Start(8);
        focus.SetPulldownSkip(c.skip);
        focus.ResolveFocusArea(c.wanted);
        EXPECT_EQ(focus.GetCurrentArea(), c.chosen) << c.what;
    }
    // Without a general area the menu has no second try.
    screen.present.erase(3);
    screen.mainMenuShown = false;
    Start(8);
    focus.ResolveFocusArea(0);
    EXPECT_EQ(focus.GetCurrentArea(), 1);
    // A wanted area without a record changes nothing.
    Start(4);
    focus.ResolveFocusArea(3);
    EXPECT_EQ(focus.GetCurrentArea(), 4);
    EXPECT_TRUE(components.calls.empty());
}

// Compare with SetFocusArea, where a request for the current menu enters it again. Here the menu
// gets no call at all, while the general area is entered once more without a leave.
TEST_F(Focus, ResolutionOntoTheCurrentAreaOnlyReentersTheGeneralArea) {
    Start(3);
    focus.ResolveFocusArea(3);
    EXPECT_EQ(components.calls, (Calls{"enter 3"}));
    Start(0);
    focus.ResolveFocusArea(0);
    EXPECT_TRUE(components.calls.empty());
    // From an area that does not hold the focus (the launcher bar) nothing is left.
    Start(5);
    focus.ResolveFocusArea(0);
    EXPECT_EQ(components.calls, (Calls{"enter 0"}));
}

TEST_F(Focus, TheAreaKeyCyclesOverTheAreasThatCanTakeTheFocus) {
    struct Case {
        const char* what;
        int from;
        bool messages, menuShown, live;
        int skip;
        int next;
    };
    // From 0 with skip 1 the search passes over 1, finds 2 not focusable and takes 3. In the last
    // case it starts at 4, passes the hidden menu, uses up the skip at 1, rejects 3 and 4, and
    // takes 1 on the second round. Area 6 is focusable in the scripted screen, yet the cycle does
    // not stop there.
    const Case cases[] = {
        {"menu to general area, pull-down passed over once", 0, false, true, true, 1, 3},
        {"menu to pull-down without the skip", 0, false, true, true, 0, 1},
        {"general area to message area", 3, true, true, true, 1, 4},
        {"general area past the silent message area to the menu", 3, false, true, true, 1, 0},
        {"never the status area, launchers or the simple menu", 4, false, true, true, 1, 0},
        {"hidden menu and dead general area: back round to the pull-down", 4, false, false, false, 1, 1},
    };
    for (const Case& c : cases) {
        screen.messages = c.messages;
        screen.mainMenuShown = c.menuShown;
        screen.liveContent = c.live;
        Start(c.from);
        focus.SetPulldownSkip(c.skip);
        EXPECT_EQ(focus.FocusNextArea(), 0) << c.what;
        EXPECT_EQ(focus.GetCurrentArea(), c.next) << c.what;
    }
    // The general area's entry says it came by cycling.
    screen.messages = false;
    screen.mainMenuShown = true;
    screen.liveContent = true;
    Start(0);
    focus.SetPulldownSkip(1);
    focus.FocusNextArea();
    EXPECT_EQ(components.entryWords, std::vector<uint16_t>{kEntryCycled});
    // Nothing to leave: nothing happens; an area that will not let go stops the cycle.
    Start(8);
    // A result of 0 also covers the case where nothing moved, so callers cannot read it as proof
    // of a new area.
    EXPECT_EQ(focus.FocusNextArea(), 0);
    EXPECT_TRUE(components.calls.empty());
    components.generalRefuses = 1;
    Start(3);
    EXPECT_EQ(focus.FocusNextArea(), -1);
    EXPECT_EQ(focus.GetCurrentArea(), 3);
}

TEST_F(Focus, EnteringSelectsTheKeyModeOfTheArea) {
    struct Case {
        int area;
        bool reduced, lock;
        std::vector<int> modes;
    };
    const Case cases[] = {
        {0, false, false, {0}}, {1, false, false, {0}}, {3, false, false, {3}}, {3, true, false, {3}},
        {4, false, false, {0}}, {4, false, true, {}},   {6, false, false, {0}},
    };
    // The value differs from the fixed mode 3 on purpose of telling them apart: with the reduced
    // menu the general area selects 3, otherwise the mode comes from GetAreaKeyMode and is 4.
    owner.areaKeyMode = 4;
    for (const Case& c : cases) {
        owner.reduced = c.reduced;
        owner.lock = c.lock;
        Start(8);
        EXPECT_EQ(focus.EnterArea(c.area, 1, 0), 0) << c.area;
        std::vector<int> expected = c.modes;
        // This replaces the 3 in the table's plain row for the general area by the scripted mode;
        // the row with the reduced menu keeps its 3.
        if (c.area == 3 && !c.reduced) expected = {4};
        EXPECT_EQ(owner.keyModes, expected) << c.area;
    }
    for (int area : {2, 5, 7, 8}) EXPECT_EQ(focus.EnterArea(area, 1, 0), -1) << area;
    // The interface panel stands in for the general area, with key mode 1.
    screen.ifPanel = screen.ifPanelVisible = true;
    owner.lock = false;
    Start(8);
    focus.EnterArea(3, 0, 0);
    EXPECT_EQ(components.calls, (Calls{"enter panel"}));
    EXPECT_EQ(owner.keyModes, std::vector<int>{1});
}

TEST_F(Focus, LeavingTellsEachComponent) {
    struct Case {
        int area;
        int result;
        Calls calls;
    };
    // Leaving 8 succeeds without any call, because nothing holds the focus. Areas 2, 5 and 7
    // cannot hold it, and leaving them gives -1. The pull-down menu needs two steps: its answer is
    // cleared after it is deactivated.
    const Case cases[] = {
        {0, 0, {"leave 0"}}, {1, 0, {"leave 1", "pulldown answer 0"}},
        {3, 0, {"leave 3"}}, {4, 0, {"leave 4"}},
        {6, 0, {"close 6"}}, {8, 0, {}},
        {2, -1, {}},         {5, -1, {}},
        {7, -1, {}},
    };
    for (const Case& c : cases) {
        Start(c.area);
        EXPECT_EQ(focus.LeaveArea(c.area, 0), c.result) << c.area;
        EXPECT_EQ(components.calls, c.calls) << c.area;
    }
    // Under the message lock the general area is left as if explicitly.
    owner.lock = true;
    Start(3);
    focus.LeaveArea(3, 0);
    EXPECT_EQ(components.entryWords, std::vector<uint16_t>{kEntryExplicit});
}

TEST_F(Focus, WithoutAnOwnerNothingMoves) {
    owner.present = false;
    Start(0);
    // The missing owner is noticed before the menu is left, so the request fails as a whole and no
    // component is told anything.
    EXPECT_EQ(focus.SetFocusArea(3), -1);
    EXPECT_TRUE(components.calls.empty());
}

} // namespace
