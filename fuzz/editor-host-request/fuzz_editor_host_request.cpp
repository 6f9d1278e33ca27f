// Feeds any code and bytes to the ladder editor's decoder of the host's WM_COPYDATA requests, the way the
// frame receives them: an exact-size copy, so that the sanitizer sees any read beyond it. A decoded
// request must have passed the length check, and its monitor record and relay name keep their sizes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "KelvadraCE/portable/HostRequests.h"
#include "shared/LadderEditorProtocol.h"

namespace {
void Require(bool ok) {
    if (!ok) __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const uint32_t code = data[0] & 0x1F;
    const std::size_t length = size - 1;
    std::unique_ptr<uint8_t[]> copy(length ? new uint8_t[length] : nullptr);
    for (std::size_t i = 0; i < length; ++i) copy[i] = data[1 + i];
    const auto request = host_requests::Decode(code, copy.get(), length);
    Require(request.has_value() == host_requests::Accepts(code, length));
    if (request) {
        Require(request->code == code);
        if (code == TELA_MONITOR_DATA) Require(request->monitor.size() == kMonitorDataBytes);
        Require(request->relayName.size() <= kRelayNameChars);
    }
    return 0;
}
