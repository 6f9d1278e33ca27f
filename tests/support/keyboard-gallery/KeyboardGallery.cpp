// The software keyboard on a pendant-sized screen of its own, for the screenshot run:
//
//   KeyboardGallery ja|en|words <bitmap path>
//
// "ja" is the Japanese group's first page, "en" the English group's first page and "words" the
// registered-words page of word editing with three words. The dialog's pixels are read back in process
// through its window DC: Wine's X11 driver leaves the owned dialog black on the X display, while the
// window's own surface holds what it painted.
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/input/CKBDLG.h"
#include "VpxMain/input/CRegWord.h"
#include "VpxMain/input/KeyboardWnd.h"
#include "VpxMain/input/portable/KeyboardEngine.h"
#include "VpxMain/res/InputResource.h"
#include "classlib/Afx.h"
#include "tests/support/MessagePump.h"
#include "ui/base/CQvLanguage.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The face every language of the pendant uses; the test prefix maps it to a Japanese-capable font.
constexpr const wchar_t* kFace = L"MS Gothic";

class Screen : public CWnd {
public:
    bool Build() {
        return CreateEx(0, nullptr, L"Keyboard Gallery", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480),
                        nullptr, 0);
    }
};

// The word list record as the layout window hands it on: one part, the words in controller bytes.
void SetWords(const char* const* words, int count) {
    std::unique_ptr<uint8_t[]> slot(new uint8_t[RecordView::kSlotSize]());
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(words[i]) + "\n";
    const size_t length = 2 + 4 + text.size() + 1;
    slot[0] = length & 0xFF;
    slot[1] = (length >> 8) & 0xFF;
    slot[2] = 0xA9;
    slot[6] = 1;
    slot[10] = static_cast<uint8_t>(count);
    std::memcpy(slot.get() + 12, text.data(), text.size());
    CRegWord::SetWordList(slot.get());
}

void PressKey(HWND to, WPARAM key) {
    ::PostMessageW(to, WM_KEYDOWN, key, 1);
    ::PostMessageW(to, WM_KEYUP, key, 1 | (1 << 30) | (1u << 31));
    PumpPreTranslated();
}

// The window's pixels, children included, as a 24-bit bitmap file.
bool SaveWindow(HWND window, const wchar_t* path) {
    RECT r;
    ::GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC source = ::GetWindowDC(window);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB};
    void* bits = nullptr;
    HBITMAP picture = ::CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = ::CreateCompatibleDC(source);
    HGDIOBJ old = ::SelectObject(memory, picture);
    ::BitBlt(memory, 0, 0, w, h, source, 0, 0, SRCCOPY);
    ::GdiFlush();
    const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const BITMAPFILEHEADER file{0x4D42, offset + stride * static_cast<DWORD>(h), 0, 0, offset};
    bool written = false;
    if (FILE* f = _wfopen(path, L"wb")) {
        written = fwrite(&file, sizeof file, 1, f) == 1 &&
                  fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f) == 1 &&
                  fwrite(bits, stride, static_cast<size_t>(h), f) == static_cast<size_t>(h);
        written = fclose(f) == 0 && written;
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(picture);
    ::ReleaseDC(window, source);
    return written;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        fwprintf(stderr, L"usage: KeyboardGallery ja|en|words <bitmap path>\n");
        return 2;
    }
    const std::wstring scene = argv[1];
    const bool japanese = scene == L"ja";
    const bool words = scene == L"words";
    CQvLanguage().SetFontName(kFace);
    Screen screen;
    if (!screen.Build()) {
        fwprintf(stderr, L"KeyboardGallery: no screen window (%lu)\n", ::GetLastError());
        return 1;
    }
    if (words) {
        const char* list[] = {"WELD", "PALLET", "\x83\x8D\x83\x7B\x83\x62\x83\x67"}; // ロボット
        SetWords(list, 3);
    }
    auto dialog = std::make_unique<CKBDLG>(&screen, screen.m_hWnd);
    dialog->SetFontName(kFace);
    dialog->SetInputAttributes(japanese ? 0x1000 : 0x800, 0, 1);
    dialog->SetKeyboardLanguage(japanese ? 0 : 1);
    dialog->SetText(japanese ? L"" : L"JOB-1");
    dialog->SetMaxLength(20);
    dialog->SetInputMode(words ? 1 : 0);
    dialog->SetOptionFlag(0);
    dialog->SetLayoutWindow(screen.m_hWnd);
    if (!dialog->Create(IDD_KBDLG, &screen)) {
        fwprintf(stderr, L"KeyboardGallery: the keyboard dialog did not open (%lu)\n", ::GetLastError());
        return 1;
    }
    PumpPreTranslated();
    const HWND result = ::GetDlgItem(dialog->m_hWnd, IDC_KBD_RESULT);
    for (int i = 0; words && i < 8 && !TheKeyboardEngine().IsWordsPage(); ++i) PressKey(result, 0x9A);
    ::RedrawWindow(dialog->m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPreTranslated();
    const bool saved = SaveWindow(dialog->m_hWnd, argv[2]);
    if (!saved) fwprintf(stderr, L"KeyboardGallery: cannot write %ls\n", argv[2]);
    dialog.reset();
    screen.DestroyWindow();
    return saved ? 0 : 1;
}
