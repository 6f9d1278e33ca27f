#include "VpxMain/transfer/portable/TransferPath.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TransferPath, NameFieldsAreCutAndTrimmed) {
    struct Case {
        const char* field;
        size_t size;
        const char* name;
    };
    const Case cases[] = {
        {"JOB1.JBI", 36, "JOB1.JBI"},
        {"JOB1.JBI   ", 36, "JOB1.JBI"},
        // Read up to 43 characters, blanks off, then 36 kept.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefgh", 60, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
        {"SHORT", 3, "SHO"},
        {"", 36, ""},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> field(std::max<size_t>(c.size, std::strlen(c.field) + 1), 0);
        std::memcpy(field.data(), c.field, std::strlen(c.field));
        EXPECT_EQ(c.name, ReadNameField(field.data(), c.size)) << c.field;
    }
}

TEST(TransferPath, ConfinementTable) {
    struct Case {
        const char* current;
        const char* name;
        bool strict;
        int result;
        const char* path;
    };
    const Case cases[] = {
        {"", "A.JBI", false, 0, "\\A.JBI"},
        {"\\", "A.JBI", false, 0, "\\A.JBI"},
        {"\\JOB", "A.JBI", false, 0, "\\JOB\\A.JBI"},
        // A leading backslash names a path below the current folder, joined with one backslash.
        {"\\JOB", "\\SUB\\A.JBI", true, 0, "\\JOB\\SUB\\A.JBI"},
        {"\\", "\\SUB\\A.JBI", true, 0, "\\SUB\\A.JBI"},
        {"\\", "*.*", false, 0, "\\*.*"},
        {"\\", "", false, 0, "\\"},
        {"\\JOB", "", false, 0, "\\JOB\\"},
        {"\\", "A..B.JBI", false, 0, "\\A..B.JBI"},
        {"\\", ".HIDDEN", false, 0, "\\.HIDDEN"},
        // Escapes.
        {"\\", "..\\x", false, kKeyBadPath, nullptr},
        {"\\", "a\\..\\..\\x", false, kKeyBadPath, nullptr},
        {"\\", "..", false, kKeyBadPath, nullptr},
        {"\\", ".", false, kKeyBadPath, nullptr},
        {"\\", "a\\.\\b", false, kKeyBadPath, nullptr},
        {"\\", ".. \\x", false, kKeyBadPath, nullptr},
        {"\\", "...\\x", false, kKeyBadPath, nullptr},
        {"\\", "C:\\x", false, kKeyBadPath, nullptr},
        {"\\", "C:x", false, kKeyBadPath, nullptr},
        {"\\", "\\\\host\\share\\x", false, kKeyBadPath, nullptr},
        {"\\", "/x", false, kKeyBadPath, nullptr},
        {"\\", "a/../../x", false, kKeyBadPath, nullptr},
        {"\\", "A.JBI:stream", false, kKeyBadPath, nullptr},
        // The strict limit of 42 characters.
        {"\\", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567890", true, 0, "\\ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567890"},
        {"\\ABCD", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567890", true, kKeyBadPath, nullptr},
        {"\\ABCD", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567890", false, 0,
         "\\ABCD\\ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567890"},
        {"\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEF", "\\A", true, kKeyBadPath, nullptr},
        {"\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDE", "\\A", true, 0,
         "\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDE\\A"},
    };
    for (const Case& c : cases) {
        std::string path;
        int result = BuildTransferPath(c.current, c.name, c.strict, 0, path);
        EXPECT_EQ(c.result, result) << c.current << " + " << c.name;
        if (c.path && result == 0) {
            EXPECT_EQ(c.path, path) << c.name;
        }
    }
}

TEST(TransferPath, DoubleByteNamesKeepTheirSecondBytes) {
    // Shift-JIS 0x95 0x5C ends in a backslash byte: it is no separator, so ".." after it is no part.
    const std::string name = "\x95\x5C..";
    EXPECT_TRUE(IsConfinedName(name, 0));
    EXPECT_FALSE(IsConfinedName(name, 2)); // a language without lead bytes reads "\x95" and ".."
    EXPECT_EQ(0u, LastSeparator("\x95\x5C", 0));
    EXPECT_EQ(1u, LastSeparator("\x95\x5C", 2));
    EXPECT_EQ(4u, LastSeparator("\\A\x95\x5C\\B", 0));
    EXPECT_EQ(0u, LastSeparator("\\A\xA4\\B", 9));
    EXPECT_EQ(2u, LastSeparator("\\A\\\xA4\\B", 9));
    EXPECT_TRUE(IsPathLeadByte(0xC9, 10));
    EXPECT_FALSE(IsPathLeadByte(0xC7, 10));
    EXPECT_FALSE(IsPathLeadByte(0x81, 2));
}

TEST(TransferPath, ChangeFolderTable) {
    struct Case {
        const char* current;
        const char* text;
        ChangeFolderResult result;
        const char* next;
    };
    using R = ChangeFolderResult;
    const Case cases[] = {
        {"\\", "JOB", R::Changed, "\\JOB"},
        {"", "JOB", R::Changed, "\\JOB"},
        {"\\JOB", "SUB", R::Changed, "\\JOB\\SUB"},
        {"\\A\\B", "[..]", R::Changed, "\\A"},
        {"\\A", "[..]", R::Changed, "\\"},
        {"\\", "[..]", R::Changed, "\\"},
        {"\\JOB", "C:\\DATA", R::Changed, "\\DATA"},
        {"\\JOB", "C:\\", R::Changed, "\\"},
        {"\\JOB", "C:", R::Changed, "\\"},
        {"\\", "D:DATA", R::Changed, "\\DATA"},
        {"\\", "SUB\\", R::Changed, "\\SUB"},
        {"\\", "", R::FixedError, nullptr},
        {"\\", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFG", R::FixedError, nullptr},
        {"\\", "C:\\BCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFG", R::FixedError, nullptr},
        {"\\", "C:ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEF", R::FixedError, nullptr},
        {"\\", "C:ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDE", R::Changed,
         "\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDE"},
        {"\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEF", R::FixedError, nullptr},
        // Escapes, also in the drive form once it is reduced to its path.
        {"\\", "..", R::Refused, nullptr},
        {"\\JOB", "..\\..", R::Refused, nullptr},
        {"\\", "C:\\..\\x", R::Refused, nullptr},
        {"\\", "C:\\\\host\\share", R::Refused, nullptr},
        {"\\", "\\\\host\\share\\x", R::Refused, nullptr},
        {"\\", "/x", R::Refused, nullptr},
        {"\\", "A:B:C", R::Refused, nullptr},
        {"\\", "X\\C:\\Y", R::Refused, nullptr},
    };
    for (const Case& c : cases) {
        std::string next;
        ChangeFolderResult result = ChangeFolderText(c.current, c.text, 0, next);
        EXPECT_EQ(int(c.result), int(result)) << c.current << " <- " << c.text;
        if (c.next && result == R::Changed) {
            EXPECT_EQ(c.next, next) << c.text;
        }
    }
}

TEST(TransferPath, KindListBaseIsBelowTheRoot) {
    struct Case {
        const char* current;
        const char* text;
        bool ok;
        const char* base;
    };
    const Case cases[] = {
        {"\\JOB", "", true, "\\JOB\\"},
        {"\\", "", true, "\\"},
        {"\\", "\\", true, "\\"},
        {"\\JOB", "\\DATA", true, "\\DATA\\"},
        {"\\JOB", "DATA", true, "\\DATA\\"},
        {"\\", "\\DATA\\", true, "\\DATA\\"},
        {"\\", "A", true, "\\A\\"},
        {"\\", "C:\\", false, nullptr},
        {"\\", "..", false, nullptr},
        {"\\", "\\A\\..\\..", false, nullptr},
    };
    for (const Case& c : cases) {
        std::string base;
        EXPECT_EQ(c.ok, KindListBase(c.current, c.text, 0, base)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.base, base) << c.text;
        }
    }
}

TEST(TransferPath, SizeTexts) {
    const std::pair<uint64_t, const char*> free[] = {
        {0, "00000000"},
        {5000000, "05000000"},
        {99999999, "99999999"},
        {100000000, "0100000K"},
        {9999999000, "9999999K"},
        {20000000000, "0020000M"},
        {150000000000, "0150000M"},
        {9999999000000, "9999999M"},
        {12000000000000, "0012000G"},
    };
    for (auto [bytes, text] : free) EXPECT_EQ(text, FormatFreeSpace(bytes)) << bytes;

    std::string text;
    EXPECT_TRUE(FormatFileSize(0, text));
    EXPECT_EQ("00000000", text);
    EXPECT_TRUE(FormatFileSize(99999999, text));
    EXPECT_EQ("99999999", text);
    // Sizes of 9 digits and more (also those past 4 GiB) get no answer rather than a wrong one.
    EXPECT_FALSE(FormatFileSize(100000000, text));
    EXPECT_FALSE(FormatFileSize(0x100000005ull, text));
}

} // namespace
