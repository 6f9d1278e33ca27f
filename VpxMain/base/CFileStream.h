// A text file with a write buffer of lines: lines are collected and written in one go, and a whole file
// reads into an array of lines. Text is kept in the system's ANSI code page on disk, with CR LF line
// ends; the settings files of the general area build on it.
#pragma once
#include "classlib/CFile.h"
#include "classlib/CStringArray.h"

#include <cstdio>
#include <string>
#include <string_view>

class CFileStream : public CFile {
public:
    static constexpr unsigned kOk = 0;
    static constexpr unsigned kNoMemory = 2;
    static constexpr unsigned kDiskFull = 3;
    static constexpr unsigned kNotOpen = 4;
    static constexpr unsigned kEndOfFile = 6;
    static constexpr unsigned kFailed = 0xFFFF;

    CFileStream() = default;
    ~CFileStream() override;

    // 0, or 1 when the file cannot be opened. A stream already open is closed first; the buffer stays.
    int Open(const wchar_t* path, const wchar_t* mode);
    // Closes the stream and drops the lines not yet written.
    void Close() override;
    bool IsStreamOpen() const { return m_stream != nullptr; }

    void WriteLine(const CString& text);
    // Writes the buffered lines. At a failure the buffer is kept; a retry on the same stream resumes at
    // the line that failed, a retry after a new Open writes the whole buffer again.
    unsigned Flush();
    unsigned WriteString(const CString& text);
    // One line of at most capacity - 1 characters, without its line end.
    unsigned ReadLine(wchar_t* buffer, int capacity);
    // Appends every line of at most 1023 characters; a longer line gives several entries.
    unsigned ReadAll(CStringArray& lines);

    // The rest of the file as bytes, lines whole whatever their length (open the file in binary mode).
    unsigned ReadBytes(std::string& out);
    // Bytes as they stand, for files whose lines must come back byte for byte.
    unsigned WriteBytes(std::string_view bytes);

private:
    // CFile's handle-based Open would bypass the stream: out of reach.
    using CFile::Open;
    FILE* m_stream = nullptr;
    CStringArray m_lines;
    int m_written = 0;
};
