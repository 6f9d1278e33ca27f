// The language text table. Every text the pendant shows is a numbered text of the current language's
// file; a number the file lacks comes from the program's string table (the built-in wording).
// The table, the language number, its bytes per character and its font face are program-wide; a
// CQvLanguage is a small accessor made on the stack. User-interface thread only.
#pragma once
#include "classlib/CFile.h"
#include "classlib/CObject.h"
#include "classlib/CString.h"

class CQvLanguage : public CObject {
public:
    CQvLanguage();
    ~CQvLanguage() override;

    // The text of a number (a backslash and "n" in a file's text become CR LF); value, when given,
    // receives the file entry's value (untouched when the text comes from the string table).
    void GetLanguageText(CString& text, int number, int* value = nullptr);
    CString GetLanguageText(int number);

    void SetLanguageId(int number);
    int GetLanguageId() const;
    void SetCharBytes(int bytes);
    int GetCharBytes() const;
    void SetFontName(const wchar_t* face);
    void GetFontName(CString& face) const;

    // Empties the table, opens the file and reads it whole, in the code page of the current language
    // (language_text::FileCodePage). 1 when the file was opened and read, else 0 (the table stays empty).
    int LoadFile(const wchar_t* path, unsigned openFlags, CFileException* error = nullptr);
    // Builds the table from the text LoadFile read.
    void ParseLanguageText();
    // Releases the loaded text and closes the file.
    void CloseFile();
    // Deletes every entry of the table.
    void ClearTable();

    // Language files larger than this are not read: the shipped ones are a few tens of kilobytes.
    static constexpr uint64_t kMaxFileBytes = 8u << 20;

private:
    CFile m_file;
    CString m_loaded;
};
