// Dialogs from templates of the resource module: modal (DoModal, with the class library's own modal loop
// so that the pre-translate walk runs) or modeless (Create).
#pragma once
#include "classlib/CWnd.h"
#include "classlib/ModalHook.h"

#include <memory>

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, bool saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    bool m_bSaveAndValidate;
};

// Binds control id of the dialog to the object control (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Check(CDataExchange* dx, int id, int& value);

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr)
        : m_templateId(templateId), m_pParentWnd(parent) {}

    // Runs the dialog modally; returns what EndDialog was given, -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // Creates the dialog modelessly.
    virtual bool Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(INT_PTR result);
    bool IsModal() const { return m_modal; }
    UINT GetTemplateId() const { return m_templateId; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx) {}
    bool UpdateData(bool saveAndValidate = true);

    // The dialog manager's keys (Tab, arrows, Enter, Esc) for a key message of this dialog or its
    // controls. The pump runs it last, after every PreTranslateMessage of the walk has declined.
    bool FilterDialogKeys(MSG* msg);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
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
