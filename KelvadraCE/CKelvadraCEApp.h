// The ladder editor's application: reads its command line, keeps the two-language text store, the host
// window, the access level and the layout, and tells the host when it ends.
#pragma once
#include "KelvadraCE/portable/CLanguageStore.h"
#include "classlib/CString.h"
#include "classlib/CWinApp.h"
#include "shared/HeldProcess.h"

class CKelvadraCEApp : public CWinApp {
public:
    CKelvadraCEApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Reads the editor's command line into the application's own fields (nothing without /L).
    void ParseCommandLine(const wchar_t* rawLine);

    void SetLanguage(int32_t language) { m_texts.SetLanguage(language); }
    int32_t GetLanguage() const { return m_texts.GetLanguage(); }
    int GetLanguageIndex() const { return m_texts.GetLanguageIndex(); }
    CString GetLanguageFileName() const;
    CString GetText(uint16_t id);
    CString GetFontName() const;
    // Every key flag answers 0: the editor never sets them.
    int GetKeyFlag(uint32_t key) const { return 0; }
    int GetMonitorFlag() const { return m_monitor; }
    void SetMonitorFlag(int on) { m_monitor = on; }
    // Runs the idle work until it wants no more (at most 1000 rounds).
    void FlushIdle();
    // The about command: the about box, modally.
    void OnAppAbout();
    // A missing language file is reported again after this.
    void ResetWarned() { m_warned = false; }

    HWND HostWindow() const { return m_hostWindow; }
    // The process that started the editor, while it runs: only its host window may send requests.
    DWORD HostProcess() const { return m_hostProcess.Id(); }
    const CString& MapName() const { return m_mapName; }
    uint32_t MapSize() const { return m_mapSize; }
    int16_t AccessLevel() const { return m_level; }
    void SetAccessLevel(int16_t level) { m_level = level; }
    int16_t Layout() const { return m_layout; }

private:
    std::optional<std::vector<language_text::Entry>> ReadLanguageFile(int32_t language);

    CLanguageStore m_texts;
    bool m_warned = false;
    HWND m_hostWindow = nullptr;
    HeldProcess m_hostProcess;
    CString m_mapName;
    uint32_t m_mapSize = 0;
    int16_t m_level = 0;
    int16_t m_layout = 0;
    int m_monitor = 0;
};

CKelvadraCEApp* EditorApp();
