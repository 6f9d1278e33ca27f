// One entry of the language text table: a text number, its text as the file gives it and its value.
#pragma once
#include "classlib/CObject.h"
#include "classlib/CString.h"

class CLanguageObj : public CObject {
public:
    CLanguageObj(int number, CString text, int value)
        : m_number(number), m_text(std::move(text)), m_value(value) {}

    int m_number;
    CString m_text;
    int m_value;
};
