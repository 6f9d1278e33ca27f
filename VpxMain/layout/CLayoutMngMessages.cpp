// The layout window: the controller's message packet (the message line and list, the message lock) and
// status packet (the status strip, the alarm state, the user level), passed on to the hosted and
// external programs.
#include "VpxMain/layout/CLayoutMng.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/messagearea/portable/MessageRecords.h"
#include "VpxMain/messagearea/portable/StatusTables.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/PanelProperties.h"

#include <cstring>
#include <vector>

namespace {

// One entry of the message list passed on to other programs: u16 kind, 128 UTF-16 characters.
constexpr size_t kForwardEntry = 258;
// Two bytes for the kind and 128 characters of two bytes each make the 258 bytes of an entry.
constexpr size_t kForwardChars = 128;

// Longer text is cut at kMessageTextLimit bytes, and the extra zero byte keeps it terminated. A
// failed conversion gives an empty string, which DecodeMessageInfo skips.
std::wstring MessageText(const std::string& text) {
    char bytes[kMessageTextLimit + 1] = {};
    std::memcpy(bytes, text.data(), text.size() < kMessageTextLimit ? text.size() : kMessageTextLimit);
    wchar_t wide[kMessageTextLimit + 1] = {};
    if (!ControllerTextToWide(bytes, static_cast<int>(sizeof bytes), CQvLanguage().GetLanguageId(), wide, 0,
                              nullptr))
        return {};
    return wide;
}

} // namespace

void CLayoutMng::DecodeMessageInfo(const uint8_t* record) {
    if (!m_messageArea) return;
    MessageInfoPacket packet = DecodeMessageInfoPacket(RecordView(record));
    m_messageArea->RemoveAllMessages();
    // Remembered before the focus is taken off the message area, because the lock further down
    // needs the area that was current when the packet arrived.
    int remembered = GetCurrentArea();
    bool refocus = false;
    if (remembered == AREA_MESSAGE) {
        LeaveArea(AREA_MESSAGE, 0);
        m_focus.SetCurrentArea(AREA_NONE);
        refocus = true;
    }
    m_messageArea->SetProperty(MSGAREA_PROP_ROTATION, packet.period);

    bool external = (m_extMng || m_manualMng) && (StateFlags() & kStateExternalApp);
    bool hosted = m_generalArea && m_generalArea.programs->HasHostedProgram() == 1;
    bool forward = hosted || external;
    // Sized for all entries of the packet and zero-filled, so an entry skipped below reaches the
    // other programs as kind 0 with empty text.
    std::vector<uint8_t> list(forward ? kForwardEntry * packet.count : 0, 0);

    bool lockWanted = false;
    int key = 0;
    for (const MessageInfoEntry& entry : packet.entries) {
        // A skipped entry uses up no key, so the keys on screen run without gaps. It also cannot
        // request the message lock, since its kind is looked at only afterwards.
        if (!IsShownMessageText(entry.text)) continue;
        std::wstring text = MessageText(entry.text);
        if (text.empty()) continue;
        if (entry.kind == kMessageLockKind) lockWanted = true;
        m_messageArea->AddMessage(text.c_str(), MessageIconOfKind(entry.kind), kMessageCommandValue, key);
        m_messageArea->SetMessageData(entry.data, key, static_cast<int>(entry.dataLength));
        ++key;
        if (forward && entry.position < packet.count) {
            // The forwarded list is indexed by the packet position, not by key: position 2 starts
            // at byte 516 even if an earlier entry was skipped. The test against packet.count
            // keeps the write inside the list.
            uint8_t* slot = list.data() + kForwardEntry * entry.position;
            slot[0] = entry.kind;
            // Text of 128 characters or more fills the entry completely and leaves no terminating
            // zero.
            size_t n = text.size() < kForwardChars ? text.size() : kForwardChars;
            for (size_t i = 0; i < n; ++i) {
                // Low byte first: the character 0x3042 is stored as 0x42, 0x30.
                slot[2 + 2 * i] = static_cast<uint8_t>(text[i]);
                slot[3 + 2 * i] = static_cast<uint8_t>(text[i] >> 8);
            }
        }
    }
    if (refocus) ResolveFocusArea(AREA_MESSAGE);

    IPendantApp* app = PendantApp();
    // Acts only when the lock changes. While the error dialog is shown the stored lock stays as it
    // is, so a later packet compares against it again and can still make the change.
    if (app && !app->IsErrorDialogShown() && (app->GetMessageLock() != 0) != lockWanted) {
        app->SetMessageLock(lockWanted ? 1 : 0);
        if (lockWanted) {
            // If no area was current, the message area itself becomes the one to return to when
            // the lock ends.
            m_restoreArea = remembered == AREA_NONE ? AREA_MESSAGE : remembered;
            ResolveFocusArea(AREA_MESSAGE);
            SelectKeyMode(7);
            if (m_generalArea) {
                m_generalArea.touch->SetButtonMode(0);
                // The buttons are switched off first, then a touch release is passed on.
                m_generalArea.touch->OnTouchUp(0, 0, 0);
            }
        } else {
            // Unlocking reverses the steps above: the remembered area gets the focus back and the
            // previous key mode returns.
            SetFocusArea(m_restoreArea);
            SelectKeyMode(kKeyModePrevious);
            if (m_generalArea) {
                uint32_t state = StateFlags();
                // The end of the message lock does not enable the buttons while the protect key,
                // busy or input state still holds them off.
                if (state & (kStateProtectKey | kStateBusy | kStateInput)) {
                    m_generalArea.touch->SetButtonMode(0);
                } else {
                    m_generalArea.touch->SetButtonMode(1);
                    if (state & (kStateRelayClicks1 | kStateRelayClicks2)) ResolveFocusArea(AREA_GENERAL);
                }
            }
        }
    }
    m_messageArea->UpdateMessages();
    m_messageArea->SetProperty(MSGAREA_PROP_SHOW_MESSAGE, 0);

    if (!forward) return;
    // The count is that of the packet, so it matches the size of the list including its blank
    // entries.
    int count = packet.count;
    if (hosted) m_generalArea.programs->SendMessagesToPrograms(count, list.data());
    if (m_extMng && (StateFlags() & kStateExternalApp)) m_extMng->SendMessages(count, list.data());
    if (m_manualMng && (StateFlags() & kStateExternalApp)) {
        // The manual viewer's keyboard dialog is closed and its end marked as pending before it
        // receives the messages that caused the lock.
        if (lockWanted) {
            m_manualMng->SetEndPending(1);
            m_manualMng->CloseKeyboardDlg();
        }
        m_manualMng->SendMessages(count, list.data());
    }
}

void CLayoutMng::DecodeStatusData(const uint8_t* record) {
    // Without the status area the packet does nothing at all, its alarm and forwarding steps included.
    if (!m_statusArea) return;
    StatusDataPacket packet = DecodeStatusDataPacket(RecordView(record));
    bool changed = false;
    // Compares only zero against nonzero, so a change from 1 to 2 is no change here. A real one
    // shows the pulldown and status area again and forces the full layout below.
    if (packet.given[9] == 1 && (m_status9State != 0) != (packet.values[9] != 0)) {
        m_status9State = packet.values[9] != 0 ? 1 : 0;
        if (m_pulldown) m_pulldown->Show(1);
        m_statusArea->ShowArea(1);
        m_statusArea->RefreshIcons();
        changed = true;
    }
    // Read before SetItemsEnabled, so the comparison below can tell whether the number of shown
    // items changed.
    int32_t shownBefore = m_statusArea->GetProperty(STATUS_PROP_SHOWN_COUNT);
    int32_t enabled[kStatusKinds] = {};
    enabled[7] = StatusKindShown(7, packet.values[7]) ? 1 : 0;
    for (const StatusItemDef* item = StatusItemTable(); item->kind != -1; ++item)
        if (item->kind != 9 || m_status9State) enabled[item->kind] = 1;
    enabled[8] = StatusKindShown(8, packet.values[8]) ? 1 : 0;
    bool kind11 = CMultiDataMng().GetUpdatePrm13() == 1;
    enabled[11] = kind11 ? 1 : 0;
    // Items are enabled and arranged again only when the set of optional kinds differs from the
    // last packet; otherwise the else branch just writes values.
    if (changed || enabled[7] != m_statusPresent[7] || enabled[8] != m_statusPresent[8] ||
        enabled[11] != m_statusPresent[11]) {
        m_statusArea->SetItemsEnabled(enabled);
        for (int kind : {7, 8, 9, 11}) m_statusPresent[kind] = enabled[kind];
        if (m_statusArea->GetProperty(STATUS_PROP_SHOWN_COUNT) != shownBefore) {
            // Counts the optional kinds 7, 8 and 11, so it lies between 0 and 3. With kinds 7 and
            // 11 shown it is 2, and that selects margin and gap.
            int extras = (kind11 ? 1 : 0) + enabled[7] + enabled[8];
            StatusSpacing spacing = StatusSpacingForExtras(extras);
            m_statusArea->SetProperty(STATUS_PROP_MARGIN, spacing.margin);
            m_statusArea->SetProperty(STATUS_PROP_GAP, spacing.gap);
        }
        if (changed)
            m_statusArea->RecalcLayout();
        else
            m_statusArea->ArrangeItems();
        // After a rearrangement every kind is written once, a kind that was not given with the
        // value it already has.
        for (int kind = 0; kind < kStatusKinds; ++kind)
            m_statusArea->SetValue(kind, packet.given[kind] == 1 ? packet.values[kind]
                                                                 : m_statusArea->GetValue(kind));
    } else {
        for (int kind = 0; kind < kStatusKinds; ++kind)
            if (packet.given[kind] == 1) m_statusArea->SetValue(kind, packet.values[kind]);
    }

    bool external = (m_extMng || m_manualMng) && (StateFlags() & kStateExternalApp);
    // m_alarmState moves between 2 and 1, and the programs are told only on a change. In state 2 a
    // zero in value 5 leads to state 1; in state 1 a nonzero value leads back to 2. Repeated
    // packets with the same condition send nothing.
    if (packet.values[5] == 0 && m_alarmState == 2) {
        m_alarmState = 1;
        if (external) {
            if (m_extMng) m_extMng->SendAlarm(1);
            if (m_manualMng) {
                // The viewer's end becomes pending on the change to state 1, and the change to
                // state 2 withdraws it.
                m_manualMng->SetEndPending(1);
                m_manualMng->CloseKeyboardDlg();
                m_manualMng->SendAlarm(1);
            }
        }
    } else if (packet.values[5] != 0 && m_alarmState == 1) {
        m_alarmState = 2;
        if (external) {
            if (m_extMng) m_extMng->SendAlarm(2);
            if (m_manualMng) {
                m_manualMng->SetEndPending(0);
                m_manualMng->SendAlarm(2);
            }
        }
    } else if (packet.given[3] == 1 && m_generalArea) {
        // The level is fetched first, so the hosted programs are notified with the new one.
        RequestUserLevel(&m_userLevel);
        m_generalArea.programs->NotifyUserLevel(m_userLevel);
    }
    m_statusArea->RefreshIcons();

    if (external) {
        if (m_extMng) m_extMng->SendStatus(packet.given, packet.values);
        if (m_manualMng) m_manualMng->SendStatus(packet.given, packet.values);
    }
    // Hosted programs get the status whenever the general area exists, independent of the external
    // application flag.
    if (m_generalArea) m_generalArea.programs->SendStatusToPrograms(packet.given, packet.values);
    uint16_t value9 = static_cast<uint16_t>(packet.values[9]);
    // The active popup is closed only when value 9 differs from the last packet's, so repeated
    // status packets leave an open popup alone.
    if (value9 != m_lastStatus9) {
        m_lastStatus9 = value9;
        if (m_generalArea) m_generalArea.slot->CloseActivePopup();
    }
}
