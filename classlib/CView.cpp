#include "classlib/CView.h"

#include "classlib/CDocument.h"
#include "classlib/CFrameWnd.h"

CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const {
    for (HWND hwnd = ::GetParent(m_hWnd); hwnd; hwnd = ::GetParent(hwnd))
        if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(hwnd))) return frame;
    return nullptr;
}

bool CView::Create(CWnd* parent, UINT id, CCreateContext* context) {
    if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
    return CreateEx(0, nullptr, L"", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, id);
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}
