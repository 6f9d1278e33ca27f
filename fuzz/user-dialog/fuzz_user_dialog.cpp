// The controller-defined dialog. Byte 0 picks the path and bytes 1-2 the measured font (cell width, line
// spacing); the rest is either the start of a mailbox record of a type-10 request (the rest of the slot
// stays zero), which the holder decodes and the general area turns into a request block, or a request
// block as the dialog receives it, in a buffer of its own exact size so that any over-read is caught.
// A block made from a held request must read back as exactly what was held; any block gives at most
// five texts and five buttons within their fields, and a layout that contains every part.
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/input/portable/CInputDataMng.h"
#include "VpxMain/messagearea/portable/UserDialogRules.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
void Require(bool ok) {
    if (!ok) std::abort();
}

void CheckItems(const std::vector<UserDialogItem>& items) {
    Require(items.size() <= static_cast<size_t>(kUserDialogItems));
    int last = -1;
    for (const UserDialogItem& item : items) {
        Require(item.index > last && item.index < kUserDialogItems);
        last = item.index;
        Require(!item.text.empty() && item.text.size() <= kUserDialogTextBytes);
        Require(item.text.find('\0') == std::string::npos);
    }
}

// The held entries that have a text, as the block must give them back.
void CheckHeld(const std::vector<UserDialogItem>& items, const UserDialogEntries& held, int32_t count) {
    size_t next = 0;
    for (int k = 0; k < count; ++k) {
        std::string text(held.texts[k], strnlen(held.texts[k], kUserDialogTextBytes));
        if (text.empty()) continue;
        Require(next < items.size());
        const UserDialogItem& item = items[next++];
        Require(item.index == k && item.column == held.first[k] && item.row == held.second[k]);
        Require(item.text == text);
    }
    Require(next == items.size());
}

void CheckLayout(const UserDialogContent& content, int cellWidth, int spacing, int pitch) {
    UserDialogLayout layout = LayOutUserDialog(content, cellWidth, spacing, pitch);
    Require(layout.texts.size() == content.texts.size() && layout.buttons.size() == content.buttons.size());
    auto inside = [&](const UserDialogPlace& p) {
        Require(p.x >= 0 && p.y >= 0 && p.width > 0 && p.height == pitch);
        Require(p.x + p.width <= layout.width && p.y + p.height <= layout.height);
    };
    for (const UserDialogPlace& p : layout.texts) inside(p);
    for (const UserDialogPlace& p : layout.buttons) inside(p);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int cellWidth = 1 + data[1] % 48;
    const int spacing = data[2] % 16;
    const int pitch = 2 * cellWidth + 2 * spacing;
    const uint8_t* rest = data + 3;
    const size_t restSize = size - 3;

    if (data[0] % 2 == 0) {
        std::unique_ptr<uint8_t[]> slot(new uint8_t[RecordView::kSlotSize]());
        std::memcpy(slot.get(), rest, restSize < RecordView::kSlotSize ? restSize : RecordView::kSlotSize);
        CInputDataMng holder;
        holder.SetInputType(10, 0);
        holder.DecodeInputRequest(slot.get());
        const UserDialogRequestData& held = holder.GetUserDialogData();
        Require(held.lineCount >= 0 && held.lineCount <= kUserDialogItems);
        Require(held.buttonCount >= 0 && held.buttonCount <= kUserDialogItems);
        std::vector<uint8_t> block = MakeUserDialogRequest(held);
        Require(block.size() == kUserDialogRequestBytes);
        UserDialogContent content = DecodeUserDialogRequest(block.data(), block.size());
        CheckItems(content.texts);
        CheckItems(content.buttons);
        CheckHeld(content.texts, held.lines, held.lineCount);
        CheckHeld(content.buttons, held.buttons, held.buttonCount);
        CheckLayout(content, cellWidth, spacing, pitch);
    } else {
        std::vector<uint8_t> block(rest, rest + restSize);
        UserDialogContent content = DecodeUserDialogRequest(block.data(), block.size());
        CheckItems(content.texts);
        CheckItems(content.buttons);
        CheckLayout(content, cellWidth, spacing, pitch);
    }
    return 0;
}
