/*
 * Sorts a menu button's key press by key, repeat flag and held navigation key into post, drop or
 * pass on, keeping no state between presses.
 */
#include "ui/menus/portable/MenuButtonKeys.h"
#include "ui/base/portable/PendantKeyCodes.h"

MenuKeyAction MenuButtonKey(uint32_t key, bool repeat, bool navigationHeld) {
    switch (key) {
    case kKeyEscape:
    case kKeySpace:
        return repeat ? MenuKeyAction::Drop : MenuKeyAction::Post;
    case kKeyLeft:
    case kKeyRight:
        return MenuKeyAction::Post;
    case kKeyUp:
    case kKeyDown:
        return navigationHeld ? MenuKeyAction::PassOn : MenuKeyAction::Post;
    default:
        return MenuKeyAction::PassOn;
    }
}
