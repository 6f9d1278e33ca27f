// What the widgets ask of the pendant program: whether a pendant key is held, and the end of the
// program when an off-screen surface cannot be made. Both work without the pendant's application
// object (a test, a tool or the ladder editor, which registers none): then no key is held and nothing
// ends.
#pragma once

int IsPendantKeyHeld(int code);
void ExitForLostSurface();
