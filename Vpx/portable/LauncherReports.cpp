#include "Vpx/portable/LauncherReports.h"

#include <cstring>

namespace {
size_t ReportLength(uint32_t code) {
    switch (code) {
    case VPX2LAUNCHER_CLOSE_CMD:
        return 0;
    case VPX2LAUNCHER_END_CMD:
        return sizeof(ParentRequest);
    default:
        return 4;
    }
}
} // namespace

std::optional<std::vector<uint8_t>> TakeLauncherReport(uint32_t code, const uint8_t* data, size_t size) {
    if (code == EXE2LAUNCHER_SHOW_CMD || code == EXE2LAUNCHER_SHOW_SHOW) return std::vector<uint8_t>{};
    if (size != ReportLength(code) || (size && !data)) return std::nullopt;
    return std::vector<uint8_t>(data, data + size);
}

uint32_t ReportWindow(const std::vector<uint8_t>& data) {
    if (data.size() != 4) return 0;
    return static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16) | static_cast<uint32_t>(data[3])
                                                                               << 24;
}

std::optional<ParentRequest> ReportParentRequest(const std::vector<uint8_t>& data) {
    if (data.size() != sizeof(ParentRequest)) return std::nullopt;
    ParentRequest request;
    std::memcpy(&request, data.data(), sizeof request);
    return request;
}
