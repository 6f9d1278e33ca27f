// Views of the document/view frame: child windows of a frame that show a document. A view lives on the
// heap and deletes itself when its window is gone; it leaves its document then.
#pragma once
#include "classlib/CWnd.h"

class CDocument;
class CFrameWnd;
class CView;

// What a frame hands to the views it creates: the document they show and how to make the first view.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    CView* (*m_pNewView)() = nullptr;
};

class CView : public CWnd {
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    using CWnd::Create;
    // Creates the view's window as a child of parent with the given id, on the context's document.
    virtual bool Create(CWnd* parent, UINT id, CCreateContext* context);
    // Once, after the view is created and before it is first shown.
    virtual void OnInitialUpdate() { Invalidate(); }
    virtual void OnDraw(CDC* dc) {}
    void OnPaint() override;

protected:
    void PostNcDestroy() override { delete this; }

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
