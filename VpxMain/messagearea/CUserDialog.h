// The controller-defined dialog of an input request of type 10: up to five texts and five buttons placed
// on the character grid. It lives as a child of the main window while the request runs; the chosen
// button's number (1-5) goes to the owner as the index of its WM_PP_INPUT_RESULT block.
#pragma once
#include "VpxMain/base/portable/InputResult.h"
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CUserDialog : public CDialog {
public:
    explicit CUserDialog(CWnd* owner);

    // Creates the hidden child under the program's main window and its button font.
    bool CreateChild();
    void DestroyChild();
    int IsCreated() const { return m_created; }
    void SetFonts(HFONT textFont, const wchar_t* face);
    // Lays the request block out in the text font's character cells and shows the dialog.
    void DrawItems(const uint8_t* request, size_t size, HFONT textFont);
    const InputResult& GetResult() const { return m_result; }
    // The focus goes to the first button shown.
    void FocusDefaultControl();

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // Only the owner ends the dialog.
    void OnOK() override {}
    void OnCancel() override {}

private:
    // 1-5 for the focused button, 0 when none has the focus.
    int FocusedButton() const;
    void Answer(int button);

    HWND m_owner;
    int32_t m_created = 0;
    HWND m_firstButton = nullptr;
    std::unique_ptr<CFont> m_buttonFont;
    InputResult m_result{};
    int32_t m_enter = 0;
};
