#include "Rqd32/model/CLadderFile.h"

#include "Rqd32/model/LadderErrors.h"

void CLadderFile::SetImage(std::uint8_t *image, std::size_t imageBytes) {
    m_image = image;
    m_imageBytes = image ? imageBytes : 0;
}

std::int16_t CLadderFile::OpenBinary(std::u16string_view fileName) {
    const std::int16_t check = CheckLadderImage(m_image, m_imageBytes);
    if (check != 0)
        return check;
    m_loaded = false;
    m_fileName = fileName.size() >= 260 ? std::u16string() : std::u16string(fileName);
    if (m_host)
        m_host->ResetView();
    const std::int16_t r = LoadImage(m_image, m_imageBytes);
    if (r != 0)
        return r;
    ClearChangeFlags(kChangeLine | kChangeLadder | kChangeSystem | kChangeCompile | kChangeRelayName);
    SetChangeFlags(kChangeLoadedBinary);
    m_loaded = true;
    return 0;
}

std::int16_t CLadderFile::WriteBinary() {
    if (IsLineAltFlag()) {
        if (m_host)
            m_host->ReportLadderError(kErrUnstoredEdit, 0);
        return -1;
    }
    ClearChangeFlags(kChangeCompile | kChangeSystem | kChangeLadder);
    return 0;
}
