// Image lists: a row of equally wide pictures with a mask colour, drawn by index. The list is owned and
// destroyed with the object.
#pragma once
#include "classlib/CDC.h"

class CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    ~CImageList() { DeleteImageList(); }

    HIMAGELIST m_hImageList = nullptr;
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    // From a bitmap resource cut into pictures cx wide; pixels of the mask colour are transparent.
    bool Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    bool Create(int cx, int cy, UINT flags, int initial, int grow);
    bool DeleteImageList();
    // Appends the pictures of a bitmap; returns the index of the first, or -1.
    int Add(HBITMAP bitmap, COLORREF mask) { return ImageList_AddMasked(m_hImageList, bitmap, mask); }
    int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
    bool Draw(CDC* dc, int image, POINT at, UINT style) {
        return ImageList_Draw(m_hImageList, image, dc->GetSafeHdc(), at.x, at.y, style) != 0;
    }
};
