/*
 * Holds one pointer that is never deleted here; registering again replaces it.
 */
#include "ui/base/IPendantApp.h"

namespace {
IPendantApp* g_pendantApp = nullptr;
} // namespace

void RegisterPendantApp(IPendantApp* app) { g_pendantApp = app; }

IPendantApp* PendantApp() { return g_pendantApp; }
