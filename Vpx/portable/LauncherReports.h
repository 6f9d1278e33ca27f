// What the launcher's frame takes from a WM_COPYDATA report of a program it started: each code has its
// own exact length, checked before anything is copied, so that a short or long record is never read.
#pragma once
#include "shared/VpxMainCommandLine.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The bytes the frame keeps of a report of `code`: none for the close and show codes (whatever the show
// codes carry is never read), the parent request for the end code, the sender's window word for every
// other code. Nothing when the length is not the code's own or the data is missing.
std::optional<std::vector<uint8_t>> TakeLauncherReport(uint32_t code, const uint8_t* data, size_t size);

// The window word of a kept 4-byte report; 0 for any other.
uint32_t ReportWindow(const std::vector<uint8_t>& data);
// The parent request of a kept end report; nothing for any other.
std::optional<ParentRequest> ReportParentRequest(const std::vector<uint8_t>& data);
