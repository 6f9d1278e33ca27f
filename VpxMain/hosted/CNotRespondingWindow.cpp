#include "VpxMain/hosted/CNotRespondingWindow.h"

#include <mutex>

namespace {

constexpr int kMargin = 10;
constexpr COLORREF kFace = 0xFFEBE1;
constexpr COLORREF kButtonFace = 0xE0E0E0;
constexpr COLORREF kInk = 0x000000;
constexpr wchar_t kClassName[] = L"VpxNotRespondingPrompt";
// Messages taken between two looks at the stop: a flood of posts cannot hold the thread from it.
constexpr int kMessagesPerLook = 64;
// Stop resumes a thread that another program suspended this often, so that the join ends.
constexpr DWORD kResumeMs = 1000;
// A touch's first contact asks an inactive window whether it activates (Windows 8 and later; the headers
// name it only for them); its answer PA_NOACTIVATE is MA_NOACTIVATE's value.
constexpr UINT kPointerActivate = 0x024B;

// The window of the thread that runs it; the hook procedure is called on that thread.
thread_local CNotRespondingWindow* t_window = nullptr;

bool Down(int virtualKey) { return (::GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

} // namespace

bool CNotRespondingWindow::Start(HWND notify, UINT message) {
    if (m_thread) return m_window != nullptr;
    m_notify = notify;
    m_message = message;
    m_stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_kick = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (m_stop && m_kick && m_ready) m_thread = ::CreateThread(nullptr, 0, ThreadEntry, this, 0, nullptr);
    if (!m_thread) {
        Stop();
        return false;
    }
    // The keyboard hook runs on this thread: the system drops a hook that answers late.
    ::SetThreadPriority(m_thread, THREAD_PRIORITY_HIGHEST);
    // The thread waits on nothing of the caller's while it makes its window.
    const HANDLE either[] = {m_ready, m_thread};
    ::WaitForMultipleObjects(2, either, FALSE, INFINITE);
    if (!m_window) Stop();
    return m_window != nullptr;
}

void CNotRespondingWindow::Stop() {
    if (m_thread) {
        ::SetEvent(m_stop);
        while (::WaitForSingleObject(m_thread, kResumeMs) == WAIT_TIMEOUT)
            for (DWORD count = ::ResumeThread(m_thread); count != DWORD(-1) && count > 1;)
                count = ::ResumeThread(m_thread);
        ::CloseHandle(m_thread);
        m_thread = nullptr;
    }
    for (HANDLE* e : {&m_stop, &m_kick, &m_ready}) {
        if (*e) ::CloseHandle(*e);
        *e = nullptr;
    }
    m_window = nullptr;
}

void CNotRespondingWindow::Ask(const Question& question) {
    {
        std::lock_guard<SlimLock> hold(m_lock);
        m_wanted = question;
        if (m_answer && m_answer->first != question.id) m_answer.reset();
        // A question answered and not yet told stays hidden when it is moved.
        m_wantShown = !m_answer;
    }
    if (m_kick) ::SetEvent(m_kick);
}

void CNotRespondingWindow::Withdraw() {
    {
        std::lock_guard<SlimLock> hold(m_lock);
        m_wantShown = false;
        m_wanted.seamAnswer.reset();
        m_answer.reset();
    }
    if (m_kick) ::SetEvent(m_kick);
}

std::optional<CNotRespondingWindow::Answer> CNotRespondingWindow::TakeAnswer(uint32_t id) {
    std::lock_guard<SlimLock> hold(m_lock);
    if (!m_answer || m_answer->first != id) return std::nullopt;
    const Answer answer = m_answer->second;
    m_answer.reset();
    return answer;
}

CRect CNotRespondingWindow::ButtonRect(Answer answer, CSize size) {
    const int top = size.cy / 2 + kMargin / 2, bottom = size.cy - kMargin;
    const int middle = size.cx / 2;
    return answer == Answer::Wait ? CRect(kMargin, top, middle - kMargin / 2, bottom)
                                  : CRect(middle + kMargin / 2, top, size.cx - kMargin, bottom);
}

DWORD WINAPI CNotRespondingWindow::ThreadEntry(void* self) {
    static_cast<CNotRespondingWindow*>(self)->Run();
    return 0;
}

void CNotRespondingWindow::Run() {
    t_window = this;
    static const ATOM registered = [] {
        WNDCLASSW cls{};
        cls.lpfnWndProc = WindowProcedure;
        cls.hInstance = ::GetModuleHandleW(nullptr);
        cls.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        cls.lpszClassName = kClassName;
        return ::RegisterClassW(&cls);
    }();
    // Unowned and topmost; a tool window has no taskbar button.
    if (registered)
        m_window = ::CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, L"",
                                     WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
    ::SetEvent(m_ready);
    const HANDLE events[] = {m_stop, m_kick};
    while (m_window) {
        const DWORD woke =
            ::MsgWaitForMultipleObjectsEx(2, events, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) break;
        if (woke == WAIT_OBJECT_0 + 1) Apply();
        MSG msg;
        // Any program can post WM_QUIT to this thread: it ends nothing; only the stop does.
        for (int n = 0; n < kMessagesPerLook && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    if (m_hook) ::UnhookWindowsHookEx(m_hook);
    m_hook = nullptr;
    if (m_window) ::DestroyWindow(m_window);
    t_window = nullptr;
}

void CNotRespondingWindow::Apply() {
    Question wanted;
    bool show = false;
    {
        std::lock_guard<SlimLock> hold(m_lock);
        wanted = m_wanted;
        show = m_wantShown;
        m_wanted.seamAnswer.reset();
    }
    if (!show) {
        m_visible = false;
        ::ShowWindow(m_window, SW_HIDE);
        if (m_hook) ::UnhookWindowsHookEx(m_hook);
        m_hook = nullptr;
        return;
    }
    if (!m_visible || wanted.id != m_shown.id) {
        m_keys.Reset();
        m_pressed.reset();
    }
    m_shown = wanted;
    m_visible = true;
    // The keys answer from the moment the question can be seen.
    if (!m_hook)
        m_hook = ::SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardProcedure, ::GetModuleHandleW(nullptr), 0);
    ::SetWindowTextW(m_window, m_shown.text.c_str());
    const CRect& at = m_shown.screen;
    ::SetWindowPos(m_window, HWND_TOPMOST, at.left, at.top, at.Width(), at.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(m_window, nullptr, TRUE);
    if (wanted.seamAnswer) {
        ::UpdateWindow(m_window);
        Press(*wanted.seamAnswer);
    }
}

void CNotRespondingWindow::Press(Answer answer) {
    {
        std::lock_guard<SlimLock> hold(m_lock);
        // Withdrawn or put anew meanwhile: this press answers nothing.
        if (!m_wantShown || m_wanted.id != m_shown.id) return;
        m_wantShown = false;
        m_answer.emplace(m_shown.id, answer);
    }
    // Hidden before the screen thread hears of it.
    m_visible = false;
    ::ShowWindow(m_window, SW_HIDE);
    if (m_hook) ::UnhookWindowsHookEx(m_hook);
    m_hook = nullptr;
    ::PostMessageW(m_notify, m_message, 0, 0);
}

bool CNotRespondingWindow::FocusOurs() const {
    const HWND front = ::GetForegroundWindow();
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!front || !::GetGUIThreadInfo(::GetWindowThreadProcessId(front, nullptr), &info) || !info.hwndFocus)
        return true;
    DWORD process = 0;
    ::GetWindowThreadProcessId(info.hwndFocus, &process);
    if (process == ::GetCurrentProcessId()) return true;
    // Another process's window: the program asked about, docked in the slot under the question.
    CRect focus;
    ::GetWindowRect(info.hwndFocus, &focus);
    return m_shown.slot.PtInRect(focus.CenterPoint()) != 0;
}

LRESULT CALLBACK CNotRespondingWindow::KeyboardProcedure(int code, WPARAM message, LPARAM data) {
    CNotRespondingWindow* self = t_window;
    if (code == HC_ACTION && self && self->m_visible) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
        NotRespondingKeys::Key seen;
        seen.virtualKey = key->vkCode;
        seen.up = (key->flags & LLKHF_UP) != 0;
        seen.modifierDown = (key->flags & LLKHF_ALTDOWN) || Down(VK_SHIFT) || Down(VK_CONTROL) ||
                            Down(VK_MENU) || Down(VK_LWIN) || Down(VK_RWIN);
        const HWND front = ::GetForegroundWindow();
        seen.pendantInFront = front && ::GetAncestor(front, GA_ROOTOWNER) == self->m_shown.pendantRoot;
        seen.focusOurs = seen.pendantInFront && self->FocusOurs();
        const NotRespondingKeys::Step step = self->m_keys.Take(seen);
        if (step.answer) self->Press(*step.answer);
        if (step.taken) return 1;
    }
    return ::CallNextHookEx(nullptr, code, message, data);
}

std::optional<CNotRespondingWindow::Answer> CNotRespondingWindow::OperatorAt(LPARAM point, bool down) const {
    // A posted click leaves the thread's button state and the cursor where the operator's hand left them.
    const bool buttonDown = (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    if (buttonDown != down) return std::nullopt;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_window, &cursor);
    const POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    CRect client;
    ::GetClientRect(m_window, &client);
    for (Answer answer : {Answer::Wait, Answer::End}) {
        const CRect button = ButtonRect(answer, client.Size());
        if (button.PtInRect(at) && button.PtInRect(cursor)) return answer;
    }
    return std::nullopt;
}

LRESULT CALLBACK CNotRespondingWindow::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                       LPARAM lParam) {
    CNotRespondingWindow* self = t_window;
    if (!self || hwnd != self->m_window) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_MOUSEACTIVATE:
    case kPointerActivate:
        // A click or a touch keeps the activation, and with it the focus, where it is.
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
        self->m_pressed = self->OperatorAt(lParam, true);
        return 0;
    case WM_LBUTTONUP: {
        const std::optional<Answer> pressed = self->m_pressed;
        self->m_pressed.reset();
        if (pressed && self->OperatorAt(lParam, false) == pressed) self->Press(*pressed);
        return 0;
    }
    case WM_PAINT:
        self->Paint();
        return 0;
    case WM_CLOSE:
        // Anyone may post it; the question goes only with an answer or the screen thread's word.
        return 0;
    default:
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void CNotRespondingWindow::Paint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_window, &ps);
    CRect client;
    ::GetClientRect(m_window, &client);
    HBRUSH face = ::CreateSolidBrush(kFace);
    ::FillRect(dc, &client, face);
    ::DeleteObject(face);
    HGDIOBJ oldFont = m_shown.font ? ::SelectObject(dc, m_shown.font) : nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kInk);
    CRect line(kMargin, kMargin, client.Width() - kMargin, client.Height() / 2);
    ::DrawTextW(dc, m_shown.text.c_str(), -1, &line,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    HBRUSH buttonFace = ::CreateSolidBrush(kButtonFace);
    // Each button names its key (F1 is 0x70).
    const auto named = [](const std::wstring& label, uint32_t key) {
        return label + L" (F" + std::to_wstring(key - 0x6F) + L")";
    };
    const std::wstring wait = named(m_shown.wait, NotRespondingKeys::kWaitKey),
                       end = named(m_shown.end, NotRespondingKeys::kEndKey);
    for (auto [answer, label] : {std::pair{Answer::Wait, &wait}, std::pair{Answer::End, &end}}) {
        CRect button = ButtonRect(answer, client.Size());
        ::FillRect(dc, &button, buttonFace);
        ::FrameRect(dc, &button, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::DrawTextW(dc, label->c_str(), -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    ::DeleteObject(buttonFace);
    if (oldFont) ::SelectObject(dc, oldFont);
    ::EndPaint(m_window, &ps);
}
