// The program menu file "PP_MENU.ini" (8-bit text in the system code page).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CPpAppInfo;

// The menu file as read into memory, with the read position of an open file.
struct PpMenuStream {
    std::string text;
    std::size_t pos = 0;
    void Rewind() { pos = 0; }
};

// Reads the next whole line (without its line end); false at the end of the text.
bool ReadMenuLine(PpMenuStream& file, std::string& line);
// Removes tabs and line ends everywhere, and every blank when the line holds no double quote.
void CleanMenuLine(std::string& line);
// A decimal integer, or hexadecimal when written 0x...; 0 when there is none.
int ParseMenuNumber(std::string_view text);

// APP_NUM of the APPLICATION_INFO section, read from the current position on; 0 when missing.
int ReadAppNum(PpMenuStream& file);
// Collects the non-empty cleaned lines of section [name], reading on from the current position, up to
// the next header line or the end of the file. The array is emptied first.
void FindIniSection(PpMenuStream& file, std::string_view name, std::vector<std::string>& lines);
// Reads section APPLICATION_INFO<n> into the record: 0, or -1 for a null record. The caller rewinds.
int ReadAppInfo(PpMenuStream& file, int n, CPpAppInfo* record);

// Resolves an APP_PATH value to an absolute path below the program folder's "DiskOnChip\": 0 and the
// path, or -1 when the value is refused (see the definition).
int ResolveMenuProgramPath(std::string_view value, std::string& out);
