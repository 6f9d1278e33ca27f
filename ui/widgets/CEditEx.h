// The edit control of the text input dialogs, without the system's context menu: the dialogs' own keys
// are the only way to edit their text.
#pragma once
#include "classlib/CEdit.h"

class CEditEx : public CEdit {
public:
    static constexpr const wchar_t* kClassName = L"CEditEx";

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
