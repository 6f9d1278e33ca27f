// The document of the document/view frame: the data one or more views show. It knows its views; the
// views tell it when they come and go.
#pragma once
#include "classlib/AfxWin.h"
#include "classlib/CObject.h"

#include <vector>

class CView;

class CDocument : public CObject {
public:
    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;
    ~CDocument() override;

    // A new, empty document: the contents are reset first.
    virtual BOOL OnNewDocument();
    virtual void DeleteContents() {}

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }

private:
    std::vector<CView*> m_views;
};
