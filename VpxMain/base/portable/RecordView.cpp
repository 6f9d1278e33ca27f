#include "VpxMain/base/portable/RecordView.h"

#include <algorithm>

RecordView::RecordView(const uint8_t* record) : m_record(record), m_end(kDataOffset) {
    if (!record) return;
    uint16_t length = static_cast<uint16_t>(record[0] | record[1] << 8);
    uint16_t parts = static_cast<uint16_t>(record[6] | record[7] << 8);
    size_t data = parts > 1 ? kSlotSize - kDataOffset : (length >= 2 ? length - 2u : 0u);
    m_end = kDataOffset + std::min(data, kSlotSize - kDataOffset);
}

uint8_t RecordView::U8(size_t offset) const { return m_record && Has(offset, 1) ? m_record[offset] : 0; }

uint16_t RecordView::U16(size_t offset) const {
    if (!m_record || !Has(offset, 2)) return 0;
    return static_cast<uint16_t>(m_record[offset] | m_record[offset + 1] << 8);
}

uint32_t RecordView::U32(size_t offset) const {
    if (!m_record || !Has(offset, 4)) return 0;
    return static_cast<uint32_t>(m_record[offset]) | static_cast<uint32_t>(m_record[offset + 1]) << 8 |
           static_cast<uint32_t>(m_record[offset + 2]) << 16 |
           static_cast<uint32_t>(m_record[offset + 3]) << 24;
}

size_t RecordView::Text(size_t offset, size_t width, char* out) const {
    size_t n = 0;
    if (m_record && offset < m_end) {
        size_t limit = std::min(width, m_end - offset);
        while (n < limit && m_record[offset + n]) {
            out[n] = static_cast<char>(m_record[offset + n]);
            ++n;
        }
    }
    out[n] = 0;
    return n;
}
