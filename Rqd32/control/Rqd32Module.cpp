// The library's static objects, in the order they are made, and its exports: registration with the
// SELFREG codes, the class object and the unload test.
#include "Rqd32/control/CRqd32AlertDlg.h"
#include "Rqd32/control/CRqd32App.h"
#include "Rqd32/control/CRqd32Ctrl.h"
#include "Rqd32/control/CRqd32PropPage.h"
#include "Rqd32/control/CRqd32PropPage2.h"
#include "shared/Rqd32Ids.h"
#include "Rqd32/control/resource.h"
#include "classlib/AfxResource.h"
#include "classlib/COleObjectFactory.h"
#include "classlib/MessagePump.h"

#include <olectl.h>

CRqd32AlertDlg theAlertDlg;

namespace {

CRqd32App theApp;
HINSTANCE g_module = nullptr;

bool RegisterControl(bool registering) {
    wchar_t typeName[128] = {};
    ::LoadStringW(g_module, IDS_RQD32, typeName, 128);
    const std::wstring version =
        std::to_wstring(kRqd32VersionMajor) + L"." + std::to_wstring(kRqd32VersionMinor);
    AfxControlRegistration r{&CLSID_Rqd32,     kRqd32ProgId,    typeName,       IDB_RQD32,
                             kRqd32MiscStatus, &LIBID_Rqd32Lib, version.c_str()};
    return AfxOleRegisterControlClass(g_module, r, registering);
}

COleObjectFactory theControlFactory(CLSID_Rqd32, &CRqd32Ctrl::CreateObject, &RegisterControl);

bool RegisterPage(const CLSID& clsid, UINT typeNameId, bool registering) {
    wchar_t typeName[128] = {};
    ::LoadStringW(g_module, typeNameId, typeName, 128);
    return AfxOleRegisterPropertyPageClass(g_module, clsid, typeName, registering);
}

COleObjectFactory thePageFactory(CLSID_Rqd32PropPage, &CRqd32PropPage::CreateObject, [](bool registering) {
    return RegisterPage(CLSID_Rqd32PropPage, IDS_RQD32_PPG, registering);
});
COleObjectFactory thePage2Factory(CLSID_Rqd32PropPage2, &CRqd32PropPage2::CreateObject, [](bool registering) {
    return RegisterPage(CLSID_Rqd32PropPage2, IDS_RQD32_PPG2, registering);
});

} // namespace

CRqd32App* Rqd32App() { return &theApp; }

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
        ::DisableThreadLibraryCalls(module);
        AfxSetResourceHandle(module);
        AfxSetLibraryModule(true);
        theApp.m_hInstance = module;
        theApp.InitInstance();
    } else if (reason == DLL_PROCESS_DETACH) {
        theApp.ExitInstance();
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    if (!AfxOleRegisterTypeLib(g_module)) return SELFREG_E_TYPELIB;
    if (!COleObjectFactory::UpdateRegistryAll(true)) return SELFREG_E_CLASS;
    return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    if (!AfxOleUnregisterTypeLib(LIBID_Rqd32Lib, kRqd32VersionMajor, kRqd32VersionMinor))
        return SELFREG_E_TYPELIB;
    if (!COleObjectFactory::UpdateRegistryAll(false)) return SELFREG_E_CLASS;
    return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return COleObjectFactory::GetClassObject(clsid, iid, out);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return AfxDllCanUnloadNow(); }
