#include "Rqd32/model/CLadderCore.h"

CLadderCore::CLadderCore()
    : m_store(std::make_unique<LadderLineStore>()), m_preview(std::make_unique<LadderLineStore>()) {
    ClearLineStore(*m_store);
    ClearLineStore(*m_preview);
}

CLadderCore::~CLadderCore() = default;

std::int16_t CLadderCore::LoadImage(const std::uint8_t *image, std::size_t imageBytes) {
    const std::int16_t r = LoadImageIntoStore(*m_store, image, imageBytes);
    if (r != 0)
        return r;
    if (m_host)
        m_host->SetPreviewScrollRange(GetTotalLineNum());
    return 0;
}

void CLadderCore::SetLineStored() {
    ClearChangeFlags(kChangeLine);
    SetChangeFlags(kChangeLadder);
}
