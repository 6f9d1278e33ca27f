// A hostile local process against the docked ladder editor's picture: it makes a picture block under the
// name that a host once opened by the editor's process id ("XqbHostedPicture.<pid>"), as soon as the editor's
// window exists and so before the editor could make it, and posts WM_HOSTED_PICTURE to the window the
// editor is docked in. A host that maps such a block reads pages that hold nothing (and faults) or shows a
// picture that is not the editor's. When the name exists already (an editor that made its block by that
// name), the committed kinds write their picture into that block instead.
//
//   HostilePictureBlock <kind> <release file> [editor window]
//
// kinds: reserved   64 MB of reserved pages, none committed
//        partial    the header's page committed (a whole 640 x 480 picture named), the pixels' pages reserved
//        oversize   committed, a whole picture of 1600 x 1000 pixels, larger than the editor's window
//        foreign    committed, a whole picture of 64 x 64 pixels of kForeign, inside the editor's window
// It waits (at most 120 s) for the editor's window (a top-level window titled "KelvadraCE", unless given) and
// for its docking, posts 1000 times, prints
// {"kind", "pid", "existing", "host", "posted"} and keeps the block until the release file exists (at most
// 300 s). Exit code 0, 1 when the editor did not appear or dock, 2 for a usage error.
#include "shared/HostedPicture.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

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
            const HostedPictureHeader header{kHostedPictureMagic, 2, 640, 480};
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

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring kind = argc >= 3 ? argv[1] : L"";
    if (kind != L"reserved" && kind != L"partial" && kind != L"oversize" && kind != L"foreign") {
        std::fprintf(
            stderr,
            "usage: HostilePictureBlock reserved|partial|oversize|foreign <release file> [editor window]\n");
        return 2;
    }
    const wchar_t* release = argv[2];
    constexpr int posts = 1000;
    HWND editor = argc >= 4
                      ? reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(argv[3], nullptr, 0)))
                      : nullptr;
    if (!WaitFor([&] { return editor || (editor = ::FindWindowW(nullptr, L"KelvadraCE")) != nullptr; },
                 120000))
        return 1;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(editor, &pid);
    const Made made = MakeBlock(kind, pid);
    HWND host = nullptr;
    if (!WaitFor([&] { return (host = ::GetAncestor(editor, GA_PARENT)) && host != ::GetDesktopWindow(); },
                 120000))
        return 1;
    int posted = 0;
    for (int i = 0; i < posts; ++i) posted += ::PostMessageW(host, WM_HOSTED_PICTURE, 0, 0) ? 1 : 0;
    std::printf(
        "{\"kind\": \"%ls\", \"pid\": %lu, \"made\": %s, \"existing\": %s, \"host\": %llu, \"posted\": %d}\n",
        kind.c_str(), pid, made.block ? "true" : "false", made.existing ? "true" : "false",
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(host)), posted);
    std::fflush(stdout);
    WaitFor([&] { return ::GetFileAttributesW(release) != INVALID_FILE_ATTRIBUTES; }, 300000);
    if (made.block) ::CloseHandle(made.block);
    return 0;
}
