// The control's dialogs, driven through the modal-answer hook inside their own modal loops: the changed-line
// question, number and operand input and the ladder header.
#include "tests/Rqd32/control/Rqd32ControlHarness.h"

#include "shared/LadderImageLayout.h"

#include <cstring>
#include <map>

using namespace rqd32_test;

TEST_F(Rqd32ControlTest, ChangedLineQuestionOverwritesInsertsDiscardsOrStays) {
    LoadedControl loaded(L"LadderMapFileAltCheck", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    control.Call(223, {I4(0), I4(1)}); // English texts
    control.Call(220, {I4(0)});
    control.Put(15, I2(1));
    ASSERT_EQ(control.Long(72), 0);
    EXPECT_EQ(control.Long(45), 6);

    // Esc stays on the line with the grid kept; the question shows the language's texts.
    EXPECT_EQ(control.Long(91), 0); // Clear
    std::wstring texts;
    RECT dialog{}, over{};
    AfxAnswerNextModal(AfxModalKey(121), IDCANCEL, [&](HWND d) {
        texts = Caption(d) + L"|" + ItemText(d, 227) + L"|" + ItemText(d, 1000) + L"|" + ItemText(d, 1002) +
                L"|" + ItemText(d, 1001) + L"|" + ItemText(d, IDCANCEL);
        ::GetWindowRect(d, &dialog);
        ::GetWindowRect(control.Window(), &over);
    });
    EXPECT_EQ(control.Long(70), -1) << "NextLine refused";
    EXPECT_EQ(texts, L"Line changed|The line has been changed.\nStore the current line?|&Overwrite|&Insert|"
                     L"&Discard|Cancel");
    EXPECT_LE(std::labs((dialog.left + dialog.right) / 2 - (over.left + over.right) / 2), 1);
    EXPECT_LE(std::labs((dialog.top + dialog.bottom) / 2 - (over.top + over.bottom) / 2), 1);
    EXPECT_EQ(control.Long(43), 0);
    EXPECT_EQ(control.Long(49), -1) << "the edit is kept";

    // Discard drops the edit and moves on.
    AfxAnswerNextModal(AfxModalKey(121), 1001);
    EXPECT_EQ(control.Long(70), 0);
    EXPECT_EQ(control.Long(43), 1);
    EXPECT_EQ(control.Long(49), 0);
    EXPECT_EQ(control.Long(45), 6);

    // Insert stores the grid (the line again, after an undo of the clearing) as a new line and says so.
    EXPECT_EQ(control.Long(71), 0);
    EXPECT_EQ(control.Long(91), 0);
    EXPECT_EQ(control.Long(167), 0);
    EXPECT_EQ(control.Long(49), -1);
    control.events.clear();
    AfxAnswerNextModal(AfxModalKey(121), 1002);
    EXPECT_EQ(control.Long(70), 0);
    EXPECT_EQ(control.Long(45), 7);
    ASSERT_FALSE(control.events.empty());
    EXPECT_EQ(control.events.front().id, kInsertLineEvent);
    EXPECT_EQ(control.events.front().args, (std::vector<long>{1, 0}));
    EXPECT_EQ(control.Long(49), 0);
}

TEST_F(Rqd32ControlTest, NumberInputKeepsTheLastValidValueAndOffersTheKindsOfItsMode) {
    LoadedControl loaded(L"LadderMapFileNumber", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    control.Call(223, {I4(0), I4(1)});
    control.Call(220, {I4(0)});

    // SelectLine without a line asks for it: "12a" after "3" keeps 3.
    std::wstring seen;
    AfxAnswerNextModal(AfxModalKey(221), IDOK, [&](HWND d) {
        seen = Caption(d) + L"|" + ComboItems(d, 1093) + L"|" +
               std::to_wstring(::SendDlgItemMessageW(d, 1011, EM_GETLIMITTEXT, 0, 0));
        ::SetDlgItemTextW(d, 1011, L"3");
        ::SetDlgItemTextW(d, 1011, L"12a");
    });
    EXPECT_EQ(control.Long(128, {I2(-1), Bool(true)}), 0);
    EXPECT_EQ(seen, L"Number input|Line No.|10");
    EXPECT_EQ(control.Long(43), 3);

    // Cancel leaves the line where it is, whatever was typed.
    AfxAnswerNextModal(AfxModalKey(221), IDCANCEL, [](HWND d) { ::SetDlgItemTextW(d, 1011, L"1"); });
    EXPECT_EQ(control.Long(128, {I2(-1), Bool(true)}), 0);
    EXPECT_EQ(control.Long(43), 3);
    // So does ClearDialog, which ends the open input as Cancel before the user answers.
    AfxAnswerNextModal(AfxModalKey(221), IDOK, [&](HWND d) {
        ::SetDlgItemTextW(d, 1011, L"1");
        control.Call(225);
    });
    EXPECT_EQ(control.Long(128, {I2(-1), Bool(true)}), 0);
    EXPECT_EQ(control.Long(43), 3);

    // A value search offers relay, register and constant in that order; the kind follows the selection.
    AfxAnswerNextModal(AfxModalKey(221), IDCANCEL, [&](HWND d) {
        seen =
            ComboItems(d, 1093) + L"|" + std::to_wstring(::SendDlgItemMessageW(d, 1093, CB_GETCURSEL, 0, 0));
        SelectComboItem(d, 1093, 1);
    });
    EXPECT_EQ(control.Long(171, {I2(0), I4(-1)}), -1);
    EXPECT_EQ(seen, L"Relay|Register|Constant|0");
}

TEST_F(Rqd32ControlTest, OperandInputShowsThePartsRowsAndRefusesRegistersAndRelaysThatDoNotExist) {
    LoadedControl loaded(L"LadderMapFileOperands", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    HWND w = control.Window();
    control.Call(223, {I4(0), I4(1)});
    control.Call(220, {I4(0)});
    control.Put(15, I2(1));
    ASSERT_EQ(control.Long(72), 0);
    control.Call(216); // ChangeEditMode
    control.Call(88);  // SetTmrParts
    Keys(w, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_SPACE});
    ASSERT_EQ(control.Long(49), -1) << "a timer at (3, 2)";
    control.Call(83); // SetModeInputChar

    // The timer: register in row 1, constant or register in row 2, row 3 hidden. Register 1000 in both
    // rows gives one message naming both rows, and the dialog stays until the values are mended.
    std::wstring seen, message;
    HWND operands = nullptr;
    AfxAnswerNextModal(AfxModalKey(213), IDOK, [&](HWND d) {
        operands = d;
        seen = ComboItems(d, 1093) + L"|" + ComboItems(d, 1094) + L"|" + std::to_wstring(Shown(d, 1094)) +
               std::to_wstring(Shown(d, 1095));
        ::SetDlgItemTextW(d, 1011, L"1000");
        SelectComboItem(d, 1094, 1);
        ::SetDlgItemTextW(d, 1012, L"1000");
    });
    AfxAnswerNextModal(AfxModalKey(148), IDOK, [&](HWND alert) {
        message = ItemText(alert, 1097);
        ::SetDlgItemTextW(operands, 1011, L"7");
        ::SetDlgItemTextW(operands, 1012, L"999");
        ::PostMessageW(operands, WM_COMMAND, IDOK, 0);
    });
    Keys(w, {VK_SPACE}); // the cursor stayed on the timer
    EXPECT_EQ(seen, L"Register|Constant|Register|10");
    EXPECT_EQ(message, L"The setting (Device,Set value) is not valid.");
    // The stored operands come back when the dialog opens again.
    AfxAnswerNextModal(AfxModalKey(213), IDCANCEL, [&](HWND d) {
        seen = ItemText(d, 1011) + L"|" + ItemText(d, 1012) + L"|" +
               std::to_wstring(::SendDlgItemMessageW(d, 1094, CB_GETCURSEL, 0, 0));
    });
    Keys(w, {VK_SPACE});
    EXPECT_EQ(seen, L"7|999|1");

    // A text that is no number is refused as well and never reaches the grid.
    AfxAnswerNextModal(AfxModalKey(213), IDOK, [&](HWND d) {
        operands = d;
        ::SetDlgItemTextW(d, 1011, L"1x");
    });
    AfxAnswerNextModal(AfxModalKey(148), IDOK, [&](HWND alert) {
        message = ItemText(alert, 1097);
        ::PostMessageW(operands, WM_COMMAND, IDCANCEL, 0);
    });
    Keys(w, {VK_SPACE});
    EXPECT_EQ(message, L"The setting (Device) is not valid.");
    AfxAnswerNextModal(AfxModalKey(213), IDCANCEL, [&](HWND d) { seen = ItemText(d, 1011); });
    Keys(w, {VK_SPACE});
    EXPECT_EQ(seen, L"7");

    // The contact at (0, 0) has one row, a relay, and shows its number.
    AfxAnswerNextModal(AfxModalKey(213), IDCANCEL, [&](HWND d) {
        seen = ItemText(d, 1064) + L"|" + ComboItems(d, 1093) + L"|" + ItemText(d, 1011) + L"|" +
               std::to_wstring(Shown(d, 1094)) + std::to_wstring(Shown(d, 1012)) +
               std::to_wstring(Shown(d, 1095)) + std::to_wstring(Shown(d, 1013)) + L"|" + Caption(d);
    });
    Keys(w, {VK_LEFT, VK_LEFT, VK_LEFT, VK_UP, VK_UP, VK_SPACE});
    EXPECT_EQ(seen, L"Device|Relay|10|0000|Operand input");
}

TEST_F(Rqd32ControlTest, HeaderDialogWritesTypedRegistersAndTheNameIntoTheImage) {
    LoadedControl loaded(L"LadderMapFileHeader", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    control.Call(223, {I4(0), I4(1)});
    control.Call(220, {I4(0)});
    control.Put(15, I2(1));
    const auto registerValue = [&](int n) {
        const uint8_t* r = loaded.block.Image() + ladder_image::kRegistersOffset + 2 * (n - 1);
        return r[0] | r[1] << 8;
    };
    ASSERT_EQ(control.Long(51), 0);

    // A field typed in is read back with every other field: then every register whose field differs from
    // the image is written at once; anything but a number of 0-65535 in any field is told, the focus goes
    // back to that field with its text selected, and nothing is written. Registers 3, 5, 6 and 7 are fields
    // 1013, 1015, 1016 and 1017. Neither 65536 nor 2^32 is cut to its low 16 bits: both are refused.
    const std::wstring range = L"Enter an integer between 0 and 65535.";
    const std::wstring notNumber = L"Enter a positive integer.";
    const int threeBefore = registerValue(3), sixBefore = registerValue(6), sevenBefore = registerValue(7);
    const struct Step {
        int field;
        const wchar_t* typed;
        std::wstring told;           // empty: nothing
        int focus;                   // the field with the focus afterwards
        int three, five, six, seven; // the registers afterwards
    } steps[] = {
        {1015, L"1234", L"", 1015, threeBefore, 1234, sixBefore, sevenBefore},
        {1015, L"70000", range, 1015, threeBefore, 1234, sixBefore, sevenBefore},
        {1016, L"5", range, 1015, threeBefore, 1234, sixBefore, sevenBefore}, // 1015 still holds 70000
        {1015, L"12a", notNumber, 1015, threeBefore, 1234, sixBefore, sevenBefore},
        {1015, L"", notNumber, 1015, threeBefore, 1234, sixBefore, sevenBefore},
        {1015, L"65536", range, 1015, threeBefore, 1234, sixBefore, sevenBefore},
        {1015, L"4294967296", notNumber, 1015, threeBefore, 1234, sixBefore, sevenBefore},
        // Mending 1015 stores the 5 that 1016 showed all along.
        {1015, L"65535", L"", 1015, threeBefore, 65535, 5, sevenBefore},
        {1016, L"6", L"", 1016, threeBefore, 65535, 6, sevenBefore},
        {1013, L"", notNumber, 1013, threeBefore, 65535, 6, sevenBefore},
        {1017, L"77", notNumber, 1013, threeBefore, 65535, 6, sevenBefore}, // 1013 still empty
        {1013, L"33", L"", 1013, 33, 65535, 6, 77},
    };
    std::wstring seen;
    bool nameEnabled = false;
    AfxAnswerNextModal(AfxModalKey(222), IDCANCEL, [&](HWND d) {
        seen = Caption(d) + L"|" + ItemText(d, 1093) + L"|" + ComboItems(d, 1093);
        nameEnabled = ::IsWindowEnabled(::GetDlgItem(d, 1093)) != FALSE;
        for (const Step& step : steps) {
            SCOPED_TRACE(std::to_wstring(step.field) + L" " + step.typed);
            HWND field = ::GetDlgItem(d, step.field);
            ::SetFocus(field);
            AfxAnswerNextModal(L"Rqd32", IDOK);
            ::SetWindowTextW(field, step.typed);
            INT_PTR unused = 0;
            EXPECT_NE(AfxTakeModalAnswer(L"Rqd32", &unused), !step.told.empty()) << "told";
            if (!step.told.empty()) {
                EXPECT_EQ(AfxLastAnsweredMessageText(), step.told);
                DWORD from = 1, to = 0;
                ::SendDlgItemMessageW(d, step.focus, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                                      reinterpret_cast<LPARAM>(&to));
                EXPECT_EQ(from, 0u);
                EXPECT_EQ(to, static_cast<DWORD>(ItemText(d, step.focus).size())) << "the text selected";
            }
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(d, step.focus));
            EXPECT_EQ(registerValue(3), step.three);
            EXPECT_EQ(registerValue(5), step.five);
            EXPECT_EQ(registerValue(6), step.six);
            EXPECT_EQ(registerValue(7), step.seven);
        }
        // A field left alone writes nothing over a value the image got meanwhile (as from a load).
        uint8_t* eight = loaded.block.Image() + ladder_image::kRegistersOffset + 2 * 7;
        eight[0] = 0x39;
        eight[1] = 0x30;
        ::SetDlgItemTextW(d, 1015, L"7");
        EXPECT_EQ(registerValue(5), 7);
        EXPECT_EQ(registerValue(8), 0x3039);
        // A name typed into the combo's edit field keeps its first 8 characters.
        HWND edit = ::GetWindow(::GetDlgItem(d, 1093), GW_CHILD);
        ::SetFocus(edit);
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        for (wchar_t c : std::wstring(L"ABCDEFGHI")) ::SendMessageW(edit, WM_CHAR, c, 0);
    });
    Text path(L"");
    control.Long(201, {path.v});
    EXPECT_EQ(seen, L"Ladder header|???|STANDARD|HANDLING|WELDING|SEALING|CUSTOM");
    EXPECT_TRUE(nameEnabled);
    EXPECT_EQ(control.Long(51), -1) << "the header changed";
    EXPECT_EQ(control.String(35), L"ABCDEFGH");

    // At access level -1 the name stays fixed; the stored values show.
    control.Put(15, I2(-1));
    AfxAnswerNextModal(AfxModalKey(222), IDCANCEL, [&](HWND d) {
        nameEnabled = ::IsWindowEnabled(::GetDlgItem(d, 1093)) != FALSE;
        seen = ItemText(d, 1093) + L"|" + ItemText(d, 1015);
    });
    control.Long(201, {path.v});
    EXPECT_FALSE(nameEnabled);
    EXPECT_EQ(seen, L"ABCDEFGH|7");
}

namespace {

int RegisterIn(const uint8_t* image, int n) {
    const uint8_t* r = image + ladder_image::kRegistersOffset + 2 * (n - 1);
    return r[0] | r[1] << 8;
}

void SetRegisterIn(uint8_t* image, int n, int value) {
    uint8_t* r = image + ladder_image::kRegistersOffset + 2 * (n - 1);
    r[0] = static_cast<uint8_t>(value);
    r[1] = static_cast<uint8_t>(value >> 8);
}

// Types a text into a field key by key, over what it held, as the user does.
void TypeInto(HWND field, const std::wstring& text) {
    ::SetFocus(field);
    ::SendMessageW(field, EM_SETSEL, 0, -1);
    for (wchar_t c : text) ::SendMessageW(field, WM_CHAR, c, 0);
}

} // namespace

// Close stores what the user typed and the exchange could not store at once, because another field was
// refused: every field changed since shown that reads as a number of 0-65535, and tells nothing of a field
// that does not. A field left alone writes nothing over a value the image got meanwhile.
TEST_F(Rqd32ControlTest, HeaderDialogCloseStoresEveryTypedRegisterTheExchangeHeldBack) {
    LoadedControl loaded(L"LadderMapFileHeaderClose", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    control.Call(223, {I4(0), I4(1)});
    control.Put(15, I2(1));
    struct Typing {
        int field;
        const wchar_t* typed;
    };
    const struct Case {
        const char* name;
        std::vector<Typing> typings; // each refused, since some field does not read as a register
        std::map<int, int> left;     // the registers after Close
    } cases[] = {
        {"7 typed while 3 empty, Close: 7 stored",
         {{1013, L""}, {1017, L"7"}},
         {{3, 3}, {7, 7}, {8, 0x3039}}},
        {"6 typed while 5 holds 65536, Close: 6 stored, 5 not cut to 0",
         {{1015, L"65536"}, {1016, L"6"}},
         {{5, 4}, {6, 6}, {8, 0x3039}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRegisterIn(loaded.block.Image(), 3, 3);
        SetRegisterIn(loaded.block.Image(), 5, 4);
        SetRegisterIn(loaded.block.Image(), 8, 0);
        int told = 0;
        AfxAnswerNextModal(AfxModalKey(222), IDCANCEL, [&](HWND d) {
            for (const Typing& t : c.typings) {
                AfxAnswerNextModal(L"Rqd32", IDOK);
                ::SetFocus(::GetDlgItem(d, t.field));
                ::SetDlgItemTextW(d, t.field, t.typed);
                INT_PTR unused = 0;
                told += !AfxTakeModalAnswer(L"Rqd32", &unused);
            }
            SetRegisterIn(loaded.block.Image(), 8, 0x3039); // behind the dialog, as the host writes
            AfxAnswerNextModal(L"Rqd32", IDOK);
        });
        Text path(L"");
        control.Long(201, {path.v});
        INT_PTR unused = 0;
        EXPECT_TRUE(AfxTakeModalAnswer(L"Rqd32", &unused)) << "told at Close";
        EXPECT_EQ(told, static_cast<int>(c.typings.size()));
        for (const auto& [n, value] : c.left) EXPECT_EQ(RegisterIn(loaded.block.Image(), n), value) << n;
    }
}

// The host loads a new image while the dialog is open: the dialog shows it, a value the user types there is
// stored even where it is the one the dialog showed before, and Close writes nothing of the old image
// back. A value retyped over one the image got behind the dialog (no load) is stored as well.
TEST_F(Rqd32ControlTest, HeaderDialogShowsTheImageLoadedBehindIt) {
    LoadedControl loaded(L"LadderMapFileHeaderReload", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    control.Call(223, {I4(0), I4(1)});
    control.Put(15, I2(1));
    uint8_t* image = loaded.block.Image();
    for (int n : {5, 6, 8}) SetRegisterIn(image, n, 0);
    std::wstring before, after;
    int retyped = -1, retypedBehind = -1;
    AfxAnswerNextModal(AfxModalKey(222), IDCANCEL, [&](HWND d) {
        before = ItemText(d, 1093) + L"|" + ItemText(d, 1015) + L"|" + ItemText(d, 1016);
        // Written behind the dialog without a load: the user retypes the value he sees.
        SetRegisterIn(image, 8, 0x3039);
        TypeInto(::GetDlgItem(d, 1018), L"0");
        retypedBehind = RegisterIn(image, 8);
        // A new image from the controller, then its load.
        SetRegisterIn(image, 5, 1234);
        SetRegisterIn(image, 6, 4321);
        std::memcpy(image + ladder_image::kNameOffset, "LOADED\0", 7);
        Text file(L"x");
        EXPECT_EQ(control.Long(27, {file.v}), 0);
        after = ItemText(d, 1093) + L"|" + ItemText(d, 1015) + L"|" + ItemText(d, 1016);
        TypeInto(::GetDlgItem(d, 1015), L"0");
        retyped = RegisterIn(image, 5);
    });
    Text path(L"");
    control.Long(201, {path.v});
    EXPECT_EQ(before, L"???|0|0");
    EXPECT_EQ(retypedBehind, 0);
    EXPECT_EQ(after, L"LOADED|1234|4321");
    EXPECT_EQ(retyped, 0);
    EXPECT_EQ(RegisterIn(image, 6), 4321) << "Close wrote the old image's value back";
    EXPECT_EQ(control.String(35), L"LOADED");
}

// Opened before the first load (the host maps the block and loads it while the dialog is open): the load
// brings the registers, writable, and the name box.
TEST_F(Rqd32ControlTest, HeaderDialogOpenedBeforeTheFirstLoadTakesTheImage) {
    Control control(true);
    ASSERT_EQ(control.Created(), S_OK);
    control.Put(15, I2(1));
    const wchar_t* mapName = L"LadderMapFileHeaderFirstLoad";
    SharedBlock block(mapName, ladder_image::kMapFileBytes, FixtureImage());
    SetRegisterIn(block.Image(), 1, 11);
    std::wstring before, after;
    AfxAnswerNextModal(AfxModalKey(222), IDCANCEL, [&](HWND d) {
        const auto state = [d] {
            const bool nameEnabled = ::IsWindowEnabled(::GetDlgItem(d, 1093)) != FALSE;
            const bool writable = (::GetWindowLongW(::GetDlgItem(d, 1011), GWL_STYLE) & ES_READONLY) == 0;
            return std::wstring(nameEnabled ? L"name" : L"no name") + L"|" + ItemText(d, 1011) + L"|" +
                   (writable ? L"writable" : L"read-only");
        };
        before = state();
        Text name(mapName), file(L"x");
        EXPECT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
        EXPECT_EQ(control.Long(27, {file.v}), 0);
        after = state();
        TypeInto(::GetDlgItem(d, 1011), L"9");
    });
    Text path(L"");
    control.Long(201, {path.v});
    EXPECT_EQ(before, L"no name||read-only");
    EXPECT_EQ(after, L"name|11|writable");
    EXPECT_EQ(RegisterIn(block.Image(), 1), 9);
}

// Without an image the dialog has no register to show: its fields are empty and read-only and take no part
// in the exchange, so that typing anywhere brings no message and leaves the focus where it is. Nor is there
// a header to hold a name: the name box is disabled.
TEST_F(Rqd32ControlTest, HeaderDialogWithoutAnImageShowsNoRegisterAndTellsNothing) {
    Control control(true);
    ASSERT_EQ(control.Created(), S_OK);
    control.Put(15, I2(3));
    int writable = 0, filled = 0;
    bool nameEnabled = true;
    std::vector<std::wstring> notes;
    AfxAnswerNextModal(AfxModalKey(222), IDCANCEL, [&](HWND d) {
        nameEnabled = ::IsWindowEnabled(::GetDlgItem(d, 1093)) != FALSE;
        for (int id = 1011; id <= 1090; ++id) {
            writable += (::GetWindowLongW(::GetDlgItem(d, id), GWL_STYLE) & ES_READONLY) == 0;
            filled += !ItemText(d, id).empty();
        }
        HWND nameEdit = ::GetWindow(::GetDlgItem(d, 1093), GW_CHILD);
        const struct Typing {
            const wchar_t* where;
            HWND into;
            bool replaced; // the text set as a whole (as a program may), not typed key by key
        } typings[] = {
            {L"register 7 typed", ::GetDlgItem(d, 1017), false},
            {L"register 7 set", ::GetDlgItem(d, 1017), true},
            {L"the name typed", nameEdit, false},
        };
        for (const Typing& t : typings) {
            // The disabled name box takes no focus: what counts is that typing moves it nowhere.
            ::SetFocus(t.into);
            const HWND focus = ::GetFocus();
            AfxAnswerNextModal(L"Rqd32", IDOK);
            if (t.replaced)
                ::SetWindowTextW(t.into, L"5");
            else
                ::SendMessageW(t.into, WM_CHAR, L'5', 0);
            INT_PTR unused = 0;
            if (!AfxTakeModalAnswer(L"Rqd32", &unused))
                notes.push_back(std::wstring(t.where) + L": told " + AfxLastAnsweredMessageText());
            if (::GetFocus() != focus) notes.push_back(std::wstring(t.where) + L": the focus moved");
        }
    });
    Text path(L"");
    control.Long(201, {path.v});
    EXPECT_EQ(writable, 0);
    EXPECT_EQ(filled, 0);
    EXPECT_FALSE(nameEnabled) << "no header to hold a name";
    EXPECT_EQ(notes, std::vector<std::wstring>{});
}

TEST_F(Rqd32ControlTest, RelayNameInputStoresTheNamesTellsTheHostAndWritesTheNameFileOnTheStorageCard) {
    LoadedControl loaded(L"LadderMapFileRelayName", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    HWND w = control.Window();
    control.Call(223, {I4(0), I4(1)});
    control.Call(220, {I4(0)});
    control.Put(15, I2(1));
    // The ladder name comes from the controller and is made a plain file name.
    Text ladder(L"A/B");
    control.Long(97, {ladder.v});
    // "\Storage Card\" lies on the current drive: the prefix's drive C: for this test.
    wchar_t previous[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryW(L"C:\\"));
    ::CreateDirectoryW(L"C:\\Storage Card", nullptr);
    ::DeleteFileW(L"C:\\Storage Card\\A_B.NAM");
    ASSERT_EQ(control.Long(72), 0);
    control.Call(216); // ChangeEditMode
    control.Call(84);  // SetModeInputRelayName

    // The contact #00010 at (0, 0): one row. A long name with a line break is stored without it.
    std::wstring rows, caption, lineBreak;
    AfxAnswerNextModal(AfxModalKey(217), IDOK, [&](HWND d) {
        caption = Caption(d);
        for (const std::wstring& r : ListBoxItems(d, 1043)) rows += r + L"|";
        rows += std::to_wstring(::SendDlgItemMessageW(d, 1012, EM_GETLIMITTEXT, 0, 0));
        ::SetDlgItemTextW(d, 1012, L"PUMP");
        ::SetDlgItemTextW(d, 1011, L"Pump\r\nleft");
        AfxAnswerNextModal(AfxModalKey(148), IDOK, [&](HWND alert) { lineBreak = ItemText(alert, 1097); });
    });
    control.events.clear();
    Keys(w, {VK_SPACE});
    EXPECT_EQ(caption, L"Name input");
    EXPECT_EQ(rows, L"#00010|8");
    EXPECT_EQ(lineBreak, L"Line breaks in a name are removed.");
    EXPECT_EQ(control.String(110, {I4(10)}), L"PUMP");
    EXPECT_EQ(control.String(111, {I4(10)}), L"Pumpleft");
    bool told = false;
    for (const Event& e : control.events) told |= e.id == 1 && e.args == std::vector<long>{10};
    EXPECT_TRUE(told) << "ChangeRelayName";
    EXPECT_NE(::GetFileAttributesW(L"C:\\Storage Card\\A_B.NAM"), INVALID_FILE_ATTRIBUTES);

    // The character button asks the host; its answer fills the short name; Close stores nothing.
    std::wstring shown;
    AfxAnswerNextModal(AfxModalKey(217), IDCANCEL, [&](HWND d) {
        control.events.clear();
        ::SendMessageW(d, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
        Text answer(L"VALVE");
        control.Call(224, {answer.v}); // SetDlgRelayName
        shown = ItemText(d, 1012);
    });
    Keys(w, {VK_SPACE});
    ASSERT_FALSE(control.events.empty());
    EXPECT_EQ(control.events.front().id, 20) << "RequsetDlgRelayName";
    EXPECT_EQ(shown, L"VALVE");
    EXPECT_EQ(control.String(110, {I4(10)}), L"PUMP");

    // A file that cannot be written is reported, and the dialog still closes.
    ::DeleteFileW(L"C:\\Storage Card\\A_B.NAM");
    ::CreateDirectoryW(L"C:\\Storage Card\\A_B.NAM", nullptr);
    bool reported = false;
    AfxAnswerNextModal(AfxModalKey(217), IDOK, [&](HWND d) {
        ::SetDlgItemTextW(d, 1012, L"FAN");
        AfxAnswerNextModal(AfxModalKey(148), IDOK, [&](HWND) { reported = true; });
    });
    Keys(w, {VK_SPACE});
    EXPECT_TRUE(reported);
    EXPECT_EQ(control.String(110, {I4(10)}), L"FAN");
    ::RemoveDirectoryW(L"C:\\Storage Card\\A_B.NAM");
    ::SetCurrentDirectoryW(previous);
}

namespace {

// The sheet's page dialog with a caption, among its children.
HWND Page(HWND sheet, const wchar_t* caption) { return ::FindWindowExW(sheet, nullptr, L"#32770", caption); }

} // namespace

TEST_F(Rqd32ControlTest, MessageSheetListsTheTextsOfTheAccessLevelAndStoresTypedTextAtOnce) {
    LoadedControl loaded(L"LadderMapFileMessages", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    Text alarm(L"Door open"), second(L"Tuer offen"), message(L"Oil low");
    control.Long(179, {I2(24), I2(0), alarm.v});
    control.Long(179, {I2(24), I2(1), second.v});
    control.Long(178, {I2(0), I2(0), message.v});
    constexpr DISPID kShowMessageInfo = 113;

    struct PageSeen {
        int rows = 0;
        std::wstring first, last, edit;
        bool editable = false;
    };
    const auto look = [](HWND page) {
        PageSeen s;
        const std::vector<std::wstring> rows = ListBoxItems(page, 1043);
        s.rows = static_cast<int>(rows.size());
        if (!rows.empty()) {
            s.first = rows.front();
            s.last = rows.back();
        }
        s.edit = ItemText(page, 1011);
        s.editable = ::IsWindowEnabled(::GetDlgItem(page, 1011)) != FALSE;
        return s;
    };
    // Level 1: numbers 25 to 32 on both pages; the second language refills them; typing stores the text.
    control.Put(15, I2(1));
    PageSeen alarms, messages, secondLanguage, typed;
    std::wstring caption, withoutRow;
    AfxAnswerNextModal(AfxModalKey(223), IDCANCEL, [&](HWND d) {
        caption = Caption(d);
        HWND alarmPage = Page(d, L"ﾕｰｻﾞｱﾗｰﾑ"), messagePage = Page(d, L"ﾕｰｻﾞﾒｯｾｰｼﾞ");
        if (!alarmPage || !messagePage) return;
        alarms = look(alarmPage);
        messages = look(messagePage);
        SelectComboItem(d, 1093, 1);
        secondLanguage = look(alarmPage);
        ::SetDlgItemTextW(alarmPage, 1011, L"Tuer offen, links und rechts");
        typed = look(alarmPage);
        // With no row selected typing changes nothing.
        ::SendDlgItemMessageW(alarmPage, 1043, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SetDlgItemTextW(alarmPage, 1011, L"Lost");
        withoutRow = ListBoxItems(alarmPage, 1043).at(0);
    });
    control.Long(kShowMessageInfo);
    EXPECT_EQ(caption, L"ﾒｯｾｰｼﾞ情報");
    EXPECT_EQ(alarms.rows, 8);
    EXPECT_EQ(alarms.first, L"25: Door open");
    EXPECT_EQ(alarms.last.substr(0, 4), L"32: ");
    EXPECT_EQ(alarms.edit, L"Door open");
    EXPECT_EQ(messages.rows, 8);
    EXPECT_EQ(messages.first, L"25: ");
    EXPECT_EQ(secondLanguage.first, L"25: Tuer offen");
    EXPECT_EQ(typed.first, L"25: Tuer offen, links und rechts");
    EXPECT_EQ(control.String(180, {I2(24), I2(1)}), L"Tuer offen, lin") << "a slot keeps 15 characters";
    EXPECT_EQ(control.String(180, {I2(24), I2(0)}), L"Door open");
    EXPECT_EQ(withoutRow, L"25: Tuer offen, links und rechts");

    // Level 2 lists all 32 numbers from 01; at -1 the texts can only be read.
    for (short level : {2, -1}) {
        control.Put(15, I2(level));
        AfxAnswerNextModal(AfxModalKey(223), IDCANCEL,
                           [&](HWND d) { messages = look(Page(d, L"ﾕｰｻﾞﾒｯｾｰｼﾞ")); });
        control.Long(kShowMessageInfo);
        if (level == 2) {
            EXPECT_EQ(messages.rows, 32);
            EXPECT_EQ(messages.first, L"01: Oil low");
            EXPECT_TRUE(messages.editable);
        } else {
            EXPECT_FALSE(messages.editable);
        }
    }
}
