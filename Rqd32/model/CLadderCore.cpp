// The core's state: the image header in the shared view, the user alarm and message texts, the error reports
// and the undo history of the grid.
#include "Rqd32/model/CLadderCore.h"

#include <cstring>

#include "Rqd32/model/LadderAlert.h"
#include "shared/LadderImageLayout.h"

namespace {

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void WriteU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

CLadderCore::CLadderCore()
    : m_store(std::make_unique<LadderLineStore>()), m_preview(std::make_unique<LadderLineStore>()),
      m_messages(std::make_unique<LadderMessageBlock>()), m_gridLine(std::make_unique<LadderLineRecord>()) {
    ClearLineStore(*m_store);
    ClearLineStore(*m_preview);
    m_messages->fill(0);
    *m_gridLine = {};
    ClearMatrix(m_savedGrid);
    m_undo.Reset(m_grid.Matrix());
    // The cells know their place before the first layout gives them a size.
    for (int i = 0; i < kGridCells; ++i) {
        m_cells[i].Init({0, 0, 0, 0}, i, this);
        m_cells[i].SetColRow(i % kGridColumns, i / kGridColumns);
    }
}

CLadderCore::~CLadderCore() = default;

int16_t CLadderCore::LoadImage(const uint8_t* image, std::size_t imageBytes) {
    const int16_t r = LoadImageIntoStore(*m_store, image, imageBytes);
    if (r != 0) return r;
    if (m_host) m_host->SetPreviewScrollRange(GetTotalLineNum());
    return 0;
}

void CLadderCore::SetChangeFlags(uint16_t bits) {
    m_changeFlags = static_cast<uint16_t>(m_changeFlags | bits);
    if (bits & kChangeLadder) ++m_ladderChanges.made;
    if (bits & kChangeSystem) ++m_headerChanges.made;
}

void CLadderCore::SetImageCurrent() {
    m_ladderChanges.inImage = m_ladderChanges.made;
    m_headerChanges.inImage = m_headerChanges.made;
}

void CLadderCore::SetLineStored() {
    ClearChangeFlags(kChangeLine);
    SetChangeFlags(kChangeLadder);
}

bool CLadderCore::SetPictureDrawing(bool drawing) {
    const bool old = m_display.pictureDrawing;
    m_display.pictureDrawing = drawing;
    return old;
}

// ---- Image header ----

bool CLadderCore::HasImageHeader() const { return m_image && m_imageBytes >= ladder_image::kWordsOffset; }

std::u16string CLadderCore::GetLadName() const {
    if (!HasImageHeader()) return {};
    const char* name = reinterpret_cast<const char*>(m_image + ladder_image::kNameOffset);
    const void* end = std::memchr(name, 0, ladder_image::kNameBytes);
    const std::string_view bytes(name, end ? static_cast<std::size_t>(static_cast<const char*>(end) - name)
                                           : ladder_image::kNameBytes);
    if (m_host) return m_host->FromSystemCodePage(bytes);
    std::u16string out;
    for (char c : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

int16_t CLadderCore::SetLadName(std::u16string_view name) {
    if (name.size() > ladder_image::kNameBytes || !HasImageHeader()) return -1;
    std::string bytes;
    for (char16_t c : name) {
        std::string one;
        if (m_host)
            one = m_host->ToSystemCodePage(c);
        else if (c <= 0xFF)
            one = std::string(1, static_cast<char>(c));
        if (one.empty()) one = std::string(1, '\0');
        // A character is written whole or not at all: half of a two-byte character would garble the name.
        if (bytes.size() + one.size() > ladder_image::kNameBytes) break;
        bytes += one;
    }
    uint8_t* field = m_image + ladder_image::kNameOffset;
    std::memset(field, 0, ladder_image::kNameBytes);
    std::memcpy(field, bytes.data(), bytes.size());
    SetChangeFlags(kChangeSystem);
    return 0;
}

bool CLadderCore::IsReadOnly() const {
    return HasImageHeader() && (ReadU16(m_image + ladder_image::kFlagsOffset) & ladder_image::kFlagReadOnly);
}

bool CLadderCore::IsDestroy() const {
    return HasImageHeader() && (ReadU16(m_image + ladder_image::kFlagsOffset) & ladder_image::kFlagDestroy);
}

uint16_t CLadderCore::SetImageFlags(uint16_t bits) {
    if (!HasImageHeader()) return 0;
    uint8_t* flags = m_image + ladder_image::kFlagsOffset;
    const uint16_t value = static_cast<uint16_t>(ReadU16(flags) | bits);
    WriteU16(flags, value);
    return value;
}

int32_t CLadderCore::GetSystemRegister(int32_t n) {
    if (n < 1 || n > static_cast<int32_t>(ladder_image::kRegisterCount))
        return ReportLadderError(kErrValueRange, 0);
    if (!HasImageHeader()) return -1;
    return ReadU16(m_image + ladder_image::kRegistersOffset + 2 * static_cast<std::size_t>(n - 1));
}

int16_t CLadderCore::SetSystemRegister(int32_t n, uint16_t value) {
    if (n < 1 || n > static_cast<int32_t>(ladder_image::kRegisterCount))
        return ReportLadderError(kErrValueRange, 0);
    if (!HasImageHeader()) return -1;
    WriteU16(m_image + ladder_image::kRegistersOffset + 2 * static_cast<std::size_t>(n - 1), value);
    SetChangeFlags(kChangeSystem);
    return 0;
}

// ---- User alarm and message texts ----

namespace {

std::size_t SlotOffset(int kind, int number, int language) {
    return static_cast<std::size_t>(kind) * kMessageKindBytes +
           static_cast<std::size_t>(language) * kMessageLanguageBytes + kMessageHeadBytes +
           static_cast<std::size_t>(number) * kMessageSlotBytes;
}

bool ValidSlot(int number, int language) {
    return number >= 0 && number < kMessageSlots && language >= 0 && language <= 1;
}

} // namespace

std::u16string CLadderCore::MessageText(int kind, int number, int language) const {
    if (!ValidSlot(number, language)) return {};
    const uint8_t* slot = m_messages->data() + SlotOffset(kind, number, language);
    std::u16string text;
    for (std::size_t i = 0; i < kMessageSlotChars; ++i) {
        const char16_t c = static_cast<char16_t>(ReadU16(slot + 2 * i));
        if (c == 0) break;
        text += c;
    }
    return text;
}

int16_t CLadderCore::SetMessageText(int kind, int number, int language, std::u16string_view text) {
    if (!ValidSlot(number, language)) return -1;
    uint8_t* slot = m_messages->data() + SlotOffset(kind, number, language);
    std::memset(slot, 0, kMessageSlotBytes);
    text = text.substr(0, kMessageSlotChars);
    for (std::size_t i = 0; i < text.size(); ++i) WriteU16(slot + 2 * i, static_cast<uint16_t>(text[i]));
    SetChangeFlags(kChangeSystem);
    return 0;
}

// ---- Error reports ----

std::u16string CLadderCore::LanguageText(int id) const {
    return m_host ? m_host->LanguageText(id) : std::u16string();
}

LadderTextSource CLadderCore::TextSource() const {
    return [this](int id) { return LanguageText(id); };
}

int CLadderCore::ShowAlert(std::u16string_view text, int style) {
    return ShowAlertMessage(m_host, text, style);
}

int CLadderCore::ShowCoreMessage(int languageId, int style) {
    return ShowAlert(LanguageText(languageId), style);
}

int16_t CLadderCore::ReportLadderError(int16_t error, int flags) {
    const int section = (flags & 1) ? Section() : -1;
    const int line = (flags & 2) ? GetCurrentLineNo() : -1;
    ShowAlert(ErrorMessageId(error, section, line, TextSource()), kAlertOk);
    SetErrorPosition(section, line);
    return static_cast<int16_t>(-error);
}

int16_t CLadderCore::ReportCellError(int16_t error, int section, int line, int column, int row) {
    if (error < 0) error = static_cast<int16_t>(-error);
    ShowAlert(ErrorMessageId(error, section, line, TextSource()) + FormatCellPosition(column, row), kAlertOk);
    SetErrorPosition(section, line);
    return static_cast<int16_t>(-error);
}

void CLadderCore::SetErrorPosition(int section, int line) {
    m_edit.errorSection = static_cast<int16_t>(section);
    m_edit.errorLine = static_cast<int16_t>(line);
}

void CLadderCore::ResetErrorInfo() {
    m_edit.errorSection = 0;
    m_edit.errorLine = 0;
    m_edit.relayNameStatus = 0;
}

// ---- Undo of grid edits ----

void CLadderCore::PushUndo() { m_undo.Push(m_grid.Matrix()); }

void CLadderCore::ResetUndo() { m_undo.Reset(m_grid.Matrix()); }

int16_t CLadderCore::UndoLineInfo() {
    const LadderMatrix* snapshot = m_undo.Undo();
    if (!snapshot) return 0;
    m_grid.Load(*snapshot);
    // Cells come back unmarked: a mark left on a half of a part that the snapshot lacks would stay.
    ClearHighlights();
    SetChangeFlags(kChangeLine);
    if (m_host) m_host->Redraw(0);
    MoveCursorBy(0, 0, true);
    return 0;
}

int16_t CLadderCore::RedoLineInfo() {
    const LadderMatrix* snapshot = m_undo.Redo();
    if (!snapshot) return 0;
    m_grid.Load(*snapshot);
    ClearHighlights();
    SetChangeFlags(kChangeLine);
    if (m_host) m_host->Redraw(0);
    MoveCursorBy(0, 0, true);
    return 0;
}

void CLadderCore::SaveGridState() {
    m_savedLine = GetCurrentLineNo();
    m_savedGrid = m_grid.Matrix();
}

void CLadderCore::RestoreGridState() {
    if (m_savedLine >= 0 && m_savedLine <= GetTotalLineNum()) SelectLineCore(m_savedLine);
    m_grid.Load(m_savedGrid);
}
