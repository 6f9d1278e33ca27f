// The controller's full-screen character display: a 640 x 480 child of the layout window that draws into
// one off-screen buffer and copies to the screen everything, the rectangle the last command touched, or
// the dirty rectangles collected since the last paint. Blinking texts are redrawn by a 300 ms timer.
#pragma once
#include "VpxMain/base/portable/ILayoutTextDisplay.h"
#include "VpxMain/generalarea/portable/TextBlinkList.h"
#include "VpxMain/generalarea/portable/TextDisplayRecords.h"
#include "classlib/CDC.h"
#include "classlib/CGdiObject.h"
#include "classlib/CWnd.h"
#include "ui/widgets/portable/CDirtyRect.h"

#include <vector>

class CTextDisplay : public CWnd, public ILayoutTextDisplay {
public:
    explicit CTextDisplay(CWnd* owner);
    // Also ends a display the controller never closed (program end, lost link).
    ~CTextDisplay() override;

    void OnTextCommand(uint16_t code, const uint8_t* record) override;

    // For tests: the buffer, the rectangles the last paint copied, and the blink state.
    CDC& GetBuffer() { return m_buffer; }
    const std::vector<RECT>& GetLastPaint() const { return m_lastPaint; }
    int GetPaintCount() const { return m_paintCount; }
    bool IsBlinkTimerRunning() const { return m_blinkTimer != 0; }
    const TextBlinkList& GetBlinkList() const { return m_blinks; }
    int GetCellWidth() const { return m_cellWidth; }
    int GetLinePitch() const { return m_pitch; }

    static constexpr UINT_PTR kBlinkTimer = 1;
    static constexpr UINT kBlinkMilliseconds = 300;

protected:
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    enum : uint32_t { kCopyAll = 1, kCopyDirty = 2, kCopyCurrent = 4 };

    void CreateDisplay();
    void DestroyDisplay();
    void ClearAll(const uint8_t* record);
    void ClearLines(const uint8_t* record);
    void DisplayLine(const uint8_t* record);
    void Refresh(uint16_t updateMode, uint32_t kind);
    void UpdateBlinkTimer();
    void DrawText(const TextRect& rect, const wchar_t* text, int length, COLORREF colour);
    void FillCurrent();

    CWnd* m_owner;
    CDirtyRect m_dirty;
    TextRect m_current{};
    CDC m_buffer;
    CBitmap m_bitmap;
    HGDIOBJ m_previousBitmap = nullptr;
    TextBlinkList m_blinks;
    uint32_t m_paintFlags = 0;
    COLORREF m_background = 0xFFFFFF;
    uint32_t m_blinkPhase = 0;
    CFont m_font;
    HGDIOBJ m_previousFont = nullptr;
    UINT_PTR m_blinkTimer = 0;
    int m_cellWidth = 8;
    int m_pitch = 18;
    std::vector<RECT> m_lastPaint;
    int m_paintCount = 0;
};
