// The layout dialog's preview: the chosen division pattern as white numbered boxes.
#pragma once
#include "classlib/CWnd.h"

class CMultiSampleLayout : public CWnd {
public:
    // Values outside 0-6 are ignored.
    void SetPattern(int pattern);
    int GetPattern() const { return m_pattern; }
    void SetDrawFont(HFONT font) { m_font = font; }
    bool CreatePreview(const RECT& rect, CWnd* parent);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    int32_t m_pattern = 0;
    HFONT m_font = nullptr;
};
