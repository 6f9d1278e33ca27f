#include "VpxMain/input/KeyboardWnd.h"

#include "VpxMain/input/KeyInjector.h"
#include "VpxMain/input/KeyboardPictures.h"

#include <imm.h>

#include <string>

namespace {

constexpr UINT kControllerCodePage = 932;
constexpr int kMaxCountedChars = 128;

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

int CodePageLength(UINT codePage, const wchar_t* text) {
    if (!text) return 0;
    const size_t n = wcslen(text);
    if (n > kMaxCountedChars) return -1;
    if (n == 0) return 0;
    char buffer[257];
    const int bytes =
        WideCharToMultiByte(codePage, 0, text, static_cast<int>(n), buffer, sizeof buffer, nullptr, nullptr);
    return bytes > 0 ? bytes : -1;
}

KeyboardWindows g_windows;
HDC g_memoryDc = nullptr;
bool g_skipPaint = false;
std::function<void()> g_hideWords;
HGDIOBJ g_defaultBitmap = nullptr;

HWND FieldWindow(int field) {
    return field == KeyboardField::kResult       ? g_windows.result
           : field == KeyboardField::kConversion ? g_windows.conversion
                                                 : nullptr;
}

class EditFields : public IKeyboardFields {
public:
    std::u16string Text(int field) override {
        HWND edit = FieldWindow(field);
        if (!edit) return {};
        wchar_t text[kMaxCountedChars + 8] = {};
        GetWindowTextW(edit, text, kMaxCountedChars + 1);
        return std::u16string(text, text + wcslen(text));
    }
    std::u16string SelectedText(int field) override {
        HWND edit = FieldWindow(field);
        if (!edit) return {};
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const std::u16string text = Text(field);
        if (start >= end || start >= text.size()) return {};
        return text.substr(start, std::min<size_t>(end, text.size()) - start);
    }
    int Focus() override {
        HWND focus = GetFocus();
        if (focus && focus == g_windows.result) return KeyboardField::kResult;
        if (focus && focus == g_windows.conversion) return KeyboardField::kConversion;
        return KeyboardField::kNone;
    }
    void SetFocus(int field) override {
        if (HWND edit = FieldWindow(field)) ::SetFocus(edit);
    }
    void SendChar(int field, char16_t c) override {
        if (HWND edit = FieldWindow(field)) SendMessageW(edit, WM_CHAR, c, 1);
    }
    void SetText(int field, std::u16string_view text) override {
        HWND edit = FieldWindow(field);
        if (!edit) return;
        SetWindowTextW(edit, Wide(text).c_str());
        SendMessageW(edit, EM_SETSEL, text.size(), text.size());
    }
    void Repaint(int field) override {
        if (HWND edit = FieldWindow(field))
            RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    int ByteLength(std::u16string_view text) override { return GetControllerLength(Wide(text).c_str()); }
};

// The conversion field's input method through IMM32.
class ImmInputMethod : public IKeyboardInputMethod {
public:
    bool IsOpen() override { return IsImeOpen(g_windows.conversion) != 0; }
    void Open() override { SetOpen(TRUE); }
    void Close() override { SetOpen(FALSE); }
    std::u16string TakeReading() override {
        std::u16string reading;
        WithContext([&](HIMC context) {
            ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_REVERT, 0);
            wchar_t text[65] = {}; // 128 bytes
            const LONG bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, text, 128);
            if (bytes > 0) reading.assign(text, text + std::min<LONG>(bytes / 2, 64));
            ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
        });
        return reading;
    }
    void Complete() override {
        WithContext([](HIMC context) { ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0); });
    }
    void Convert(const std::u16string& text) override {
        const std::wstring wide = Wide(text);
        WithContext([&](HIMC context) {
            ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(wide.c_str()),
                                     static_cast<DWORD>(wide.size() * 2), nullptr, 0);
            ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CONVERT, 0);
        });
    }

private:
    template <typename F> void WithContext(F f) {
        if (!g_windows.conversion) return;
        if (HIMC context = ImmGetContext(g_windows.conversion)) {
            f(context);
            ImmReleaseContext(g_windows.conversion, context);
        }
    }
    void SetOpen(BOOL open) {
        WithContext([open](HIMC context) { ImmSetOpenStatus(context, open); });
    }
};

class KeyboardView : public IKeyboardView {
public:
    void DrawKeyboard() override {
        HWND window = g_windows.keyboard;
        if (!window || !g_memoryDc || g_skipPaint) return;
        SelectKeyboardPicture();
        HDC dc = GetDC(window);
        RECT client;
        GetClientRect(window, &client);
        BitBlt(dc, 0, 0, client.right, client.bottom, g_memoryDc, 0, 0, SRCCOPY);
        ReleaseDC(window, dc);
        TheKeyboardEngine().DrawCursor();
    }
    void DrawKey(const KeyRect& r, bool inverted) override {
        HWND window = g_windows.keyboard;
        if (!window || !g_memoryDc || g_skipPaint) return;
        HDC dc = GetDC(window);
        BitBlt(dc, r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2, g_memoryDc, r.left + 1,
               r.top + 1, inverted ? NOTSRCCOPY : SRCCOPY);
        ReleaseDC(window, dc);
    }
    void DrawCursor(const KeyRect& r) override {
        HWND window = g_windows.keyboard;
        if (!window || !g_memoryDc || g_skipPaint) return;
        HDC dc = GetDC(window);
        HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0xFF));
        HGDIOBJ old = SelectObject(dc, pen);
        const POINT points[5] = {{r.left + 2, r.top + 3},
                                 {r.right - 2, r.top + 3},
                                 {r.right - 2, r.bottom - 3},
                                 {r.left + 2, r.bottom - 3},
                                 {r.left + 2, r.top + 3}};
        Polyline(dc, points, 5);
        SelectObject(dc, old);
        DeleteObject(pen);
        ReleaseDC(window, dc);
    }
    void SetCapture(bool on) override {
        if (on && g_windows.keyboard)
            ::SetCapture(g_windows.keyboard);
        else if (!on && GetCapture() == g_windows.keyboard)
            ReleaseCapture();
    }
    void TapKey(uint16_t virtualKey) override { InjectKey(virtualKey); }
};

EditFields g_fields;
ImmInputMethod g_inputMethod;
KeyboardView g_view;

void Paint(HWND window) {
    // A skipped paint only clears the flag: the window stays invalid, and the next paint draws it.
    if (g_skipPaint) {
        g_skipPaint = false;
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    KeyboardEngine& engine = TheKeyboardEngine();
    engine.SelectRows();
    if (engine.IsWordsPage()) {
        HBRUSH brush = CreateSolidBrush(RGB(0xC3, 0xC3, 0xC3));
        FillRect(dc, &ps.rcPaint, brush);
        DeleteObject(brush);
    } else {
        if (g_hideWords) g_hideWords();
        if (g_memoryDc) {
            SelectKeyboardPicture();
            BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                   ps.rcPaint.bottom - ps.rcPaint.top, g_memoryDc, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        }
    }
    EndPaint(window, &ps);
    if (!TheKeyboardEngine().IsWordsPage()) TheKeyboardEngine().DrawCursor();
}

} // namespace

KeyboardEngine& TheKeyboardEngine() {
    static KeyboardEngine engine(g_fields, g_inputMethod, g_view);
    return engine;
}

void SetKeyboardWindows(const KeyboardWindows& windows) { g_windows = windows; }
const KeyboardWindows& GetKeyboardWindows() { return g_windows; }

void SetKeyboardMemoryDC(HDC dc) {
    if (g_memoryDc && g_defaultBitmap) SelectObject(g_memoryDc, g_defaultBitmap);
    g_memoryDc = dc;
    g_defaultBitmap = nullptr;
}

void SetKeyboardSkipPaint(bool skip) { g_skipPaint = skip; }
void SetKeyboardWordsPanelHider(std::function<void()> hide) { g_hideWords = std::move(hide); }

void SelectKeyboardPicture() {
    if (!g_memoryDc) return;
    const KeyboardEngine& engine = TheKeyboardEngine();
    const auto choice = SelectKeyRows(engine.Group(), engine.Page(), engine.SubPage(), engine.CharClass(),
                                      engine.InputMode());
    if (!choice) return;
    const KeyboardGroupInfo& info = engine.GroupInfo();
    HBITMAP picture =
        KeyboardPagePicture(g_memoryDc, engine.Group(), *choice, info.windowWidth, info.windowHeight);
    if (!picture) return;
    HGDIOBJ old = SelectObject(g_memoryDc, picture);
    if (!g_defaultBitmap) g_defaultBitmap = old;
}

int IsImeOpen(HWND window) {
    if (!window) return 0;
    HIMC context = ImmGetContext(window);
    if (!context) return 0;
    const int open = ImmGetOpenStatus(context) ? 1 : 0;
    ImmReleaseContext(window, context);
    return open;
}

int GetAnsiLength(const wchar_t* text) { return CodePageLength(CP_ACP, text); }
int GetControllerLength(const wchar_t* text) { return CodePageLength(kControllerCodePage, text); }

void AttachKeyboardWindow(HWND window) {
    KeyboardEngine& engine = TheKeyboardEngine();
    engine.RefreshBuffer();
    g_windows.keyboard = window;
    engine.Create();
}

bool RegisterKeyboardClass(HINSTANCE instance) {
    WNDCLASSEXW existing{sizeof existing};
    if (GetClassInfoExW(instance, kKeyboardClassName, &existing)) return true;
    WNDCLASSEXW wc{sizeof wc};
    wc.style = CS_PARENTDC | CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = KeyboardWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kKeyboardClassName;
    return RegisterClassExW(&wc) != 0;
}

LRESULT CALLBACK KeyboardWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KeyboardEngine& engine = TheKeyboardEngine();
    engine.RefreshBuffer();
    switch (message) {
    case WM_CREATE:
        AttachKeyboardWindow(window);
        return 0;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_KEYDOWN:
        if (engine.KeyDown(static_cast<uint32_t>(wParam), (lParam & (1 << 30)) != 0)) return 0;
        break;
    case WM_KEYUP:
        if (engine.KeyUp(static_cast<uint32_t>(wParam))) return 0;
        break;
    case WM_CHAR:
        engine.Char(static_cast<char16_t>(wParam));
        return 0;
    case WM_IME_COMPOSITION:
        if ((lParam & GCS_RESULTSTR) && (lParam & GCS_RESULTCLAUSE)) return 0;
        break;
    case WM_LBUTTONDOWN:
        engine.MouseDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        engine.MouseUp();
        return 0;
    case WM_LBUTTONDBLCLK:
        engine.DoubleClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_DESTROY:
        if (g_windows.keyboard == window) g_windows.keyboard = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
