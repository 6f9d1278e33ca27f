// What the general area asks of the layout window's other panels: it sits below them and places its
// instruction-list menu under the pull-down bar. The layout window implements it; the area holds it
// from its construction, so that it never reaches up into the layout library.
#pragma once
#include <cstdint>

class ILayoutPanels {
public:
    virtual ~ILayoutPanels() = default;
    // The pull-down bar's height setting in pixels, shown or hidden, or -1 when the layout window has no bar.
    virtual int32_t GetPulldownBarHeight() = 0;
};
