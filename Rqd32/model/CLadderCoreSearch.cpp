// The core's searches (values, the output of a relay, the relay search of the reference dialogs), the
// relay-use table and the launchers of the control's dialogs.
#include "Rqd32/model/CLadderCore.h"
#include "Rqd32/model/LadderAlert.h"

namespace {

constexpr int kNumberModeKindAndValue = 14; // relay, register and constant
constexpr int kNumberModeRelay = 4;

} // namespace

// ---- Value search ----

int16_t CLadderCore::ValueSearchFound(const LadderMatch& match) {
    LadderSection& s = *CurrentSection();
    const std::vector<LadderLineSpan> lines = SectionLines(s);
    const LadderLineSpan& l = lines[static_cast<std::size_t>(match.line)];
    s.head.searchScratch[0] = l.first;
    s.head.searchScratch[1] = l.lastPair;
    s.head.searchScratch[2] = l.line;
    s.head.matchWord = match.word;
    m_valueMemo.lineFirst[Section()] = l.first;
    if (ProbeLine(*m_store, match.line, kProbeGoTo) != 0) return -1;
    CommitProbe(*m_store);
    if (ReloadGrid() != 0) return -1;
    AddJump();
    return 0;
}

int16_t CLadderCore::FindFirstValue(int kind, int32_t value, int dialogMode) {
    CancelLineDrawing();
    if (value < 0) {
        int32_t v = 0, k = 0;
        const int mode = dialogMode != 0 ? dialogMode : kNumberModeKindAndValue;
        if (!m_host || !m_host->InputNumber(mode, u"", v, k)) return -1;
        value = v;
        kind = k;
    }
    LadderSection* s = CurrentSection();
    if (!s) return -1;
    m_store->searchValue = value;
    m_store->searchKind = static_cast<int16_t>(kind);
    const std::vector<LadderLineSpan> lines = SectionLines(*s);
    LadderMatch match;
    if (!FindMatchFrom(*s, lines, 0, kind, value, 0, match)) {
        m_store->searchValue = -1;
        ShowCoreMessage(kMsgValueNotFound);
        ReloadGrid();
        return -1;
    }
    m_valueMemo.valid = true;
    m_valueMemo.value = value;
    m_valueMemo.kind = kind;
    m_valueMemo.section = Section();
    return ValueSearchFound(match);
}

int16_t CLadderCore::FindNextValue() {
    CancelLineDrawing();
    if (!m_valueMemo.valid) {
        ShowCoreMessage(kMsgNoFurtherMatch);
        ReloadGrid();
        return -1;
    }
    m_store->searchValue = m_valueMemo.value;
    m_store->searchKind = static_cast<int16_t>(m_valueMemo.kind);
    m_store->currentSection = static_cast<uint16_t>(m_valueMemo.section);
    const LadderSection& s = *CurrentSection();
    const std::vector<LadderLineSpan> lines = SectionLines(s);
    const int32_t next = GetCurrentLineNo() + 1;
    LadderMatch match;
    if (next < 1 || next >= static_cast<int32_t>(lines.size()) ||
        !FindMatchFrom(s, lines, lines[static_cast<std::size_t>(next)].first, m_valueMemo.kind,
                       m_valueMemo.value, 0, match)) {
        ShowCoreMessage(kMsgNoFurtherMatch);
        ReloadGrid();
        return -1;
    }
    return ValueSearchFound(match);
}

int16_t CLadderCore::FindBackValue() {
    CancelLineDrawing();
    if (!m_valueMemo.valid) {
        ShowCoreMessage(kMsgNoFurtherMatch);
        ReloadGrid();
        return -1;
    }
    m_store->searchValue = m_valueMemo.value;
    m_store->searchKind = static_cast<int16_t>(m_valueMemo.kind);
    m_store->currentSection = static_cast<uint16_t>(m_valueMemo.section);
    const LadderSection& s = *CurrentSection();
    const std::vector<LadderLineSpan> lines = SectionLines(s);
    LadderMatch match;
    if (GetCurrentLineNo() <= 0 || FindMatchingLineBefore(s, lines, GetCurrentLineNo(), m_valueMemo.kind,
                                                          m_valueMemo.value, match) < 0) {
        ShowCoreMessage(kMsgNoFurtherMatch);
        ReloadGrid();
        return -1;
    }
    return ValueSearchFound(match);
}

// ---- Output relay search ----

int32_t CLadderCore::FindOutRelay(int32_t relay) {
    CancelLineDrawing();
    if (relay < 0) {
        int32_t v = 0, k = 0;
        if (!m_host || !m_host->InputNumber(kNumberModeRelay, LanguageText(kTextRelayPrompt), v, k))
            return -1;
        relay = v;
    }
    const int start = Section();
    if (start < 0) return -1;
    AddJump();
    int foundSection = -1;
    int32_t foundLine = -1;
    for (int sec = 0; sec < 2 && foundSection < 0; ++sec) {
        const LadderSection& s = m_store->sections[sec];
        foundLine = FindOutRelayLine(s, SectionLines(s), relay);
        if (foundLine >= 0) foundSection = sec;
    }
    int32_t result;
    if (foundSection < 0) {
        ShowCoreMessage(kMsgOutRelayNotFound);
        result = -1;
    } else if (SwitchSection(foundSection) != 0) {
        result = -2; // refused by the access level, as every refusal of the control
    } else if (ProbeLine(*m_store, foundLine, kProbeGoTo) == 0) {
        CommitProbe(*m_store);
        result = foundLine;
    } else {
        result = -1;
    }
    if (result < 0) m_store->currentSection = static_cast<uint16_t>(start);
    AddJump();
    if (ReloadGrid() != 0 && result >= 0) result = -1;
    return result;
}

// ---- Relay search of the reference dialogs ----

int32_t CLadderCore::RelaySearchFound(const LadderMatch& match) {
    LadderSection& s = m_store->sections[m_relaySearch.section];
    const std::vector<LadderLineSpan> lines = SectionLines(s);
    const LadderLineSpan& l = lines[static_cast<std::size_t>(match.line)];
    s.head.searchScratch[0] = l.first;
    s.head.searchScratch[1] = l.lastPair;
    s.head.searchScratch[2] = l.line;
    s.head.matchWord = match.word;
    m_relaySearch.match = match;
    m_foundOp = OpCodeOf(s.words[match.word]);
    return match.line;
}

int32_t CLadderCore::GetFindFirstRelayLineNo(int kind, int32_t value, uint32_t mask, int mode) {
    m_relaySearch = {};
    m_relaySearch.mask = mask;
    m_relaySearch.mode = mode;
    const LadderSection* s = CurrentSection();
    if (!s) return -1;
    m_relaySearch.valid = true;
    m_relaySearch.section = Section();
    m_relaySearch.kind = kind;
    m_relaySearch.value = value;
    m_store->searchValue = value;
    m_store->searchKind = static_cast<int16_t>(kind);
    LadderMatch match;
    if (!FindMatchFrom(*s, SectionLines(*s), 0, kind, value, mask, match)) return -1;
    return RelaySearchFound(match);
}

int32_t CLadderCore::GetFindNextRelayLineNo() {
    if (!m_relaySearch.valid || m_relaySearch.match.line < 0) return -1;
    const LadderSection& s = m_store->sections[m_relaySearch.section];
    const std::vector<LadderLineSpan> lines = SectionLines(s);
    // By line: from the line after the last match; by instruction: from the instruction after it. Either way
    // the search runs on to the end of the section.
    int32_t from;
    if (m_relaySearch.mode == 0) {
        const std::size_t next = static_cast<std::size_t>(m_relaySearch.match.line) + 1;
        if (next >= lines.size()) return -1;
        from = lines[next].first;
    } else {
        from = m_relaySearch.match.word + (HasOperandPair(s.words[m_relaySearch.match.word]) ? 4 : 2);
    }
    LadderMatch match;
    if (!FindMatchFrom(s, lines, from, m_relaySearch.kind, m_relaySearch.value, m_relaySearch.mask, match))
        return -1;
    return RelaySearchFound(match);
}

// ---- Relay-use table ----

int16_t CLadderCore::UpdateRelayNoUseingTable(int kind, bool allSections) {
    m_relayUse.clear();
    if (allSections) {
        CollectOperandUse(m_store->sections[0], kind, 2, m_relayUse);
        CollectOperandUse(m_store->sections[1], kind, 1, m_relayUse);
    } else if (const LadderSection* s = CurrentSection()) {
        CollectOperandUse(*s, kind, Section() == 0 ? 2 : 1, m_relayUse);
    }
    return 0;
}

bool CLadderCore::IsRelayNoUsed(int32_t relay, uint16_t* bits) const {
    auto it = m_relayUse.find(FormatOperandText(kKindRelay, relay));
    if (it == m_relayUse.end()) it = m_relayUse.find(FormatOperandText(kKindWordRelay, relay));
    if (it == m_relayUse.end()) return false;
    if (bits) *bits = it->second.sections;
    return true;
}

bool CLadderCore::IsRegisterNoUsed(int32_t reg, uint16_t* bits) const {
    const auto it = m_relayUse.find(FormatOperandText(kKindRegister, reg));
    if (it == m_relayUse.end()) return false;
    if (bits) *bits = it->second.sections;
    return true;
}

// ---- Dialogs ----

int CLadderCore::ShowRelayNameInput(const LadderCell& cell) {
    if (!m_host) return 0;
    LadderDialogRequest request{LadderDialog::RelayNameInput};
    request.cell = &cell;
    return m_host->ShowDialog(request);
}

int CLadderCore::ShowRelayLineList(int kind, int32_t number) {
    if (!m_host) return 0;
    LadderDialogRequest request{LadderDialog::RelayLineList};
    request.kind = kind;
    request.number = number;
    return m_host->ShowDialog(request);
}

int CLadderCore::ShowReferenceList(int kind) {
    if (!m_host) return 0;
    LadderDialogRequest request{LadderDialog::ReferenceList};
    request.kind = kind == kKindRegister ? kKindRegister : kKindRelay;
    return m_host->ShowDialog(request);
}

int CLadderCore::ShowNameList(int show, int kind) {
    if (!m_host || (kind != kKindRegister && kind != kKindRelay)) return 0;
    LadderDialogRequest request{LadderDialog::NameList};
    request.kind = kind;
    request.show = show;
    return m_host->ShowDialog(request);
}

int CLadderCore::ShowHeaderInfo(std::u16string_view text) {
    if (!m_host) return 0;
    LadderDialogRequest request{LadderDialog::HeaderInfo};
    request.text = text;
    return m_host->ShowDialog(request);
}

int CLadderCore::ShowMessageInfo() {
    return m_host ? m_host->ShowDialog(LadderDialogRequest{LadderDialog::MessageInfo}) : 0;
}

void CLadderCore::SetDlgRelayName(std::u16string_view text) {
    if (m_host) m_host->SetDialogRelayName(text);
}

int16_t CLadderCore::DisplayRelayUseLineList(int32_t number) {
    int kind = kSearchRelayOrWord;
    if (number < 0) {
        int32_t v = 0, k = 0;
        if (!m_host || !m_host->InputNumber(kNumberModeKindAndValue, u"", v, k)) return 0;
        number = v;
        kind = k;
    }
    ShowRelayLineList(kind, number);
    return 0;
}

void CLadderCore::CloseAllDialogs() {
    CloseAlert();
    if (m_host) m_host->CloseDialogs();
}
