#include "classlib/COleObjectFactory.h"

#include <oleauto.h>

#include <atomic>
#include <string>

namespace {
std::atomic<long> g_locks{0};
COleObjectFactory* g_factories = nullptr;

std::wstring ModulePath(HINSTANCE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool SetValue(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY k;
    if (::RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS)
        return false;
    LONG r = ::RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(k);
    return r == ERROR_SUCCESS;
}

bool DeleteTree(HKEY root, const std::wstring& key) {
    LONG r = ::RegDeleteTreeW(root, key.c_str());
    if (r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND) {
        r = ::RegDeleteKeyW(root, key.c_str());
        return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
    }
    return false;
}
} // namespace

std::wstring AfxGuidText(const GUID& guid) {
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    return text;
}

void AfxOleLockApp() { ++g_locks; }
void AfxOleUnlockApp() { --g_locks; }
HRESULT AfxDllCanUnloadNow() { return g_locks == 0 ? S_OK : S_FALSE; }

COleObjectFactory::COleObjectFactory(const CLSID& clsid, std::function<IUnknown*()> create,
                                     std::function<bool(bool)> registry)
    : m_clsid(clsid), m_create(std::move(create)), m_registry(std::move(registry)), m_next(g_factories) {
    g_factories = this;
}

COleObjectFactory::~COleObjectFactory() {
    for (COleObjectFactory** p = &g_factories; *p; p = &(*p)->m_next) {
        if (*p == this) {
            *p = m_next;
            break;
        }
    }
}

// The factories are static objects of the module: their references only keep the module loaded.
STDMETHODIMP COleObjectFactory::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}
STDMETHODIMP_(ULONG) COleObjectFactory::AddRef() {
    AfxOleLockApp();
    return 2;
}
STDMETHODIMP_(ULONG) COleObjectFactory::Release() {
    AfxOleUnlockApp();
    return 1;
}

STDMETHODIMP COleObjectFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* object = nullptr;
    try {
        object = m_create();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    if (!object) return E_OUTOFMEMORY;
    object->AddRef();
    HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
}

STDMETHODIMP COleObjectFactory::LockServer(BOOL lock) {
    if (lock)
        AfxOleLockApp();
    else
        AfxOleUnlockApp();
    return S_OK;
}

bool COleObjectFactory::UpdateRegistryAll(bool registering) {
    bool ok = true;
    for (COleObjectFactory* f = g_factories; f; f = f->m_next)
        if (f->m_registry && !f->m_registry(registering)) ok = false;
    return ok;
}

HRESULT COleObjectFactory::GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    for (COleObjectFactory* f = g_factories; f; f = f->m_next)
        if (f->m_clsid == clsid) return f->QueryInterface(iid, out);
    return CLASS_E_CLASSNOTAVAILABLE;
}

bool AfxOleRegisterControlClass(HINSTANCE module, const AfxControlRegistration& r, bool registering) {
    const std::wstring clsid = AfxGuidText(*r.clsid);
    const std::wstring key = L"CLSID\\" + clsid;
    if (!registering) {
        bool ok = DeleteTree(HKEY_CLASSES_ROOT, key);
        return DeleteTree(HKEY_CLASSES_ROOT, r.progId) && ok;
    }
    const std::wstring path = ModulePath(module);
    if (path.empty()) return false;
    return SetValue(HKEY_CLASSES_ROOT, key, nullptr, r.typeName) &&
           SetValue(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", nullptr, path) &&
           SetValue(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
           SetValue(HKEY_CLASSES_ROOT, key + L"\\ProgID", nullptr, r.progId) &&
           SetValue(HKEY_CLASSES_ROOT, key + L"\\Control", nullptr, L"") &&
           SetValue(HKEY_CLASSES_ROOT, key + L"\\ToolboxBitmap32", nullptr,
                    path + L", " + std::to_wstring(r.toolboxBitmapId)) &&
           SetValue(HKEY_CLASSES_ROOT, key + L"\\MiscStatus", nullptr, L"0") &&
           SetValue(HKEY_CLASSES_ROOT, key + L"\\MiscStatus\\1", nullptr, std::to_wstring(r.miscStatus)) &&
           SetValue(HKEY_CLASSES_ROOT, key + L"\\TypeLib", nullptr, AfxGuidText(*r.libId)) &&
           SetValue(HKEY_CLASSES_ROOT, key + L"\\Version", nullptr, r.typeLibVersion) &&
           SetValue(HKEY_CLASSES_ROOT, r.progId, nullptr, r.typeName) &&
           SetValue(HKEY_CLASSES_ROOT, std::wstring(r.progId) + L"\\CLSID", nullptr, clsid);
}

bool AfxOleRegisterPropertyPageClass(HINSTANCE module, const CLSID& clsid, const wchar_t* typeName,
                                     bool registering) {
    const std::wstring key = L"CLSID\\" + AfxGuidText(clsid);
    if (!registering) return DeleteTree(HKEY_CLASSES_ROOT, key);
    const std::wstring path = ModulePath(module);
    if (path.empty()) return false;
    return SetValue(HKEY_CLASSES_ROOT, key, nullptr, typeName) &&
           SetValue(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", nullptr, path) &&
           SetValue(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
}

bool AfxOleRegisterTypeLib(HINSTANCE module) {
    const std::wstring path = ModulePath(module);
    ITypeLib* lib = nullptr;
    if (path.empty() || FAILED(::LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, &lib))) return false;
    lib->Release();
    return true;
}

bool AfxOleUnregisterTypeLib(const GUID& libId, WORD major, WORD minor) {
    HRESULT hr = ::UnRegisterTypeLib(libId, major, minor, LOCALE_NEUTRAL, SYS_WIN64);
    return SUCCEEDED(hr);
}
