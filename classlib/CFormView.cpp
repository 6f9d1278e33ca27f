#include "classlib/CFormView.h"

#include "classlib/AfxResource.h"
#include "classlib/CDialog.h"
#include "classlib/CDocument.h"
#include "classlib/DialogLayout.h"

bool CFormView::Create(CWnd* parent, UINT id, CCreateContext* context) {
    if (m_hWnd || !parent) return false;
    if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
    HWND created;
    {
        AfxCreationHook hook(this);
        created = AfxCreateDialog(m_templateId, parent->m_hWnd, AfxDlgProc, 0);
    }
    if (!created) return false;
    ::SetWindowLongPtrW(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(id));
    return true;
}

BOOL CFormView::PreTranslateMessage(MSG* msg) {
    bool input = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    if (input && m_hWnd && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
        return ::IsDialogMessageW(m_hWnd, msg);
    return FALSE;
}
