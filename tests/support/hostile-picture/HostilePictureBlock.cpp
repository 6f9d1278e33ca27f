// A hostile local process against the docked ladder editor's picture, in one of two ways.
//
// Blocks under the old name: it makes a picture block under the name that a host once opened by the
// editor's process id ("XqbHostedPicture.<pid>"), as soon as the editor's window exists and so before the
// editor could make it, and posts WM_HOSTED_PICTURE to the window the editor is docked in. A host that maps
// such a block reads pages that hold nothing (and faults) or shows a picture that is not the editor's.
// When the name exists already (an editor that made its block by that name), the committed kinds write
// their picture into that block instead.
//
// Messages of its own: the hand-over record of a picture block, sent to the editor as the host sends it
// (the host's window as the sender), naming each handle the editor may hold at a size of 1 x 1; or the
// message with which the slot's window takes a picture, posted to it.
//
//   HostilePictureBlock <kind> <release file> [editor window]
//   HostilePictureBlock records <release file>
//   HostilePictureBlock takes <release file> <message> [editor window]
//
// kinds: reserved   64 MB of reserved pages, none committed
//        partial    the header's page committed (a whole 640 x 480 picture named), the pixels' pages reserved
//        oversize   committed, a whole picture of 1600 x 1000 pixels, larger than the editor's window
//        foreign    committed, a whole picture of 64 x 64 pixels of kForeign, inside the editor's window
// Each waits (at most 120 s) for the editor's window (a top-level window titled "KelvadraCE", unless
// given) and for its docking, posts 1000 times, prints {"kind", "pid", "made", "existing", "host",
// "posted"} and keeps the block until the release file exists (at most 300 s).
//        records    from the moment the editor's window exists (before the host hands its block over) until
//                   a whole round after it docked, sends the record {handle, 1, 1} for every handle from 4
//                   to kLastHandle, with the host's window ("Kelvadra Window") as the sender, while other
//                   threads keep notifications waiting for the editor; prints {"kind", "pid", "host",
//                   "before", "sent", "accepted"}: records sent before the docking, in all, and those the
//                   editor took (answered TRUE)
//        takes      once the editor docked, posts the message 1000 times to the window it is docked in;
//                   prints {"kind", "pid", "host", "posted"}
// Exit code 0, 1 when the editor did not appear or dock, 2 for a usage error.
#include "shared/HostedPicture.h"
#include "shared/LadderEditorProtocol.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

namespace {

// Blue, green, red, unused: a colour that nothing of the editor draws.
constexpr uint8_t kForeign[4] = {0x5A, 0xF7, 0x13, 0};
constexpr size_t kReservedBytes = 64u << 20;

// Every 10 ms: each window search asks the Wine server once per top-level window.
template <class Found> bool WaitFor(Found found, DWORD timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    while (!found()) {
        if (::GetTickCount64() > deadline) return false;
        ::Sleep(10);
    }
    return true;
}

void WritePicture(uint8_t* block, uint32_t width, uint32_t height) {
    BeginHostedPicture(block, width, height);
    uint8_t* pixel = block + sizeof(HostedPictureHeader);
    for (size_t i = 0; i < size_t{width} * height; ++i, pixel += 4) std::memcpy(pixel, kForeign, 4);
    EndHostedPicture(block);
    // Past any sequence the editor's own pictures have reached.
    uint32_t sequence = 0x7FFFFFF0;
    std::memcpy(block + offsetof(HostedPictureHeader, sequence), &sequence, sizeof sequence);
}

struct Made {
    HANDLE block = nullptr;
    bool existing = false;
};

Made MakeBlock(const std::wstring& kind, DWORD pid) {
    const std::wstring name = L"XqbHostedPicture." + std::to_wstring(pid);
    const bool reserve = kind == L"reserved" || kind == L"partial";
    const size_t bytes = reserve               ? kReservedBytes
                         : kind == L"oversize" ? HostedPictureBytes(1600, 1000)
                                               : HostedPictureBytes(64, 64);
    Made made;
    made.block = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr,
                                      PAGE_READWRITE | (reserve ? SEC_RESERVE : SEC_COMMIT), 0,
                                      static_cast<DWORD>(bytes), name.c_str());
    if (!made.block) return made;
    made.existing = ::GetLastError() == ERROR_ALREADY_EXISTS;
    auto* view = static_cast<uint8_t*>(::MapViewOfFile(made.block, FILE_MAP_WRITE, 0, 0, 0));
    if (!view) return made;
    MEMORY_BASIC_INFORMATION region{};
    ::VirtualQuery(view, &region, sizeof region);
    if (made.existing) {
        // The editor's own block: the committed kinds' picture goes into it, as far as it holds one.
        if (!reserve && region.State == MEM_COMMIT && region.RegionSize >= HostedPictureBytes(64, 64))
            WritePicture(view, 64, 64);
    } else if (kind == L"partial") {
        if (::VirtualAlloc(view, 4096, MEM_COMMIT, PAGE_READWRITE)) {
            const HostedPictureHeader header{kHostedPictureMagic, 2, 640, 480, 640, 480};
            std::memcpy(view, &header, sizeof header);
        }
    } else if (kind == L"oversize") {
        WritePicture(view, 1600, 1000);
    } else if (kind == L"foreign") {
        WritePicture(view, 64, 64);
    }
    ::UnmapViewOfFile(view);
    return made;
}

constexpr uint32_t kLastHandle = 0xFFC;
constexpr int kRecordSenders = 4;
constexpr int kCrowdSenders = 3;
constexpr int kCrowd = 300;
constexpr int kPosts = 1000;

unsigned long long Number(HWND window) {
    return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window));
}

HWND Docked(HWND editor) {
    HWND parent = ::GetAncestor(editor, GA_PARENT);
    return parent && parent != ::GetDesktopWindow() ? parent : nullptr;
}

// The window of that title among every window's children, searched once the editor's window exists.
HWND FindChildTitled(const wchar_t* title) {
    struct Search {
        const wchar_t* title;
        HWND found = nullptr;
    } search{title};
    ::EnumWindows(
        [](HWND top, LPARAM data) {
            auto* s = reinterpret_cast<Search*>(data);
            ::EnumChildWindows(
                top,
                [](HWND child, LPARAM data) {
                    auto* s = reinterpret_cast<Search*>(data);
                    wchar_t text[64] = {};
                    ::InternalGetWindowText(child, text, 64);
                    if (std::wcscmp(text, s->title) != 0) return TRUE;
                    s->found = child;
                    return FALSE;
                },
                data);
            return s->found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A sender of records: its share of the handles (every kRecordSenders-th, from its first) once a round,
// until told to stop.
struct Sender {
    HWND editor = nullptr, host = nullptr;
    uint32_t first = 4;
    const std::atomic<bool>* stop = nullptr;
    std::atomic<int> rounds{0}, sent{0};
    int accepted = 0;

    void Run() {
        while (!*stop && ::IsWindow(editor)) {
            for (uint32_t handle = first; handle <= kLastHandle && !*stop; handle += 4 * kRecordSenders) {
                auto record = HostedPictureBlockRecord(HostedPictureBlock{handle, 1, 1});
                COPYDATASTRUCT copy{TELA_PICTURE_BLOCK, static_cast<DWORD>(record.size()), record.data()};
                DWORD_PTR answer = 0;
                ++sent;
                if (::SendMessageTimeoutW(editor, WM_COPYDATA, reinterpret_cast<WPARAM>(host),
                                          reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                                          2000, &answer) &&
                    answer == TRUE)
                    ++accepted;
            }
            ++rounds;
        }
    }
};

// Keeps sent messages waiting for the editor: a crowd of notifications, then one send that returns once
// the crowd is taken, from several threads so that one crowd waits while another is taken. The editor
// takes sent messages before posted ones, so that the blocks its records posted to itself wait meanwhile,
// and are taken only after the host's block exists.
void Crowd(HWND editor, const std::atomic<bool>& stop) {
    while (!stop && ::IsWindow(editor)) {
        for (int i = 0; i < kCrowd; ++i) ::SendNotifyMessageW(editor, WM_NULL, 0, 0);
        DWORD_PTR answer = 0;
        ::SendMessageTimeoutW(editor, WM_NULL, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, 2000, &answer);
    }
}

int SprayRecords(HWND editor, DWORD pid) {
    HWND host = nullptr;
    if (!WaitFor([&] { return (host = FindChildTitled(L"Kelvadra Window")) != nullptr; }, 120000)) return 1;
    std::atomic<bool> stop{false};
    Sender senders[kRecordSenders];
    std::vector<std::thread> threads;
    for (int i = 0; i < kRecordSenders; ++i) {
        senders[i].editor = editor;
        senders[i].host = host;
        senders[i].first = 4 + 4 * static_cast<uint32_t>(i);
        senders[i].stop = &stop;
        threads.emplace_back(&Sender::Run, &senders[i]);
    }
    for (int i = 0; i < kCrowdSenders; ++i) threads.emplace_back(Crowd, editor, std::cref(stop));
    const auto total = [&](const std::atomic<int> Sender::*count) {
        int sum = 0;
        for (const Sender& sender : senders) sum += sender.*count;
        return sum;
    };
    // Until the editor is docked (the host hands its block over right after), and a whole round after.
    const bool docked = WaitFor([&] { return Docked(editor) != nullptr || !::IsWindow(editor); }, 120000) &&
                        ::IsWindow(editor);
    const int before = total(&Sender::sent);
    int roundsBefore[kRecordSenders];
    for (int i = 0; i < kRecordSenders; ++i) roundsBefore[i] = senders[i].rounds;
    const auto roundAfter = [&] {
        for (int i = 0; i < kRecordSenders; ++i)
            if (senders[i].rounds < roundsBefore[i] + 2) return false;
        return true;
    };
    const bool after =
        docked && WaitFor([&] { return roundAfter() || !::IsWindow(editor); }, 120000) && roundAfter();
    stop = true;
    for (std::thread& thread : threads) thread.join();
    int accepted = 0;
    for (const Sender& sender : senders) accepted += sender.accepted;
    if (!after) return 1;
    std::printf("{\"kind\": \"records\", \"pid\": %lu, \"host\": %llu, \"before\": %d, \"sent\": %d, "
                "\"accepted\": %d}\n",
                pid, Number(host), before, total(&Sender::sent), accepted);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring kind = argc >= 3 ? argv[1] : L"";
    const bool blocks =
        kind == L"reserved" || kind == L"partial" || kind == L"oversize" || kind == L"foreign";
    if (!blocks && kind != L"records" && !(kind == L"takes" && argc >= 4)) {
        std::fprintf(stderr, "usage: HostilePictureBlock reserved|partial|oversize|foreign <release file> "
                             "[editor window]\n"
                             "       HostilePictureBlock records <release file>\n"
                             "       HostilePictureBlock takes <release file> <message> [editor window]\n");
        return 2;
    }
    const wchar_t* release = argv[2];
    const int windowArgument = kind == L"takes" ? 4 : 3;
    HWND editor =
        argc > windowArgument
            ? reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(argv[windowArgument], nullptr, 0)))
            : nullptr;
    if (!WaitFor([&] { return editor || (editor = ::FindWindowW(nullptr, L"KelvadraCE")) != nullptr; },
                 120000))
        return 1;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(editor, &pid);
    Made made;
    if (kind == L"records") {
        if (SprayRecords(editor, pid) != 0) return 1;
    } else {
        if (blocks) made = MakeBlock(kind, pid);
        HWND host = nullptr;
        if (!WaitFor([&] { return (host = Docked(editor)) != nullptr; }, 120000)) return 1;
        const UINT message =
            blocks ? WM_HOSTED_PICTURE : static_cast<UINT>(std::wcstoul(argv[3], nullptr, 0));
        int posted = 0;
        for (int i = 0; i < kPosts; ++i) posted += ::PostMessageW(host, message, 0, 0) ? 1 : 0;
        if (blocks)
            std::printf("{\"kind\": \"%ls\", \"pid\": %lu, \"made\": %s, \"existing\": %s, \"host\": %llu, "
                        "\"posted\": %d}\n",
                        kind.c_str(), pid, made.block ? "true" : "false", made.existing ? "true" : "false",
                        Number(host), posted);
        else
            std::printf("{\"kind\": \"takes\", \"pid\": %lu, \"host\": %llu, \"posted\": %d}\n", pid,
                        Number(host), posted);
    }
    std::fflush(stdout);
    WaitFor([&] { return ::GetFileAttributesW(release) != INVALID_FILE_ATTRIBUTES; }, 300000);
    if (made.block) ::CloseHandle(made.block);
    return 0;
}
