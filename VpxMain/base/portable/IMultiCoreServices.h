// What the general-area store asks of the pendant core: text conversion, the current language, the
// program folder and the controller type. The core implements it at the Win32 edge; tests use a fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class IMultiCoreServices {
public:
    virtual ~IMultiCoreServices() = default;

    // Converts controller text (the language's code page, 932 for Japanese) to UTF-16. On success `cells`
    // holds one entry per UTF-16 character: 2 for a two-byte character when `twoByteCells` is set, else 1.
    // Returns false, converting nothing, when the text has more than `maxChars` characters.
    virtual bool ControllerTextToWide(std::string_view text, std::size_t maxChars, int languageId,
                                      bool twoByteCells, std::u16string& wide,
                                      std::vector<int8_t>& cells) = 0;
    // The current language id (0 Japanese to 21 Slovak) and its bytes per character (1 or 2).
    virtual int GetLanguageId() = 0;
    virtual int GetCharBytes() = 0;
    // The folder of the main program's executable, with a closing "\".
    virtual std::u16string GetProgramFolder() = 0;
    // The controller type of the command line (/CT).
    virtual int GetControllerType() = 0;
    // The system's ANSI code page, in which the settings files and the program records are kept.
    virtual std::u16string SystemTextToWide(std::string_view text) = 0;
    virtual std::string WideToSystemText(std::u16string_view text) = 0;
    // Reads a whole file; false when it cannot be opened or read.
    virtual bool ReadWholeFile(std::u16string_view path, std::string& bytes) = 0;
};

// The services in force (null restores the built-in stand-in: Latin-1 text, English, no program folder,
// no files). Not owned.
void SetMultiCoreServices(IMultiCoreServices* services);
IMultiCoreServices& MultiCoreServices();
