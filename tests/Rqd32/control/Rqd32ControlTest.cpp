// The ladder control through COM, as its host uses it: registration, the member table against the type
// library, properties and persistence, the shared ladder block and the members over it, each event
// reaching the sink before its member returns, and the alert.
#include "classlib/AfxDispatch.h"
#include "classlib/COleContainer.h"
#include "classlib/ModalHook.h"
#include "Rqd32/model/CLadderCore.h"
#include "Rqd32/model/PartLabelIds.h"
#include "Rqd32/model/PartsTable.h"
#include "shared/LadderImageLayout.h"
#include "tests/Rqd32/model/LadderFixtures.h"

#include <gtest/gtest.h>

#include <oleauto.h>
#include <olectl.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const CLSID kClsid = {0x6C28EE73, 0x0523, 0x4D92, {0x86, 0xA9, 0xE0, 0xFE, 0xEE, 0x8E, 0x30, 0xB3}};
const IID kEvents = {0x801A1EE7, 0xA707, 0x4930, {0x81, 0x2C, 0x15, 0x07, 0xAD, 0x41, 0x90, 0xAC}};
const IID kDispatch = {0xFE4DA2DA, 0xF200, 0x4888, {0xA6, 0x0E, 0x22, 0x44, 0x27, 0x5D, 0xD0, 0x92}};

std::wstring WindowsPath(std::string path) {
    std::wstring out = L"Z:";
    for (char c : path) out += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return out;
}

// What ladder-print says of an image file.
std::string LadderPrint(const std::vector<uint8_t>& image) {
    wchar_t folder[MAX_PATH], file[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, L"lad", 0, file);
    HANDLE out = ::CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(out, image.data(), static_cast<DWORD>(image.size()), &written, nullptr);
    ::CloseHandle(out);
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
        write = nullptr;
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

// The face name of the control's stock Font property.
std::wstring FontName(IDispatch* control) {
    VARIANT font;
    ::VariantInit(&font);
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
    static HMODULE module = ::LoadLibraryW(DllPath().c_str());
    return module;
}

HRESULT CallExport(const char* name) {
    auto fn = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(::GetProcAddress(Library(), name));
    return fn ? fn() : E_FAIL;
}

VARIANT I2(short v) {
    VARIANT r;
    r.vt = VT_I2;
    r.iVal = v;
    return r;
}
VARIANT I4(long v) {
    VARIANT r;
    r.vt = VT_I4;
    r.lVal = v;
    return r;
}
VARIANT Bool(bool v) {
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
constexpr DISPID kChangeCurrentLine = 2, kAltLineEvent = 9, kInsertLineEvent = 10, kDeleteLineEx = 13,
                 kRefreshLadderList = 16;

// A dialog nobody answered would block the run: it is reported and closed.
struct UnexpectedDialogs {
    static inline std::wstring seen;
    static BOOL CALLBACK Close(HWND w, LPARAM) {
        wchar_t cls[64] = {}, title[256] = {}, text[512] = {};
        ::GetClassNameW(w, cls, 64);
        if (std::wstring(cls) != L"#32770" || !::IsWindowVisible(w) || !::IsWindowEnabled(w)) return TRUE;
        ::GetWindowTextW(w, title, 256);
        HWND item = ::FindWindowExW(w, nullptr, L"Static", nullptr);
        while (item && ::GetWindowTextLengthW(item) == 0) item = ::FindWindowExW(w, item, L"Static", nullptr);
        if (item) ::GetWindowTextW(item, text, 512);
        seen += std::wstring(title) + L": " + text + L"\n";
        ::PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        ::EnumThreadWindows(::GetCurrentThreadId(), &Close, 0);
    }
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

std::wstring RegText(const std::wstring& key, const wchar_t* name = nullptr) {
    wchar_t value[512] = {};
    DWORD size = sizeof value;
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return L"<none>";
    return value;
}

TEST_F(Rqd32ControlTest, RegistersAndUnregistersItsClassAndLibrary) {
    const std::wstring clsid = L"CLSID\\{6C28EE73-0523-4D92-86A9-E0FEEE8E30B3}";
    const std::wstring lib = L"TypeLib\\{8A034B29-DF1F-4834-9E10-4F4B0F48DD32}\\0.1";
    struct Entry {
        std::wstring key;
        const wchar_t* name;
        std::wstring value;
    } entries[] = {
        {clsid, nullptr, L"Rqd32 Control"},
        {clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {clsid + L"\\ProgID", nullptr, L"RQD32.Rqd32Ctrl.2"},
        {L"RQD32.Rqd32Ctrl.2\\CLSID", nullptr, L"{6C28EE73-0523-4D92-86A9-E0FEEE8E30B3}"},
        {clsid + L"\\Control", nullptr, L""},
        {clsid + L"\\MiscStatus\\1", nullptr, L"131473"},
        {clsid + L"\\TypeLib", nullptr, L"{8A034B29-DF1F-4834-9E10-4F4B0F48DD32}"},
        {clsid + L"\\Version", nullptr, L"0.1"},
    };
    for (const Entry& e : entries) EXPECT_EQ(RegText(e.key, e.name), e.value) << e.key;
    EXPECT_NE(RegText(clsid + L"\\ToolboxBitmap32").find(L"Rqd32.dll, 1"), std::wstring::npos);
    EXPECT_NE(RegText(lib), L"<none>");

    ASSERT_EQ(CallExport("DllUnregisterServer"), S_OK);
    for (const Entry& e : entries) EXPECT_EQ(RegText(e.key, e.name), L"<none>") << e.key;
    EXPECT_EQ(RegText(lib), L"<none>");
    ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
}

// Every member line against the type library, and the control's own name lookup.
struct MemberLine {
    const wchar_t* name;
    DISPID id;
    bool event;
    bool property;
    const char* type;
    const char* params;
};
#define RQD_PROPERTY(id, name, type) {L## #name, id, false, true, #type, "()"},
#define RQD_STOCK_PROPERTY(id, name, type) {L## #name, id, false, true, #type, "()"},
#define RQD_METHOD(id, name, result, params) {L## #name, id, false, false, #result, #params},
#define RQD_EVENT(id, name, params) {L## #name, id, true, false, "void", #params},
const MemberLine kMemberLines[] = {
#include "shared/Rqd32Members.inc"
};
#undef RQD_PROPERTY
#undef RQD_STOCK_PROPERTY
#undef RQD_METHOD
#undef RQD_EVENT

VARTYPE TypeDescVt(const TYPEDESC& t) {
    if (t.vt == VT_PTR) return static_cast<VARTYPE>(t.lptdesc->vt | VT_BYREF);
    if (t.vt == VT_USERDEFINED) return VT_ILLEGAL;
    return t.vt == VT_VOID ? VARTYPE{VT_EMPTY} : t.vt;
}
VARTYPE IdlVt(const std::string& t) {
    return t == "IDispatch*" ? VARTYPE{VT_DISPATCH} : afx_dispatch::IdlType(t);
}

TEST_F(Rqd32ControlTest, MemberTableMatchesTheTypeLibraryAndNameLookup) {
    ITypeLib* lib = nullptr;
    ASSERT_EQ(::LoadTypeLibEx(DllPath().c_str(), REGKIND_NONE, &lib), S_OK);
    TLIBATTR* libAttr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&libAttr), S_OK);
    EXPECT_EQ(libAttr->wMajorVerNum, 0);
    EXPECT_EQ(libAttr->wMinorVerNum, 1);
    lib->ReleaseTLibAttr(libAttr);
    ITypeInfo* dispatch = nullptr;
    ITypeInfo* events = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(kDispatch, &dispatch), S_OK);
    ASSERT_EQ(lib->GetTypeInfoOfGuid(kEvents, &events), S_OK);

    Control control(false);
    ASSERT_EQ(control.Created(), S_OK);
    int methods = 0, properties = 0, eventCount = 0;
    for (const MemberLine& m : kMemberLines) {
        ITypeInfo* info = m.event ? events : dispatch;
        LPOLESTR name = const_cast<LPOLESTR>(m.name);
        MEMBERID id = 0;
        ASSERT_EQ(info->GetIDsOfNames(&name, 1, &id), S_OK) << m.name;
        EXPECT_EQ(id, m.id) << m.name;
        if (!m.event) {
            DISPID live = 0;
            EXPECT_EQ(control.Dispatch()->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &live),
                      S_OK);
            EXPECT_EQ(live, m.id) << m.name;
        }
        (m.event ? eventCount : m.property ? properties : methods)++;
        if (m.property) continue;
        // The function's result and parameter types.
        afx_dispatch::IdlParams params = afx_dispatch::ParseParams(m.params);
        TYPEATTR* attr = nullptr;
        info->GetTypeAttr(&attr);
        bool found = false;
        for (UINT f = 0; f < attr->cFuncs && !found; ++f) {
            FUNCDESC* fd = nullptr;
            info->GetFuncDesc(f, &fd);
            if (fd->memid == m.id) {
                found = true;
                EXPECT_EQ(TypeDescVt(fd->elemdescFunc.tdesc), IdlVt(m.type)) << m.name;
                ASSERT_EQ(fd->cParams, params.count) << m.name;
                for (int p = 0; p < params.count; ++p)
                    EXPECT_EQ(TypeDescVt(fd->lprgelemdescParam[p].tdesc), params.types[p])
                        << m.name << " " << p;
            }
            info->ReleaseFuncDesc(fd);
        }
        info->ReleaseTypeAttr(attr);
        EXPECT_TRUE(found) << m.name;
    }
    EXPECT_EQ(methods, 208);   // 26 to 232 and AboutBox
    EXPECT_EQ(properties, 29); // 25 and the four stock properties
    EXPECT_EQ(eventCount, 25); // 23 and the two stock events
    events->Release();
    dispatch->Release();
    lib->Release();

    VARIANT r;
    ::VariantInit(&r);
    EXPECT_EQ(InvokeHelper(control.Dispatch(), 233, DISPATCH_METHOD, &r), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(InvokeHelper(control.Dispatch(), 43, DISPATCH_METHOD, &r, {I2(1)}), DISP_E_BADPARAMCOUNT);
    Text notANumber(L"x");
    EXPECT_EQ(InvokeHelper(control.Dispatch(), 69, DISPATCH_METHOD, &r, {notANumber.v}), DISP_E_TYPEMISMATCH);
}

TEST_F(Rqd32ControlTest, PropertiesHaveTheirDefaultsAndChangeRules) {
    Control control(false);
    ASSERT_EQ(control.Created(), S_OK);
    const long kDefaults[26] = {0,        -1,       0x80FF00, 0x80FF00, 0xFFFF00, 0xFFFF00, 0x004080,
                                0x004080, 0x0080FF, 0x004080, 0x004080, 0x00FFFF, 0x408000, 0xFF0000,
                                -1,       -1,       1,        -1,       0,        -1,       1,
                                0,        -1,       -1,       0xFF0000, 0};
    for (DISPID id = 1; id <= 25; ++id) EXPECT_EQ(control.Get(id), kDefaults[id]) << "DISPID " << id;

    control.Call(79); // SetModeInsHor
    control.Put(15, I2(-5));
    EXPECT_EQ(control.Get(15), -1);
    EXPECT_EQ(control.Long(62), -1) << "no edit mode after a negative access level";

    // TargetLadder shows its message in the alert (answered here) and stays 1.
    AfxAnswerNextModal(AfxModalKey(148), IDOK);
    control.Put(20, I2(0));
    EXPECT_EQ(control.Get(20), 1);
    INT_PTR unused = 0;
    EXPECT_FALSE(AfxTakeModalAnswer(AfxModalKey(148), &unused)) << "the alert took the answer";
}

TEST_F(Rqd32ControlTest, SaveThenLoadKeepsEveryPropertyAndABadStreamKeepsTheDefaults) {
    IStream* stream = nullptr;
    ASSERT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    {
        Control control(false);
        control.Put(1, Bool(false));
        control.Put(3, I4(0x123456));
        control.Put(13, I4(0x00FF00));
        control.Put(15, I2(2));
        control.Put(18, I2(1));
        control.Put(25, Bool(true));
        control.Put(-501, I4(0x0000FF));
        FONTDESC desc{
            sizeof desc, const_cast<LPOLESTR>(L"IPAGothic"), {{120000, 0}}, FW_BOLD, DEFAULT_CHARSET};
        VARIANT font;
        font.vt = VT_DISPATCH;
        ASSERT_EQ(::OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&font.pdispVal)),
                  S_OK);
        control.Put(-512, font);
        ::VariantClear(&font);
        EXPECT_EQ(FontName(control.Dispatch()), L"IPAGothic");
        IPersistStreamInit* persist = nullptr;
        ASSERT_EQ(
            control.Dispatch()->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)),
            S_OK);
        ASSERT_EQ(persist->Save(stream, TRUE), S_OK);
        persist->Release();
    }
    const struct {
        DISPID id;
        long value;
    } kept[] = {{1, 0}, {3, 0x123456}, {13, 0x00FF00}, {15, 2}, {18, 1}, {25, -1}, {-501, 0x0000FF}, {16, 1}};
    {
        Control fresh(false);
        IPersistStreamInit* persist = nullptr;
        ASSERT_EQ(
            fresh.Dispatch()->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)),
            S_OK);
        LARGE_INTEGER zero{};
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);
        ASSERT_EQ(persist->Load(stream), S_OK);
        for (auto k : kept) EXPECT_EQ(fresh.Get(k.id), k.value) << "DISPID " << k.id;
        EXPECT_EQ(FontName(fresh.Dispatch()), L"IPAGothic");
        ASSERT_EQ(persist->InitNew(), S_OK);
        EXPECT_EQ(fresh.Get(3), 0x80FF00);
        EXPECT_EQ(fresh.Get(15), -1);

        // A stream cut short, and one of another kind: refused, defaults kept.
        STATSTG stat{};
        stream->Stat(&stat, STATFLAG_NONAME);
        for (ULONG cut : {3ul, 12ul, static_cast<ULONG>(stat.cbSize.QuadPart) - 1}) {
            IStream* shortStream = nullptr;
            ::CreateStreamOnHGlobal(nullptr, TRUE, &shortStream);
            stream->Seek(zero, STREAM_SEEK_SET, nullptr);
            ULARGE_INTEGER n;
            n.QuadPart = cut;
            stream->CopyTo(shortStream, n, nullptr, nullptr);
            shortStream->Seek(zero, STREAM_SEEK_SET, nullptr);
            if (cut > 4) {
                // Keep the claimed length: the image inside is what is short.
                uint32_t claimed = static_cast<uint32_t>(stat.cbSize.QuadPart - 4);
                shortStream->Write(&claimed, 4, nullptr);
                shortStream->Seek(zero, STREAM_SEEK_SET, nullptr);
            }
            EXPECT_NE(persist->Load(shortStream), S_OK) << cut;
            EXPECT_EQ(fresh.Get(3), 0x80FF00) << cut;
            EXPECT_EQ(fresh.Get(15), -1) << cut;
            shortStream->Release();
        }
        persist->Release();
    }
    stream->Release();
}

// A test-made shared block holding a fixture image.
class SharedBlock {
public:
    SharedBlock(const wchar_t* name, std::size_t size, const std::vector<uint8_t>& image) {
        m_mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                         static_cast<DWORD>(size), name);
        m_view = static_cast<uint8_t*>(::MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, 0));
        if (m_view && image.size() + 16 <= size) std::memcpy(m_view + 16, image.data(), image.size());
    }
    ~SharedBlock() {
        if (m_view) ::UnmapViewOfFile(m_view);
        if (m_mapping) ::CloseHandle(m_mapping);
    }
    const uint8_t* Image() const { return m_view + 16; }

private:
    HANDLE m_mapping = nullptr;
    uint8_t* m_view = nullptr;
};

std::vector<uint8_t> FixtureImage() {
    fx::List user;
    for (int i = 0; i < 6; ++i) user.Append(fx::SimpleLine(10 + i, 20 + i));
    std::vector<uint8_t> image = fx::ImageOfSections(fx::SimpleLine(30, 40), user);
    image.resize(ladder_image::kImageBytes, 0);
    return image;
}

TEST_F(Rqd32ControlTest, SharedBlockOfTheWrongSizeIsRefused) {
    Control control(false);
    SharedBlock small(L"LadderMapFileSmall", 4096, {});
    Text name(L"LadderMapFileSmall");
    EXPECT_EQ(control.Long(221, {name.v, I4(4096)}), 0);
    Text file(L"x");
    EXPECT_EQ(control.Long(27, {file.v}), -1) << "OpenBinary without a view";
    EXPECT_EQ(control.Long(30, {file.v, file.v}), -1) << "WriteBinary without a view";
    EXPECT_EQ(control.String(35), L"");
}

TEST_F(Rqd32ControlTest, LoadNavigateEditCompileAndWriteOverTheSharedBlock) {
    SharedBlock block(L"LadderMapFile", ladder_image::kMapFileBytes, FixtureImage());
    Control control(true);
    ASSERT_EQ(control.Created(), S_OK);
    ASSERT_TRUE(control.Window());
    Text name(L"LadderMapFile"), file(L"ladder.bin");
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    // A second call releases the first view and maps the block again.
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    ASSERT_EQ(control.Long(27, {file.v}), 0);
    ASSERT_FALSE(control.events.empty());
    EXPECT_EQ(control.events.back().id, kRefreshLadderList) << "raised before OpenBinary returned";
    EXPECT_EQ(control.String(34), L"ladder.bin");
    EXPECT_EQ(control.Long(165), 1) << "the user ladder is current";
    EXPECT_EQ(control.Long(45), 6);

    // Navigation: each move raises ChangeCurrentLine with the new line before it returns.
    struct Step {
        DISPID member;
        long line;
    } steps[] = {{70, 1}, {70, 2}, {71, 1}, {73, 5}, {72, 0}};
    for (const Step& s : steps) {
        control.events.clear();
        EXPECT_EQ(control.Long(s.member), 0) << s.member;
        EXPECT_EQ(control.Long(43), s.line) << s.member;
        ASSERT_FALSE(control.events.empty()) << s.member;
        EXPECT_EQ(control.events.back().id, kChangeCurrentLine);
        EXPECT_EQ(control.events.back().args, std::vector<long>{s.line});
    }

    // InsLine stores the grid as a new line and says so.
    control.Put(15, I2(1));
    control.events.clear();
    EXPECT_EQ(control.Long(92), 0);
    EXPECT_EQ(control.Long(45), 7);
    ASSERT_FALSE(control.events.empty());
    EXPECT_EQ(control.events.front().id, kInsertLineEvent);
    EXPECT_EQ(control.events.front().args, (std::vector<long>{1, -1}));
    EXPECT_EQ(control.Long(50), -1) << "ladder changed";
    // The copy would fail the compile (one coil twice): DelLine takes it out again.
    control.events.clear();
    EXPECT_EQ(control.Long(94), 0);
    EXPECT_EQ(control.Long(45), 6);
    ASSERT_FALSE(control.events.empty());
    EXPECT_EQ(control.events.front().id, 12);
    EXPECT_EQ(control.events.front().args, std::vector<long>{1});

    // An edited line asks when it is left: No discards the edit, Yes stores it over the line.
    control.Call(223, {I4(0), I4(1)}); // English texts
    control.Call(220, {I4(0)});
    const long before = control.Long(43);
    EXPECT_EQ(control.Long(91), 0); // Clear
    EXPECT_EQ(control.Long(49), -1);
    AfxAnswerNextModal(AfxModalKey(121), 1001); // discard
    EXPECT_EQ(control.Long(70), 0);
    EXPECT_EQ(control.Long(49), 0);
    EXPECT_EQ(control.Long(71), 0);
    EXPECT_EQ(control.Long(91), 0);
    EXPECT_EQ(control.Long(167), 0); // undo the clearing: the grid holds the line again, still unstored
    EXPECT_EQ(control.Long(49), -1);
    AfxAnswerNextModal(AfxModalKey(121), 1000); // overwrite
    AfxAnswerNextModal(AfxModalKey(148), IDOK); // an unexpected alert must not block the run
    control.events.clear();
    EXPECT_EQ(control.Long(70), 0);
    ASSERT_GE(control.events.size(), 2u);
    EXPECT_EQ(control.events.front().id, kAltLineEvent);
    EXPECT_EQ(control.events.front().args, (std::vector<long>{before, 0}));
    INT_PTR unused = 0;
    EXPECT_FALSE(AfxTakeModalAnswer(AfxModalKey(121), &unused));
    EXPECT_TRUE(AfxTakeModalAnswer(AfxModalKey(148), &unused));

    // Compile writes the image; WriteBinary clears the flags.
    EXPECT_EQ(control.Long(95), 0);
    EXPECT_EQ(control.Long(52), -1);
    EXPECT_EQ(control.Long(30, {file.v, file.v}), 0);
    EXPECT_EQ(control.Long(50), 0);
    EXPECT_EQ(control.Long(52), 0);
    // The image the compile wrote holds the ladder's lines as they were loaded.
    std::vector<uint8_t> written(block.Image(), block.Image() + ladder_image::kImageBytes);
    const std::string printed = LadderPrint(written);
    EXPECT_NE(printed.find("section 0 (system): 4 words, 1 lines"), std::string::npos) << printed;
    EXPECT_NE(printed.find("section 1 (user): 24 words, 6 lines"), std::string::npos) << printed;
    EXPECT_NE(printed.find("OUT #00025"), std::string::npos) << printed;
}

TEST_F(Rqd32ControlTest, PreviewScrollBarKeysAndClicksRaiseTheirEvents) {
    fx::List user;
    for (int i = 0; i < 40; ++i)
        user.Append(fx::SimpleLine(10 + i / 8 * 10 + i % 8, 1000 + i / 8 * 10 + i % 8));
    std::vector<uint8_t> image = fx::ImageOfSections(fx::List(), user);
    image.resize(ladder_image::kImageBytes, 0);
    SharedBlock block(L"LadderMapFileLong", ladder_image::kMapFileBytes, image);
    Control control(true);
    Text name(L"LadderMapFileLong"), file(L"x");
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    ASSERT_EQ(control.Long(27, {file.v}), 0);
    ASSERT_EQ(control.Long(45), 40);
    HWND w = control.Window();
    // The first paint after the load raises ActivateControl, once.
    control.events.clear();
    ::RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    int activations = 0;
    for (const Event& e : control.events) activations += e.id == 5;
    EXPECT_EQ(activations, 1);
    const auto lastEvent = [&](DISPID id) -> std::vector<long> {
        for (auto it = control.events.rbegin(); it != control.events.rend(); ++it)
            if (it->id == id) return it->args;
        return {-99};
    };
    constexpr DISPID kChangeDispTopLine = 18;

    // The scroll bar moves the first shown line, not the cursor.
    HWND bar = ::GetDlgItem(w, 9999);
    ASSERT_TRUE(bar);
    control.events.clear();
    ::SendMessageW(w, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(lastEvent(kChangeDispTopLine), std::vector<long>{1});
    ::SendMessageW(w, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(lastEvent(kChangeDispTopLine), std::vector<long>{11});
    ::SendMessageW(w, WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(lastEvent(kChangeDispTopLine), std::vector<long>{0});
    EXPECT_EQ(control.Long(43), 0);

    // Keys: Down moves the cursor line; past the screen the first shown line follows.
    control.events.clear();
    ::SendMessageW(w, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(w, WM_KEYUP, VK_DOWN, 0);
    EXPECT_EQ(lastEvent(kChangeCurrentLine), std::vector<long>{1});
    for (int i = 0; i < 20; ++i) {
        ::SendMessageW(w, WM_KEYDOWN, VK_DOWN, 0);
        ::SendMessageW(w, WM_KEYUP, VK_DOWN, 0);
    }
    EXPECT_EQ(lastEvent(kChangeCurrentLine), std::vector<long>{21});
    EXPECT_NE(lastEvent(kChangeDispTopLine), std::vector<long>{-99});
    // A key released here that was pressed elsewhere does nothing.
    control.events.clear();
    ::SendMessageW(w, WM_KEYUP, VK_DOWN, 0);
    EXPECT_TRUE(control.events.empty());

    // A click: ignored until the mouse has moved over the control since the last edit-mode member.
    control.Call(85); // SetStrParts
    ::SendMessageW(w, WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(bar));
    control.events.clear();
    const LPARAM thirdLine = MAKELPARAM(100, 2 * 32 + 10);
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, thirdLine);
    ::SendMessageW(w, WM_LBUTTONUP, 0, thirdLine);
    EXPECT_EQ(lastEvent(kChangeCurrentLine), std::vector<long>{-99});
    ::SendMessageW(w, WM_MOUSEMOVE, 0, thirdLine);
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, thirdLine);
    ::SendMessageW(w, WM_LBUTTONUP, 0, thirdLine);
    EXPECT_EQ(lastEvent(kChangeCurrentLine), std::vector<long>{2});
}

TEST_F(Rqd32ControlTest, LinesTallerThanTheWindowAreWalkedOneByOne) {
    fx::List user;
    for (int i = 0; i < 6; ++i) user.Append(fx::List().Str(10 + i).Or(30 + i).Out(50 + i));
    std::vector<uint8_t> image = fx::ImageOfSections(fx::List(), user);
    image.resize(ladder_image::kImageBytes, 0);
    SharedBlock block(L"LadderMapFileTall", ladder_image::kMapFileBytes, image);
    Control control(true, 40); // each line takes two rows of 32
    Text name(L"LadderMapFileTall"), file(L"x");
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    ASSERT_EQ(control.Long(27, {file.v}), 0);
    HWND w = control.Window();
    const auto key = [&](UINT vk) {
        control.events.clear();
        ::SendMessageW(w, WM_KEYDOWN, vk, 0);
        ::SendMessageW(w, WM_KEYUP, vk, 0);
        long top = -1;
        for (const Event& e : control.events)
            if (e.id == 18) top = e.args[0];
        return top;
    };
    EXPECT_EQ(key(VK_DOWN), 1) << "the first shown line follows the cursor and stops at it";
    EXPECT_EQ(key(VK_DOWN), 2);
    EXPECT_EQ(control.Long(43), 2);
    key(VK_NEXT);
    EXPECT_GE(control.Long(43), 2) << "Page Down never moves the cursor back";
    key(VK_PRIOR);
    EXPECT_LE(control.Long(43), 2);
    for (int i = 0; i < 10; ++i) key(VK_DOWN);
    EXPECT_EQ(control.Long(43), 5) << "stops at the last line";
}

TEST_F(Rqd32ControlTest, CopyCutAndPasteOfThePreviewSelection) {
    SharedBlock block(L"LadderMapFile", ladder_image::kMapFileBytes, FixtureImage());
    Control control(true);
    Text name(L"LadderMapFile"), file(L"ladder.bin");
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    ASSERT_EQ(control.Long(27, {file.v}), 0);
    control.Put(15, I2(1));
    // Select lines 1 to 3 with Shift+Space and Shift+Down.
    control.Long(69, {I2(1)});
    HWND w = control.Window();
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(w, WM_KEYDOWN, VK_SPACE, 0);
    ::SendMessageW(w, WM_KEYUP, VK_SPACE, 0);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    for (int i = 0; i < 2; ++i) {
        ::SendMessageW(w, WM_KEYDOWN, VK_DOWN, 0);
        ::SendMessageW(w, WM_KEYUP, VK_DOWN, 0);
    }
    long unused = 0;
    VARIANT ref;
    ref.vt = VT_I4 | VT_BYREF;
    ref.plVal = &unused;
    EXPECT_EQ(control.Long(196, {ref, I2(0)}), 0);
    EXPECT_EQ(control.Long(195), 3);

    control.Long(69, {I2(1)});
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(w, WM_KEYDOWN, VK_SPACE, 0);
    ::SendMessageW(w, WM_KEYUP, VK_SPACE, 0);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    ::SendMessageW(w, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(w, WM_KEYUP, VK_DOWN, 0);
    control.events.clear();
    EXPECT_EQ(control.Long(198, {ref, I2(0)}), 0);
    EXPECT_EQ(control.Long(45), 4);
    bool sawCut = false;
    for (const Event& e : control.events)
        if (e.id == kDeleteLineEx) {
            sawCut = true;
            EXPECT_EQ(e.args, (std::vector<long>{1, 2, 2}));
        }
    EXPECT_TRUE(sawCut);

    EXPECT_EQ(control.Long(197, {I2(0), I2(2)}), -1) << "unknown paste mode";
    // The block now holds the two cut lines.
    control.events.clear();
    EXPECT_EQ(control.Long(197, {I2(0), I2(1)}), 0);
    EXPECT_EQ(control.Long(45), 6);
    ASSERT_FALSE(control.events.empty());
    EXPECT_EQ(control.events.front().id, 11);
    EXPECT_EQ(control.events.front().args[1], 2);
}

TEST_F(Rqd32ControlTest, NamesMessagesAndMembersKeptForTheInterface) {
    Control control(false);
    Text shortName(L"START"), tooLong(L"NINECHARS"), alarm(L"Door open");
    EXPECT_EQ(control.Long(102, {I4(10), shortName.v}), 0);
    EXPECT_EQ(control.String(110, {I4(10)}), L"START");
    EXPECT_EQ(control.Long(53), -1);
    EXPECT_EQ(control.Long(102, {I4(11), tooLong.v}), -1);
    EXPECT_EQ(control.String(110, {I4(-1)}), L"");
    EXPECT_EQ(control.Long(179, {I2(3), I2(1), alarm.v}), 0);
    EXPECT_EQ(control.String(180, {I2(3), I2(1)}), L"Door open");
    EXPECT_EQ(control.Long(51), -1);

    // Members that answer a constant.
    const struct {
        DISPID id;
        long value;
    } constants[] = {{41, 32}, {42, 32}, {211, 60000}, {38, 0}, {115, 0}, {116, 0}, {26, 0}, {29, 0}};
    for (auto c : constants) {
        Text any(L"a");
        long got = c.id == 26 || c.id == 29 ? control.Long(c.id, {any.v}) : control.Long(c.id);
        EXPECT_EQ(got, c.value) << "DISPID " << c.id;
    }
    EXPECT_EQ(control.String(203), L"DS1.00.00(JP/US)-00");

    // Unsupported members say so in the alert and answer -1.
    AfxAnswerNextModal(AfxModalKey(148), IDOK);
    EXPECT_EQ(control.Long(39, {I2(0)}), -1);
    INT_PTR unused = 0;
    EXPECT_FALSE(AfxTakeModalAnswer(AfxModalKey(148), &unused));

    // A monitor record passed as a script variable is not read.
    VARIANT inner = I4(5);
    VARIANT ref;
    ref.vt = VT_VARIANT | VT_BYREF;
    ref.pvarVal = &inner;
    control.Call(219, {ref});
    EXPECT_EQ(control.LastHr(), S_OK);
}

// The alert's layout, read while it is open from a timer of the thread.
struct AlertProbe {
    static inline bool seen = false;
    static inline RECT dialog, message, first, second;
    static inline bool secondVisible = true;
    static inline std::wstring firstLabel, secondLabel;
    static inline long widestLine = 0;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND alert = ::FindWindowW(L"#32770", L"Rqd32 Control");
        if (!alert) return;
        ::KillTimer(nullptr, id);
        seen = true;
        ::GetClientRect(alert, &dialog);
        auto place = [&](int item, RECT& r) {
            ::GetWindowRect(::GetDlgItem(alert, item), &r);
            ::MapWindowPoints(nullptr, alert, reinterpret_cast<POINT*>(&r), 2);
        };
        place(1097, message);
        place(IDOK, first);
        place(IDCANCEL, second);
        secondVisible = ::IsWindowVisible(::GetDlgItem(alert, IDCANCEL)) != FALSE;
        wchar_t label[64] = {};
        ::GetDlgItemTextW(alert, IDOK, label, 64);
        firstLabel = label;
        ::GetDlgItemTextW(alert, IDCANCEL, label, 64);
        secondLabel = label;
        // The widest line of the message in the message's own font.
        HWND item = ::GetDlgItem(alert, 1097);
        wchar_t text[1024] = {};
        ::GetWindowTextW(item, text, 1024);
        HDC dc = ::GetDC(item);
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(item, WM_GETFONT, 0, 0)));
        widestLine = 0;
        std::wstring all = text;
        for (size_t start = 0;;) {
            size_t end = all.find(L'\n', start);
            std::wstring line = all.substr(start, end == std::wstring::npos ? end : end - start);
            SIZE size{};
            ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
            widestLine = std::max<long>(widestLine, size.cx);
            if (end == std::wstring::npos) break;
            start = end + 1;
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(item, dc);
        // Esc: the press alone leaves the alert open, the release ends it.
        ::PostMessageW(::GetDlgItem(alert, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
        ::PostMessageW(::GetDlgItem(alert, IDOK), WM_KEYUP, VK_ESCAPE, 0);
    }
};

TEST_F(Rqd32ControlTest, AlertWithOneButtonCentresItAndEndsOnEscRelease) {
    Control control(true);
    AlertProbe::seen = false;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AlertProbe::Tick);
    EXPECT_EQ(control.Long(40, {I2(0)}), -1);
    ::KillTimer(nullptr, timer);
    ASSERT_TRUE(AlertProbe::seen);
    EXPECT_FALSE(AlertProbe::secondVisible);
    const long centre = (AlertProbe::dialog.left + AlertProbe::dialog.right) / 2;
    EXPECT_LE(std::labs((AlertProbe::first.left + AlertProbe::first.right) / 2 - centre), 1);
    EXPECT_EQ(AlertProbe::first.right - AlertProbe::first.left, 100);
    EXPECT_EQ(AlertProbe::message.left, 50);
    EXPECT_EQ(AlertProbe::message.top, 10);
    EXPECT_EQ(AlertProbe::first.top, AlertProbe::message.bottom + 10);
    EXPECT_GE(AlertProbe::message.right - AlertProbe::message.left, 209) << "the minimum width";
}

TEST_F(Rqd32ControlTest, AlertWithTwoButtonsTakesTheLanguageLabelsAndIsAsWideAsItsLongestLine) {
    // A ladder whose compile fails (one coil twice): Compile2 asks whether to jump to the error.
    std::vector<uint8_t> image = fx::ImageOfSections(
        fx::List(), fx::List().Append(fx::SimpleLine(10, 20)).Append(fx::SimpleLine(11, 20)));
    image.resize(ladder_image::kImageBytes, 0);
    SharedBlock block(L"LadderMapFileTwice", ladder_image::kMapFileBytes, image);
    Control control(true);
    Text name(L"LadderMapFileTwice"), file(L"x");
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    ASSERT_EQ(control.Long(27, {file.v}), 0);
    // Language 0xFFFF (no language) reads the English file.
    control.Call(223, {I4(0), I4(0xFFFF)});
    control.Call(220, {I4(0)});

    AlertProbe::seen = false;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AlertProbe::Tick);
    VARIANT_BOOL jump = VARIANT_TRUE;
    VARIANT ref;
    ref.vt = VT_BOOL | VT_BYREF;
    ref.pboolVal = &jump;
    EXPECT_EQ(control.Long(204, {ref}), -1);
    ::KillTimer(nullptr, timer);
    ASSERT_TRUE(AlertProbe::seen);
    EXPECT_EQ(jump, VARIANT_FALSE) << "Esc answers No";
    EXPECT_TRUE(AlertProbe::secondVisible);
    EXPECT_EQ(AlertProbe::firstLabel, L"Yes");
    EXPECT_EQ(AlertProbe::secondLabel, L"No");
    EXPECT_EQ(AlertProbe::second.left - AlertProbe::first.left, 150);
    const long centre = (AlertProbe::dialog.left + AlertProbe::dialog.right) / 2;
    EXPECT_LE(std::labs((AlertProbe::first.left + AlertProbe::second.right) / 2 - centre), 1);
    const long width = AlertProbe::message.right - AlertProbe::message.left;
    const long expected = AlertProbe::widestLine < 350 ? 356 + 3 : std::min(AlertProbe::widestLine, 560L) + 3;
    EXPECT_EQ(width, expected) << "widest line " << AlertProbe::widestLine;
}

} // namespace

namespace {

// The control's window as pixels: repainted, then its client area copied into a 32-bit memory bitmap.
class WindowPixels {
public:
    explicit WindowPixels(HWND w) {
        ::RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        RECT rc{};
        ::GetClientRect(w, &rc);
        m_width = rc.right;
        m_height = rc.bottom;
        HDC window = ::GetDC(w);
        m_dc = ::CreateCompatibleDC(window);
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), m_width, -m_height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        m_bitmap = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_old = ::SelectObject(m_dc, m_bitmap);
        ::BitBlt(m_dc, 0, 0, m_width, m_height, window, 0, 0, SRCCOPY);
        ::ReleaseDC(w, window);
    }
    ~WindowPixels() {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, x, y); }
    // Pixels of a colour in a rectangle.
    int Count(COLORREF colour, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += At(x, y) == colour;
        return n;
    }
    int Width() const { return m_width; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    int m_width = 0, m_height = 0;
};

constexpr COLORREF kBlackPixel = 0x000000, kRedPixel = 0x0000FF;

// A control in place over a shared block of the fixture ladder, loaded.
struct LoadedControl {
    LoadedControl(const wchar_t* mapName, int height)
        : block(mapName, ladder_image::kMapFileBytes, FixtureImage()), control(true, height) {
        Text name(mapName), file(L"x");
        ok = control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}) == 1 &&
             control.Long(27, {file.v}) == 0;
    }
    SharedBlock block;
    Control control;
    bool ok = false;
};

} // namespace

TEST_F(Rqd32ControlTest, GridMovesAndClicksReachTheEditLayerThroughTheWindow) {
    SharedBlock block(L"LadderMapFileGrid", ladder_image::kMapFileBytes, FixtureImage());
    Control control(true);
    Text name(L"LadderMapFileGrid"), file(L"ladder.bin");
    ASSERT_EQ(control.Long(221, {name.v, I4(static_cast<long>(ladder_image::kMapFileBytes))}), 1);
    ASSERT_EQ(control.Long(27, {file.v}), 0);
    HWND w = control.Window();
    control.Put(15, I2(1)); // AccessLevel
    control.Call(216);      // ChangeEditMode
    control.Call(226);      // SetMatrixSize, as the editor calls it after a mode change
    RECT client{};
    ::GetClientRect(w, &client);
    // Edit margins 28 and 20, ten columns over the width less the margin and 16 pixels, rows of 32.
    const int cellWidth = (client.right - 28 - 16) / 10;
    ASSERT_GT(cellWidth, 0);
    const auto centre = [&](int col, int row) {
        return MAKELPARAM(28 + cellWidth * col + cellWidth / 2, 20 + 32 * row + 16);
    };
    const auto index = [&](LPARAM p) {
        return control.Long(228, {I2(static_cast<short>(LOWORD(p))), I2(static_cast<short>(HIWORD(p)))});
    };
    EXPECT_EQ(index(centre(4, 6)), (6L << 16) | 4);
    EXPECT_EQ(index(MAKELPARAM(5, 5)), -1);
    EXPECT_EQ(control.Long(49), 0);

    // A release before any move after the edit-mode member is ignored; a move reports the cell.
    control.Call(85); // SetStrParts
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, centre(4, 6));
    ::SendMessageW(w, WM_LBUTTONUP, 0, centre(4, 6));
    EXPECT_EQ(control.Long(49), 0);
    control.events.clear();
    ::SendMessageW(w, WM_MOUSEMOVE, 0, centre(4, 6));
    ASSERT_FALSE(control.events.empty());
    bool reported = false;
    for (const Event& e : control.events) reported |= e.id == 4 && e.args == std::vector<long>{4, 6};
    EXPECT_TRUE(reported) << "MouseMoveOnMatrix (4, 6)";
    // Then a click places the contact.
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, centre(4, 6));
    ::SendMessageW(w, WM_LBUTTONUP, 0, centre(4, 6));
    EXPECT_EQ(control.Long(49), -1);
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, centre(7, 6));
    ::SendMessageW(w, WM_LBUTTONUP, 0, centre(7, 6));

    // A drag from one contact to the other lays the connection between them. The paint lays the cells out
    // over the whole width, which leaves these cells where they were.
    const auto inkBetween = [&]() {
        WindowPixels p(w);
        const int paintedWidth = (client.right - 28) / 10;
        return p.Count(0x000000, 28 + 5 * paintedWidth, 20 + 6 * 32 + 2, 28 + 7 * paintedWidth - 2,
                       20 + 7 * 32 - 2);
    };
    EXPECT_EQ(inkBetween(), 0);
    EXPECT_EQ(index(centre(7, 6)), (6L << 16) | 7);
    const LPARAM from = centre(4, 6), to = centre(7, 6);
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, from);
    ::SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(LOWORD(from) + 30, HIWORD(from)));
    ::SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, to);
    ::SendMessageW(w, WM_LBUTTONUP, 0, to);
    EXPECT_GT(inkBetween(), 40) << "a wire through columns 5 and 6";
    // Undo takes the connection away again, and the contacts stay.
    EXPECT_EQ(control.Long(167), 0);
    EXPECT_EQ(inkBetween(), 0);
}

TEST_F(Rqd32ControlTest, PreviewPaintsEachLineAsABandWithItsNumberBoxAndTheMonitorOverlay) {
    LoadedControl loaded(L"LadderMapFilePaint", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    ASSERT_EQ(control.Long(45), 6); // six one-row lines: bands 0-191, the rest of the window is filled
    HWND w = control.Window();
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    {
        WindowPixels p(w);
        // Number boxes: the cursor line (0) selected, the others in the window colour.
        EXPECT_EQ(p.At(4, 4), 0xFFCCCCu);
        for (int line = 1; line < 6; ++line) EXPECT_EQ(p.At(4, 32 * line + 4), window) << "line " << line;
        // Each band has its rung in black; none is red without the monitor.
        for (int line = 0; line < 6; ++line)
            EXPECT_GT(p.Count(kBlackPixel, 40, 32 * line + 2, 600, 32 * line + 30), 100) << "line " << line;
        EXPECT_EQ(p.Count(kRedPixel, 0, 0, 600, 192), 0);
        EXPECT_EQ(p.At(300, 250), 0xCCCCCCu) << "below the last line";
    }
    // The selection marks every selected line's box; a move repaints the old cursor line.
    control.events.clear();
    ::SendMessageW(w, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(w, WM_KEYUP, VK_DOWN, 0);
    {
        WindowPixels p(w);
        EXPECT_EQ(p.At(4, 4), window);
        EXPECT_EQ(p.At(4, 36), 0xFFCCCCu);
    }

    // The monitor draws a record for the first shown line of the user ladder; another line's record nothing.
    std::vector<uint8_t> record(152, 0);
    for (int column = 0; column < 10; ++column) record[2 + column] = 0x0F; // row 0: line 0
    VARIANT data;
    data.vt = VT_I4 | VT_BYREF;
    data.plVal = reinterpret_cast<LONG*>(record.data());
    control.Call(218, {Bool(true)}); // SetMonitoring
    const uint16_t ids[] = {0x8000, 0x8001, 0x0000};
    for (uint16_t id : ids) {
        record[0] = static_cast<uint8_t>(id);
        record[1] = static_cast<uint8_t>(id >> 8);
        control.Call(219, {data}); // Monitor
        WindowPixels p(w);
        if (id == 0x8000) {
            EXPECT_GT(p.Count(kRedPixel, 40, 2, 600, 30), 50) << "line 0 powered";
            EXPECT_EQ(p.Count(kRedPixel, 40, 34, 600, 192), 0) << "other lines unpowered";
        } else {
            EXPECT_EQ(p.Count(kRedPixel, 0, 0, 600, 192), 0) << std::hex << id;
        }
    }
}

TEST_F(Rqd32ControlTest, EditingPaintsTheGridInTheControlsOwnFrameColour) {
    LoadedControl loaded(L"LadderMapFileEditPaint", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    HWND w = control.Window();
    WindowPixels preview(w);        // the drawability check reads the ladder as the preview last painted it
    EXPECT_EQ(control.Long(72), 0); // TopLine: line 0 into the grid
    control.Call(216);              // ChangeEditMode
    // Every row line of the eight rows is drawn, in the colour of MatrixFrameColor, changed or not.
    for (long colour : {0xFF0000L, 0x00A000L}) {
        control.Put(13, I4(colour));
        EXPECT_EQ(control.Get(13), colour);
        WindowPixels p(w);
        for (int row = 0; row <= 8; ++row)
            EXPECT_EQ(p.At(28 + 5, 20 + 32 * row), static_cast<COLORREF>(colour)) << "row line " << row;
        // The contact of the line in the first cell is black.
        EXPECT_GT(p.Count(kBlackPixel, 29, 21, 28 + 40, 20 + 31), 5);
    }
    // No frame: the grid starts at the corner.
    control.Put(14, Bool(false));
    WindowPixels p(w);
    EXPECT_EQ(p.Count(0x00A000, 0, 0, p.Width() - 20, 290), 0);
}

TEST_F(Rqd32ControlTest, EditingKeysMoveTheGridCursorAndSpaceActsAtIt) {
    LoadedControl loaded(L"LadderMapFileKeys", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    HWND w = control.Window();
    WindowPixels preview(w);
    control.Put(15, I2(1)); // AccessLevel
    EXPECT_EQ(control.Long(72), 0);
    control.Call(216); // ChangeEditMode
    control.Call(85);  // SetStrParts: the cursor highlight in InsPartsColor at (0, 0)
    const COLORREF highlight = static_cast<COLORREF>(control.Get(3));
    RECT client{};
    ::GetClientRect(w, &client);
    const int cellWidth = (client.right - 28) / 10;
    const auto centre = [&](const WindowPixels& p, int col, int row) {
        return p.At(28 + cellWidth * col + cellWidth / 2, 20 + 32 * row + 28);
    };
    const auto inkIn = [&](const WindowPixels& p, int col, int row) {
        const int left = 28 + cellWidth * col, top = 20 + 32 * row;
        return p.Count(kBlackPixel, left + 3, top + 3, left + cellWidth - 3, top + 29);
    };
    const auto key = [&](UINT vk) {
        control.events.clear();
        ::SendMessageW(w, WM_KEYDOWN, vk, 0);
        ::SendMessageW(w, WM_KEYUP, vk, 0);
        ASSERT_FALSE(control.events.empty());
        EXPECT_EQ(control.events.back().id, kChangeCurrentLine);
    };
    for (UINT vk : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_DOWN, VK_DOWN, VK_DOWN, VK_UP})
        key(vk);
    {
        WindowPixels p(w);
        EXPECT_EQ(centre(p, 3, 2), highlight);
        EXPECT_NE(centre(p, 0, 0), highlight);
        EXPECT_EQ(inkIn(p, 3, 2), 0);
    }
    EXPECT_EQ(control.Long(49), 0);
    key(VK_SPACE);
    EXPECT_EQ(control.Long(49), -1) << "the line is changed";
    control.Call(85); // a fresh mode change moves the highlight back to the corner
    WindowPixels p(w);
    EXPECT_GT(inkIn(p, 3, 2), 5) << "a contact at (3, 2)";
}

TEST_F(Rqd32ControlTest, EveryCursorThePartsAskForAndThePartLabelsAreResourcesOfTheModule) {
    std::vector<int> ids{kCursorConnect};
    for (const PartsTableRow& row : PartsTable())
        if (row.cursorId >= 0) ids.push_back(row.cursorId);
    for (int id : ids) {
        HANDLE cursor = ::LoadImageW(Library(), MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE);
        EXPECT_TRUE(cursor) << "cursor " << id;
        if (cursor) ::DestroyCursor(static_cast<HCURSOR>(cursor));
    }
    const struct {
        UINT id;
        const wchar_t* text;
    } labels[] = {{IDS_LABEL_CNT, L"CNT"}, {IDS_LABEL_GRP, L"GRP"}, {IDS_LABEL_TMR, L"TMR"}};
    for (const auto& l : labels) {
        wchar_t text[16] = {};
        ::LoadStringW(Library(), l.id, text, 16);
        EXPECT_STREQ(text, l.text) << l.id;
    }
}

TEST_F(Rqd32ControlTest, PropertyPagesAreTheStockFontAndColourPages) {
    Control control(false);
    ISpecifyPropertyPages* specify = nullptr;
    ASSERT_EQ(
        control.Dispatch()->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&specify)),
        S_OK);
    CAUUID pages{};
    EXPECT_EQ(specify->GetPages(&pages), S_OK);
    specify->Release();
    const GUID font = {0x0BE35200, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
    const GUID colour = {0x0BE35201, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
    ASSERT_EQ(pages.cElems, 2u);
    EXPECT_TRUE(pages.pElems[0] == font);
    EXPECT_TRUE(pages.pElems[1] == colour);
    ::CoTaskMemFree(pages.pElems);
}

namespace {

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
void SelectComboItem(HWND dialog, int id, int index) {
    ::SendDlgItemMessageW(dialog, id, CB_SETCURSEL, index, 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}
bool Shown(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
void Keys(HWND w, std::initializer_list<UINT> keys) {
    for (UINT vk : keys) {
        ::SendMessageW(w, WM_KEYDOWN, vk, 0);
        ::SendMessageW(w, WM_KEYUP, vk, 0);
    }
}

} // namespace

TEST_F(Rqd32ControlTest, ChangedLineQuestionOverwritesInsertsDiscardsOrStays) {
    LoadedControl loaded(L"LadderMapFileAltCheck", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    control.Call(223, {I4(0), I4(1)}); // English texts
    control.Call(220, {I4(0)});
    control.Put(15, I2(1));
    ASSERT_EQ(control.Long(72), 0);
    EXPECT_EQ(control.Long(45), 6);

    // Esc stays on the line with the grid kept; the question shows the language's texts.
    EXPECT_EQ(control.Long(91), 0); // Clear
    std::wstring texts;
    RECT dialog{}, over{};
    AfxAnswerNextModal(AfxModalKey(121), IDCANCEL, [&](HWND d) {
        texts = Caption(d) + L"|" + ItemText(d, 227) + L"|" + ItemText(d, 1000) + L"|" + ItemText(d, 1002) +
                L"|" + ItemText(d, 1001) + L"|" + ItemText(d, IDCANCEL);
        ::GetWindowRect(d, &dialog);
        ::GetWindowRect(control.Window(), &over);
    });
    EXPECT_EQ(control.Long(70), -1) << "NextLine refused";
    EXPECT_EQ(texts, L"Line changed|The line has been changed.\nStore the current line?|&Overwrite|&Insert|"
                     L"&Discard|Cancel");
    EXPECT_LE(std::labs((dialog.left + dialog.right) / 2 - (over.left + over.right) / 2), 1);
    EXPECT_LE(std::labs((dialog.top + dialog.bottom) / 2 - (over.top + over.bottom) / 2), 1);
    EXPECT_EQ(control.Long(43), 0);
    EXPECT_EQ(control.Long(49), -1) << "the edit is kept";

    // Discard drops the edit and moves on.
    AfxAnswerNextModal(AfxModalKey(121), 1001);
    EXPECT_EQ(control.Long(70), 0);
    EXPECT_EQ(control.Long(43), 1);
    EXPECT_EQ(control.Long(49), 0);
    EXPECT_EQ(control.Long(45), 6);

    // Insert stores the grid (the line again, after an undo of the clearing) as a new line and says so.
    EXPECT_EQ(control.Long(71), 0);
    EXPECT_EQ(control.Long(91), 0);
    EXPECT_EQ(control.Long(167), 0);
    EXPECT_EQ(control.Long(49), -1);
    control.events.clear();
    AfxAnswerNextModal(AfxModalKey(121), 1002);
    EXPECT_EQ(control.Long(70), 0);
    EXPECT_EQ(control.Long(45), 7);
    ASSERT_FALSE(control.events.empty());
    EXPECT_EQ(control.events.front().id, kInsertLineEvent);
    EXPECT_EQ(control.events.front().args, (std::vector<long>{1, 0}));
    EXPECT_EQ(control.Long(49), 0);
}

TEST_F(Rqd32ControlTest, NumberInputKeepsTheLastValidValueAndOffersTheKindsOfItsMode) {
    LoadedControl loaded(L"LadderMapFileNumber", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    control.Call(223, {I4(0), I4(1)});
    control.Call(220, {I4(0)});

    // SelectLine without a line asks for it: "12a" after "3" keeps 3.
    std::wstring seen;
    AfxAnswerNextModal(AfxModalKey(221), IDOK, [&](HWND d) {
        seen = Caption(d) + L"|" + ComboItems(d, 1093) + L"|" +
               std::to_wstring(::SendDlgItemMessageW(d, 1011, EM_GETLIMITTEXT, 0, 0));
        ::SetDlgItemTextW(d, 1011, L"3");
        ::SetDlgItemTextW(d, 1011, L"12a");
    });
    EXPECT_EQ(control.Long(128, {I2(-1), Bool(true)}), 0);
    EXPECT_EQ(seen, L"Number input|Line No.|10");
    EXPECT_EQ(control.Long(43), 3);

    // Cancel leaves the line where it is, whatever was typed.
    AfxAnswerNextModal(AfxModalKey(221), IDCANCEL, [](HWND d) { ::SetDlgItemTextW(d, 1011, L"1"); });
    EXPECT_EQ(control.Long(128, {I2(-1), Bool(true)}), 0);
    EXPECT_EQ(control.Long(43), 3);
    // So does ClearDialog, which ends the open input as Cancel before the user answers.
    AfxAnswerNextModal(AfxModalKey(221), IDOK, [&](HWND d) {
        ::SetDlgItemTextW(d, 1011, L"1");
        control.Call(225);
    });
    EXPECT_EQ(control.Long(128, {I2(-1), Bool(true)}), 0);
    EXPECT_EQ(control.Long(43), 3);

    // A value search offers relay, register and constant in that order; the kind follows the selection.
    AfxAnswerNextModal(AfxModalKey(221), IDCANCEL, [&](HWND d) {
        seen =
            ComboItems(d, 1093) + L"|" + std::to_wstring(::SendDlgItemMessageW(d, 1093, CB_GETCURSEL, 0, 0));
        SelectComboItem(d, 1093, 1);
    });
    EXPECT_EQ(control.Long(171, {I2(0), I4(-1)}), -1);
    EXPECT_EQ(seen, L"Relay|Register|Constant|0");
}

TEST_F(Rqd32ControlTest, OperandInputShowsThePartsRowsAndRefusesRegistersAndRelaysThatDoNotExist) {
    LoadedControl loaded(L"LadderMapFileOperands", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    HWND w = control.Window();
    control.Call(223, {I4(0), I4(1)});
    control.Call(220, {I4(0)});
    control.Put(15, I2(1));
    ASSERT_EQ(control.Long(72), 0);
    control.Call(216); // ChangeEditMode
    control.Call(88);  // SetTmrParts
    Keys(w, {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_SPACE});
    ASSERT_EQ(control.Long(49), -1) << "a timer at (3, 2)";
    control.Call(83); // SetModeInputChar

    // The timer: register in row 1, constant or register in row 2, row 3 hidden. Register 1000 in both
    // rows gives one message naming both rows, and the dialog stays until the values are mended.
    std::wstring seen, message;
    HWND operands = nullptr;
    AfxAnswerNextModal(AfxModalKey(213), IDOK, [&](HWND d) {
        operands = d;
        seen = ComboItems(d, 1093) + L"|" + ComboItems(d, 1094) + L"|" + std::to_wstring(Shown(d, 1094)) +
               std::to_wstring(Shown(d, 1095));
        ::SetDlgItemTextW(d, 1011, L"1000");
        SelectComboItem(d, 1094, 1);
        ::SetDlgItemTextW(d, 1012, L"1000");
    });
    AfxAnswerNextModal(AfxModalKey(148), IDOK, [&](HWND alert) {
        message = ItemText(alert, 1097);
        ::SetDlgItemTextW(operands, 1011, L"7");
        ::SetDlgItemTextW(operands, 1012, L"999");
        ::PostMessageW(operands, WM_COMMAND, IDOK, 0);
    });
    Keys(w, {VK_SPACE}); // the cursor stayed on the timer
    EXPECT_EQ(seen, L"Register|Constant|Register|10");
    EXPECT_EQ(message, L"The setting (Device,Set value) is not valid.");
    // The stored operands come back when the dialog opens again.
    AfxAnswerNextModal(AfxModalKey(213), IDCANCEL, [&](HWND d) {
        seen = ItemText(d, 1011) + L"|" + ItemText(d, 1012) + L"|" +
               std::to_wstring(::SendDlgItemMessageW(d, 1094, CB_GETCURSEL, 0, 0));
    });
    Keys(w, {VK_SPACE});
    EXPECT_EQ(seen, L"7|999|1");

    // A text that is no number is refused as well and never reaches the grid.
    AfxAnswerNextModal(AfxModalKey(213), IDOK, [&](HWND d) {
        operands = d;
        ::SetDlgItemTextW(d, 1011, L"1x");
    });
    AfxAnswerNextModal(AfxModalKey(148), IDOK, [&](HWND alert) {
        message = ItemText(alert, 1097);
        ::PostMessageW(operands, WM_COMMAND, IDCANCEL, 0);
    });
    Keys(w, {VK_SPACE});
    EXPECT_EQ(message, L"The setting (Device) is not valid.");
    AfxAnswerNextModal(AfxModalKey(213), IDCANCEL, [&](HWND d) { seen = ItemText(d, 1011); });
    Keys(w, {VK_SPACE});
    EXPECT_EQ(seen, L"7");

    // The contact at (0, 0) has one row, a relay, and shows its number.
    AfxAnswerNextModal(AfxModalKey(213), IDCANCEL, [&](HWND d) {
        seen = ItemText(d, 1064) + L"|" + ComboItems(d, 1093) + L"|" + ItemText(d, 1011) + L"|" +
               std::to_wstring(Shown(d, 1094)) + std::to_wstring(Shown(d, 1012)) +
               std::to_wstring(Shown(d, 1095)) + std::to_wstring(Shown(d, 1013)) + L"|" + Caption(d);
    });
    Keys(w, {VK_LEFT, VK_LEFT, VK_LEFT, VK_UP, VK_UP, VK_SPACE});
    EXPECT_EQ(seen, L"Device|Relay|10|0000|Operand input");
}

TEST_F(Rqd32ControlTest, HeaderDialogWritesTypedRegistersAndTheNameIntoTheImage) {
    LoadedControl loaded(L"LadderMapFileHeader", 300);
    ASSERT_TRUE(loaded.ok);
    Control& control = loaded.control;
    control.Call(223, {I4(0), I4(1)});
    control.Call(220, {I4(0)});
    control.Put(15, I2(1));
    const auto registerFive = [&] {
        const uint8_t* r = loaded.block.Image() + ladder_image::kRegistersOffset + 8;
        return r[0] | r[1] << 8;
    };
    ASSERT_EQ(control.Long(51), 0);

    // A typed register is written at once; 70000 fails the field and leaves the register as it was.
    std::wstring seen;
    int afterTyping = -1, afterRefused = -1;
    bool nameEnabled = false;
    AfxAnswerNextModal(AfxModalKey(222), IDCANCEL, [&](HWND d) {
        seen = Caption(d) + L"|" + ItemText(d, 1093) + L"|" + ComboItems(d, 1093);
        nameEnabled = ::IsWindowEnabled(::GetDlgItem(d, 1093)) != FALSE;
        HWND field = ::GetDlgItem(d, 1015);
        ::SetFocus(field);
        ::SetWindowTextW(field, L"1234");
        afterTyping = registerFive();
        ::SetWindowTextW(field, L"70000");
        afterRefused = registerFive();
        // A name typed into the combo's edit field keeps its first 8 characters.
        HWND edit = ::GetWindow(::GetDlgItem(d, 1093), GW_CHILD);
        ::SetFocus(edit);
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        for (wchar_t c : std::wstring(L"ABCDEFGHI")) ::SendMessageW(edit, WM_CHAR, c, 0);
    });
    Text path(L"");
    control.Long(201, {path.v});
    EXPECT_EQ(seen, L"Ladder header|???|STANDARD|HANDLING|WELDING|SEALING|CUSTOM");
    EXPECT_TRUE(nameEnabled);
    EXPECT_EQ(afterTyping, 1234);
    EXPECT_EQ(afterRefused, 1234);
    EXPECT_EQ(control.Long(51), -1) << "the header changed";
    EXPECT_EQ(control.String(35), L"ABCDEFGH");

    // At access level -1 the name stays fixed; the stored values show.
    control.Put(15, I2(-1));
    AfxAnswerNextModal(AfxModalKey(222), IDCANCEL, [&](HWND d) {
        nameEnabled = ::IsWindowEnabled(::GetDlgItem(d, 1093)) != FALSE;
        seen = ItemText(d, 1093) + L"|" + ItemText(d, 1015);
    });
    control.Long(201, {path.v});
    EXPECT_FALSE(nameEnabled);
    EXPECT_EQ(seen, L"ABCDEFGH|1234");
}
