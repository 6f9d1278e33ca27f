// The control's dialogs in a process that never loaded a language file: every text they take from the
// language shows empty, as a text missing from a language file does. A program of its own, because the
// language texts stay loaded in the module for the life of the process.
#include "tests/Rqd32/control/Rqd32ControlHarness.h"

#include <functional>

using namespace rqd32_test;

namespace {

constexpr int kCaption = 0;

// The texts of a dialog's caption (kCaption) and items, joined by "|".
std::wstring Texts(HWND dialog, const std::vector<int>& items) {
    std::wstring out;
    for (int id : items) out += (id == kCaption ? Caption(dialog) : ItemText(dialog, id)) + L"|";
    return out;
}

} // namespace

TEST_F(Rqd32ControlTest, WithoutLanguageTextsTheDialogsShowEmptyTexts) {
    LoadedControl loaded(L"LadderMapFileNoLanguage", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    HWND w = control.Window();
    control.Put(15, I2(1));         // AccessLevel: the user ladder may be edited
    ASSERT_EQ(control.Long(72), 0); // TopLine: line 0 into the grid
    Text noPath(L"");
    struct Case {
        const char* name;
        int dialog;
        std::vector<int> items;
        std::function<void()> open;
    };
    // The changed-line question comes last: the cleared grid would ask it before any other member.
    const Case cases[] = {
        {"number input",
         221,
         {kCaption, IDOK, IDCANCEL},
         [&] {
             control.Long(128, {I2(-1), Bool(true)});
         }},
        {"ladder header", 222, {kCaption, 228, 229, IDCANCEL}, [&] { control.Long(201, {noPath.v}); }},
        {"relay line list",
         207,
         {kCaption, 241, 242, 243, 244, 245, 206},
         [&] { control.Long(127, {I4(10)}); }},
        {"relay use list",
         147,
         {kCaption, 2, 233, 234, 239, 235, 236, 237, 238, 223},
         [&] { control.Long(129); }},
        {"operand input",
         213,
         {kCaption, 1064, IDOK, IDCANCEL},
         [&] {
             control.Call(216); // ChangeEditMode
             control.Call(83);  // SetModeInputChar: Space on the contact at (0, 0)
             Keys(w, {VK_SPACE});
         }},
        {"relay name input",
         217,
         {kCaption, 230, 231, 232, IDOK, IDCANCEL, 1000},
         [&] {
             control.Call(84); // SetModeInputRelayName
             Keys(w, {VK_SPACE});
         }},
        {"changed-line question",
         121,
         {kCaption, 227, 1000, 1002, 1001, IDCANCEL},
         [&] {
             control.Long(91); // Clear: the grid differs from the line
             control.Long(70); // NextLine asks first
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring seen = L"<not shown>";
        AfxAnswerNextModal(AfxModalKey(c.dialog), IDCANCEL, [&](HWND d) { seen = Texts(d, c.items); });
        c.open();
        EXPECT_EQ(seen, std::wstring(c.items.size(), L'|'));
    }
}
