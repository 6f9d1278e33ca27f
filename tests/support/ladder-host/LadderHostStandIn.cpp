#include "tests/support/ladder-host/LadderHostStandIn.h"
#include "tests/support/MessagePump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace ladder_host {

namespace {

constexpr wchar_t kClass[] = L"LadderHostStandIn";

// The whole of a small file; empty when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::wstring& path) {
    std::vector<uint8_t> bytes;
    HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(::GetFileSize(file, nullptr));
    DWORD got = 0;
    if (!::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
    ::CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace

BuiltImage BuildImage(const std::wstring& ladderPrint, const std::wstring& text, const std::wstring& out) {
    BuiltImage built;
    const std::wstring printed = out + L".log";
    ::DeleteFileW(out.c_str());
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE log =
        ::CreateFileW(printed.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    if (log == INVALID_HANDLE_VALUE) {
        built.failure = "ladder-print: cannot write its output to " + Narrow(printed);
        return built;
    }
    std::wstring line = L"\"" + ladderPrint + L"\" --build \"" + text + L"\" \"" + out + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = log;
    si.hStdError = log;
    PROCESS_INFORMATION pi{};
    const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                          nullptr, nullptr, &si, &pi);
    const DWORD startError = ::GetLastError();
    ::CloseHandle(log);
    if (!started) {
        built.failure = "ladder-print did not start (error " + std::to_string(startError) + ")";
        return built;
    }
    // The tool ends within a second on a quiet machine; the bound only ends a hung one.
    const bool ended = ::WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0;
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(pi.hProcess, &code);
    if (!ended) ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    built.bytes = ReadWholeFile(out);
    if (ended && code == 0 && !built.bytes.empty()) return built;
    const std::vector<uint8_t> said = ReadWholeFile(printed);
    built.failure = std::string("ladder-print ") +
                    (!ended ? "did not end within 60 s"
                     : code ? "ended with exit code " + std::to_string(code)
                            : std::string("ended with exit code 0 and left no image")) +
                    "; it printed:\n" + std::string(said.begin(), said.end());
    built.bytes.clear();
    return built;
}

bool RegisterLadderControl(const std::wstring& dll) {
    HMODULE module = ::LoadLibraryW(dll.c_str());
    if (!module) return false;
    using Register = HRESULT(__stdcall*)();
    auto registerServer = reinterpret_cast<Register>(::GetProcAddress(module, "DllRegisterServer"));
    const bool ok = registerServer && SUCCEEDED(registerServer());
    ::FreeLibrary(module);
    return ok;
}

StandIn::StandIn() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    ::RegisterClassW(&wc);
    m_window = ::CreateWindowExW(0, kClass, L"Ladder host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 700,
                                 500, nullptr, nullptr, wc.hInstance, this);
    m_mapping =
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBlockBytes, L"LadderMapFile");
    if (m_mapping)
        m_block = static_cast<uint8_t*>(::MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, kBlockBytes));
    if (m_block) std::memset(m_block, 0, kBlockBytes);
    m_mutex = ::CreateMutexW(nullptr, FALSE, L"Kelvadra");
}

StandIn::~StandIn() {
    if (m_process.hProcess) {
        if (::WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
            ::TerminateProcess(m_process.hProcess, 99);
        ::CloseHandle(m_process.hProcess);
        ::CloseHandle(m_process.hThread);
    }
    if (m_block) ::UnmapViewOfFile(m_block);
    if (m_mapping) ::CloseHandle(m_mapping);
    if (m_mutex) ::CloseHandle(m_mutex);
    if (m_window) ::DestroyWindow(m_window);
}

bool StandIn::Start(const std::wstring& exe, int language, int level, int layout) {
    const std::wstring args = L" /L" + std::to_wstring(language) + L" /H" +
                              std::to_wstring(reinterpret_cast<uintptr_t>(m_window)) + L" /S" +
                              std::to_wstring(level) + L" /P" + std::to_wstring(layout);
    return StartWith(exe, args);
}

bool StandIn::StartWith(const std::wstring& exe, const std::wstring& arguments) {
    std::wstring line = L"\"" + exe + L"\"" + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    return ::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                            &m_process) != 0;
}

int StandIn::WaitForExit(DWORD ms) {
    HANDLE process = m_process.hProcess;
    if (!PumpPlainUntil([&] { return ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }, ms)) return -1;
    DWORD code = 0;
    ::GetExitCodeProcess(process, &code);
    return static_cast<int>(code);
}

const Event* StandIn::WaitFor(UINT message, uint32_t code, DWORD ms) {
    const Event* found = nullptr;
    size_t seen = 0;
    PumpPlainUntil(
        [&] {
            for (; seen < m_log.size() && !found; ++seen)
                if (m_log[seen].message == message && m_log[seen].code == code) found = &m_log[seen];
            return found != nullptr;
        },
        ms);
    return found;
}

void StandIn::Pump(DWORD ms) { PumpPlainFor(ms); }

size_t StandIn::Count(UINT message, uint32_t code) const {
    size_t n = 0;
    for (const auto& e : m_log) n += e.message == message && e.code == code;
    return n;
}

bool StandIn::WaitUntilPostedHandled(HWND view, DWORD ms) {
    constexpr WPARAM kMarkerKey = 0x99; // a host key: the editor passes it on before any other handling
    auto marker = [](const Event& e) { return e.message == WM_KEYUP && e.code == kMarkerKey; };
    // A second round: what the editor posted to itself while handling the first batch (a click's command)
    // is queued before the second marker.
    for (int round = 0; round < 2; ++round) {
        ::PostMessageW(view, WM_KEYUP, kMarkerKey, 0xC0000001);
        const bool back = PumpPlainUntil([&] { return std::any_of(m_log.begin(), m_log.end(), marker); }, ms);
        m_log.erase(std::remove_if(m_log.begin(), m_log.end(), marker), m_log.end());
        if (!back) return false;
    }
    return true;
}

void StandIn::Dock(int width, int height) {
    if (!m_editor) return;
    ::SetWindowLongPtrW(m_editor, GWL_STYLE,
                        (::GetWindowLongPtrW(m_editor, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
    ::SetParent(m_editor, m_window);
    ::SetWindowPos(m_editor, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
}

void StandIn::PlaceUndocked(int x, int y, int width, int height) {
    if (m_editor) ::SetWindowPos(m_editor, HWND_TOP, x, y, width, height, SWP_SHOWWINDOW);
}

void StandIn::Undock() {
    if (!m_editor) return;
    ::SetParent(m_editor, nullptr);
    ::SetWindowLongPtrW(m_editor, GWL_STYLE,
                        (::GetWindowLongPtrW(m_editor, GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
    ::SetWindowPos(m_editor, HWND_BOTTOM, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_FRAMECHANGED);
}

bool StandIn::Send(uint32_t code, const void* data, uint32_t length) {
    COPYDATASTRUCT record{code, length, const_cast<void*>(data)};
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutW(m_editor, WM_COPYDATA, reinterpret_cast<WPARAM>(m_window),
                                 reinterpret_cast<LPARAM>(&record), SMTO_ABORTIFHUNG, 5000, &answer) != 0;
}

void StandIn::AnswerLoad(const std::vector<uint8_t>& image) {
    ::WaitForSingleObject(m_mutex, INFINITE);
    std::memset(Image(), 0, kImageBytes);
    std::memcpy(Image(), image.data(), image.size() < kImageBytes ? image.size() : kImageBytes);
    uint32_t* h = Header();
    h[0] = 1, h[1] = 0, h[2] = kImageBytes, h[3] = kLoad;
    ::ReleaseMutex(m_mutex);
    ::PostMessageW(m_editor, kNotify, kLoad, 0);
}

bool StandIn::AnswerSave(const std::wstring& file, int32_t result) {
    ::WaitForSingleObject(m_mutex, INFINITE);
    uint32_t* h = Header();
    const bool ready = h[0] == 1 && h[1] == 0;
    if (ready) {
        HANDLE out = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (out != INVALID_HANDLE_VALUE) {
            ::WriteFile(out, Image(), kImageBytes, &written, nullptr);
            ::CloseHandle(out);
        }
        std::memset(h, 0, 16);
    }
    // The real host answers while it holds the mutex.
    if (ready) SendWord(kSaveResult, static_cast<uint32_t>(result));
    ::ReleaseMutex(m_mutex);
    return ready;
}

LRESULT CALLBACK StandIn::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<StandIn*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->m_window = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<StandIn*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->Handle(message, wParam, lParam) : ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT StandIn::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kNotify) {
        m_log.push_back({message, static_cast<uint32_t>(wParam), static_cast<int64_t>(lParam), {}, nullptr});
        if (wParam == kWindow && lParam) m_editor = reinterpret_cast<HWND>(lParam);
        return 1;
    }
    if (message == WM_COPYDATA) {
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const auto* bytes = static_cast<const uint8_t*>(record->lpData);
        m_log.push_back({message, static_cast<uint32_t>(record->dwData), 0,
                         std::vector<uint8_t>(bytes, bytes + (bytes ? record->cbData : 0)),
                         reinterpret_cast<HWND>(wParam)});
        if (record->dwData == kRelayName && record->cbData == 16) {
            std::vector<uint8_t> answer(bytes, bytes + 16);
            if (!relayAnswer.empty()) {
                answer.assign(16, 0);
                std::memcpy(answer.data(), relayAnswer.data(), std::min<size_t>(16, relayAnswer.size() * 2));
            }
            // Answered later, as the real host does once its keyboard closes.
            auto* copy = new std::vector<uint8_t>(std::move(answer));
            ::PostMessageW(m_window, WM_APP + 1, 0, reinterpret_cast<LPARAM>(copy));
        }
        return 1;
    }
    if (message == WM_APP + 1) {
        auto* answer = reinterpret_cast<std::vector<uint8_t>*>(lParam);
        Send(kRelayName, answer->data(), 16);
        delete answer;
        return 0;
    }
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST) {
        m_log.push_back({message, static_cast<uint32_t>(wParam), static_cast<int64_t>(lParam), {}, nullptr});
        return 0;
    }
    return ::DefWindowProcW(m_window, message, wParam, lParam);
}

void CloseAndPrintLog(StandIn& host) {
    host.Send(kClose, nullptr, 0);
    host.WaitFor(WM_COPYDATA, kClose, 3000);
    ::PostMessageW(host.Editor(), WM_CLOSE, 0, 0);
    host.WaitFor(kNotify, kExit, 3000);
    const int exitCode = host.WaitForExit(3000);
    for (const Event& e : host.Log()) {
        if (e.message == kNotify)
            std::printf("notify %u %lld\n", e.code, static_cast<long long>(e.value));
        else if (e.message == WM_COPYDATA)
            std::printf("copydata %u %u\n", e.code, static_cast<unsigned>(e.data.size()));
        else
            std::printf("key %u %u\n", e.message, e.code);
    }
    std::printf("exit %d\n", exitCode);
}

int StartLoadedUndocked(StandIn& host, const std::wstring& exe, const std::vector<uint8_t>& image,
                        int language, int layout, int width, int height) {
    if (!host.Start(exe, language, 3, layout)) return 5;
    if (!host.WaitFor(kNotify, kWindow, 15000)) return 6;
    host.PlaceUndocked(0, 0, width + 2 * ::GetSystemMetrics(SM_CXBORDER),
                       height + 2 * ::GetSystemMetrics(SM_CYBORDER));
    host.SendWord(kSharedMemory, 0);
    if (!host.WaitFor(kNotify, kLoad, 10000)) return 7;
    host.AnswerLoad(image);
    host.WaitFor(kNotify, kMonitorStart, 10000);
    host.SendWord(kActive, 3);
    const RECT slot{0, 0, width, height};
    host.Send(kLayout, &slot, sizeof slot);
    return 0;
}

} // namespace ladder_host
