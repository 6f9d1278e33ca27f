#include "classlib/COleContainer.h"

#include <algorithm>
#include <vector>

BOOL AfxOleInit() {
    struct OleSession {
        bool ok = SUCCEEDED(::OleInitialize(nullptr));
        ~OleSession() {
            if (ok) ::OleUninitialize();
        }
    };
    static OleSession session;
    return session.ok ? TRUE : FALSE;
}

COleControlSite::~COleControlSite() { DestroyControl(); }

HRESULT COleControlSite::CreateControl(const CLSID& clsid, HWND parent, const RECT& rect) {
    DestroyControl();
    m_parent = parent;
    m_rect = rect;
    HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                    reinterpret_cast<void**>(&m_object));
    if (FAILED(hr)) return hr;
    m_object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_dispatch));
    IOleObject* ole = nullptr;
    if (SUCCEEDED(m_object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)))) {
        ole->SetClientSite(this);
        ole->Release();
    }
    IPersistStreamInit* persist = nullptr;
    if (SUCCEEDED(m_object->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) {
        persist->InitNew();
        persist->Release();
    }
    if (parent && SUCCEEDED(m_object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)))) {
        hr = ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, parent, &m_rect);
        ole->Release();
    }
    return hr;
}

void COleControlSite::DestroyControl() {
    if (!m_object) return;
    IOleObject* ole = nullptr;
    if (SUCCEEDED(m_object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)))) {
        ole->Close(OLECLOSE_NOSAVE);
        ole->SetClientSite(nullptr);
        ole->Release();
    }
    if (m_dispatch) m_dispatch->Release();
    m_dispatch = nullptr;
    m_object->Release();
    m_object = nullptr;
}

HWND COleControlSite::ControlWindow() const {
    HWND hwnd = nullptr;
    IOleInPlaceObject* inPlace = nullptr;
    if (m_object &&
        SUCCEEDED(m_object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
        inPlace->GetWindow(&hwnd);
        inPlace->Release();
    }
    return hwnd;
}

STDMETHODIMP COleControlSite::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        *out = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        *out = static_cast<IOleInPlaceSite*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

STDMETHODIMP COleControlSite::GetContainer(IOleContainer** out) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP COleControlSite::GetWindow(HWND* hwnd) {
    if (!hwnd) return E_POINTER;
    *hwnd = m_parent;
    return m_parent ? S_OK : E_FAIL;
}

STDMETHODIMP COleControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                               LPRECT pos, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    if (frame) *frame = nullptr;
    if (doc) *doc = nullptr;
    if (pos) *pos = m_rect;
    if (clip) *clip = m_rect;
    if (info) {
        info->fMDIApp = FALSE;
        info->hwndFrame = m_parent;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

HRESULT CEventSink::Connect(IUnknown* source, const IID& events) {
    Disconnect();
    if (!source) return E_POINTER;
    IConnectionPointContainer* container = nullptr;
    HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    if (FAILED(hr)) return hr;
    hr = container->FindConnectionPoint(events, &m_point);
    container->Release();
    if (FAILED(hr)) return hr;
    m_events = events;
    hr = m_point->Advise(static_cast<IDispatch*>(this), &m_cookie);
    if (FAILED(hr)) {
        m_point->Release();
        m_point = nullptr;
    }
    return hr;
}

void CEventSink::Disconnect() {
    if (!m_point) return;
    m_point->Unadvise(m_cookie);
    m_point->Release();
    m_point = nullptr;
}

STDMETHODIMP CEventSink::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || (m_point && iid == m_events)) {
        *out = static_cast<IDispatch*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CEventSink::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP CEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                UINT*) {
    if (m_handler) m_handler(id, params);
    return S_OK;
}

HRESULT InvokeHelper(IDispatch* object, DISPID id, WORD flags, VARIANT* result,
                     std::initializer_list<VARIANT> args) {
    if (!object) return E_POINTER;
    std::vector<VARIANT> reversed(args.begin(), args.end());
    std::reverse(reversed.begin(), reversed.end());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    VARIANT local;
    ::VariantInit(&local);
    HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result ? result : &local,
                                nullptr, nullptr);
    ::VariantClear(&local);
    return hr;
}
