// The controller's records of the instruction-list menu (0xD2), the job-stack list (0xE7) and the tag
// list (0xF5), read within the record's data, and the menu events that turn into requests. Counts are
// the controller's to choose: only whole items inside the record are read, texts stop at their field.
#pragma once
#include "VpxMain/base/portable/RecordView.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace InstMenuField {
inline constexpr size_t kSubCount = 8, kMode = 10, kTopItems = 44, kSubItems = 476;
inline constexpr size_t kItemSize = 36, kCaptionWidth = 32, kMaxTopItems = 12;
inline constexpr uint16_t kEndId = 0xFFFF;
} // namespace InstMenuField

namespace JobStackField {
inline constexpr size_t kCount = 8, kText = 12;
}

namespace TagListField {
inline constexpr size_t kCount = 8, kItems = 10, kItemSize = 34, kNameWidth = 32;
}

// The one end field of 0xD3 and 0xE8: 0 closes.
namespace InstListEndField {
inline constexpr size_t kCode = 8;
}

enum InstMenuMode : uint16_t { INST_MENU_KEEP = 1, INST_MENU_SHOW_ONLY = 2 };

struct InstMenuItem {
    char caption[InstMenuField::kCaptionWidth + 1] = {};
    uint16_t id = 0;
    uint16_t state = 0; // top items: the state; sub items: the id of the top item
};

struct InstMenuRecord {
    uint16_t mode = 0;
    std::vector<InstMenuItem> top;
    std::vector<InstMenuItem> sub;
};
// Top items until the id 0xFFFF or 12; sub items by the count, those with 0xFFFF in an id skipped.
InstMenuRecord DecodeInstMenu(const RecordView& record);

struct JobStackRecord {
    uint32_t count = 0;
    std::string_view text; // up to the record's end or its first zero byte
};
JobStackRecord DecodeJobStack(const RecordView& record);

struct TagItem {
    char name[TagListField::kNameWidth + 1] = {};
    uint16_t value = 0;
};
std::vector<TagItem> DecodeTagList(const RecordView& record);

// A menu event's request: the code and whether the sub-item goes with it (else 0xFFFF); some events also
// close the tag list. Other events send nothing.
struct InstMenuRequest {
    uint16_t code = 0;
    bool withSubItem = false;
    bool closesTagList = false;
    bool operator==(const InstMenuRequest&) const = default;
};
std::optional<InstMenuRequest> InstMenuEventRequest(uint32_t event);
// The menu events whose lparam is a plain value; every other event carries a heap CMenuData.
bool IsPlainInstMenuEvent(uint32_t event);
