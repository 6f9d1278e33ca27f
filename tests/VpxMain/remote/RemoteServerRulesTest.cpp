// The remote-operation server's messages: lengths, the client's input records in both layouts, the remote
// key bitmap and the connection report.
#include "VpxMain/remote/portable/RemoteServerRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using remote::RemoteInput;

std::vector<uint8_t> Key32(uint16_t vk, uint16_t scan, uint32_t flags, uint32_t time, uint32_t extra) {
    std::vector<uint8_t> r(28, 0xEE); // bytes 20-27 are not read
    uint32_t type = 1;
    std::memcpy(r.data(), &type, 4);
    std::memcpy(r.data() + 4, &vk, 2);
    std::memcpy(r.data() + 6, &scan, 2);
    std::memcpy(r.data() + 8, &flags, 4);
    std::memcpy(r.data() + 12, &time, 4);
    std::memcpy(r.data() + 16, &extra, 4);
    return r;
}

RemoteInput Key(uint16_t vk, bool press) {
    RemoteInput r;
    r.type = remote::kInputKeyboard;
    r.vk = vk;
    r.keyFlags = press ? 1 : 2;
    return r;
}

TEST(RemoteServerRules, LengthsTable) {
    struct Case {
        uint32_t code;
        size_t length;
        bool ok;
    } cases[] = {{1, 4, true},  {1, 8, false}, {3, 24, true}, {3, 23, false}, {5, 8, true},
                 {5, 4, false}, {4, 28, true}, {4, 56, true}, {4, 0, false},  {4, 29, false},
                 {2, 0, false}, {7, 4, false}, {6, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.ok, remote::IsServerLength(c.code, c.length)) << c.code << "/" << c.length;
    uint8_t ask[24] = {};
    std::memset(ask, 'C', 20); // unterminated text stays within its 20 bytes
    ask[20] = 1;
    remote::ConnectRequest request;
    ASSERT_TRUE(remote::ReadConnectRequest(ask, 24, request));
    EXPECT_EQ(std::string(20, 'C'), request.client);
    EXPECT_EQ(1u, request.askFlag);
    EXPECT_FALSE(remote::ReadConnectRequest(ask, 20, request));
}

TEST(RemoteServerRules, RecordsDecodeFieldByField) {
    auto bytes = Key32(0x9D, 0x45, 1, 0x01020304, 0xFFFFFFF0);
    std::vector<RemoteInput> records;
    ASSERT_TRUE(remote::DecodeRemoteInput(bytes.data(), bytes.size(), records));
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(1u, records[0].type);
    EXPECT_EQ(0x9D, records[0].vk);
    EXPECT_EQ(0x45, records[0].scan);
    EXPECT_TRUE(records[0].IsPress());
    EXPECT_EQ(0x01020304u, records[0].time);
    EXPECT_EQ(0xFFFFFFF0u, records[0].extra);

    uint8_t mouse[28] = {0, 0, 0, 0,    0xFE, 0xFF, 0xFF, 0xFF, 10, 0, 0, 0, 0,
                         0, 0, 0, 0x02, 0x80, 0,    0,    9,    0,  0, 0, 7};
    records.clear();
    ASSERT_TRUE(remote::DecodeRemoteInput(mouse, 28, records));
    EXPECT_EQ(-2, records[0].dx);
    EXPECT_EQ(10, records[0].dy);
    EXPECT_EQ(0x8002u, records[0].mouseFlags);
    EXPECT_FALSE(remote::DecodeRemoteInput(mouse, 27, records));
}

TEST(RemoteServerRules, BitmapTable) {
    struct Case {
        const char* name;
        std::vector<RemoteInput> records;
        bool press;
        bool mainMenu;
        std::array<uint8_t, 8> before, after;
    } cases[] = {
        {"0x9C and 0x9D take their first rows", {Key(0x9D, true), Key(0x9C, true)}, true, false, {}, {0, 3}},
        {"0x8006 in byte 2", {Key(0x8006, true)}, true, false, {}, {0, 0, 0x10}},
        {"a release clears the whole byte", {Key(0x9D, false)}, false, false, {0, 0xFF, 0x10}, {0, 0, 0x10}},
        {"keys outside the table change nothing", {Key(0x41, true), Key(0x41, false)}, true, false, {}, {}},
        {"records of the other kind are skipped", {Key(0x9D, false)}, true, false, {}, {}},
        {"Space and arrows not while the main menu has the focus",
         {Key(0x20, true), Key(0x25, true), Key(0x28, true), Key(0x0D, true)},
         true,
         true,
         {},
         {0, 0, 0, 0, 0, 0, 0, 8}},
        {"Space and arrows otherwise",
         {Key(0x20, true), Key(0x25, true)},
         true,
         false,
         {},
         {1, 0, 0, 0, 0, 0, 0, 0x10}},
    };
    for (const Case& c : cases) {
        auto bitmap = c.before;
        remote::ApplyRemoteKeys(bitmap.data(), c.records, c.press, c.mainMenu);
        EXPECT_EQ(c.after, bitmap) << c.name;
    }
    const uint8_t held[8] = {0x01, 0x01, 0x1C, 0, 0, 0, 0, 0x10};
    EXPECT_EQ((std::vector<uint16_t>{0x25, 0x9D, 0x9C, 0x8006, 0x20}), remote::HeldRemoteKeys(held));
}

TEST(RemoteServerRules, ReportRecordAndRule) {
    auto r = remote::MakeRemoteUserRecord(remote::kStateConnected, "client-name-longer-than-16");
    EXPECT_EQ(1, r[0]);
    EXPECT_EQ(1, r[1]);
    EXPECT_EQ(0, std::memcmp(r.data() + 4, "client-name-long", 16));
    EXPECT_EQ(0, r[20]);
    r = remote::MakeRemoteUserRecord(remote::kStateReady, "client");
    EXPECT_EQ((std::array<uint8_t, 40>{1}), r);
    EXPECT_EQ((std::array<uint8_t, 40>{}), remote::MakeRemoteUserRecord(remote::kStateNone, "client"));

    remote::RemoteReporter reporter;
    std::vector<bool> sent;
    for (uint16_t s : {0, 1, 1, 3, 3, 1, 0, 0}) sent.push_back(reporter.Changes(s));
    EXPECT_EQ((std::vector<bool>{false, true, false, true, false, true, true, false}), sent);
}

} // namespace
