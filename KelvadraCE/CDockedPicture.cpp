#include "KelvadraCE/CDockedPicture.h"

#include "classlib/WindowPicture.h"
#include "shared/HostedPicture.h"

#include <algorithm>
#include <cstring>

namespace {

// The hooks and the timer belong to the editor's one thread, so one picture serves them.
CDockedPicture* g_active = nullptr;

constexpr UINT kDelayMs = 10;

bool IsPaint(UINT message) {
    return message == WM_PAINT || message == WM_NCPAINT || message == WM_ERASEBKGND;
}

} // namespace

CDockedPicture::~CDockedPicture() { Stop(); }

void CDockedPicture::Start(HWND window, HWND host, const HostedPictureBlock& block) {
    // Wine's X11 driver gives a window whose top-level window belongs to another process no surface of its
    // own, and what it paints never reaches the screen; on Windows the docked window is drawn. Asked once.
    static const bool underWine =
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    if (!window || !host || m_window || g_active) return;
    const size_t bytes = HostedPictureBytes(block.width, block.height);
    HANDLE handle = ::ULongToHandle(block.handle);
    auto* view = static_cast<uint8_t*>(::MapViewOfFile(handle, FILE_MAP_WRITE, 0, 0, bytes));
    if (!view) return;
    // A record that names another block of ours (the ladder's) must not have pictures written into it, nor
    // its handle closed: only a block the host marked is taken.
    if (!IsHostedPictureBlock(view, bytes)) {
        ::UnmapViewOfFile(view);
        return;
    }
    m_block = handle;
    m_view = view;
    if (!underWine || !m_drawn.Make(static_cast<int>(block.width), static_cast<int>(block.height))) {
        Stop();
        return;
    }
    m_window = window;
    m_host = host;
    g_active = this;
    m_retrievedHook = ::SetWindowsHookExW(WH_GETMESSAGE, &OnRetrieved, nullptr, ::GetCurrentThreadId());
    m_sentHook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &OnSent, nullptr, ::GetCurrentThreadId());
    Schedule(WM_PAINT);
}

void CDockedPicture::Stop() {
    if (m_retrievedHook) ::UnhookWindowsHookEx(m_retrievedHook);
    if (m_sentHook) ::UnhookWindowsHookEx(m_sentHook);
    m_retrievedHook = m_sentHook = nullptr;
    if (m_timer) ::KillTimer(nullptr, m_timer);
    m_timer = 0;
    if (g_active == this) g_active = nullptr;
    m_drawn.Free();
    if (m_view) ::UnmapViewOfFile(m_view);
    if (m_block) ::CloseHandle(m_block);
    m_view = nullptr;
    m_block = nullptr;
    m_window = m_host = nullptr;
    m_last.clear();
    m_lastWidth = m_lastHeight = 0;
    m_painted = false;
}

LRESULT CALLBACK CDockedPicture::OnRetrieved(int code, WPARAM removal, LPARAM message) {
    const auto* msg = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE && msg && g_active) {
        const bool ours = msg->message == WM_TIMER && !msg->hwnd && msg->wParam == g_active->m_timer;
        if (!ours) g_active->Schedule(msg->message);
    }
    return ::CallNextHookEx(nullptr, code, removal, message);
}

LRESULT CALLBACK CDockedPicture::OnSent(int code, WPARAM wParam, LPARAM message) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(message);
    if (code == HC_ACTION && sent && g_active && !g_active->m_drawing) g_active->Schedule(sent->message);
    return ::CallNextHookEx(nullptr, code, wParam, message);
}

void CALLBACK CDockedPicture::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (!g_active || g_active->m_timer != id) return;
    g_active->m_timer = 0;
    g_active->Publish();
}

void CDockedPicture::Schedule(UINT message) {
    if (IsPaint(message)) m_painted = true;
    if (!m_timer) m_timer = ::SetTimer(nullptr, 0, kDelayMs, &OnTimer);
}

void CDockedPicture::Publish() {
    if (!m_window || !::IsWindow(m_window)) return;
    RECT client{};
    ::GetClientRect(m_window, &client);
    const int width = std::min(static_cast<int>(client.right), m_drawn.Width());
    const int height = std::min(static_cast<int>(client.bottom), m_drawn.Height());
    if (width <= 0 || height <= 0) return;
    m_drawing = true;
    const bool drawn = DrawWindowTree(m_window, m_drawn.Dc());
    m_drawing = false;
    if (!drawn) return;
    ::GdiFlush();
    const uint8_t* bits = m_drawn.Bits();
    const size_t row = static_cast<size_t>(width) * 4, stride = static_cast<size_t>(m_drawn.Width()) * 4;
    bool same = width == m_lastWidth && height == m_lastHeight;
    for (int y = 0; same && y < height; ++y)
        same = std::memcmp(m_last.data() + y * row, bits + y * stride, row) == 0;
    if (same && !m_painted) return;
    m_painted = false;
    m_last.resize(row * height);
    for (int y = 0; y < height; ++y) std::memcpy(m_last.data() + y * row, bits + y * stride, row);
    m_lastWidth = width;
    m_lastHeight = height;
    BeginHostedPicture(m_view, width, height);
    std::memcpy(m_view + sizeof(HostedPictureHeader), m_last.data(), m_last.size());
    EndHostedPicture(m_view);
    ::PostMessageW(m_host, WM_HOSTED_PICTURE, 0, 0);
}
