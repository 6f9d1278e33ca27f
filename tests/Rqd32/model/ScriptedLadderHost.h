// A screen for the ladder core in tests: it records every alert, message box, redraw and dialog, answers
// alerts and number inputs from scripts, and converts a small Shift-JIS-like code page.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Rqd32/model/ILadderHost.h"
#include "Rqd32/model/LadderCheck.h"
#include "Rqd32/model/LadderErrorText.h"

// Tests set the queues and fields before a call and look at the recorded lists after it. Where no
// answer is waiting, alerts are answered with OK and input dialogs count as cancelled, so a test
// scripts only the answers it cares about.
class ScriptedLadderHost : public ILadderHost {
public:
    struct Alert {
        std::u16string text;
        int style;
    };
    struct Number {
        int32_t value;
        int32_t kind;
    };

    // Short texts that are easy to recognise in a recorded prompt. LanguageText looks here first,
    // so they win over the module's texts.
    ScriptedLadderHost() {
        texts[1110] = u"LINE?";
        texts[1111] = u"RELAY?";
        texts[1112] = u"SYSTEM";
        texts[1113] = u"USER";
    }

    void SetPreviewScrollRange(int32_t lineCount) override { scrollRange = lineCount; }

    // The language texts the test sets, else the Japanese texts of the module (the control's resources).
    std::u16string LanguageText(int id) override {
        if (auto it = texts.find(id); it != texts.end()) return it->second;
        if (const char16_t* t = CoreMessageJapaneseText(id)) return t;
        if (id >= 3000 && id <= 3066)
            if (const char16_t* t = LadderStringTableText(id)) return t;
        // Ids 4001 to 4099 stand for the negative check codes: 4005 asks for the text of -5.
        if (id > 4000 && id < 4100) return CheckErrorText(4000 - id);
        return {};
    }
    int AccessLevel() override { return accessLevel; }

    // The alert is recorded first, so a hook already finds it in the list. A button given by
    // EndAlert goes before the scripted answers, and with neither the result is OK.
    int RunAlert(std::u16string_view text, int style) override {
        alerts.push_back({std::u16string(text), style});
        if (duringAlert) {
            auto hook = std::move(duringAlert);
            // Cleared before the hook runs, since a moved-from function need not be empty. The
            // hook can then raise another alert without being called again, or set a new hook for
            // a later one.
            duringAlert = nullptr;
            hook();
        }
        // Taking the value also clears it, so one EndAlert ends one alert. The queue is left
        // alone, and its next answer serves the following alert.
        if (ended) return *std::exchange(ended, std::nullopt);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        return kAlertButtonOk;
    }
    void EndAlert(int button) override { ended = button; }
    void FocusControl() override { ++focusCalls; }
    int ShowMessageBox(std::u16string_view text, std::u16string_view caption, int style) override {
        boxes.push_back({std::u16string(text), style});
        boxCaptions.emplace_back(caption);
        return kAlertButtonOk;
    }
    bool InputNumber(int mode, std::u16string_view prompt, int32_t& value, int32_t& kind) override {
        numberModes.push_back(mode);
        numberPrompts.emplace_back(prompt);
        if (numbers.empty()) return false;
        const std::optional<Number> n = numbers.front();
        numbers.pop_front();
        // A nullopt in the queue cancels this one input and lets later ones succeed. On either
        // kind of cancel, value and kind keep what the caller passed in.
        if (!n) return false;
        value = n->value;
        kind = n->kind;
        return true;
    }
    void Redraw(int kind) override { redraws.push_back(kind); }
    int ShowDialog(const LadderDialogRequest& request) override {
        dialogs.push_back(request);
        return 0;
    }
    void InvalidateRect(const LadderRect& r, bool erase) override { invalidated.push_back(r); }
    LadderRect ClientRect() override { return client; }
    // Device and logical coordinates are the same here, so a test can give mouse positions
    // directly in the grid's units.
    LadderPoint DeviceToLogical(LadderPoint p) override { return p; }
    void SetCursorShape(int cursorId) override { cursorShapes.push_back(cursorId); }
    void MouseMoveOnMatrix(int column, int row) override { matrixMoves.push_back({column, row}); }
    bool InputOperands(LadderOperandInput& io) override {
        // Recorded before the answer overwrites io, so the list shows what the core offered and
        // not what was entered.
        operandInputs.push_back(io);
        if (operandAnswers.empty()) return false;
        const std::optional<LadderOperandInput> answer = operandAnswers.front();
        operandAnswers.pop_front();
        if (!answer) return false;
        io = *answer;
        return true;
    }
    std::u16string ControlText(int id) override {
        switch (id) {
        case 1054:
            return u"CNT";
        case 1055:
            return u"GRP";
        case 1056:
            return u"TMR";
        default:
            return {};
        }
    }

    void SetDialogRelayName(std::u16string_view text) override { dialogNames.emplace_back(text); }
    void CloseDialogs() override { ++dialogCloses; }

    // ASCII and half-width katakana in one byte, a few full-width characters in two, nothing else.
    std::string ToSystemCodePage(char16_t c) override {
        if (c < 0x80) return std::string(1, static_cast<char>(c));
        // Maps 0xFF61 to 0xA1 and so on up to 0xFF9F, which gives 0xA1 + 0x3E = 0xDF.
        if (c >= 0xFF61 && c <= 0xFF9F) return std::string(1, static_cast<char>(0xA1 + (c - 0xFF61)));
        for (const auto& [wide, bytes] : kDoubleBytes)
            if (wide == c) return bytes;
        // An empty string tells the caller that the character has no place in this code page.
        return {};
    }
    std::u16string FromSystemCodePage(std::string_view bytes) override {
        std::u16string out;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x80) {
                out += static_cast<char16_t>(b);
            } else if (b >= 0xA1 && b <= 0xDF) {
                out += static_cast<char16_t>(0xFF61 + (b - 0xA1));
            } else if (i + 1 < bytes.size()) {
                // Any other byte is taken as the first of a pair, and both bytes are looked up
                // together.
                const std::string two = std::string(bytes.substr(i, 2));
                // Stays when the pair is not in the table, so an unknown pair gives one question
                // mark and not two.
                char16_t c = u'?';
                for (const auto& [wide, b2] : kDoubleBytes)
                    if (b2 == two) c = wide;
                out += c;
                // Skips the second byte, which may look like ASCII: the 0x5F in the table would
                // otherwise come out as an underscore as well.
                ++i;
            } else {
                // A first byte at the very end has no partner and must not be read past.
                out += u'?';
            }
        }
        return out;
    }

    std::u16string LastAlert() const { return alerts.empty() ? std::u16string() : alerts.back().text; }
    // Forgets what was recorded but keeps the scripts: texts, waiting answers, the hook and a
    // pending ended button stay. The dialog names, scrollRange and the two counters also carry on,
    // so compare those with their earlier values.
    void ClearRecords() {
        alerts.clear();
        boxes.clear();
        boxCaptions.clear();
        redraws.clear();
        dialogs.clear();
        numberModes.clear();
        numberPrompts.clear();
        invalidated.clear();
        cursorShapes.clear();
        matrixMoves.clear();
        operandInputs.clear();
    }

    std::map<int, std::u16string> texts;
    int accessLevel = 1;
    std::deque<int> answers;                   // alert buttons, in order; OK when empty
    std::deque<std::optional<Number>> numbers; // number inputs; not confirmed when empty or nullopt
    std::function<void()> duringAlert;         // runs once inside the next alert
    // The button from EndAlert, held until an alert takes it. It may be set from inside
    // duringAlert or before the alert is raised.
    std::optional<int> ended;

    std::vector<Alert> alerts;
    std::vector<Alert> boxes;
    std::vector<std::u16string> boxCaptions;
    std::vector<int> redraws;
    std::vector<LadderDialogRequest> dialogs;
    std::vector<std::u16string> dialogNames;
    std::vector<int> numberModes;
    std::vector<std::u16string> numberPrompts;
    // -1 until the core sets a range, which tells a range of 0 from no call at all.
    int32_t scrollRange = -1;
    int focusCalls = 0;
    // The grid's screen: a client area of 428 x 300 gives cells of 40 x 32 behind the 28-pixel margin.
    LadderRect client = {0, 0, 428, 300};
    std::vector<LadderRect> invalidated;
    std::vector<int> cursorShapes;
    std::vector<std::pair<int, int>> matrixMoves;
    std::vector<LadderOperandInput> operandInputs;
    // Works like numbers: one entry per input, with nullopt for a cancel in the middle of a
    // script.
    std::deque<std::optional<LadderOperandInput>> operandAnswers; // OK with these values; else Cancel
    int dialogCloses = 0;

private:
    static constexpr std::pair<char16_t, const char*> kDoubleBytes[] = {
        {u'ラ', "\x83\x89"}, {u'ダ', "\x83\x5F"}, {u'ー', "\x81\x5B"}, {u'梯', "\x92\xF2"}};
};
