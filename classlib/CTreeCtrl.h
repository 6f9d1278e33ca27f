// Tree-view controls: items with a text, an image, a selected image and 32 bits of data under a parent
// item; the parent hears of a change by WM_NOTIFY (TVN_SELCHANGING, TVN_SELCHANGED, TVN_DELETEITEM).
#pragma once
#include "classlib/CWnd.h"

#include <commctrl.h>

class CTreeCtrl : public CWnd {
public:
    HTREEITEM InsertItem(const wchar_t* text, int image, int selectedImage, HTREEITEM parent, LPARAM data = 0,
                         HTREEITEM after = TVI_LAST) {
        TVINSERTSTRUCTW is{};
        is.hParent = parent;
        is.hInsertAfter = after;
        is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        is.item.pszText = const_cast<wchar_t*>(text);
        is.item.iImage = image;
        is.item.iSelectedImage = selectedImage;
        is.item.lParam = data;
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&is)));
    }
    HIMAGELIST SetImageList(HIMAGELIST list, int kind = TVSIL_NORMAL) {
        return reinterpret_cast<HIMAGELIST>(
            SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list)));
    }
    HTREEITEM GetSelectedItem() const {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, TVGN_CARET));
    }
    HTREEITEM GetRootItem() const {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, TVGN_ROOT));
    }
    HTREEITEM GetChildItem(HTREEITEM item) const {
        return reinterpret_cast<HTREEITEM>(
            SendMessage(TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const {
        return reinterpret_cast<HTREEITEM>(
            SendMessage(TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    }
    bool SelectItem(HTREEITEM item) {
        return SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != 0;
    }
    bool Expand(HTREEITEM item, UINT code) {
        return SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)) != 0;
    }
    LPARAM GetItemData(HTREEITEM item) const {
        TVITEMW it{};
        it.mask = TVIF_PARAM | TVIF_HANDLE;
        it.hItem = item;
        return SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it)) ? it.lParam : 0;
    }
    CString GetItemText(HTREEITEM item) const {
        wchar_t text[128] = {};
        TVITEMW it{};
        it.mask = TVIF_TEXT | TVIF_HANDLE;
        it.hItem = item;
        it.pszText = text;
        it.cchTextMax = 128;
        SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
        return CString(text);
    }
    bool DeleteAllItems() { return SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)) != 0; }
};
