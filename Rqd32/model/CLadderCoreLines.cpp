// The core's line operations: choosing the section and the current line, stepping through the lines and the
// jump history, loading a line into the grid, storing the grid as a line with its placement rules, deleting
// and inserting lines, the mnemonic text of the current line and the drawability checks.
#include <algorithm>
#include <cstring>

#include "Rqd32/model/CLadderCore.h"
#include "Rqd32/model/GridToInstructionList.h"
#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/LadderCheck.h"
#include "Rqd32/model/LadderCompiler.h"
#include "Rqd32/model/LadderErrors.h"
#include "Rqd32/model/MnemonicText.h"
#include "Rqd32/model/PartsTable.h"

namespace {

// The line that CLadderCore::InsertNewLine adds: STR and OUT, each with a relay operand.
constexpr uint32_t kEmptyLine[4] = {0x00002000, 0x00200000, 0x08002000, 0x00300000};

constexpr std::u16string_view kMessageBoxCaption = u"RQD.DLL";

// Only these two codes set contactSeen in StoreGridAsLine, after which GSTR and GOUT are refused.
bool IsContactCell(uint8_t op) { return op == kOpAnd || op == kOpAndNot; }

// The range test relies on the numeric order of the codes: a code placed between kOpAdd and kOpPlf
// becomes a box too. StoreGridAsLine allows one box in a line.
bool IsOperatorBox(uint8_t op) { return (op >= kOpAdd && op <= kOpPlf) || op == kOpBmov || op == kOpCmp; }

// The cell's own rules: the links its part needs, an operand of every kind the instruction takes, and valid
// relay numbers. 0 or an error number.
int16_t CheckMatrixCellOperands(const LadderCell& c) {
    // Links are tested before operands, so a part that is both unconnected and incomplete is
    // reported as unconnected.
    const uint32_t group = GetPartGroup(c.op);
    if ((group & kGroupLeft) && !c.left.IsPresent()) return kErrNotConnected;
    if ((group & kGroupRight) && !c.right.IsPresent()) return kErrNotConnected;
    // Parts that exist only in the grid have no operands to test, but their links have been tested
    // above.
    if (group & kGroupGridOnly) return 0;
    const InstructionDesc* d = FindInstructionDesc(c.op);
    // An instruction without a description counts as having no operands and passes.
    const int count = d ? d->operandCount : 0;
    // Operands are tested from the last to the first, so with several wrong ones the error is that
    // of the highest slot. Only relay and word relay numbers are checked for validity here.
    for (int k = count - 1; k >= 0; --k) {
        if (c.kind[k] == kKindNone) return kErrCellOperand;
        if ((c.kind[k] == kKindRelay || c.kind[k] == kKindWordRelay) && !CheckRelayNumber(c.value[k]))
            return kErrBadRelayNumber;
    }
    return 0;
}

std::u16string Widen(std::string_view text) {
    std::u16string out;
    // The step through unsigned char keeps bytes above 0x7F positive: 0xE9 becomes 0x00E9, where a
    // signed char would give 0xFFE9.
    for (char c : text) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

// ASCII only: the mnemonic parser reads narrow text, and any other character is no mnemonic.
bool Narrow(std::u16string_view text, std::string& out) {
    out.clear();
    for (char16_t c : text) {
        // On a refusal out holds the characters before the bad one, so it is of use only when the
        // result is true.
        if (c > 0x7F) return false;
        out += static_cast<char>(c);
    }
    return true;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

} // namespace

// ---- Sections ----

int16_t CLadderCore::SetSystemLadder() {
    // Only an access level of -1 refuses the section; without a host it is open. On refusal the
    // current section stays as it was.
    if (m_host && m_host->AccessLevel() == -1) {
        ReportLadderError(kErrNoSystemAccess, 0);
        return -1;
    }
    m_store->currentSection = 0;
    return 0;
}

int16_t CLadderCore::SetUserLadder() {
    m_store->currentSection = 1;
    return 0;
}

// Staying in the same section succeeds before the access level is asked for. Only the section
// number changes here: the caller still has to choose a line and load the grid.
int16_t CLadderCore::SwitchSection(int section) {
    if (section == Section()) return 0;
    return section == 0 ? SetSystemLadder() : section == 1 ? SetUserLadder() : int16_t{-1};
}

// ---- Line choice ----

int16_t CLadderCore::SelectLineCore(int32_t line) {
    // A negative number asks the user for one. When the prompt is cancelled, or there is no host,
    // the answer is 0 with the current line unchanged, so callers go on and reload that line.
    if (line < 0) {
        int32_t value = 0, kind = 0;
        if (!m_host || !m_host->InputNumber(1, LanguageText(kTextLinePrompt), value, kind)) return 0;
        line = value;
    }
    if (ProbeLine(*m_store, line, kProbeGoTo) != 0) {
        if (line != 0) ShowCoreMessage(kMsgLineNotFound);
        return -1;
    }
    CommitProbe(*m_store);
    return 0;
}

// Gives 0 after a move, 1 when the probe succeeded but the line number stayed the same, and -1
// when it failed. NextLine accepts 1 as success, while the loop in CheckAllDrawData ends on it.
int16_t CLadderCore::NextLineCore() {
    const int32_t before = GetCurrentLineNo();
    if (ProbeLine(*m_store, 0, kProbeNext) != 0) {
        ShowCoreMessage(kMsgNoFurtherMatch);
        return -1;
    }
    CommitProbe(*m_store);
    return GetCurrentLineNo() == before ? 1 : 0;
}

// Has the same three results as NextLineCore, and BackLine likewise refuses only the negative one.
int16_t CLadderCore::BackLineCore() {
    const int32_t before = GetCurrentLineNo();
    if (ProbeLine(*m_store, 0, kProbeBack) != 0) {
        ShowCoreMessage(kMsgNoFurtherMatch);
        return -1;
    }
    CommitProbe(*m_store);
    return GetCurrentLineNo() == before ? 1 : 0;
}

int16_t CLadderCore::TopLineCore() {
    const int16_t r = ProbeLine(*m_store, 0, kProbeTop);
    if (r != 0) {
        ReportLadderError(r, 3);
        return -1;
    }
    CommitProbe(*m_store);
    return 0;
}

int16_t CLadderCore::LastLineCore() {
    const int16_t r = ProbeLine(*m_store, 0, kProbeLast);
    if (r != 0) {
        ReportLadderError(r, 3);
        return -1;
    }
    CommitProbe(*m_store);
    return 0;
}

// Reads the current line into m_gridLine and converts it for the grid. The converter's result is
// not used: whatever could be drawn is shown, and m_gridLineWhole records separately whether the
// grid holds the full line.
int16_t CLadderCore::LoadLineToGrid(bool keepUndo) {
    const int16_t r = TransferLineRecord(*m_store, *m_gridLine, kTransferRead, false);
    if (r == 0) {
        LadderMatrix matrix;
        InstructionListToGrid(matrix, *m_gridLine);
        m_grid.Load(matrix);
        // An empty line counts as whole. When this is false, StoreGridAsLine refuses to write the
        // grid back.
        m_gridLineWhole = m_gridLine->count == 0 || IsGridEditable(m_gridLine->words, m_gridLine->count);
    } else {
        // The grid must never keep another line's cells: storing them would overwrite this line.
        m_grid.Clear();
        m_gridLineWhole = false;
    }
    // InsLine, AltLine and the mnemonic path pass true here; ReloadGrid passes false, so moving to
    // another line drops the undo steps.
    if (!keepUndo) ResetUndo();
    if (r != 0) ReportLadderError(r, 3);
    return r;
}

int16_t CLadderCore::ReloadGrid() { return LoadLineToGrid(false) == 0 ? 0 : -1; }

// Moves the current line and replaces the grid, but leaves m_gridLine, m_gridLineWhole and the
// undo steps as they were. They still belong to the line last loaded by LoadLineToGrid.
int16_t CLadderCore::LoadLineForPainting(int32_t line) {
    if (ProbeLine(*m_store, line, kProbeGoTo) != 0) return -1;
    CommitProbe(*m_store);
    LadderLineRecord record;
    const int16_t r = TransferLineRecord(*m_store, record, kTransferRead, false);
    LadderMatrix matrix;
    // A line that does not convert shows what was drawn of it, as the editing grid does.
    if (r == 0)
        InstructionListToGrid(matrix, record);
    else
        ClearMatrix(matrix);
    m_grid.Load(matrix);
    return r;
}

// Takes the position from the section's head, so it logs whatever line is current at that moment:
// call it before a move to log the origin and after it to log the destination.
void CLadderCore::AddJump() {
    const LadderSection* s = CurrentSection();
    if (!s) return;
    m_jumps.Add({Section(), s->head.currentLine, s->head.currentFirst, s->head.currentLast});
}

// Must run after the store has changed, since the line spans are collected from the section as it
// is now and are used to refresh the logged positions.
void CLadderCore::RenumberJumpsInserted(int32_t line, int32_t count) {
    const LadderSection* s = CurrentSection();
    if (!s) return;
    const std::vector<LadderLineSpan> lines = SectionLines(*s);
    const int section = Section();
    m_jumps.LinesInserted(section, line, count, [&](int sec, int32_t n, int32_t& first, int32_t& last) {
        // Answers for the current section only, and only for lines that now exist.
        if (sec != section || n < 0 || n >= static_cast<int32_t>(lines.size())) return false;
        first = lines[static_cast<std::size_t>(n)].first;
        // The logged end is one more than lastPair: a span with first 4 and lastPair 6 is logged
        // as 4 to 7.
        last = lines[static_cast<std::size_t>(n)].lastPair + 1;
        return true;
    });
}

// Takes the number the line had before it was deleted, but must be called after the deletion.
// CutLines calls it after each single line, so the spans are collected afresh every time.
void CLadderCore::RenumberJumpsDeleted(int32_t line) {
    const LadderSection* s = CurrentSection();
    if (!s) return;
    const std::vector<LadderLineSpan> lines = SectionLines(*s);
    const int section = Section();
    m_jumps.LineDeleted(section, line, [&](int sec, int32_t n, int32_t& first, int32_t& last) {
        if (sec != section || n < 0 || n >= static_cast<int32_t>(lines.size())) return false;
        first = lines[static_cast<std::size_t>(n)].first;
        last = lines[static_cast<std::size_t>(n)].lastPair + 1;
        return true;
    });
}

// Leaves the jump history alone; FindFirstLine is the variant that logs.
int16_t CLadderCore::SelectLine(int32_t line, bool keepUndo) {
    CancelLineDrawing();
    if (SelectLineCore(line) != 0) return -1;
    return LoadLineToGrid(keepUndo) == 0 ? 0 : -1;
}

// Logs the line being left and then the line reached. If the move or the load fails, only the
// first entry is made.
int16_t CLadderCore::FindFirstLine(int32_t line) {
    CancelLineDrawing();
    AddJump();
    if (SelectLineCore(line) != 0) return -1;
    if (ReloadGrid() != 0) return -1;
    AddJump();
    return 0;
}

// Stepping logs only the line reached, unlike the jumps to a given, first or last line, which log
// the origin as well.
int16_t CLadderCore::NextLine() {
    CancelLineDrawing();
    if (NextLineCore() < 0 || ReloadGrid() != 0) return -1;
    AddJump();
    return 0;
}

int16_t CLadderCore::BackLine() {
    CancelLineDrawing();
    if (BackLineCore() < 0 || ReloadGrid() != 0) return -1;
    AddJump();
    return 0;
}

int16_t CLadderCore::TopLine() {
    CancelLineDrawing();
    AddJump();
    if (TopLineCore() != 0 || ReloadGrid() != 0) return -1;
    AddJump();
    return 0;
}

int16_t CLadderCore::LastLine() {
    CancelLineDrawing();
    AddJump();
    if (LastLineCore() != 0 || ReloadGrid() != 0) return -1;
    AddJump();
    return 0;
}

// Replays a logged position without logging it again, so walking through the history adds nothing
// to it. The section is switched first because the line number is looked up in the current
// section.
int16_t CLadderCore::GoToJump(const CJumpLineLogData* entry) {
    CancelLineDrawing();
    if (!entry) return -1;
    if (SwitchSection(entry->section) != 0 || SelectLineCore(entry->line) != 0) return -1;
    return ReloadGrid();
}

int16_t CLadderCore::GoBackLogJump() { return GoToJump(m_jumps.Back()); }

int16_t CLadderCore::GoNextLogJump() { return GoToJump(m_jumps.Next()); }

int16_t CLadderCore::GoTopLogJump() { return GoToJump(m_jumps.Top()); }

int16_t CLadderCore::GoLastLogJump() { return GoToJump(m_jumps.Last()); }

// ---- Storing the grid ----

int16_t CLadderCore::StoreGridAsLine(int mode) {
    // A grid that shows only part of its line (an instruction the grid cannot hold) would drop the rest.
    if (!m_gridLineWhole) {
        ReportLadderError(kErrNotDrawable, 3);
        return kErrNotDrawable;
    }
    const int section = Section();
    const int32_t line = GetCurrentLineNo();

    // The matrix of the grid, row by row, with the placement rules of a stored line.
    LadderMatrix matrix = m_grid.Matrix();
    // These flags run across the whole grid, not per row: what is found in one row limits what may
    // follow in the rest of that row and in later rows. They work on a copy of the matrix, so the
    // corrections made below do not reach the grid.
    bool anyPart = false, contactSeen = false, gstrSeen = false, boxSeen = false, outputSet = false;
    int outputColumn = -1;
    for (int row = 0; row < kGridRows; ++row) {
        bool firstInRow = true;
        for (int col = 0; col < kGridColumns; ++col) {
            LadderCell& c = matrix.At(col, row);
            if (c.IsEmpty()) continue;
            c.group = GetPartGroup(c.op);
            // A cell whose part has no group is passed over completely: it does not count as a
            // part and no rule is applied to it.
            if (c.group == 0) continue;
            anyPart = true;
            const uint8_t op = OpCodeOf(c.op);
            // A part in column 0, a GSTR or an operator box may have nothing on its left. The
            // absent link is replaced before CheckMatrixCellOperands looks at it.
            if (c.left.IsAbsent() && ((firstInRow && col == 0) || op == kOpGstr || IsOperatorBox(op)))
                c.left = {0, 0};
            firstInRow = false;

            int16_t violation = 0;
            if (op == kOpOut) {
                outputColumn = col;
                // An output beyond column 0 sets a limit for the cells scanned after it: with OUT
                // in column 5, a contact in the next row passes this test in column 4 and is
                // refused in column 5. Further outputs are exempt and move the limit to their own
                // column.
                outputSet = outputSet || col != 0;
            } else if (outputSet && col >= outputColumn) {
                violation = kErrGridFormat;
            }
            if (violation == 0) {
                if (op == kOpGstr) {
                    // GSTR may come only once and not after a contact. GOUT needs a GSTR before it
                    // and no contact.
                    violation = (contactSeen || gstrSeen) ? kErrGridFormat : 0;
                    gstrSeen = true;
                } else if (op == kOpGout) {
                    violation = (contactSeen || !gstrSeen) ? kErrGridFormat : 0;
                } else {
                    if (IsOperatorBox(op)) {
                        if (boxSeen) violation = kErrGridFormat;
                        boxSeen = true;
                    }
                    // After a GSTR, the only other parts allowed besides GOUT are lower cells of a
                    // box. An OUT is refused here too.
                    if (violation == 0 && gstrSeen && op != kCellBoxLower) violation = kErrGridFormat;
                }
            }
            if (IsContactCell(op)) contactSeen = true;
            // A placement error takes precedence over the cell's own rules, so each cell reports
            // at most one error.
            if (violation == 0) violation = CheckMatrixCellOperands(c);
            // The first violation ends the scan. Nothing has been written to the store by then.
            if (violation != 0) {
                ReportCellError(violation, section, line, col, row);
                return -1;
            }
        }
    }
    if (!anyPart) {
        ReportLadderError(kErrGridFormat, 3);
        return -1;
    }

    // TMR or CNT below the row of the first output may not run as drawn.
    int outputRow = -1;
    // Finds the topmost row with an OUT; the column does not matter.
    for (int row = 0; row < kGridRows && outputRow < 0; ++row)
        for (int col = 0; col < kGridColumns; ++col)
            if (!matrix.At(col, row).IsEmpty() && OpCodeOf(matrix.At(col, row).op) == kOpOut) outputRow = row;
    if (outputRow >= 0) {
        bool timerBelow = false;
        for (int row = outputRow + 1; row < kGridRows; ++row)
            for (int col = 0; col < kGridColumns; ++col) {
                const LadderCell& c = matrix.At(col, row);
                timerBelow =
                    timerBelow || (!c.IsEmpty() && (OpCodeOf(c.op) == kOpTmr || OpCodeOf(c.op) == kOpCnt));
            }
        // Cancelling gives 1 rather than an error number, as nothing went wrong. InsLine and
        // AltLine turn every nonzero result into -1.
        if (timerBelow && ShowCoreMessage(kMsgTimerBelowOutput, kAlertWarningOkCancel) != kAlertButtonOk)
            return 1;
    }

    auto record = std::make_unique<LadderLineRecord>();
    int16_t r = GridToInstructionList(*record, matrix);
    // The only write to the store, reached after all checks and only if the conversion succeeded.
    // The mode decides whether the current line is overwritten or a new one inserted.
    if (r == 0) r = TransferLineRecord(*m_store, *record, mode, false);
    if (r != 0) ReportLadderError(r, 3);
    return r;
}

// The order matters: the grid is stored before the line is read back, and the jump history is
// renumbered last, when the store already holds the new line.
int16_t CLadderCore::InsLine() {
    CancelLineDrawing();
    if (StoreGridAsLine(kTransferInsert) != 0) return -1;
    if (LoadLineToGrid(true) != 0) return -1;
    if (m_host) m_host->Redraw(0);
    ResetUndo();
    SetLineStored();
    RenumberJumpsInserted(GetCurrentLineNo(), 1);
    return 0;
}

// Overwriting leaves the number of lines as it was, so the jump history needs no renumbering, and
// unlike InsLine this keeps the undo steps.
int16_t CLadderCore::AltLine() {
    CancelLineDrawing();
    if (StoreGridAsLine(kTransferOverwrite) != 0) return -1;
    if (LoadLineToGrid(true) != 0) return -1;
    if (m_host) m_host->Redraw(0);
    SetLineStored();
    return 0;
}

// Returns the transfer's error without reporting it; DelLine does that. After a successful
// deletion the grid shows the line that is now current.
int16_t CLadderCore::DeleteCurrentLine() {
    const int16_t r = TransferLineRecord(*m_store, *m_gridLine, kTransferDelete, false);
    if (r != 0) return r;
    // The line is gone whatever the load gives; a load failure reports itself.
    LoadLineToGrid(false);
    ClearChangeFlags(kChangeLine);
    return 0;
}

int16_t CLadderCore::DelLine() {
    CancelLineDrawing();
    if (Section() < 0) return -1;
    // The only line of a section is not deleted: the call then succeeds without changing anything.
    if (GetTotalLineNum() > 1) {
        // The number is taken before the deletion, because the history must be told which line
        // went, not which one is current afterwards.
        const int32_t line = GetCurrentLineNo();
        const int16_t r = DeleteCurrentLine();
        if (r != 0) {
            ReportLadderError(r, 3);
            return -1;
        }
        SetChangeFlags(kChangeLadder);
        RenumberJumpsDeleted(line);
    }
    return 0;
}

int16_t CLadderCore::InsertEmptyLine(int32_t line) {
    LadderSection* s = CurrentSection();
    if (!s) return -1;
    // The insertion works at the current line, so the position is moved there for the transfer and
    // set back by number afterwards.
    const int32_t remembered = s->head.currentLine;
    if (ProbeLine(*m_store, line, kProbeGoTo) == 0) {
        CommitProbe(*m_store);
    } else {
        // Past the end: the place just after the current line.
        LadderSectionHead& h = s->head;
        // First and last are set to the same place, one beyond the end of the current line.
        h.currentFirst = h.currentLast = h.currentLast + 1;
        h.currentLine = h.probeLine + 1;
    }
    LadderLineRecord record{};
    record.count = 4;
    std::memcpy(record.words, kEmptyLine, sizeof kEmptyLine);
    const int16_t r = TransferLineRecord(*m_store, record, kTransferInsert, true);
    // Runs before the result is tested, so a failed insertion also goes back to the remembered
    // number.
    if (ProbeLine(*m_store, remembered, kProbeGoTo) == 0) CommitProbe(*m_store);
    if (r != 0) {
        ReportLadderError(r, 3);
        return -1;
    }
    return 0;
}

int16_t CLadderCore::InsertNewLine(int32_t line) {
    CancelLineDrawing();
    if (Section() < 0) return -1;
    // The four words are those of kEmptyLine. Testing for room beforehand refuses a full store
    // before the position is moved.
    if (GetTotalStepNumEx() + 4 > kMaxStoreWords) {
        ReportLadderError(kErrStoreFull, 3);
        return -1;
    }
    const int32_t lines = GetTotalLineNum();
    const int32_t insertedAt = line >= 0 && line < lines ? line : (lines > 0 ? GetCurrentLineNo() + 1 : 0);
    if (InsertEmptyLine(line) != 0) return -1;
    SetChangeFlags(kChangeLadder);
    RenumberJumpsInserted(insertedAt, 1);
    return 0;
}

// ---- Mnemonic text ----

int16_t CLadderCore::ReplaceLineFromMnemonic(int32_t line, std::u16string_view text) {
    // The whole text is parsed into a separate record first, so a bad line anywhere leaves the
    // stored line untouched.
    auto record = std::make_unique<LadderLineRecord>();
    record->count = 0;
    std::u16string all;
    // Dropping carriage returns lets text with either kind of line ending split at the line feed
    // alone.
    for (char16_t c : text)
        if (c != u'\r') all += c;
    std::size_t start = 0;
    // The comparison includes the size so that the last piece is handled without a special case.
    // After a final line feed that piece is empty and is skipped like any blank line.
    while (start <= all.size()) {
        std::size_t end = all.find(u'\n', start);
        if (end == std::u16string::npos) end = all.size();
        std::u16string_view one = std::u16string_view(all).substr(start, end - start);
        while (!one.empty() && IsBlank(one.front())) one.remove_prefix(1);
        while (!one.empty() && IsBlank(one.back())) one.remove_suffix(1);
        if (!one.empty()) {
            std::string narrow;
            // Text that is not ASCII or does not parse is refused without a message.
            if (!Narrow(one, narrow) || ParseMnemonicLine(*record, narrow) != 0) return -1;
        }
        start = end + 1;
    }
    const int section = Section();
    // A line that the grid could not show is refused before the overwrite. The line number passed
    // in serves only this message; the transfer replaces the current line.
    if (CheckDrawable(record->count, record->words) != 0) {
        if (m_host)
            m_host->ShowMessageBox(ResourceMessageText(kTextCannotDraw, section, line, TextSource()),
                                   kMessageBoxCaption, kAlertOk);
        return -1;
    }
    const int16_t r = TransferLineRecord(*m_store, *record, kTransferOverwrite, false);
    if (r != 0) {
        ReportLadderError(r, 3);
        return -1;
    }
    return 0;
}

// A negative number means the current line. A valid other number becomes the current line even if
// its text is then refused.
int16_t CLadderCore::SetCurrentMnemonicString(int32_t line, std::u16string_view text) {
    CancelLineDrawing();
    // The text replaces the line it names: another current line must never be overwritten with it.
    if (line >= 0 && line != GetCurrentLineNo()) {
        if (ProbeLine(*m_store, line, kProbeGoTo) != 0) return -1;
        CommitProbe(*m_store);
    }
    if (ReplaceLineFromMnemonic(line, text) != 0) return -1;
    // The result is not passed on: the text is already stored, and a load failure reports itself.
    LoadLineToGrid(true);
    if (m_host) m_host->Redraw(0);
    SetLineStored();
    return 0;
}

// Builds the text from a work image of the store, not from the grid, so edits that have not been
// stored do not show. Any failure along the way gives an empty string instead of partial text.
std::u16string CLadderCore::GetCurrentMnemonicString() {
    const int section = Section();
    if (section < 0) return {};
    LadderWorkImage work;
    LadderSectionIndex index;
    int32_t first = 0, last = -1;
    if (FillWorkImage(*m_store, work) != 0 ||
        IndexImageSections(index, work.bytes.get(), kWorkImageBytes) != 0 ||
        LineInstructionRange(*m_store, GetCurrentLineNo(), first, last) != 0)
        return {};
    std::string text;
    for (int32_t n = first; n <= last; ++n) {
        DecodedInstruction d;
        int32_t lineOfInstruction;
        char buffer[256];
        if (FindSectionInstruction(index, section, n, d, lineOfInstruction) != 0 ||
            FormatMnemonicLine(buffer, sizeof buffer, d) != 0)
            return {};
        text += buffer;
        text += "\r\n";
    }
    std::string folded;
    // Replaces each pair of spaces by one in a single pass, so longer runs shrink without
    // vanishing: two spaces become one, three become two and four become two.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') {
            folded += ' ';
            i += 2;
        } else {
            folded += text[i++];
        }
    }
    return Widen(folded);
}

// Formats the complete text just to measure it. An empty text and a failure both give -1;
// otherwise the length has no terminator included.
int32_t CLadderCore::GetCurrentMnemonicStringLen() {
    const std::u16string text = GetCurrentMnemonicString();
    return text.empty() ? -1 : static_cast<int32_t>(text.size());
}

// Reads the stored current line, not the grid being edited, and takes the first operand of the
// cell in the last column of the top row. An empty cell there gives -1.
int32_t CLadderCore::GetOutRelayNo() {
    auto record = std::make_unique<LadderLineRecord>();
    if (TransferLineRecord(*m_store, *record, kTransferRead, false) != 0) return -1;
    LadderMatrix matrix;
    InstructionListToGrid(matrix, *record);
    const LadderCell& out = matrix.At(kGridColumns - 1, 0);
    return out.IsEmpty() ? -1 : out.value[0];
}

// ---- Drawability ----

int16_t CLadderCore::CheckAllDrawData(int section) {
    // A negative section means both, 0 and then 1.
    if (section > 1) return -1;
    const bool both = section < 0;
    int16_t result = 0;
    auto record = std::make_unique<LadderLineRecord>();
    for (int s = both ? 0 : section; s <= (both ? 1 : section); ++s) {
        // The section is set directly, without the access test of SetSystemLadder. Section and
        // current line stay where the walk ended, so a caller that needs its old position has to
        // restore it.
        m_store->currentSection = static_cast<uint16_t>(s);
        if (SelectLineCore(0) != 0) continue; // an empty section passes
        for (;;) {
            if (TransferLineRecord(*m_store, *record, kTransferRead, false) != 0) return -1;
            LadderMatrix matrix;
            const int16_t code = InstructionListToGrid(matrix, *record);
            if (code != 0) {
                // An undrawable line is reported and the walk goes on, so one call can report
                // several lines. A line that cannot be read ends the check at once.
                ReportLadderError(code, 3);
                result = -1;
            } else if (CheckDrawable(record->count, record->words) != 0) {
                const std::u16string text =
                    ResourceMessageText(kTextCannotDraw, s, GetCurrentLineNo(), TextSource());
                if (both)
                    ShowAlert(text, kAlertOk);
                else if (m_host)
                    m_host->ShowMessageBox(text, kMessageBoxCaption, kAlertOk);
                result = -1;
            }
            // Ends on 1, when the line number no longer changes, as well as on an error.
            if (NextLineCore() != 0) break;
        }
    }
    return result;
}

// A negative section or line means the current one. The line is looked up in m_preview, so the
// current line of m_store does not move, though a section given here does become current in
// m_store.
int16_t CLadderCore::Check1LineDrawData(int section, int32_t line, std::u16string* text, int32_t textLength) {
    if (section > 1) return -1;
    if (section >= 0) m_store->currentSection = static_cast<uint16_t>(section);
    LadderLineStore& copy = *m_preview;
    copy.currentSection = m_store->currentSection;
    const int sec = m_store->currentSection;
    int16_t code = 0;
    auto record = std::make_unique<LadderLineRecord>();
    // A line that does not exist is reported as such, never answered with another line's result.
    if (line >= 0 && ProbeLine(copy, line, kProbeGoTo) != 0)
        code = kErrLineNotFound;
    else if (line >= 0)
        CommitProbe(copy);
    if (code == 0 && TransferLineRecord(copy, *record, kTransferRead, false) != 0) return -1;
    // The leading :: is needed because the member of the same name would hide the function that
    // takes a store.
    const int32_t shownLine = line >= 0 ? line : ::GetCurrentLineNo(copy);
    std::u16string message;
    if (code == 0) {
        LadderMatrix matrix;
        code = InstructionListToGrid(matrix, *record);
        if (code == 0 && CheckDrawable(record->count, record->words) != 0)
            message = ResourceMessageText(kTextCannotDraw, sec, shownLine, TextSource());
    }
    if (code != 0) message = ErrorMessageId(code, sec, shownLine, TextSource());
    if (message.empty()) return 0;
    // The text is cut to textLength characters, and a negative length counts as 0. It is written
    // only when there is a message: a line that passes or cannot be read leaves it untouched.
    if (text) *text = message.substr(0, static_cast<std::size_t>(std::max<int32_t>(textLength, 0)));
    return -1;
}
