#include "VpxMain/app/portable/MainDialogRules.h"

void ClampMainWindowPosition(int32_t& left, int32_t& top, int32_t screenWidth, int32_t screenHeight) {
    if (left <= 0 || left > screenWidth - 50 || top <= 0 || top > screenHeight - 50) {
        left = screenWidth / 2 - 320;
        top = 0;
    }
}

std::u16string MakeVersionText(std::u16string_view fileVersion) {
    std::u16string text = u"Ver.";
    for (char16_t c : fileVersion) {
        if (c == u'-') break;
        if ((c >= u'0' && c <= u'9') || c == u'.') text += c;
    }
    return text;
}

int SafetyWindowExpired(int64_t& stamp, int64_t now) {
    if (stamp == 0) return 1;
    if (now - stamp > kSafetyWindowSeconds) return 1;
    stamp = now;
    return 0;
}

bool PassRobotMoveSafety(int64_t& stamp, int64_t now, bool teachPosition,
                         const std::function<bool()>& askOperator) {
    if (SafetyWindowExpired(stamp, now) == 0) return true;
    if (!teachPosition && stamp == 0) return true;
    if (!teachPosition || askOperator()) stamp = now;
    return false;
}

uint32_t ModeKeyForStart(uint8_t position) {
    if (position == 2) return kModeTeach;
    if (position == 3) return kModePlay;
    return kModeRemote;
}

CloseStep NextCloseStep(const CloseState& state) {
    if (state.sequenceBegun) return CloseStep::Ignore;
    if (state.consoleClosing) return state.modalOpen ? CloseStep::EndDialogsFirst : CloseStep::Run;
    if (state.exitBegun || state.answered) return CloseStep::Run;
    return CloseStep::Ask;
}
