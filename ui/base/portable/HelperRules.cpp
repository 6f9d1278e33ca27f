/*
 * Pure lookups without shared state, where an unlisted input gets a default answer instead of an
 * error. The two status code functions undo each other for classes 0 to 3, so a change to one
 * needs the same change in the other.
 */
#include "ui/base/portable/HelperRules.h"

#include "ui/base/portable/LanguageText.h"

int FontPointSizeFor(int32_t language, uint8_t sizeClass) {
    static constexpr int kRussian[4] = {15, 14, 12, 9};
    static constexpr int kThai[4] = {15, 14, 11, 9};
    static constexpr int kOthers[4] = {16, 14, 12, 10};
    const int* row = language == kLanguageRussian ? kRussian : language == kLanguageThai ? kThai : kOthers;
    // The class is unsigned, so one comparison bounds the index: class 7 in Thai reads row[2],
    // which is 11.
    return sizeClass <= 3 ? row[sizeClass] : row[2];
}

int FontSizeStatusCode(int sizeClass) {
    switch (sizeClass) {
    case 0:
        return 3;
    case 1:
        return 2;
    case 3:
        return 1;
    default:
        return 0;
    }
}

int SizeClassFromStatusCode(uint8_t code) {
    switch (code) {
    case 1:
        return 3;
    case 2:
        return 1;
    case 3:
        return 0;
    default:
        return 2;
    }
}

void GetKindMargins(uint8_t kind, int& x, int& y) {
    if (kind == 8)
        x = 3, y = 3;
    else if (kind == 4)
        x = 5, y = 8;
    else
        x = 0, y = 0;
}

void GetKindTextColor(uint8_t kind, uint32_t& colour) { colour = kind == 1 ? 0xFFFFFFu : 0x5A0F0Au; }

int IsMoveButtonEnabled(uint8_t pendantKind, uint8_t permission) {
    if (pendantKind == 0x52) return 1;
    return permission == 1 ? 1 : 0;
}
