// The lamps of the switch strip and the key sheet: the controller's lamp bits decoded into the steady
// lamp word (LINK_EVENT_LAMPS) and the display word in which blinking lamps toggle every second
// (LINK_EVENT_LAMP_BLINK). Plain functions over the program's link (ControllerLink.h), for the tests
// that light lamps and read them; the windows read the link's lamp view (LinkRoles.h: ILinkLamps).
#pragma once
#include <cstdint>

// 1 when bit (number modulo 32) of the steady lamp word is set.
int IsLampOn(int number);

// The controller's lamp bits, as link thread 1 decodes them from a lamp packet.
void DecodeLampBits(uint16_t on, uint16_t blink);
