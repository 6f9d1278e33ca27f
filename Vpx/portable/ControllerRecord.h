// A controller as its discovery answer describes it (34 bytes), the texts the controller list shows for
// it, and which controllers the operator may connect to.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kControllerRecordSize = 34;
inline constexpr size_t kModelNameSize = 24;

struct ControllerRecord {
    std::array<uint8_t, kControllerRecordSize> bytes{};

    // Bytes of a record as received; a short one's missing bytes read as zero.
    static ControllerRecord FromBytes(const uint8_t* data, size_t size);

    uint8_t ConnectStatus() const { return bytes[0]; }
    uint8_t ControllerStatus() const { return bytes[1]; }
    uint8_t RetrySwitch() const { return bytes[2]; }
    uint8_t Flag() const { return bytes[3]; }
    std::array<uint8_t, 4> Address() const { return {bytes[6], bytes[7], bytes[8], bytes[9]}; }
    // The model name up to its zero byte, never past its 24 bytes (the controller promises no zero).
    std::string ModelName() const;
};

// Adds the record to the list unless a controller of its address is listed already: each address once.
void ListControllerOnce(std::vector<ControllerRecord>& list, const ControllerRecord& record);

// List texts of the controller page (the same English words in both languages); empty for an unknown
// status.
std::string FormatControllerStatus(uint8_t status);
std::string FormatConnectStatus(uint8_t status);

// The model of a controller name: the pendant kind it needs ('S' or 'R') and its type number.
struct ControllerModel {
    char modelCode;
    uint8_t type;
};
std::optional<ControllerModel> ModelOfName(std::string_view name);

// The model to connect with when the operator may connect to this controller: a known model that is
// free (connect status 0), or a KTR5000 whose pendant is connected (1, which it takes over).
std::optional<ControllerModel> ConnectableModel(const ControllerRecord& record);
