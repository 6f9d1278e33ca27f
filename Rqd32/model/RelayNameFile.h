// The relay-name file: the names of relays and registers as text, one entry per line, each character one
// byte (U+0000-U+00FF):
//   "//TYPE:" and the ladder name            starts the relay names
//   "///" and a block number ("///%05u")     a block of 8 relays, block + 0 to block + 7
//   short name "," long name                 one line per relay of the block, "," for one without names
//   "//REGISTER:"                            starts the register names
//   "M" number ("%03d") "=" short "," long   one register
// Empty lines and lines starting with ";" are ignored. Also the rules the names and the file path keep.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "shared/RelayNameFilePath.h"

#include "Rqd32/model/CRelayNameTable.h"

// Reads the text into the tables, which are cleared first. 0, or kErrFileFormat when a register line lacks
// "=" or a relay block has more than 8 name lines; the tables then keep what was read before. Names of
// numbers that are not valid relays or registers are skipped: they could never be written back.
int16_t ReadRelayNameText(std::istream& in, CRelayNameTable& relays, CRelayNameTable& registers);

// Writes the tables. 0, or -1 when a line cannot be written (a stream failure, or a name that holds a
// character the one-byte format cannot hold). Characters of the type text that the format cannot hold are
// written as "?": the reader ignores that text.
int16_t WriteRelayNameText(std::ostream& out, std::u16string_view typeText, const CRelayNameTable& relays,
                           const CRelayNameTable& registers);

// The longest start of the short name (at most 8 characters) that takes at most 8 display columns;
// characters up to U+007E, U+00A5, U+203E and the half-width forms U+FF61-U+FF9F take one column, all others
// two.
std::u16string FitShortName(std::u16string_view name);

// True when the file can hold the name as it is and reads it back for the same number: every character
// within U+0001-U+00FF, no line break; a short name without "," (the reader splits a line at its first ",")
// and not starting with a blank, ";" or "//" (a comment or a keyword to the reader).
bool IsStorableName(std::u16string_view name, bool shortName);

// True for a valid relay number (kinds 2, 3) or a register M000-M999 (kind 0).
bool IsValidNameNumber(int32_t number, int kind);

// The size in bytes (blocks of 8 relays) of a relay area 0-9; -1 for any other area.
int32_t RelayAreaBytes(int area);

// The temporary file written before the target is replaced: in the target's folder, named after the file
// name up to its first "." and ".$$Rqd$$".
std::u16string RelayNameTempPath(std::u16string_view path);
