/*
 * Decodes menu, job-stack and tag records into plain structures and maps menu events to the
 * requests they cause. Each list loop stops at the first item that does not fit whole, so a count
 * that is too high yields a shorter list. Menu items and tags are copied out, but the job-stack
 * text still refers to the record.
 */
#include "VpxMain/input/portable/InstListRecords.h"

#include "VpxMain/transfer/portable/RequestCodes.h"
#include "ui/base/portable/PendantMessages.h"

#include <cstring>

InstMenuRecord DecodeInstMenu(const RecordView& record) {
    using namespace InstMenuField;
    InstMenuRecord menu;
    menu.mode = record.U16(kMode);
    for (size_t i = 0; i < kMaxTopItems; ++i) {
        size_t at = kTopItems + i * kItemSize;
        if (!record.Has(at, kItemSize)) break;
        InstMenuItem item;
        item.id = record.U16(at + kCaptionWidth);
        // The end marker is tested before anything is stored, so it does not become an item.
        if (item.id == kEndId) break;
        item.state = record.U16(at + kCaptionWidth + 2);
        record.Text(at, kCaptionWidth, item.caption);
        menu.top.push_back(item);
    }
    uint16_t count = record.U16(kSubCount);
    for (size_t i = 0; i < count; ++i) {
        size_t at = kSubItems + i * kItemSize;
        if (!record.Has(at, kItemSize)) break;
        InstMenuItem item;
        item.id = record.U16(at + kCaptionWidth);
        item.state = record.U16(at + kCaptionWidth + 2);
        // Unlike in the top list, 0xFFFF here skips one entry and reading goes on; the skipped
        // entry still uses up one of the count.
        if (item.id == kEndId || item.state == kEndId) continue;
        record.Text(at, kCaptionWidth, item.caption);
        menu.sub.push_back(item);
    }
    return menu;
}

JobStackRecord DecodeJobStack(const RecordView& record) {
    JobStackRecord stack;
    stack.count = record.U32(JobStackField::kCount);
    if (record.DataEnd() > JobStackField::kText && record.Raw()) {
        const char* text = reinterpret_cast<const char*>(record.Raw()) + JobStackField::kText;
        size_t length = record.DataEnd() - JobStackField::kText;
        // This view points into the record's bytes, so the record must outlive its use. The length
        // bound covers a text without a zero byte.
        stack.text = std::string_view(text, ::strnlen(text, length));
    }
    return stack;
}

std::vector<TagItem> DecodeTagList(const RecordView& record) {
    using namespace TagListField;
    std::vector<TagItem> items;
    uint16_t count = record.U16(kCount);
    for (size_t i = 0; i < count; ++i) {
        size_t at = kItems + i * kItemSize;
        if (!record.Has(at, kItemSize)) break;
        TagItem item;
        record.Text(at, kNameWidth, item.name);
        item.value = record.U16(at + kNameWidth);
        items.push_back(item);
    }
    return items;
}

std::optional<InstMenuRequest> InstMenuEventRequest(uint32_t event) {
    switch (event) {
    case PP_CMD_ITEM_EXECUTED:
    case PP_CMD_SUBITEM_CHOSEN:
        return InstMenuRequest{REQ_INSTLIST_ITEM, true, false};
    case PP_CMD_TOP_ITEM_EXECUTED:
        return InstMenuRequest{REQ_INSTLIST_ITEM, false, false};
    case PP_CMD_SUBITEM_ENTERED:
        return InstMenuRequest{REQ_CODE_16, true, false};
    case PP_CMD_ITEM_ENTERED:
        return InstMenuRequest{REQ_CODE_16, false, false};
    // Of these events, this is the one that also closes the tag list.
    case PP_CMD_SUBITEM_FOCUSED:
        return InstMenuRequest{REQ_CODE_17, true, true};
    case PP_CMD_ITEM_FOCUSED:
        return InstMenuRequest{REQ_CODE_17, false, false};
    default:
        return std::nullopt;
    }
}

bool IsPlainInstMenuEvent(uint32_t event) {
    return event == PP_CMD_FOCUS || event == PP_CMD_RESUME_MENU || event == PP_CMD_INST_CANCEL;
}
