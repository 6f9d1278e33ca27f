// Tab controls: a row of captioned tabs; the parent hears of a change by WM_NOTIFY (TCN_SELCHANGING,
// TCN_SELCHANGE).
#pragma once
#include "classlib/CWnd.h"

#include <commctrl.h>

class CTabCtrl : public CWnd {
public:
    int InsertItem(int item, const wchar_t* text) {
        TCITEMW it{};
        it.mask = TCIF_TEXT;
        it.pszText = const_cast<wchar_t*>(text);
        return static_cast<int>(
            SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
    }
    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    int SetCurSel(int item) {
        return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(item)));
    }
    bool GetItemRect(int item, RECT* rect) const {
        return SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)) != 0;
    }
};
