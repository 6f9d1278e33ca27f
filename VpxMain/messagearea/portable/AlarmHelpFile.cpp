/*
 * Looks up an alarm in a comma-separated help text and returns its pages. Parse finds the alarm's
 * record, compares the record's key with the formatted value and, if they differ, searches on for
 * a line with the right key. Lines with blank leading columns then add further pages. A single
 * position moves through the text from reader to reader, so the order of the reads is the column
 * order. Between steps the caller's callback can stop the work.
 */
#include "VpxMain/messagearea/portable/AlarmHelpFile.h"

#include <cstdio>

namespace {

std::u16string Ascii(const char* s) {
    std::u16string out;
    for (; *s; ++s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s)));
    return out;
}

// Number 7 gives a line break and "0007,". The line break ties the match to a line start, and the
// comma keeps 0012 from matching 00123.
std::u16string RecordText(uint32_t number) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04u", number);
    return u"\r\n" + Ascii(buffer) + u",";
}

// A field of a line from pos: quoted (doubled quotes give one, commas and line breaks inside) or up to
// the next comma or line feed. pos moves behind its separator; lineEnd tells that the separator ended
// the line (or the text, after a closing quote). False when the field has no end in the text.
bool ReadField(std::u16string_view t, size_t& pos, std::u16string& field, bool& lineEnd) {
    field.clear();
    lineEnd = false;
    if (pos >= t.size()) return false;
    if (t[pos] != u'"') {
        size_t end = t.find_first_of(u",\n", pos);
        // An unquoted field needs a separator even at the end of the text; only a quoted one may
        // end with the text itself.
        if (end == std::u16string_view::npos) return false;
        field.assign(t.substr(pos, end - pos));
        lineEnd = t[end] == u'\n';
        // Only the CR of a CR LF line end is dropped; one before a comma stays in the field.
        if (lineEnd && !field.empty() && field.back() == u'\r') field.pop_back();
        pos = end + 1;
        return true;
    }
    size_t i = pos + 1;
    for (;;) {
        size_t q = t.find(u'"', i);
        if (q == std::u16string_view::npos) return false;
        field.append(t.substr(i, q - i));
        // For "a""b", the first pass appends a and one quote, the second appends b, giving a"b.
        if (q + 1 < t.size() && t[q + 1] == u'"') {
            field.push_back(u'"');
            i = q + 2;
            continue;
        }
        i = q + 1;
        break;
    }
    // Whatever stands between the closing quote and the separator is passed over.
    size_t end = t.find_first_of(u",\n", i);
    if (end == std::u16string_view::npos) {
        pos = t.size();
        lineEnd = true;
        return true;
    }
    lineEnd = t[end] == u'\n';
    pos = end + 1;
    return true;
}

// The key: up to the next comma, without quote handling.
bool ReadKey(std::u16string_view t, size_t& pos, std::u16string& key) {
    size_t end = t.find(u',', pos);
    if (end == std::u16string_view::npos) return false;
    key.assign(t.substr(pos, end - pos));
    pos = end + 1;
    return true;
}

// Cause, countermeasure, and the rest of the line passed over.
bool ReadRest(std::u16string_view t, size_t& pos, AlarmHelpPage& page) {
    std::u16string field;
    bool lineEnd = false;
    if (!ReadField(t, pos, page.cause, lineEnd)) return false;
    // The line may stop after the cause; page.measure is then left as it was, so a reused page
    // must be cleared first.
    if (lineEnd) return true;
    if (!ReadField(t, pos, page.measure, lineEnd)) return false;
    while (!lineEnd)
        if (!ReadField(t, pos, field, lineEnd)) return false;
    return true;
}

void AppendContent(std::u16string& content, const std::u16string& more) {
    if (more.empty()) return;
    if (!content.empty()) content += u"\r\n\r\n";
    content += more;
}

// The position of ",V," in [from, to) outside quoted fields, or npos.
size_t FindKeyOutsideQuotes(std::u16string_view t, size_t from, size_t to, const std::u16string& needle) {
    size_t i = from;
    while (i < to) {
        // Quoted fields are jumped over whole: in "a,5,b",5, the search for ,5, hits index 7, not
        // the one inside the quotes. A quote that does not close before the limit ends the search
        // with npos.
        if (t[i] == u'"') {
            size_t j = i + 1;
            for (;;) {
                size_t q = t.find(u'"', j);
                if (q == std::u16string_view::npos || q >= to) return std::u16string_view::npos;
                if (q + 1 < t.size() && t[q + 1] == u'"') {
                    j = q + 2;
                    continue;
                }
                i = q + 1;
                break;
            }
            continue;
        }
        // The whole needle must lie before the limit, so a match cannot reach into the text behind
        // it.
        if (t[i] == u',' && i + needle.size() <= to && t.substr(i, needle.size()) == needle) return i;
        ++i;
    }
    return std::u16string_view::npos;
}

} // namespace

// The result must match the key's spelling in the file exactly. Type 2 with 0xA5 gives 1010_0101,
// type 19 with 255 gives 000000FF, type 0 gives an empty text, and types without a case of their
// own give signed decimal, so 0xFFFFFFFF becomes -1.
std::u16string FormatKeyValue(uint32_t value, uint16_t type) {
    int bits = type == 2 ? 8 : type == 10 ? 16 : type == 18 ? 32 : 0;
    if (type == 0) return {};
    if (bits) {
        std::u16string out;
        for (int b = bits - 1; b >= 0; --b) {
            out.push_back((value >> b) & 1 ? u'1' : u'0');
            if (b > 0 && b % 4 == 0) out.push_back(u'_');
        }
        return out;
    }
    char buffer[16];
    if (type == 19)
        std::snprintf(buffer, sizeof buffer, "%08X", value);
    else
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int32_t>(value));
    return Ascii(buffer);
}

// Only a single blank character counts; two spaces are already content.
bool IsBlankHelpField(std::u16string_view f) {
    return f.empty() ||
           (f.size() == 1 && (f[0] == u' ' || f[0] == u'\u3000' || f[0] == u'\n' || f[0] == u'\t'));
}

namespace {

int Parse(std::u16string_view t, uint16_t number, uint32_t value, uint16_t type,
          const std::function<bool()>& stillCurrent, std::vector<AlarmHelpPage>& pages) {
    // An empty callback means the request is never superseded.
    auto current = [&] { return !stillCurrent || stillCurrent(); };
    pages.clear();
    if (!current()) return kAlarmHelpSuperseded;
    size_t at = t.find(RecordText(number));
    if (at == std::u16string_view::npos) return kAlarmHelpNoAlarm;
    size_t pos = at + RecordText(number).size();
    const std::u16string v = FormatKeyValue(value, type);
    AlarmHelpPage page;
    page.number = number;
    std::u16string field, key;
    bool lineEnd = false;
    if (!current()) return kAlarmHelpSuperseded;
    // A line end here means that columns are missing, since key, text and cause must still follow.
    if (!ReadField(t, pos, page.column2, lineEnd) || lineEnd) return kAlarmHelpMalformed;
    if (!ReadField(t, pos, page.content, lineEnd) || lineEnd) return kAlarmHelpMalformed;
    if (!ReadKey(t, pos, key)) return kAlarmHelpMalformed;
    page.key = key;
    // A blank key fits any value, so such a record is taken without a search.
    bool direct = IsBlankHelpField(key) || key == v;
    if (!current()) return kAlarmHelpSuperseded;
    // The field is read even when the key does not fit, because the read is what moves pos on.
    if (!ReadField(t, pos, field, lineEnd) || lineEnd) return kAlarmHelpMalformed;
    if (direct) AppendContent(page.content, field);
    if (!current()) return kAlarmHelpSuperseded;
    if (!ReadRest(t, pos, page)) return kAlarmHelpMalformed;
    if (!direct) {
        // An empty key value would match any empty field.
        if (v.empty()) return kAlarmHelpNoAlarm;
        if (!current()) return kAlarmHelpSuperseded;
        size_t end = t.size();
        std::u16string_view rest = t.substr(pos);
        // The search limit is the first record found when trying numbers upward from this one;
        // with none it is the end of the text. The 32-bit counter keeps number + 1000 from
        // wrapping for numbers near 65535.
        for (uint32_t n = number; n <= uint32_t{number} + 1000; ++n) {
            size_t found = rest.find(RecordText(n));
            if (found != std::u16string_view::npos) {
                end = pos + found;
                break;
            }
        }
        if (!current()) return kAlarmHelpSuperseded;
        size_t hit = FindKeyOutsideQuotes(t, pos, end, u"," + v + u",");
        if (hit == std::u16string_view::npos) return kAlarmHelpNoAlarm;
        // Skips the key and both its commas: a hit at 100 for key 12 continues at 104.
        pos = hit + v.size() + 2;
        if (!ReadField(t, pos, field, lineEnd) || lineEnd) return kAlarmHelpMalformed;
        AppendContent(page.content, field);
        page.key = v;
        // The page still holds the first line's cause and measure, and ReadRest does not touch the
        // measure when the new line ends early.
        page.cause.clear();
        page.measure.clear();
        if (!ReadRest(t, pos, page)) return kAlarmHelpMalformed;
    }
    pages.push_back(page);
    for (;;) {
        if (!current()) return kAlarmHelpSuperseded;
        if (pos >= t.size()) break;
        if (t.find(u'\n', pos) == std::u16string_view::npos) return kAlarmHelpMalformed;
        size_t comma = t.find(u',', pos);
        // A continuation line has a blank first column; anything else there ends the alarm's
        // pages.
        if (comma == std::u16string_view::npos || !IsBlankHelpField(t.substr(pos, comma - pos))) break;
        // p reads ahead on trial, and pos follows only once the page is stored. A line with a key
        // of its own ends the loop with the pages so far.
        size_t p = comma + 1;
        if (!current()) return kAlarmHelpSuperseded;
        if (!ReadField(t, p, field, lineEnd) || lineEnd || !ReadField(t, p, field, lineEnd) || lineEnd)
            return kAlarmHelpMalformed;
        if (!ReadKey(t, p, key)) return kAlarmHelpMalformed;
        if (!IsBlankHelpField(key)) break;
        if (!current()) return kAlarmHelpSuperseded;
        // Read only to get past it; further pages carry just number, cause and measure.
        if (!ReadField(t, p, field, lineEnd) || lineEnd) return kAlarmHelpMalformed;
        AlarmHelpPage more;
        more.number = number;
        if (!ReadRest(t, p, more)) return kAlarmHelpMalformed;
        pages.push_back(more);
        pos = p;
    }
    if (!current()) return kAlarmHelpSuperseded;
    return kAlarmHelpFound;
}

} // namespace

int ParseAlarmHelp(std::u16string_view text, uint16_t number, uint32_t value, uint16_t type,
                   const std::function<bool()>& stillCurrent, std::vector<AlarmHelpPage>& pages) {
    // Parse empties pages before anything else, so results of an earlier call never mix with the
    // new ones.
    int status = Parse(text, number, value, type, stillCurrent, pages);
    // A failure keeps no half-read pages.
    if (status != kAlarmHelpFound) pages.clear();
    return status;
}
