// The ladder control through COM, as its host uses it: registration, the interface's members against the
// type library and the control's name lookup, properties and persistence.
#include "tests/Rqd32/control/Rqd32ControlHarness.h"
#include "tests/Rqd32/control/Rqd32Interface.h"

using namespace rqd32_test;

namespace {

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
    // The control has to be registered before the test starts. The same entries are then read
    // again after unregistering, when each must be gone.
    for (const Entry& e : entries) EXPECT_EQ(RegText(e.key, e.name), e.value) << e.key;
    // The value starts with the module's path, which depends on the machine, so only its end is
    // compared.
    EXPECT_NE(RegText(clsid + L"\\ToolboxBitmap32").find(L"Rqd32.dll, 1"), std::wstring::npos);
    EXPECT_NE(RegText(lib), L"<none>");

    ASSERT_EQ(CallExport("DllUnregisterServer"), S_OK);
    for (const Entry& e : entries) EXPECT_EQ(RegText(e.key, e.name), L"<none>") << e.key;
    EXPECT_EQ(RegText(lib), L"<none>");
    // Puts the registration back for tests that run afterwards.
    ASSERT_EQ(CallExport("DllRegisterServer"), S_OK);
}

// Reduces a type description to one VARTYPE for comparison with the member list. One pointer level
// becomes VT_BYREF: a pointer to VT_I4 (3) gives 0x4003.
VARTYPE TypeDescVt(const TYPEDESC& t) {
    if (t.vt == VT_PTR) return static_cast<VARTYPE>(t.lptdesc->vt | VT_BYREF);
    // User-defined types, aliases included, are not resolved; each one comes out as VT_ILLEGAL.
    if (t.vt == VT_USERDEFINED) return VT_ILLEGAL;
    return t.vt == VT_VOID ? VARTYPE{VT_EMPTY} : t.vt;
}

// What the type library says of one member: its kind, type and parameter types; false when it has none of
// that DISPID.
struct Described {
    MemberKind kind;
    VARTYPE result;
    std::vector<VARTYPE> params;
};
// Looks through the variables first, then the functions, and stops at the first match. When it
// returns false, out is unchanged.
bool Describe(ITypeInfo* info, bool events, DISPID id, Described& out) {
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return false;
    bool found = false;
    for (UINT v = 0; v < attr->cVars && !found; ++v) {
        VARDESC* vd = nullptr;
        info->GetVarDesc(v, &vd);
        if (vd->memid == id) {
            found = true;
            out = {kProperty, TypeDescVt(vd->elemdescVar.tdesc), {}};
        }
        // The matching description can be released as well, since out holds copies of what it
        // needs.
        info->ReleaseVarDesc(vd);
    }
    for (UINT f = 0; f < attr->cFuncs && !found; ++f) {
        FUNCDESC* fd = nullptr;
        info->GetFuncDesc(f, &fd);
        if (fd->memid == id) {
            found = true;
            // A FUNCDESC does not tell an event from a method, so the caller says which interface
            // it passed.
            out = {events ? kEvent : kMethod, TypeDescVt(fd->elemdescFunc.tdesc), {}};
            for (int p = 0; p < fd->cParams; ++p)
                out.params.push_back(TypeDescVt(fd->lprgelemdescParam[p].tdesc));
        }
        info->ReleaseFuncDesc(fd);
    }
    // The loops read their bounds from attr, so it is released only after both.
    info->ReleaseTypeAttr(attr);
    return found;
}

// A failure gives 0, which cannot equal the member counts the test expects.
UINT MemberCount(ITypeInfo* info) {
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return 0;
    const UINT n = attr->cVars + attr->cFuncs;
    info->ReleaseTypeAttr(attr);
    return n;
}

// The type library and the control's own name lookup against the interface's member list
// (Rqd32Interface.h): every name at its DISPID with its types, and no member besides.
TEST_F(Rqd32ControlTest, TypeLibraryAndNameLookupHoldTheInterfacesMembers) {
    ITypeLib* lib = nullptr;
    // REGKIND_NONE loads the library without registering it, so the registry stays as it was.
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
    UINT dispatchMembers = 0, eventMembers = 0;
    // Each member is looked up by name in the type library and, unless it is an event, in the
    // running control. Its description is then fetched by DISPID, so a name with the right number
    // but wrong types still fails.
    for (const InterfaceMember& m : kInterface) {
        SCOPED_TRACE(testing::Message() << std::wstring(m.name).c_str() << " " << m.id);
        const bool isEvent = m.kind == kEvent;
        ITypeInfo* info = isEvent ? events : dispatch;
        (isEvent ? eventMembers : dispatchMembers)++;
        // GetIDsOfNames takes a pointer to non-const text but only reads it.
        LPOLESTR name = const_cast<LPOLESTR>(m.name);
        MEMBERID id = 0;
        ASSERT_EQ(info->GetIDsOfNames(&name, 1, &id), S_OK);
        EXPECT_EQ(id, m.id);
        // Events are calls the control makes to its container, so its own IDispatch is not asked
        // for their names.
        if (!isEvent) {
            DISPID live = 0;
            EXPECT_EQ(control.Dispatch()->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &live),
                      S_OK);
            EXPECT_EQ(live, m.id);
        }
        Described d{};
        ASSERT_TRUE(Describe(info, isEvent, m.id, d));
        EXPECT_EQ(static_cast<int>(d.kind), static_cast<int>(m.kind));
        EXPECT_EQ(d.result, m.result);
        EXPECT_EQ(d.params, std::vector<VARTYPE>(m.params));
    }
    // DISPIDs 26 to 232 are 207 methods, and AboutBox makes 208; with the 29 properties that is
    // 237.
    EXPECT_EQ(dispatchMembers, 29u + 208u); // 25 properties and the four stock ones; 26 to 232 and AboutBox
    EXPECT_EQ(eventMembers, 25u);           // 23 and the two stock events
    // The loop has found every listed member, so an equal count leaves no room for others: one
    // extra member would give 238 against 237.
    EXPECT_EQ(MemberCount(dispatch), dispatchMembers) << "members the interface does not have";
    EXPECT_EQ(MemberCount(events), eventMembers) << "events the interface does not have";
    events->Release();
    dispatch->Release();
    lib->Release();

    VARIANT r;
    ::VariantInit(&r);
    // Three calls that Invoke must refuse: a DISPID one past the last method, an argument too
    // many, and a text that cannot be converted to the number member 69 takes.
    EXPECT_EQ(InvokeHelper(control.Dispatch(), 233, DISPATCH_METHOD, &r), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(InvokeHelper(control.Dispatch(), 43, DISPATCH_METHOD, &r, {I2(1)}), DISP_E_BADPARAMCOUNT);
    Text notANumber(L"x");
    EXPECT_EQ(InvokeHelper(control.Dispatch(), 69, DISPATCH_METHOD, &r, {notANumber.v}), DISP_E_TYPEMISMATCH);
}

TEST_F(Rqd32ControlTest, PropertiesHaveTheirDefaultsAndChangeRules) {
    Control control(false);
    ASSERT_EQ(control.Created(), S_OK);
    // The index is the DISPID, so entry 0 only fills the place. Colours are COLORREF values with
    // blue in the high byte: 0x80FF00 is blue 0x80, green 0xFF, red 0. True Booleans are -1.
    const long kDefaults[26] = {0,        -1,       0x80FF00, 0x80FF00, 0xFFFF00, 0xFFFF00, 0x004080,
                                0x004080, 0x0080FF, 0x004080, 0x004080, 0x00FFFF, 0x408000, 0xFF0000,
                                -1,       -1,       1,        -1,       0,        -1,       1,
                                0,        -1,       -1,       0xFF0000, 0};
    for (DISPID id = 1; id <= 25; ++id) EXPECT_EQ(control.Get(id), kDefaults[id]) << "DISPID " << id;

    // A mode is asked for first, so that the check of member 62 does not look at an untouched
    // control.
    control.Call(79); // SetModeInsHor
    control.Put(15, I2(-5));
    // Negative levels are not kept as given: -5 reads back as -1.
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
    // TRUE lets the stream free its memory with its last reference.
    ASSERT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    {
        // This control is gone before the next block loads the stream, so the values found there
        // can come only from the stream.
        Control control(false);
        control.Put(1, Bool(false));
        control.Put(3, I4(0x123456));
        control.Put(13, I4(0x00FF00));
        control.Put(15, I2(2));
        control.Put(18, I2(1));
        control.Put(25, Bool(true));
        control.Put(-501, I4(0x0000FF));
        // The size is a CURRENCY, scaled by 10000: 120000 means 12 points.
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
    // DISPID 16 was not set before saving; it shows that a property left at its default comes
    // through as well.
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
        // Save left the position at the end of what it wrote, so the stream is rewound before it
        // is read.
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);
        ASSERT_EQ(persist->Load(stream), S_OK);
        for (auto k : kept) EXPECT_EQ(fresh.Get(k.id), k.value) << "DISPID " << k.id;
        EXPECT_EQ(FontName(fresh.Dispatch()), L"IPAGothic");
        // Returns to the defaults, which differ from the saved values (0x80FF00 against 0x123456,
        // -1 against 2). A refused load that had already taken over some values would therefore
        // show below.
        ASSERT_EQ(persist->InitNew(), S_OK);
        EXPECT_EQ(fresh.Get(3), 0x80FF00);
        EXPECT_EQ(fresh.Get(15), -1);

        // A stream cut short, and one of another kind: refused, defaults kept.
        STATSTG stat{};
        stream->Stat(&stat, STATFLAG_NONAME);
        // The cuts end inside the four-byte length at the front (3), eight bytes after it (12),
        // and one byte before the end.
        for (ULONG cut : {3ul, 12ul, static_cast<ULONG>(stat.cbSize.QuadPart) - 1}) {
            IStream* shortStream = nullptr;
            ::CreateStreamOnHGlobal(nullptr, TRUE, &shortStream);
            // CopyTo moves the source's position as well, so each pass has to start by rewinding
            // it.
            stream->Seek(zero, STREAM_SEEK_SET, nullptr);
            ULARGE_INTEGER n;
            n.QuadPart = cut;
            stream->CopyTo(shortStream, n, nullptr, nullptr);
            shortStream->Seek(zero, STREAM_SEEK_SET, nullptr);
            if (cut > 4) {
                // Keep the claimed length: the image inside is what is short.
                uint32_t claimed = static_cast<uint32_t>(stat.cbSize.QuadPart - 4);
                // Overwrites only the first four bytes. The length leaves itself out: a stream of
                // 100 bytes claims 96, and the cut at 12 leaves only 8 of them.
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

} // namespace
