#include "classlib/COleControl.h"

#include <algorithm>

#include "classlib/AfxResource.h"
#include "classlib/COleObjectFactory.h"
#include "classlib/LayoutScale.h"
#include "classlib/MessagePump.h"

#include <cstring>

// ---- Property persistence ----

namespace {
constexpr char kStreamMagic[4] = {'X', 'Q', 'P', 'X'};
}

void CPropExchange::ExchangeVersion(uint16_t major, uint16_t minor) {
    char magic[4];
    std::memcpy(magic, kStreamMagic, 4);
    uint16_t version[2] = {major, minor};
    if (m_mode == Mode::Reset) return;
    if (m_mode == Mode::Save) {
        m_bytes.append(magic, 4);
        m_bytes.append(reinterpret_cast<const char*>(version), 4);
        return;
    }
    char readMagic[4] = {};
    uint16_t readVersion[2] = {};
    Exchange(readMagic, 4, magic);
    Exchange(readVersion, 4, version);
    if (std::memcmp(readMagic, kStreamMagic, 4) != 0 || readVersion[0] != major) m_ok = false;
}

void CPropExchange::Exchange(void* value, std::size_t size, const void* defaultValue) {
    switch (m_mode) {
    case Mode::Reset:
        std::memcpy(value, defaultValue, size);
        return;
    case Mode::Save:
        m_bytes.append(static_cast<const char*>(value), size);
        return;
    case Mode::Load:
        if (!m_ok || m_bytes.size() - m_read < size) {
            m_ok = false;
            return;
        }
        std::memcpy(value, m_bytes.data() + m_read, size);
        m_read += size;
        return;
    }
}

void CPropExchange::ExchangeText(std::wstring& value, const wchar_t* defaultValue, std::size_t maxChars) {
    if (m_mode == Mode::Reset) {
        value = defaultValue;
        return;
    }
    uint16_t length = static_cast<uint16_t>(std::min(value.size(), maxChars));
    uint16_t zero = 0;
    Exchange(&length, 2, &zero);
    if (m_mode == Mode::Save) {
        m_bytes.append(reinterpret_cast<const char*>(value.data()), length * sizeof(wchar_t));
        return;
    }
    if (!m_ok || length > maxChars || m_bytes.size() - m_read < length * sizeof(wchar_t)) {
        m_ok = false;
        return;
    }
    value.assign(reinterpret_cast<const wchar_t*>(m_bytes.data() + m_read), length);
    m_read += length * sizeof(wchar_t);
}

void PX_Short(CPropExchange* px, const wchar_t*, short& value, short defaultValue) {
    px->Exchange(&value, sizeof value, &defaultValue);
}
void PX_Long(CPropExchange* px, const wchar_t*, long& value, long defaultValue) {
    px->Exchange(&value, sizeof value, &defaultValue);
}
void PX_Bool(CPropExchange* px, const wchar_t*, BOOL& value, BOOL defaultValue) {
    px->Exchange(&value, sizeof value, &defaultValue);
    if (px->IsLoading()) value = value ? TRUE : FALSE;
}
void PX_Color(CPropExchange* px, const wchar_t*, OLE_COLOR& value, OLE_COLOR defaultValue) {
    px->Exchange(&value, sizeof value, &defaultValue);
}

// ---- The connection point of the events ----

class COleControl::ConnectionPoint final : public IConnectionPoint {
public:
    explicit ConnectionPoint(COleControl* owner) : m_owner(owner) {}
    virtual ~ConnectionPoint() {
        for (auto& s : m_sinks) s.sink->Release();
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
            *out = static_cast<IConnectionPoint*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return m_owner->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_owner->Release(); }
    STDMETHODIMP GetConnectionInterface(IID* iid) override {
        if (!iid) return E_POINTER;
        *iid = *m_owner->m_types.events;
        return S_OK;
    }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override {
        if (!out) return E_POINTER;
        *out = static_cast<IConnectionPointContainer*>(m_owner);
        m_owner->AddRef();
        return S_OK;
    }
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        IDispatch* dispatch = nullptr;
        if (FAILED(sink->QueryInterface(*m_owner->m_types.events, reinterpret_cast<void**>(&dispatch))) &&
            FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
            return CONNECT_E_CANNOTCONNECT;
        *cookie = ++m_nextCookie;
        m_sinks.push_back({*cookie, dispatch});
        return S_OK;
    }
    STDMETHODIMP Unadvise(DWORD cookie) override {
        for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
            if (it->cookie == cookie) {
                IDispatch* sink = it->sink;
                m_sinks.erase(it);
                sink->Release();
                return S_OK;
            }
        }
        return CONNECT_E_NOCONNECTION;
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    // Each sink runs before the next; a sink that disconnects during the call is still held until then.
    void Fire(DISPID id, DISPPARAMS* params) {
        std::vector<IDispatch*> sinks;
        for (auto& s : m_sinks) {
            s.sink->AddRef();
            sinks.push_back(s.sink);
        }
        for (IDispatch* sink : sinks) {
            VARIANT result;
            ::VariantInit(&result);
            sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, params, &result, nullptr,
                         nullptr);
            ::VariantClear(&result);
            sink->Release();
        }
    }
    void DisconnectAll() {
        auto sinks = std::move(m_sinks);
        m_sinks.clear();
        for (auto& s : sinks) s.sink->Release();
    }

private:
    struct Sink {
        DWORD cookie;
        IDispatch* sink;
    };
    COleControl* m_owner;
    std::vector<Sink> m_sinks;
    DWORD m_nextCookie = 0;
};

// ---- The object ----

COleControl::COleControl(const COleControlTypes& types)
    : m_types(types), m_connectionPoint(new ConnectionPoint(this)) {
    AfxOleLockApp();
}

COleControl::~COleControl() {
    if (m_hWnd) DestroyWindow();
    delete m_connectionPoint;
    if (m_inPlaceSite) m_inPlaceSite->Release();
    if (m_clientSite) m_clientSite->Release();
    if (m_typeLib) m_typeLib->Release();
    ReleaseFont();
    AfxOleUnlockApp();
}

STDMETHODIMP COleControl::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == *m_types.dispatch)
        *out = static_cast<IDispatch*>(this);
    else if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
        *out = static_cast<IProvideClassInfo2*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *out = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IOleObject)
        *out = static_cast<IOleObject*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)
        *out = static_cast<IOleInPlaceObject*>(this);
    else if (iid == IID_IOleControl)
        *out = static_cast<IOleControl*>(this);
    else if (iid == IID_IPersist || iid == IID_IPersistStreamInit)
        *out = static_cast<IPersistStreamInit*>(this);
    else if (iid == IID_ISpecifyPropertyPages)
        *out = static_cast<ISpecifyPropertyPages*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP COleControl::GetPages(CAUUID* pages) {
    if (!pages) return E_POINTER;
    const std::span<const CLSID> ids = GetPropPageIDs();
    pages->cElems = 0;
    pages->pElems = nullptr;
    if (ids.empty()) return S_OK;
    // The container frees the array with CoTaskMemFree.
    pages->pElems = static_cast<GUID*>(::CoTaskMemAlloc(ids.size() * sizeof(GUID)));
    if (!pages->pElems) return E_OUTOFMEMORY;
    std::copy(ids.begin(), ids.end(), pages->pElems);
    pages->cElems = static_cast<ULONG>(ids.size());
    return S_OK;
}

STDMETHODIMP_(ULONG) COleControl::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&m_refs)); }

STDMETHODIMP_(ULONG) COleControl::Release() {
    LONG refs = ::InterlockedDecrement(&m_refs);
    if (refs == 0) {
        m_refs = 1; // guards against a release during the destruction
        m_connectionPoint->DisconnectAll();
        delete this;
    }
    return static_cast<ULONG>(refs);
}

ITypeLib* COleControl::TypeLib() {
    if (m_typeLib) return m_typeLib;
    // The registered library of this version, else the module's own resource.
    if (FAILED(::LoadRegTypeLib(*m_types.libId, m_types.major, m_types.minor, LOCALE_NEUTRAL, &m_typeLib)))
        m_typeLib = nullptr;
    if (!m_typeLib) {
        std::wstring path(MAX_PATH, L'\0');
        DWORD n = ::GetModuleFileNameW(AfxGetResourceHandle(), path.data(), static_cast<DWORD>(path.size()));
        path.resize(n);
        if (n == 0 || FAILED(::LoadTypeLibEx(path.c_str(), REGKIND_NONE, &m_typeLib))) m_typeLib = nullptr;
    }
    return m_typeLib;
}

STDMETHODIMP COleControl::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
}

STDMETHODIMP COleControl::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    ITypeLib* lib = TypeLib();
    return lib ? lib->GetTypeInfoOfGuid(*m_types.dispatch, info) : TYPE_E_CANTLOADLIBRARY;
}

STDMETHODIMP COleControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    return AfxDispatchGetIDsOfNames(GetDispatchMap(), names, count, ids);
}

STDMETHODIMP COleControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO* excepInfo, UINT* argErr) {
    AfxModuleCallScope scope;
    AddRef(); // a sink may release the control while a member runs
    HRESULT hr =
        AfxDispatchInvoke(GetDispatchMap(), DispatchObject(), id, flags, params, result, excepInfo, argErr);
    Release();
    return hr;
}

STDMETHODIMP COleControl::GetClassInfo(ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    ITypeLib* lib = TypeLib();
    return lib ? lib->GetTypeInfoOfGuid(*m_types.clsid, info) : TYPE_E_CANTLOADLIBRARY;
}

STDMETHODIMP COleControl::GetGUID(DWORD kind, GUID* guid) {
    if (!guid) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = *m_types.events;
    return S_OK;
}

STDMETHODIMP COleControl::EnumConnectionPoints(IEnumConnectionPoints** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP COleControl::FindConnectionPoint(REFIID iid, IConnectionPoint** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != *m_types.events) return CONNECT_E_NOCONNECTION;
    *out = m_connectionPoint;
    AddRef();
    return S_OK;
}

void COleControl::FireEvent(DISPID id, std::initializer_list<VARIANT> args) {
    std::vector<VARIANT> reversed(args.begin(), args.end());
    std::reverse(reversed.begin(), reversed.end());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    AddRef();
    m_connectionPoint->Fire(id, &params);
    Release();
}

// ---- Placing the control ----

STDMETHODIMP COleControl::SetClientSite(IOleClientSite* site) {
    if (m_clientSite) m_clientSite->Release();
    m_clientSite = site;
    if (m_clientSite) m_clientSite->AddRef();
    return S_OK;
}

STDMETHODIMP COleControl::GetClientSite(IOleClientSite** site) {
    if (!site) return E_POINTER;
    *site = m_clientSite;
    if (m_clientSite) m_clientSite->AddRef();
    return S_OK;
}

STDMETHODIMP COleControl::Close(DWORD) {
    InPlaceDeactivate();
    return S_OK;
}

STDMETHODIMP COleControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT rect) {
    if (site && site != m_clientSite) SetClientSite(site);
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
        return InPlaceActivate(parent, rect);
    case OLEIVERB_HIDE:
        if (m_hWnd) ShowWindow(SW_HIDE);
        return S_OK;
    default:
        return OLEOBJ_S_INVALIDVERB;
    }
}

const wchar_t* COleControl::ControlWindowClass() {
    return RegisterClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
}

HRESULT COleControl::InPlaceActivate(HWND parent, LPCRECT rect) {
    AfxModuleCallScope scope;
    if (m_hWnd) {
        ShowWindow(SW_SHOW);
        return S_OK;
    }
    if (!m_clientSite) return E_UNEXPECTED;
    if (!m_inPlaceSite &&
        FAILED(m_clientSite->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&m_inPlaceSite))))
        return E_NOINTERFACE;
    if (m_inPlaceSite->CanInPlaceActivate() != S_OK) return E_FAIL;
    m_inPlaceSite->OnInPlaceActivate();
    m_inPlaceActive = true;
    HWND siteWindow = nullptr;
    if (FAILED(m_inPlaceSite->GetWindow(&siteWindow)) || !siteWindow) siteWindow = parent;
    RECT position = rect ? *rect : RECT{0, 0, 320, 240};
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    RECT pos{}, clip{};
    OLEINPLACEFRAMEINFO frameInfo{sizeof frameInfo};
    if (SUCCEEDED(m_inPlaceSite->GetWindowContext(&frame, &document, &pos, &clip, &frameInfo))) {
        if (!rect) position = pos;
        if (frame) frame->Release();
        if (document) document->Release();
    }
    if (!CreateEx(0, ControlWindowClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  position, CWnd::FromHandle(siteWindow), 0)) {
        m_inPlaceSite->OnInPlaceDeactivate();
        m_inPlaceActive = false;
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP COleControl::InPlaceDeactivate() {
    AfxModuleCallScope scope;
    if (m_hWnd) DestroyWindow();
    if (m_inPlaceActive && m_inPlaceSite) m_inPlaceSite->OnInPlaceDeactivate();
    m_inPlaceActive = false;
    if (m_inPlaceSite) {
        m_inPlaceSite->Release();
        m_inPlaceSite = nullptr;
    }
    return S_OK;
}

STDMETHODIMP COleControl::GetUserClassID(CLSID* clsid) { return GetClassID(clsid); }

STDMETHODIMP COleControl::SetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    m_extent = *size;
    return S_OK;
}

STDMETHODIMP COleControl::GetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    *size = m_extent;
    return S_OK;
}

STDMETHODIMP COleControl::GetMiscStatus(DWORD, DWORD* status) {
    if (!status) return E_POINTER;
    *status = GetMiscStatusBits();
    return S_OK;
}

STDMETHODIMP COleControl::GetWindow(HWND* hwnd) {
    if (!hwnd) return E_POINTER;
    *hwnd = m_hWnd;
    return m_hWnd ? S_OK : E_FAIL;
}

STDMETHODIMP COleControl::SetObjectRects(LPCRECT position, LPCRECT) {
    if (!position) return E_POINTER;
    if (m_hWnd) MoveWindow(*position);
    return S_OK;
}

STDMETHODIMP COleControl::GetControlInfo(CONTROLINFO* info) {
    if (!info) return E_POINTER;
    info->cb = sizeof *info;
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

// ---- Persistence ----

STDMETHODIMP COleControl::GetClassID(CLSID* clsid) {
    if (!clsid) return E_POINTER;
    *clsid = *m_types.clsid;
    return S_OK;
}

void COleControl::DoPropExchange(CPropExchange* px) {
    px->ExchangeVersion(m_types.major, m_types.minor);
    PX_Color(px, L"BackColor", m_backColor, 0x80000000 | COLOR_WINDOW);
    PX_Color(px, L"ForeColor", m_foreColor, 0x80000000 | COLOR_WINDOWTEXT);
    PX_Short(px, L"BorderStyle", m_borderStyle, 0);
    px->ExchangeText(m_fontName, L"MS UI Gothic", LF_FACESIZE - 1);
    PX_Long(px, L"FontPoints", m_fontPoints, 9);
    PX_Short(px, L"FontWeight", m_fontWeight, FW_NORMAL);
    if (px->IsLoading()) ReleaseFont();
}

void COleControl::OnResetState() {
    CPropExchange px(CPropExchange::Mode::Reset);
    DoPropExchange(&px);
    ReleaseFont();
}

// The stream holds a 32-bit length and the property image; a stream that is short, foreign or of another
// major version is refused and every property keeps its default.
STDMETHODIMP COleControl::Load(IStream* stream) {
    AfxModuleCallScope scope;
    if (!stream) return E_POINTER;
    OnResetState();
    uint32_t size = 0;
    ULONG got = 0;
    if (FAILED(stream->Read(&size, 4, &got)) || got != 4 || size > 1u << 20) return E_FAIL;
    std::string bytes(size, '\0');
    if (size && (FAILED(stream->Read(bytes.data(), size, &got)) || got != size)) return E_FAIL;
    CPropExchange px(CPropExchange::Mode::Load, std::move(bytes));
    try {
        DoPropExchange(&px);
    } catch (...) {
        OnResetState();
        return E_FAIL;
    }
    if (!px.Ok()) {
        OnResetState();
        return E_FAIL;
    }
    m_modified = false;
    InvalidateControl();
    return S_OK;
}

STDMETHODIMP COleControl::Save(IStream* stream, BOOL clearDirty) {
    if (!stream) return E_POINTER;
    CPropExchange px(CPropExchange::Mode::Save);
    DoPropExchange(&px);
    uint32_t size = static_cast<uint32_t>(px.Bytes().size());
    ULONG written = 0;
    if (FAILED(stream->Write(&size, 4, &written)) || written != 4) return STG_E_CANTSAVE;
    if (FAILED(stream->Write(px.Bytes().data(), size, &written)) || written != size) return STG_E_CANTSAVE;
    if (clearDirty) m_modified = false;
    return S_OK;
}

STDMETHODIMP COleControl::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size) return E_POINTER;
    CPropExchange px(CPropExchange::Mode::Save);
    DoPropExchange(&px);
    size->QuadPart = px.Bytes().size() + 4;
    return S_OK;
}

STDMETHODIMP COleControl::InitNew() {
    AfxModuleCallScope scope;
    OnResetState();
    m_modified = false;
    return S_OK;
}

// ---- Stock events ----

void COleControl::FireClick() { FireEvent(DISPID_CLICK); }

void COleControl::OnLButtonDown(UINT flags, CPoint point) {
    m_leftPressed = true;
    CWnd::OnLButtonDown(flags, point);
}

void COleControl::OnLButtonUp(UINT flags, CPoint point) {
    CWnd::OnLButtonUp(flags, point);
    if (!m_leftPressed) return;
    m_leftPressed = false;
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) FireClick();
}

// ---- Drawing and stock properties ----

void COleControl::InvalidateControl(bool erase) {
    if (m_hWnd) Invalidate(erase);
}

void COleControl::OnPaint() {
    CPaintDC dc(this);
    CRect bounds;
    GetClientRect(&bounds);
    OnDraw(&dc, bounds, CRect(dc.m_ps.rcPaint));
}

COLORREF COleControl::TranslateColor(OLE_COLOR color) const {
    COLORREF out = 0;
    if (FAILED(::OleTranslateColor(color, nullptr, &out))) return 0;
    return out;
}

void COleControl::ReleaseFont() {
    if (m_font) ::DeleteObject(m_font);
    m_font = nullptr;
}

HFONT COleControl::GetStockFontHandle() {
    if (m_font) return m_font;
    LOGFONTW lf{};
    // The control draws into cells sized in pixels: its points convert at the layout scale.
    lf.lfHeight = -LayoutFontHeight(static_cast<int>(m_fontPoints) * 10);
    lf.lfWeight = m_fontWeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, m_fontName.c_str(), LF_FACESIZE - 1);
    m_font = ::CreateFontIndirectW(&lf);
    return m_font;
}

HGDIOBJ COleControl::SelectStockFont(CDC* dc) { return dc->SelectObject(GetStockFontHandle()); }

void COleControl::SetBackColorProp(long color) {
    m_backColor = static_cast<OLE_COLOR>(color);
    SetModifiedFlag();
    InvalidateControl();
}

void COleControl::SetForeColorProp(long color) {
    m_foreColor = static_cast<OLE_COLOR>(color);
    SetModifiedFlag();
    InvalidateControl();
}

void COleControl::SetBorderStyleProp(short style) {
    m_borderStyle = style ? 1 : 0;
    SetModifiedFlag();
    InvalidateControl();
}

IDispatch* COleControl::GetFontProp() {
    FONTDESC desc{sizeof desc};
    desc.lpstrName = const_cast<LPOLESTR>(m_fontName.c_str());
    desc.cySize.int64 = static_cast<LONGLONG>(m_fontPoints) * 10000;
    desc.sWeight = m_fontWeight;
    desc.sCharset = DEFAULT_CHARSET;
    IDispatch* font = nullptr;
    if (FAILED(::OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&font))))
        return nullptr;
    return font; // the caller owns the reference
}

void COleControl::SetFontProp(IDispatch* fontDispatch) {
    if (!fontDispatch) return;
    IFont* font = nullptr;
    if (FAILED(fontDispatch->QueryInterface(IID_IFont, reinterpret_cast<void**>(&font)))) return;
    BSTR name = nullptr;
    CY size{};
    short weight = FW_NORMAL;
    if (SUCCEEDED(font->get_Name(&name)) && name)
        m_fontName.assign(name, std::min<std::size_t>(::SysStringLen(name), LF_FACESIZE - 1));
    ::SysFreeString(name);
    if (SUCCEEDED(font->get_Size(&size))) m_fontPoints = static_cast<long>(size.int64 / 10000);
    if (SUCCEEDED(font->get_Weight(&weight))) m_fontWeight = weight;
    font->Release();
    ReleaseFont();
    SetModifiedFlag();
    OnFontChanged();
}
