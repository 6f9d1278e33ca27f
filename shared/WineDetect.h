// Whether the program runs under Wine rather than on Windows, for the few places where Wine is known to
// behave unlike Windows and the program must choose (socket options, drawing of docked windows). Tests
// choose the answer through the probe, so that the Windows path runs under Wine too.
#pragma once

// True under Wine: ntdll exports wine_get_version there and never on Windows. Asked once per probe.
bool RunsUnderWine();

// The question RunsUnderWine asks; a test swaps it (nullptr puts the system's back) and gets the one in
// force before.
using WineProbe = bool (*)();
WineProbe SetWineProbe(WineProbe probe);
