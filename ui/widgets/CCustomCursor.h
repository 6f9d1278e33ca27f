// The touch text-selection marker of a general-area window: a highlight that shows the selected text,
// and two draggable handles ("CursorStart" and "CursorEnd") below its ends. A selection too narrow for
// two handles shows one start handle whose picture holds both ends.
#pragma once
#include "ui/widgets/CIconDraw.h"

class CCustomCursor {
public:
    // Control ids of the marker's windows.
    static constexpr int kHighlightId = 2262;
    static constexpr int kStartHandleId = 2263;
    static constexpr int kEndHandleId = 2264;

    CCustomCursor(CWnd* parent, CWnd* target);
    virtual ~CCustomCursor();
    CCustomCursor(const CCustomCursor&) = delete;
    CCustomCursor& operator=(const CCustomCursor&) = delete;

    // Creates the three windows in the parent.
    void Create();
    // The selected text on the highlight, with the given character advances.
    void DrawSelectionText(CFont* font, const CString& text, const int* advances);
    // Places the marker under the selection (left, top, right, bottom in the parent's coordinates).
    void Move(int left, int top, int right, int bottom);
    void Show();
    void Hide();
    int IsEndHandleVisible() const;
    void GetHighlightRect(RECT* out) const;
    void GetStartHandleRect(RECT* out) const;
    void GetEndHandleRect(RECT* out) const;

    CIconDraw* GetStartHandle() const { return m_start; }
    CIconDraw* GetEndHandle() const { return m_end; }
    CStatic* GetHighlight() const { return m_highlight; }

private:
    CWnd* m_parent;
    CFont* m_font = nullptr;
    CStatic* m_highlight;
    CIconDraw* m_start;
    CIconDraw* m_end;
    int m_endShow = SW_SHOW;
    HICON m_startIcon = nullptr;
    HICON m_endIcon = nullptr;
};
