/*
 * Makes one owner-drawn status button, collects its icon pairs and paints it. DrawItem uses only
 * icon, width and backColor, so a change of value shows nothing new until icon is set too.
 */
#include "VpxMain/messagearea/CQvStatusItemInfo.h"

#include "classlib/AfxResource.h"

bool CQvStatusItemInfo::CreateItem(CWnd* parent) {
    // Without WS_VISIBLE and with an empty rectangle it stays unseen until placed and shown; kind
    // 2 gets control id 312.
    return CreateEx(0, L"BUTTON", L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | BS_OWNERDRAW,
                    CRect(0, 0, 0, 0), parent, static_cast<UINT>(310 + kind));
}

void CQvStatusItemInfo::AddIcon(int32_t iconId, int32_t value) {
    HICON loaded = static_cast<HICON>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, 0, 0, LR_SHARED));
    pairs.push_back({iconId, value, loaded});
}

const CQvStatusItemInfo::IconPair* CQvStatusItemInfo::IconOf(int32_t value) const {
    for (const IconPair& pair : pairs)
        if (pair.value == value) return &pair;
    return nullptr;
}

void CQvStatusItemInfo::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect r(item->rcItem);
    dc->FillSolidRect(r, backColor);
    if (icon) ::DrawIconEx(*dc, 0, 0, icon, width, 24, 0, nullptr, DI_NORMAL);
}
