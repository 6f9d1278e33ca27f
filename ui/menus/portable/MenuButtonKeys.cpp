#include "ui/menus/portable/MenuButtonKeys.h"

MenuKeyAction MenuButtonKey(uint32_t key, bool repeat, bool navigationHeld) {
    switch (key) {
    case 0x1B: // Esc
    case 0x20: // Space
        return repeat ? MenuKeyAction::Drop : MenuKeyAction::Post;
    case 0x25: // Left
    case 0x27: // Right
        return MenuKeyAction::Post;
    case 0x26: // Up
    case 0x28: // Down
        return navigationHeld ? MenuKeyAction::PassOn : MenuKeyAction::Post;
    default:
        return MenuKeyAction::PassOn;
    }
}
