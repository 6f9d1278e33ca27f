// The state-message line of a slot ("State Msg Window"): a plain child window whose paint asks its
// frame to draw the state text.
#pragma once
#include "classlib/CWnd.h"

class CMultiFrame;

class CMultiStateWnd : public CWnd {
public:
    explicit CMultiStateWnd(CMultiFrame* frame) : m_frame(frame) {}

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    CMultiFrame* m_frame;
};
