#include "classlib/CSingleDocTemplate.h"

#include "classlib/CWinApp.h"

CFrameWnd* CSingleDocTemplate::OpenDocumentFile(const wchar_t* path) {
    if (path) return nullptr;
    m_document.reset(m_newDocument());
    if (!m_document) return nullptr;
    CCreateContext context;
    context.m_pCurrentDoc = m_document.get();
    context.m_pNewView = m_newView;
    CFrameWnd* frame = m_newFrame();
    if (!frame) return nullptr;
    // A frame whose creation fails deletes itself with its window.
    if (!frame->LoadFrame(m_resourceId, m_frameStyle, nullptr, &context)) return nullptr;
    CWinApp* app = AfxGetApp();
    if (app && !app->m_pMainWnd) app->m_pMainWnd = frame;
    if (!m_document->OnNewDocument()) {
        frame->DestroyWindow();
        return nullptr;
    }
    frame->InitialUpdateFrame(m_document.get(), false);
    return frame;
}
