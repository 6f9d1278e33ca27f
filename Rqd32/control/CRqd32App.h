// The module of the ladder control: its application object with the language texts of the control (two
// text slots, the second merged into the first file's entries) and the display font of each language.
#pragma once
#include "classlib/CWinApp.h"

#include <cstdint>
#include <map>
#include <string>

class CRqd32App : public CWinApp {
public:
    CRqd32App();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Loads the language text file of the slot's language into the text map (slots 0 and 1).
    void LoadLanguageText(long slot);
    // The language number of a text slot (0 or 1; other slots are ignored); nothing is loaded.
    void SetLangNo(long slot, long languageNo);
    // The text of an id in the current slot's language; empty when there is none.
    CString LookupLanguageText(uint16_t id) const;
    // The face name of the current slot's language.
    CString GetFontName() const;

    // The file of a language number: the module path without its extension and the language's suffix.
    static CString LanguageFilePath(HINSTANCE module, uint32_t languageNo);
    // The owner of the module's message boxes (the control's window once it has one).
    HWND MessageOwner() const { return m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr; }

    int LoadState() const { return m_loadState; }

private:
    struct Text {
        std::wstring first;
        std::wstring second;
        bool hasSecond = false;
    };
    std::map<uint16_t, Text> m_texts;
    int16_t m_slot = 0;
    int32_t m_loadState = 0;
    uint32_t m_languageNo[2] = {0, 0};
};

CRqd32App* Rqd32App();

inline constexpr uint32_t kNoLanguage = 0xFFFF;
