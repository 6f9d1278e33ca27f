// The dialog gallery: every dialog template of the four programs that holds a check box, a radio button or
// a combo box, made from the shipped module's resource and laid out as the programs lay it out at the
// display's DPI (classlib/DialogLayout.h), each check ticked and each combo box showing a text longer than
// its field. Each dialog's client area is written as a 24-bit BMP into the folder named on the command line,
// and controls.txt lists every control of it, one line each:
//
//   <picture> <kind> <id> <left> <top> <right> <bottom> [<field> <arrow>]
//
// in the client area's pixels; kind is check, radio, combo or other; a combo box adds its field (the text
// rectangle) and its arrow as GetComboBoxInfo gives them.
//
//   DialogGallery.exe Z:\path\to\folder
#include "classlib/DialogLayout.h"
#include "classlib/LayoutScale.h"
#include "tests/support/BitmapFile.h"
#include "tests/support/ResourceModule.h"

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Module {
    const wchar_t* name;
    const wchar_t* path;
};
const Module kModules[] = {
    {L"VpxMain", VPXMAIN_EXE},
    {L"Vpx", VPX_EXE},
    {L"KelvadraCE", KELVADRA_EXE},
    {L"Rqd32", RQD32_DLL},
};

// What the scenario compares: the system draws the marks and the arrows of these.
const wchar_t* Kind(HWND control) {
    wchar_t name[16] = {};
    ::GetClassNameW(control, name, 16);
    if (::lstrcmpiW(name, WC_COMBOBOXW) == 0) return L"combo";
    const LONG style = ::GetWindowLongW(control, GWL_STYLE);
    if (::lstrcmpiW(name, WC_BUTTONW) != 0 || (style & BS_PUSHLIKE)) return L"other";
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return L"check";
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return L"radio";
    default:
        return L"other";
    }
}

// The dialog's client area as it drew it.
bool Picture(HWND dialog, const std::wstring& path) {
    ::RedrawWindow(dialog, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT client{};
    ::GetClientRect(dialog, &client);
    HDC source = ::GetDC(dialog);
    HDC memory = ::CreateCompatibleDC(source);
    HBITMAP bitmap = ::CreateCompatibleBitmap(source, client.right, client.bottom);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    bool ok = ::BitBlt(memory, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY) != 0;
    ::SelectObject(memory, old);
    ok = ok && bitmap_file::WriteFrom(path.c_str(), memory, bitmap, client.right, client.bottom);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(dialog, source);
    return ok;
}

void Print(FILE* out, const RECT& r) {
    std::fprintf(out, " %ld %ld %ld %ld", r.left, r.top, r.right, r.bottom);
}

RECT InDialog(HWND dialog, HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The template's dialog laid out as the programs lay it out, or nullptr when it holds nothing to compare.
HWND MakeDialog(const ResourceModule::Resource& resource, HWND host) {
    const auto layout = ParseDialogTemplate(resource.data, resource.size);
    if (!layout || !layout->hasFont) return nullptr;
    HWND dialog = ::CreateDialogIndirectParamW(
        ::GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(resource.data), host, Quiet, 0);
    if (!dialog) return nullptr;
    bool compared = false;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        compared = compared || std::wstring(Kind(child)) != L"other";
    if (!compared) {
        ::DestroyWindow(dialog);
        return nullptr;
    }
    if (ScreenDpi() != kLayoutDpi) LayOutDialogAtLayoutDpi(dialog, *layout);
    return dialog;
}

// The dialog's controls at their most telling: each check ticked, each combo box's field overfull.
void Fill(HWND dialog) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring kind = Kind(child);
        if (kind == L"check" || kind == L"radio") ::SendMessageW(child, BM_SETCHECK, BST_CHECKED, 0);
        if (kind == L"combo") {
            ::SendMessageW(
                child, CB_ADDSTRING, 0,
                reinterpret_cast<LPARAM>(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"));
            ::SendMessageW(child, CB_SETCURSEL, 0, 0);
        }
    }
}

bool Gallery(const std::wstring& folder, FILE* list) {
    HWND host = ::CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                  nullptr, nullptr, nullptr);
    if (!host) return false;
    bool ok = true;
    int written = 0;
    for (const Module& module : kModules) {
        ResourceModule resources(module.path);
        if (!resources.Handle()) return false;
        for (const auto& resource : resources.OfType(RT_DIALOG)) {
            HWND dialog = MakeDialog(resource, host);
            if (!dialog) continue;
            Fill(dialog);
            ::SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            std::wstring name = std::wstring(module.name) + L"-";
            for (char c : resource.name) name += static_cast<wchar_t>(c);
            ok = ok && Picture(dialog, folder + L"\\" + name + L".bmp");
            for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                if (!::IsWindowVisible(child)) continue;
                const std::wstring kind = Kind(child);
                std::fprintf(list, "%ls %ls %d", name.c_str(), kind.c_str(), ::GetDlgCtrlID(child));
                Print(list, InDialog(dialog, child));
                COMBOBOXINFO info{};
                info.cbSize = sizeof info;
                if (kind == L"combo" && ::GetComboBoxInfo(child, &info)) {
                    // Both in the combo box's client area.
                    ::MapWindowPoints(child, dialog, reinterpret_cast<POINT*>(&info.rcItem), 2);
                    ::MapWindowPoints(child, dialog, reinterpret_cast<POINT*>(&info.rcButton), 2);
                    Print(list, info.rcItem);
                    Print(list, info.rcButton);
                }
                std::fputc('\n', list);
            }
            ::DestroyWindow(dialog);
            ++written;
        }
    }
    ::DestroyWindow(host);
    return ok && written > 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: DialogGallery folder\n", stderr);
        return 2;
    }
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    const std::wstring folder = argv[1];
    FILE* list = _wfopen((folder + L"\\controls.txt").c_str(), L"w");
    const bool ok = list && Gallery(folder, list);
    if (list) std::fclose(list);
    std::printf("dpi %d: check mark %dx%d (%dx%d at 96), arrow %d (%d at 96)\n", ScreenDpi(),
                ::GetSystemMetrics(SM_CXMENUCHECK), ::GetSystemMetrics(SM_CYMENUCHECK),
                LayoutMetric(SM_CXMENUCHECK), LayoutMetric(SM_CYMENUCHECK), ::GetSystemMetrics(SM_CXVSCROLL),
                LayoutMetric(SM_CXVSCROLL));
    std::puts(ok ? "dialog gallery written" : "dialog gallery failed");
    return ok ? 0 : 1;
}
