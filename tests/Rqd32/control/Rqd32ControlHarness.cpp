/*
 * Feeds ladder images to a control or to an external print program, then reads the results back as
 * text, numbers or pixels for tests to compare. An image is built from fixture sections, padded to
 * a fixed size and placed in named shared memory, and the control is then given that mapping's
 * name. The dialog helpers work through window messages, so they see what the windows report
 * rather than the control's internals.
 */
#include "tests/Rqd32/control/Rqd32ControlHarness.h"

#include "shared/LadderImageLayout.h"
#include "tests/Rqd32/model/LadderFixtures.h"

#include <cstring>

namespace rqd32_test {

namespace {

// Maps an absolute slash path onto drive Z:, so "/a/b" becomes "Z:\a\b". Characters are widened
// one by one, which is right only for ASCII.
std::wstring WindowsPath(std::string path) {
    std::wstring out = L"Z:";
    for (char c : path) out += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return out;
}

} // namespace

// Passes the image through a temporary file and returns the program's stdout and stderr as one
// string. The result is empty if the process can't start, and the exit code is not examined.
std::string LadderPrint(const std::vector<uint8_t>& image) {
    wchar_t folder[MAX_PATH], file[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, L"lad", 0, file);
    HANDLE out = ::CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(out, image.data(), static_cast<DWORD>(image.size()), &written, nullptr);
    ::CloseHandle(out);
    // Both pipe ends start out inheritable because the child needs the write end. The read end
    // then loses the flag, so the child gets no copy of it.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    ::CreatePipe(&read, &write, &sa, 0);
    ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{sizeof si};
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = write;
    si.hStdError = write;
    PROCESS_INFORMATION pi{};
    std::wstring command = L"\"" + WindowsPath(LADDER_PRINT) + L"\" \"" + file + L"\"";
    std::string text;
    if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        ::CloseHandle(write);
        // With the parent's write end closed, ReadFile fails once the child exits, which ends the
        // loop below. Null stops the later cleanup from closing the handle twice.
        write = nullptr;
        // Output is drained before the wait, since a child blocked on a full pipe would never
        // exit.
        char buffer[4096];
        DWORD got = 0;
        while (::ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got) text.append(buffer, got);
        ::WaitForSingleObject(pi.hProcess, 10000);
        ::CloseHandle(pi.hProcess);
        ::CloseHandle(pi.hThread);
    }
    if (write) ::CloseHandle(write);
    ::CloseHandle(read);
    ::DeleteFileW(file);
    return text;
}

std::wstring FontName(IDispatch* control) {
    VARIANT font;
    ::VariantInit(&font);
    // -512 is DISPID_FONT, the stock font property.
    InvokeHelper(control, -512, DISPATCH_PROPERTYGET, &font);
    std::wstring name = L"<none>";
    IFont* f = nullptr;
    if (font.vt == VT_DISPATCH && font.pdispVal &&
        SUCCEEDED(font.pdispVal->QueryInterface(IID_IFont, reinterpret_cast<void**>(&f)))) {
        BSTR text = nullptr;
        f->get_Name(&text);
        name = text ? text : L"";
        ::SysFreeString(text);
        f->Release();
    }
    ::VariantClear(&font);
    return name;
}

std::wstring DllPath() {
    std::string bin = RQD32_BIN_DIR;
    std::wstring path = L"Z:";
    for (char c : bin) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path + L"\\Rqd32.dll";
}

HMODULE Library() {
    // Loaded on the first call and kept; a failed load is kept as null too, with no second
    // attempt.
    static HMODULE module = ::LoadLibraryW(DllPath().c_str());
    return module;
}

BOOL CALLBACK UnexpectedDialogs::Close(HWND w, LPARAM) {
    wchar_t cls[64] = {}, title[256] = {}, text[512] = {};
    ::GetClassNameW(w, cls, 64);
    // #32770 is the system dialog class. Disabled dialogs are passed over, so one that is blocked
    // by its own modal child waits for a later tick.
    if (std::wstring(cls) != L"#32770" || !::IsWindowVisible(w) || !::IsWindowEnabled(w)) return TRUE;
    ::GetWindowTextW(w, title, 256);
    // Skips statics without text, such as a message box's icon, to reach the message itself.
    HWND item = ::FindWindowExW(w, nullptr, L"Static", nullptr);
    while (item && ::GetWindowTextLengthW(item) == 0) item = ::FindWindowExW(w, item, L"Static", nullptr);
    if (item) ::GetWindowTextW(item, text, 512);
    // The text is recorded before the dialog goes away. Cancel is posted, not sent, so the dialog
    // handles it after this enumeration has moved on.
    seen += std::wstring(title) + L": " + text + L"\n";
    ::PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}
// Covers only the calling thread's windows, so the timer must run on the thread that owns the
// dialogs.
void CALLBACK UnexpectedDialogs::Tick(HWND, UINT, UINT_PTR, DWORD) {
    ::EnumThreadWindows(::GetCurrentThreadId(), &Close, 0);
}

SharedBlock::SharedBlock(const wchar_t* name, std::size_t size, const std::vector<uint8_t>& image) {
    m_mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     static_cast<DWORD>(size), name);
    m_view = static_cast<uint8_t*>(::MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, 0));
    // The image starts at offset 16, and a new mapping leaves the bytes before it zero. A 100-byte
    // block therefore takes at most 84 image bytes; a larger image is not copied at all.
    if (m_view && image.size() + 16 <= size) std::memcpy(m_view + 16, image.data(), image.size());
}
SharedBlock::~SharedBlock() {
    if (m_view) ::UnmapViewOfFile(m_view);
    if (m_mapping) ::CloseHandle(m_mapping);
}

// The user section gets six lines, from (10, 20) to (15, 25), and the system section gets one,
// (30, 40).
std::vector<uint8_t> FixtureImage() {
    fx::List user;
    for (int i = 0; i < 6; ++i) user.Append(fx::SimpleLine(10 + i, 20 + i));
    std::vector<uint8_t> image = fx::ImageOfSections(fx::SimpleLine(30, 40), user);
    image.resize(ladder_image::kImageBytes, 0);
    return image;
}

// Repaints synchronously first, so the copy shows the window's current state.
WindowPixels::WindowPixels(HWND w) {
    ::RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT rc{};
    ::GetClientRect(w, &rc);
    m_width = rc.right;
    m_height = rc.bottom;
    HDC window = ::GetDC(w);
    m_dc = ::CreateCompatibleDC(window);
    BITMAPINFO bi{};
    // The negative height makes the bitmap top-down, putting row 0 at the top as in client
    // coordinates.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), m_width, -m_height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    m_bitmap = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_old = ::SelectObject(m_dc, m_bitmap);
    ::BitBlt(m_dc, 0, 0, m_width, m_height, window, 0, 0, SRCCOPY);
    ::ReleaseDC(w, window);
}
// The old bitmap goes back first because a bitmap still selected into a DC can't be deleted.
WindowPixels::~WindowPixels() {
    ::SelectObject(m_dc, m_old);
    ::DeleteObject(m_bitmap);
    ::DeleteDC(m_dc);
}
// Right and bottom are exclusive: (0, 0, 10, 5) examines 50 pixels.
int WindowPixels::Count(COLORREF colour, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += At(x, y) == colour;
    return n;
}

LoadedControl::LoadedControl(const wchar_t* mapName, int height)
    : LoadedControl(mapName, height, FixtureImage()) {}

LoadedControl::LoadedControl(const wchar_t* mapName, int height, const std::vector<uint8_t>& image)
    : block(mapName, ladder_image::kMapFileBytes, image), control(true, height) {
    Text name(mapName), file(L"x");
    // The second call is made only if the first returns 1. The mapping already exists here, as
    // members are built before the body runs.
    ok = control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}) == 1 &&
         control.Long(27, {file.v}) == 0;
}

std::vector<uint8_t> ImageOf(const fx::List& system, const fx::List& user) {
    std::vector<uint8_t> image = fx::ImageOfSections(system, user);
    image.resize(ladder_image::kImageBytes, 0);
    return image;
}

// LB_GETTEXT takes no buffer length, so items must fit in 255 characters plus the terminator.
std::vector<std::wstring> ListBoxItems(HWND dialog, int id) {
    std::vector<std::wstring> items;
    const int n = static_cast<int>(::SendDlgItemMessageW(dialog, id, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[256] = {};
        ::SendDlgItemMessageW(dialog, id, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

std::wstring ListHeaders(HWND list) {
    std::wstring headers;
    // The column count comes from the header control, as the list view has no message for it.
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int n = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[64] = {};
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT;
        col.pszText = text;
        col.cchTextMax = 64;
        ::SendMessageW(list, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&col));
        headers += (i ? L"|" : L"") + std::wstring(text);
    }
    return headers;
}

std::wstring ListCell(HWND list, int row, int column) {
    wchar_t text[128] = {};
    LVITEMW it{};
    it.iSubItem = column;
    it.pszText = text;
    it.cchTextMax = 128;
    ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&it));
    return text;
}

// Here the row travels in iItem, whereas ListCell passes it as wParam. A failed request leaves the
// zeroed struct and returns 0.
uint32_t ListRowData(HWND list, int row) {
    LVITEMW it{};
    it.mask = LVIF_PARAM;
    it.iItem = row;
    ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
    return static_cast<uint32_t>(it.lParam);
}

std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[256] = {};
    ::GetDlgItemTextW(dialog, id, text, 256);
    return text;
}
std::wstring Caption(HWND dialog) {
    wchar_t text[256] = {};
    ::GetWindowTextW(dialog, text, 256);
    return text;
}
// The items of a combo box, joined by "|".
std::wstring ComboItems(HWND dialog, int id) {
    std::wstring items;
    const int n = static_cast<int>(::SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[128] = {};
        ::SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items += (i ? L"|" : L"") + std::wstring(text);
    }
    return items;
}
// CB_SETCURSEL raises no CBN_SELCHANGE, so the notification is sent by hand; the dialog has
// handled it by the time this returns.
void SelectComboItem(HWND dialog, int id, int index) {
    ::SendDlgItemMessageW(dialog, id, CB_SETCURSEL, index, 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}
// Also false when the dialog itself is hidden, since IsWindowVisible takes parents into account.
bool Shown(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
// Sent straight to the window procedure, so no WM_CHAR is generated and GetKeyState doesn't see
// the keys as down.
void Keys(HWND w, std::initializer_list<UINT> keys) {
    for (UINT vk : keys) {
        ::SendMessageW(w, WM_KEYDOWN, vk, 0);
        ::SendMessageW(w, WM_KEYUP, vk, 0);
    }
}

} // namespace rqd32_test
