// The path of a ladder's relay-name file. The ladder name comes from the controller, so it is made safe
// before it becomes part of a path; the ladder control and the ladder editor build the same path from it.
#pragma once

#include <string>
#include <string_view>

// The folder where the editor keeps relay-name files on the pendant.
inline constexpr char16_t kRelayNameFolder[] = u"\\Storage Card\\";

// The file name part made from a ladder name, which comes from the controller: characters that would name
// another folder, a drive, a device or a stream ("\", "/", ":", "*", "?", "\"", "<", ">", "|" and control
// characters) become "_", leading dots are dropped, a reserved device name gets a leading "_", and an empty
// result is "LADDER".
std::u16string SanitiseLadderFileName(std::u16string_view ladderName);
// The folder, the sanitised ladder name and ".NAM".
std::u16string MakeRelayNameFilePath(std::u16string_view folder, std::u16string_view ladderName);
