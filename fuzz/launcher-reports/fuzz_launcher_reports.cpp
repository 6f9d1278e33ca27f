// Bytes 0-3 are the report's code (the low byte folded onto the codes the frame knows, so that each is
// reached); the rest is the record, in a buffer of its own exact size so that any over-read is caught.
// A kept report has its code's exact length, and what the frame reads of it follows from that length.
#include "Vpx/portable/LauncherReports.h"
#include "Vpx/portable/ParentRequests.h"

#include <cstdlib>
#include <memory>

namespace {
void Require(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    uint32_t code = static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16) | uint32_t(data[3]) << 24;
    // Most codes land on the ones the launcher knows (0-3, 16-18, 32-34, 48-49, 64-66).
    if (code & 0x80000000u) code = (code & 0x4F);
    size_t n = size - 4;
    std::unique_ptr<uint8_t[]> record(new uint8_t[n ? n : 1]);
    for (size_t i = 0; i < n; ++i) record[i] = data[4 + i];

    auto kept = TakeLauncherReport(code, n ? record.get() : nullptr, n);
    if (!kept) {
        Require(n != 0 || code != VPX2LAUNCHER_CLOSE_CMD);
        return 0;
    }
    bool unread = code == EXE2LAUNCHER_SHOW_CMD || code == EXE2LAUNCHER_SHOW_SHOW;
    if (unread || code == VPX2LAUNCHER_CLOSE_CMD)
        Require(kept->empty());
    else if (code == VPX2LAUNCHER_END_CMD)
        Require(kept->size() == sizeof(ParentRequest));
    else
        Require(kept->size() == 4);

    uint32_t window = ReportWindow(*kept);
    if (kept->size() != 4) Require(window == 0);
    auto request = ReportParentRequest(*kept);
    Require(request.has_value() == (kept->size() == sizeof(ParentRequest)));
    if (request) ParentRequestError(request->request);
    return 0;
}
