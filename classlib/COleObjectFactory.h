// The in-process server side of COM for a DLL built on the class library: class factories (one static
// object per creatable class, found by DllGetClassObject), the module's lock count (DllCanUnloadNow) and
// the registry entries of controls and type libraries.
#pragma once
#include "classlib/AfxWin.h"

#include <ole2.h>

#include <functional>
#include <string>

class COleObjectFactory : public IClassFactory {
public:
    // `create` makes a new object with a reference count of 0; `registry` writes (true) or removes (false)
    // the class's registry entries and returns success.
    COleObjectFactory(const CLSID& clsid, std::function<IUnknown*()> create,
                      std::function<bool(bool)> registry);
    virtual ~COleObjectFactory();
    COleObjectFactory(const COleObjectFactory&) = delete;
    COleObjectFactory& operator=(const COleObjectFactory&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    STDMETHODIMP LockServer(BOOL lock) override;

    const CLSID& ClassId() const { return m_clsid; }

    // Every factory of the module updates the registry; false when one failed.
    static bool UpdateRegistryAll(bool registering);
    static HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out);

private:
    CLSID m_clsid;
    std::function<IUnknown*()> m_create;
    std::function<bool(bool)> m_registry;
    COleObjectFactory* m_next = nullptr;
};

// Objects and locks alive in the module; DllCanUnloadNow answers S_OK at 0.
void AfxOleLockApp();
void AfxOleUnlockApp();
HRESULT AfxDllCanUnloadNow();

struct AfxControlRegistration {
    const CLSID* clsid;
    const wchar_t* progId;
    const wchar_t* typeName;
    UINT toolboxBitmapId;
    DWORD miscStatus;
    const GUID* libId;
    const wchar_t* typeLibVersion; // "major.minor"
};
// Writes the control's class entries (InprocServer32 with apartment threading, ProgID both ways, Control,
// ToolboxBitmap32, MiscStatus, TypeLib, Version) for the module `module`; removes them when `registering`
// is false.
bool AfxOleRegisterControlClass(HINSTANCE module, const AfxControlRegistration& r, bool registering);

// The entries of a property page class (type name, InprocServer32 with apartment threading); removed when
// `registering` is false.
bool AfxOleRegisterPropertyPageClass(HINSTANCE module, const CLSID& clsid, const wchar_t* typeName,
                                     bool registering);

// Registers the module's type library resource (TYPELIB 1); unregisters it by its identity.
bool AfxOleRegisterTypeLib(HINSTANCE module);
bool AfxOleUnregisterTypeLib(const GUID& libId, WORD major, WORD minor);

// The text form {xxxxxxxx-...} of a GUID.
std::wstring AfxGuidText(const GUID& guid);
