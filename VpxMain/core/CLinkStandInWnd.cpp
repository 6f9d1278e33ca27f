#include "VpxMain/core/CLinkStandInWnd.h"

#include "VpxMain/core/ControllerLink.h"
#include "VpxMain/core/LinkEvents.h"
#include "VpxMain/core/LinkMailbox.h"
#include "VpxMain/core/LinkMessage.h"
#include "VpxMain/core/LinkTestLog.h"
#include "VpxMain/core/PendantLamps.h"

#include <string>

namespace {
constexpr wchar_t kClassName[] = L"VpxLinkStandInWindow";

void LogCommand(WPARAM code, LPARAM slot) {
    const uint8_t* record = GetLinkMailbox(static_cast<int>(slot));
    if (!record) {
        LinkTestLog("command code=0x%x slot=%d missing", static_cast<unsigned>(code), static_cast<int>(slot));
        return;
    }
    // The data up to its last non-zero byte: a multi-part record's header does not give its size.
    size_t end = kMailboxRecordSize;
    while (end > kMailboxHeaderSize && record[end - 1] == 0) --end;
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = kMailboxHeaderSize; i < end; ++i) {
        hex += kHex[record[i] >> 4];
        hex += kHex[record[i] & 15];
    }
    LinkTestLog("command code=0x%x slot=%d length=%u part=%u/%u data=%s", static_cast<unsigned>(code),
                static_cast<int>(slot), ReadU16(record), ReadU16(record + 4), ReadU16(record + 6), hex.c_str());
}

void LogEvent(WPARAM event, LPARAM value) {
    switch (event) {
    case LINK_EVENT_TEXT: {
        const wchar_t* text = reinterpret_cast<const wchar_t*>(value);
        char utf8[256] = {};
        if (text) WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8 - 1, nullptr, nullptr);
        LinkTestLog("event %u text=%s", static_cast<unsigned>(event), utf8);
        break;
    }
    case LINK_EVENT_LAMPS:
        LinkTestLog("event %u value=0x%llx lamps=0x%x", static_cast<unsigned>(event),
                    static_cast<unsigned long long>(value), GetLampWord());
        break;
    default:
        LinkTestLog("event %u value=0x%llx", static_cast<unsigned>(event), static_cast<unsigned long long>(value));
        break;
    }
}
} // namespace

bool CLinkStandInWnd::Create() {
    if (m_hWnd) return true;
    WNDCLASSEXW wc = {sizeof wc};
    wc.lpfnWndProc = &CLinkStandInWnd::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
    m_hWnd = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    return m_hWnd != nullptr;
}

void CLinkStandInWnd::Destroy() {
    if (!m_hWnd) return;
    // Messages still queued hold mailbox slots and texts: take them before the window goes.
    MSG msg;
    while (PeekMessageW(&msg, m_hWnd, WM_LINK_COMMAND, WM_LINK_EVENT, PM_REMOVE))
        WindowProc(m_hWnd, msg.message, msg.wParam, msg.lParam);
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

LRESULT CALLBACK CLinkStandInWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LINK_COMMAND:
        if (LinkTestLogEnabled()) LogCommand(wParam, lParam);
        FreeLinkMailbox(static_cast<int>(lParam));
        return 0;
    case WM_LINK_EVENT:
        if (LinkTestLogEnabled()) LogEvent(wParam, lParam);
        if (wParam == LINK_EVENT_TEXT) FreeLinkEventText(lParam);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
