// The editor's menu tables: what each state shows, what each palette command does, where the menus lie
// and that every look property reaches a store that keeps it.
#include <gtest/gtest.h>

#include "KelvadraCE/portable/ControlMembers.h"
#include "KelvadraCE/portable/EditorMenus.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

using namespace editor_menus;
using Ids = std::vector<int32_t>;

// Compares the results of the editor_menus functions with literal values, so no window or control
// takes part. Four tests cover visibility per state, the palette rows, the geometry and the look
// properties, mostly as case tables walked in a loop. The flag given to MenuState and
// MainMenuGeometry is true for edit and false for preview. The tests share no state and can run in
// any order.
TEST(EditorMenus, ItemsShownInEachState) {
    EXPECT_EQ(ShownTopItems(MenuState(false)), (Ids{100, 200, 400, 500, 600}));
    EXPECT_EQ(ShownTopItems(MenuState(true)), (Ids{100, 200, 400, 600}));
    struct Case {
        int32_t top;
        bool edit;
        Ids items;
    };
    // The lists are compared in order, so 210 must stand between 204 and 207. Edit drops 208 and
    // 209 from menu 200, and 402 and 403 from menu 400. Menu 500 is shown in preview although its
    // own list is empty.
    const Case cases[] = {
        {100, false, {103, 104, 105, 107, 111, 112, 113, 114, 115, 116}},
        {100, true, {101, 102, 108, 109, 110}},
        {200, false, {201, 203, 204, 210, 207, 208, 209}},
        {200, true, {201, 203, 204, 210, 207}},
        {400, false, {402, 403, 411, 412, 413, 424, 425, 426}},
        {400, true, {411, 412, 413, 424, 425, 426}},
        {500, false, {}},
        {600, true, {502}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << (c.edit ? " edit" : " preview"));
        EXPECT_EQ(ShownSubItems(c.top, MenuState(c.edit)), c.items);
    }
}

TEST(EditorMenus, PaletteCommands) {
    struct Case {
        int32_t command, entry;
        uint16_t text;
        PaletteAction action;
        int32_t member, titleIcon;
    };
    // A member of 0 marks a command that calls nothing on the control, as 2801 and 2802 do. 2803
    // names a member although its action is not CallMember.
    const Case cases[] = {
        {2001, 1, 500, PaletteAction::CallMember, rqd32_member::SetStrParts, 144},
        {2004, 1, 503, PaletteAction::CallMember, rqd32_member::SetTmrParts, 141},
        {2006, 1, 505, PaletteAction::CallMember, rqd32_member::SetOutParts, 143},
        {2403, 5, 581, PaletteAction::CallMember, rqd32_member::SetBinParts, 146},
        {2502, 6, 736, PaletteAction::CallMember, rqd32_member::SetModeInputRelayName, 0},
        {2703, 8, 730, PaletteAction::CallMember, rqd32_member::SetModeDelParts, 0},
        {2801, 9, 716, PaletteAction::ApplyLine, 0, 0},
        {2802, 9, 717, PaletteAction::LeaveEdit, 0, 0},
        {2803, 9, 718, PaletteAction::ResetMode, rqd32_member::ResetMode, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const PaletteRow* row = FindPaletteRow(c.command);
        // The row is dereferenced below, so a missing one has to end the test here.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->entry, c.entry);
        EXPECT_EQ(row->text, c.text);
        EXPECT_EQ(row->action, c.action);
        EXPECT_EQ(row->member, c.member);
        EXPECT_EQ(row->titleIcon, c.titleIcon);
    }
    // The unknown numbers sit at the edges: 2000 is just before 2001, 2402 just before 2403, 2804
    // just after 2803, and 101 belongs to the main menu.
    for (const int32_t unknown : {0, 2000, 2402, 2804, 101})
        EXPECT_EQ(FindPaletteRow(unknown), nullptr) << unknown;

    // Every bar entry opens a drop-down, and no command is listed twice.
    std::set<int32_t> entries, commands;
    for (const auto& row : PaletteRows()) {
        entries.insert(row.entry);
        EXPECT_TRUE(commands.insert(row.command).second) << row.command;
    }
    // An entry without any row would be missing from this set, and a row with a wrong entry would
    // add to it.
    EXPECT_EQ(entries, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(BarEntryTexts().size(), 9u);
}

TEST(EditorMenus, WhereTheMenusLie) {
    struct Case {
        const char* name;
        int16_t layout;
        bool edit;
        MainMenuPlace place;
    };
    // In the standard layout the bottom stays at 480: 20 + 460 in preview, 55 + 425 in edit. The
    // compact layout moves down by 35 and loses 70 in height, so its bottom goes from 345 to 310.
    const Case cases[] = {
        {"compact preview", 2, false, {16, 640, 329, 0}},
        {"compact edit", 2, true, {51, 640, 259, 0}},
        {"standard preview", 1, false, {20, 800, 460, 2}},
        {"standard edit", 1, true, {55, 800, 425, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case passes 800 by 480, yet the compact ones expect a width of 640.
        const MainMenuPlace got = MainMenuGeometry(c.layout, c.edit, 800, 480);
        EXPECT_EQ(got.top, c.place.top);
        EXPECT_EQ(got.width, c.place.width);
        EXPECT_EQ(got.height, c.place.height);
        EXPECT_EQ(got.placement, c.place.placement);
    }
    EXPECT_EQ(BarGeometry(2).top, 15);
    EXPECT_EQ(BarGeometry(2).height, 28);
    // The standard bar ends at 20 + 35 = 55, exactly where the menu starts in edit state.
    EXPECT_EQ(BarGeometry(1).top, 20);
    EXPECT_EQ(BarGeometry(1).height, 35);
}

// The facades keep sub-menu properties of some ids only and drop the rest: each look value must be one
// they keep, and no id may be given twice.
TEST(EditorMenus, LookPropertiesAreKeptOnce) {
    const auto kept = [](std::vector<std::pair<int32_t, int32_t>> ranges) {
        // The ranges are captured by value because the returned predicate outlives the parameter.
        // Both bounds count, so {201, 201} keeps just 201.
        return [ranges](int32_t id) {
            return std::any_of(ranges.begin(), ranges.end(),
                               [id](const auto& r) { return id >= r.first && id <= r.second; });
        };
    };
    struct Case {
        const char* name;
        std::vector<Property> look;
        std::function<bool(int32_t)> keeps;
    };
    const Case cases[] = {
        {"main menu", MainMenuLook(1), kept({{101, 133}, {234, 237}})},
        {"main sub-menu", MainSubMenuLook(), kept({{201, 201}, {213, 233}})},
        {"bar", BarLook(), kept({{101, 130}})},
        {"bar sub-menu", BarSubMenuLook(), kept({{203, 204}, {206, 206}, {222, 237}, {251, 252}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set for each table: two menus may use the same id, one menu may not.
        std::set<int32_t> ids;
        for (const auto& p : c.look) {
            EXPECT_TRUE(ids.insert(p.id).second) << p.id << " given twice";
            EXPECT_TRUE(c.keeps(p.id)) << p.id << " is dropped";
        }
    }
    const auto main = MainMenuLook(1);
    // The search compares whole properties, so id 112 with another value would fail too.
    EXPECT_NE(std::find(main.begin(), main.end(), Property{112, 1}), main.end()) << "the captions' slot";
}

} // namespace
