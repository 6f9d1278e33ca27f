// The docked program's picture that the slot paints over the program's window, where the platform does not
// draw a window docked from another process (HostedPicture.h says who writes it). The block is opened by
// the id of the process we started, so only that program's pictures are shown; what it holds is checked
// against the block's size before a pixel is read. On Windows no program sends one, and nothing is painted.
#pragma once
#include "shared/DibBitmap.h"

#include <windows.h>

#include <cstdint>

class CHostedPicture {
public:
    CHostedPicture() = default;
    ~CHostedPicture() { Forget(); }
    CHostedPicture(const CHostedPicture&) = delete;
    CHostedPicture& operator=(const CHostedPicture&) = delete;

    // Copies the newest whole picture of the program's block; false while there has been none.
    bool Take(DWORD processId);
    // Paints the last picture taken over the program's client area, through a DC of the slot that does not
    // leave out its children (the program's window is one).
    void Paint(HWND slot, HWND program) const;
    bool HasPicture() const { return m_picture.Width() != 0; }
    void Forget();

private:
    bool Open(DWORD processId);

    DWORD m_processId = 0;
    HANDLE m_block = nullptr;
    const uint8_t* m_view = nullptr;
    size_t m_viewBytes = 0;
    MemoryPicture m_picture;
};
