// The four normal and four bold fonts of one menu component (main menu, pull-down menu,
// instruction-list menu, tab menu), by size index 0-3, in the face of the current language.
#pragma once
#include "classlib/CGdiObject.h"
#include "ui/widgets/portable/SmallControlRules.h"

class CComponentFont {
public:
    explicit CComponentFont(int componentType);
    virtual ~CComponentFont();
    CComponentFont(const CComponentFont&) = delete;
    CComponentFont& operator=(const CComponentFont&) = delete;

    // Replaces all eight fonts by new ones of the component's sizes in the face; a type without sizes
    // changes nothing.
    void CreateFonts(const wchar_t* face);
    void DeleteFonts();
    // nullptr for an index outside 0-3 or before CreateFonts.
    CFont* GetFont(int sizeIndex, int bold) const;
    // A new point font of the face ("MS Gothic" for a face longer than 31 characters).
    static CFont* CreateFont(const wchar_t* face, int points, int bold);

private:
    CFont* m_fonts[8] = {}; // normal 0, bold 0, normal 1, bold 1, ...
    int m_type;
};
