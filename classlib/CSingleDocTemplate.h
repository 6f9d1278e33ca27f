// Ties a document class, a frame class and a first view class together for a program with one document.
// OpenDocumentFile makes the document, its frame (from the template's resources) and the first view,
// starts a new document and runs the first view's initial update. The template owns the document; the
// frame and its views delete themselves with their windows.
#pragma once
#include "classlib/CDocument.h"
#include "classlib/CFrameWnd.h"

#include <memory>

class CSingleDocTemplate {
public:
    using NewDocument = CDocument* (*)();
    using NewFrame = CFrameWnd* (*)();
    using NewView = CView* (*)();

    CSingleDocTemplate(UINT resourceId, NewDocument newDocument, NewFrame newFrame, NewView newView)
        : m_resourceId(resourceId), m_newDocument(newDocument), m_newFrame(newFrame), m_newView(newView) {}
    template <class Document, class Frame, class View>
    static std::unique_ptr<CSingleDocTemplate> Make(UINT resourceId) {
        return std::make_unique<CSingleDocTemplate>(
            resourceId, [] { return static_cast<CDocument*>(new Document); },
            [] { return static_cast<CFrameWnd*>(new Frame); }, [] { return static_cast<CView*>(new View); });
    }

    // A new document in a new frame (hidden until the caller shows it; it becomes the application's main
    // window when there is none). Only new documents: path must be nullptr. nullptr on failure.
    CFrameWnd* OpenDocumentFile(const wchar_t* path);
    CDocument* GetDocument() const { return m_document.get(); }
    UINT GetResourceId() const { return m_resourceId; }

    // Style of the frames this template makes.
    DWORD m_frameStyle = WS_OVERLAPPEDWINDOW;

private:
    UINT m_resourceId;
    NewDocument m_newDocument;
    NewFrame m_newFrame;
    NewView m_newView;
    std::unique_ptr<CDocument> m_document;
};
