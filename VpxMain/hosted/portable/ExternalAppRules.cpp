#include "VpxMain/hosted/portable/ExternalAppRules.h"

#include "shared/HostedProgramProtocol.h"

#include <algorithm>

namespace external {

bool StatusWanted(const std::array<uint16_t, kStatusItems>& flags, uint32_t mask) {
    for (std::size_t k = 0; k < kStatusItems; ++k)
        if (flags[k] == 1 && (mask >> k & 1u)) return true;
    return false;
}

uint32_t ActiveReportValue(const uint8_t* data, std::size_t length) {
    if (!data || length < 4) return 0;
    return data[0] >> 1 & 1u;
}

std::u16string ViewerCommandLine(int language, uint64_t hostWindow, std::u16string_view name) {
    std::string head = "/L" + std::to_string(language) + " /H" + std::to_string(hostWindow) + " /N\"";
    std::u16string line(head.begin(), head.end());
    line.append(name);
    line += u'"';
    return line;
}

ReplyWait ReplyWaitFor(uint16_t timeoutSetting, bool timedOutBefore) {
    const uint32_t boundMs = timeoutSetting ? uint32_t{timeoutSetting} * 100u : kUnsetReplyBoundMs;
    return {!timedOutBefore, boundMs};
}

void SetReportProgram(TimeoutReport& report, std::u16string_view program) {
    std::fill(std::begin(report.program), std::end(report.program), u'\0');
    std::copy_n(program.begin(), std::min<std::size_t>(program.size(), 259), report.program);
}

std::u16string_view Vpx2ExeCodeName(uint32_t code) {
    switch (code) {
    case VPX2EXE_KEYPADRET_CMD:
        return u"VPX2EXE_KEYPADRET_CMD";
    case VPX2EXE_CONTROL_CMD:
        return u"VPX2EXE_CONTROL_CMD";
    case VPX2EXE_STATUS_CMD:
        return u"VPX2EXE_STATUS_CMD";
    case VPX2EXE_ALARM_CMD:
        return u"VPX2EXE_ALARM_CMD";
    case VPX2EXE_MESSAGE_CMD:
        return u"VPX2EXE_MESSAGE_CMD";
    case VPX2EXE_LANGUAGE_CMD:
        return u"VPX2EXE_LANGUAGE_CMD";
    case VPX2EXE_VERSION_CMD:
        return u"VPX2EXE_VERSION_CMD";
    case VPX2EXE_SET_MSGWND_CMD:
        return u"VPX2EXE_SET_MSGWND_CMD";
    default:
        return {};
    }
}

} // namespace external
