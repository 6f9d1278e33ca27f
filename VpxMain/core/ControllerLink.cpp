// Addresses and start-up values of the controller link. The link threads come with the link itself;
// until then the link starts and stops without talking to anyone.
#include "VpxMain/core/ControllerLink.h"

#include <cstring>

namespace {
char g_controller[16] = {};
char g_pendant[16] = {};
uint8_t g_retryMode = 0;
uint8_t g_modeKeyStart = 0;

void Store(char (&field)[16], const char* address) {
    std::memset(field, 0, sizeof field);
    if (address) std::strncpy(field, address, sizeof field - 1);
}

void Widen(const char* text, wchar_t out[16]) {
    int i = 0;
    for (; i < 15 && text[i]; ++i) out[i] = static_cast<unsigned char>(text[i]);
    out[i] = 0;
}
} // namespace

int StartControllerLink(HWND, uint8_t, HWND) { return 1; }
int StopControllerLink() { return 1; }

void SetControllerAddress(const char address[16]) { Store(g_controller, address); }
void SetPendantAddress(const char address[16]) { Store(g_pendant, address); }
void GetControllerAddress(wchar_t out[16]) { Widen(g_controller[0] ? g_controller : "10.0.0.2", out); }
void GetPendantAddress(wchar_t out[16]) { Widen(g_pendant[0] ? g_pendant : "10.0.0.4", out); }
void GetPendantAddressText(char out[16]) { std::memcpy(out, g_pendant, 16); }
void SetRequestRetryMode(uint8_t mode) { g_retryMode = mode; }
void SetModeKeyStart(uint8_t position) { g_modeKeyStart = position; }
uint8_t GetModeKeyStart() { return g_modeKeyStart; }
