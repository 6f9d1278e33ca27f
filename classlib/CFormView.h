// A view made from a dialog template (which has the WS_CHILD style): its controls come from the
// template, and the dialog manager's keys work among them.
#pragma once
#include "classlib/CView.h"

class CFormView : public CView {
public:
    explicit CFormView(UINT templateId) : m_templateId(templateId) {}

    using CView::Create;
    bool Create(CWnd* parent, UINT id, CCreateContext* context) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    UINT GetTemplateId() const { return m_templateId; }

private:
    UINT m_templateId;
};
