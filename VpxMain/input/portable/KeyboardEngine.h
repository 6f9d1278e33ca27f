// The software keyboard's working part: the current page's rows, the key cursor, pressed keys, and what a
// key does to the two entry fields and the input method. One keyboard exists at a time; its window keeps
// one engine and hands it every message.
#pragma once
#include "VpxMain/input/portable/IKeyboardFields.h"
#include "VpxMain/input/portable/IKeyboardInputMethod.h"
#include "VpxMain/input/portable/IKeyboardView.h"
#include "VpxMain/input/portable/KeyboardPages.h"

#include <optional>
#include <string>
#include <vector>

namespace KeyboardResult {
inline constexpr int kNone = 0, kFinish = 1, kCancel = 2;
}

class KeyboardEngine {
public:
    static constexpr int kBufferLength = 128;
    static constexpr int kConversionLimit = 128; // bytes of the conversion field

    KeyboardEngine(IKeyboardFields& fields, IKeyboardInputMethod& inputMethod, IKeyboardView& view);

    // Set by the dialog for every opening, before the window is created.
    void Configure(int group, int charClass, int inputMode, int maxLength);
    void SetPage(int page) { page_ = page; }
    void SetSubPage(int subPage) { subPage_ = subPage; }
    void ClearLowerCase() { flags_.lowerCase = false; }

    int Group() const { return group_; }
    int Page() const { return page_; }
    int SubPage() const { return subPage_; }
    int PageCount() const { return info_->pageCount; }
    int SubPageCount() const { return info_->subPageCount; }
    int CharClass() const { return charClass_; }
    int InputMode() const { return inputMode_; }
    int MaxLength() const { return maxLength_; }
    int CurrentField() const { return currentField_; }
    bool IsWordsPage() const { return page_ == info_->pageCount; }
    const KeyboardGroupInfo& GroupInfo() const { return *info_; }
    std::span<const KeyRow> Rows() const { return rows_; }
    KeyPlace Cursor() const { return cursor_; }

    int Result() const { return result_; }
    void ClearResult() { result_ = KeyboardResult::kNone; }

    // Window creation: a valid page, its variant, the cursor on the first key.
    void Create();
    void SelectRows();
    // Before every message: the current field's text is the conversion buffer.
    void RefreshBuffer();
    const std::u16string& Buffer() const { return buffer_; }

    void ResetCursor();
    void DrawCursor();
    void DrawCursorKeyPlain();

    // Physical keys; false when the key is left to the caller.
    bool KeyDown(uint32_t virtualKey, bool repeat);
    bool KeyUp(uint32_t virtualKey);
    void MouseDown(int32_t x, int32_t y);
    void MouseUp();
    void DoubleClick(int32_t x, int32_t y);
    // A character that reached the keyboard window itself.
    void Char(char16_t c);
    // The key actions, also run by the dialog's buttons.
    void Action(uint32_t code, uint32_t target = 0);

private:
    KeyRecord& At(KeyPlace p) { return rows_[p.row][p.column]; }
    KeyRect RectOf(KeyPlace p) const { return KeyRectangle(rows_, *info_->rowTops, p); }
    bool ValidPlace(KeyPlace p) const;
    void Press(KeyPlace p);
    void Release(KeyPlace p);
    void ReleaseHeldKeys();
    void Type(char16_t c);
    void TypeVoiced(bool semi);
    bool Fits(int field, char16_t c, int limit, bool withoutSelection);
    void BackSpace();
    bool Enter();
    void Escape();
    void Convert();
    void PageKey(uint32_t target);
    void TakePage();
    void MoveCursor(int dColumn, int dRow);
    void EndPress();

    IKeyboardFields& fields_;
    IKeyboardInputMethod& inputMethod_;
    IKeyboardView& view_;

    const KeyboardGroupInfo* info_;
    int group_ = 0;
    int page_ = 1;
    int subPage_ = 0;
    int charClass_ = 0;
    int inputMode_ = 0;
    int maxLength_ = 128;
    int currentField_ = KeyboardField::kConversion;
    SubPageFlags flags_;
    std::vector<KeyRow> rows_;
    KeyPlace cursor_{0, 0};
    std::optional<KeyPlace> pressed_;
    bool ignoreRelease_ = false;
    std::u16string buffer_;
    int result_ = KeyboardResult::kNone;
    bool shift_ = false, ctrl_ = false, capsLock_ = false, alt_ = false;
    int heldKeys_ = 0;
};
