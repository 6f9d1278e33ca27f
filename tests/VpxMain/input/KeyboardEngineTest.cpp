// The keyboard engine against fake entry fields, a scripted input method and a recording window.
#include "VpxMain/input/portable/KeyboardEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Two edit fields as Windows keeps them; bytes counted as in code page 932 for the characters used here.
class FakeFields : public IKeyboardFields {
public:
    struct Field {
        std::u16string text;
        size_t selStart = 0, selEnd = 0;
    };
    std::map<int, Field> fields{{KeyboardField::kResult, {}}, {KeyboardField::kConversion, {}}};
    int focus = KeyboardField::kConversion;

    std::u16string Text(int f) override { return fields[f].text; }
    std::u16string SelectedText(int f) override {
        const Field& x = fields[f];
        return x.text.substr(x.selStart, x.selEnd - x.selStart);
    }
    int Focus() override { return focus; }
    void SetFocus(int f) override { focus = f; }
    void SendChar(int f, char16_t c) override {
        Field& x = fields[f];
        if (c == 8 && x.selStart == x.selEnd && x.selStart > 0) --x.selStart;
        x.text.replace(x.selStart, x.selEnd - x.selStart, c == 8 ? u"" : std::u16string(1, c));
        x.selEnd = x.selStart = x.selStart + (c == 8 ? 0 : 1);
    }
    void SetText(int f, std::u16string_view text) override {
        fields[f].text = text;
        fields[f].selStart = fields[f].selEnd = text.size();
    }
    void SelectAll(int f) {
        fields[f].selStart = 0;
        fields[f].selEnd = fields[f].text.size();
    }
    void Repaint(int) override {}
    int ByteLength(std::u16string_view text) override {
        int n = 0;
        for (char16_t c : text) n += (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2;
        return n;
    }
};

class FakeInputMethod : public IKeyboardInputMethod {
public:
    bool open = false;
    std::u16string reading;
    std::vector<std::string> calls;
    bool IsOpen() override { return open; }
    void Open() override { open = true, calls.push_back("open"); }
    void Close() override { open = false; }
    std::u16string TakeReading() override { return calls.push_back("reading"), reading; }
    void Complete() override { calls.push_back("complete"); }
    void Convert(const std::u16string& text) override {
        calls.push_back("convert");
        converted = text;
    }
    std::u16string converted;
};

class FakeView : public IKeyboardView {
public:
    std::vector<KeyRect> cursors;
    std::vector<uint16_t> tapped;
    int keyboards = 0;
    bool captured = false;
    void DrawKeyboard() override { ++keyboards; }
    void DrawKey(const KeyRect&, bool) override {}
    void DrawCursor(const KeyRect& r) override { cursors.push_back(r); }
    void SetCapture(bool on) override { captured = on; }
    void TapKey(uint16_t vk) override { tapped.push_back(vk); }
};

class KeyboardEngineTest : public testing::Test {
protected:
    FakeFields fields;
    FakeInputMethod ime;
    FakeView view;
    KeyboardEngine engine{fields, ime, view};

    void Open(int group, int page, int maxLength, int charClass = 0) {
        engine.Configure(group, charClass, 0, maxLength);
        engine.SetPage(page);
        engine.Create();
        fields.focus = engine.CurrentField();
    }
    // A click on the first key of the page that has `code` (and `first`, for page keys).
    void Tap(uint32_t code, uint32_t first = 0xFFFFFFFF) {
        const auto rows = engine.Rows();
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < kKeysPerRow; ++c)
                if (rows[r][c].code == code && (first == 0xFFFFFFFF || rows[r][c].first == first)) {
                    const KeyRect k = KeyRectangle(rows, *engine.GroupInfo().rowTops, {r, c});
                    engine.RefreshBuffer();
                    engine.MouseDown((k.left + k.right) / 2, (k.top + k.bottom) / 2);
                    engine.RefreshBuffer();
                    engine.MouseUp();
                    EXPECT_FALSE(view.captured);
                    return;
                }
        ADD_FAILURE() << "no key " << code << " on page " << engine.Page() << " sub " << engine.SubPage();
    }
    void KeyUp(uint32_t vk) {
        engine.RefreshBuffer();
        engine.KeyUp(vk);
    }
    void KeyDown(uint32_t vk) {
        engine.RefreshBuffer();
        engine.KeyDown(vk, false);
    }
    std::u16string Result() { return fields.fields[KeyboardField::kResult].text; }
    std::u16string Conversion() { return fields.fields[KeyboardField::kConversion].text; }
};

TEST_F(KeyboardEngineTest, VoicedMarkThenEnterMovesTheTextAndASecondEnterFinishes) {
    Open(0, 1, 20);
    Tap(u'あ');
    Tap(KeyCode::kVoiced);
    EXPECT_EQ(Conversion(), u"あ"); // あ has no voiced form
    fields.SetText(KeyboardField::kConversion, u"");
    Tap(u'か');
    Tap(KeyCode::kVoiced);
    EXPECT_EQ(Conversion(), u"が");
    KeyUp(KeyCode::kEnter);
    EXPECT_EQ(Result(), u"が");
    EXPECT_EQ(Conversion(), u"");
    EXPECT_EQ(fields.focus, KeyboardField::kResult);
    EXPECT_EQ(engine.Result(), KeyboardResult::kNone);
    KeyUp(KeyCode::kEnter);
    EXPECT_EQ(engine.Result(), KeyboardResult::kFinish);
}

TEST_F(KeyboardEngineTest, EnterMovesOnlyWhatFitsNotCountingTheSelection) {
    Open(0, 1, 5);
    fields.SetText(KeyboardField::kResult, u"ABCD");
    fields.SelectAll(KeyboardField::kResult); // replaced by the first character
    for (char16_t c : u"かきく") Tap(c);
    KeyUp(KeyCode::kEnter);
    EXPECT_EQ(Result(), u"かき"); // く would make 6 bytes
    EXPECT_EQ(Conversion(), u"");
}

TEST_F(KeyboardEngineTest, HalfWidthKanaAndTheirMarks) {
    Open(0, 4, 20);
    Tap(KeyCode::kPage, 4); // half-width katakana
    EXPECT_EQ(engine.SubPage(), 4);
    Tap(u'ｶ');
    Tap(KeyCode::kVoiced);
    EXPECT_EQ(Conversion(), u"ｶﾞ"); // a separate mark
    // The variant comes back on page 5 as its own half-width page, where one key types two characters.
    engine.SetPage(5);
    KeyUp(0x9A);
    EXPECT_EQ(engine.SubPage(), 5);
    fields.SetText(KeyboardField::kConversion, u"");
    Tap(u'ﾊ');
    EXPECT_EQ(Conversion(), u"ﾊﾞ");
    EXPECT_FALSE(view.cursors.empty());
}

TEST_F(KeyboardEngineTest, PageKeysLeadToTheirSubPagesAndKeepTheCursorOnAPageKey) {
    Open(0, 3, 20);
    Tap(KeyCode::kPage, 1);
    EXPECT_EQ(engine.SubPage(), 1);
    EXPECT_EQ(engine.Rows()[0][0].code, u'１');
    EXPECT_EQ(engine.Cursor(), (KeyPlace{2, 10})); // again a page key there
    Tap(KeyCode::kPage, 3);
    EXPECT_EQ(engine.SubPage(), 3);
    EXPECT_EQ(engine.Rows()[1][0].code, u'a');
    Tap(KeyCode::kPage, 2);
    EXPECT_EQ(engine.SubPage(), 2);
    Tap(KeyCode::kPage, 0);
    EXPECT_EQ(engine.SubPage(), 0);
    // From any other key the cursor goes back to the first key.
    KeyDown(0x25);
    engine.Action(KeyCode::kPage, 1);
    EXPECT_EQ(engine.SubPage(), 1);
    EXPECT_EQ(engine.Cursor(), (KeyPlace{0, 0}));
    engine.Action(KeyCode::kPage, 6); // past the sub-page count
    EXPECT_EQ(engine.SubPage(), 1);
}

TEST_F(KeyboardEngineTest, EscapeEmptiesAFilledFieldThenCancels) {
    Open(1, 1, 20);
    fields.SetText(KeyboardField::kResult, u"AB");
    KeyUp(KeyCode::kEscape);
    EXPECT_EQ(Result(), u"");
    EXPECT_EQ(engine.Result(), KeyboardResult::kNone);
    KeyUp(KeyCode::kEscape);
    EXPECT_EQ(engine.Result(), KeyboardResult::kCancel);
    // Japanese, focus on neither field: the result field is emptied first.
    engine.ClearResult();
    Open(0, 1, 20);
    fields.focus = KeyboardField::kNone;
    fields.SetText(KeyboardField::kResult, u"X");
    KeyUp(KeyCode::kEscape);
    EXPECT_EQ(Result(), u"");
    KeyUp(KeyCode::kEscape);
    EXPECT_EQ(engine.Result(), KeyboardResult::kCancel);
}

TEST_F(KeyboardEngineTest, TypingStopsAtTheMaximumLength) {
    Open(1, 1, 3);
    for (char16_t c : u"1234") Tap(c);
    EXPECT_EQ(Result(), u"123");
    Tap(KeyCode::kBackSpace);
    Tap(KeyCode::kBackSpace);
    EXPECT_EQ(Result(), u"1");
    // A double click types the key a second time on its release.
    engine.MouseDown(60, 10);
    engine.MouseUp();
    engine.DoubleClick(60, 10);
    engine.MouseUp();
    EXPECT_EQ(Result(), u"122");
    KeyUp('Z'); // a physical letter key
    EXPECT_EQ(Result(), u"122");
    fields.SetText(KeyboardField::kResult, u"");
    KeyUp('Z');
    KeyUp(0xBD);
    EXPECT_EQ(Result(), u"Z-");
}

TEST_F(KeyboardEngineTest, CursorKeysSkipBlanksAndWrap) {
    Open(1, 1, 20);
    struct Step {
        uint32_t key;
        KeyPlace to;
    } steps[] = {
        {0x25, {0, 10}}, {0x25, {0, 9}}, {0x28, {1, 9}},  {0x28, {0, 9}}, // rows 2 and 3 are blank there
        {0x26, {1, 9}},  {0x28, {0, 9}}, {0x27, {0, 10}}, {0x27, {0, 0}},
        {0x28, {1, 0}},  {0x28, {2, 0}}, {0x25, {2, 10}}, {0x25, {2, 8}}, // skips the blank place 9
    };
    for (const Step& s : steps) {
        KeyDown(s.key);
        EXPECT_EQ(engine.Cursor(), s.to) << "key " << s.key;
    }
    // Space presses the key under the cursor.
    KeyDown(0x20);
    KeyUp(0x20);
    EXPECT_EQ(Result(), u"L");
}

TEST_F(KeyboardEngineTest, InputMethodComposition) {
    Open(0, 1, 20);
    ime.open = true;
    ime.reading = u"かな";
    Tap(u'か'); // ignored while composing
    EXPECT_EQ(Conversion(), u"");
    KeyDown(KeyCode::kBackSpace); // back to the reading without its last character
    EXPECT_EQ(Conversion(), u"か");
    EXPECT_FALSE(ime.open);

    ime.open = true;
    fields.SetText(KeyboardField::kConversion, u"");
    KeyUp(KeyCode::kEscape); // back to the whole reading
    EXPECT_EQ(Conversion(), u"かな");
    EXPECT_EQ(engine.Result(), KeyboardResult::kNone);

    ime.open = true;
    KeyUp(KeyCode::kEnter);
    EXPECT_EQ(ime.calls.back(), "complete");
    EXPECT_EQ(Result(), u"");
    EXPECT_EQ(engine.Result(), KeyboardResult::kNone);

    // Convert with the method closed opens it on the buffer; again, it asks for the next candidate.
    fields.SetText(KeyboardField::kConversion, u"かな");
    Tap(KeyCode::kConvert);
    EXPECT_TRUE(ime.open);
    EXPECT_EQ(ime.converted, u"かな");
    EXPECT_EQ(Conversion(), u"");
    Tap(KeyCode::kConvert);
    EXPECT_EQ(view.tapped, std::vector<uint16_t>{0x20});
    // Convert with nothing to convert leaves the method closed.
    ime.open = false;
    ime.calls.clear();
    Tap(KeyCode::kConvert);
    EXPECT_TRUE(ime.calls.empty());
}

} // namespace
