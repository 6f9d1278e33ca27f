#include "shared/WineDetect.h"

#include <windows.h>

#include <atomic>

namespace {
bool SystemProbe() {
    static const bool underWine =
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return underWine;
}

std::atomic<WineProbe> g_probe{&SystemProbe};
} // namespace

bool RunsUnderWine() { return g_probe.load()(); }

WineProbe SetWineProbe(WineProbe probe) { return g_probe.exchange(probe ? probe : &SystemProbe); }
