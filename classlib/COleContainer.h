// The container side of ActiveX, as far as a host of one control needs it: a site that creates the
// control, gives it a fresh property set and activates it in place in a window; a sink that receives the
// control's events; and InvokeHelper, a call of a dispatch member by DISPID.
#pragma once
#include "classlib/AfxWin.h"

#include <ocidl.h>
#include <ole2.h>

#include <functional>
#include <initializer_list>

// Initialises COM and OLE for the user-interface thread (uninitialised when the program ends); FALSE when
// that fails.
BOOL AfxOleInit();

class COleControlSite : public IOleClientSite, public IOleInPlaceSite {
public:
    COleControlSite() = default;
    virtual ~COleControlSite();
    COleControlSite(const COleControlSite&) = delete;
    COleControlSite& operator=(const COleControlSite&) = delete;

    // Creates the control (InitNew) and, with a parent window, activates it in place at rect.
    HRESULT CreateControl(const CLSID& clsid, HWND parent, const RECT& rect);
    // Closes and releases the control.
    void DestroyControl();

    IDispatch* Dispatch() const { return m_dispatch; }
    IUnknown* Control() const { return m_object; }
    HWND ControlWindow() const;

    // IUnknown: the site is owned by its creator; references do not end it.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer** out) override;
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleWindow, IOleInPlaceSite
    STDMETHODIMP GetWindow(HWND* hwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

private:
    IUnknown* m_object = nullptr;
    IDispatch* m_dispatch = nullptr;
    HWND m_parent = nullptr;
    RECT m_rect{};
};

// Receives the events of one source interface; every event reaches the handler with its DISPID and its
// arguments (last first, as IDispatch::Invoke gets them).
class CEventSink : public IDispatch {
public:
    using Handler = std::function<void(DISPID, DISPPARAMS*)>;
    explicit CEventSink(Handler handler) : m_handler(std::move(handler)) {}
    virtual ~CEventSink() { Disconnect(); }
    CEventSink(const CEventSink&) = delete;
    CEventSink& operator=(const CEventSink&) = delete;

    HRESULT Connect(IUnknown* source, const IID& events);
    void Disconnect();

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                        UINT*) override;

private:
    Handler m_handler;
    IID m_events{};
    IConnectionPoint* m_point = nullptr;
    DWORD m_cookie = 0;
};

// Calls member `id` of `object` with `flags` (DISPATCH_METHOD, DISPATCH_PROPERTYGET or PUT) and the
// arguments first to last; the result goes to `result` when given. Returns the call's HRESULT.
HRESULT InvokeHelper(IDispatch* object, DISPID id, WORD flags, VARIANT* result,
                     std::initializer_list<VARIANT> args = {});
