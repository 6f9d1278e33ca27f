// The instruction-list menu, job-stack and tag-list records read within their data, and the menu events'
// requests.
#include "VpxMain/input/portable/ConfirmRules.h"
#include "VpxMain/input/portable/InstListRecords.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "ui/base/portable/PendantMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A one-part record of `dataBytes` data bytes (from offset 8) in a full slot.
struct Record {
    std::vector<uint8_t> slot = std::vector<uint8_t>(RecordView::kSlotSize, 0);
    explicit Record(uint16_t code, size_t dataBytes) {
        Put16(0, static_cast<uint16_t>(dataBytes + 2));
        Put16(2, code);
        Put16(4, 1);
        Put16(6, 1);
    }
    void Put16(size_t at, uint16_t v) {
        slot[at] = static_cast<uint8_t>(v);
        slot[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    void Put32(size_t at, uint32_t v) {
        Put16(at, static_cast<uint16_t>(v));
        Put16(at + 2, static_cast<uint16_t>(v >> 16));
    }
    void Text(size_t at, const std::string& text) { std::memcpy(&slot[at], text.data(), text.size()); }
    RecordView View() const { return RecordView(slot.data()); }
};

void PutMenuItem(Record& r, size_t at, const std::string& caption, uint16_t id, uint16_t value) {
    r.Text(at, caption);
    r.Put16(at + 32, id);
    r.Put16(at + 34, value);
}

TEST(InstListRecords, MenuTopItemsEndAtTheMarkerTwelveOrTheData) {
    struct Case {
        const char* name;
        size_t dataBytes;
        int written; // top items written, then 0xFFFF
        size_t expected;
    } cases[] = {
        {"marker ends", 8 + 36 * 13 + 36 * 2, 3, 3},
        {"at most 12", 8 + 36 * 13 + 36 * 2, 13, 12},
        {"data ends inside the third", 36 + 36 * 2 + 20, 5, 2},
        {"data ends before the first", 30, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record r(0xD2, c.dataBytes);
        r.Put16(10, 0);
        for (int i = 0; i < c.written; ++i) PutMenuItem(r, 44 + 36 * i, "ITEM" + std::to_string(i), i, 7);
        r.Put16(44 + 36 * c.written + 32, 0xFFFF);
        InstMenuRecord menu = DecodeInstMenu(r.View());
        ASSERT_EQ(menu.top.size(), c.expected);
        for (size_t i = 0; i < menu.top.size(); ++i) {
            EXPECT_EQ(std::string(menu.top[i].caption), "ITEM" + std::to_string(i));
            EXPECT_EQ(menu.top[i].id, i);
            EXPECT_EQ(menu.top[i].state, 7);
        }
    }
}

TEST(InstListRecords, MenuSubItemsByCountWithinTheDataSkippingMarkers) {
    Record r(0xD2, 468 + 36 * 3 + 10); // the fourth sub item runs past the data
    r.Put16(8, 200);
    r.Put16(10, 1);
    PutMenuItem(r, 476, std::string(32, 'S'), 1, 10); // a caption filling its field
    PutMenuItem(r, 476 + 36, "SKIP", 0xFFFF, 10);
    PutMenuItem(r, 476 + 72, "B", 2, 11);
    PutMenuItem(r, 476 + 108, "CUT", 3, 12);
    InstMenuRecord menu = DecodeInstMenu(r.View());
    EXPECT_EQ(menu.mode, 1);
    ASSERT_EQ(menu.sub.size(), 2u);
    EXPECT_EQ(std::string(menu.sub[0].caption), std::string(32, 'S'));
    EXPECT_EQ(menu.sub[0].state, 10);
    EXPECT_EQ(std::string(menu.sub[1].caption), "B");
    EXPECT_EQ(menu.sub[1].id, 2);
}

TEST(InstListRecords, JobStackTextReachesTheRecordsEndWithoutTerminator) {
    Record r(0xE7, 4 + 6);
    r.Put32(8, 3);
    r.Text(12, "A\r\n\r\nBxyz"); // the data ends after "B"
    JobStackRecord stack = DecodeJobStack(r.View());
    EXPECT_EQ(stack.count, 3u);
    EXPECT_EQ(stack.text, "A\r\n\r\nB");
    EXPECT_TRUE(DecodeJobStack(Record(0xE7, 2).View()).text.empty());
}

TEST(InstListRecords, TagListReadsWholeItemsOnly) {
    Record r(0xF5, 2 + 34 * 2 + 33);
    r.Put16(8, 3);
    r.Text(10, "TAG0");
    r.Put16(10 + 32, 100);
    r.Text(44, std::string(32, 'N'));
    r.Put16(44 + 32, 0xFFFF);
    r.Text(78, "CUT");
    std::vector<TagItem> items = DecodeTagList(r.View());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(std::string(items[0].name), "TAG0");
    EXPECT_EQ(items[0].value, 100);
    EXPECT_EQ(std::string(items[1].name), std::string(32, 'N'));
    EXPECT_EQ(items[1].value, 0xFFFF);
    Record none(0xF5, 2 + 34);
    EXPECT_TRUE(DecodeTagList(none.View()).empty());
}

TEST(InstListRecords, MenuEventsToRequests) {
    struct Case {
        uint32_t event;
        std::optional<InstMenuRequest> request;
    } cases[] = {
        {PP_CMD_ITEM_EXECUTED, InstMenuRequest{REQ_INSTLIST_ITEM, true, false}},
        {PP_CMD_SUBITEM_CHOSEN, InstMenuRequest{REQ_INSTLIST_ITEM, true, false}},
        {PP_CMD_TOP_ITEM_EXECUTED, InstMenuRequest{REQ_INSTLIST_ITEM, false, false}},
        {PP_CMD_SUBITEM_ENTERED, InstMenuRequest{REQ_CODE_16, true, false}},
        {PP_CMD_ITEM_ENTERED, InstMenuRequest{REQ_CODE_16, false, false}},
        {PP_CMD_SUBITEM_FOCUSED, InstMenuRequest{REQ_CODE_17, true, true}},
        {PP_CMD_ITEM_FOCUSED, InstMenuRequest{REQ_CODE_17, false, false}},
        {PP_CMD_FOCUS, std::nullopt},
        {PP_CMD_INST_CANCEL, std::nullopt},
        {PP_CMD_RESUME_MENU, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.event);
        EXPECT_EQ(InstMenuEventRequest(c.event), c.request);
    }
}

TEST(ConfirmRules, FocusChoice) {
    struct Case {
        uint16_t choice;
        std::array<bool, 3> captions;
        int expected;
    } cases[] = {
        {0, {false, false, true}, 0}, {1, {true, false, true}, 1},  {2, {true, false, true}, 2},
        {2, {true, true, false}, 1},  {7, {true, false, false}, 0}, {2, {false, false, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice << c.captions[0] << c.captions[1] << c.captions[2]);
        EXPECT_EQ(ConfirmFocusIndex(c.choice, c.captions), c.expected);
    }
}

} // namespace
