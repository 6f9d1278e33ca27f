#include "VpxMain/hosted/IHostedKeyboard.h"

namespace {
HostedKeyboardMaker& Maker() {
    static HostedKeyboardMaker maker;
    return maker;
}
} // namespace

void SetHostedKeyboardMaker(HostedKeyboardMaker maker) { Maker() = std::move(maker); }

std::unique_ptr<IHostedKeyboard> MakeHostedKeyboard() { return Maker() ? Maker()() : nullptr; }
