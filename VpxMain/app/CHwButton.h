// A switch of the main dialog's strip: a static control that draws one of three icons (74 by 50) and,
// with the disabled look, the disabled overlay over it. Clicks reach the dialog as the static's
// notifications.
#pragma once
#include "classlib/CStatic.h"

class CHwButton : public CStatic {
public:
    CHwButton();
    ~CHwButton() override;

    // Takes an icon resource as image index (0 to 2); -1 for another index, else 0. Pictures are
    // loaded when first drawn: most of them are never shown in a run.
    int SetImage(int index, unsigned iconId);
    // Shows image index (0 to 2); -1 for another index. Repaints only when it changes.
    int SelectImage(int index);
    int GetImageIndex() const { return m_imageIndex; }
    // 1 normal, 0 greyed by the disabled overlay. Repaints only when it changes.
    void SetEnabledLook(int enabled);
    int GetEnabledLook() const { return m_enabledLook; }

    static constexpr int kWidth = 74;
    static constexpr int kHeight = 50;

protected:
    void OnPaint() override;

private:
    HICON Image(int index);
    HICON Overlay();

    int m_imageIndex = 0;
    int m_enabledLook = 1;
    HICON m_overlay = nullptr;
    HICON m_images[3] = {};
    unsigned m_imageIds[3] = {};
};
