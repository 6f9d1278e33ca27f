// The base of an ActiveX control: one COM object that is also the control's window. It answers
// IDispatch from the derived class's member table (AfxDispatch.h), describes itself by its type library
// (IProvideClassInfo2), raises events through one connection point whose sinks run synchronously, is
// placed in a container's window by in-place activation (IOleObject, IOleInPlaceObject, IOleControl)
// keeps its properties in a stream (IPersistStreamInit, through DoPropExchange) and names its property
// pages (ISpecifyPropertyPages).
//
// Every member works without a window as well: a script host creates the control and never activates it.
#pragma once
#include "classlib/AfxDispatch.h"
#include "classlib/CWnd.h"

#include <ocidl.h>
#include <olectl.h>

#include <span>
#include <string>
#include <vector>

// Property persistence: one pass over the properties in a fixed order that reads them from a stream
// image, writes them to one, or sets every default.
class CPropExchange {
public:
    enum class Mode { Load, Save, Reset };
    explicit CPropExchange(Mode mode, std::string bytes = {}) : m_mode(mode), m_bytes(std::move(bytes)) {}

    bool IsLoading() const { return m_mode == Mode::Load; }
    Mode GetMode() const { return m_mode; }
    // False once a load has run past the end of the stream image.
    bool Ok() const { return m_ok; }
    const std::string& Bytes() const { return m_bytes; }

    // Version of the property set: written on save; a load with another major version fails.
    void ExchangeVersion(uint16_t major, uint16_t minor);
    void Exchange(void* value, std::size_t size, const void* defaultValue);
    void ExchangeText(std::wstring& value, const wchar_t* defaultValue, std::size_t maxChars);

private:
    Mode m_mode;
    std::string m_bytes;
    std::size_t m_read = 0;
    bool m_ok = true;
};

void PX_Short(CPropExchange* px, const wchar_t* name, short& value, short defaultValue);
void PX_Long(CPropExchange* px, const wchar_t* name, long& value, long defaultValue);
void PX_Bool(CPropExchange* px, const wchar_t* name, BOOL& value, BOOL defaultValue);
void PX_Color(CPropExchange* px, const wchar_t* name, OLE_COLOR& value, OLE_COLOR defaultValue);

struct COleControlTypes {
    const CLSID* clsid;
    const IID* dispatch;
    const IID* events;
    const GUID* libId;
    WORD major; // type library version
    WORD minor;
};

class COleControl : public CWnd,
                    public IDispatch,
                    public IProvideClassInfo2,
                    public IConnectionPointContainer,
                    public IOleObject,
                    public IOleInPlaceObject,
                    public IOleControl,
                    public IPersistStreamInit,
                    public ISpecifyPropertyPages {
public:
    explicit COleControl(const COleControlTypes& types);
    ~COleControl() override;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excepInfo, UINT* argErr) override;
    // IProvideClassInfo2
    STDMETHODIMP GetClassInfo(ITypeInfo** info) override;
    STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override;
    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override;
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;
    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD saveOption) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT rect) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* clsid) override;
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return OLE_S_USEREG; }
    STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP Unadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }
    // IOleWindow, IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* hwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override { return S_OK; }
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }
    // IOleControl
    STDMETHODIMP GetControlInfo(CONTROLINFO* info) override;
    STDMETHODIMP OnMnemonic(MSG*) override { return E_NOTIMPL; }
    STDMETHODIMP OnAmbientPropertyChange(DISPID) override { return S_OK; }
    STDMETHODIMP FreezeEvents(BOOL) override { return S_OK; }
    // IPersist, IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    STDMETHODIMP IsDirty() override { return m_modified ? S_OK : S_FALSE; }
    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
    STDMETHODIMP InitNew() override;
    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pages) override;

    // Raises an event to every connected sink and returns when each has run. Arguments are given first
    // to last.
    void FireEvent(DISPID id, std::initializer_list<VARIANT> args = {});

    // The stock Click event.
    void FireClick();

    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    bool IsModified() const { return m_modified; }
    // Invalidates the window when there is one.
    void InvalidateControl(bool erase = true);

    // Stock properties.
    OLE_COLOR GetBackColor() const { return m_backColor; }
    OLE_COLOR GetForeColor() const { return m_foreColor; }
    COLORREF TranslateColor(OLE_COLOR color) const;
    // The stock font as a GDI font (owned by the control).
    HFONT GetStockFontHandle();
    HGDIOBJ SelectStockFont(CDC* dc);

protected:
    virtual std::span<const DispMember> GetDispatchMap() const = 0;
    // The object the member table's functions are called on (the most derived class).
    virtual void* DispatchObject() = 0;
    // Every property in a fixed order; the base exchanges the stock properties.
    virtual void DoPropExchange(CPropExchange* px);
    // Every property back to its default.
    virtual void OnResetState();
    virtual DWORD GetMiscStatusBits() const { return 0; }
    // The control's property pages in the order a container shows them.
    virtual std::span<const CLSID> GetPropPageIDs() const { return {}; }
    virtual void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) {}
    virtual void OnFontChanged() { InvalidateControl(); }
    virtual const wchar_t* ControlWindowClass();

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    // Base handling of the left button: a press and then a release inside the client area raise the stock
    // Click event. A double click's own release does not (its press comes as WM_LBUTTONDBLCLK).
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void PostNcDestroy() override {}

    ITypeLib* TypeLib();

    // Stock property members for the derived member table.
    long GetBackColorProp() { return static_cast<long>(m_backColor); }
    void SetBackColorProp(long color);
    long GetForeColorProp() { return static_cast<long>(m_foreColor); }
    void SetForeColorProp(long color);
    short GetBorderStyleProp() { return m_borderStyle; }
    void SetBorderStyleProp(short style);
    IDispatch* GetFontProp();
    void SetFontProp(IDispatch* font);

    IOleClientSite* m_clientSite = nullptr;
    IOleInPlaceSite* m_inPlaceSite = nullptr;
    bool m_inPlaceActive = false;

private:
    class ConnectionPoint;
    friend class ConnectionPoint;

    HRESULT InPlaceActivate(HWND parent, LPCRECT rect);
    void ReleaseFont();

    COleControlTypes m_types;
    LONG m_refs = 0;
    ITypeLib* m_typeLib = nullptr;
    ConnectionPoint* m_connectionPoint;
    bool m_modified = false;
    bool m_leftPressed = false;
    SIZEL m_extent{8467, 6350}; // HIMETRIC of 320 by 240 pixels at 96 dpi

    OLE_COLOR m_backColor = 0x80000000 | COLOR_WINDOW;
    OLE_COLOR m_foreColor = 0x80000000 | COLOR_WINDOWTEXT;
    short m_borderStyle = 0;
    std::wstring m_fontName = L"MS UI Gothic";
    long m_fontPoints = 9;
    short m_fontWeight = FW_NORMAL;
    HFONT m_font = nullptr;
};
