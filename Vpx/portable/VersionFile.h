// The version file of the installation (DiskOnChip\Xqb_version.txt): the versions of the launcher and
// of the main program, which the connection check sends to the controller.
#pragma once
#include <array>
#include <string_view>

using VersionField = std::array<char, 8>; // no terminator when the version is 8 characters long

struct Versions {
    VersionField launcher{};
    VersionField main{};
};

// A line naming "./XQB/Vpx.exe" gives the launcher's version, one naming "./XQB/VpxMain.exe" the main
// program's: the word after the name. Both stay zero unless a launcher line, a main line and one other
// line are all present.
Versions ReadVersions(std::string_view content);
