#include "VpxMain/base/PendantTrace.h"

#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/base/portable/RecordView.h"
#include "classlib/AfxWin.h"
#include "classlib/SlimLock.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

std::once_flag g_once;
HANDLE g_file = INVALID_HANDLE_VALUE;
SlimLock g_lock;

void OpenTrace() {
    wchar_t path[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"VPXMAIN_LINK_LOG", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    g_file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Seconds since 1970, to the microsecond: comparable with the scenario's own clock. The precise clock is
// Windows 8's, looked up at run time: imported, it would keep the program from starting on Windows 7.
double WallClock() {
    using PreciseTime = void(WINAPI*)(FILETIME*);
    static const auto precise = reinterpret_cast<PreciseTime>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
    FILETIME ft;
    if (precise)
        precise(&ft);
    else
        GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER t;
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    return (static_cast<double>(t.QuadPart) - 116444736000000000.0) / 1e7;
}

unsigned U16At(const uint8_t* p) { return static_cast<unsigned>(p[0] | p[1] << 8); }

std::string Utf8(const wchar_t* text) {
    char utf8[256] = {};
    if (text) WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8 - 1, nullptr, nullptr);
    return utf8;
}

} // namespace

void WriteTraceLine(const char* format, ...) {
    if (!PendantTraceOn()) return;
    char line[20000];
    int n = std::snprintf(line, sizeof line, "%.6f ", WallClock());
    va_list args;
    va_start(args, format);
    int m = std::vsnprintf(line + n, sizeof line - n - 2, format, args);
    va_end(args);
    if (m < 0) return;
    n += m < static_cast<int>(sizeof line - n - 2) ? m : static_cast<int>(sizeof line - n - 3);
    line[n++] = '\n';
    std::lock_guard<SlimLock> hold(g_lock);
    DWORD written;
    WriteFile(g_file, line, static_cast<DWORD>(n), &written, nullptr);
}

bool PendantTraceOn() {
    std::call_once(g_once, OpenTrace);
    return g_file != INVALID_HANDLE_VALUE;
}

void TracePosted(uint16_t code, int slot) {
    WriteTraceLine("posted code=0x%x slot=%d", unsigned{code}, slot);
}

void TraceHandled(uint16_t code, int slot) {
    WriteTraceLine("handled code=0x%x slot=%d", unsigned{code}, slot);
}

void TraceCommand(uint16_t code, int slot, const uint8_t* record) {
    if (!PendantTraceOn()) return;
    if (!record) {
        WriteTraceLine("command code=0x%x slot=%d missing", unsigned{code}, slot);
        return;
    }
    // The data up to its last non-zero byte: a multi-part record's header does not give its size.
    size_t end = RecordView::kSlotSize;
    while (end > RecordView::kDataOffset && record[end - 1] == 0) --end;
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = RecordView::kDataOffset; i < end; ++i) {
        hex += kHex[record[i] >> 4];
        hex += kHex[record[i] & 15];
    }
    WriteTraceLine("command code=0x%x slot=%d length=%u part=%u/%u data=%s", unsigned{code}, slot,
                   U16At(record), U16At(record + 4), U16At(record + 6), hex.c_str());
}

void TraceEventPosted(uint32_t event, long long value) {
    WriteTraceLine("eventpost %u value=0x%llx", unsigned{event}, static_cast<unsigned long long>(value));
}

void TraceForged(uint32_t message, unsigned long long wParam, long long lParam) {
    WriteTraceLine("forged message=0x%x wparam=0x%llx lparam=0x%llx", unsigned{message}, wParam,
                   static_cast<unsigned long long>(lParam));
}

void TraceEvent(uint32_t event, long long value, const wchar_t* text, uint32_t lamps) {
    if (!PendantTraceOn()) return;
    switch (event) {
    case LINK_EVENT_TEXT:
        WriteTraceLine("event %u text=%s", unsigned{event}, Utf8(text).c_str());
        break;
    case LINK_EVENT_LAMPS:
        WriteTraceLine("event %u value=0x%llx lamps=0x%x", unsigned{event},
                       static_cast<unsigned long long>(value), unsigned{lamps});
        break;
    default:
        if (text)
            WriteTraceLine("event %u value=0x%llx text=%s", unsigned{event},
                           static_cast<unsigned long long>(value), Utf8(text).c_str());
        else
            WriteTraceLine("event %u value=0x%llx", unsigned{event}, static_cast<unsigned long long>(value));
        break;
    }
}

void TraceKeyMode(int state) { WriteTraceLine("keymode %d", state); }

void TraceBeep(uint32_t milliseconds) { WriteTraceLine("beep %u", unsigned{milliseconds}); }

void TraceMessageLine(int key, int firstIcon, int firstX, int secondIcon, int secondX, int textX, int scroll,
                      int rotate) {
    WriteTraceLine("msgline key %d icons %d@%d %d@%d text %d scroll %d rotate %d", key, firstIcon, firstX,
                   secondIcon, secondX, textX, scroll, rotate);
}

void TraceStatusItem(int kind, int value, int icon, int x, int shown) {
    WriteTraceLine("status item %d value %d icon %d x %d shown %d", kind, value, icon, x, shown);
}

void TraceErrorDialog(int icon, int x, int y, int width, int height) {
    WriteTraceLine("errordlg open icon %d at %d %d size %d %d", icon, x, y, width, height);
}

void TraceHosted(const char* step, uint32_t code) { WriteTraceLine("hosted %s code=0x%x", step, code); }

void TraceRemoteAsk(const char* step, uint32_t answer) {
    WriteTraceLine("remoteask %s answer=%u", step, answer);
}

void TraceDroppedPress(uint32_t stateFlags, bool startingUp, bool messageLock) {
    WriteTraceLine("dropped press state=0x%x starting=%d lock=%d", stateFlags, startingUp ? 1 : 0,
                   messageLock ? 1 : 0);
}

void TraceUnsent(uint8_t code, uint16_t length, size_t used) {
    WriteTraceLine("unsent code=0x%02x length=%u used=%u", code, length, static_cast<unsigned>(used));
}

void TraceRemoteKey(unsigned virtualKey, bool up, unsigned flags, unsigned scan) {
    WriteTraceLine("remoteinput key 0x%x %s flags 0x%x scan 0x%x", virtualKey, up ? "up" : "down", flags,
                   scan);
}

void TraceRemoteMouse(unsigned flags, long x, long y) {
    WriteTraceLine("remoteinput mouse 0x%x at %ld %ld", flags, x, y);
}

void TraceLanguageBox(bool open, const wchar_t* fileName) {
    if (!PendantTraceOn()) return;
    if (open)
        WriteTraceLine("language box-open file=%s", Utf8(fileName).c_str());
    else
        WriteTraceLine("language box-closed");
}

void TraceLanguageApplied(int asked, int id, int charBytes, const wchar_t* font) {
    if (!PendantTraceOn()) return;
    WriteTraceLine("language applied asked=%d id=%d bytes=%d font=%s", asked, id, charBytes,
                   Utf8(font).c_str());
}
