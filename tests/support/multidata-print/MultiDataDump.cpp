/*
 * Turns the area data store into text that can be compared line by line, and turns script lines
 * into the messages that fill it. DumpAreaStore reads through a CMultiDataMng of its own, so it
 * shows the state such objects share and callers need not pass theirs. It makes two passes, first
 * the stored lines with their entry lists, then the counts and control records, and ends with the
 * update parameters. In the other direction ParseAreaScriptLine collects a line's field bytes and
 * MakeAreaMessage puts the header before them.
 */
#include "tests/support/multidata-print/MultiDataDump.h"

#include "VpxMain/pane/portable/CMultiDataMng.h"

#include <cstdio>

namespace {

// Kinds in output order; data stored under another kind would not appear in the dump.
constexpr uint8_t kKinds[] = {1, 2, 4, 8};

// One call adds at most 255 characters and cuts the rest, so texts and lists are added piece by
// piece. The format is a run-time parameter: the values must match it, as the compiler cannot
// check them.
void Append(std::string& out, const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    out += buffer;
}

// Quotes and backslashes are escaped like unprintable bytes, so the closing quote is unambiguous:
// bytes 41 22 give "A\x22".
void AppendBytes(std::string& out, const uint8_t* text, int length) {
    out += '"';
    for (int i = 0; i < length; ++i) {
        uint8_t c = text[i];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            out += static_cast<char>(c);
        else
            Append(out, "\\x%02X", c);
    }
    out += '"';
}

void AppendLine(std::string& out, uint8_t kind, uint8_t slot, uint8_t line, const WinAreaLine& record) {
    Append(out, "line k%u s%u l%u col %d len %d colors %u/%u ", kind, slot, line, record.column,
           record.length, record.firstColor, record.secondColor);
    AppendBytes(out, record.text, record.length);
    // The wide text only where it is not the bytes read as Latin-1, the cells only where one is wide.
    bool plain = true, wideCells = false;
    // The limit is tested before the read, because a text that fills the array has no terminating
    // zero.
    int chars = 0;
    while (chars < WINAREA_MAX_TEXT && record.wideText[chars]) ++chars;
    for (int j = 0; j < chars; ++j) {
        if (j >= record.length || record.wideText[j] != record.text[j]) plain = false;
        if (record.cellWidths[j] != 1) wideCells = true;
    }
    // Catches a wide text that matches but stops early: bytes "AB" with wide "A" show no
    // difference in the loop, yet 1 is not 2.
    if (chars != record.length) plain = false;
    if (!plain) {
        out += " wide \"";
        for (int j = 0; j < chars; ++j) {
            char16_t c = record.wideText[j];
            if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
                out += static_cast<char>(c);
            else
                Append(out, "\\u%04X", static_cast<unsigned>(c));
        }
        out += '"';
    }
    if (wideCells) {
        out += " cells ";
        // One digit per character, which holds for widths 0 to 9.
        for (int j = 0; j < chars; ++j) out += static_cast<char>('0' + record.cellWidths[j]);
    }
    out += '\n';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string DumpAreaStore() {
    CMultiDataMng data;
    std::string out;
    for (uint8_t kind : kKinds) {
        for (uint8_t slot = 0; slot < WINAREA_STORE_SLOTS; ++slot) {
            // The counter is an int because a uint8_t would wrap from 255 to 0 and never reach a
            // limit of 256.
            for (int line = 0; line < CMultiDataMng::LineLimit(kind); ++line) {
                uint8_t l = static_cast<uint8_t>(line);
                if (const WinAreaLine* record = data.FindLine(kind, slot, l))
                    AppendLine(out, kind, slot, l, *record);
                // A list that exists but has no entries still prints its heading, which tells it
                // apart from a missing one.
                if (const WinAreaFrameList* list = data.FindFrameList(kind, slot, l)) {
                    Append(out, "frames k%u s%u l%u:", kind, slot, l);
                    for (const auto& e : *list)
                        Append(out, " %u,%u,%u,%u", e.column, e.line, e.width, e.style);
                    out += '\n';
                }
                if (const WinAreaAttrList* list = data.FindAttrList(kind, slot, l)) {
                    Append(out, "attrs k%u s%u l%u:", kind, slot, l);
                    for (const auto& e : *list)
                        Append(out, " %u,%u,%u,%u", e.column, e.line, e.width, e.bits);
                    out += '\n';
                }
                if (const WinAreaColorList* list = data.FindColorList(kind, slot, l)) {
                    Append(out, "colors k%u s%u l%u:", kind, slot, l);
                    for (const auto& e : *list)
                        Append(out, " %u,%u,%u,%u,%u,%u,%u,%u", e.column, e.line, e.length, e.firstColor,
                               e.secondColor, e.extra[0], e.extra[1], e.extra[2]);
                    out += '\n';
                }
            }
        }
    }
    for (uint8_t kind : kKinds) {
        for (uint8_t slot = 0; slot < WINAREA_SLOTS; ++slot) {
            if (uint8_t count = data.GetLineCount(kind, slot))
                Append(out, "count k%u s%u %u\n", kind, slot, count);
            const WinAreaBuffControl* b = data.GetBuffControl(kind, slot);
            // The maximum text length is printed but not tested, so it alone does not bring out a
            // line.
            if (b->ringStart || b->ringCount || b->width || b->windowFlags || b->viewColumn || b->viewLine ||
                b->viewLines)
                Append(out, "buff k%u s%u ring %u+%u width %u flags %u view %u,%u,%u maxlen %d\n", kind, slot,
                       b->ringStart, b->ringCount, b->width, b->windowFlags, b->viewColumn, b->viewLine,
                       b->viewLines, data.MaxTextLength(kind, slot));
        }
    }
    if (data.GetUpdatePrm8() || data.GetUpdatePrm9() || data.GetUpdatePrm10() || data.GetUpdatePrm12() ||
        data.GetUpdatePrm13())
        Append(out, "prm %u %u %u %u %u\n", data.GetUpdatePrm8(), data.GetUpdatePrm9(), data.GetUpdatePrm10(),
               data.GetUpdatePrm12(), data.GetUpdatePrm13());
    return out;
}

// Numbers are stored low byte first. Code 0x54 with three field bytes has length 5 and starts 05
// 00 54 00 01 00 01 00, 11 bytes in all. The length has 16 bits, so it holds for up to 65533 field
// bytes.
std::vector<uint8_t> MakeAreaMessage(uint16_t code, const std::vector<uint8_t>& fields) {
    const std::size_t length = fields.size() + 2;
    std::vector<uint8_t> msg = {static_cast<uint8_t>(length),
                                static_cast<uint8_t>(length >> 8),
                                static_cast<uint8_t>(code),
                                static_cast<uint8_t>(code >> 8),
                                1,
                                0,
                                1,
                                0};
    msg.insert(msg.end(), fields.begin(), fields.end());
    return msg;
}

// The message is cleared first and set only at the end, so it is also empty after a failure; the
// return value tells that from a blank line. A bare "54:" still gives the 8 header bytes.
bool ParseAreaScriptLine(std::string_view line, std::vector<uint8_t>& message, std::string& error) {
    message.clear();
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipBlanks();
    if (i == line.size() || line[i] == '#') return true;
    unsigned code = 0;
    std::size_t digits = 0;
    for (; i < line.size() && HexDigit(line[i]) >= 0; ++i, ++digits)
        code = code * 16 + static_cast<unsigned>(HexDigit(line[i]));
    // The loop takes any number of digits, and the count rejects more than four, so the later cast
    // to 16 bits loses nothing.
    if (digits == 0 || digits > 4 || i >= line.size() || line[i] != ':') {
        error = "expected a hexadecimal code and \":\"";
        return false;
    }
    ++i;
    std::vector<uint8_t> fields;
    // Blanks between bytes are optional: "0102" gives two bytes. A "#" starts a comment only
    // between items; inside quotes it is text.
    for (skipBlanks(); i < line.size(); skipBlanks()) {
        if (line[i] == '#') break;
        if (line[i] == '"') {
            // Text has no escapes, so a quote character must be written as the byte 22.
            std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "unterminated text";
                return false;
            }
            fields.insert(fields.end(), line.begin() + static_cast<std::ptrdiff_t>(i + 1),
                          line.begin() + static_cast<std::ptrdiff_t>(close));
            i = close + 1;
            continue;
        }
        if (i + 1 >= line.size() || HexDigit(line[i]) < 0 || HexDigit(line[i + 1]) < 0) {
            error = "expected a byte of two hexadecimal digits";
            return false;
        }
        fields.push_back(static_cast<uint8_t>(HexDigit(line[i]) * 16 + HexDigit(line[i + 1])));
        i += 2;
    }
    message = MakeAreaMessage(static_cast<uint16_t>(code), fields);
    return true;
}
