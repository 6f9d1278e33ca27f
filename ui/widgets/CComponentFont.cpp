/*
 * Owns eight fonts of one component type in a flat array, two for each size index. CreateFonts
 * fills the array, GetFont lends out its entries, and DeleteFonts or the destructor frees them.
 */
#include "ui/widgets/CComponentFont.h"

#include "ui/base/FontHelpers.h"

CComponentFont::CComponentFont(int componentType) : m_type(componentType) {}

CComponentFont::~CComponentFont() { DeleteFonts(); }

// Deletes the old fonts one by one, so pointers obtained earlier from GetFont must not be used
// afterwards.
void CComponentFont::CreateFonts(const wchar_t* face) {
    if (ComponentFontPoints(m_type, 0, false) == 0) return; // no sizes for this type
    for (int index = 0; index < 4; ++index) {
        for (int bold = 0; bold < 2; ++bold) {
            // Normal fonts take the even slots and bold ones the odd: size index 2 in bold is slot
            // 5.
            CFont*& slot = m_fonts[index * 2 + bold];
            delete slot;
            slot = CreateFont(face, ComponentFontPoints(m_type, index, bold != 0), bold);
        }
    }
}

void CComponentFont::DeleteFonts() {
    for (CFont*& font : m_fonts) {
        delete font;
        font = nullptr;
    }
}

CFont* CComponentFont::GetFont(int sizeIndex, int bold) const {
    if (sizeIndex < 0 || sizeIndex > 3) return nullptr;
    return m_fonts[sizeIndex * 2 + (bold ? 1 : 0)];
}

// The caller owns the returned font.
CFont* CComponentFont::CreateFont(const wchar_t* face, int points, int bold) {
    LOGFONTW lf{};
    MakeLogFont(&lf, face ? face : L"", points, bold);
    auto* font = new CFont;
    font->CreatePointFontIndirect(&lf);
    return font;
}
