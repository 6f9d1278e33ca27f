// What the ladder control's COM tests share: the control in a site with its events recorded, a shared
// block holding a fixture ladder, pixels of the control's window and small readers of dialogs.
#pragma once

#include "classlib/AfxDispatch.h"
#include "classlib/COleContainer.h"
#include "classlib/ModalHook.h"
#include "tests/Rqd32/model/LadderFixtures.h"

#include <gtest/gtest.h>

#include <oleauto.h>
#include <olectl.h>
#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rqd32_test {

inline const CLSID kClsid = {0x6C28EE73, 0x0523, 0x4D92, {0x86, 0xA9, 0xE0, 0xFE, 0xEE, 0x8E, 0x30, 0xB3}};
inline const IID kEvents = {0x801A1EE7, 0xA707, 0x4930, {0x81, 0x2C, 0x15, 0x07, 0xAD, 0x41, 0x90, 0xAC}};
inline const IID kDispatch = {0xFE4DA2DA, 0xF200, 0x4888, {0xA6, 0x0E, 0x22, 0x44, 0x27, 0x5D, 0xD0, 0x92}};

// What ladder-print says of an image file.
std::string LadderPrint(const std::vector<uint8_t>& image);
// The face name of the control's stock Font property.
std::wstring FontName(IDispatch* control);
std::wstring DllPath();
HMODULE Library();
inline HRESULT CallExport(const char* name) {
    auto fn = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(::GetProcAddress(Library(), name));
    return fn ? fn() : E_FAIL;
}

inline VARIANT I2(short v) {
    VARIANT r;
    r.vt = VT_I2;
    r.iVal = v;
    return r;
}
inline VARIANT I4(long v) {
    VARIANT r;
    r.vt = VT_I4;
    r.lVal = v;
    return r;
}
inline VARIANT Bool(bool v) {
    VARIANT r;
    r.vt = VT_BOOL;
    r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    return r;
}

// A BSTR argument that frees itself.
struct Text {
    explicit Text(const wchar_t* s) {
        v.vt = VT_BSTR;
        v.bstrVal = ::SysAllocString(s);
    }
    ~Text() { ::VariantClear(&v); }
    VARIANT v;
};

struct Event {
    DISPID id;
    std::vector<long> args; // integers first to last; a VT_I4 array as its elements
};

// One control in a site, optionally in place in a window, with every event recorded.
class Control {
public:
    explicit Control(bool inPlace, int height = 500)
        : m_sink([this](DISPID id, DISPPARAMS* p) { Record(id, p); }) {
        if (inPlace) {
            m_window = ::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700,
                                         560, nullptr, nullptr, nullptr, nullptr);
        }
        RECT rect{0, 0, 660, height};
        m_hr = m_site.CreateControl(kClsid, m_window, rect);
        if (SUCCEEDED(m_hr)) m_sink.Connect(m_site.Control(), kEvents);
    }
    ~Control() {
        m_sink.Disconnect();
        m_site.DestroyControl();
        if (m_window) ::DestroyWindow(m_window);
    }
    HRESULT Created() const { return m_hr; }
    IDispatch* Dispatch() const { return m_site.Dispatch(); }
    HWND Window() const { return m_site.ControlWindow(); }

    VARIANT Call(DISPID id, std::initializer_list<VARIANT> args = {}) {
        VARIANT r;
        ::VariantInit(&r);
        m_lastHr = InvokeHelper(Dispatch(), id, DISPATCH_METHOD, &r, args);
        return r;
    }
    long Long(DISPID id, std::initializer_list<VARIANT> args = {}) {
        VARIANT r = Call(id, args);
        VARIANT n;
        ::VariantInit(&n);
        long value = SUCCEEDED(::VariantChangeType(&n, &r, 0, VT_I4)) ? n.lVal : 0x7FFFFFFF;
        ::VariantClear(&r);
        return value;
    }
    std::wstring String(DISPID id, std::initializer_list<VARIANT> args = {}) {
        VARIANT r = Call(id, args);
        std::wstring s = r.vt == VT_BSTR && r.bstrVal ? r.bstrVal : L"";
        ::VariantClear(&r);
        return s;
    }
    long Get(DISPID id) {
        VARIANT r;
        ::VariantInit(&r);
        InvokeHelper(Dispatch(), id, DISPATCH_PROPERTYGET, &r);
        VARIANT n;
        ::VariantInit(&n);
        long value = SUCCEEDED(::VariantChangeType(&n, &r, 0, VT_I4)) ? n.lVal : 0x7FFFFFFF;
        ::VariantClear(&r);
        return value;
    }
    void Put(DISPID id, VARIANT value) {
        InvokeHelper(Dispatch(), id, DISPATCH_PROPERTYPUT, nullptr, {value});
    }
    HRESULT LastHr() const { return m_lastHr; }

    std::vector<Event> events;

private:
    void Record(DISPID id, DISPPARAMS* p) {
        Event e{id, {}};
        for (UINT i = p->cArgs; i-- > 0;) {
            VARIANT& v = p->rgvarg[i];
            if (v.vt == (VT_ARRAY | VT_I4)) {
                LONG lo = 0, hi = -1;
                ::SafeArrayGetLBound(v.parray, 1, &lo);
                ::SafeArrayGetUBound(v.parray, 1, &hi);
                for (LONG k = lo; k <= hi; ++k) {
                    LONG x = 0;
                    ::SafeArrayGetElement(v.parray, &k, &x);
                    e.args.push_back(x);
                }
                continue;
            }
            VARIANT n;
            ::VariantInit(&n);
            e.args.push_back(SUCCEEDED(::VariantChangeType(&n, &v, 0, VT_I4)) ? n.lVal : 0x7FFFFFFF);
        }
        events.push_back(e);
    }

    HWND m_window = nullptr;
    COleControlSite m_site;
    CEventSink m_sink;
    HRESULT m_hr = E_FAIL;
    HRESULT m_lastHr = S_OK;
};

// Event DISPIDs.
inline constexpr DISPID kChangeCurrentLine = 2, kAltLineEvent = 9, kInsertLineEvent = 10, kDeleteLineEx = 13,
                        kRefreshLadderList = 16, kClickEvent = -600;

// A dialog nobody answered would block the run: it is reported and closed.
struct UnexpectedDialogs {
    static inline std::wstring seen;
    static BOOL CALLBACK Close(HWND w, LPARAM);
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
};

class Rqd32ControlTest : public ::testing::Test {
protected:
    void TearDown() override {
        ::KillTimer(nullptr, m_watch);
        EXPECT_EQ(UnexpectedDialogs::seen, L"");
        UnexpectedDialogs::seen.clear();
    }
    UINT_PTR m_watch = 0;
    static void SetUpTestSuite() {
        ::OleInitialize(nullptr);
        ASSERT_TRUE(Library()) << "Rqd32.dll";
        ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
    }
    static void TearDownTestSuite() { ::OleUninitialize(); }
    void SetUp() override {
        AfxClearModalAnswers();
        m_watch = ::SetTimer(nullptr, 0, 2000, &UnexpectedDialogs::Tick);
    }
};

// A test-made shared block holding a fixture image.
class SharedBlock {
public:
    SharedBlock(const wchar_t* name, std::size_t size, const std::vector<uint8_t>& image);
    ~SharedBlock();
    const uint8_t* Image() const { return m_view + 16; }
    // Writable as the host writes it (a load into the block).
    uint8_t* Image() { return m_view + 16; }

private:
    HANDLE m_mapping = nullptr;
    uint8_t* m_view = nullptr;
};

// The fixture ladder: one line in the system section, six in the user section.
std::vector<uint8_t> FixtureImage();

// The control's window as pixels: repainted, then its client area copied into a 32-bit memory bitmap.
class WindowPixels {
public:
    explicit WindowPixels(HWND w);
    ~WindowPixels();
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, x, y); }
    // Pixels of a colour in a rectangle.
    int Count(COLORREF colour, int left, int top, int right, int bottom) const;
    int Width() const { return m_width; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    int m_width = 0, m_height = 0;
};

inline constexpr COLORREF kBlackPixel = 0x000000, kRedPixel = 0x0000FF;

// A control in place over a shared block of the fixture ladder, loaded.
struct LoadedControl {
    LoadedControl(const wchar_t* mapName, int height);
    LoadedControl(const wchar_t* mapName, int height, const std::vector<uint8_t>& image);
    SharedBlock block;
    Control control;
    bool ok = false;
};

// An image of the two sections, padded to the image size.
std::vector<uint8_t> ImageOf(const fx::List& system, const fx::List& user);

std::wstring ItemText(HWND dialog, int id);
std::vector<std::wstring> ListBoxItems(HWND dialog, int id);
// The column headers of a report list, joined by "|"; a cell's text; a row's item data.
std::wstring ListHeaders(HWND list);
std::wstring ListCell(HWND list, int row, int column);
uint32_t ListRowData(HWND list, int row);
std::wstring Caption(HWND dialog);
// The items of a combo box, joined by "|".
std::wstring ComboItems(HWND dialog, int id);
void SelectComboItem(HWND dialog, int id, int index);
bool Shown(HWND dialog, int id);
void Keys(HWND w, std::initializer_list<UINT> keys);

} // namespace rqd32_test
