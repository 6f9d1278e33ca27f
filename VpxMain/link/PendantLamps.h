// The lamps of the switch strip and the key sheet: the controller's lamp bits decoded into the steady
// lamp word (LINK_EVENT_LAMPS) and the display word in which blinking lamps toggle every second
// (LINK_EVENT_LAMP_BLINK). Plain functions over the program's link (ControllerLink.h), for the general
// area's windows (the remote-operation window among them has no frame to reach the link's lamp view,
// ILinkLamps, through) and the tests.
#pragma once
#include <cstdint>

// On the user-interface thread: state 0 off, 1 on, 2 blink with the period, 3 a blink tick. 1, or 0
// when the key state is not initialised, for another state, or a tick of a lamp that does not blink.
int SetLampState(uint32_t mask, int state, uint32_t periodMs);
// 1 when bit (number modulo 32) of the steady lamp word is set.
int IsLampOn(int number);

// The controller's lamp bits, as link thread 1 decodes them from a lamp packet.
void DecodeLampBits(uint16_t on, uint16_t blink);
