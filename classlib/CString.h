// UTF-16 text. Conversions to and from 8-bit text name their code page: CP_ACP for the system's ANSI
// code page, 932 for the controller's Japanese text, and so on.
#pragma once
#include "classlib/AfxWin.h"

#include <compare>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const wchar_t* s) : m_s(s ? s : L"") {}
    CString(const wchar_t* s, int length) : m_s(s ? s : L"", s && length > 0 ? length : 0) {}
    CString(wchar_t c, int repeat = 1) : m_s(repeat > 0 ? repeat : 0, c) {}
    CString(std::wstring s) : m_s(std::move(s)) {}
    CString(std::wstring_view s) : m_s(s) {}
    // 8-bit text in the system's ANSI code page.
    explicit CString(const char* s) { *this = FromCodePage(s, -1, CP_ACP); }

    static CString FromCodePage(const char* bytes, int length, unsigned codePage);
    static CString FromUtf16(std::u16string_view s);
    std::string ToCodePage(unsigned codePage) const;
    std::u16string ToUtf16() const;

    operator const wchar_t*() const { return m_s.c_str(); }
    const wchar_t* GetString() const { return m_s.c_str(); }
    const std::wstring& str() const { return m_s; }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    wchar_t GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
    void SetAt(int i, wchar_t c) { m_s.at(static_cast<size_t>(i)) = c; }
    wchar_t operator[](int i) const { return GetAt(i); }

    CString& operator=(const wchar_t* s) {
        m_s = s ? s : L"";
        return *this;
    }
    CString& operator+=(const CString& s) {
        m_s += s.m_s;
        return *this;
    }
    CString& operator+=(const wchar_t* s) {
        if (s) m_s += s;
        return *this;
    }
    CString& operator+=(wchar_t c) {
        m_s += c;
        return *this;
    }
    friend CString operator+(CString a, const CString& b) {
        a += b;
        return a;
    }
    friend CString operator+(CString a, const wchar_t* b) {
        a += b;
        return a;
    }
    friend CString operator+(const wchar_t* a, const CString& b) { return CString(a) += b; }
    friend CString operator+(CString a, wchar_t b) {
        a += b;
        return a;
    }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.m_s == (b ? b : L""); }
    friend auto operator<=>(const CString& a, const CString& b) { return a.m_s <=> b.m_s; }

    int Compare(const wchar_t* s) const { return m_s.compare(s ? s : L""); }
    int CompareNoCase(const wchar_t* s) const;

    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int n) const;
    int Find(wchar_t c, int start = 0) const;
    int Find(const wchar_t* s, int start = 0) const;
    int ReverseFind(wchar_t c) const;
    int FindOneOf(const wchar_t* set) const;
    int Replace(const wchar_t* from, const wchar_t* to);
    int Replace(wchar_t from, wchar_t to);
    int Remove(wchar_t c);
    int Insert(int index, const wchar_t* s);
    int Delete(int index, int count = 1);
    CString& MakeUpper();
    CString& MakeLower();
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(const wchar_t* set);
    CString& TrimLeft(const wchar_t* set);
    CString& TrimRight(const wchar_t* set);
    CString Tokenize(const wchar_t* delimiters, int& start) const;

    // printf-style formatting with the C runtime's Windows rules: %s is wide text, %S 8-bit text.
    void Format(const wchar_t* format, ...);
    void AppendFormat(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);

    // A writable buffer of at least minLength characters; ReleaseBuffer cuts at the first zero (or at
    // newLength when given).
    wchar_t* GetBuffer(int minLength = 0);
    void ReleaseBuffer(int newLength = -1);

    // Loads a string-table entry of the program's module; false (and empty text) when it is missing.
    bool LoadString(unsigned id);

private:
    std::wstring m_s;
};
