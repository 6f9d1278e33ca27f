#include "classlib/COlePropertyPage.h"

#include "classlib/AfxResource.h"
#include "classlib/CDialog.h"
#include "classlib/COleObjectFactory.h"
#include "classlib/DialogLayout.h"

#include <oleauto.h>

namespace {

HRESULT CallProperty(IDispatch* object, const wchar_t* name, WORD flags, DISPPARAMS* params,
                     VARIANT* result) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, params, result, nullptr, nullptr);
}

} // namespace

COlePropertyPage::COlePropertyPage(UINT templateId, UINT captionId)
    : CDialog(templateId), m_captionId(captionId) {
    AfxOleLockApp();
}

COlePropertyPage::~COlePropertyPage() {
    if (m_hWnd) DestroyWindow();
    ReleaseObjects();
    if (m_site) m_site->Release();
    AfxOleUnlockApp();
}

STDMETHODIMP COlePropertyPage::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IPropertyPage) {
        *out = static_cast<IPropertyPage*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COlePropertyPage::AddRef() {
    return static_cast<ULONG>(::InterlockedIncrement(&m_refs));
}

STDMETHODIMP_(ULONG) COlePropertyPage::Release() {
    LONG refs = ::InterlockedDecrement(&m_refs);
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
}

STDMETHODIMP COlePropertyPage::SetPageSite(IPropertyPageSite* site) {
    if (site && m_site) return E_UNEXPECTED;
    if (m_site) m_site->Release();
    m_site = site;
    if (m_site) m_site->AddRef();
    return S_OK;
}

STDMETHODIMP COlePropertyPage::Activate(HWND parent, LPCRECT rect, BOOL) {
    if (m_hWnd) return E_UNEXPECTED;
    if (!parent || !rect) return E_POINTER;
    m_filling = true;
    // The template is a child dialog; its initialisation reads the objects' properties.
    bool created = Create(m_templateId, CWnd::FromHandle(parent));
    m_pParentWnd = nullptr; // a temporary object of the container's window
    m_filling = false;
    if (!created) return E_OUTOFMEMORY;
    ::SetWindowPos(m_hWnd, nullptr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    m_dirty = false;
    return S_OK;
}

STDMETHODIMP COlePropertyPage::Deactivate() {
    if (!m_hWnd) return E_UNEXPECTED;
    DestroyWindow();
    return S_OK;
}

STDMETHODIMP COlePropertyPage::GetPageInfo(PROPPAGEINFO* info) {
    if (!info) return E_POINTER;
    wchar_t caption[128] = {};
    ::LoadStringW(AfxGetResourceHandle(), m_captionId, caption, 128);
    const size_t bytes = (wcslen(caption) + 1) * sizeof(wchar_t);
    info->pszTitle = static_cast<LPOLESTR>(::CoTaskMemAlloc(bytes));
    if (!info->pszTitle) return E_OUTOFMEMORY;
    memcpy(info->pszTitle, caption, bytes);
    // The template's size in pixels, as the frame lays its pages out.
    info->size = {0, 0};
    if (HWND probe = AfxCreateDialog(m_templateId, ::GetDesktopWindow(), AfxDlgProc, 0)) {
        RECT rc{};
        ::GetWindowRect(probe, &rc);
        info->size = {rc.right - rc.left, rc.bottom - rc.top};
        ::DestroyWindow(probe);
    }
    info->pszDocString = nullptr;
    info->pszHelpFile = nullptr;
    info->dwHelpContext = 0;
    return S_OK;
}

STDMETHODIMP COlePropertyPage::SetObjects(ULONG count, IUnknown** objects) {
    if (count && !objects) return E_POINTER;
    ReleaseObjects();
    for (ULONG i = 0; i < count; ++i) {
        IDispatch* object = nullptr;
        if (objects[i] &&
            SUCCEEDED(objects[i]->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&object))))
            m_objects.push_back(object);
    }
    return S_OK;
}

STDMETHODIMP COlePropertyPage::Show(UINT command) {
    if (!m_hWnd) return E_UNEXPECTED;
    ShowWindow(static_cast<int>(command));
    return S_OK;
}

STDMETHODIMP COlePropertyPage::Move(LPCRECT rect) {
    if (!rect) return E_POINTER;
    if (!m_hWnd) return E_UNEXPECTED;
    ::SetWindowPos(m_hWnd, nullptr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    return S_OK;
}

STDMETHODIMP COlePropertyPage::IsPageDirty() { return m_dirty ? S_OK : S_FALSE; }

STDMETHODIMP COlePropertyPage::Apply() {
    if (!m_hWnd) return S_OK;
    m_writes.clear();
    if (!UpdateData(true)) {
        m_writes.clear();
        return E_FAIL;
    }
    for (const Write& w : m_writes) {
        VARIANT value = w.value();
        for (IDispatch* object : m_objects) {
            VARIANT current;
            ::VariantInit(&current);
            DISPPARAMS none{};
            bool same =
                SUCCEEDED(CallProperty(object, w.name.c_str(), DISPATCH_PROPERTYGET, &none, &current)) &&
                ::VarCmp(&current, &value, LOCALE_USER_DEFAULT, 0) == static_cast<HRESULT>(VARCMP_EQ);
            ::VariantClear(&current);
            if (!same) SetProperty(object, w.name.c_str(), value);
        }
        ::VariantClear(&value);
    }
    m_writes.clear();
    SetModifiedFlag(false);
    return S_OK;
}

STDMETHODIMP COlePropertyPage::TranslateAccelerator(MSG* msg) {
    if (!msg || !m_hWnd) return S_FALSE;
    return FilterDialogKeys(msg) ? S_OK : S_FALSE;
}

void COlePropertyPage::SetModifiedFlag(bool modified) {
    const bool changed = m_dirty != modified;
    m_dirty = modified;
    if (changed && m_site) m_site->OnStatusChange(modified ? PROPPAGESTATUS_DIRTY : PROPPAGESTATUS_CLEAN);
}

bool COlePropertyPage::GetProperty(const wchar_t* name, VARTYPE type, VARIANT* value) {
    ::VariantInit(value);
    if (m_objects.empty()) return false;
    DISPPARAMS none{};
    VARIANT result;
    ::VariantInit(&result);
    if (FAILED(CallProperty(m_objects.front(), name, DISPATCH_PROPERTYGET, &none, &result))) return false;
    HRESULT hr = ::VariantChangeType(value, &result, 0, type);
    ::VariantClear(&result);
    return SUCCEEDED(hr);
}

void COlePropertyPage::QueuePropertyWrite(const wchar_t* name, std::function<VARIANT()> value) {
    m_writes.push_back({name, std::move(value)});
}

bool COlePropertyPage::SetProperty(IDispatch* object, const wchar_t* name, VARIANT value) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    return SUCCEEDED(CallProperty(object, name, DISPATCH_PROPERTYPUT, &params, nullptr));
}

BOOL COlePropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const WORD code = HIWORD(wParam);
    if (!m_filling && lParam &&
        (code == EN_CHANGE || code == BN_CLICKED || code == CBN_SELCHANGE || code == LBN_SELCHANGE))
        SetModifiedFlag(true);
    return CDialog::OnCommand(wParam, lParam);
}

void COlePropertyPage::ReleaseObjects() {
    for (IDispatch* object : m_objects) object->Release();
    m_objects.clear();
}

// ---- Property-page exchange ----

namespace {

// Values travel in the property's own type (VT_I2, VT_I4, VT_UI4, VT_BOOL); the member holds the number,
// 1 for a ticked box.
template <class T> void Exchange(CDataExchange* dx, T& member, const wchar_t* property, VARTYPE type) {
    auto* page = dynamic_cast<COlePropertyPage*>(dx->m_pDlgWnd);
    if (!page) return;
    if (!dx->m_bSaveAndValidate) {
        VARIANT value;
        if (page->GetProperty(property, type, &value) &&
            SUCCEEDED(::VariantChangeType(&value, &value, 0, VT_I8)))
            member = static_cast<T>(type == VT_BOOL ? value.llVal != 0 : value.llVal);
        ::VariantClear(&value);
        return;
    }
    T* bound = &member;
    page->QueuePropertyWrite(property, [bound, type] {
        VARIANT value;
        ::VariantInit(&value);
        value.vt = VT_I8;
        value.llVal = static_cast<LONGLONG>(*bound);
        ::VariantChangeType(&value, &value, 0, type);
        return value;
    });
}

} // namespace

void DDP_Text(CDataExchange* dx, int, short& member, const wchar_t* property) {
    Exchange(dx, member, property, VT_I2);
}
void DDP_Text(CDataExchange* dx, int, int& member, const wchar_t* property) {
    Exchange(dx, member, property, VT_I4);
}
void DDP_Text(CDataExchange* dx, int, UINT& member, const wchar_t* property) {
    Exchange(dx, member, property, VT_UI4);
}
void DDP_Check(CDataExchange* dx, int, int& member, const wchar_t* property) {
    Exchange(dx, member, property, VT_BOOL);
}
void DDP_CBIndex(CDataExchange* dx, int, int& member, const wchar_t* property) {
    Exchange(dx, member, property, VT_I4);
}
