// Feeds arbitrary bytes to every reader of the launcher that takes outside input (files, the record and
// both replies of a controller, a dotted address); the sanitizers catch any read past the input, and a
// few properties must hold whatever the bytes.
#include "Vpx/portable/AgreementText.h"
#include "Vpx/portable/ControllerRecord.h"
#include "Vpx/portable/LauncherAddress.h"
#include "Vpx/portable/LauncherPackets.h"
#include "Vpx/portable/VersionFile.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    ReadVersions(text);
    AgreementText agreement = ReadAgreementText(text);
    for (size_t i = 0; i < agreement.contents.size(); ++i)
        if (agreement.contents[i] == '\n' && (i == 0 || agreement.contents[i - 1] != '\r')) std::abort();

    ControllerRecord record = ControllerRecord::FromBytes(data, size);
    if (record.ModelName().size() > kModelNameSize) std::abort();
    FormatControllerStatus(record.ControllerStatus());
    FormatConnectStatus(record.ConnectStatus());
    ConnectableModel(record);

    const Ipv4Bytes own = {192, 0, 2, 1}, mask = {255, 255, 255, 0};
    Ipv4Bytes sender = {192, 0, 2, size > 11 ? data[11] : uint8_t{0}};
    if (auto answer = ReadDiscoveryReply(data, size, sender, own, mask))
        if (answer->Address() != sender || size < 12) std::abort();
    ReadConnectReply(data, size);
    IsResultAnswer(data, size);

    // An address read back from its own spelling is the same address.
    if (auto address = ParseDottedAddress(text))
        if (ParseDottedAddress(FormatDottedAddress(*address)) != address) std::abort();
    DirectedBroadcast(text, text);
    return 0;
}
