// The software keyboard's window ("KeyBDWindow") and its Win32 edge: the one engine with the entry fields,
// the input method (IMM32) and the window's drawing behind it, and the byte counts of the keyboard's
// limits.
#pragma once
#include "VpxMain/input/portable/KeyboardEngine.h"
#include "classlib/AfxWin.h"

#include <functional>

inline constexpr wchar_t kKeyboardClassName[] = L"CKBDLG WndClass";
inline constexpr wchar_t kKeyboardWindowName[] = L"KeyBDWindow";

LRESULT CALLBACK KeyboardWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// 1 when the input method of the window's input context is open.
int IsImeOpen(HWND window);
// Bytes of the text in the system's ANSI code page: -1 from 129 characters on or when it cannot be
// converted, 0 for an empty text.
int GetAnsiLength(const wchar_t* text);
// The same in the controller's code page, which is what the keyboard's limits count: the text goes to
// the controller in those bytes.
int GetControllerLength(const wchar_t* text);

// Makes window the keyboard's window of a new opening, as its creation does: a kept window taken again.
void AttachKeyboardWindow(HWND window);

// Registers the window class once.
bool RegisterKeyboardClass(HINSTANCE instance);

struct KeyboardWindows {
    HWND dialog = nullptr;
    HWND result = nullptr;
    HWND conversion = nullptr;
    HWND keyboard = nullptr;
};

KeyboardEngine& TheKeyboardEngine();
void SetKeyboardWindows(const KeyboardWindows& windows);
const KeyboardWindows& GetKeyboardWindows();
// The memory device context that holds the current picture (created and freed by the dialog).
void SetKeyboardMemoryDC(HDC dc);
void SetKeyboardSkipPaint(bool skip);
// Called when a page is painted over a visible registered-words panel.
void SetKeyboardWordsPanelHider(std::function<void()> hide);
// Selects the current page's picture into the memory device context.
void SelectKeyboardPicture();
