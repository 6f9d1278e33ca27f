// What a menu button of the editor's profile does with a key press: Esc and Space are posted once per
// stroke, the arrows on every repeat (Up and Down only while the held navigation key is up), and the
// rest goes on to the button's own handling.
#pragma once
#include <cstdint>

enum class MenuKeyAction { Post, Drop, PassOn };

MenuKeyAction MenuButtonKey(uint32_t key, bool repeat, bool navigationHeld);
