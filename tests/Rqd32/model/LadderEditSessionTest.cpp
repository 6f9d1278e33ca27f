// An edit session: navigation, grid edits with undo, insert, alter, delete, new lines, copy, cut and paste,
// mnemonic text, searches and section switches, mixed in a scripted and in a random order. After every
// step the store is compared with a model of the ladder that the test keeps by itself (a list of lines per
// section, changed the way each operation is meant to change it), and with a store loaded afresh from an
// image built from that model.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <sstream>

#include "Rqd32/model/GridToInstructionList.h"
#include "Rqd32/model/LadderErrors.h"
#include "Rqd32/model/MnemonicText.h"
#include "tests/Rqd32/model/CoreFixture.h"

namespace {

using fx::List;
using fx::Words;

struct LadderModel {
    std::vector<Words> lines[2];
    int32_t current[2] = {0, 0};
    int section = 1;

    std::vector<Words>& Lines() { return lines[section]; }
    int32_t& Current() { return current[section]; }
    Words Flat(int s) const {
        Words w;
        for (const Words& l : lines[s]) w.insert(w.end(), l.begin(), l.end());
        return w;
    }
    List AsList(int s) const {
        List l;
        l.words = Flat(s);
        return l;
    }
};

bool SameGrid(const LadderMatrix& a, const LadderMatrix& b) {
    for (int i = 0; i < kGridCells; ++i) {
        const LadderCell &x = a.cells[i], &y = b.cells[i];
        if (x.op != y.op || x.left.column != y.left.column || x.left.row != y.left.row ||
            x.right.column != y.right.column || x.right.row != y.right.row)
            return false;
        for (int k = 0; k < 3; ++k)
            if (x.kind[k] != y.kind[k] || (x.kind[k] != kKindNone && x.value[k] != y.value[k])) return false;
    }
    return true;
}

// Whether any operand of the line is the relay (the model's own walk over the decoded instructions).
bool LineUsesRelay(const Words& line, int32_t relay) {
    for (std::size_t i = 0; i < line.size();) {
        DecodedInstruction d;
        if (DecodeInstruction(std::span<const uint32_t>(line).subspan(i), d) != 0) return false;
        for (int k = 0; k < d.operandCount; ++k)
            if (d.kind[k] == kKindRelay && d.value[k] == relay) return true;
        i += static_cast<std::size_t>(d.length);
    }
    return false;
}

class EditSession : public fx::CoreTest {
protected:
    // The lines the session starts from and inserts: every form must convert grid to list unchanged, so that
    // a stored grid is the line the model expects.
    static List Form(int form, int32_t a, int32_t out) {
        switch (form % 4) {
        case 0:
            return fx::SimpleLine(a, out);
        case 1:
            return List().Str(a).And(a + 1).Out(out);
        case 2:
            return List().Str(a).Or(a + 2).Out(out);
        default:
            return List().Str(a).Tmr(5 + a % 50, 100).Out(out);
        }
    }

    void Start() {
        for (int i = 0; i < 3; ++i) model.lines[0].push_back(Form(i, 10 + 10 * i, 70500 + 10 * i).words);
        for (int i = 0; i < 8; ++i) model.lines[1].push_back(Form(i, 20 + 10 * i, 70010 + 10 * i).words);
        Load(model.AsList(0), model.AsList(1));
        for (const auto& section : model.lines)
            for (const Words& l : section) {
                auto back = std::make_unique<LadderLineRecord>();
                LadderMatrix m;
                ASSERT_EQ(InstructionListToGrid(m, l.data(), static_cast<int32_t>(l.size())), 0);
                ASSERT_EQ(GridToInstructionList(*back, m), 0);
                ASSERT_EQ(Words(back->words, back->words + back->count), l);
            }
    }

    // The store against the model and against a store loaded from the model's image.
    void Check(const std::string& step) {
        SCOPED_TRACE(step);
        const LadderLineStore& s = core->Store();
        ASSERT_EQ(s.currentSection, model.section);
        auto fresh = std::make_unique<LadderLineStore>();
        const auto img = fx::ImageOfSections(model.AsList(0), model.AsList(1));
        ASSERT_EQ(LoadImageIntoStore(*fresh, img.data(), img.size()), 0);
        for (int sec = 0; sec < 2; ++sec) {
            ASSERT_EQ(Section(sec), model.Flat(sec)) << "section " << sec;
            ASSERT_EQ(Section(sec), fx::SectionWords(*fresh, sec));
            ASSERT_EQ(s.sections[sec].head.lineCount, static_cast<int32_t>(model.lines[sec].size()));
            ASSERT_EQ(s.sections[sec].head.lineCount, fresh->sections[sec].head.lineCount);
            if (!model.lines[sec].empty()) {
                ASSERT_EQ(s.sections[sec].head.currentLine, model.current[sec]) << "section " << sec;
            }
        }
        ASSERT_EQ(s.totalWords, fresh->totalWords);
        ASSERT_EQ(s.totalLines, fresh->totalLines);
        // Every line as the probe finds it.
        auto copy = std::make_unique<LadderLineStore>(s);
        for (int32_t n = 0; n < static_cast<int32_t>(model.Lines().size()); ++n) {
            ASSERT_EQ(ProbeLine(*copy, n, kProbeGoTo), 0);
            CommitProbe(*copy);
            LadderLineRecord r{};
            ASSERT_EQ(TransferLineRecord(*copy, r, kTransferRead, false), 0);
            ASSERT_EQ(Words(r.words, r.words + r.count), model.Lines()[static_cast<std::size_t>(n)])
                << "line " << n;
        }
    }

    // After an operation that loads the current line into the grid.
    void CheckGrid(const std::string& step) {
        SCOPED_TRACE(step);
        const Words& l = model.Lines()[static_cast<std::size_t>(model.Current())];
        LadderMatrix expected;
        InstructionListToGrid(expected, l.data(), static_cast<int32_t>(l.size()));
        EXPECT_TRUE(SameGrid(core->Grid().Matrix(), expected));
        EXPECT_FALSE(core->IsLineAltFlag());
    }

    void Select(int32_t n) {
        ASSERT_EQ(core->SelectLine(n, false), 0);
        model.Current() = n;
    }

    // Changes the first contact's relay in the grid, as the operand input does.
    void EditFirstContact(int32_t relay) {
        core->Grid().SetOperand(0, 0, 0, kKindRelay, relay);
        core->PushUndo();
        core->SetLineAltFlag();
    }

    void CopyLines(const std::vector<int32_t>& lines) {
        held.clear();
        for (int32_t n : lines) held.push_back(model.Lines()[static_cast<std::size_t>(n)]);
        ASSERT_EQ(core->CopyLinesToClipboard(lines), 0);
    }

    void PasteInsert(int32_t at) {
        ASSERT_EQ(core->PasteLines(at, kTransferInsert), 0);
        auto& lines = model.Lines();
        const std::size_t pos = std::min<std::size_t>(static_cast<std::size_t>(at), lines.size());
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pos), held.begin(), held.end());
    }

    void Cut(const std::vector<int32_t>& lines) {
        core->RefreshPreview();
        CopyLines({});
        held.clear();
        for (int32_t n : lines) held.push_back(model.Lines()[static_cast<std::size_t>(n)]);
        ASSERT_EQ(core->CutLines(lines), 0);
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            model.Lines().erase(model.Lines().begin() + *it);
        model.Current() = std::min<int32_t>(model.Current(), static_cast<int32_t>(model.Lines().size()) - 1);
    }

    LadderModel model;
    std::vector<Words> held;
};

TEST_F(EditSession, ScriptedSession) {
    Start();
    Check("load");

    Select(2);
    CheckGrid("select 2");
    ASSERT_EQ(core->NextLine(), 0);
    model.Current() = 3;
    CheckGrid("next");

    // Three edits, two undos, one more edit, and the grid stored over the line.
    EditFirstContact(91);
    EditFirstContact(92);
    EditFirstContact(93);
    core->UndoLineInfo();
    core->UndoLineInfo();
    EditFirstContact(94);
    Check("edits in the grid only");
    ASSERT_EQ(core->AltLine(), 0);
    model.Lines()[3][1] = PackRelayOperand(94);
    Check("alter");
    CheckGrid("alter");

    // The unchanged grid inserted after the line: a copy, which becomes current.
    ASSERT_EQ(core->InsLine(), 0);
    model.Lines().insert(model.Lines().begin() + 4, model.Lines()[3]);
    model.Current() = 4;
    Check("insert");
    CheckGrid("insert");

    ASSERT_EQ(core->DelLine(), 0);
    model.Lines().erase(model.Lines().begin() + 4);
    Check("delete");
    CheckGrid("delete");

    ASSERT_EQ(core->InsertNewLine(1), 0);
    model.Lines().insert(model.Lines().begin() + 1, Words{0x00002000, 0x00200000, 0x08002000, 0x00300000});
    Check("new line");

    CopyLines({2, 5});
    Check("copy");
    PasteInsert(0);
    Check("paste insert");
    Cut({0, 1, 9});
    Check("cut");

    CopyLines({3});
    ASSERT_EQ(core->PasteLines(0, kTransferOverwrite), 0);
    model.Lines()[0] = held[0];
    Check("paste over");

    Select(5);
    ASSERT_EQ(core->SetCurrentMnemonicString(5, u"STR #00300\r\nAND #00301\r\nOUT #71000\r\n"), 0);
    model.Lines()[5] = List().Str(300).And(301).Out(71000).words;
    Check("mnemonic");
    CheckGrid("mnemonic");

    ASSERT_EQ(core->SetSystemLadder(), 0);
    model.section = 0;
    ASSERT_EQ(core->LastLine(), 0);
    model.Current() = 2;
    CheckGrid("system last");
    EditFirstContact(95);
    ASSERT_EQ(core->AltLine(), 0);
    model.Lines()[2][1] = PackRelayOperand(95);
    Check("system alter");

    ASSERT_EQ(core->SetUserLadder(), 0);
    model.section = 1;
    ASSERT_EQ(core->FindFirstValue(kKindRelay, 301, 0), 0);
    model.Current() = 5;
    Check("search");
    CheckGrid("search");

    // Refusals change nothing.
    core->Grid().Clear();
    EXPECT_EQ(core->AltLine(), -1);
    Check("refused store");
    EXPECT_EQ(core->PasteLines(0, 7), -1);
    Check("refused paste");
}

TEST_F(EditSession, RandomSession) {
    Start();
    std::mt19937 rng(20240607);
    auto pick = [&](std::size_t n) { return static_cast<int32_t>(rng() % n); };
    int ran[12] = {};
    for (int step = 0; step < 400; ++step) {
        auto& lines = model.Lines();
        const int32_t count = static_cast<int32_t>(lines.size());
        std::ostringstream name;
        name << "step " << step << " op ";
        const int op = pick(12);
        name << op;
        switch (op) {
        case 0:
            Select(pick(static_cast<std::size_t>(count)));
            break;
        case 1:
            ASSERT_EQ(core->NextLine(), 0);
            model.Current() = std::min(model.Current() + 1, count - 1);
            break;
        case 2:
            ASSERT_EQ(core->BackLine(), 0);
            model.Current() = std::max(model.Current() - 1, 0);
            break;
        case 3: { // edit and store over the line
            const int32_t relay = fx::CoreTest::InRelay(pick(400));
            EditFirstContact(relay);
            ASSERT_EQ(core->AltLine(), 0);
            lines[static_cast<std::size_t>(model.Current())][1] = PackRelayOperand(relay);
            break;
        }
        case 4: // store the grid as a new line
            if (model.Flat(0).size() + model.Flat(1).size() > 39000) continue;
            ASSERT_EQ(core->InsLine(), 0);
            lines.insert(lines.begin() + model.Current() + 1,
                         lines[static_cast<std::size_t>(model.Current())]);
            ++model.Current();
            break;
        case 5:
            ASSERT_EQ(core->DelLine(), 0);
            if (count > 1) {
                lines.erase(lines.begin() + model.Current());
                model.Current() = std::min(model.Current(), count - 2);
            }
            break;
        case 6: { // a new empty line, anywhere or past the end
            const int32_t at = pick(static_cast<std::size_t>(count + 3));
            ASSERT_EQ(core->InsertNewLine(at), 0);
            const std::size_t pos =
                at < count ? static_cast<std::size_t>(at) : static_cast<std::size_t>(model.Current()) + 1;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pos),
                         Words{0x00002000, 0x00200000, 0x08002000, 0x00300000});
            break;
        }
        case 7: { // copy up to three lines and paste them anywhere
            std::vector<int32_t> list;
            for (int32_t n = 0; n < count && list.size() < 3; ++n)
                if (pick(3) == 0) list.push_back(n);
            if (list.empty()) list.push_back(pick(static_cast<std::size_t>(count)));
            CopyLines(list);
            PasteInsert(pick(static_cast<std::size_t>(count + 2)));
            break;
        }
        case 8: { // cut some lines, never all
            if (count < 2) continue;
            std::vector<int32_t> list;
            for (int32_t n = 0; n < count && static_cast<int32_t>(list.size()) < count - 1; ++n)
                if (pick(4) == 0) list.push_back(n);
            if (list.empty()) continue;
            Cut(list);
            break;
        }
        case 9: { // replace the current line from mnemonic text
            const int32_t a = fx::CoreTest::InRelay(pick(300));
            const List l = List().Str(a).Out(71000 + 10 * pick(100));
            std::u16string text;
            for (std::size_t i = 0; i < l.words.size(); i += 2) {
                DecodedInstruction d;
                ASSERT_EQ(DecodeInstruction(std::span<const uint32_t>(l.words).subspan(i), d), 0);
                const std::string s = FormatMnemonicLine(d);
                text += std::u16string(s.begin(), s.end()) + u"\r\n";
            }
            ASSERT_EQ(core->SetCurrentMnemonicString(model.Current(), text), 0);
            lines[static_cast<std::size_t>(model.Current())] = l.words;
            break;
        }
        case 10: // the other section
            if (model.section == 1) {
                ASSERT_EQ(core->SetSystemLadder(), 0);
                model.section = 0;
            } else {
                ASSERT_EQ(core->SetUserLadder(), 0);
                model.section = 1;
            }
            ASSERT_EQ(core->ReloadGrid(), 0);
            break;
        default: { // find the first line that uses a relay of the current line
            const Words& l = lines[static_cast<std::size_t>(model.Current())];
            const int32_t relay = UnpackRelayOperand(l[1]);
            ASSERT_EQ(core->FindFirstValue(kKindRelay, relay, 0), 0);
            int32_t first = 0;
            while (!LineUsesRelay(lines[static_cast<std::size_t>(first)], relay)) ++first;
            model.Current() = first;
            break;
        }
        }
        // The control's methods load the current line again after these.
        if (op == 6 || op == 7 || op == 8) {
            ASSERT_EQ(core->ReloadGrid(), 0);
        }
        Check(name.str());
        CheckGrid(name.str());
        ASSERT_TRUE(host.alerts.empty()) << name.str();
        ASSERT_TRUE(host.boxes.empty()) << name.str();
        ++ran[op];
    }
    for (int op = 0; op < 12; ++op) EXPECT_GT(ran[op], 10) << op;
}

} // namespace
