// The built-in programs that the layout window starts by number: the main menu's item data and the
// controller's program-run command name them. One table says what each number is and what either source
// does with it; the two sources deliberately accept different sets.
#pragma once
#include <cstdint>
#include <span>

enum class BuiltInAction : uint8_t {
    None,            // not started from this source
    Start,           // the built-in program of that number starts (CLayoutMng::RunProgramCommand)
    RequestAndStart, // the external-application flags take the number, the controller is told, then Start
    ManualViewer,    // the chosen manual entry opens (CLayoutMng::OpenManualViewer)
};

struct BuiltInProgram {
    uint8_t number;
    const char* what;       // what the number starts, for the reader and the tests
    BuiltInAction fromMenu; // the main menu's item data
    BuiltInAction fromRun;  // byte 8 of the controller's program-run command
};

// Every built-in number either source knows, in number order.
std::span<const BuiltInProgram> BuiltInPrograms();

// The number of the menu item whose caption also names the one-touch program button.
inline constexpr int kOneTouchProgram = 0x83;

// What a main-menu choice with this item data does; None for data that is no built-in program.
BuiltInAction MenuProgramAction(int32_t data);

// What the controller's program-run command with this program number does.
BuiltInAction RunCommandAction(int32_t number);
