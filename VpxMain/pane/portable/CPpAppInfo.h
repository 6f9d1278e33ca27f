// One program of the program table: a section of the program menu file or a built-in program.
#pragma once

#include <cstdint>
#include <string>

constexpr int PP_APP_LANGUAGES = 22;
constexpr int PP_APP_LANGUAGE_ENGLISH = 1;

class CPpAppInfo {
public:
    CPpAppInfo() { Reset(); }

    void Reset();
    void CopyFrom(const CPpAppInfo* other);
    // Makes the wide texts from the byte fields (system code page); the title of `languageIndex`, or of
    // the fallback language when that one has none.
    void UpdateWideTexts(int languageIndex);
    // The title of `languageIndex` alone as wide text (system code page): empty when it has none.
    std::u16string TitleIn(int languageIndex) const;

    int32_t m_topMenuId;
    int32_t m_menuItemId;
    int32_t m_type; // 1 a window of its own, 2 a general-area slot, -1 unread, 0 cleared
    int32_t m_fallbackLanguage;
    char m_path[260];
    char m_args[260];
    char m_titles[PP_APP_LANGUAGES][32];
    char m_iconPath[260];
    std::u16string m_widePath;
    std::u16string m_wideArgs;
    std::u16string m_wideTitle;
    std::u16string m_wideIconPath;
    char m_name[64];
    int32_t m_autoRun;
    int32_t m_oneTouch;
};
