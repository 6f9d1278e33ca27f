/*
 * Converts between decoded instructions and their one-line text. Formatting builds the line from
 * FormatOperand's pieces. Parsing runs in a fixed order: normalise, split, find the descriptor by
 * mnemonic, read the operands, check them, encode; the splitter relies on blanks having been
 * folded by the first step. Words and count change only after the last check has passed, so a
 * failed line leaves them as they were. The PART operand is held from 0 but written from 1, and
 * both directions make that adjustment.
 */
#include "Rqd32/model/MnemonicText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Rqd32/model/LadderCheck.h"

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::string FormatOperand(const DecodedInstruction& d, int index) {
    if (!d.desc || index < 0 || index >= d.operandCount || index > 2) return {};
    // Going through uint32_t prints a stored -1 as 4294967295, which is a form ParseOperandText
    // can read back.
    const auto raw = static_cast<unsigned long>(static_cast<uint32_t>(d.value[index]));
    char buf[32];
    switch (d.kind[index]) {
    case kKindRegister:
        std::snprintf(buf, sizeof buf, "M%03lu", raw);
        break;
    case kKindConstant:
        // PART is written with the section counted from 1.
        std::snprintf(buf, sizeof buf, "%lu", d.desc->op == kOpPart ? raw + 1 : raw);
        break;
    case kKindRelay:
        std::snprintf(buf, sizeof buf, "#%05lu", raw);
        break;
    case kKindWordRelay:
        std::snprintf(buf, sizeof buf, "W#%05lu", raw);
        break;
    default:
        return {};
    }
    std::string text = buf;
    if (text.size() > kOperandTextChars) text.resize(kOperandTextChars);
    return text;
}

std::string FormatMnemonicLine(const DecodedInstruction& d) {
    if (!d.desc) return {};
    std::string text = d.desc->mnemonic;
    // STR gets 5 blanks to reach column 8. The inner min keeps the unsigned subtraction from
    // wrapping for a longer mnemonic, and the outer max still leaves it one blank.
    if (d.operandCount > 0)
        text.append(
            std::max<std::size_t>(1, kMnemonicOperandColumn - std::min(text.size(), kMnemonicOperandColumn)),
            ' ');
    for (int i = 0; i < d.operandCount && i < 3; ++i) {
        if (i > 0) text += ',';
        text += FormatOperand(d, i);
    }
    return text;
}

int FormatMnemonicLine(char* buffer, std::size_t size, const DecodedInstruction& d) {
    if (!buffer || size == 0) return -1;
    buffer[0] = '\0';
    if (!d.desc) return -1;
    int result = 0;
    for (int i = 0; i < d.operandCount && i < 3; ++i)
        if (d.kind[i] > kKindWordRelay) result = -1;
    // The text is written even when an unknown kind has already set the result to -1, so the
    // caller still gets the readable part.
    const std::string text = FormatMnemonicLine(d);
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n < text.size() ? -1 : result;
}

int NormaliseMnemonicText(std::string_view text, std::string& out) {
    out.clear();
    // The cut comes before blanks are folded, so they count towards the 40 characters.
    text = text.substr(0, kMnemonicLineChars);
    // The rules look at the last character copied before any blank.
    char prev = '\0';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsBlank(c)) {
            while (i + 1 < text.size() && IsBlank(text[i + 1])) ++i;
            // Blanks at the start or after a comma are dropped, and one before a comma is taken
            // back when the comma arrives: "ADD  M001 , 100" becomes "ADD M001,100". prev is left
            // alone, so a blank does not hide the character before it.
            if (!out.empty() && prev != ',') out += ' ';
            continue;
        }
        // Because prev ignores blanks, "M001 M002" is refused here. Two numbers, as in "ADD 100
        // 200", get through and are refused by SplitMnemonicText.
        if (IsUpper(c) || c == '-') {
            if (prev != '\0' && !IsUpper(prev) && prev != ',' && prev != '-')
                return -1; // a letter right after a digit or "#"
        } else if (IsDigit(c)) {
        } else if (c == ',') {
            if (!IsDigit(prev)) return -1;
            if (!out.empty() && out.back() == ' ') out.pop_back();
        } else if (c == '#') {
            // Accepts "STR #00010", "W#00020" and a relay after a comma, but no "#" at the start
            // of the text or after a digit.
            if (!IsUpper(prev) && prev != ',') return -1;
        } else {
            return -1;
        }
        out += c;
        prev = c;
    }
    // Refuses an empty result and a text that breaks off at a comma, "#" or "-".
    if (out.empty() || !(IsUpper(out.back()) || IsDigit(out.back()))) return -1;
    return 0;
}

std::size_t MnemonicTokenLength(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] != ' ' && text[n] != ',') ++n;
    return n;
}

int SplitMnemonicText(std::string_view text, MnemonicFields& out) {
    out = MnemonicFields{};
    const std::size_t n = MnemonicTokenLength(text);
    out.mnemonic = std::string(text.substr(0, n));
    if (n == 0) return -1;
    if (n == text.size()) return 0;
    if (text[n] != ' ') return -1;
    std::string_view rest = text.substr(n + 1);
    for (;;) {
        const std::size_t len = MnemonicTokenLength(rest);
        if (len == 0) return -1;
        // Counting goes on past the three kept texts, so that a surplus operand shows up when
        // ParseMnemonicLine compares the count with the descriptor.
        if (out.operandCount < 3) out.operands[out.operandCount] = std::string(rest.substr(0, len));
        ++out.operandCount;
        if (len == rest.size()) return 0;
        if (rest[len] != ',') return -1; // a blank inside the operand list
        rest.remove_prefix(len + 1);
    }
}

int ParseOperandText(std::string_view text, uint8_t& kind, uint32_t& value) {
    if (text.substr(0, 2) == "W#") {
        kind = kKindWordRelay;
        text.remove_prefix(2);
    } else if (!text.empty() && text[0] == 'M') {
        kind = kKindRegister;
        text.remove_prefix(1);
    } else if (!text.empty() && text[0] == '#') {
        kind = kKindRelay;
        text.remove_prefix(1);
    } else {
        kind = kKindConstant;
    }
    // Leading zeros may make the text long; the value is what counts. It is refused as soon as it passes
    // 32 bits, before the sum could wrap into a valid number.
    uint64_t v = 0;
    for (const char c : text) {
        // A "-" gets through normalising but is refused here, so "-5" is not a constant.
        if (!IsDigit(c)) return -1;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        // Testing after each digit keeps v within 32 bits before the next multiplication, so the
        // 64-bit sum cannot overflow however long the text is.
        if (v > 0xFFFFFFFFull) return -1;
    }
    value = static_cast<uint32_t>(v);
    return 0;
}

int ParseMnemonicLine(std::span<uint32_t> words, int32_t& count, std::string_view text) {
    std::string normalised;
    MnemonicFields fields;
    if (NormaliseMnemonicText(text, normalised) != 0 || SplitMnemonicText(normalised, fields) != 0) return -1;
    // The lookup goes by mnemonic here, with 0 in place of an op word.
    const InstructionDesc* desc = FindInstructionDesc(0, fields.mnemonic.c_str());
    if (!desc || fields.operandCount != desc->operandCount) return -1;
    DecodedInstruction d{};
    d.desc = desc;
    d.operandCount = fields.operandCount;
    // No operand or one takes a single pair of words; two or three take four words.
    d.length = desc->operandCount < 2 ? 2 : 4;
    for (int i = 0; i < 3; ++i) d.kind[i] = kKindNone;
    for (int i = 0; i < fields.operandCount; ++i) {
        uint32_t value = 0;
        if (ParseOperandText(fields.operands[i], d.kind[i], value) != 0) return -1;
        if (desc->op == kOpPart) {
            // "PART 2" is stored as 1, the user section; any number other than 1 or 2 is refused
            // before the subtraction.
            if (value != 1 && value != 2) return -1;
            value -= 1;
        }
        d.value[i] = static_cast<int32_t>(value);
    }
    if (CheckOperands(d) != 0) return -1;
    uint32_t encoded[4];
    const int length = EncodeInstruction(d, encoded);
    // count is checked against the size first, so the unsigned subtraction cannot wrap. With 1032
    // words and a count of 1030, a two-word instruction still fits and a four-word one is refused.
    if (length <= 0 || count < 0 || static_cast<std::size_t>(count) > words.size() ||
        words.size() - static_cast<std::size_t>(count) < static_cast<std::size_t>(length))
        return -1;
    std::copy(encoded, encoded + length, words.begin() + count);
    count += length;
    return 0;
}

int ParseMnemonicLine(LadderLineRecord& record, std::string_view text) {
    // The parser needs an int32_t to advance, so it works on a copy, and the record's 16-bit count
    // is written back only on success.
    int32_t count = std::min<int32_t>(record.count, kLineRecordWords);
    if (record.count > kLineRecordWords) return -1;
    const int r = ParseMnemonicLine(std::span<uint32_t>(record.words), count, text);
    if (r == 0) record.count = static_cast<uint16_t>(count);
    return r;
}
