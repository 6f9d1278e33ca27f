// The main program's command line. Byte 0 picks the path. Path 0: the rest is UTF-16 text, read as the
// raw line by the switch scan and, split at blanks, as the token parser's flag tokens; the addresses stay
// within their 15 characters and a name keeps no double quote. Path 1: the rest fills what the launcher
// writes (numbers, two dotted addresses, a controller name): the scan and the tokens of that line must
// give back exactly what was written.
#include "VpxMain/app/portable/SwitchScan.h"
#include "shared/VpxMainCommandLine.h"

#include <cstdlib>
#include <string>

namespace {
void Require(bool ok) {
    if (!ok) std::abort();
}

std::u16string Utf16(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    return text;
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Hands every blank-separated token that starts with "/" or "-" to the token parser, as the
// application's parser does with each flag argument.
void ApplyTokens(std::u16string_view line, int32_t& offline, std::u16string& name) {
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(u' ', at);
        if (end == std::u16string_view::npos) end = line.size();
        std::u16string_view token = line.substr(at, end - at);
        if (!token.empty() && (token[0] == u'/' || token[0] == u'-'))
            ApplyFlagToken(token.substr(1), offline, name);
        at = end + 1;
    }
}

void ReadAnyLine(const uint8_t* data, size_t size) {
    std::u16string line = Utf16(data, size);
    VpxMainSwitches s = ScanSwitches(line);
    Require(s.controller.size() <= kAddressChars && s.pendant.size() <= kAddressChars);
    Require(s.offline >= 0 && s.offline <= 0xFF);
    int32_t offline = 7;
    std::u16string name = u"unchanged";
    ApplyTokens(line, offline, name);
    Require(offline == 7 || offline == 0 || offline == 1 || offline == -1);
    Require(name.find(u'"') == std::u16string::npos);
    if (!name.empty()) Require(name.front() != u' ' && name.back() != u' ');
}

void ReadWrittenLine(const uint8_t* data, size_t size) {
    if (size < 16) return;
    namespace cl = VpxMainCommandLine;
    auto dotted = [](const uint8_t* b) {
        return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
               std::to_string(b[3]);
    };
    cl::Start start;
    start.launcherWindow = static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16) | uint32_t(data[3])
                                                                                               << 24;
    start.pendantKind = data[4];
    start.controller = dotted(data + 5);
    start.pendant = dotted(data + 9);
    start.retry = data[13];
    start.controllerStatus = data[14];
    start.controllerMode = data[15];
    start.controllerType = size > 16 ? data[16] : 0;
    const char* text = reinterpret_cast<const char*>(data);
    start.controllerName.assign(text + (size > 17 ? 17 : size), text + size);

    std::u16string line = cl::Write(start);
    VpxMainSwitches s = ScanSwitches(line);
    Require(s.launcherWindow == start.launcherWindow && s.pendantKind == start.pendantKind);
    Require(s.controller == Wide(start.controller) && s.pendant == Wide(start.pendant));
    Require(s.retry == start.retry && s.offline == (start.controllerStatus & 0x7F));
    Require(s.modeKey == start.controllerMode && s.controllerType == start.controllerType);

    int32_t offline = 7;
    std::u16string name;
    ApplyTokens(line, offline, name);
    Require(name == cl::ControllerName(start.controllerName));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (data[0] % 2 == 0)
        ReadAnyLine(data + 1, size - 1);
    else
        ReadWrittenLine(data + 1, size - 1);
    return 0;
}
