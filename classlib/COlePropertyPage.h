// A property page of a control: a child dialog that a container's property frame places through
// IPropertyPage, and the exchange of its controls with the properties of the objects it edits (DDP_*).
// Properties are read from the first object when the page opens and written, by name through IDispatch, to
// every object when the page's changes are applied; a value that fails its check writes nothing.
#pragma once
#include "classlib/CDialog.h"

#include <ocidl.h>

#include <functional>
#include <string>
#include <vector>

class COlePropertyPage : public CDialog, public IPropertyPage {
public:
    // The page's dialog template and the string that captions its tab.
    COlePropertyPage(UINT templateId, UINT captionId);
    ~COlePropertyPage() override;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IPropertyPage
    STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
    STDMETHODIMP Activate(HWND parent, LPCRECT rect, BOOL modal) override;
    STDMETHODIMP Deactivate() override;
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
    STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override;
    STDMETHODIMP Show(UINT command) override;
    STDMETHODIMP Move(LPCRECT rect) override;
    STDMETHODIMP IsPageDirty() override;
    STDMETHODIMP Apply() override;
    STDMETHODIMP Help(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG* msg) override;

    // Tells the frame that the page has changes to apply (or none).
    void SetModifiedFlag(bool modified = true);
    bool IsModified() const { return m_dirty; }

    // Used by the DDP_ functions: reads a property of the first object; queues a write for the end of a
    // successful save pass.
    bool GetProperty(const wchar_t* name, VARTYPE type, VARIANT* value);
    void QueuePropertyWrite(const wchar_t* name, std::function<VARIANT()> value);

protected:
    // A change in one of the page's controls marks the page modified.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void ReleaseObjects();
    bool SetProperty(IDispatch* object, const wchar_t* name, VARIANT value);

    LONG m_refs = 0;
    UINT m_captionId;
    IPropertyPageSite* m_site = nullptr;
    std::vector<IDispatch*> m_objects;
    bool m_dirty = false;
    bool m_filling = false; // the page's own exchange does not count as the user's change
    struct Write {
        std::wstring name;
        std::function<VARIANT()> value;
    };
    std::vector<Write> m_writes;
};

// Property-page exchange: call before the DDX_ of the same control and member. Loading reads the property
// into the member; saving writes the member (as the DDX_ left it) once the whole pass succeeded, and only
// when it differs from the object's value.
void DDP_Text(CDataExchange* dx, int id, short& member, const wchar_t* property);
void DDP_Text(CDataExchange* dx, int id, int& member, const wchar_t* property);
void DDP_Text(CDataExchange* dx, int id, UINT& member, const wchar_t* property);
void DDP_Check(CDataExchange* dx, int id, int& member, const wchar_t* property);
void DDP_CBIndex(CDataExchange* dx, int id, int& member, const wchar_t* property);
