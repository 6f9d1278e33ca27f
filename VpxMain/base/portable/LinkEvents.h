// The window messages with which the link reaches the layout window, and the link event numbers.
#pragma once
#include <cstdint>
#include <string>

// Both messages carry in lparam the token of a record of this process (shared/PostedItems.h), never the
// slot or the value itself: any program can post them, and the layout window acts only on what the link
// queued. wparam repeats the record's code or the event number for a reader of the queue; the receiver
// takes both from the record.
// Posted: wparam the code, lparam the token of a PostedLinkCommand. The receiver reads the record with
// GetLinkMailbox and frees the slot with FreeLinkMailbox when done.
inline constexpr uint32_t WM_LINK_COMMAND = 0x0400 + 0xA3;
// wparam the event number, lparam the token of a PostedLinkEvent.
inline constexpr uint32_t WM_LINK_EVENT = 0x0400 + 0xA4;

enum LinkEvent : uint32_t {
    LINK_EVENT_LANGUAGE = 1,         // language code of LANG_CODE_CMD (22 and above sent as 1)
    LINK_EVENT_LAMP_2000 = 2,        // bit 0x2000 of the steady lamp word
    LINK_EVENT_TEXT = 3,             // 0, with the text in the posted record
    LINK_EVENT_LINK_STATE = 4,       // 0x1004, 0x1001 refined by the cause, or 1 for a reconnection
    LINK_EVENT_WATCHDOG = 5,         // 1 armed, 0 stopped
    LINK_EVENT_LAMPS = 6,            // 0: the steady lamp word changed (GetLampWord)
    LINK_EVENT_STATUS_BYTE = 7,      // byte 5 of the lamp packet
    LINK_EVENT_RECONNECT_DIALOG = 9, // 0: a remote pendant asks to connect
    LINK_EVENT_WAIT_SCREEN = 10,     // byte 7 of the lamp packet: 1 show, 0 hide
    LINK_EVENT_REQUEST_FAILED = 16,  // 0; sent, not posted, by the request channel
    LINK_EVENT_LAMP_BLINK = 32,      // the display word
    LINK_EVENT_PC_KEYS = 33,         // 0: the raw key state changed
};

// The mailbox slot that holds the record a WM_LINK_COMMAND hands over.
struct PostedLinkCommand {
    int slot;
};

// What a WM_LINK_EVENT hands over: the event, its value, and the text of LINK_EVENT_TEXT.
struct PostedLinkEvent {
    uint32_t event;
    intptr_t value;
    std::wstring text;
};

inline constexpr uint8_t kLanguageCount = 22;
