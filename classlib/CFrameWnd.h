// The frame window of the document/view frame: a top-level window whose client area holds the active
// view (the child with the pane id AFX_IDW_PANE_FIRST). A frame lives on the heap and deletes itself when
// its window is gone; the main frame's end ends the application's message loop.
#pragma once
#include "classlib/CView.h"

inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CFrameWnd : public CWnd {
public:
    // Creates the frame from the resources of resourceId: its title (the string's text up to the first
    // line feed), menu and icon, each when present. PreCreateWindow may change what is made.
    virtual bool LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context);
    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs) { return TRUE; }
    // Makes the first view from the context; FALSE ends the creation.
    virtual BOOL OnCreateClient(CREATESTRUCTW* cs, CCreateContext* context);
    CView* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // Activates the first view and runs its initial update; shows the frame when asked.
    void InitialUpdateFrame(CDocument* document, bool makeVisible);

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view);
    CDocument* GetActiveDocument() const;
    // Sizes the view with the pane id over the whole client area.
    virtual void RecalcLayout();

    int OnCreate(CREATESTRUCTW* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSetFocus(CWnd* old) override;
    void OnDestroy() override;

protected:
    void PostNcDestroy() override { delete this; }
    CView* m_pActiveView = nullptr;
};
