// Text pictures of the general-area data store and a reader of window-command scripts, shared by the
// store's tests and the multidata-print tool.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every stored line, entry list, line count, buffer-control record and update parameter, one per line,
// in kind, slot, line order; records still in their initial state are left out.
std::string DumpAreaStore();

// Builds a mailbox message: the header (length = fields + 2, code, part 1 of 1) and the fields from
// byte 8.
std::vector<uint8_t> MakeAreaMessage(uint16_t code, const std::vector<uint8_t>& fields);

// Reads one script line "CODE: bytes" (hexadecimal code, then hexadecimal bytes and "quoted text" for
// the fields from byte 8) into a message. Empty and "#" lines give an empty message. False with an
// explanation on a malformed line.
bool ParseAreaScriptLine(std::string_view line, std::vector<uint8_t>& message, std::string& error);
