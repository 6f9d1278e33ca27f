// The alarm-help loader thread: reads the help file of one request on a worker thread and posts the
// pages (or the failure) back to the alarm-detail window with WM_PP_FILE_LOADED. Whatever it cannot
// post (a newer request started, the window is gone) it frees itself.
#pragma once
#include "VpxMain/messagearea/portable/AlarmHelpLoad.h"
#include "classlib/AfxWin.h"

#include <cstdint>
#include <vector>

// wparam the token of a posted AlarmHelpPages (lparam 1) or AlarmLoadResult (lparam 0) (PostedItems.h).
inline constexpr UINT WM_PP_FILE_LOADED = WM_APP + 0x54;

struct AlarmHelpPages {
    uint16_t generation = 0;
    std::vector<AlarmHelpPage> pages;
};

struct AlarmLoadResult {
    uint16_t generation = 0;
    uint32_t reserved = 0;
    void* reservedData = nullptr;
    int32_t status = kAlarmHelpInternal;
};

// Starts a below-normal loader for the request; the caller owns (and closes) the thread handle. Null
// when the thread cannot start.
HANDLE StartAlarmHelpLoader(HWND target, const AlarmLoadParams& params);

// Help files from disk, decoded in the controller's code page by language.
class CAlarmHelpFiles final : public IAlarmHelpFiles {
public:
    explicit CAlarmHelpFiles(int language) : m_language(language) {}
    int ReadHelpFile(const std::u16string& path, std::string& bytes) override;
    std::u16string Decode(const std::string& bytes) override;

private:
    int m_language;
};
