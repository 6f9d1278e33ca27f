// A launcher button: reports its press and its release to its panel, blinks between its two looks on
// timer 3, and draws its caption shortened with "..." when it is wider than the button. It never keeps
// the mouse captured after its release, nor once it is hidden, disabled or destroyed.
#pragma once
#include "ui/widgets/CQvButton.h"

class CMenuButton : public CQvButton {
public:
    static constexpr UINT_PTR kBlinkTimer = 3;
    static constexpr UINT kBlinkMs = 700;

    CMenuButton() = default;

    // Non-zero starts blinking, 0 stops it.
    void SetBlink(int on);
    int IsBlinking() const { return m_blinkTimer != 0 ? 1 : 0; }
    void SetState(int state) { m_state = state; }
    int GetState() const { return m_state; }
    void SetShown(int shown) { m_shown = shown; }
    int IsShown() const { return m_shown; }
    void SetTextId(int id) { m_textId = id; }
    int GetTextId() const { return m_textId; }
    void SetGrid(int column, int row) {
        m_column = column;
        m_row = row;
    }
    int GetColumn() const { return m_column; }
    int GetRow() const { return m_row; }
    // 1 reports press and release; 2 makes a press show the selected look as well.
    void SetPressMode(uint8_t mode) { m_pressMode = mode; }
    uint8_t GetPressMode() const { return m_pressMode; }

    void DrawItem(DRAWITEMSTRUCT* item) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    void Press();
    void ReleaseMouse();

    UINT_PTR m_blinkTimer = 0;
    int m_state = 0;
    int m_blinkPhase = 0;
    int m_shown = 0;
    int m_textId = 0;
    int m_column = 0;
    int m_row = 0;
    uint8_t m_pressMode = 1;
};
