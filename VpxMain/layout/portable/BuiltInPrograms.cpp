#include "VpxMain/layout/portable/BuiltInPrograms.h"

#include <algorithm>

namespace {

using enum BuiltInAction;

// The menu starts 0x43, 0x83 and 0x88 itself and asks the controller before 0x89; the controller's run
// command starts 0x89 without asking, and its 0x87 is the manual it was asked for (menu item 102).
constexpr BuiltInProgram kPrograms[] = {
    {0x43, "Pelmoth.exe, in a window of its own", Start, None},
    {0x46, "Hovenack.exe, in a window of its own", Start, Start},
    {0x83, "maker's tool 131, the one-touch program", Start, None},
    {0x84, "maker's tool 132", Start, Start},
    {0x85, "maker's tool 133", Start, Start},
    {0x86, "maker's tool 134", Start, Start},
    {0x87, "the manual viewer", None, ManualViewer},
    {0x88, "maker's tool 136", Start, None},
    {0x89, "maker's tool 137, an external application", RequestAndStart, Start},
    {0x8A, "maker's tool 138", Start, Start},
    {0x8B, "maker's tool 139", Start, Start},
    {0x8C, "maker's tool 140", Start, Start},
    {0x8D, "maker's tool 141", Start, Start},
    {0x8F, "maker's tool 143", Start, Start},
    {0x91, "maker's tool 145", Start, Start},
    {0x92, "maker's tool 146", Start, Start},
};

const BuiltInProgram* Find(int32_t number) {
    auto it = std::find_if(std::begin(kPrograms), std::end(kPrograms),
                           [number](const BuiltInProgram& p) { return p.number == number; });
    return it == std::end(kPrograms) ? nullptr : it;
}

} // namespace

std::span<const BuiltInProgram> BuiltInPrograms() { return kPrograms; }

BuiltInAction MenuProgramAction(int32_t data) {
    const BuiltInProgram* p = Find(data);
    return p ? p->fromMenu : None;
}

BuiltInAction RunCommandAction(int32_t number) {
    const BuiltInProgram* p = Find(number);
    return p ? p->fromRun : None;
}
