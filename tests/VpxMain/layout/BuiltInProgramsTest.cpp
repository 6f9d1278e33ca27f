// The built-in program table: what the main menu and the controller's run command start, each checked
// against the list of numbers that source may start, and against the general area's program table.
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/layout/portable/BuiltInPrograms.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using enum BuiltInAction;

std::set<int> NumbersWith(BuiltInAction (*action)(int32_t), BuiltInAction wanted) {
    std::set<int> found;
    for (int number = -1; number <= 0x1FF; ++number)
        if (action(number) == wanted) found.insert(number);
    return found;
}

TEST(BuiltInPrograms, EachSourceStartsItsOwnList) {
    // A main-menu choice starts these itself; 0x89 goes through the controller first.
    EXPECT_EQ(
        NumbersWith(MenuProgramAction, Start),
        (std::set<int>{0x46, 0x83, 0x84, 0x85, 0x43, 0x88, 0x8A, 0x8B, 0x8C, 0x8D, 0x8F, 0x86, 0x91, 0x92}));
    EXPECT_EQ(NumbersWith(MenuProgramAction, RequestAndStart), (std::set<int>{0x89}));
    EXPECT_TRUE(NumbersWith(MenuProgramAction, ManualViewer).empty());
    // The run command starts these; its 0x87 is the manual the menu asked for.
    EXPECT_EQ(NumbersWith(RunCommandAction, Start),
              (std::set<int>{0x85, 0x46, 0x84, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8F, 0x86, 0x91, 0x92}));
    EXPECT_EQ(NumbersWith(RunCommandAction, ManualViewer), (std::set<int>{0x87}));
    EXPECT_TRUE(NumbersWith(RunCommandAction, RequestAndStart).empty());
}

TEST(BuiltInPrograms, EveryStartedNumberIsAProgramOfTheGeneralArea) {
    // A number the layout window starts but the general area cannot fill would start nothing.
    for (const BuiltInProgram& program : BuiltInPrograms()) {
        bool started =
            program.fromMenu == Start || program.fromMenu == RequestAndStart || program.fromRun == Start;
        if (!started) continue;
        CMultiDataMng store;
        store.InitAreaDataStore();
        CPpAppInfo* record = store.BuiltInProgramInfo(program.number);
        ASSERT_NE(record, nullptr);
        EXPECT_NE(record->m_type, 0) << std::hex << int(program.number) << " " << program.what;
        EXPECT_FALSE(record->m_widePath.empty()) << std::hex << int(program.number);
        store.ReleaseDataStore();
    }
}

} // namespace
