/*
 * Keeps what the controller sends for the general area, by window kind, slot and line: text,
 * frames, attributes and colours, and beside them line counts, ring records, update parameters and
 * the program table. StoreCommand hands a message to the parser of its code, which bounds it with
 * MessageEnd, walks the entries and writes through TakeLine or TakeList; the Find and Get methods
 * read the same records back. InitAreaDataStore has to run first, since without a store no line,
 * list or program is kept or found. Counts, ring records and update parameters live outside the
 * store and outlast ReleaseDataStore.
 */
#include "VpxMain/pane/portable/CMultiDataMng.h"

#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/pane/portable/PpMenuFile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <vector>

namespace {

// The four maps share one key form, but their entries are independent: a line may have frames and
// no text, or the reverse. Clearing a line therefore means treating each map by itself, as
// ResetLineParts does.
struct KindMaps {
    std::map<uint16_t, std::unique_ptr<WinAreaLine>> lines;
    std::map<uint16_t, WinAreaFrameList> frames;
    std::map<uint16_t, WinAreaAttrList> attrs;
    std::map<uint16_t, WinAreaColorList> colors;
};

// `current` is a working copy, not an entry of `programs`: selecting copies into it and
// BuiltInProgramInfo overwrites its fields, so the loaded table keeps what the menu file gave.
struct AreaStore {
    KindMaps kinds[4];
    std::vector<std::unique_ptr<CPpAppInfo>> programs;
    CPpAppInfo current;
};

// Null before InitAreaDataStore and after ReleaseDataStore, so a function that reaches for it has
// to test it, directly or through MapsOf or GetProgramCount.
std::unique_ptr<AreaStore> g_store;
// Two slot limits are in use: these arrays are sized by WINAREA_SLOTS, while the map keys are
// checked against WINAREA_STORE_SLOTS in ValidKey. Test a slot against the limit of the container
// it indexes.
uint8_t g_lineCounts[4][WINAREA_SLOTS];
WinAreaBuffControl g_buffControl[4][WINAREA_SLOTS];
UpdateParams g_updatePrm;

// The program table holds at most as many records as a draw command's key byte and GetProgram can name.
constexpr int kMaxPrograms = 256;
// Table position 0 has program number 128, position 1 has 129, and so on; a draw command's key
// byte counts from 1, so key 1 also means 128.
constexpr int kFirstProgramNumber = 128;

// The result indexes the arrays of four; callers must turn away -1 before using it.
int KindIndex(uint8_t kind) {
    switch (kind) {
    case WINAREA_KIND_TITLE:
        return 0;
    case WINAREA_KIND_MAIN:
        return 1;
    case WINAREA_KIND_SUB:
        return 2;
    case WINAREA_KIND_JOBBUF:
        return 3;
    default:
        return -1;
    }
}

uint16_t Key(uint8_t slot, uint8_t line) { return static_cast<uint16_t>(line << 8 | slot); }

// An unknown kind has a line limit of 0, so it fails here for every line without a test of its
// own.
bool ValidKey(uint8_t kind, uint8_t slot, uint8_t line) {
    return slot < WINAREA_STORE_SLOTS && line < CMultiDataMng::LineLimit(kind);
}

// Null stands for a missing store as well as for an unknown kind, which lets callers cover both
// with one test.
KindMaps* MapsOf(uint8_t kind) {
    int index = KindIndex(kind);
    return g_store && index >= 0 ? &g_store->kinds[index] : nullptr;
}

// Put together byte by byte, low byte first, so the result depends neither on alignment nor on the
// machine's byte order: 34 12 reads as 0x1234.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The end of a window command inside the caller's record. A forwarded link message of length L carries
// L - 2 data bytes from byte 8; a single-part screen message carries 4 fewer in a record whose rest is
// cleared, so the longer reading loses nothing. A reassembled multi-part message has the first part's
// length in its header and is bounded by the record only.
std::size_t MessageEnd(const uint8_t* msg, std::size_t size) {
    // The header fields read below reach up to byte 7. The 0 returned for a shorter record fails
    // the minimum length that each parser asks for.
    if (!msg || size < 8) return 0;
    if (Read16(msg + 6) > 1) return size;
    // A length of 20 stands for 18 data bytes from byte 8, so the end is 26, or the record's size
    // if that is smaller.
    return std::min<std::size_t>(size, std::size_t{Read16(msg)} + 6);
}

// Entries are padded to multiples of four: 9 becomes 12, and 8 stays 8.
std::size_t RoundUp4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// The pointer leads into the map's own node, so it survives other insertions but not the erasing
// of this key or the release of the store.
template <typename Map> typename Map::mapped_type* FindIn(Map& map, uint16_t key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// The list of a valid key, created when absent; none for an invalid key or a failed allocation.
template <typename Map>
typename Map::mapped_type* TakeList(Map KindMaps::*member, uint8_t kind, uint8_t slot, uint8_t line) {
    KindMaps* maps = MapsOf(kind);
    if (!maps || !ValidKey(kind, slot, line)) return nullptr;
    try {
        // Indexing the map inserts an empty list for a new key, so asking for a list already
        // creates its entry.
        return &(maps->*member)[Key(slot, line)];
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Also -1 when the line had no list, which is no error to ResetLineParts; it ignores the result.
template <typename Map> int DeleteList(Map KindMaps::*member, uint8_t kind, uint8_t slot, uint8_t line) {
    KindMaps* maps = MapsOf(kind);
    if (!maps || !ValidKey(kind, slot, line)) return -1;
    return (maps->*member).erase(Key(slot, line)) ? 0 : -1;
}

// The line of a valid key, created with both colours 0 when absent.
WinAreaLine* TakeLine(uint8_t kind, uint8_t slot, uint8_t line) {
    KindMaps* maps = MapsOf(kind);
    if (!maps || !ValidKey(kind, slot, line)) return nullptr;
    try {
        // If creating the record fails after the key went in, the key stays with a null pointer.
        // Code that walks the map has to expect that, as ReconvertAllLines does; FindLine simply
        // returns the null.
        std::unique_ptr<WinAreaLine>& record = maps->lines[Key(slot, line)];
        if (!record) record = std::make_unique<WinAreaLine>();
        return record.get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Gives `size` when there is no zero byte, so the text needs no terminator.
std::size_t TextLength(const uint8_t* text, std::size_t size) {
    return static_cast<std::size_t>(std::find(text, text + size, 0) - text);
}

struct BuiltInProgram {
    int number;
    const char* path;
    const char* args; // null: the record's arguments stay as they are
    int type;
};

// The numbers have gaps (72 and 130 are absent), so a row is found by comparing its number and not
// by position.
constexpr BuiltInProgram kBuiltIns[] = {
    {65, "Ortvane.exe", "/OFFSET", 2},
    {66, "Ortvane.exe", "/ABSO", 2},
    {67, "Pelmoth.exe", nullptr, 1},
    {68, "Brisolt.exe", nullptr, 2},
    {69, "Gantrel.exe", nullptr, 2},
    {70, "Hovenack.exe", nullptr, 1},
    {71, "Tismerow.exe", nullptr, 2},
    {73, "Dimview.exe", nullptr, 2},
    {74, "Quillomb.exe", nullptr, 2},
    {129, "KelvadraCE.exe", nullptr, 2},
    // Tool programs installed below the program folder, one folder each.
    {131, "Tool131\\Tool131.exe", nullptr, 1},
    {132, "Tool132\\Tool132.exe", nullptr, 1},
    {133, "Tool133\\Tool133.exe", nullptr, 1},
    {134, "Tool134\\Tool134.exe", nullptr, 1},
    {136, "Tool136\\Tool136.exe", nullptr, 1},
    {137, "Tool137\\Tool137.exe", nullptr, 1},
    {138, "Tool138\\Tool138.exe", nullptr, 1},
    {139, "Tool139\\Tool139.exe", nullptr, 1},
    {140, "Tool140\\Tool140.exe", nullptr, 1},
    {141, "Tool141\\Tool141.exe", nullptr, 1},
    {143, "Tool143\\Tool143.exe", nullptr, 1},
    {145, "Tool145\\Tool145.exe", nullptr, 1},
    {146, "Tool146\\Tool146.exe", nullptr, 1},
};

// Clearing the whole field and copying at most size - 1 characters keeps it terminated. The wide
// text is made from the same shortened characters, one for one, which is right for ASCII only. A
// null text empties both.
void SetAsciiField(char* field, std::size_t size, const char* text, std::u16string& wide) {
    std::memset(field, 0, size);
    wide.clear();
    if (!text) return;
    std::size_t n = std::min(std::strlen(text), size - 1);
    std::memcpy(field, text, n);
    wide.assign(text, text + n);
}

} // namespace

// ---- Store life --------------------------------------------------------------------------------------

void CMultiDataMng::InitAreaDataStore() {
    g_store.reset(); // a second initialisation starts over rather than leaking the first store
    // The arrays and the update parameters are not part of the store, so dropping it does not
    // clear them; they are reset by hand.
    std::memset(g_lineCounts, 0, sizeof g_lineCounts);
    for (auto& kind : g_buffControl)
        for (auto& record : kind) record = WinAreaBuffControl{};
    g_updatePrm = UpdateParams{};
    // Has to exist before LoadProgramMenu, which returns at once without a store.
    g_store = std::make_unique<AreaStore>();
    LoadProgramMenu();
}

// Pointers handed out by FindLine, the list lookups, GetProgram and BuiltInProgramInfo are dead
// after this; those from GetBuffControl stay good.
void CMultiDataMng::ReleaseDataStore() { g_store.reset(); }

// ---- Lookups and setters -----------------------------------------------------------------------------

int CMultiDataMng::LineLimit(uint8_t kind) {
    switch (kind) {
    case WINAREA_KIND_TITLE:
        return 3;
    case WINAREA_KIND_MAIN:
        return 60;
    case WINAREA_KIND_SUB:
        return 4;
    case WINAREA_KIND_JOBBUF:
        return 4;
    default:
        return 0;
    }
}

// `valid` separates the two reasons for null: false means the key is out of range, true means the
// key is fine but nothing is stored there. It is set even when there is no store.
WinAreaLine* CMultiDataMng::FindLine(uint8_t kind, uint8_t slot, uint8_t line, bool* valid) {
    bool ok = ValidKey(kind, slot, line);
    if (valid) *valid = ok;
    KindMaps* maps = MapsOf(kind);
    if (!ok || !maps) return nullptr;
    auto it = maps->lines.find(Key(slot, line));
    return it == maps->lines.end() ? nullptr : it->second.get();
}

// Takes ownership. A record already under the key is destroyed, and with it any pointer FindLine
// gave out for it; on -1 the passed record is destroyed instead.
int CMultiDataMng::SetLine(uint8_t kind, uint8_t slot, uint8_t line, std::unique_ptr<WinAreaLine> record) {
    KindMaps* maps = MapsOf(kind);
    if (!maps || !record || !ValidKey(kind, slot, line)) return -1;
    maps->lines[Key(slot, line)] = std::move(record);
    return 0;
}

namespace {

// The member pointer picks the map, so frames, attributes and colours share one lookup with the
// same meaning of `valid` as in FindLine.
template <typename Map>
typename Map::mapped_type* FindListOf(Map KindMaps::*member, uint8_t kind, uint8_t slot, uint8_t line,
                                      bool* valid) {
    bool ok = ValidKey(kind, slot, line);
    if (valid) *valid = ok;
    KindMaps* maps = MapsOf(kind);
    return ok && maps ? FindIn(maps->*member, Key(slot, line)) : nullptr;
}

// Replaces the whole list of the line, whereas the command parsers append to it.
template <typename Map>
int SetListOf(Map KindMaps::*member, uint8_t kind, uint8_t slot, uint8_t line,
              typename Map::mapped_type list) {
    KindMaps* maps = MapsOf(kind);
    if (!maps || !ValidKey(kind, slot, line)) return -1;
    (maps->*member)[Key(slot, line)] = std::move(list);
    return 0;
}

} // namespace

WinAreaFrameList* CMultiDataMng::FindFrameList(uint8_t kind, uint8_t slot, uint8_t line, bool* valid) {
    return FindListOf(&KindMaps::frames, kind, slot, line, valid);
}
int CMultiDataMng::SetFrameList(uint8_t kind, uint8_t slot, uint8_t line, WinAreaFrameList list) {
    return SetListOf(&KindMaps::frames, kind, slot, line, std::move(list));
}
WinAreaAttrList* CMultiDataMng::FindAttrList(uint8_t kind, uint8_t slot, uint8_t line, bool* valid) {
    return FindListOf(&KindMaps::attrs, kind, slot, line, valid);
}
int CMultiDataMng::SetAttrList(uint8_t kind, uint8_t slot, uint8_t line, WinAreaAttrList list) {
    return SetListOf(&KindMaps::attrs, kind, slot, line, std::move(list));
}
WinAreaColorList* CMultiDataMng::FindColorList(uint8_t kind, uint8_t slot, uint8_t line, bool* valid) {
    return FindListOf(&KindMaps::colors, kind, slot, line, valid);
}
int CMultiDataMng::SetColorList(uint8_t kind, uint8_t slot, uint8_t line, WinAreaColorList list) {
    return SetListOf(&KindMaps::colors, kind, slot, line, std::move(list));
}

int CMultiDataMng::SetLineCount(uint8_t kind, uint8_t slot, uint8_t count) {
    int index = KindIndex(kind);
    if (index < 0 || slot >= WINAREA_SLOTS) return -1;
    g_lineCounts[index][slot] = count;
    return 0;
}

uint8_t CMultiDataMng::GetLineCount(uint8_t kind, uint8_t slot) {
    if (slot >= WINAREA_SLOTS) return 0;
    if (kind == WINAREA_KIND_ALL) {
        // Added up in a wider type and cut to a byte on return, so the total over the four kinds
        // is exact up to 255.
        unsigned sum = 0;
        for (auto& counts : g_lineCounts) sum += counts[slot];
        return static_cast<uint8_t>(sum);
    }
    int index = KindIndex(kind);
    return index < 0 ? 0 : g_lineCounts[index][slot];
}

// Points into static storage: the address holds for the whole run, but InitAreaDataStore resets
// the contents.
WinAreaBuffControl* CMultiDataMng::GetBuffControl(uint8_t kind, uint8_t slot) {
    int index = KindIndex(kind);
    if (index < 0 || slot >= WINAREA_SLOTS) return nullptr;
    return &g_buffControl[index][slot];
}

// Writes only the ring half of the record; SetKindParams writes the view half. Neither touches the
// other's fields, so they can come in any order.
int CMultiDataMng::SetBuffControl(uint8_t kind, uint8_t slot, uint32_t ringStart, uint32_t ringCount,
                                  uint32_t width) {
    WinAreaBuffControl* record = GetBuffControl(kind, slot);
    if (!record) return -1;
    record->ringStart = ringStart;
    record->ringCount = ringCount;
    record->width = width;
    return 0;
}

int CMultiDataMng::SetKindParams(uint8_t kind, uint8_t slot, uint8_t windowFlags, uint8_t firstColumn,
                                 uint8_t firstLine, uint8_t lineCount) {
    WinAreaBuffControl* record = GetBuffControl(kind, slot);
    if (!record) return -1;
    record->windowFlags = windowFlags;
    record->viewColumn = firstColumn;
    record->viewLine = firstLine;
    record->viewLines = lineCount;
    return 0;
}

int CMultiDataMng::SetUpdatePrm(const uint8_t* msg, std::size_t size) {
    const std::size_t end = MessageEnd(msg, size);
    if (end < 14) return -1;
    // Read into a local first, so a message that is too short leaves the previous parameters
    // whole.
    UpdateParams read;
    read.b8 = msg[8];
    read.b9 = msg[9];
    read.v10 = Read16(msg + 10);
    read.b12 = msg[12];
    read.b13 = msg[13];
    // The layout window's fields lie further on; a record that stops before them reads them as 0.
    if (end > 14) read.panelByte = msg[14];
    // The value takes bytes 38 and 39, so the message must reach 40.
    if (end >= 40) read.level = Read16(msg + 38);
    g_updatePrm = read;
    return 0;
}

const UpdateParams& CMultiDataMng::GetUpdateParams() { return g_updatePrm; }

uint8_t CMultiDataMng::GetUpdatePrm8() { return g_updatePrm.b8; }
uint8_t CMultiDataMng::GetUpdatePrm9() { return g_updatePrm.b9; }
uint16_t CMultiDataMng::GetUpdatePrm10() { return g_updatePrm.v10; }
uint8_t CMultiDataMng::GetUpdatePrm12() { return g_updatePrm.b12; }
uint8_t CMultiDataMng::GetUpdatePrm13() { return g_updatePrm.b13; }

int CMultiDataMng::MaxTextLength(uint8_t kind, uint8_t slot) {
    const WinAreaBuffControl* record = GetBuffControl(kind, slot);
    if (!record) return 0;
    const uint32_t limit = static_cast<uint32_t>(LineLimit(kind));
    // A longer ring only visits the same lines again; the controller's count must not stall the screen.
    const uint32_t count = std::min(record->ringCount, limit);
    uint32_t line = record->ringStart;
    int longest = 0;
    for (uint32_t i = 0; i < count; ++i, ++line) {
        if (line >= limit) line = 0;
        if (const WinAreaLine* stored = FindLine(kind, slot, static_cast<uint8_t>(line)))
            longest = std::max(longest, static_cast<int>(stored->length));
    }
    return longest;
}

// The wide text depends on the core's language and character size at the time of conversion. The
// controller's bytes are kept beside it so that it can be made again here after either has
// changed.
void CMultiDataMng::ReconvertAllLines() {
    if (!g_store) return;
    for (KindMaps& maps : g_store->kinds)
        for (auto& [key, record] : maps.lines)
            if ((key & 0xFF) < WINAREA_SLOTS && record) ConvertLineText(*record);
}

// ---- Line edits -------------------------------------------------------------------------------------

void CMultiDataMng::ConvertLineText(WinAreaLine& record) {
    uint8_t text[WINAREA_MAX_TEXT + 1] = {};
    std::memcpy(text, record.text, WINAREA_MAX_TEXT);
    // Only the bytes before the first zero are converted; whatever follows it in the line is left
    // out.
    std::string_view bytes(reinterpret_cast<const char*>(text), TextLength(text, WINAREA_MAX_TEXT));

    IMultiCoreServices& core = MultiCoreServices();
    std::u16string wide;
    std::vector<int8_t> cells;
    bool converted = core.ControllerTextToWide(bytes, WINAREA_MAX_TEXT, core.GetLanguageId(),
                                               core.GetCharBytes() == 2, wide, cells);

    // Cleared before the result is looked at, so a failed conversion leaves an empty wide text and
    // not that of the previous content.
    std::memset(record.wideText, 0, sizeof record.wideText);
    std::memset(record.cellWidths, 0, sizeof record.cellWidths);
    // Every cell starts as single width, so cells past the text, and all of them after a failed
    // conversion, still have a usable width.
    std::fill(record.cellWidths, record.cellWidths + WINAREA_MAX_TEXT, int8_t{1});
    if (!converted) return;
    std::size_t n = std::min<std::size_t>(wide.size(), WINAREA_MAX_TEXT);
    std::copy_n(wide.begin(), n, record.wideText);
    // Any width other than 2 counts as 1, and a width list shorter than the text leaves the rest
    // at the 1 set above.
    for (std::size_t j = 0; j < n && j < cells.size(); ++j) record.cellWidths[j] = cells[j] == 2 ? 2 : 1;
}

// The record itself stays, and with it the column and both colours; ResetLineParts clears the
// colours under a bit of their own. Widths become 0 here, not the 1 that ConvertLineText gives an
// empty text.
int CMultiDataMng::ClearLineText(uint8_t kind, uint8_t slot, uint8_t line) {
    WinAreaLine* record = FindLine(kind, slot, line);
    if (!record) return -1;
    record->length = 0;
    std::memset(record->wideText, 0, sizeof record->wideText);
    std::memset(record->text, 0, sizeof record->text);
    std::memset(record->cellWidths, 0, sizeof record->cellWidths);
    return 0;
}

int CMultiDataMng::DeleteFrameList(uint8_t kind, uint8_t slot, uint8_t line) {
    return DeleteList(&KindMaps::frames, kind, slot, line);
}

int CMultiDataMng::DeleteAttrList(uint8_t kind, uint8_t slot, uint8_t line) {
    return DeleteList(&KindMaps::attrs, kind, slot, line);
}

int CMultiDataMng::DeleteColorList(uint8_t kind, uint8_t slot, uint8_t line) {
    return DeleteList(&KindMaps::colors, kind, slot, line);
}

int CMultiDataMng::GetLineBytes(uint8_t kind, uint8_t slot, uint8_t line, int32_t start, int32_t length,
                                uint8_t (&out)[WINAREA_MAX_TEXT + 1]) {
    // Done before the lookup, so the caller has an empty, terminated buffer even when the line is
    // missing and the result is -1.
    std::memset(out, 0, sizeof out);
    const WinAreaLine* record = FindLine(kind, slot, line);
    if (!record) return -1;
    // Column and width come from the controller; the copy stays inside the line's 200 bytes.
    start = std::clamp(start, 0, WINAREA_MAX_TEXT);
    // `start` has to be clamped first, or the upper bound here could fall below 0. A start of 190
    // with a length of 20 gives 10 bytes.
    length = std::clamp(length, 0, WINAREA_MAX_TEXT - start);
    std::memcpy(out, record->text + start, static_cast<std::size_t>(length));
    return length;
}

std::u16string CMultiDataMng::GetLineRegionText(uint8_t kind, uint8_t slot, uint8_t line, int32_t start,
                                                int32_t length) {
    uint8_t bytes[WINAREA_MAX_TEXT + 1];
    // The region is counted in controller bytes, not in wide characters, so it is cut out before
    // converting. An empty result can mean a missing line, an empty region or a failed conversion.
    if (GetLineBytes(kind, slot, line, start, length, bytes) < 0) return {};
    IMultiCoreServices& core = MultiCoreServices();
    std::u16string wide;
    std::vector<int8_t> cells;
    std::string_view text(reinterpret_cast<const char*>(bytes), TextLength(bytes, WINAREA_MAX_TEXT));
    if (!core.ControllerTextToWide(text, WINAREA_MAX_TEXT, core.GetLanguageId(), core.GetCharBytes() == 2,
                                   wide, cells))
        return {};
    return wide;
}

// ---- Command parsers --------------------------------------------------------------------------------
//
// Entries are walked by the command's count but never past the message: an entry that does not fit
// ends the walk (the entries before it stay stored) and the parser reports -1.

int CMultiDataMng::SetAreaText(const uint8_t* msg, std::size_t size) {
    // Slot, kind and entry count are at bytes 8 to 10 and the entries start at 12. Each has a
    // four-byte head with column, line and text length, followed by the text and its padding.
    const std::size_t end = MessageEnd(msg, size);
    if (end < 12) return -1;
    const uint8_t slot = msg[8], kind = msg[9], count = msg[10];
    std::size_t pos = 12;
    for (unsigned i = 0; i < count; ++i) {
        // The head must fit before its length byte can be read; only then can the second test
        // cover the text.
        if (pos + 4 > end) return -1;
        const uint8_t column = msg[pos], line = msg[pos + 1], n = msg[pos + 2];
        if (pos + 4 + n > end) return -1;
        // A line that cannot be taken skips just this entry. The step at the end of the loop still
        // runs, so the following entries are read from the right place.
        if (WinAreaLine* record = TakeLine(kind, slot, line)) {
            // A line holds 200 bytes; the rest of a longer text is dropped.
            const int stored = std::min<int>(n, WINAREA_MAX_TEXT);
            record->column = column + 1;
            record->length = stored;
            std::memset(record->text, 0, sizeof record->text);
            std::memcpy(record->text, msg + pos + 4, static_cast<std::size_t>(stored));
            ConvertLineText(*record);
        }
        // A text of 5 bytes takes 4 + 5 = 9, padded to 12. Padding after the last entry may lie
        // past the end, as nothing reads there.
        pos += RoundUp4(4 + std::size_t{n});
    }
    return 0;
}

namespace {

// Frame and attribute commands: entries of 4 bytes {column - 1, line, 2 bytes}, each added to the list
// of its line.
template <class Map> int StoreFourByteEntries(Map KindMaps::*member, const uint8_t* msg, std::size_t size) {
    const std::size_t end = MessageEnd(msg, size);
    if (end < 12) return -1;
    const uint8_t slot = msg[8], kind = msg[9], count = msg[10];
    for (std::size_t i = 0, pos = 12; i < count; ++i, pos += 4) {
        if (pos + 4 > end) return -1;
        const uint8_t* e = msg + pos;
        // Entries pile up from one command to the next until a reset deletes the list or a Set
        // call replaces it; nothing here looks for duplicates.
        if (auto* list = TakeList(member, kind, slot, e[1])) {
            try {
                list->push_back({static_cast<uint8_t>(e[0] + 1), e[1], e[2], e[3]});
            } catch (const std::bad_alloc&) {
            }
        }
    }
    return 0;
}

} // namespace

int CMultiDataMng::SetAreaFrames(const uint8_t* msg, std::size_t size) {
    return StoreFourByteEntries(&KindMaps::frames, msg, size);
}

int CMultiDataMng::SetAreaAttrs(const uint8_t* msg, std::size_t size) {
    return StoreFourByteEntries(&KindMaps::attrs, msg, size);
}

int CMultiDataMng::SetAreaColors(const uint8_t* msg, std::size_t size) {
    const std::size_t end = MessageEnd(msg, size);
    if (end < 12) return -1;
    const uint8_t slot = msg[8], kind = msg[9], count = msg[10];
    for (std::size_t i = 0, pos = 12; i < count; ++i, pos += 8) {
        if (pos + 8 > end) return -1;
        const uint8_t* e = msg + pos;
        // 0xFF in the third byte makes the entry a colour pair for the whole line, kept in the
        // line record and overwriting the last pair. Any other value adds an entry to the line's
        // colour list.
        if (e[2] == 0xFF) {
            if (WinAreaLine* record = TakeLine(kind, slot, e[1])) {
                record->firstColor = e[3];
                record->secondColor = e[4];
            }
        } else if (WinAreaColorList* list = TakeList(&KindMaps::colors, kind, slot, e[1])) {
            try {
                list->push_back({static_cast<uint8_t>(e[0] + 1), e[1], e[2], e[3], e[4], {e[5], e[6], e[7]}});
            } catch (const std::bad_alloc&) {
            }
        }
    }
    return 0;
}

void CMultiDataMng::ResetLineParts(uint8_t kind, uint8_t slot, uint8_t line, uint8_t bits) {
    // These calls find records but never create them, so resetting a line that was never set has
    // no effect.
    if (bits & WINAREA_EDIT_TEXT) ClearLineText(kind, slot, line);
    if (bits & WINAREA_EDIT_FRAMES) DeleteFrameList(kind, slot, line);
    if (bits & WINAREA_EDIT_ATTRS) DeleteAttrList(kind, slot, line);
    // Colours are held in two places, the list and the pair in the line record; clearing just one
    // would leave the other in force.
    if (bits & WINAREA_EDIT_COLORS) {
        DeleteColorList(kind, slot, line);
        if (WinAreaLine* record = FindLine(kind, slot, line)) record->firstColor = record->secondColor = 0;
    }
}

int CMultiDataMng::ResetAreaLine(const uint8_t* msg, std::size_t size) {
    if (MessageEnd(msg, size) < 12) return -1;
    // Unlike the list commands, this one names a single line: byte 10 holds the part bits where
    // the others have a count, and byte 11 the line.
    const uint8_t slot = msg[8], kind = msg[9], bits = msg[10], line = msg[11];
    ResetLineParts(kind, slot, line, bits);
    return 0;
}

int CMultiDataMng::SetAreaLines(const uint8_t* msg, std::size_t size) {
    const std::size_t end = MessageEnd(msg, size);
    if (end < 12) return -1;
    const uint8_t slot = msg[8], kind = msg[9], count = msg[10];
    std::size_t pos = 12;
    for (unsigned i = 0; i < count; ++i) {
        if (pos + 4 > end) return -1;
        const uint8_t bits = msg[pos], spaces = msg[pos + 1], line = msg[pos + 2], n = msg[pos + 3];
        if (pos + 4 + n > end) return -1;
        // Comes before the text is stored, as it would otherwise wipe it, and also runs for an
        // entry without text, which can thus do nothing but clear.
        ResetLineParts(kind, slot, line, bits);
        if (n != 0) {
            if (WinAreaLine* record = TakeLine(kind, slot, line)) {
                // Spaces first, then as much of the text as still fits in the line's 200 bytes.
                const int lead = std::min<int>(spaces, WINAREA_MAX_TEXT);
                // With 150 spaces and 80 bytes of text, 50 bytes are copied; 200 or more spaces
                // leave no room for text.
                const int copied = std::min<int>(n, WINAREA_MAX_TEXT - lead);
                record->column = 1;
                std::memset(record->text, 0, sizeof record->text);
                std::memset(record->text, ' ', static_cast<std::size_t>(lead));
                std::memcpy(record->text + lead, msg + pos + 4, static_cast<std::size_t>(copied));
                ConvertLineText(*record);
                // Measured on the finished line, so the leading spaces count and a zero byte ends
                // it: 3 spaces and 5 characters give 8.
                record->length = static_cast<int32_t>(TextLength(record->text, WINAREA_MAX_TEXT));
            }
        }
        // An entry takes at least 8 bytes, even without text; rounding alone would give 4 for a
        // length of 0 and put the walk out of step. A length of 5 gives 12.
        pos += n <= 4 ? 8 : RoundUp4(4 + std::size_t{n});
    }
    return 0;
}

int CMultiDataMng::SetAreaData(const uint8_t* msg, std::size_t size) {
    const std::size_t end = MessageEnd(msg, size);
    if (end < 12) return -1;
    const uint8_t slot = msg[8], kind = msg[9], count = msg[10];
    for (std::size_t i = 0, pos = 12; i < count; ++i, pos += 8) {
        if (pos + 8 > end) return -1;
        const uint8_t* e = msg + pos;
        const uint8_t bits = e[0], column = static_cast<uint8_t>(e[1] + 1), line = e[2];
        try {
            // The bits are tried in this order and the first match wins, so an entry with 0x06 is
            // stored as a frame only, and one with none of the three bits is passed over.
            if (bits & 0x02) {
                if (WinAreaFrameList* list = TakeList(&KindMaps::frames, kind, slot, line))
                    list->push_back({column, line, e[3], e[4]});
            } else if (bits & 0x04) {
                if (WinAreaAttrList* list = TakeList(&KindMaps::attrs, kind, slot, line))
                    list->push_back({column, line, e[3], e[4]});
            } else if (bits & 0x08) {
                // The colours lie the other way round from the colour command: second at 4, first at 5.
                if (e[3] == 0xFF) {
                    if (WinAreaLine* record = TakeLine(kind, slot, line)) {
                        record->secondColor = e[4];
                        record->firstColor = e[5];
                    }
                } else if (WinAreaColorList* list = TakeList(&KindMaps::colors, kind, slot, line)) {
                    // Bytes 5 and 4 are swapped so that the list holds the first colour before the
                    // second, as SetAreaColors stores them. This entry has no further bytes to
                    // give, so the last three are 0.
                    list->push_back({column, line, e[3], e[5], e[4], {0, 0, 0}});
                }
            }
        } catch (const std::bad_alloc&) {
        }
    }
    return 0;
}

// 0 means the message was walked to its end, not that every entry was kept: entries with an
// invalid kind, slot or line are dropped silently.
int CMultiDataMng::StoreCommand(uint16_t code, const uint8_t* msg, std::size_t size) {
    switch (code) {
    case VPX_WINAREA_TEXT_CODE:
        return SetAreaText(msg, size);
    case VPX_WINAREA_FRAME_CODE:
        return SetAreaFrames(msg, size);
    case VPX_WINAREA_ATTR_CODE:
        return SetAreaAttrs(msg, size);
    case VPX_WINAREA_COLOR_CODE:
        return SetAreaColors(msg, size);
    case VPX_WINAREA_RESET_CODE:
        return ResetAreaLine(msg, size);
    case VPX_WINAREA_LINE_CODE:
        return SetAreaLines(msg, size);
    case VPX_WINAREA_DATA_CODE:
        return SetAreaData(msg, size);
    case VPX_UPDATE_PRM_CODE:
        return SetUpdatePrm(msg, size);
    case VPX_WINAREA_BUFF_CODE:
        if (MessageEnd(msg, size) < 24) return -1;
        // The message has the slot at byte 8 and the kind at 9, while the call takes the kind
        // first. The three values fill bytes 12 to 23, hence the minimum of 24.
        return SetBuffControl(msg[9], msg[8], Read32(msg + 12), Read32(msg + 16), Read32(msg + 20));
    default:
        return -1;
    }
}

// ---- Program table ----------------------------------------------------------------------------------

void CMultiDataMng::LoadProgramMenu() {
    if (!g_store) return;
    IMultiCoreServices& core = MultiCoreServices();
    PpMenuStream file;
    // Without the file the table stays empty and the program lookups find nothing.
    if (!core.ReadWholeFile(core.GetProgramFolder() + u"DiskOnChip\\PP_APP\\PP_MENU.ini", file.text)) return;
    // The count comes from the file; more records than a program number can name are never read.
    const int n = std::clamp(ReadAppNum(file), 0, kMaxPrograms);
    auto& programs = g_store->programs;
    for (int section = 1; section <= n; ++section) {
        // Each section is looked for from the start of the file, wherever the read before it
        // stopped.
        file.Rewind();
        CPpAppInfo scratch;
        // A section that cannot be read leaves no gap in the numbers, because they come from the
        // table's size: if section 2 fails, section 3 becomes 129.
        if (ReadAppInfo(file, section, &scratch) != 0) continue;
        auto record = std::make_unique<CPpAppInfo>();
        record->m_topMenuId = scratch.m_topMenuId;
        record->m_type = scratch.m_type;
        record->m_autoRun = scratch.m_autoRun;
        record->m_oneTouch = scratch.m_oneTouch;
        std::memcpy(record->m_path, scratch.m_path, sizeof record->m_path);
        std::memcpy(record->m_args, scratch.m_args, sizeof record->m_args);
        std::memcpy(record->m_titles, scratch.m_titles, sizeof record->m_titles);
        std::memcpy(record->m_iconPath, scratch.m_iconPath, sizeof record->m_iconPath);
        std::memcpy(record->m_name, scratch.m_name, sizeof record->m_name);
        // The fallback title language stays the cleared record's 0: a language without a title of its
        // own shows the Japanese one.
        record->m_menuItemId = kFirstProgramNumber + static_cast<int>(programs.size());
        programs.push_back(std::move(record));
    }
}

int CMultiDataMng::GetProgramCount() { return g_store ? static_cast<int>(g_store->programs.size()) : 0; }

// Takes the position in the table, not the program number: index 0 is program 128. The count is 0
// without a store, so the range test also guards the access below.
CPpAppInfo* CMultiDataMng::GetProgram(int index) {
    if (index < 0 || index >= GetProgramCount()) return nullptr;
    return g_store->programs[static_cast<std::size_t>(index)].get();
}

// Returns 0 both when a program was copied and when no record has the number, so the result does
// not show that the selection changed. A record of type 4 gives 1027 and leaves the current one as
// it was.
int CMultiDataMng::SelectProgram(int menuItemId) {
    if (!g_store) return 0;
    for (const auto& record : g_store->programs) {
        if (record->m_menuItemId != menuItemId) continue;
        if (record->m_type == 4) return 1027;
        g_store->current.CopyFrom(record.get());
        return 0;
    }
    return 0;
}

int CMultiDataMng::SelectProgramByNumber(uint8_t key) {
    // Key 0 names no program: it succeeds and leaves the current selection in place.
    if (key == 0) return 0;
    if (!g_store) return -1;
    const int number = key + kFirstProgramNumber - 1;
    // The program is already the current one, so the copy is spared. BuiltInProgramInfo sets this
    // number to -1, which no key can produce, so the next selection after it copies the record
    // afresh.
    if (g_store->current.m_menuItemId == number) return 0;
    for (const auto& record : g_store->programs) {
        if (record->m_menuItemId == number) {
            g_store->current.CopyFrom(record.get());
            return 0;
        }
    }
    return -1;
}

// Writes over the current program, so the selection made before is gone afterwards. An unknown
// number changes nothing and still returns the current record; null only means that there is no
// store.
CPpAppInfo* CMultiDataMng::BuiltInProgramInfo(int number) {
    if (!g_store) return nullptr;
    CPpAppInfo& current = g_store->current;
    for (const BuiltInProgram& program : kBuiltIns) {
        if (program.number != number) continue;
        SetAsciiField(current.m_path, sizeof current.m_path, program.path, current.m_widePath);
        // Only the zero-point tool's rows carry arguments; the others leave those of the record as they are.
        if (program.args)
            SetAsciiField(current.m_args, sizeof current.m_args, program.args, current.m_wideArgs);
        current.m_topMenuId = -1;
        current.m_menuItemId = -1;
        current.m_type = program.type;
        break;
    }
    return &current;
}

// 1 looks at the auto-run field and 2 at the one-touch field. The first record in table order with
// a non-zero value wins, and the store keeps ownership of it.
CPpAppInfo* CMultiDataMng::FindAutoRunProgram(int which) {
    if (!g_store || (which != 1 && which != 2)) return nullptr;
    for (const auto& record : g_store->programs)
        if ((which == 1 ? record->m_autoRun : record->m_oneTouch) != 0) return record.get();
    return nullptr;
}
