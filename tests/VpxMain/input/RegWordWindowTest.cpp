// The registered-words panel under Wine with a recording stand-in keyboard: a list kept from before the
// panel, grey words the cursor skips, inserting a word cut to the entry's limit, words in the controller's
// code page both ways, and the questions and requests of Register and Delete.
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/input/CInputStatic.h"
#include "VpxMain/input/CRegWord.h"
#include "VpxMain/res/InputResource.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "classlib/ModalHook.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Request {
    uint16_t code;
    std::string payload;
};

class FakeKeyboard final : public IRegWordHost {
public:
    CWnd window;
    int charClass = 0, inputMode = 1, group = 1, maxLength = 20, status = 0;
    std::wstring result;
    std::vector<std::wstring> inserted;
    std::vector<Request> requests;
    int finished = 0, changed = 0;

    HWND GetKeyboardWindow() override { return window; }
    HWND GetDialogWindow() override { return window; }
    HWND GetOwnerWindow() override { return window; }
    int GetCharClass() override { return charClass; }
    int GetInputMode() override { return inputMode; }
    int GetLayoutGroup() override { return group; }
    int GetMaxLength() override { return maxLength; }
    void InsertText(const wchar_t* text) override {
        inserted.push_back(text);
        result += text;
    }
    std::wstring GetResultText() override { return result; }
    bool GetFocusedEntryText(std::wstring* text) override { return *text = result, true; }
    void BackspaceEntry() override {
        if (!result.empty()) result.pop_back();
    }
    void ClearEntry(bool) override { result.clear(); }
    bool MoveConversionText() override { return false; }
    void FinishEntry() override { ++finished; }
    void SelectAllResult() override {}
    void FocusEntry() override {}
    bool IsInputMethodOpen() override { return false; }
    int SendRequest(uint16_t code, const uint8_t* payload, size_t size) override {
        requests.push_back({code, std::string(reinterpret_cast<const char*>(payload), payload ? size : 0)});
        return status;
    }
    void OnWordListChanged() override { ++changed; }
};

// The word list record as the layout window hands it on: one part, the words in controller bytes.
std::unique_ptr<uint8_t[]> WordList(uint16_t result, const std::vector<std::string>& words) {
    std::unique_ptr<uint8_t[]> slot(new uint8_t[RecordView::kSlotSize]());
    std::string text;
    for (const std::string& w : words) text += w + "\n";
    size_t length = 2 + 4 + text.size() + 1;
    slot[0] = length & 0xFF;
    slot[1] = (length >> 8) & 0xFF;
    slot[2] = 0xA9;
    slot[6] = 1;
    slot[8] = result & 0xFF;
    slot[10] = static_cast<uint8_t>(words.size());
    std::memcpy(slot.get() + 12, text.data(), text.size());
    return slot;
}

std::wstring Line(HWND dialog, int id) {
    auto* line = dynamic_cast<CInputStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog, id)));
    return line ? std::wstring(static_cast<const wchar_t*>(line->GetText())) : L"";
}

// Queues the answer of the next message with its lines and its second button's visibility recorded.
struct Answer {
    std::wstring line1, line2;
    bool asks = false;
    bool shown = false;
};
std::shared_ptr<Answer> AnswerNext(INT_PTR button) {
    auto seen = std::make_shared<Answer>();
    AfxAnswerNextModal(AfxModalKey(IDD_INPUT_CONFIRM), button, [seen](HWND dialog) {
        seen->shown = true;
        seen->line1 = Line(dialog, IDC_CONFIRM_LINE1);
        seen->line2 = Line(dialog, IDC_CONFIRM_LINE2);
        seen->asks = ::IsWindowVisible(::GetDlgItem(dialog, IDC_CONFIRM_BUTTON2)) != 0;
    });
    return seen;
}

void Key(CRegWord& panel, UINT key) {
    panel.KeyEvent(WM_KEYDOWN, key, 1, false);
    panel.KeyEvent(WM_KEYUP, key, 1, false);
}

class RegWordWindow : public testing::Test {
protected:
    void SetUp() override {
        AfxClearModalAnswers();
        CRegWord::SetWordList(WordList(0, {}).get());
        const wchar_t* cls = CWnd::RegisterClass(0);
        ASSERT_TRUE(keyboard.window.CreateEx(0, cls, L"Keyboard", WS_POPUP | WS_VISIBLE,
                                             CRect(0, 86, 640, 480), nullptr, 0));
    }
    void TearDown() override {
        panel.reset();
        keyboard.window.DestroyWindow();
        AfxClearModalAnswers();
    }
    void Open() {
        panel = std::make_unique<CRegWord>();
        ASSERT_TRUE(panel->CreatePanel(&keyboard, keyboard.window, CRect(0, 49, 640, 394)));
        panel->SendMessage(WM_PP_REGWORD_SHOW, 1);
        PumpPlain();
    }
    FakeKeyboard keyboard;
    std::unique_ptr<CRegWord> panel;
};

TEST_F(RegWordWindow, AListFromBeforeThePanelIsShownWithUnusableWordsGreyAndSkipped) {
    ASSERT_EQ(CRegWord::SetWordList(WordList(0, {"ONE", "two", "THREE"}).get()), 1);
    keyboard.charClass = 1; // lower-case letters are not allowed
    Open();
    ASSERT_TRUE(panel->IsShown());
    EXPECT_EQ(CRegWord::GetWordCount(), 3);
    EXPECT_EQ(panel->CursorSide(), 1);
    // The darkest ink of each word's text (glyph edges are smoothed): black for the usable ones, grey
    // for "two".
    auto darkest = [&](int position) {
        COLORREF dark = RGB(0xC3, 0xC3, 0xC3);
        for (int y = 13; y < 37; ++y)
            for (int x = 108 * position + 20; x < 108 * position + 100; ++x) {
                COLORREF c = panel->Grid().PicturePixel(x, y);
                if (GetRValue(c) < GetRValue(dark)) dark = c;
            }
        return dark;
    };
    EXPECT_EQ(darkest(0), RGB(0, 0, 0));
    EXPECT_EQ(darkest(1), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(darkest(2), RGB(0, 0, 0));

    // Right passes over "two"; Space inserts the word, cut to the entry's 4 bytes after "AB".
    keyboard.result = L"AB";
    keyboard.maxLength = 4;
    panel->KeyEvent(WM_KEYDOWN, VK_RIGHT, 1, false);
    Key(*panel, VK_SPACE);
    ASSERT_EQ(keyboard.inserted.size(), 1u);
    EXPECT_EQ(keyboard.inserted[0], L"TH");
    // Right wraps in the row back to "ONE"; in word-editing mode "two" is taken too.
    keyboard.inputMode = 2;
    panel->SendMessage(WM_PP_REGWORD_SHOW, 1);
    panel->KeyEvent(WM_KEYDOWN, VK_RIGHT, 1, false);
    panel->KeyEvent(WM_KEYDOWN, VK_RIGHT, 1, false);
    keyboard.maxLength = 40;
    Key(*panel, VK_SPACE);
    EXPECT_EQ(keyboard.inserted.back(), L"two");
}

TEST_F(RegWordWindow, WordsTravelInTheControllersCodePage) {
    // か and が in code page 932, whatever the system's code page.
    CRegWord::SetWordList(WordList(0, {"\x82\xa9\x82\xaa"}).get());
    keyboard.group = 0;
    Open();
    Key(*panel, VK_SPACE);
    ASSERT_EQ(keyboard.inserted.size(), 1u);
    EXPECT_EQ(keyboard.inserted[0], L"\u304b\u304c");

    keyboard.result = L"\u304c\u304b";
    panel->Command(150, 1);
    ASSERT_EQ(keyboard.requests.size(), 1u);
    EXPECT_EQ(keyboard.requests[0].code, REQ_REGWORD_ADD);
    EXPECT_EQ(keyboard.requests[0].payload, std::string("\x82\xaa\x82\xa9\0\0\0\0\0\0\0\0", 12));
}

TEST_F(RegWordWindow, RegisterAsksAboutALongWordSendsItsFirstEightBytesAndReportsTheAnswer) {
    CRegWord::SetWordList(WordList(0, {"ONE"}).get());
    Open();
    panel->ShowPanel(0); // a letters page
    keyboard.result = L"ABCDEFGHIJ";
    auto question = AnswerNext(IDC_CONFIRM_BUTTON1);
    panel->Command(150, 1);
    EXPECT_TRUE(question->asks);
    EXPECT_EQ(question->line1, L"Register up to 8 one-byte characters.");
    EXPECT_EQ(question->line2, L"\"ABCDEFGH\" Do you register the word?");
    ASSERT_EQ(keyboard.requests.size(), 1u);
    EXPECT_EQ(keyboard.requests[0].code, REQ_REGWORD_ADD);
    EXPECT_EQ(keyboard.requests[0].payload, std::string("ABCDEFGH\0\0\0\0", 12));
    EXPECT_EQ(panel->Command(150, 1), -1);
    EXPECT_EQ(keyboard.requests.size(), 1u) << "nothing while the answer is awaited";

    auto success = AnswerNext(IDC_CONFIRM_BUTTON1);
    CRegWord::SetWordList(WordList(0, {"ONE", "ABCDEFGH"}).get());
    EXPECT_EQ(success->line1, L"\"ABCDEFGH\" Word registration succeeded.");
    EXPECT_FALSE(success->asks);
    EXPECT_EQ(keyboard.changed, 1);

    // The same word again: a message and no request.
    keyboard.result = L"ABCDEFGH";
    auto duplicate = AnswerNext(IDC_CONFIRM_BUTTON1);
    panel->Command(150, 1);
    EXPECT_EQ(duplicate->line1, L"\"ABCDEFGH\" It is already registered.");
    EXPECT_EQ(keyboard.requests.size(), 1u);

    // A refusal in the controller's list names the word.
    keyboard.result = L"NEW";
    panel->Command(150, 1);
    ASSERT_EQ(keyboard.requests.size(), 2u);
    auto failure = AnswerNext(IDC_CONFIRM_BUTTON1);
    CRegWord::SetWordList(WordList(1, {}).get());
    EXPECT_EQ(failure->line1, L"\"NEW\" Word registration failure.");
    EXPECT_EQ(CRegWord::GetWordCount(), 2);
}

TEST_F(RegWordWindow, DeletingTheLastWordLeavesTheColumnOnEnter) {
    CRegWord::SetWordList(WordList(0, {"ONLY"}).get());
    Open();
    // To the column with Tab and Right, up to Delete, Space: the question, then the request.
    panel->KeyEvent(WM_KEYDOWN, VK_RIGHT, 1, true);
    EXPECT_EQ(panel->CursorSide(), 0);
    EXPECT_TRUE(panel->MovedByKey());
    EXPECT_EQ(panel->ColumnRow(), 5);
    for (int i = 0; i < 2; ++i) panel->KeyEvent(WM_KEYDOWN, VK_UP, 1, false);
    EXPECT_EQ(panel->ColumnRow(), 3);
    auto question = AnswerNext(IDC_CONFIRM_BUTTON1);
    Key(*panel, VK_SPACE);
    EXPECT_EQ(question->line1, L"\"ONLY\" Do you delete the word?");
    EXPECT_TRUE(question->asks);
    ASSERT_EQ(keyboard.requests.size(), 1u);
    EXPECT_EQ(keyboard.requests[0].code, REQ_REGWORD_DELETE);
    EXPECT_EQ(keyboard.requests[0].payload, std::string("\0\0\0\0", 4));

    CRegWord::SetWordList(WordList(0, {}).get());
    EXPECT_EQ(CRegWord::GetWordCount(), 0);
    EXPECT_EQ(panel->CursorSide(), 0);
    EXPECT_EQ(panel->ColumnRow(), 5);
    // Rows 2-4 are passed over.
    panel->KeyEvent(WM_KEYDOWN, VK_UP, 1, false);
    EXPECT_EQ(panel->ColumnRow(), 1);
    panel->KeyEvent(WM_KEYDOWN, VK_DOWN, 1, false);
    EXPECT_EQ(panel->ColumnRow(), 5);

    // A channel failure shows its message at once and leaves nothing waiting.
    CRegWord::SetWordList(WordList(0, {"A", "B"}).get());
    keyboard.status = -1;
    AnswerNext(IDC_CONFIRM_BUTTON1);
    auto sendFailed = AnswerNext(IDC_CONFIRM_BUTTON1);
    panel->Command(149, 1);
    EXPECT_EQ(sendFailed->line1, L"Message transmission failure.");
    EXPECT_EQ(keyboard.requests.back().code, REQ_REGWORD_CLEAR);
    keyboard.status = 0;
    AnswerNext(IDC_CONFIRM_BUTTON1);
    panel->Command(149, 1);
    auto failed = AnswerNext(IDC_CONFIRM_BUTTON1);
    CRegWord::SetWordList(WordList(2, {}).get());
    EXPECT_EQ(failed->line1, L"All words deletion failure.");
}

} // namespace
