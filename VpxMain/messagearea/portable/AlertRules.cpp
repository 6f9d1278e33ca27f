/*
 * Turns an alert type into texts and button placement: the low four bits choose the mode, and the
 * REMOTE check refuses the alert unless the switch is at REMOTE. A refusal hides button 1 in modes
 * 1, 3 and 5, and in modes 3 and 5 it also swaps the question and the second caption. Modes 2 and
 * 4 clear that hiding again and keep their own message.
 */
#include "VpxMain/messagearea/portable/AlertRules.h"

#include <string>

AlertLook MakeAlertLook(int type, int messageId, uint8_t switchPosition) {
    int mode = type & kAlertModeMask;
    bool refused = (type & kAlertRemoteCheck) && switchPosition != kModeSwitchRemote;
    int message = refused ? IDS_CHANGE_TO_REMOTE : messageId;
    int answerNo = refused ? IDS_ALERT_CLOSE : IDS_ALERT_NO;
    AlertLook look;
    look.button1Hidden = refused;
    switch (mode) {
    case 1:
        look.line2Text = IDS_STANDARD_LAYOUT;
        look.line2Shape = AlertLineShape::Enlarged;
        look.button1Text = IDS_ALERT_OK;
        look.button2Text = IDS_ALERT_CANCEL;
        break;
    case 2:
        look.line2Text = messageId;
        look.line2Shape = AlertLineShape::Enlarged;
        look.button2Text = IDS_ALERT_OK;
        look.placement = AlertButtonPlacement::CenterSecond;
        look.button1Hidden = false;
        break;
    case 3:
    case 5:
        look.line2Text = message;
        look.line2Shape = mode == 3 ? AlertLineShape::Enlarged : AlertLineShape::Tall;
        look.button1Text = IDS_ALERT_YES;
        look.button2Text = answerNo;
        break;
    case 4:
        look.line1Text = messageId;
        look.lineNumber = true;
        look.button2Text = IDS_ALERT_OK;
        look.placement = AlertButtonPlacement::CenterSecond;
        look.button1Hidden = false;
        break;
    default:
        // A fresh look, because look may already carry the hiding set by the REMOTE check.
        return {};
    }
    return look;
}

std::u16string AlertLineNumberText(int32_t value) {
    std::u16string text = u"Line: ";
    if (value == 0) return text + u"**";
    for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
    return text;
}
