// The input is the start of a mailbox record (the rest of the 8192-byte slot stays zero). Every item read
// must lie inside the record's data, and the job-stack lines inside its text.
#include "VpxMain/input/portable/InstListRecords.h"
#include "VpxMain/input/portable/ListRules.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> slot(new uint8_t[RecordView::kSlotSize]());
    std::memcpy(slot.get(), data, size < RecordView::kSlotSize ? size : RecordView::kSlotSize);
    RecordView record(slot.get());

    InstMenuRecord menu = DecodeInstMenu(record);
    if (menu.top.size() > InstMenuField::kMaxTopItems ||
        (!menu.top.empty() && InstMenuField::kTopItems + 36 * menu.top.size() > record.DataEnd()))
        std::abort();
    if (!menu.sub.empty() && InstMenuField::kSubItems + 36 * menu.sub.size() > record.DataEnd()) std::abort();
    for (const InstMenuItem& item : menu.sub)
        if (item.id == 0xFFFF || item.state == 0xFFFF || std::strlen(item.caption) > 32) std::abort();

    JobStackRecord stack = DecodeJobStack(record);
    ListText text = SplitListText(stack.text, stack.count);
    if (text.lines.size() > stack.count) std::abort();
    for (std::string_view line : text.lines)
        if (line.empty() || line.size() > 40 || line.data() < stack.text.data() ||
            line.data() + line.size() > stack.text.data() + stack.text.size())
            std::abort();

    std::vector<TagItem> tags = DecodeTagList(record);
    if (!tags.empty() && TagListField::kItems + 34 * tags.size() > record.DataEnd()) std::abort();
    return 0;
}
