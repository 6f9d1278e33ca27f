// The editor's picture for its host, where the host cannot show the docked editor's window itself: under
// Wine's X11 driver, what a window docked into another process's window paints never reaches the screen.
// After anything the editor's thread takes from its queue (a paint, a key, a click, a timer, the host's
// records, which the frame posts on to its view), when PictureSchedule says so (once the thread is quiet),
// the frame and its visible windows draw themselves into memory; a picture that changed, or follows a
// paint, is copied into the block the host made for it (HostedPicture.h) and the host is told. A drawing
// in a quiet moment gives way to any message that arrives meanwhile and is made again later. On Windows
// nothing of this runs: the docked window is drawn there.
#pragma once
#include "KelvadraCE/portable/PictureSchedule.h"
#include "shared/DibBitmap.h"
#include "shared/HostedPicture.h"

#include <windows.h>

#include <cstdint>
#include <vector>

class CDockedPicture {
public:
    CDockedPicture() = default;
    ~CDockedPicture();
    CDockedPicture(const CDockedPicture&) = delete;
    CDockedPicture& operator=(const CDockedPicture&) = delete;

    // Starts giving the host pictures of window in the block the host handed over (its record), when the
    // editor runs under Wine; once per editor. A handle that names no picture block, or one the host made
    // at another size than the record's, is left alone.
    void Start(HWND window, HWND host, const HostedPictureBlock& block);
    void Stop();

private:
    using Clock = PictureSchedule::Clock;
    static LRESULT CALLBACK OnRetrieved(int code, WPARAM removal, LPARAM message);
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);
    void Schedule(UINT message);
    void Arm(Clock::duration delay);
    void OnDue();
    // False when the drawing gave way to a waiting message (giveWay) and the picture is still owed.
    bool Publish(bool giveWay);

    HWND m_window = nullptr;
    HWND m_host = nullptr;
    HANDLE m_block = nullptr;
    uint8_t* m_view = nullptr;
    MemoryPicture m_drawn;       // as large as the block's picture
    std::vector<uint8_t> m_last; // the picture last given, rows of its width
    int m_lastWidth = 0, m_lastHeight = 0;
    HHOOK m_retrievedHook = nullptr;
    UINT_PTR m_timer = 0;
    bool m_painted = false;
    PictureSchedule m_schedule;
};
