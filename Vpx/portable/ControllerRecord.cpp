#include "Vpx/portable/ControllerRecord.h"

#include <algorithm>

ControllerRecord ControllerRecord::FromBytes(const uint8_t* data, size_t size) {
    ControllerRecord record;
    if (data) std::copy_n(data, std::min(size, kControllerRecordSize), record.bytes.begin());
    return record;
}

std::string ControllerRecord::ModelName() const {
    const auto* name = reinterpret_cast<const char*>(bytes.data() + 10);
    return std::string(name, std::find(name, name + kModelNameSize, '\0'));
}

std::string FormatControllerStatus(uint8_t status) {
    switch (status) {
    case 0:
        return "normal";
    case 1:
        return "maintenance";
    case 2:
        return "upgrade mode";
    case 0x80:
        return "Alarm";
    case 0x81:
        return "Alarm(maintenance)";
    default:
        return {};
    }
}

std::string FormatConnectStatus(uint8_t status) {
    switch (status) {
    case 0:
        return "connectable";
    case 1:
        return "PP connected";
    case 2:
        return "XQB connected";
    case 3:
        return "RXQB connected";
    case 5:
        return "Strart up";
    case 6:
        return "Upgrade";
    case 7:
        return "Connecting RXQB prohibited";
    case 8:
        return "Under PP auto disconnection";
    case 9:
        return "Mode unmatch";
    case 128:
        return "connection disabled";
    default:
        return {};
    }
}

std::optional<ControllerModel> ModelOfName(std::string_view name) {
    if (name == "KTR5000") return ControllerModel{'S', 1};
    if (name == "KTR5000micro") return ControllerModel{'R', 2};
    if (name == "KTR5100micro") return ControllerModel{'R', 3};
    return std::nullopt;
}

std::optional<ControllerModel> ConnectableModel(const ControllerRecord& record) {
    auto model = ModelOfName(record.ModelName());
    if (!model) return std::nullopt;
    uint8_t status = record.ConnectStatus();
    if (status == 0 || (status == 1 && model->modelCode == 'S')) return model;
    return std::nullopt;
}

void ListControllerOnce(std::vector<ControllerRecord>& list, const ControllerRecord& record) {
    auto same = [&](const ControllerRecord& listed) { return listed.Address() == record.Address(); };
    if (std::none_of(list.begin(), list.end(), same)) list.push_back(record);
}
