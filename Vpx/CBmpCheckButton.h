// A bitmap button that can keep its pressed look (the top button of the page being shown).
#pragma once
#include "Vpx/CBmpButton.h"

class CBmpCheckButton : public CBmpButton {
public:
    void SetPressedLook(bool pressed) { m_pressedLook = pressed; }
    bool HasPressedLook() const { return m_pressedLook; }

protected:
    bool ShowsPressed(const DRAWITEMSTRUCT& item) const override {
        return m_pressedLook || CBmpButton::ShowsPressed(item);
    }

private:
    bool m_pressedLook = false;
};
