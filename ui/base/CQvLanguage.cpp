/*
 * Looks up numbered texts in one table shared by every CQvLanguage object, filled from a language
 * file and backed by the program's string resources. SetLanguageId must come first, since LoadFile
 * decodes the bytes in that language's code page; ParseLanguageText then turns the decoded text
 * into table entries and CloseFile drops it. The file and its decoded text belong to the object,
 * so load, parse and close must use the same one, while lookups work through any object.
 */
#include "ui/base/CQvLanguage.h"

#include "classlib/CObList.h"
#include "shared/LanguageTextFile.h"
#include "ui/base/CLanguageObj.h"
#include "ui/base/portable/LanguageText.h"

#include <cstring>
#include <vector>

namespace {

struct LanguageState {
    int languageId = 0;
    int charBytes = 0;
    CString fontName;
    CObList table; // of CLanguageObj, owned
};

LanguageState& State() {
    static LanguageState state;
    return state;
}

} // namespace

CQvLanguage::CQvLanguage() = default;
CQvLanguage::~CQvLanguage() = default;

void CQvLanguage::GetLanguageText(CString& text, int number, int* value) {
    CObList& table = State().table;
    // A linear search in the order the entries were added, so with a duplicate number the first
    // one wins.
    for (POSITION pos = table.GetHeadPosition(); pos;) {
        auto* entry = static_cast<CLanguageObj*>(table.GetNext(pos));
        if (entry->m_number != number) continue;
        if (value) *value = entry->m_value;
        text = CString::FromUtf16(ExpandLineBreaks(entry->m_text.ToUtf16()));
        return;
    }
    text.LoadString(static_cast<unsigned>(number));
}

CString CQvLanguage::GetLanguageText(int number) {
    CString text;
    GetLanguageText(text, number);
    return text;
}

void CQvLanguage::SetLanguageId(int number) { State().languageId = number; }
int CQvLanguage::GetLanguageId() const { return State().languageId; }
void CQvLanguage::SetCharBytes(int bytes) { State().charBytes = bytes; }
int CQvLanguage::GetCharBytes() const { return State().charBytes; }
void CQvLanguage::SetFontName(const wchar_t* face) { State().fontName = face; }
void CQvLanguage::GetFontName(CString& face) const { face = State().fontName; }

int CQvLanguage::LoadFile(const wchar_t* path, unsigned openFlags, CFileException* error) {
    ClearTable();
    m_loaded.Empty();
    if (!m_file.Open(path, openFlags, error)) return 0;
    uint64_t length = m_file.GetLength();
    // The limit of 8,388,608 bytes also keeps the narrowing casts of the length below from losing
    // bits.
    if (length > kMaxFileBytes) return 0;
    // The extra byte keeps the buffer non-empty for a file of length 0.
    std::vector<char> bytes(static_cast<size_t>(length) + 1, '\0');
    unsigned got = length ? m_file.Read(bytes.data(), static_cast<unsigned>(length)) : 0;
    // Read as a zero-ended text, as the files always were: a zero byte ends it. Each language's file is in
    // that language's code page, whatever the system's.
    const UINT codePage = language_text::FileCodePage(State().languageId);
    m_loaded = CString::FromCodePage(bytes.data(), static_cast<int>(strnlen(bytes.data(), got)), codePage);
    return 1;
}

void CQvLanguage::ParseLanguageText() {
    ClearTable();
    for (LanguageEntry& entry : ::ParseLanguageText(m_loaded.ToUtf16()))
        State().table.AddTail(new CLanguageObj(entry.number, CString::FromUtf16(entry.text), entry.value));
}

void CQvLanguage::CloseFile() {
    m_loaded = CString();
    m_file.Close();
}

void CQvLanguage::ClearTable() {
    // The list holds bare pointers, so removing an entry does not free it.
    CObList& table = State().table;
    while (!table.IsEmpty()) delete table.RemoveHead();
}
