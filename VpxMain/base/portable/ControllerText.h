// The byte rules of the controller's 8-bit text: its special characters (0x07 and a letter 'a'-'p'
// standing for a code page 932 symbol), the backslash that the program keeps as 0x1F, and which bytes
// start a two-byte character in each language. The code page 932 conversion itself is done by the
// system at the Win32 edge.
#pragma once
#include <cstddef>
#include <cstdint>

// One row of the special-character table: {0x07, letter, lead byte, trail byte}.
struct SpecialCharRow {
    uint8_t marker;
    uint8_t letter;
    uint8_t lead;
    uint8_t trail;
};
extern const SpecialCharRow kSpecialChars[16];

// Whether a byte starts a two-byte character in a language: languages 8, 9 and 10 take 0x81-0xFE,
// languages 0 and 1 (code page 932) 0x81-0x9F and 0xE0-0xFC, all others none.
bool IsLeadByte(uint8_t byte, int32_t language);

// Largest capacity (in characters) of the controller-text conversion back from wide text: its scratch
// buffer holds two bytes per character.
inline constexpr size_t kControllerScratchBytes = 1024;
inline constexpr size_t kMaxWideToControllerChars = kControllerScratchBytes / 2;

// Prepares controller text in place for the code page 932 conversion: special characters become their
// table bytes and 0x5C becomes 0x1F; two-byte characters of the language stay whole. When attributes is
// given, its first `capacity` bytes are set to 1 and each two-byte character's (by character number)
// to 2. Returns the text's length in bytes, or -1 (nothing changed) when the text is longer than
// capacity. The text must end with a zero within capacity + 1 bytes, or be longer than capacity.
long PrepareControllerText(char* text, size_t capacity, int32_t language, uint8_t* attributes);

// Turns code page 932 bytes (as the system converted them from wide text) back into controller text:
// two-byte characters of the language are copied, a table symbol becomes 0x07 and its letter, 0x1F
// becomes 0x5C. At most maxChars characters are walked, never past length or a zero byte; the output is
// ended with a zero and must hold length + 1 bytes. Returns the output length.
size_t RestoreControllerText(const uint8_t* bytes, size_t length, size_t maxChars, int32_t language,
                             char* out);
