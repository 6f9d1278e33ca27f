// One icon of the status strip: a status kind, the icons its values show (loaded shared, never
// destroyed) and the value it shows now. Owner-drawn; it repaints only when its value changes.
#pragma once
#include "classlib/CButton.h"

#include <cstdint>
#include <vector>

class CQvStatusItemInfo : public CButton {
public:
    struct IconPair {
        int32_t iconId;
        int32_t value;
        HICON icon;
    };

    int32_t kind = -1;
    int32_t current = -1;
    int32_t pending = -1;
    int32_t stored = -1;
    int32_t width = 0;
    int32_t placed = 1;
    int32_t enabled = 0;
    COLORREF backColor = 0xA0A0A0;
    HICON icon = nullptr;
    std::vector<IconPair> pairs;
    int32_t currentIconId = 0;

    bool CreateItem(CWnd* parent);
    void AddIcon(int32_t iconId, int32_t value);
    // The first pair of the value, or null.
    const IconPair* IconOf(int32_t value) const;
    void DrawItem(DRAWITEMSTRUCT* item) override;
};
