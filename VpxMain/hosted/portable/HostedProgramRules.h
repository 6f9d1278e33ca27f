// Which programs the general area knows by name, where their files lie, the window titles they are found by,
// and which paths a hosted program may be started from at all.
#pragma once
#include "ui/base/portable/PendantKeyCodes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hosted {

// The file of a known program, relative to the program folder ("DiskOnChip\...\Name.exe"); the ladder
// editor's folder depends on the controller type (1 the large controller). Empty for other names; names
// compare exactly.
std::u16string KnownProgramFile(std::u16string_view name, int controllerType);

// The top-level window title of a known program: its name in upper case with every ".EXE" removed
// ("KelvadraCE.exe" -> "KELVADRACE"); empty for other names.
std::u16string KnownProgramTitle(std::u16string_view name);

// How the operator is told of a program: its file name without the folders and without a final ".exe" in
// any case ("DiskOnChip\User\Peer.EXE" -> "Peer"; a name that is only ".exe" stays whole).
std::u16string ProgramDisplayName(std::u16string_view file);

// Tools that may show in a second slot while they already run in another one.
bool IsReusableTool(std::u16string_view name);

// The two names that open the debug dialog instead of starting a process.
bool IsDebugName(std::u16string_view name);

// Whether `path` may be started: an absolute path below the program folder's "DiskOnChip\" (where the known
// programs and the program menu's paths lie). A bare name would be searched along the path and the current
// directory, which is the user folder that the controller fills by file transfer; ".." would leave the
// folder.
bool IsStartablePath(std::u16string_view path, std::u16string_view programFolder);

// The one way a program of the program folder is named, for the existence checks and the starts alike:
// the program folder plus `file` (relative to it, "DiskOnChip\\..."), or empty when the result is not a
// startable path. A relative start would resolve against the user folder, which the controller fills.
std::u16string ProgramFolderFile(std::u16string_view programFolder, std::u16string_view file);

// Files of the outside programs the pendant starts beside its screen, relative to the program folder.
inline constexpr std::u16string_view kPdfViewerFile = u"DiskOnChip\\PDFViewer\\VpxPDFViewer.exe";
inline constexpr std::u16string_view kDebugConnectFiles[] = {u"DiskOnChip\\CONMANCLIENT2.EXE",
                                                             u"DiskOnChip\\CMACCEPT.EXE"};

// The servers' command line "/L<lang> /H<host>", which the generic start's begins with.
std::u16string HostCommandLine(int language, uint64_t hostWindow);

// The generic start's command line "/L<lang> /H<host> /CIP<controller> /PIP<pendant>[ <arguments>]".
std::u16string UserProgramCommandLine(int language, uint64_t hostWindow,
                                      std::u16string_view controllerAddress,
                                      std::u16string_view pendantAddress, std::u16string_view arguments);

// The keys a hosting window filters: kKeyPassThrough and kKeyTabGuard reach the controller through the key
// packet's hosted-key flags instead of the window. -1 leaves a flag alone; `consumed` ends the message there.
enum class KeyTransition { Down, Up };
struct HostedKeyAction {
    int passThrough = -1; // the flag of kKeyPassThrough
    int tabGuard = -1;    // the flag of kKeyTabGuard
    bool consumed = false;
};
HostedKeyAction FilterHostedKey(KeyTransition transition, uint32_t key, bool repeat);

} // namespace hosted
