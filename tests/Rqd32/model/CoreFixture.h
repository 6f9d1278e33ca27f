// A ladder core on a scripted screen, loaded from a fixture image, and views of its store for the checks.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Rqd32/model/CLadderFile.h"
#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/LadderLineStore.h"
#include "tests/Rqd32/model/LadderFixtures.h"
#include "tests/Rqd32/model/ScriptedLadderHost.h"

namespace fx {

using Words = std::vector<uint32_t>;

inline Words SectionWords(const LadderLineStore& store, int section) {
    const LadderSection& s = store.sections[section];
    return Words(s.words, s.words + s.head.wordCount);
}

inline LadderLineRecord RecordOf(const Words& w) {
    LadderLineRecord r{};
    r.count = static_cast<uint16_t>(w.size());
    std::memcpy(r.words, w.data(), sizeof(uint32_t) * w.size());
    return r;
}

// The grid that the list draws into.
inline LadderMatrix GridOf(const List& l) {
    LadderMatrix m;
    InstructionListToGrid(m, l.words.data(), l.Count());
    return m;
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearLineRangeCache();
        core->SetHost(&host);
    }

    // Loads both sections, selects line 0 of the user section into the grid and forgets what the screen saw.
    void Load(const List& system, const List& user) {
        image = ImageOfSections(system, user);
        core->SetImage(image.data(), image.size());
        ASSERT_EQ(core->OpenBinary(u""), 0);
        ASSERT_EQ(core->LoadLineToGrid(false), 0);
        core->RefreshPreview();
        host.ClearRecords();
    }

    // The input relay of fixture line i: 10-17, 20-27, ...
    static int32_t InRelay(int i) { return 10 + i / 8 * 10 + i % 8; }
    // `n` simple lines STR InRelay(base + i), OUT #(70010 + 10 (base + i)).
    static List Lines(int n, int base = 0) {
        List l;
        for (int i = base; i < base + n; ++i) l.Append(SimpleLine(InRelay(i), 70010 + 10 * i));
        return l;
    }

    Words Section(int s) const { return SectionWords(core->Store(), s); }
    Words CurrentLine() {
        LadderLineRecord r{};
        EXPECT_EQ(TransferLineRecord(core->Store(), r, kTransferRead, false), 0);
        return Words(r.words, r.words + r.count);
    }
    // The first operand of each line's first instruction: which fixture line stands where.
    std::vector<int32_t> LineKeys(int section) {
        std::vector<int32_t> keys;
        const LadderSection& s = core->Store().sections[section];
        bool start = true;
        for (int32_t i = 0; i + 1 < s.head.wordCount;) {
            const uint32_t op = s.words[i];
            if (start) keys.push_back(UnpackRelayOperand(s.words[i + 1]));
            start = IsLineEnd(op);
            i += HasOperandPair(op) ? 4 : 2;
        }
        return keys;
    }

    ScriptedLadderHost host;
    std::unique_ptr<CLadderFile> core = std::make_unique<CLadderFile>();
    std::vector<uint8_t> image;
};

} // namespace fx
