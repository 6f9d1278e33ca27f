// Helpers every subsystem of the main program uses: the settings file "VpxMain.ini" in
// "DiskOnChip\PP_Sys\", colours, the pendant keys, and the conversions between the controller's 8-bit
// text and wide text. The fonts' helpers are the widget kit's (ui/base/FontHelpers.h).
#pragma once
#include "classlib/CFile.h"
#include "classlib/CGdiObject.h"
#include "classlib/CString.h"
#include "ui/base/portable/ColourHsv.h"
#include "ui/base/portable/HelperRules.h"

class CDC;

// The settings file, relative to the current directory (the user folder).
inline constexpr wchar_t kPendantSettingsFolder[] = L"DiskOnChip\\PP_Sys\\";
inline constexpr wchar_t kPendantSettingsFile[] = L"DiskOnChip\\PP_Sys\\VpxMain.ini";

// Writes key=value into a section of the settings file (section is the section's line as a rule,
// "[Name]"; a line containing it opens the section). Every other line stays as it is; the new file
// replaces the old one only once it is completely written. A file another program holds for a moment is
// waited for (five tries of its open and of its replacement, 50 ms apart).
void WriteProfileValue(const wchar_t* section, const wchar_t* key, const wchar_t* value);
// The same for a file of the caller's, with the section line matched by equality or containment.
// 0 on success, -1 when the file could not be read or written (it is then unchanged).
int WriteProfileEntry(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value,
                      bool sectionLineEquals);
// The MoveFileExW that puts a written settings file in place: a test answers it instead; nullptr puts the
// system's back. Returns the one in force before.
using MoveFileCall = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);
MoveFileCall SetMoveFileSeam(MoveFileCall call);
// The pause between two tries of a held file's open or replacement (Sleep): a test ends another
// program's hold in it; nullptr puts the system's back. Returns the one in force before.
using PauseCall = void(WINAPI*)(DWORD);
PauseCall SetRetryPauseSeam(PauseCall call);
// The value of key in section, read from the file's current position on (the caller opens and closes
// the file); empty when not found.
CString ReadProfileValue(CFile& file, const wchar_t* section, const wchar_t* key);
// 0 when the line holds the key (value set), -1 otherwise (value unchanged).
int ParseProfileLine(const CString& line, const CString& key, CString& value);

void RgbToHsv(int& hue, int& saturation, int& value, COLORREF colour);
void HsvToRgb(COLORREF& colour, int hue, int saturation, int value);
void GetKindTextColor(uint8_t kind, COLORREF& colour);

// 1 when none of the pendant's keys is down on the system keyboard, else 0.
int AreAllPendantKeysUp();

// Controller text to wide text: the text is prepared in place (special characters, 0x5C) and converted
// with code page 932 into out, at most capacity wide characters and without a terminator (the caller
// gives a zeroed output). With flag non-zero the first capacity attribute bytes become 1, and 2 for
// each two-byte character. 1, or 0 (nothing changed) when the text is longer than capacity.
int ControllerTextToWide(char* text, int capacity, int language, wchar_t* out, int flag, uint8_t* attributes);
// Wide text to controller text (code page 932, special characters back to 0x07 and their letter,
// 0x1F back to 0x5C), ended with a zero; out must hold 2 x capacity + 1 bytes. 1, or 0 (out untouched)
// when the text is longer than capacity or capacity is above 512.
int WideToControllerText(const wchar_t* text, int capacity, int language, char* out);
