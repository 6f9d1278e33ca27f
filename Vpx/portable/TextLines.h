// Lines of a text file as the C runtime's text mode hands them to a line reader with a fixed buffer:
// CR LF becomes LF, Ctrl+Z ends the file, and a line longer than the buffer holds comes in several
// pieces (each piece counts as a line for its reader).
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Pieces of at most bufferSize - 1 bytes; a piece ends after its LF when the LF fits.
std::vector<std::string> TextModeLines(std::string_view content, size_t bufferSize);
