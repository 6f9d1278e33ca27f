/*
 * Keeps one program's byte texts and derives wide texts from them through the system code page.
 * The byte fields are the source, so they must be filled before UpdateWideTexts runs; it takes the
 * title from TitleIn. Reset clears both sets.
 */
#include "VpxMain/pane/portable/CPpAppInfo.h"

#include "VpxMain/base/portable/IMultiCoreServices.h"

#include <algorithm>
#include <cstring>

void CPpAppInfo::Reset() {
    m_topMenuId = 0;
    m_menuItemId = 0;
    m_type = 0;
    m_fallbackLanguage = 0;
    std::memset(m_path, 0, sizeof m_path);
    std::memset(m_args, 0, sizeof m_args);
    std::memset(m_titles, 0, sizeof m_titles);
    std::memset(m_iconPath, 0, sizeof m_iconPath);
    std::memset(m_name, 0, sizeof m_name);
    m_widePath.clear();
    m_wideArgs.clear();
    m_wideTitle.clear();
    m_wideIconPath.clear();
    m_autoRun = 0;
    m_oneTouch = 0;
}

void CPpAppInfo::CopyFrom(const CPpAppInfo* other) {
    if (other && other != this) *this = *other;
}

namespace {
// Byte fields are always zero-terminated inside their size; strnlen keeps a damaged one in bounds.
std::string_view Field(const char* field, std::size_t size) {
    return {field, static_cast<std::size_t>(std::find(field, field + size, '\0') - field)};
}
} // namespace

void CPpAppInfo::UpdateWideTexts(int languageIndex) {
    IMultiCoreServices& core = MultiCoreServices();
    // An empty byte field leaves its wide text as it was, so a reused record keeps the old path
    // until Reset.
    if (m_path[0]) m_widePath = core.SystemTextToWide(Field(m_path, sizeof m_path));
    if (m_args[0]) m_wideArgs = core.SystemTextToWide(Field(m_args, sizeof m_args));
    if (m_iconPath[0]) m_wideIconPath = core.SystemTextToWide(Field(m_iconPath, sizeof m_iconPath));
    // Records of other types, such as -1 or 0, keep the wide title they have.
    if (m_type != 1 && m_type != 2) return;
    const bool own = languageIndex >= 0 && languageIndex < PP_APP_LANGUAGES && m_titles[languageIndex][0];
    // TitleIn checks the index again, so a fallback outside 0-21 gives an empty title instead of a
    // read past the table.
    m_wideTitle = TitleIn(own ? languageIndex : m_fallbackLanguage);
}

std::u16string CPpAppInfo::TitleIn(int languageIndex) const {
    if (languageIndex < 0 || languageIndex >= PP_APP_LANGUAGES || !m_titles[languageIndex][0]) return {};
    return MultiCoreServices().SystemTextToWide(
        Field(m_titles[languageIndex], sizeof m_titles[languageIndex]));
}
