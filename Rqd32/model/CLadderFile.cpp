#include "Rqd32/model/CLadderFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "Rqd32/model/LadderErrors.h"
#include "Rqd32/model/RelayNameFile.h"

namespace {

constexpr std::size_t kMaxPathChars = 260;

std::filesystem::path PathOf(std::u16string_view text) { return std::filesystem::path(std::u16string(text)); }

// The target is replaced only by a whole copy of the temporary file.
bool CopyOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << in.rdbuf();
    out.flush();
    return static_cast<bool>(out) && !in.bad();
}

} // namespace

void CLadderFile::SetImage(uint8_t* image, std::size_t imageBytes) {
    m_image = image;
    m_imageBytes = image ? imageBytes : 0;
}

int16_t CLadderFile::OpenBinary(std::u16string_view fileName) {
    const int16_t check = CheckLadderImage(m_image, m_imageBytes);
    if (check != 0) return check;
    m_loaded = false;
    m_fileName = fileName.size() >= kMaxPathChars ? std::u16string() : std::u16string(fileName);
    InitView();
    const int16_t r = LoadImage(m_image, m_imageBytes);
    if (r != 0) return r;
    ClearChangeFlags(kChangeLine | kChangeLadder | kChangeSystem | kChangeCompile | kChangeRelayName);
    SetChangeFlags(kChangeLoadedBinary);
    SetImageCurrent();
    m_loaded = true;
    return 0;
}

int16_t CLadderFile::WriteBinary() {
    if (IsLineAltFlag()) {
        ReportLadderError(kErrUnstoredEdit, 0);
        return -1;
    }
    // Only what the image holds is taken over. The editor stays editable while the host writes the
    // compiled image, so a change made since keeps its flag (a line's: the monitor stays refused) and the
    // next write stores it; the ladder and the header are judged apart.
    uint16_t stored = kChangeCompile;
    if (!IsLadderChangedSinceImage()) stored |= kChangeLadder;
    if (!IsHeaderChangedSinceImage()) stored |= kChangeSystem;
    ClearChangeFlags(stored);
    return 0;
}

int16_t CLadderFile::OpenRelayName(std::u16string_view path) {
    int16_t code = kErrFileOpen;
    std::error_code ec;
    // A folder opens for reading on some systems and would read as an empty file.
    if (!path.empty() && !std::filesystem::is_directory(PathOf(path), ec)) {
        std::ifstream in(PathOf(path), std::ios::binary);
        if (in) code = ReadRelayNameText(in, m_relayNames, m_registerNames);
    }
    m_edit.relayNameStatus = code;
    if (code != 0) {
        m_relayNamePath.clear();
        return -1;
    }
    m_relayNamePath = path.size() >= kMaxPathChars ? std::u16string() : std::u16string(path);
    return 0;
}

int16_t CLadderFile::RelayNameTextOut(std::u16string_view path) {
    namespace fs = std::filesystem;
    if (path.empty()) return -1;
    const fs::path target = PathOf(path);
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (!ec && fs::exists(status) &&
        (fs::is_directory(status) || (status.permissions() & fs::perms::owner_write) == fs::perms::none))
        return -2;

    const fs::path temp = PathOf(RelayNameTempPath(path));
    int16_t r;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return -3;
        r = WriteRelayNameText(out, GetLadName(), m_relayNames, m_registerNames);
        out.close();
        if (out.fail()) r = -1;
    }
    if (r == 0 && !CopyOver(temp, target)) {
        ReportLadderError(kErrTempCopy, 0);
        r = -1;
    }
    fs::remove(temp, ec);
    // Only a written file matches the tables: after a failure the names still count as changed.
    if (r == 0) ClearChangeFlags(kChangeRelayName);
    return r;
}
