// The working set of the ladder control: the line store and its preview copy, the editing grid with its
// undo history, the jump history, the copy block, the relay and register names, the edit state, the change
// flags, the user alarm and message texts, and the operations on them. The control and its layers (file,
// input) share one core as a virtual base; the core reaches the screen only through ILadderHost.
//
// The operations are spread over several source files by subject: CLadderCore.cpp (state, image header,
// error reports, undo), CLadderCoreLines.cpp (sections and lines, storing the grid), CLadderCoreEdit.cpp
// (copy block, names), CLadderCoreSearch.cpp (searches, use table, dialogs), CLadderCoreCursor.cpp (edit
// modes, the cell cursor and the action at it), CLadderCoreView.cpp (layout and painting of the grid),
// CLadderCoreLineDraw.cpp (connection lines drawn between two cells).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Rqd32/model/CJumpLineLog.h"
#include "Rqd32/model/CLadderClipboard.h"
#include "Rqd32/model/CLadderObj.h"
#include "Rqd32/model/CRelayNameTable.h"
#include "Rqd32/model/CUndoList.h"
#include "Rqd32/model/ILadderHost.h"
#include "Rqd32/model/ILadderCanvas.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderDisplayProps.h"
#include "Rqd32/model/LadderErrorText.h"
#include "Rqd32/model/LadderGrid.h"
#include "Rqd32/model/LadderLineStore.h"
#include "Rqd32/model/LadderSearch.h"
#include "Rqd32/model/MatrixFrame.h"

// Change flags of the core.
inline constexpr uint16_t kChangeLine = 0x01;         // the grid holds an edit that is not stored
inline constexpr uint16_t kChangeLadder = 0x02;       // a line was stored, inserted, pasted or deleted
inline constexpr uint16_t kChangeSystem = 0x04;       // header: name, system registers, alarm texts
inline constexpr uint16_t kChangeCompile = 0x08;      // compiled into the image
inline constexpr uint16_t kChangeLoadedBinary = 0x10; // the ladder came from an image
inline constexpr uint16_t kChangeRelayName = 0x20;    // relay names changed

// Edit modes (what the action at the grid cursor does).
inline constexpr int16_t kModeReset = -1;
inline constexpr int16_t kModeInsertRow = 1;
inline constexpr int16_t kModeInsertColumn = 2;
inline constexpr int16_t kModeDeleteRow = 3;
inline constexpr int16_t kModeDeleteColumn = 4;
inline constexpr int16_t kModeValueInput = 6;
inline constexpr int16_t kModeRelayNameInput = 7;
inline constexpr int16_t kModeDeletePart = 9;
inline constexpr int16_t kModeInsertPart = 13;

struct LadderEditState {
    int32_t selectedPart = -1;   // op code of the part chosen for inserting
    uint16_t insertSubState = 8; // 8 places the selected part, 0 changes nothing
    int16_t editMode = kModeReset;
    int32_t cellWidth = 40; // logical units
    int32_t cellHeight = 32;
    int16_t errorSection = 0; // recorded error position
    int16_t errorLine = 0;
    int16_t relayNameStatus = 0; // code of the last relay-name file read
};

// The user alarm and user message texts: kind 0 alarm, 1 message; language 0 or 1; 32 slots of 32 bytes,
// each UTF-16 text of at most 15 characters and a terminator, behind a 12-byte head per kind and language.
inline constexpr std::size_t kMessageKindBytes = 2072;
inline constexpr std::size_t kMessageLanguageBytes = 1036;
inline constexpr std::size_t kMessageHeadBytes = 12;
inline constexpr std::size_t kMessageSlotBytes = 32;
inline constexpr int kMessageSlots = 32;
inline constexpr std::size_t kMessageSlotChars = 15;
inline constexpr std::size_t kMessageBlockBytes = 2 * kMessageKindBytes;
using LadderMessageBlock = std::array<uint8_t, kMessageBlockBytes>;

// What the control object sets and reads of the display.
struct LadderDisplayState {
    bool previewMode = false; // false: single-line editing
    int32_t previewCursorLine = 0;
    bool monitoring = false;
    bool mouseSeen = false;
    int32_t monitorRowOffset = 0;
    bool showNames = false;
    bool pictureDrawing = false;
    int32_t pictureRect[4] = {0, 0, 0, 0};
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
};

// A grid cell by column and row; (-1, -1) for none.
struct LadderCellPos {
    int column = -1;
    int row = -1;

    bool IsValid() const { return IsGridCell(column, row); }
    bool operator==(const LadderCellPos&) const = default;
};

// One end of a connection line being drawn: its cell and the connection point it uses (0 left, 1 right).
struct LineEndRecord {
    int column = -1;
    int row = -1;
    int side = -1;
    bool valid = false;
};

// The connection line being drawn (the connect-drag flag is the core's pending-line flag).
struct LineDrawState {
    LineEndRecord start;
    LineEndRecord end;
    LadderPoint rubberStart = {0, 0}; // device points of the press and of the latest pointer position
    LadderPoint rubberEnd = {0, 0};
};

// Margins of the grid in single-line editing and in the preview; the cell height is fixed.
inline constexpr int32_t kEditLeftMargin = 28;
inline constexpr int32_t kEditTopMargin = 20;
inline constexpr int32_t kPreviewLeftMargin = 32;
inline constexpr int32_t kPreviewRightRoom = 16;
inline constexpr int32_t kCellHeight = 32;

// Cursor shapes the grid input asks for: the standard arrow, the connection being drawn.
inline constexpr int kCursorArrow = 0;
inline constexpr int kCursorConnect = 104;

// Windows headers turn LoadImage into a macro; the member keeps its name in every translation unit.
#pragma push_macro("LoadImage")
#undef LoadImage

class CLadderCore {
public:
    CLadderCore();
    virtual ~CLadderCore();
    CLadderCore(const CLadderCore&) = delete;
    CLadderCore& operator=(const CLadderCore&) = delete;

    void SetHost(ILadderHost* host) { m_host = host; }
    ILadderHost* Host() const { return m_host; }

    // ---- Line store and image ----

    // Splits an image into the store and sets the preview's scroll range for the current section. An image
    // that is not in the ladder format gives kErrImageFormat and changes nothing.
    int16_t LoadImage(const uint8_t* image, std::size_t imageBytes);

    LadderLineStore& Store() { return *m_store; }
    const LadderLineStore& Store() const { return *m_store; }
    LadderLineStore& PreviewStore() { return *m_preview; }
    // The preview painting copies the store before it draws; the one-line drawability check reads the copy.
    void RefreshPreview() { *m_preview = *m_store; }

    int32_t GetTotalStepNum() const { return ::GetTotalStepNum(*m_store); }
    int32_t GetTotalLineNum() const { return ::GetTotalLineNum(*m_store); }
    int32_t GetCurrentStepNo() const { return ::GetCurrentStepNo(*m_store); }
    int32_t GetCurrentLineNo() const { return ::GetCurrentLineNo(*m_store); }
    int32_t GetTotalStepNumEx() const { return ::GetTotalStepNumEx(*m_store); }
    int32_t GetMaxStepNum() const { return ::GetMaxStepNum(); }
    int32_t GetCurrentLadderType() const { return ::GetCurrentLadderType(*m_store); }
    bool IsSystemLadType() const { return ::IsSystemLadType(*m_store); }
    bool IsUserLadType() const { return ::IsUserLadType(*m_store); }

    // ---- State, change flags, edit state ----

    bool IsLoaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }

    uint16_t ChangeFlags() const { return m_changeFlags; }
    void SetChangeFlags(uint16_t bits);
    void ClearChangeFlags(uint16_t bits) { m_changeFlags = static_cast<uint16_t>(m_changeFlags & ~bits); }
    // The image now holds the ladder and the header as they are (a compile wrote it, or it was loaded).
    void SetImageCurrent();
    // A line change, or a header change, came after the image was last compiled or loaded: what the host
    // took for its write lacks it.
    bool IsLadderChangedSinceImage() const { return m_ladderChanges.Pending(); }
    bool IsHeaderChangedSinceImage() const { return m_headerChanges.Pending(); }
    // A line was stored: the grid matches the store again and the ladder differs from the image.
    void SetLineStored();
    bool IsLineAltFlag() const { return m_changeFlags & kChangeLine; }
    bool IsLadderAltFlag() const { return m_changeFlags & kChangeLadder; }
    bool IsSystemAltFlag() const { return m_changeFlags & kChangeSystem; }
    bool IsCompileAltFlag() const { return m_changeFlags & kChangeCompile; }
    bool IsLoadBinaryLadder() const { return m_changeFlags & kChangeLoadedBinary; }
    bool IsLoadTextLadder() const { return !IsLoadBinaryLadder(); }
    bool IsRelayNameAltFlag() const { return m_changeFlags & kChangeRelayName; }
    void SetLineAltFlag() { SetChangeFlags(kChangeLine); }
    void SetSystemAltFlag() { SetChangeFlags(kChangeSystem); }
    void SetCompileAltFlag() { SetChangeFlags(kChangeCompile); }
    void SetRelayNameAltFlag() { SetChangeFlags(kChangeRelayName); }
    void ResetLineAltFlag() { ClearChangeFlags(kChangeLine); }
    void ResetLadderAltFlag() { ClearChangeFlags(kChangeLadder); }
    void ResetSystemAltFlag() { ClearChangeFlags(kChangeSystem); }
    void ResetCompileAltFlag() { ClearChangeFlags(kChangeCompile); }
    void ResetRelayNameAltFlag() { ClearChangeFlags(kChangeRelayName); }

    const LadderEditState& EditState() const { return m_edit; }
    LadderEditState& EditState() { return m_edit; }
    void GetEditState(LadderEditState& out) const { out = m_edit; }
    void SetModeInsParts(uint16_t value) { m_edit.insertSubState = value; }
    bool IsInsHorMode() const { return m_edit.editMode == kModeInsertRow; }
    bool IsInsVerMode() const { return m_edit.editMode == kModeInsertColumn; }
    bool IsDelHorMode() const { return m_edit.editMode == kModeDeleteRow; }
    bool IsDelVerMode() const { return m_edit.editMode == kModeDeleteColumn; }
    bool IsDelPartsMode() const { return m_edit.editMode == kModeDeletePart; }
    bool IsInputCharMode() const { return m_edit.editMode == kModeValueInput; }
    bool IsInputRelayNameMode() const { return m_edit.editMode == kModeRelayNameInput; }
    bool IsResetMode() const { return m_edit.editMode == kModeReset; }
    // Insert-part mode with this op code selected.
    bool IsPartsSelected(uint8_t op) const {
        return m_edit.editMode == kModeInsertPart && m_edit.selectedPart == op;
    }
    bool IsPartsSTR() const { return IsPartsSelected(0x02); }
    bool IsPartsSTRNOT() const { return IsPartsSelected(0x03); }
    bool IsPartsOUT() const { return IsPartsSelected(0x08); }
    bool IsPartsCNT() const { return IsPartsSelected(0x09); }
    bool IsPartsTMR() const { return IsPartsSelected(0x0A); }
    bool IsPartsGRP() const { return IsPartsSelected(0x0C); }
    bool IsPartsADD() const { return IsPartsSelected(0x10); }
    bool IsPartsSUB() const { return IsPartsSelected(0x11); }
    bool IsPartsMUL() const { return IsPartsSelected(0x12); }
    bool IsPartsDIV() const { return IsPartsSelected(0x13); }
    bool IsPartsMOD() const { return IsPartsSelected(0x14); }
    bool IsPartsBIN() const { return IsPartsSelected(0x15); }
    bool IsPartsBCD() const { return IsPartsSelected(0x16); }
    bool IsPartsMOV() const { return IsPartsSelected(0x17); }
    bool IsPartsWAND() const { return IsPartsSelected(0x18); }
    bool IsPartsWOR() const { return IsPartsSelected(0x19); }
    bool IsPartsWXOR() const { return IsPartsSelected(0x1A); }
    bool IsPartsWNOT() const { return IsPartsSelected(0x1B); }
    bool IsPartsSHL() const { return IsPartsSelected(0x1C); }
    bool IsPartsSHR() const { return IsPartsSelected(0x1D); }
    bool IsPartsROL() const { return IsPartsSelected(0x1E); }
    bool IsPartsROR() const { return IsPartsSelected(0x1F); }
    bool IsPartsPLS() const { return IsPartsSelected(0x20); }
    bool IsPartsPLF() const { return IsPartsSelected(0x21); }
    bool IsPartsBMOV() const { return IsPartsSelected(0x23); }
    bool IsPartsCMP() const { return IsPartsSelected(0x24); }

    LadderDisplayState& Display() { return m_display; }
    // Returns the old value.
    bool SetPictureDrawing(bool drawing);

    // ---- Image header (read and written in place in the shared image) ----

    // An image is attached that is long enough to hold the header.
    bool HasImageHeader() const;
    // The 32 name bytes from the system code page, up to the first 0 byte; empty without an image.
    std::u16string GetLadName() const;
    // More than 32 characters, or no image: -1. Otherwise the name in the system code page (a character
    // without a form becomes a 0 byte; a character that would not fit whole is dropped with the rest), 0
    // bytes after it; change bit 2; 0.
    int16_t SetLadName(std::u16string_view name);
    bool IsReadOnly() const;
    bool IsDestroy() const;
    // ORs bits into the image flags; the new flags (0 without an image).
    uint16_t SetImageFlags(uint16_t bits);
    void SetReadOnly() { SetImageFlags(0x0001); }
    // Register n of 1-80: its 16-bit value. Another n: error 133 reported, -133. No image: -1.
    int32_t GetSystemRegister(int32_t n);
    int16_t SetSystemRegister(int32_t n, uint16_t value);

    // The texts of the slots (empty for a number outside 0-31 or a language outside 0-1). A text is cut to 15
    // characters; setting an invalid slot gives -1 and changes nothing.
    std::u16string GetUserMsg(int number, int language) const { return MessageText(1, number, language); }
    std::u16string GetAlrmMsg(int number, int language) const { return MessageText(0, number, language); }
    int16_t SetUserMsg(int number, int language, std::u16string_view text) {
        return SetMessageText(1, number, language, text);
    }
    int16_t SetAlrmMsg(int number, int language, std::u16string_view text) {
        return SetMessageText(0, number, language, text);
    }
    LadderMessageBlock& MessageBlock() { return *m_messages; }

    // ---- Error reports and the alert ----

    std::u16string LanguageText(int id) const;
    LadderTextSource TextSource() const;
    // Shows the alert; returns the button (Cancel without a host or while another alert is open).
    int ShowAlert(std::u16string_view text, int style);
    // Shows a core message (language ids 3500-3510) in the alert.
    int ShowCoreMessage(int languageId, int style = kAlertOk);
    // Flag 1 adds the current section, flag 2 the current line. Records the position; returns -error.
    int16_t ReportLadderError(int16_t error, int flags);
    // With the cell of the grid; a negative error number is made positive first. Returns -error.
    int16_t ReportCellError(int16_t error, int section, int line, int column, int row);
    void SetErrorPosition(int section, int line);
    int16_t GetErrLadderType() const { return m_edit.errorSection; }
    int16_t GetErrLineNo() const { return m_edit.errorLine; }
    void ResetErrorInfo();

    // ---- Sections and lines ----

    // Cancels a connection line that the grid input is drawing.
    void CancelLineDrawing() { m_linePending = false; }
    bool IsLineDrawingPending() const { return m_linePending; }
    void SetLineDrawingPending(bool pending) { m_linePending = pending; }

    // Refused with -1 after error 154 while the access level is -1.
    int16_t SetSystemLadder();
    int16_t SetUserLadder();

    int16_t SelectLine(int32_t line, bool keepUndo);
    int16_t FindFirstLine(int32_t line);
    int16_t NextLine();
    int16_t BackLine();
    int16_t TopLine();
    int16_t LastLine();
    int16_t GoBackLogJump();
    int16_t GoNextLogJump();
    int16_t GoTopLogJump();
    int16_t GoLastLogJump();
    bool IsBackLogJumpExists() const { return m_jumps.IsBackExists(); }
    bool IsNextLogJumpExists() const { return m_jumps.IsNextExists(); }
    const CJumpLineLog& JumpLog() const { return m_jumps; }

    int16_t InsLine();
    int16_t AltLine();
    int16_t DelLine();
    int16_t InsertNewLine(int32_t line);
    int16_t SetCurrentMnemonicString(int32_t line, std::u16string_view text);
    std::u16string GetCurrentMnemonicString();
    int32_t GetCurrentMnemonicStringLen();
    int32_t GetOutRelayNo();
    int16_t CheckAllDrawData(int section);
    // The drawability of one line as it was at the last preview painting. When `text` is given it gets the
    // error text, cut to `textLength` characters.
    int16_t Check1LineDrawData(int section, int32_t line, std::u16string* text = nullptr,
                               int32_t textLength = 0);
    // Loads the current line into the grid; keep undo false starts a fresh undo history.
    int16_t LoadLineToGrid(bool keepUndo);

    // Primitives of the above, also used by the copy block and the searches.
    int16_t SelectLineCore(int32_t line);
    int16_t NextLineCore();
    int16_t BackLineCore();
    int16_t TopLineCore();
    int16_t LastLineCore();
    int16_t StoreGridAsLine(int mode);
    int16_t DeleteCurrentLine();
    int16_t InsertEmptyLine(int32_t line);
    int16_t ReplaceLineFromMnemonic(int32_t line, std::u16string_view text);
    int16_t ReloadGrid();
    // Selects a line and puts it into the grid to paint its preview band: no message, and the undo history
    // and the line read for storing stay as they are; a line that cannot be read paints empty.
    int16_t LoadLineForPainting(int32_t line);

    // ---- Editing grid and undo ----

    LadderGrid& Grid() { return m_grid; }
    const LadderGrid& Grid() const { return m_grid; }
    const LadderLineRecord& GridLine() const { return *m_gridLine; }
    void PushUndo();
    void ResetUndo();
    int16_t UndoLineInfo();
    int16_t RedoLineInfo();
    bool IsUndoTop() const { return m_undo.IsTop(); }
    bool IsUndoBottom() const { return m_undo.IsBottom(); }
    const CUndoList& UndoList() const { return m_undo; }
    void SaveGridState();
    void RestoreGridState();

    // ---- Copy block ----

    int16_t CopyLinesToClipboard(std::span<const int32_t> lines);
    int16_t CutLines(std::span<const int32_t> lines);
    // Mode 3 replaces the line by the one held line, mode 1 inserts the held lines before it.
    int16_t PasteLines(int32_t line, int mode);
    int32_t GetClipBufCount() const { return m_clipboard.GetLineCount(); }
    const CLadderClipboard& Clipboard() const { return m_clipboard; }

    // ---- Edit modes and the cell cursor ----

    // Enters a mode (kMode*); the cursor highlight follows it.
    int16_t SetEditMode(int mode);
    // Selects the part to insert and enters part insert; -1 for a code that cannot be selected.
    int16_t SetPartsMode(int32_t op);
    int MoveCursor(int column, int row, bool force);
    void MoveCursorBy(int dx, int dy, bool force);
    // Row and column cursors of the row and column modes.
    void MoveRowCursor(int row);
    void MoveColumnCursor(int column);
    LadderCellPos Cursor() const { return {m_cursorColumn, m_cursorRow}; }
    bool IsHighlightShown() const { return m_highlightShown; }
    // The action of the current mode at the cursor (Space, a click).
    void ExecuteAtCursor();
    // Operand input of a cell; -1 for an empty cell or a connection.
    int16_t CellValueInput(int column, int row);
    // At a logical point of the grid; nothing outside it.
    void ValueInputAt(LadderPoint p);
    void RelayNameInputAt(LadderPoint p);
    bool IsCellInRange(int column, int row) const;
    // The cell under a device point of the control.
    LadderCellPos CellAtPoint(LadderPoint device);
    void ClearGrid();
    int GetUsedRowCount() const;
    int32_t GetRealDrawHeight() const;
    // 0 the whole control with erasing, 1 the grid rectangle, 2 at once without erasing.
    void Redraw(int kind);
    void NormaliseFirstRow();
    void NormaliseLeftRail();
    // True when part insert can place the code (contacts, OUT, the user's connection and box heads).
    static bool IsPlaceablePart(int32_t op);

    // ---- Layout and painting of the grid ----

    // Back to the first view: 10 x 8 cells, no highlight, no line being drawn, the cursor at (0, 0).
    void InitView();
    void RecalcLayout(bool initCells, int32_t yOffset);
    void SetMatrixSize();
    void GetViewSize(int32_t& width, int32_t& height) const;
    // The cell under a logical point; (-1, -1) outside the grid.
    LadderCellPos HitTestCell(int32_t x, int32_t y) const;
    // Paints the grid; the preview calls it once per line band with the band's offset.
    void Draw(ILadderCanvas& dc, int32_t yOffset);
    const CLadderObj& CellObj(int column, int row) const { return m_cells[row * kGridColumns + column]; }
    CLadderObj& CellObj(int column, int row) { return m_cells[row * kGridColumns + column]; }
    const LadderRect& GridRect() const { return m_gridRect; }
    const MatrixFrame& Frame() const { return m_frame; }
    int32_t CellWidth() const { return m_edit.cellWidth; }
    int32_t LeftMargin() const { return m_leftMargin; }
    int32_t TopMargin() const { return m_topMargin; }

    // The control's display properties, kept in step by the control.
    LadderDisplayProps& DisplayProps() { return m_props; }
    const LadderDisplayProps& DisplayProps() const { return m_props; }
    const LadderDisplayState& Display() const { return m_display; }
    // Width of the ladder pens, fixed by the first paint.
    int16_t PenWidth() const { return m_penWidth > 0 ? m_penWidth : m_props.drawLinePoint; }
    // A text of the control's own (part labels); empty without a host.
    std::u16string ControlText(int id) const;

    // ---- Connection lines ----

    void ResetLineDraw();
    // 0 when the cell under the logical point has a connection point, else -1.
    int16_t StartLine(int32_t x, int32_t y);
    // 1 when a line from the start to the cell under the point may be laid, else 0.
    int CheckLineEnd(int32_t x, int32_t y);
    void CommitLine();
    const LineDrawState& LineDraw() const { return m_lineDraw; }
    LineDrawState& LineDraw() { return m_lineDraw; }

    // ---- Relay and register names ----

    // 0; 139 when longer than 8 (short) or 60 (long) characters; 151 (relay) or 133 (register) for a number
    // that is not valid; 129, reported, for a name the relay-name file cannot hold; -1 for a kind without a
    // table (kinds 0 register, 2 and 3 relay). The caller sets change bit 5.
    int16_t SetRelayShortName(int32_t number, std::u16string_view text, int kind);
    int16_t SetRelayLongName(int32_t number, std::u16string_view text, int kind);
    // The short name fitted to 8 columns; empty when there is none.
    std::u16string GetRelayShortName(int32_t number, int kind) const;
    std::u16string GetRelayLongName(int32_t number, int kind) const;
    // The fitted short name for the cell drawing; 0, or -1 when the number has no record.
    int GetRelayShortNameFitted(int32_t number, std::u16string& out, int kind) const;
    int32_t GetRelayAreaAttribute(int area) const;
    CRelayNameTable* NameTable(int kind);
    const CRelayNameTable* NameTable(int kind) const;

    // ---- Searches, use table, dialogs ----

    int16_t FindFirstValue(int kind, int32_t value, int dialogMode);
    int16_t FindNextValue();
    int16_t FindBackValue();
    // The new current line; -1 when not found or the reload failed; -2 when the switch to the system ladder
    // was refused.
    int32_t FindOutRelay(int32_t relay);
    int32_t GetFindFirstRelayLineNo(int kind, int32_t value, uint32_t mask, int mode);
    int32_t GetFindNextRelayLineNo();
    int32_t GetFoundWord() const { return m_foundOp; }
    int16_t UpdateRelayNoUseingTable(int kind, bool allSections);
    bool IsRelayNoUsed(int32_t relay, uint16_t* bits = nullptr) const;
    bool IsRegisterNoUsed(int32_t reg, uint16_t* bits = nullptr) const;
    const RelayUseTable& RelayUse() const { return m_relayUse; }

    int ShowRelayNameInput(const LadderCell& cell);
    int ShowRelayLineList(int kind, int32_t number);
    int ShowReferenceList(int kind);
    int ShowNameList(int show, int kind);
    int ShowHeaderInfo(std::u16string_view text);
    int ShowMessageInfo();
    void SetDlgRelayName(std::u16string_view text);
    int16_t DisplayRelayUseLineList(int32_t number);
    int DisplayRelayList() { return ShowReferenceList(kKindRelay); }
    int DisplayRegisterList() { return ShowReferenceList(kKindRegister); }
    int DisplayRegisterNameList(int show) { return ShowNameList(show, kKindRegister); }
    void CloseAllDialogs();

protected:
    // The store's current section; -1 when it is neither 0 nor 1.
    int Section() const { return m_store->currentSection <= 1 ? m_store->currentSection : -1; }
    LadderSection* CurrentSection() {
        return Section() >= 0 ? &m_store->sections[m_store->currentSection] : nullptr;
    }
    void AddJump();
    void RenumberJumpsInserted(int32_t line, int32_t count);
    void RenumberJumpsDeleted(int32_t line);
    int16_t GoToJump(const CJumpLineLogData* entry);
    int16_t SwitchSection(int section);
    int16_t SetRelayName(int32_t number, std::u16string_view text, int kind, bool shortName);
    int16_t ValueSearchFound(const LadderMatch& match);
    int32_t RelaySearchFound(const LadderMatch& match);
    int16_t CheckedDrawText(int section, int32_t line, const LadderLineRecord& record, std::u16string* text);
    std::u16string MessageText(int kind, int number, int language) const;
    int16_t SetMessageText(int kind, int number, int language, std::u16string_view text);

    ILadderHost* m_host = nullptr;
    std::unique_ptr<LadderLineStore> m_store;
    std::unique_ptr<LadderLineStore> m_preview;
    uint16_t m_changeFlags = 0;
    // Changes counted, and the count the image holds: a flag says only that something changed, not whether
    // it happened before or after the image was written. The ladder and the header each keep their own, so
    // that a late change of one leaves the other's flag to the write that stored it.
    struct ChangeCount {
        uint32_t made = 0;
        uint32_t inImage = 0;
        bool Pending() const { return made != inImage; }
    };
    ChangeCount m_ladderChanges;
    ChangeCount m_headerChanges;
    bool m_loaded = false;

    // The image in the shared view (its owner is the shared block) and the bytes it has.
    uint8_t* m_image = nullptr;
    std::size_t m_imageBytes = 0;

    LadderEditState m_edit;
    LadderDisplayState m_display;
    std::unique_ptr<LadderMessageBlock> m_messages;

    LadderGrid m_grid;
    std::unique_ptr<LadderLineRecord> m_gridLine; // the line last read for the grid
    bool m_gridLineWhole = true;                  // the grid holds every instruction of that line
    CUndoList m_undo;
    LadderMatrix m_savedGrid;
    int32_t m_savedLine = -1;
    bool m_linePending = false;

    CJumpLineLog m_jumps;
    CLadderClipboard m_clipboard;
    CRelayNameTable m_relayNames;
    CRelayNameTable m_registerNames;

    // The value search (its memo) and the relay search of the dialogs.
    struct ValueSearchMemo {
        bool valid = false;
        int32_t value = 0;
        int kind = 0;
        int section = 0;
        int32_t lineFirst[2] = {-1, -1};
    } m_valueMemo;
    // The relay search of the dialogs, in the section it started in.
    struct RelaySearch {
        bool valid = false;
        int section = 0;
        int kind = 0;
        int32_t value = 0;
        uint32_t mask = 0;
        int mode = 0;
        LadderMatch match;
    } m_relaySearch;
    int32_t m_foundOp = 0;
    RelayUseTable m_relayUse;

    // The drawable cells, the frame and the layout of the grid.
    void ClearHighlights();
    void HighlightCell(int column, int row, uint32_t colour, std::vector<LadderRect>* rects);
    void UnhighlightCell(int column, int row, std::vector<LadderRect>* rects);
    void InvalidateGrown(const std::vector<LadderRect>& rects);
    uint32_t CursorColour() const;
    LadderCellPos PartCellOf(int column, int row) const;
    void RelayNameAction(int column, int row);
    int16_t ClickAction(int mode, LadderCellPos cell, LadderPoint logical);
    void KeyboardLineAction();
    void DrawLinks(ILadderCanvas& dc, const CLadderObj& cell, int monitoring, bool m0, bool m2, bool m3);
    void DrawRubberBand(ILadderCanvas& dc);
    bool HasPoint(int column, int row, int side) const;
    uint16_t RoleAt(int column, int row) const;
    bool RowPathFree(int row, int columnA, int columnB) const;
    void LayRow(bool boxRow, bool linkLastPair);
    void LayColumn();
    void LayBoxColumn(int boxColumn, int upperRow, int lowerRow);
    bool JoinsChain(int column, int row, int side);

    std::array<CLadderObj, kGridCells> m_cells;
    LadderDisplayProps m_props;
    MatrixFrame m_frame;
    LadderRect m_gridRect = {0, 0, 0, 0};
    int32_t m_leftMargin = kEditLeftMargin;
    int32_t m_topMargin = kEditTopMargin;
    int32_t m_yOffset = 0;
    int32_t m_textHeight = 0;
    int16_t m_penWidth = 0;
    int m_cursorColumn = 0;
    int m_cursorRow = 0;
    bool m_highlightShown = false;
    LineDrawState m_lineDraw;
};

#pragma pop_macro("LoadImage")
