// The value edit: the operator types a number, a text of digits or a panel value over the field being
// edited. Every key passes the entry's filter (data type, radix, minimum, decimal places); Enter's release
// answers with the text (in decimal when the keypad set a radix), Esc empties the edit and a second Esc
// cancels. A window owns two: one that takes the value and one that only shows a caption.
#pragma once
#include "VpxMain/input/CInputBase.h"
#include "VpxMain/input/portable/ValueEditRules.h"
#include "classlib/CString.h"

#include <string>

class CInputEdit : public CInputBase {
public:
    void SetDataType(int16_t dataType) { m_entry.dataType = dataType; }
    void SetScale(uint32_t scale) { m_entry.scale = scale; }
    void SetMinValue(double minimum) { m_entry.minimum = minimum; }
    void SetRadix(int32_t radix) { m_entry.radix = radix; }
    void SetPanelMode(int32_t flag) { m_entry.panelMode = flag != 0; }
    int32_t GetRadix() const { return m_entry.radix; }
    int16_t GetDataType() const { return m_entry.dataType; }
    void LimitText(int limit);
    int GetLimit() const { return m_limit; }
    void SetPasswordMode();
    void SetSel(int start, int end);
    void SetCaption(const wchar_t* text);
    // Shows the leading number of `text` (blanks removed), selected whole.
    void SetValueText(const wchar_t* text);
    const CString& GetGivenText() const { return m_given; }
    std::u16string GetText() const;
    // Shows `text` with the caret at `caret` (-1: the end).
    void SetText(const std::u16string& text, int caret = -1);
    void GetSelection(int& start, int& end) const;

    // Placement over a field (owner client coordinates), beside a caption, or as a caption box.
    void PlaceForLimit(const CRect& field, HFONT font);
    void PlaceForText(int mode, const wchar_t* caption, HFONT font);
    void PlaceWithCaption(const CRect& anchor, const wchar_t* caption, HFONT font);
    void RecalcLayoutWithCaption(const CRect& anchor);
    // The rectangle of the placement mode again, kept inside the owner; empty for a hidden dialog.
    CRect RecalcLayout();

    // From the edit's radix to `target`: into the answer text, or (a radix change) onto the edit.
    void ConvertRadix(int32_t target, bool toResult, wchar_t* result);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

private:
    BOOL OnKeyRelease(MSG* msg);
    void Answer();
    bool EditHasFocus() const;
    SIZE MeasureW(HFONT font) const;

    EntrySettings m_entry;
    CString m_given;
    int m_limit = 0;
    CString m_captionText;
};
