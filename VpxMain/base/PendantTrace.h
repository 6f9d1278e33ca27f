// The pendant's test trace: when the environment names a file (VPXMAIN_LINK_LOG, set only by the test
// scenarios), the program appends one line per traced event to it; without it nothing is written and every
// call returns at once. This header is the contract with the scenarios' parser (tests/e2e/linklog.py, which
// reads the kinds listed here): each line is "<seconds since 1970, to the microsecond> <kind> <fields>",
// with one of these kinds:
//
//   posted code=0x<hex> slot=<n>                   the link posted a controller command to the layout window
//   handled code=0x<hex> slot=<n>                  the layout window's handler of that command returned
//   command code=0x<hex> slot=<n> length=<n> part=<p>/<n> data=<hex up to the last non-zero byte>
//   command code=0x<hex> slot=<n> missing          a command as the layout window takes it
//   eventpost <n> value=0x<hex>                    the link posted a link event (LinkEvents.h) to the
//                                                  layout window
//   event <n> value=0x<hex>                        a link event taken by the layout window, as posted (the
//                                                  language and the watchdog act on their latest value)
//   event <n> value=0x<hex> lamps=0x<hex>          ... LINK_EVENT_LAMPS, with the lamp word
//   event <n> text=<utf-8 text>                    ... LINK_EVENT_TEXT
//   event <n> value=0x<hex> text=<utf-8 text>      ... another event with a text (the loss report)
//   forged message=0x<hex> wparam=0x<hex> lparam=0x<hex>
//                                                  a WM_LINK_COMMAND or WM_LINK_EVENT that the link did not
//                                                  queue (another program posted it), passed over
//   keymode <n>                                    the main dialog's key-mode state changed
//   beep <ms>                                      a beep of the test build (no sound, it takes its time)
//   msgline key <n> icons <id>@<x> <id>@<x> text <x> scroll <0|1> rotate <ms>
//                                                  the message line's state after a change
//   status item <kind> value <n> icon <id> x <x> shown <0|1>
//                                                  a status item as placed
//   errordlg open icon <id> at <x> <y> size <w> <h>
//                                                  the error dialog opened, in the layout window's client
//   remoteinput key 0x<vk> <down|up> flags 0x<hex> scan 0x<hex>
//   remoteinput mouse 0x<flags> at <x> <y>         an input the remote-operation server injected
//   hosted <step> code=0x<hex>                     a step with a hosted program's window: "window" (its
//                                                  window became known), "docked", "dock-skipped" (it did
//                                                  not respond), "send-failed" (a record it did not take),
//                                                  "sends-held-back" (nothing more is sent until it
//                                                  responds), "not-responding", "responding" (found so, and
//                                                  again), "focus-kept" (a focus move held back),
//                                                  "focus-refused" (by the focus guard), "asked" (the
//                                                  operator's question shown; "ask-failed"), "wait-chosen",
//                                                  "end-chosen", "ended" (its process ended after his End;
//                                                  "end-refused": the system refused), "closed-tracked" (its
//                                                  slot closed while it did not respond: still tracked),
//                                                  "gone" (the slot lets it go), "picture-block" (the block
//                                                  of its picture made and handed over: code 1, or 0 when
//                                                  not), "picture" (its picture taken: code 1, or 0 when
//                                                  there was none to take); else code: the record's code or 0
//   remoteask <step> answer=<n>                    the remote client's permission question: "open", then
//                                                  "answered" (1 yes, 0 no) or "timed-out" (answer 0)
//   dropped press state=0x<hex> starting=<0|1> lock=<0|1>
//                                                  a mouse press the main dialog's input filter consumed,
//                                                  with the state that made it do so
//   unsent code=0x<hex> length=<n> used=<n>         a message for the controller that the link dropped: its
//                                                  send ring, holding `used` bytes, had no room for it
//   language box-open file=<name>                  the box that tells the operator a language file could
//   language box-closed                            not be opened, as it opens and after it closed
//   language applied asked=<n> id=<n> bytes=<n> font=<face to the line's end>
//                                                  the layout window applied a language: the number the
//                                                  controller asked for (the key sheet's), and the language
//                                                  state it left (number, bytes per character, font face)
//   pchook lost cause=<thread-gone|stalled>       the PC keyboard's hook went away: its thread gone, or
//                                                  not back to its wait for a second (suspended, held in
//                                                  a call); the keys are read at the key slots until it
//                                                  is back
//   pchook back cause=<thread-gone|stalled>        a hook is in place again after that loss
//   pchook renewed cause=<c> dropped=<0|1> [late=<ms>]
//                                                  the hook was set anew: after a run of late calls
//                                                  ("slow-call", the first one `late` ms after its key),
//                                                  on resume from sleep ("resume"), on the session's
//                                                  unlock ("unlock"), or, traced only when the old hook
//                                                  had been dropped (dropped=1), after its thread was held
//                                                  ("held") or on the routine cadence ("cadence")
#pragma once
#include <cstddef>
#include <cstdint>

bool PendantTraceOn();
// The one writer: the time, then the printf-style line (a line end is added). The functions below write
// the kinds above through it; a test program of the scenarios writes its own kinds with it ("paint",
// "testkey", "testmenu", "area" of the fake areas).
void WriteTraceLine(const char* format, ...);

void TracePosted(uint16_t code, int slot);
void TraceHandled(uint16_t code, int slot);
// record: a mailbox slot (RecordView::kSlotSize bytes), or null for a slot that held nothing.
void TraceCommand(uint16_t code, int slot, const uint8_t* record);
void TraceEventPosted(uint32_t event, long long value);
// text: the event's text, or null for none; lamps: the lamp word, written for LINK_EVENT_LAMPS.
void TraceEvent(uint32_t event, long long value, const wchar_t* text, uint32_t lamps);
void TraceForged(uint32_t message, unsigned long long wParam, long long lParam);
void TraceKeyMode(int state);
void TraceBeep(uint32_t milliseconds);
void TraceMessageLine(int key, int firstIcon, int firstX, int secondIcon, int secondX, int textX, int scroll,
                      int rotate);
void TraceStatusItem(int kind, int value, int icon, int x, int shown);
void TraceErrorDialog(int icon, int x, int y, int width, int height);
void TraceRemoteKey(unsigned virtualKey, bool up, unsigned flags, unsigned scan);
void TraceRemoteMouse(unsigned flags, long x, long y);
void TraceHosted(const char* step, uint32_t code);
void TraceRemoteAsk(const char* step, uint32_t answer);
void TraceDroppedPress(uint32_t stateFlags, bool startingUp, bool messageLock);
void TraceUnsent(uint8_t code, uint16_t length, size_t used);
// step: "box-open" (with the file's name), "box-closed", "applied" (with the language state).
void TraceLanguageBox(bool open, const wchar_t* fileName);
void TraceLanguageApplied(int asked, int id, int charBytes, const wchar_t* font);
