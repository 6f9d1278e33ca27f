// Three shaded bodies (normal, selected, pressed) stacked in one image, from which a whole family of
// buttons draws: rendered once per size instead of once per button.
#pragma once
#include "ui/widgets/CQvButton.h"

class ButtonBodyStrip {
public:
    ButtonBodyStrip() = default;
    ~ButtonBodyStrip() { Release(); }
    ButtonBodyStrip(const ButtonBodyStrip&) = delete;
    ButtonBodyStrip& operator=(const ButtonBodyStrip&) = delete;

    bool IsBuilt() const { return m_built; }
    CSize Size() const { return m_size; }
    CDC* Dc() { return m_built ? &m_dc : nullptr; }
    // Renders the bodies with the button's colours at width x height; false when no image could be made.
    bool Render(CQvButton& button, int width, int height);
    void Release();

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap m_previous;
    CSize m_size;
    bool m_built = false;
};
