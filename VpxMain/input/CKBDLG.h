// The software keyboard dialog: the result and conversion fields with their captions, the page tabs and
// the keyboard window at the bottom, over the main-menu area. It routes keys and clicks to the keyboard
// engine, the tabs and the registered-words panel, and posts the finished text or the cancel to its owner.
// A modal run leaves the dialog's window hidden for the next one (see MakeModalWindow).
#pragma once
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/input/IRegWordHost.h"
#include "classlib/CDialog.h"

#include <functional>
#include <memory>
#include <string>

class CRegWord;

class CKBDLG : public CDialog, public IRegWordHost {
public:
    CKBDLG(CWnd* owner, HWND notifyWindow);
    ~CKBDLG() override;

    void SetFontName(const wchar_t* face) { m_faceName = face ? face : L""; }
    void SetInputAttributes(uint16_t attribute, uint16_t pageEndReport, uint16_t startPage);
    void SetKeyboardLanguage(int group);
    void SetText(const wchar_t* text) { m_initialText = text ? text : L""; }
    void SetMaxLength(int length) { m_maxLength = length; }
    void SetInputMode(uint8_t mode) { m_inputMode = mode; }
    void SetOptionFlag(int hideWords) { m_hideWords = hideWords; }
    // The layout window whose main-menu area the dialog covers.
    void SetLayoutWindow(HWND layout) { m_layout = layout; }
    // The main-menu area on the screen; false without a main menu (the dialog then stands at the layout
    // window's top left, 394 pixels high).
    static void SetMainMenuAreaSource(std::function<bool(RECT*)> source);
    // Makes the dialog's window for the next modal keyboard of this owner's windows ahead of need (hidden),
    // with the keys' pictures and the fonts (`face`: the face a pane's keyboard gets), laid out with its
    // keyboard window and words panel for `group`, the layout group a first request most likely asks; true
    // when one is ready.
    static bool PrepareWindow(HWND owner, const std::wstring& face = {}, int group = 1);
    // The same for the top-level window of `window`, once the thread's queue is idle.
    static void PrepareWindowWhenIdle(HWND window, const std::wstring& face = {}, int group = 1);

    void CloseKeyboard(int code);
    void FocusEdit();
    static bool CopyToClipboard(const wchar_t* text, int length);
    int RegisterWord(const wchar_t* text);
    void PostResult(int code, const wchar_t* text);

    int GetCharClass() override { return m_charClass; }
    int GetInputMode() override { return m_inputMode; }
    int GetLayoutGroup() override { return m_group; }
    int GetMaxLength() override { return m_maxLength; }
    HWND GetKeyboardWindow() override { return m_keyboard; }
    HWND GetDialogWindow() override { return m_hWnd; }
    HWND GetOwnerWindow() override;
    void InsertText(const wchar_t* text) override;
    std::wstring GetResultText() override;
    bool GetFocusedEntryText(std::wstring* text) override;
    void BackspaceEntry() override;
    void ClearEntry(bool both) override;
    bool MoveConversionText() override;
    void FinishEntry() override;
    void SelectAllResult() override;
    void FocusEntry() override;
    bool IsInputMethodOpen() override;
    int SendRequest(uint16_t code, const uint8_t* payload, size_t size) override;
    void OnWordListChanged() override;

    // Tests: the page offered state, the current tab-strip bits.
    bool IsWordsPageOffered() const;
    uint32_t OfferedPages() const;
    const InputResult& Result() const { return m_result; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HWND MakeModalWindow(HWND owner) override;
    void EndModalWindow() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void LayOutGroup();
    void PlaceOverMainMenu();
    void HandleResult();
    void Page(bool previous);
    void ShowPage(int page);
    void UpdateTabStrip();
    void SendKeyToKeyboard(UINT message, WPARAM key, LPARAM data = 0);
    bool FilterKey(MSG* msg);
    bool FilterMouse(MSG* msg);
    int FocusField() const;
    int ByteLengthWithoutSelection(HWND edit);
    void EndOpening();
    void Cleanup();

    HWND m_owner = nullptr;
    HWND m_notify = nullptr;
    HWND m_layout = nullptr;
    HWND m_keyboard = nullptr;
    HWND m_resultField = nullptr;
    HWND m_conversion = nullptr;
    HWND m_tabs = nullptr;
    HFONT m_font = nullptr;  // one of the keyboard's kept fonts
    int m_laidOutGroup = -1; // the group (and face) the controls are laid out for
    std::wstring m_laidOutFace;
    HDC m_memoryDc = nullptr;
    std::wstring m_faceName = L"MS Gothic";
    std::wstring m_initialText;
    InputResult m_result{};
    int m_group = 1;
    int m_charClass = 0;
    int m_maxLength = 128;
    uint8_t m_inputMode = 0;
    int m_hideWords = 0;
    uint16_t m_pageEndReport = 0;
    uint16_t m_startPage = 1;
    int m_lastFocusConversion = 1;
    bool m_pageKeyDown = false;
    bool m_tabHeld = false;
    bool m_preparing = false; // an opening that is never shown: it makes the windows for the next one
    std::shared_ptr<CRegWord> m_words;
    bool m_wordsWindow = false; // the panel's window exists
};
