#include "KelvadraCE/CDockedPicture.h"

#include "classlib/WindowPicture.h"
#include "shared/HostedPicture.h"
#include "shared/WineDetect.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The hooks and the timer belong to the editor's one thread, so one picture serves them.
CDockedPicture* g_active = nullptr;

bool IsPaint(UINT message) {
    return message == WM_PAINT || message == WM_NCPAINT || message == WM_ERASEBKGND;
}

// Any message waiting for the thread (input, a post, a send, a paint, a timer): a drawing gives way to it.
// The queue's state and not a peek, which would handle sent messages in the middle of the drawing.
bool MessageWaiting() { return HIWORD(::GetQueueStatus(QS_ALLINPUT)) != 0; }

} // namespace

CDockedPicture::~CDockedPicture() { Stop(); }

void CDockedPicture::Start(HWND window, HWND host, const HostedPictureBlock& block) {
    // Wine's X11 driver gives a window whose top-level window belongs to another process no surface of its
    // own, and what it paints never reaches the screen; on Windows the docked window is drawn.
    const bool underWine = RunsUnderWine();
    if (!window || !host || m_window || g_active) return;
    HANDLE handle = ::ULongToHandle(block.handle);
    // The whole object the handle names, and of it what is committed from its start: nothing is read or
    // written beyond that, whatever the block says.
    auto* view = static_cast<uint8_t*>(::MapViewOfFile(handle, FILE_MAP_WRITE, 0, 0, 0));
    if (!view) return;
    MEMORY_BASIC_INFORMATION region{};
    const bool committed = ::VirtualQuery(view, &region, sizeof region) == sizeof region &&
                           region.State == MEM_COMMIT && region.BaseAddress == view;
    // Any process of the session can send a record in the host's name (CMainFrame::FromHost). A record that
    // names another object of ours (the ladder's block) must not have pictures written into it, nor its
    // handle closed: only a block the host marked is taken, at the size the host wrote into it; a record
    // of another size is not the host's, and is not taken (the host's, later, still is). Such a record can
    // thus at most name the host's own block. What this does not keep out: a process that can put handles
    // of its own into ours (the same user's programs can) may hand us a block that it marked; such a
    // process can as well write into our memory.
    const auto size = committed ? ReadHostedPictureBlockSize(view, region.RegionSize) : std::nullopt;
    if (!size || size->width != block.width || size->height != block.height) {
        ::UnmapViewOfFile(view);
        return;
    }
    m_block = handle;
    m_view = view;
    if (!underWine || !m_drawn.Make(static_cast<int>(size->width), static_cast<int>(size->height))) {
        Stop();
        return;
    }
    m_window = window;
    m_host = host;
    g_active = this;
    // Messages taken from the queue only, not those sent: under Wine a hook runs through the server, and
    // measured on a loaded machine, a neighbour's 8,000 sends with a hook on them took the editor several
    // seconds longer. What a sent message changes on the screen comes with a paint or a post.
    m_retrievedHook = ::SetWindowsHookExW(WH_GETMESSAGE, &OnRetrieved, nullptr, ::GetCurrentThreadId());
    Schedule(WM_PAINT);
}

void CDockedPicture::Stop() {
    if (m_retrievedHook) ::UnhookWindowsHookEx(m_retrievedHook);
    m_retrievedHook = nullptr;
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
    m_schedule.Forget();
}

LRESULT CALLBACK CDockedPicture::OnRetrieved(int code, WPARAM removal, LPARAM message) {
    const auto* msg = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE && msg && g_active) {
        const bool ours = msg->message == WM_TIMER && !msg->hwnd && msg->wParam == g_active->m_timer;
        if (!ours) g_active->Schedule(msg->message);
    }
    return ::CallNextHookEx(nullptr, code, removal, message);
}

void CALLBACK CDockedPicture::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (!g_active || g_active->m_timer != id) return;
    g_active->m_timer = 0;
    g_active->OnDue();
}

void CDockedPicture::Schedule(UINT message) {
    if (IsPaint(message)) m_painted = true;
    m_schedule.Handled(Clock::now());
    if (!m_timer) Arm(PictureSchedule::kQuiet);
}

void CDockedPicture::Arm(Clock::duration delay) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(delay).count();
    m_timer = ::SetTimer(nullptr, 0, static_cast<UINT>(std::max<decltype(ms)>(ms, 1)), &OnTimer);
}

void CDockedPicture::OnDue() {
    const PictureSchedule::Step step = m_schedule.Due(Clock::now());
    if (step.kind == PictureSchedule::Step::Wait) return Arm(step.wait);
    if (step.kind != PictureSchedule::Step::Draw) return;
    const auto started = Clock::now();
    if (Publish(step.giveWay)) return m_schedule.Drawn(Clock::now() - started);
    Arm(PictureSchedule::kQuiet);
}

bool CDockedPicture::Publish(bool giveWay) {
    if (!m_window || !::IsWindow(m_window) || !::IsWindowVisible(m_window)) return true;
    RECT client{};
    ::GetClientRect(m_window, &client);
    const int width = std::min(static_cast<int>(client.right), m_drawn.Width());
    const int height = std::min(static_cast<int>(client.bottom), m_drawn.Height());
    if (width <= 0 || height <= 0) return true;
    const bool drawn = DrawWindowTree(m_window, m_drawn.Dc(), giveWay ? &MessageWaiting : nullptr);
    if (!drawn) return !(giveWay && MessageWaiting());
    ::GdiFlush();
    const uint8_t* bits = m_drawn.Bits();
    const size_t row = static_cast<size_t>(width) * 4, stride = static_cast<size_t>(m_drawn.Width()) * 4;
    bool same = width == m_lastWidth && height == m_lastHeight;
    for (int y = 0; same && y < height; ++y)
        same = std::memcmp(m_last.data() + y * row, bits + y * stride, row) == 0;
    if (same && !m_painted) return true;
    m_painted = false;
    // A picture that cannot be kept is not given: nothing may leave the timer's callback.
    try {
        m_last.resize(row * height);
    } catch (const std::bad_alloc&) {
        return true;
    }
    for (int y = 0; y < height; ++y) std::memcpy(m_last.data() + y * row, bits + y * stride, row);
    m_lastWidth = width;
    m_lastHeight = height;
    BeginHostedPicture(m_view, width, height);
    std::memcpy(m_view + sizeof(HostedPictureHeader), m_last.data(), m_last.size());
    EndHostedPicture(m_view);
    ::PostMessageW(m_host, WM_HOSTED_PICTURE, 0, 0);
    return true;
}
