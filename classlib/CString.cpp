#include "classlib/CString.h"

#include "classlib/AfxResource.h"

#include <cstdarg>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {
constexpr wchar_t kBlanks[] = L" \t\r\n\v\f";
}

CString CString::FromCodePage(const char* bytes, int length, unsigned codePage) {
    if (!bytes) return {};
    if (length < 0) length = static_cast<int>(strlen(bytes));
    if (length == 0) return {};
    int n = MultiByteToWideChar(codePage, 0, bytes, length, nullptr, 0);
    if (n <= 0) return {};
    std::wstring s(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, bytes, length, s.data(), n);
    return CString(std::move(s));
}

CString CString::FromUtf16(std::u16string_view s) { return CString(std::wstring(s.begin(), s.end())); }

std::string CString::ToCodePage(unsigned codePage) const {
    if (m_s.empty()) return {};
    int n = WideCharToMultiByte(codePage, 0, m_s.data(), GetLength(), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, m_s.data(), GetLength(), out.data(), n, nullptr, nullptr);
    return out;
}

std::u16string CString::ToUtf16() const { return std::u16string(m_s.begin(), m_s.end()); }

int CString::CompareNoCase(const wchar_t* s) const {
    return CompareStringOrdinal(m_s.c_str(), -1, s ? s : L"", -1, TRUE) - CSTR_EQUAL;
}

CString CString::Left(int n) const {
    if (n <= 0) return {};
    return CString(m_s.substr(0, static_cast<size_t>(n)));
}

CString CString::Right(int n) const {
    if (n <= 0) return {};
    if (n >= GetLength()) return *this;
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(n)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int n) const {
    if (first < 0) first = 0;
    if (first >= GetLength() || n <= 0) return {};
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(n)));
}

int CString::Find(wchar_t c, int start) const {
    if (start < 0) start = 0;
    size_t at = m_s.find(c, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const wchar_t* s, int start) const {
    if (start < 0) start = 0;
    if (start > GetLength()) return -1;
    size_t at = m_s.find(s ? s : L"", static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t c) const {
    size_t at = m_s.rfind(c);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const wchar_t* set) const {
    size_t at = m_s.find_first_of(set ? set : L"");
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(const wchar_t* from, const wchar_t* to) {
    std::wstring_view f(from ? from : L"");
    std::wstring_view t(to ? to : L"");
    if (f.empty()) return 0;
    int count = 0;
    for (size_t at = m_s.find(f); at != std::wstring::npos; at = m_s.find(f, at + t.size())) {
        m_s.replace(at, f.size(), t);
        ++count;
    }
    return count;
}

int CString::Replace(wchar_t from, wchar_t to) {
    int count = 0;
    for (auto& c : m_s)
        if (c == from) {
            c = to;
            ++count;
        }
    return count;
}

int CString::Remove(wchar_t c) {
    size_t before = m_s.size();
    std::erase(m_s, c);
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, const wchar_t* s) {
    if (index < 0) index = 0;
    if (index > GetLength()) index = GetLength();
    m_s.insert(static_cast<size_t>(index), s ? s : L"");
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    if (count > 0 && index < GetLength()) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::MakeUpper() {
    if (!m_s.empty()) CharUpperBuffW(m_s.data(), static_cast<DWORD>(m_s.size()));
    return *this;
}

CString& CString::MakeLower() {
    if (!m_s.empty()) CharLowerBuffW(m_s.data(), static_cast<DWORD>(m_s.size()));
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::TrimLeft() { return TrimLeft(kBlanks); }
CString& CString::TrimRight() { return TrimRight(kBlanks); }
CString& CString::Trim(const wchar_t* set) { return TrimRight(set).TrimLeft(set); }

CString& CString::TrimLeft(const wchar_t* set) {
    size_t at = m_s.find_first_not_of(set ? set : L"");
    m_s.erase(0, at == std::wstring::npos ? m_s.size() : at);
    return *this;
}

CString& CString::TrimRight(const wchar_t* set) {
    size_t at = m_s.find_last_not_of(set ? set : L"");
    m_s.erase(at == std::wstring::npos ? 0 : at + 1);
    return *this;
}

CString CString::Tokenize(const wchar_t* delimiters, int& start) const {
    std::wstring_view d(delimiters ? delimiters : L"");
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return {};
    }
    size_t from = m_s.find_first_not_of(d, static_cast<size_t>(start));
    if (from == std::wstring::npos) {
        start = -1;
        return {};
    }
    size_t to = m_s.find_first_of(d, from);
    if (to == std::wstring::npos) to = m_s.size();
    start = static_cast<int>(to + (to < m_s.size() ? 1 : 0));
    return CString(m_s.substr(from, to - from));
}

void CString::FormatV(const wchar_t* format, va_list args) {
    // The C runtime's own _vsnwprintf: MinGW's C99 printf would read %s as 8-bit text.
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        int n = _vsnwprintf(buffer.data(), buffer.size() - 1, format ? format : L"", copy);
        va_end(copy);
        if (n >= 0 && static_cast<size_t>(n) < buffer.size() - 1) {
            m_s.assign(buffer.data(), static_cast<size_t>(n));
            return;
        }
        if (buffer.size() > (1u << 24)) {
            m_s.clear();
            return;
        }
        buffer.resize(buffer.size() * 4);
    }
}

void CString::Format(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...) {
    CString more;
    va_list args;
    va_start(args, format);
    more.FormatV(format, args);
    va_end(args);
    m_s += more.m_s;
}

wchar_t* CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        size_t zero = m_s.find(L'\0');
        if (zero != std::wstring::npos) m_s.resize(zero);
    } else if (static_cast<size_t>(newLength) <= m_s.size()) {
        m_s.resize(static_cast<size_t>(newLength));
    }
}

bool CString::LoadString(unsigned id) {
    const wchar_t* text = nullptr;
    int n = ::LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<wchar_t*>(&text), 0);
    if (n <= 0 || !text) {
        m_s.clear();
        return false;
    }
    m_s.assign(text, static_cast<size_t>(n));
    return true;
}
