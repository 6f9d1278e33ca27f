// The window-free rules of the programs beside the pendant screen: the program-folder resolver, the 3D block
// writer with its code table, the zero-point tools' notices and mailbox blocks, and the external
// application's status mask and reports. Records are exact-size buffers.
#include "VpxMain/hosted/portable/ExternalAppRules.h"
#include "VpxMain/hosted/portable/HostedProgramRules.h"
#include "VpxMain/hosted/portable/Shared3DBlock.h"
#include "VpxMain/hosted/portable/ZeroingRules.h"
#include "shared/HostedProgramProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ProgramFolderFile, ResolvesOnlyBelowTheProgramFolder) {
    const std::u16string folder = u"C:\\Pendant\\";
    EXPECT_EQ(hosted::ProgramFolderFile(folder, hosted::kPdfViewerFile),
              u"C:\\Pendant\\DiskOnChip\\PDFViewer\\VpxPDFViewer.exe");
    EXPECT_EQ(hosted::ProgramFolderFile(u"C:\\Pendant", hosted::KnownProgramFile(u"Dimview.exe", 0)),
              u"C:\\Pendant\\DiskOnChip\\3DGraphic\\Dimview.exe");
    for (std::u16string_view bad : {u"DiskOnChip\\..\\x.exe", u"x.exe", u"DiskOnChip\\C:x.exe", u""})
        EXPECT_EQ(hosted::ProgramFolderFile(folder, bad), u"") << std::string(bad.begin(), bad.end());
    EXPECT_EQ(hosted::ProgramFolderFile(u"", hosted::kPdfViewerFile), u"");
}

std::vector<uint8_t> Record(uint16_t dataBytes, uint8_t fill) {
    std::vector<uint8_t> record(RecordView::kSlotSize, 0xEE);
    record[0] = static_cast<uint8_t>(dataBytes + 2);
    record[1] = static_cast<uint8_t>((dataBytes + 2) >> 8);
    record[6] = 1;
    record[7] = 0;
    for (std::size_t i = 0; i < dataBytes; ++i)
        record[RecordView::kDataOffset + i] = static_cast<uint8_t>(fill + i);
    return record;
}

uint32_t Word(const std::vector<uint8_t>& block, std::size_t at) {
    return block[at] | block[at + 1] << 8 | block[at + 2] << 16 | static_cast<uint32_t>(block[at + 3]) << 24;
}

TEST(Shared3DBlock, CodeTableAndPayloadBounds) {
    const struct {
        uint32_t code;
        uint32_t kind, bytes;
        bool posted;
    } rows[] = {{0x66, 1, 288, false},  {0x67, 2, 28, false},  {0x68, 4, 28, false},   {0x69, 5, 28, false},
                {0x6A, 3, 360, true},   {0x6B, 6, 360, false}, {0x6C, 7, 4, false},    {0x6D, 8, 188, false},
                {0x6E, 9, 212, false},  {0x6F, 10, 68, false}, {0x72, 11, 760, false}, {0x73, 12, 4, false},
                {0x74, 13, 364, false}, {0x75, 14, 4, false},  {0x76, 15, 964, false}, {0x77, 16, 4, false},
                {0x78, 17, 4, false},   {0x79, 18, 108, false}};
    for (const auto& r : rows) {
        const Command3D* c = Find3DCommand(r.code);
        ASSERT_NE(c, nullptr) << std::hex << r.code;
        EXPECT_EQ(c->kind, r.kind);
        EXPECT_EQ(c->payloadBytes, r.bytes);
        EXPECT_EQ(c->posted, r.posted);
        // A full record, a short one (zero-filled) and an empty one.
        for (uint16_t sent : {static_cast<uint16_t>(r.bytes + 40), static_cast<uint16_t>(r.bytes / 2),
                              static_cast<uint16_t>(0)}) {
            std::vector<uint8_t> block(k3DBlockBytes, 0xAB);
            block[k3DBusyOffset] = 0;
            block[k3DBusyOffset + 1] = block[k3DBusyOffset + 2] = block[k3DBusyOffset + 3] = 0;
            std::vector<uint8_t> record = Record(sent, 0x10);
            ASSERT_EQ(Fill3DBlock(block.data(), block.size(), r.code, RecordView(record.data())),
                      Fill3DResult::Written);
            EXPECT_EQ(Word(block, k3DReadyOffset), 1u);
            EXPECT_EQ(Word(block, k3DSizeOffset), r.bytes);
            EXPECT_EQ(Word(block, k3DKindOffset), r.kind);
            for (std::size_t i = 0; i < r.bytes; ++i)
                ASSERT_EQ(block[k3DPayloadOffset + i], i < sent ? static_cast<uint8_t>(0x10 + i) : 0)
                    << std::hex << r.code << " sent " << std::dec << sent << " byte " << i;
            EXPECT_EQ(block[k3DPayloadOffset + r.bytes], 0xAB) << "wrote past the kind's payload";
        }
    }
    for (uint32_t code : {0x65u, 0x70u, 0x71u, 0x7Au}) EXPECT_EQ(Find3DCommand(code), nullptr);
}

TEST(Shared3DBlock, BusyServerAndSmallBlockWriteNothing) {
    std::vector<uint8_t> record = Record(288, 1);
    std::vector<uint8_t> block(k3DBlockBytes, 0);
    block[k3DBusyOffset] = 1;
    const std::vector<uint8_t> before = block;
    EXPECT_EQ(Fill3DBlock(block.data(), block.size(), 0x66, RecordView(record.data())), Fill3DResult::Busy);
    EXPECT_EQ(block, before);
    std::vector<uint8_t> small(16 + 100, 0);
    EXPECT_EQ(Fill3DBlock(small.data(), small.size(), 0x66, RecordView(record.data())),
              Fill3DResult::Unknown);
    EXPECT_EQ(Fill3DBlock(block.data(), block.size(), 0x70, RecordView(record.data())),
              Fill3DResult::Unknown);
}

TEST(Shared3DBlock, TimeoutTextShowsTheCodeAsTwoLowerCaseDigits) {
    EXPECT_EQ(Timeout3DText(0x6D), u"3D Data Send Error: Timeout (MsgID=0x6d)\n");
    EXPECT_EQ(Timeout3DText(0x5), u"3D Data Send Error: Timeout (MsgID=0x05)\n");
}

TEST(Zeroing, NoticeTable) {
    const struct {
        uint32_t code;
        ZeroingAction known, unknown;
    } rows[] = {
        {0, ZeroingAction::Started, ZeroingAction::Started},
        {8, ZeroingAction::Window, ZeroingAction::Window},
        {2, ZeroingAction::SecondKeyWord, ZeroingAction::Ignore},
        {3, ZeroingAction::FirstKeyWord, ZeroingAction::Ignore},
        {4, ZeroingAction::SetState8, ZeroingAction::Ignore},
        {5, ZeroingAction::FocusFrame, ZeroingAction::Ignore},
        {9, ZeroingAction::Ended, ZeroingAction::Ignore},
        {10, ZeroingAction::MailWaiting, ZeroingAction::Ignore},
        {13, ZeroingAction::ReenterArea, ZeroingAction::Ignore},
        {15, ZeroingAction::ZeroingNotice, ZeroingAction::Ignore},
        {29, ZeroingAction::Undock, ZeroingAction::Ignore},
        {1, ZeroingAction::Ignore, ZeroingAction::Ignore},
        {30, ZeroingAction::Ignore, ZeroingAction::Ignore},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ZeroingNoticeAction(r.code, true), r.known) << r.code;
        EXPECT_EQ(ZeroingNoticeAction(r.code, false), r.unknown) << r.code;
    }
}

std::vector<uint8_t> FileReadRecord(uint16_t kind, uint16_t count, std::size_t entries) {
    std::size_t data = 280 + 8 * entries - RecordView::kDataOffset;
    std::vector<uint8_t> record = Record(static_cast<uint16_t>(data), 0);
    record[268] = static_cast<uint8_t>(kind);
    record[269] = 0;
    record[278] = static_cast<uint8_t>(count);
    record[279] = static_cast<uint8_t>(count >> 8);
    for (std::size_t i = 0; i < 8 * entries; ++i) record[280 + i] = static_cast<uint8_t>(0x40 + i);
    return record;
}

TEST(Zeroing, InputDataIsClampedToFourEntriesAndToTheRecord) {
    const struct {
        uint16_t kind, count;
        std::size_t held;
        bool passed;
        uint16_t sent;
    } cases[] = {
        {2, 6, 6, true, 4}, {2, 2, 6, true, 2}, {2, 4, 1, true, 1}, {1, 2, 2, false, 0}, {2, 0, 0, true, 0}};
    for (const auto& c : cases) {
        std::vector<uint8_t> record = FileReadRecord(c.kind, c.count, c.held);
        std::array<uint8_t, kZeroingInputDataBytes> block{};
        EXPECT_EQ(BuildZeroingInputData(RecordView(record.data()), block), c.passed) << c.count;
        EXPECT_EQ(block[0] | block[1] << 8, c.sent);
        for (std::size_t i = 0; i < 32; ++i)
            EXPECT_EQ(block[4 + i], i < 8u * c.sent ? 0x40 + i : 0) << c.count << " byte " << i;
    }
}

TEST(Zeroing, KeyboardBlocks) {
    auto block = ZeroingKeyboardText(std::u16string(70, u'x'));
    EXPECT_EQ(block[130], 'x');
    EXPECT_EQ(ZeroingKeyboardText(u"AB")[4], 0);
    const uint8_t unterminated[] = {'O', 0, 'K', 0, '!'};
    EXPECT_EQ(ReadZeroingKeyboardRequest(unterminated, sizeof unterminated), u"OK");
    const uint8_t terminated[] = {'A', 0, 0, 0, 'B', 0};
    EXPECT_EQ(ReadZeroingKeyboardRequest(terminated, sizeof terminated), u"A");
    EXPECT_EQ(ReadZeroingKeyboardRequest(nullptr, 10), u"");
}

TEST(ExternalApp, StatusMaskActiveValueAndReport) {
    std::array<uint16_t, external::kStatusItems> flags{};
    EXPECT_FALSE(external::StatusWanted(flags, 0xFFFFFFFF));
    flags[5] = 1;
    EXPECT_TRUE(external::StatusWanted(flags, 0xFFFFFFFF));
    EXPECT_FALSE(external::StatusWanted(flags, 0));
    EXPECT_FALSE(external::StatusWanted(flags, ~(1u << 5)));
    EXPECT_TRUE(external::StatusWanted(flags, 1u << 5));
    flags[5] = 2; // only a flag of 1 asks for the item
    EXPECT_FALSE(external::StatusWanted(flags, 0xFFFFFFFF));

    const uint8_t values[][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {6, 0, 0, 1}};
    const uint32_t expected[] = {0, 0, 1, 1, 1};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(external::ActiveReportValue(values[i], 4), expected[i]) << i;
    EXPECT_EQ(external::ActiveReportValue(nullptr, 0), 0u);

    external::TimeoutReport report;
    external::SetReportProgram(report, std::u16string(300, u'p'));
    EXPECT_EQ(report.program[258], u'p');
    EXPECT_EQ(report.program[259], u'\0');
    EXPECT_EQ(external::Vpx2ExeCodeName(VPX2EXE_CONTROL_CMD), u"VPX2EXE_CONTROL_CMD");
    EXPECT_EQ(external::Vpx2ExeCodeName(VPX2EXE_SET_MSGWND_CMD), u"VPX2EXE_SET_MSGWND_CMD");
    EXPECT_EQ(external::Vpx2ExeCodeName(0x20007), u"");
}

// The controller's reply time-out alone bounds a send (a program busy past Windows' 5 s is waited for); 0
// keeps the hosted programs' bound, and after one time-out nothing more waits for the program.
TEST(ExternalApp, ReplyWaitFollowsTheSettingAndEndsAfterOneTimeout) {
    const struct {
        uint16_t setting;
        bool timedOutBefore;
        bool send;
        uint32_t boundMs;
    } rows[] = {
        {0, false, true, external::kUnsetReplyBoundMs},
        {1, false, true, 100},
        {30, false, true, 3000},
        {100, false, true, 10000},
        {0xFFFF, false, true, 6553500},
        {100, true, false, 10000},
        {0, true, false, external::kUnsetReplyBoundMs},
    };
    for (const auto& r : rows) {
        const external::ReplyWait wait = external::ReplyWaitFor(r.setting, r.timedOutBefore);
        EXPECT_EQ(wait.send, r.send) << r.setting << " " << r.timedOutBefore;
        EXPECT_EQ(wait.boundMs, r.boundMs) << r.setting << " " << r.timedOutBefore;
    }
}

} // namespace
