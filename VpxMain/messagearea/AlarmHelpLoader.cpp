/*
 * Loads alarm help on a worker thread and hands the result to a window by message.
 * StartAlarmHelpLoader puts the request, language and root folder into a heap block that the
 * thread takes over and frees. The worker reads and decodes through its own CAlarmHelpFiles, then
 * posts either pages or a status, tagged with the request's generation so that the window can
 * recognise a late result.
 */
#include "VpxMain/messagearea/AlarmHelpLoader.h"

#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "shared/LanguageTextFile.h"
#include "shared/PostedMessage.h"

#include <memory>
#include <new>
#include <process.h>

namespace {

// Help files of every model together stay far below this; anything larger is not a help file.
constexpr LONGLONG kMaxHelpBytes = 64ll << 20;

struct LoaderStart {
    HWND target = nullptr;
    AlarmLoadParams params;
    int language = 0;
    std::u16string root;
};

unsigned __stdcall LoaderThread(void* argument) {
    // Takes ownership first, so that every return path frees the start block.
    std::unique_ptr<LoaderStart> start(static_cast<LoaderStart*>(argument));
    const uint16_t generation = start->params.generation;
    CAlarmHelpFiles files(start->language);
    auto pages = std::make_unique<AlarmHelpPages>();
    pages->generation = generation;
    int status = kAlarmHelpInternal;
    try {
        status = LoadAlarmHelp(start->params, start->root, files, pages->pages);
    } catch (const std::bad_alloc&) {
        // Running out of memory while loading becomes a status, since an exception leaving the
        // thread function would end the process.
        status = kAlarmHelpLookupFailed;
    }
    // Checked after the load, during which a newer request may have started or the window may have
    // closed.
    if (status == kAlarmHelpSuperseded || CurrentLoadGeneration() != generation || !::IsWindow(start->target))
        return 0;
    if (status == kAlarmHelpFound) {
        PostItemInWParam(start->target, WM_PP_FILE_LOADED, std::move(pages), 1);
        return 0;
    }
    auto result = std::make_unique<AlarmLoadResult>();
    result->generation = generation;
    result->status = status;
    PostItemInWParam(start->target, WM_PP_FILE_LOADED, std::move(result), 0);
    return 0;
}

} // namespace

HANDLE StartAlarmHelpLoader(HWND target, const AlarmLoadParams& params) {
    IMultiCoreServices& core = MultiCoreServices();
    auto start = std::make_unique<LoaderStart>();
    start->target = target;
    start->params = params;
    start->language = core.GetLanguageId();
    start->root = HelpDataRoot(core.GetProgramFolder());
    unsigned id = 0;
    // Created suspended, so that the block is released to the thread before it can run and free
    // it, and the priority is set before any loading.
    auto handle = reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, 0, LoaderThread, start.get(), CREATE_SUSPENDED, &id));
    // Here start still owns the block and frees it.
    if (!handle) return nullptr;
    start.release();
    ::SetThreadPriority(handle, THREAD_PRIORITY_BELOW_NORMAL);
    ::ResumeThread(handle);
    return handle;
}

int CAlarmHelpFiles::ReadHelpFile(const std::u16string& path, std::string& bytes) {
    std::wstring name(path.begin(), path.end());
    // The attributes are queried first to tell a missing file from a failed lookup; a file that
    // exists but cannot be opened or read counts as malformed.
    if (::GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) {
        DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_NO_MORE_FILES
                   ? kAlarmHelpNoFile
                   : kAlarmHelpLookupFailed;
    }
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return kAlarmHelpMalformed;
    LARGE_INTEGER size{};
    int status = kAlarmHelpMalformed;
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxHelpBytes) {
        try {
            bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
            DWORD read = 0;
            if (::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                read > 0) {
                // Cuts the buffer to what was really read, so that no zero padding is decoded.
                bytes.resize(read);
                status = kAlarmHelpFound;
            }
        } catch (const std::bad_alloc&) {
            status = kAlarmHelpLookupFailed;
        }
    }
    ::CloseHandle(file);
    return status;
}

std::u16string CAlarmHelpFiles::Decode(const std::string& bytes) {
    // Written in the code page of their language, as the language files are, whatever the PC's own.
    UINT codePage = language_text::FileCodePage(m_language);
    int length = static_cast<int>(bytes.size());
    // The first call only measures the output; a result of 0, as for empty input, yields an empty
    // string.
    int n = ::MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    std::u16string out(static_cast<size_t>(n > 0 ? n : 0), u'\0');
    if (n > 0)
        ::MultiByteToWideChar(codePage, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(out.data()), n);
    return out;
}
