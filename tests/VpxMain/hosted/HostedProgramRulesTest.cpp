// The hosted programs' window-free rules: the lengths each WM_COPYDATA code may have, the payload readers and
// writers, the known programs' files and titles, the start paths, the mailbox and the ladder block's header.
// Payloads and records are exact-size vectors, so the sanitizer sees any over-read.
#include "VpxMain/hosted/portable/ExeMailbox.h"
#include "VpxMain/hosted/portable/HostedPayloads.h"
#include "VpxMain/hosted/portable/HostedProgramRules.h"
#include "VpxMain/hosted/portable/LadderHostHeader.h"
#include "shared/HostedProgramProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Wide(const std::u16string& text) {
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return bytes;
}

TEST(HostedPayloads, EveryCodeTakesOnlyItsLengths) {
    const struct {
        uint32_t code;
        std::vector<size_t> taken;
    } userCodes[] = {
        {EXE2VPX_HWND_CMD, {4}},        {EXE2VPX_HWND_NOZORDER_CMD, {4}},
        {EXE2VPX_SET_STATE_CMD, {4}},   {EXE2VPX_KEYMASK_CMD, {4}},
        {EXE2VPX_END_CMD, {0}},         {EXE2VPX_STATUS_REQ_CMD, {0}},
        {EXE2VPX_VERSION_REQ_CMD, {0}}, {EXE2VPX_REDRAW_CMD, {0}},
        {EXE2VPX_KEY_PULSE_CMD, {0}},   {EXE2VPX_ZORDER_CMD, {0}},
        {EXE2VPX_KEYMODE_CMD, {0, 8}},  {EXE2VPX_ACTIVE_CMD, {0, 4}},
        {EXE2VPX_RETURN_CMD, {0, 4}},   {EXE2VPX_KEYBOARD_CMD, {8, 9, 10, 264, 4096}},
        {VPX2EXE_KEYPADRET_CMD, {}},    {0x1000C, {}},
    };
    const size_t probes[] = {0, 1, 3, 4, 5, 7, 8, 9, 10, 264, 4096};
    for (const auto& c : userCodes)
        for (size_t length : probes) {
            bool expected = std::find(c.taken.begin(), c.taken.end(), length) != c.taken.end();
            EXPECT_EQ(hosted::IsUserProgramLength(c.code, length), expected)
                << std::hex << c.code << " " << length;
        }
    const struct {
        uint32_t code;
        size_t taken;
    } editorCodes[] = {{TELA_CLOSE, 0}, {TELA_EXIT, 0}, {TELA_RELAY_NAME, 16}};
    for (const auto& c : editorCodes)
        for (size_t length : probes) EXPECT_EQ(hosted::IsEditorLength(c.code, length), length == c.taken);
    // Codes the editor only posts or only receives never come by copy data.
    for (uint32_t code : {TELA_WINDOW, TELA_LOAD_MIDCODE, TELA_SAVE_RESULT, TELA_MONITOR_DATA})
        for (size_t length : probes) EXPECT_FALSE(hosted::IsEditorLength(code, length));
}

TEST(HostedPayloads, KeyboardRequestIsBoundedByItsBytesAndClamped) {
    const std::u16string long200(200, u'x');
    const struct {
        const char* name;
        std::vector<uint8_t> payload;
        uint32_t maxLength;
        std::u16string text;
    } cases[] = {
        {"terminated",
         [] {
             auto p = Words({1, 20});
             auto t = Wide(u"AB\0C");
             p.insert(p.end(), t.begin(), t.end());
             return p;
         }(),
         20, u"AB"},
        {"text runs to the end without zero",
         [] {
             auto p = Words({1, 8});
             auto t = Wide(u"ABC");
             p.insert(p.end(), t.begin(), t.end());
             return p;
         }(),
         8, u"ABC"},
        {"odd last byte dropped",
         [] {
             auto p = Words({1, 8});
             auto t = Wide(u"AB");
             p.insert(p.end(), t.begin(), t.end());
             p.push_back('C');
             return p;
         }(),
         8, u"AB"},
        {"no text", Words({0, 5}), 5, u""},
        {"maximum 0 becomes 1", Words({0, 0}), 1, u""},
        {"huge maximum becomes 128", Words({0, 0xFFFFFFFF}), 128, u""},
        {"text cut at 128",
         [&] {
             auto p = Words({2, 300});
             auto t = Wide(long200);
             p.insert(p.end(), t.begin(), t.end());
             return p;
         }(),
         128, std::u16string(128, u'x')},
    };
    for (const auto& c : cases) {
        hosted::KeyboardRequest request;
        ASSERT_TRUE(hosted::ReadKeyboardRequest(c.payload.data(), c.payload.size(), request)) << c.name;
        EXPECT_EQ(request.maxLength, c.maxLength) << c.name;
        EXPECT_EQ(request.text, c.text) << c.name;
    }
    std::vector<uint8_t> shortPayload = Words({1});
    hosted::KeyboardRequest request;
    EXPECT_FALSE(hosted::ReadKeyboardRequest(shortPayload.data(), shortPayload.size(), request));
}

TEST(HostedPayloads, KeypadReturnCarriesTextOnlyOnEnter) {
    std::vector<uint8_t> enter = hosted::KeypadReturnBlock(0, std::u16string(130, u'a'));
    ASSERT_EQ(enter.size(), kKeypadReturnBytes);
    EXPECT_EQ(enter[0] | enter[1] << 8, 0);
    EXPECT_EQ(enter[2], 'a');
    EXPECT_EQ(enter[2 + 2 * 127], 'a');
    std::vector<uint8_t> cancel = hosted::KeypadReturnBlock(-1, u"typed");
    ASSERT_EQ(cancel.size(), kKeypadReturnBytes);
    EXPECT_EQ(cancel[0] | cancel[1] << 8, 0xFFFF);
    EXPECT_TRUE(std::all_of(cancel.begin() + 2, cancel.end(), [](uint8_t b) { return b == 0; }));
}

TEST(HostedPayloads, RelayNameRoundTripsAtEightCharacters) {
    const struct {
        std::u16string name, back;
    } cases[] = {{u"X0001", u"X0001"}, {u"ABCDEFGH", u"ABCDEFGH"}, {u"ABCDEFGHIJ", u"ABCDEFGH"}, {u"", u""}};
    for (const auto& c : cases) {
        auto block = hosted::RelayNameBlock(c.name);
        std::vector<uint8_t> bytes(block.begin(), block.end());
        EXPECT_EQ(hosted::ReadRelayName(bytes.data(), bytes.size()), c.back);
    }
    std::vector<uint8_t> three = Wide(u"AB");
    three.push_back('C');
    EXPECT_EQ(hosted::ReadRelayName(three.data(), three.size()), u"AB");
}

// A one-part controller record with the given data bytes from offset 8.
std::vector<uint8_t> Record(std::vector<uint8_t> data) {
    std::vector<uint8_t> r = {0, 0, 0xEF, 0, 1, 0, 1, 0};
    uint16_t length = static_cast<uint16_t>(data.size() + 2);
    r[0] = static_cast<uint8_t>(length);
    r[1] = static_cast<uint8_t>(length >> 8);
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

TEST(HostedPayloads, MonitorLineAndRecord) {
    const struct {
        uint32_t line;
        uint16_t id;
    } lines[] = {{5, 5}, {0x80000005u, 0x8005}, {0x0001FFFF, 0xFFFF}, {0x80010003u, 0x8003}};
    for (const auto& c : lines) EXPECT_EQ(hosted::MonitorIdOfLine(c.line), c.id) << std::hex << c.line;

    std::vector<uint8_t> data(4 + 150);
    data[0] = 0x05;
    data[1] = 0x80;
    for (size_t i = 0; i < 150; ++i) data[4 + i] = static_cast<uint8_t>(i + 1);
    std::array<uint8_t, 152> out{};
    std::vector<uint8_t> full = Record(data);
    ASSERT_TRUE(hosted::BuildMonitorRecord(RecordView(full.data()), 0x8005, out));
    EXPECT_EQ(out[0], 0x05);
    EXPECT_EQ(out[1], 0x80);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[151], 150);
    EXPECT_FALSE(hosted::BuildMonitorRecord(RecordView(full.data()), 0x0005, out));

    // A record holding only 10 state bytes: the rest reads as zero, nothing past the record is touched.
    std::vector<uint8_t> shortData(data.begin(), data.begin() + 14);
    std::vector<uint8_t> shortRecord = Record(shortData);
    out.fill(0xAA);
    ASSERT_TRUE(hosted::BuildMonitorRecord(RecordView(shortRecord.data()), 0x8005, out));
    EXPECT_EQ(out[11], 10);
    EXPECT_TRUE(std::all_of(out.begin() + 12, out.end(), [](uint8_t b) { return b == 0; }));
    std::vector<uint8_t> noId = Record({0x05});
    EXPECT_FALSE(hosted::BuildMonitorRecord(RecordView(noId.data()), 0x0005, out));
}

TEST(HostedProgramRules, KnownProgramsFilesAndTitles) {
    EXPECT_EQ(hosted::KnownProgramFile(u"KelvadraCE.exe", 1),
              u"DiskOnChip\\KelvadraCE\\KTR5000\\KelvadraCE.exe");
    EXPECT_EQ(hosted::KnownProgramFile(u"KelvadraCE.exe", 0),
              u"DiskOnChip\\KelvadraCE\\KTR5000micro\\KelvadraCE.exe");
    EXPECT_EQ(hosted::KnownProgramFile(u"Pelmoth.exe", 0), u"DiskOnChip\\ArcApplication\\Pelmoth.exe");
    EXPECT_EQ(hosted::KnownProgramFile(u"kelvadrace.exe", 0), u"");
    const struct {
        std::u16string name, title;
        bool reusable;
    } cases[] = {
        {u"KelvadraCE.exe", u"KELVADRACE", false},
        {u"Dimview.exe", u"DIMVIEW", false},
        {u"Hovenack.exe", u"HOVENACK", true},
        {u"Tismerow.exe", u"TISMEROW", true},
        {u"Ortvane.exe", u"ORTVANE", false},
        {u"KELVADRACE.EXE", u"", false},
        {u"User.exe", u"", false},
        {u"", u"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hosted::KnownProgramTitle(c.name), c.title);
        EXPECT_EQ(hosted::IsReusableTool(c.name), c.reusable);
    }
}

TEST(HostedProgramRules, OnlyAbsolutePathsBelowTheProgramFolderStart) {
    const std::u16string folder = u"C:\\Pendant\\";
    const struct {
        std::u16string path;
        bool startable;
    } cases[] = {
        {u"C:\\Pendant\\DiskOnChip\\KelvadraCE\\KTR5000\\KelvadraCE.exe", true},
        {u"c:\\pendant\\diskonchip\\User\\User.exe", true},
        {u"C:\\Pendant\\DiskOnChip/User/User.exe", true},
        {u"KelvadraCE.exe", false},
        {u"DiskOnChip\\User\\User.exe", false},
        {u"C:\\Pendant\\User.exe", false},
        {u"C:\\Pendant\\DiskOnChip\\", false},
        {u"C:\\Pendant\\DiskOnChip\\..\\..\\Windows\\cmd.exe", false},
        {u"C:\\Pendant\\DiskOnChip\\User\\.\\User.exe", false},
        {u"C:\\Pendant\\DiskOnChip\\User\\\\User.exe", false},
        {u"C:\\Pendant\\DiskOnChip\\User\\User.exe:stream", false},
        {u"C:\\Pendant\\DiskOnChip\\User\\U\nser.exe", false},
        {u"C:\\PendantX\\DiskOnChip\\User.exe", false},
        {u"C:\\Pendant\\DiskOnChip\\" + std::u16string(240, u'a'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hosted::IsStartablePath(c.path, folder), c.startable)
            << std::string(c.path.begin(), c.path.end());
    EXPECT_TRUE(hosted::IsStartablePath(u"C:\\Pendant\\DiskOnChip\\A.exe", u"C:\\Pendant"));
    EXPECT_FALSE(hosted::IsStartablePath(u"\\DiskOnChip\\A.exe", u""));
    EXPECT_EQ(hosted::UserProgramCommandLine(1, 65580, u"127.0.0.2", u"127.0.0.1", u""),
              u"/L1 /H65580 /CIP127.0.0.2 /PIP127.0.0.1");
    EXPECT_EQ(hosted::UserProgramCommandLine(0, 7, u"a", u"b", u"/X"), u"/L0 /H7 /CIPa /PIPb /X");
}

struct MailboxBytes {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kMailboxHeaderBytes + kMailboxCapacity, 0);
    ExeMailbox box{bytes.data(), kMailboxCapacity};
    void SetWord(size_t offset, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    bool HeaderClear() const {
        return std::all_of(bytes.begin(), bytes.begin() + 12, [](uint8_t b) { return !b; });
    }
};

TEST(HostedProgramRules, HostedKeysFeedTheirFlags) {
    using hosted::KeyTransition;
    const struct {
        const char* name;
        KeyTransition transition;
        uint32_t key;
        bool repeat;
        int passThrough, tabGuard;
        bool consumed;
    } cases[] = {
        {"0x99 press", KeyTransition::Down, 0x99, false, 1, -1, true},
        {"0x99 repeat", KeyTransition::Down, 0x99, true, -1, -1, true},
        {"0x99 release", KeyTransition::Up, 0x99, false, 0, -1, true},
        {"0x802A press", KeyTransition::Down, 0x802A, false, -1, 1, false},
        {"0x802A repeat", KeyTransition::Down, 0x802A, true, -1, -1, true},
        {"0x802A release", KeyTransition::Up, 0x802A, false, -1, 0, false},
        {"low byte of 0x802A", KeyTransition::Down, 0x2A, false, -1, -1, false},
        {"other key", KeyTransition::Up, 0x0D, false, -1, -1, false},
    };
    for (const auto& c : cases) {
        hosted::HostedKeyAction action = hosted::FilterHostedKey(c.transition, c.key, c.repeat);
        EXPECT_EQ(action.passThrough, c.passThrough) << c.name;
        EXPECT_EQ(action.tabGuard, c.tabGuard) << c.name;
        EXPECT_EQ(action.consumed, c.consumed) << c.name;
    }
}

TEST(ExeMailbox, OneMessageAtATime) {
    MailboxBytes m;
    std::vector<uint8_t> first = {1, 2, 3}, second = {9};
    EXPECT_FALSE(m.box.Read());
    EXPECT_TRUE(m.HeaderClear());
    ASSERT_TRUE(m.box.Write(15, first.data(), first.size()));
    EXPECT_FALSE(m.box.Write(14, second.data(), second.size()));
    auto got = m.box.Read();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, (std::vector<uint8_t>{15, 0, 0, 0, 1, 2, 3}));
    EXPECT_TRUE(m.HeaderClear());
    EXPECT_FALSE(m.box.Read());
    // A full data area fits; one byte more is refused rather than written past the block.
    std::vector<uint8_t> whole(kMailboxCapacity, 7), over(kMailboxCapacity + 1, 7);
    EXPECT_FALSE(m.box.Write(1, over.data(), over.size()));
    ASSERT_TRUE(m.box.Write(1, whole.data(), whole.size()));
    EXPECT_EQ(m.box.Read()->size(), kMailboxCapacity + 4);
}

TEST(ExeMailbox, BrokenHeaderIsReset) {
    const struct {
        const char* name;
        uint32_t full, valid, length;
    } cases[] = {
        {"full flag 2", 2, 0, 8},
        {"valid flag 7", 0, 7, 8},
        {"length below the command", 1, 1, 3},
        {"length past the data area", 1, 1, kMailboxCapacity + 5},
        {"length near 4 GiB", 1, 1, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        MailboxBytes m;
        m.SetWord(0, c.full);
        m.SetWord(4, c.valid);
        m.SetWord(8, c.length);
        EXPECT_FALSE(m.box.Read()) << c.name;
        EXPECT_TRUE(m.HeaderClear()) << c.name;
        std::vector<uint8_t> one = {1};
        EXPECT_TRUE(m.box.Write(2, one.data(), one.size())) << c.name;
    }
    // A message still being written (valid only) is neither taken nor reset.
    MailboxBytes m;
    m.SetWord(4, 1);
    EXPECT_FALSE(m.box.Read());
    EXPECT_EQ(m.bytes[4], 1);
}

TEST(LadderHostHeader, LoadAndSaveDecisions) {
    using H = LadderMapHeader;
    const auto same = [](const H& a, const H& b) {
        return a.busy0 == b.busy0 && a.busy1 == b.busy1 && a.size == b.size && a.code == b.code;
    };
    H h{};
    ASSERT_TRUE(ladder_host::BeginLoad(h));
    EXPECT_TRUE(same(h, H{0, 1, 0, 0}));
    EXPECT_FALSE(ladder_host::BeginLoad(h)); // while the transfer runs
    ladder_host::FinishLoad(h, true);
    EXPECT_TRUE(same(h, H{1, 0, 240640, 21}));
    EXPECT_FALSE(ladder_host::BeginLoad(h)); // not yet taken by the editor
    ladder_host::FinishLoad(h, false);
    EXPECT_TRUE(same(h, H{}));

    const struct {
        H before;
        bool ready, write, store;
        H after;
    } saves[] = {
        {{1, 0, 240640, 23}, true, true, true, {0, 1, 0, 23}},
        {{1, 0, 240640, 22}, true, true, false, {0, 1, 0, 22}},
        {{1, 0, 240640, 21}, true, false, false, {}},
        {{0, 1, 0, 23}, false, false, false, {0, 1, 0, 23}},
        {{0, 0, 0, 23}, false, false, false, {0, 0, 0, 23}},
        {{1, 1, 0, 23}, false, false, false, {1, 1, 0, 23}},
    };
    for (const auto& c : saves) {
        H s = c.before;
        ladder_host::SavePlan plan = ladder_host::BeginSave(s);
        EXPECT_EQ(plan.ready, c.ready);
        EXPECT_EQ(plan.write, c.write);
        EXPECT_EQ(plan.store, c.store);
        EXPECT_TRUE(same(s, c.after)) << c.before.busy0 << c.before.busy1 << " " << c.before.code;
    }

    // Left by a process that died holding the mutex: only a free or a ready header survives.
    const struct {
        H before, after;
    } abandoned[] = {
        {{0, 1, 0, 0}, {}},           {{1, 1, 5, 23}, {}},
        {{7, 0, 0, 0}, {}},           {{1, 0, 240640, 23}, {1, 0, 240640, 23}},
        {{0, 0, 9, 9}, {0, 0, 9, 9}},
    };
    for (const auto& c : abandoned) {
        H s = c.before;
        ladder_host::RepairAbandoned(s);
        EXPECT_TRUE(same(s, c.after));
    }
}

} // namespace
