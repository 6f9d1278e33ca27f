// Dialogs from templates of the resource module: modal (DoModal, with the class library's own modal loop
// so that the pre-translate walk runs) or modeless (Create).
#pragma once
#include "classlib/CWnd.h"
#include "classlib/ModalHook.h"

#include <memory>

// One pass of data exchange between a dialog's controls and its members. A value that fails its parse or
// range check shows the class library's standard message, puts the focus on its control and ends the pass
// (Fail throws; UpdateData catches it and answers false).
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, bool saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    // The control that a failure of the next check points at.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    [[noreturn]] void Fail();

    CWnd* m_pDlgWnd;
    bool m_bSaveAndValidate;
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
};

// Thrown by CDataExchange::Fail once the user has been told.
struct CDataExchangeFailure {};

// Binds control id of the dialog to the object control (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
// Numbers: the text must be a whole decimal number of the type's range.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// The selected index of a combo box; -1 is no selection.
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
// Range checks of a value just read (on save only).
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
void DDV_MinMaxShort(CDataExchange* dx, short value, short minValue, short maxValue);
// The number a control of the dialog holds, read as DDX_Text reads it but telling no one and moving no
// focus: false for a text that is no whole number of minValue-maxValue.
bool ReadDlgItemNumber(CWnd* dialog, int id, long long minValue, long long maxValue, long long* value);

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr)
        : m_templateId(templateId), m_pParentWnd(parent) {}

    // Runs the dialog modally; returns what EndDialog was given, -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    using CWnd::Create;
    // Creates the dialog modelessly.
    virtual bool Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(INT_PTR result);
    bool IsModal() const { return m_modal; }
    UINT GetTemplateId() const { return m_templateId; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx) {}
    // One exchange pass; false when a value was refused (the user has been told).
    bool UpdateData(bool saveAndValidate = true);

    // The dialog manager's keys (Tab, arrows, Enter, Esc) for a key message of this dialog or its
    // controls. The pump runs it last, after every PreTranslateMessage of the walk has declined.
    bool FilterDialogKeys(MSG* msg);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The window of a modal run, bound to this object and initialised (OnInitDialog has run); nullptr when
    // it cannot be made. The default makes it from the template; a dialog opened often may reuse one.
    virtual HWND MakeModalWindow(HWND owner);
    // The window after its modal run, the owner already active again; the default destroys it.
    virtual void EndModalWindow();

    UINT m_templateId = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    HWND OwnerWindow() const;
    static UINT AnswerMessage();
    std::unique_ptr<AfxModalAnswer> m_answer; // a test's queued answer while the modal loop runs
    bool m_modal = false;
    volatile bool m_modalLoop = false;
    INT_PTR m_modalResult = -1;
};

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
