// The line-buffered text file: whole-file reading in entries of at most 1023 characters, the write
// buffer's fate on Close and on a failed Flush, and the closed stream's answers.
#include "VpxMain/base/CFileStream.h"
#include "tests/VpxMain/WinTestFiles.h"

#include <gtest/gtest.h>

namespace {

std::string ReadBytes(const std::wstring& path) {
    std::string out;
    if (FILE* f = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
        fclose(f);
    }
    return out;
}

TEST(FileStream, ReadsLinesInEntriesOfAtMost1023) {
    ScratchFolder folder;
    std::wstring path = folder.Path() + L"long.txt";
    {
        CFileStream out;
        ASSERT_EQ(out.Open(path.c_str(), L"w"), 0);
        out.WriteLine(CString(std::wstring(1500, L'x').c_str()));
        out.WriteLine(L"short");
        EXPECT_EQ(out.Flush(), CFileStream::kOk);
    }
    EXPECT_EQ(ReadBytes(path), std::string(1500, 'x') + "\r\nshort\r\n");
    CFileStream in;
    ASSERT_EQ(in.Open(path.c_str(), L"r"), 0);
    CStringArray lines;
    lines.Add(L"kept");
    EXPECT_EQ(in.ReadAll(lines), CFileStream::kOk);
    ASSERT_EQ(lines.GetSize(), 4);
    EXPECT_EQ(lines.GetAt(0), CString(L"kept")); // the array is not emptied first
    EXPECT_EQ(lines.GetAt(1).GetLength(), 1023);
    EXPECT_EQ(lines.GetAt(2).GetLength(), 477);
    EXPECT_EQ(lines.GetAt(3), CString(L"short"));

    std::wstring empty = folder.Path() + L"empty.txt";
    fclose(_wfopen(empty.c_str(), L"w"));
    CFileStream none;
    ASSERT_EQ(none.Open(empty.c_str(), L"r"), 0);
    CStringArray nothing;
    EXPECT_EQ(none.ReadAll(nothing), CFileStream::kOk);
    EXPECT_EQ(nothing.GetSize(), 0);
}

TEST(FileStream, BufferOnCloseAndFailedFlush) {
    ScratchFolder folder;
    std::wstring path = folder.Path() + L"lines.txt";
    CFileStream s;
    // Closed: every operation says so, and a missing file does not open.
    wchar_t buffer[8];
    CStringArray lines;
    EXPECT_EQ(s.Flush(), CFileStream::kNotOpen);
    EXPECT_EQ(s.WriteString(L"a"), CFileStream::kNotOpen);
    EXPECT_EQ(s.ReadLine(buffer, 8), CFileStream::kNotOpen);
    EXPECT_EQ(s.ReadAll(lines), CFileStream::kNotOpen);
    EXPECT_EQ(s.Open((folder.Path() + L"none\\x.txt").c_str(), L"r"), 1);

    // Close drops what was not flushed.
    ASSERT_EQ(s.Open(path.c_str(), L"w"), 0);
    s.WriteLine(L"dropped");
    s.Close();
    EXPECT_EQ(ReadBytes(path), "");

    // A failed Flush keeps the buffer; after a new Open with "w" it is written whole, once. A second
    // Open on an open stream closes the first, so the file is not held twice.
    ASSERT_EQ(s.Open(path.c_str(), L"r"), 0);
    s.WriteLine(L"one");
    s.WriteLine(L"two");
    EXPECT_EQ(s.Flush(), CFileStream::kFailed);
    ASSERT_EQ(s.Open(path.c_str(), L"w"), 0);
    EXPECT_EQ(s.Flush(), CFileStream::kOk);
    EXPECT_EQ(s.Flush(), CFileStream::kOk); // nothing left to write
    s.Close();
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");

    ASSERT_EQ(s.Open(path.c_str(), L"r"), 0);
    EXPECT_EQ(s.ReadLine(buffer, 3), CFileStream::kOk);
    EXPECT_STREQ(buffer, L"on");
    EXPECT_EQ(s.ReadLine(buffer, 8), CFileStream::kOk);
    EXPECT_STREQ(buffer, L"e");
    EXPECT_EQ(s.ReadLine(buffer, 8), CFileStream::kOk);
    EXPECT_STREQ(buffer, L"two");
    EXPECT_EQ(s.ReadLine(buffer, 8), CFileStream::kEndOfFile);
}

} // namespace
