/*
 * Turns presses on the drawn keyboard and on physical keys into edits of two entry fields and
 * calls to an input method. Configure picks the group and its field, then Create loads the rows,
 * without which the key handlers find nothing to press. A mouse or Space press is first only noted
 * in pressed_; EndPress later runs it through Press and Release, which type a character or start
 * an action. rows_ is a working copy whose flags change, and cursor_ and pressed_ are places in
 * it, so new rows call for renewed places. buffer_ follows the current field's text, and result_
 * records finish or cancel.
 */
#include "VpxMain/input/portable/KeyboardEngine.h"

#include <algorithm>

namespace {

constexpr uint32_t kVkSpace = 0x20, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28,
                   kVkMinus = 0xBD, kVkPeriod = 0xBE, kVkPendantPage = 0x9A;

// Keys that still act while the input method composes.
bool WorksWhileComposing(uint32_t code) {
    return code == KeyCode::kBackSpace || code == KeyCode::kEnter || code == KeyCode::kEscape ||
           code == KeyCode::kConvert;
}

} // namespace

// The three interfaces are kept by reference and must outlive the engine. info_ starts at group 0
// so that the page counts can be read before Configure; the rows stay empty until they are
// selected.
KeyboardEngine::KeyboardEngine(IKeyboardFields& fields, IKeyboardInputMethod& inputMethod,
                               IKeyboardView& view)
    : fields_(fields), inputMethod_(inputMethod), view_(view), info_(&KeyboardGroup(0)) {}

void KeyboardEngine::Configure(int group, int charClass, int inputMode, int maxLength) {
    info_ = &KeyboardGroup(group);
    // A group outside 0 to 3 becomes English, so the later choices by group_ never see an unknown
    // number.
    group_ = (group >= 0 && group <= 3) ? group : KeyboardGroupId::kEnglish;
    charClass_ = charClass;
    inputMode_ = inputMode;
    maxLength_ = maxLength;
    currentField_ =
        group_ == KeyboardGroupId::kJapanese ? KeyboardField::kConversion : KeyboardField::kResult;
}

void KeyboardEngine::Create() {
    // A page left over from a group with more pages falls back to 1. The sub-page is then worked
    // out from the page, the rows from both, and the cursor from the rows, so these steps can't
    // change places.
    if (page_ < 1 || page_ > info_->pageCount) page_ = 1;
    subPage_ = 0;
    subPage_ = SubPageForPage(group_, page_, flags_);
    SelectRows();
    ResetCursor();
    if (group_ == KeyboardGroupId::kJapanese) {
        buffer_.clear();
        fields_.SetText(KeyboardField::kConversion, u"");
    }
}

void KeyboardEngine::SelectRows() {
    rows_.clear();
    // A noted press is a place in the old rows; kept, it would act on whatever key the new page
    // has there.
    pressed_.reset();
    const auto choice = SelectKeyRows(group_, page_, subPage_, charClass_, inputMode_);
    if (!choice) return;
    const auto set = KeyRows(choice->set);
    // Both values are cut to the set, so a first row past its end gives an empty keyboard instead
    // of a read beyond the table. With 40 rows, a first row of 35 and 5 rows a page, rows 35 to 39
    // are copied.
    const size_t first = std::min<size_t>(choice->firstRow, set.size());
    const size_t count = std::min<size_t>(info_->rowsPerPage, set.size() - first);
    rows_.assign(set.begin() + first, set.begin() + first + count);
}

void KeyboardEngine::RefreshBuffer() {
    buffer_ = fields_.Text(currentField_);
    // The cut counts UTF-16 units, while Fits counts the bytes reported by the field.
    if (buffer_.size() > kBufferLength) buffer_.resize(kBufferLength);
}

bool KeyboardEngine::ValidPlace(KeyPlace p) const {
    // The column limit leaves out the closing record of each row, which is not a key.
    return p.row >= 0 && p.row < static_cast<int>(rows_.size()) && p.column >= 0 && p.column < kKeysPerRow;
}

void KeyboardEngine::ResetCursor() {
    // If the first row has no key the cursor stays at its first place, and the drawing methods
    // then skip it.
    cursor_ = {0, 0};
    if (rows_.empty()) return;
    for (int c = 0; c < kKeysPerRow; ++c)
        if (IsKey(rows_[0][c])) {
            cursor_.column = c;
            return;
        }
}

void KeyboardEngine::DrawCursor() {
    if (ValidPlace(cursor_) && IsKey(At(cursor_))) view_.DrawCursor(RectOf(cursor_));
}

void KeyboardEngine::DrawCursorKeyPlain() {
    if (ValidPlace(cursor_) && IsKey(At(cursor_))) view_.DrawKey(RectOf(cursor_), false);
}

static int ByteLengthOr(IKeyboardFields& fields, std::u16string_view text, int failed) {
    const int n = fields.ByteLength(text);
    return n < 0 ? failed : n;
}

bool KeyboardEngine::Fits(int field, char16_t c, int limit, bool withoutSelection) {
    constexpr int kTooLong = 1 << 20; // a text that cannot be counted never fits
    int used = ByteLengthOr(fields_, fields_.Text(field), kTooLong);
    // A typed character replaces the selection, so its bytes are free again: with a limit of 8, a
    // text of 8 bytes, 2 of them selected, and a 2-byte character, 8 - 2 + 2 still fits. A
    // selection that can't be counted frees nothing.
    if (withoutSelection) used -= ByteLengthOr(fields_, fields_.SelectedText(field), 0);
    const char16_t one[1] = {c};
    return used + ByteLengthOr(fields_, std::u16string_view(one, 1), kTooLong) <= limit;
}

void KeyboardEngine::Type(char16_t c) {
    // Backspace, tab and carriage return are control codes, not text. Deleting goes through
    // SendChar directly.
    if (c == 8 || c == 9 || c == 13) return;
    if (buffer_.size() < kBufferLength) buffer_.push_back(c);
    if (currentField_ == KeyboardField::kResult) {
        if (Fits(KeyboardField::kResult, c, maxLength_, false)) fields_.SendChar(KeyboardField::kResult, c);
    } else if (Fits(KeyboardField::kConversion, c, kConversionLimit, true)) {
        fields_.SendChar(KeyboardField::kConversion, c);
    }
}

void KeyboardEngine::TypeVoiced(bool semi) {
    // The mark needs a character before it. か with the voiced mark is replaced by が; half-width ｶ
    // has no single marked form, so the mark is typed after it; after あ neither case applies and
    // nothing is typed.
    if (buffer_.empty()) return;
    const char16_t last = buffer_.back();
    const char16_t marked = semi ? SemiVoicedKana(last) : VoicedKana(last);
    if (marked != 0) {
        // The base character leaves both the field and the buffer before Type adds the marked one
        // to both, which keeps the two in step.
        fields_.SendChar(currentField_, 8);
        buffer_.pop_back();
        Type(marked);
    } else if (semi ? TakesSemiVoicedMark(last) : TakesVoicedMark(last)) {
        Type(semi ? KeyCode::kSemiVoiced : KeyCode::kVoiced);
    }
}

void KeyboardEngine::Press(KeyPlace p) {
    KeyRecord& key = At(p);
    key.flags |= KeyFlag::kDown;
    ++heldKeys_;
    const KeyRecord pressed = key; // the action may select other rows
    if (pressed.flags & KeyFlag::kAction) {
        // The key is drawn down before its action runs, because a page action replaces the rows
        // from which its rectangle is worked out.
        view_.DrawKey(RectOf(p), true);
        Action(pressed.code, pressed.first);
        if (pressed.flags & KeyFlag::kRepaint) fields_.Repaint(currentField_);
        return;
    }
    // Shift and Caps Lock cancel each other: both off or both on gives first, just one of them
    // gives second. Ctrl goes before both.
    const uint32_t c = ctrl_ ? pressed.ctrl : (shift_ == capsLock_ ? pressed.first : pressed.second);
    bool modifier = true;
    switch (pressed.code) {
    case KeyCode::kShift:
        shift_ = true;
        break;
    case KeyCode::kCtrl:
        ctrl_ = true;
        break;
    case KeyCode::kLeftAlt:
        alt_ = true;
        break;
    case KeyCode::kCapsLock:
        capsLock_ = !capsLock_;
        view_.TapKey(KeyCode::kCapsLock);
        break;
    default:
        modifier = false;
    }
    if (pressed.flags & KeyFlag::kRepaint) fields_.Repaint(currentField_);
    view_.DrawKey(RectOf(p), true);
    if (modifier) return;
    // A mark key never types its own character straight away, since the result depends on the last
    // character in the buffer.
    if (pressed.code == KeyCode::kVoiced || pressed.code == KeyCode::kSemiVoiced) {
        TypeVoiced(pressed.code == KeyCode::kSemiVoiced);
        return;
    }
    if (c > 0xFFFF) return; // no character for this state
    Type(static_cast<char16_t>(c));
    if (pressed.flags & KeyFlag::kVoicedAfter) Type(KeyCode::kVoiced);
    if (pressed.flags & KeyFlag::kSemiVoicedAfter) Type(KeyCode::kSemiVoiced);
}

void KeyboardEngine::Release(KeyPlace p) {
    // After a page action the place belongs to the new rows, so it is checked again, and the key
    // found there may never have been down.
    if (!ValidPlace(p)) return;
    KeyRecord& key = At(p);
    if (key.flags & KeyFlag::kDown) {
        key.flags &= ~KeyFlag::kDown;
        heldKeys_ = std::max(0, heldKeys_ - 1);
    }
    switch (key.code) {
    case KeyCode::kShift:
        shift_ = false;
        break;
    case KeyCode::kCtrl:
        ctrl_ = false;
        break;
    case KeyCode::kLeftAlt:
        alt_ = false;
        break;
    default:
        break;
    }
    if (IsKey(key)) view_.DrawKey(RectOf(p), false);
    ReleaseHeldKeys();
}

// A held modifier ends with the next key.
void KeyboardEngine::ReleaseHeldKeys() {
    // Release and this method call each other. That ends because Release clears kDown before it
    // comes back here, so each held key is released once. Example: Shift stays down with a count
    // of 1, あ raises it to 2 and types ぁ, its release lowers it to 1, and the scan then lets Shift
    // go. Caps Lock is passed over and stays down until it is pressed again.
    if (heldKeys_ <= 0) return;
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
        for (int c = 0; c < kKeysPerRow; ++c) {
            KeyRecord& key = rows_[r][c];
            if ((key.flags & KeyFlag::kDown) && key.code != KeyCode::kCapsLock) Release({r, c});
        }
}

void KeyboardEngine::MouseDown(int32_t x, int32_t y) {
    if (rows_.empty()) return;
    const auto hit = HitTestKey(rows_, *info_->rowTops, x, y);
    if (!hit) return;
    // While the input method composes, other keys are ignored before the cursor or pressed_
    // changes.
    if (inputMethod_.IsOpen() && !WorksWhileComposing(At(*hit).code)) return;
    // The old cursor key is redrawn while cursor_ still points to it. Nothing is typed yet: the
    // key acts in EndPress, which goes by pressed_ and not by where the pointer is let go.
    DrawCursorKeyPlain();
    cursor_ = *hit;
    pressed_ = *hit;
    At(*hit).flags |= KeyFlag::kPressed;
    view_.DrawKey(RectOf(*hit), true);
    view_.SetCapture(true);
}

void KeyboardEngine::MouseUp() {
    EndPress();
    view_.SetCapture(false);
}

void KeyboardEngine::EndPress() {
    if (!pressed_) return;
    const KeyPlace p = *pressed_;
    pressed_.reset();
    // Set by a double click on a toggle key. Its first click has already switched the key, and
    // acting on the second release would switch it straight back.
    if (ignoreRelease_) {
        ignoreRelease_ = false;
        return;
    }
    if (!ValidPlace(p)) return;
    KeyRecord& key = At(p);
    key.flags &= ~KeyFlag::kPressed;
    // The code is copied now because Press may replace rows_, after which the reference to the key
    // is no longer valid.
    const uint32_t code = key.code;
    const bool toggle = (key.flags & KeyFlag::kToggle) != 0;
    // A toggle key that is down is let go; one that is up is pressed and stays down. Other keys
    // are pressed and released in one go here.
    if (toggle && (key.flags & KeyFlag::kDown)) {
        Release(p);
    } else {
        Press(p);
        if (!toggle) Release(p);
    }
    if (fields_.Focus() == currentField_ || WorksWhileComposing(code) || code == KeyCode::kPage)
        DrawCursor();
    else
        fields_.SetFocus(KeyboardField::kConversion);
}

void KeyboardEngine::DoubleClick(int32_t x, int32_t y) {
    if (rows_.empty()) return;
    const auto hit = HitTestKey(rows_, *info_->rowTops, x, y);
    if (!hit) return;
    if (inputMethod_.IsOpen() && !WorksWhileComposing(At(*hit).code)) return;
    cursor_ = *hit;
    pressed_ = *hit;
    view_.SetCapture(true);
    // An ordinary key acts again on the second release, so a double click types its character
    // twice.
    if (At(*hit).flags & KeyFlag::kToggle)
        ignoreRelease_ = true;
    else
        view_.DrawKey(RectOf(*hit), true);
}

void KeyboardEngine::Char(char16_t c) {
    fields_.SendChar(KeyboardField::kResult, c);
    buffer_.clear();
    // The result field is the current field outside the Japanese group: emptying it would drop the
    // character just typed.
    if (currentField_ == KeyboardField::kConversion) fields_.SetText(KeyboardField::kConversion, u"");
    inputMethod_.Close();
}

void KeyboardEngine::Action(uint32_t code, uint32_t target) {
    switch (code) {
    case KeyCode::kBackSpace:
        BackSpace();
        break;
    case KeyCode::kEnter:
        // The returned value is dropped here, so the drawn Enter key leaves the focus alone,
        // whereas KeyUp moves it to the result field.
        Enter();
        break;
    case KeyCode::kEscape:
        Escape();
        break;
    case KeyCode::kConvert:
        Convert();
        break;
    case KeyCode::kPage:
        PageKey(target);
        break;
    default:
        break;
    }
}

void KeyboardEngine::BackSpace() {
    if (inputMethod_.IsOpen()) {
        // The composition is turned back into plain text, one character shorter: a reading of かき
        // leaves か in the field and the buffer. The reading is taken before the input method is
        // closed.
        std::u16string reading = inputMethod_.TakeReading();
        if (!reading.empty()) reading.pop_back();
        inputMethod_.Close();
        fields_.SetText(currentField_, u"");
        for (char16_t c : reading) fields_.SendChar(currentField_, c);
        buffer_ = reading.substr(0, kBufferLength);
    } else if (fields_.Focus() == currentField_) {
        if (!fields_.Text(currentField_).empty()) fields_.SendChar(currentField_, 8);
    } else if (!fields_.Text(KeyboardField::kResult).empty()) {
        fields_.SendChar(KeyboardField::kResult, 8);
    }
}

bool KeyboardEngine::Enter() {
    bool moved = false;
    if (inputMethod_.IsOpen()) {
        inputMethod_.Complete();
    } else if (fields_.Focus() == KeyboardField::kConversion && !buffer_.empty()) {
        // Fits is asked again for each character, as the result field grows with every one sent.
        // The first that doesn't fit ends the copy, and the rest is lost when the buffer and the
        // field are emptied below.
        for (char16_t c : buffer_) {
            if (!Fits(KeyboardField::kResult, c, maxLength_, true)) break;
            fields_.SendChar(KeyboardField::kResult, c);
        }
        buffer_.clear();
        fields_.SetText(KeyboardField::kConversion, u"");
        moved = true;
    } else {
        result_ = KeyboardResult::kFinish;
    }
    inputMethod_.Close();
    return moved;
}

void KeyboardEngine::Escape() {
    // Each press undoes one layer. Away from the current field it empties the result, then
    // cancels. In the current field it drops the buffer, then turns a composition back into its
    // reading, and cancels when neither is left.
    if (fields_.Focus() != currentField_) {
        if (!fields_.Text(KeyboardField::kResult).empty())
            fields_.SetText(KeyboardField::kResult, u"");
        else
            result_ = KeyboardResult::kCancel;
    } else if (!buffer_.empty()) {
        buffer_.clear();
        fields_.SetText(currentField_, u"");
    } else if (inputMethod_.IsOpen()) {
        std::u16string reading = inputMethod_.TakeReading();
        inputMethod_.Close();
        buffer_ = reading.substr(0, kBufferLength);
        fields_.SetText(currentField_, buffer_);
    } else {
        result_ = KeyboardResult::kCancel;
    }
}

void KeyboardEngine::Convert() {
    if (inputMethod_.IsOpen()) {
        fields_.SetFocus(KeyboardField::kConversion);
        view_.TapKey(KeyCode::kSpace); // the input method's next candidate
    } else if (!buffer_.empty()) {
        inputMethod_.Open();
        fields_.SetFocus(KeyboardField::kConversion);
        // The buffer is handed over before it is emptied below; from then on the text lives in the
        // input method.
        inputMethod_.Convert(buffer_);
    }
    buffer_.clear();
    fields_.SetText(currentField_, u"");
}

void KeyboardEngine::PageKey(uint32_t target) {
    if (target > static_cast<uint32_t>(info_->subPageCount)) return;
    // Asked before SelectRows, while the cursor still refers to the old rows. If the same place
    // holds a page key afterwards, the cursor stays on it, so that Space can switch back and
    // forth.
    const bool onPageKey = ValidPlace(cursor_) && At(cursor_).code == KeyCode::kPage;
    subPage_ = static_cast<int>(target);
    flags_ = FlagsForSubPage(group_, subPage_);
    SelectRows();
    if (!(onPageKey && ValidPlace(cursor_) && At(cursor_).code == KeyCode::kPage)) ResetCursor();
    view_.DrawKeyboard();
}

void KeyboardEngine::TakePage() {
    subPage_ = SubPageForPage(group_, page_, flags_);
    SelectRows();
    ResetCursor();
    view_.DrawKeyboard();
}

void KeyboardEngine::MoveCursor(int dColumn, int dRow) {
    if (rows_.empty()) return;
    DrawCursorKeyPlain();
    const int rowCount = static_cast<int>(rows_.size());
    KeyPlace p = cursor_;
    for (int step = 0; step < std::max(kKeysPerRow, rowCount); ++step) {
        // Adding the row length before the remainder keeps the value from going negative: from
        // column 0 to the left, (0 - 1 + 11) % 11 gives 10. Places without a key are stepped over,
        // and the step limit ends the search when no other key lies that way.
        p.column = (p.column + dColumn + kKeysPerRow) % kKeysPerRow;
        p.row = (p.row + dRow + rowCount) % rowCount;
        if (IsKey(At(p))) {
            cursor_ = p;
            break;
        }
    }
    DrawCursor();
}

bool KeyboardEngine::KeyDown(uint32_t virtualKey, bool repeat) {
    switch (virtualKey) {
    case KeyCode::kBackSpace:
        // Acts on the way down, so a held key goes on deleting. Enter, Escape and the page key are
        // only claimed here and do their work in KeyUp.
        BackSpace();
        return true;
    case KeyCode::kEnter:
    case KeyCode::kEscape:
    case kVkPendantPage:
        return true;
    case kVkSpace:
        // Space presses the key under the cursor as the mouse does, and its release ends in
        // EndPress. Repeats are left out so that one long press counts once.
        if (!repeat && ValidPlace(cursor_) && IsKey(At(cursor_))) {
            pressed_ = cursor_;
            At(cursor_).flags |= KeyFlag::kPressed;
            view_.DrawKey(RectOf(cursor_), true);
            view_.SetCapture(true);
        }
        return true;
    case kVkLeft:
        MoveCursor(-1, 0);
        return true;
    case kVkRight:
        MoveCursor(1, 0);
        return true;
    case kVkUp:
        MoveCursor(0, -1);
        return true;
    case kVkDown:
        MoveCursor(0, 1);
        return true;
    default:
        return false;
    }
}

bool KeyboardEngine::KeyUp(uint32_t virtualKey) {
    bool handled = true;
    if (virtualKey == KeyCode::kEnter) {
        if (Enter()) fields_.SetFocus(KeyboardField::kResult);
    } else if (virtualKey == KeyCode::kEscape) {
        Escape();
    } else if (virtualKey == kVkSpace) {
        EndPress();
    } else if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z') ||
               virtualKey == kVkMinus || virtualKey == kVkPeriod) {
        // Windows virtual-key codes of digits and letters equal their ASCII codes, so the cast is
        // enough; letters come out as capitals.
        const char16_t c = virtualKey == kVkMinus    ? u'-'
                           : virtualKey == kVkPeriod ? u'.'
                                                     : static_cast<char16_t>(virtualKey);
        if (fields_.Focus() == KeyboardField::kConversion) {
            if (Fits(KeyboardField::kConversion, c, kConversionLimit, true))
                fields_.SendChar(KeyboardField::kConversion, c);
        } else if (Fits(KeyboardField::kResult, c, maxLength_, true)) {
            fields_.SendChar(KeyboardField::kResult, c);
        }
    } else if (virtualKey == kVkPendantPage) {
        TakePage();
    } else {
        handled = false;
    }
    // Runs for any key released, handled or not, which also ends the capture that Space began.
    view_.SetCapture(false);
    return handled;
}
