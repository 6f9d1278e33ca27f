// The docked program's picture that the slot paints over the program's window, where the platform does not
// draw a window docked from another process (HostedPicture.h says who writes it). The block is ours: made
// unnamed and committed for the process we started, whose handle to it is the only other one, so the
// picture shown is that program's and every byte read is mapped. What it holds is checked against the
// block and the program window's client area before a pixel is read, and a picture is shown only when it
// was copied whole. On Windows no program sends one, and nothing is painted.
#pragma once
#include "shared/DibBitmap.h"
#include "shared/HostedPicture.h"

#include <windows.h>

#include <cstdint>
#include <optional>

class CHostedPicture {
public:
    CHostedPicture() = default;
    ~CHostedPicture() { Forget(); }
    CHostedPicture(const CHostedPicture&) = delete;
    CHostedPicture& operator=(const CHostedPicture&) = delete;

    // A new block for pictures of up to width x height (the slot's size) in place of the old one, and a
    // handle to it, for mapping it to read and write only, in `program`: what the program is to be told,
    // or nothing when either could not be made.
    std::optional<HostedPictureBlock> Offer(HANDLE program, int width, int height);
    // Copies the block's newest picture when it fits the program window's client area; it is kept (and
    // painted) only when it was whole: with None or Torn the last whole one taken stays.
    HostedPictureCopy Take(HWND program);
    // Paints the last picture taken over the program's client area, through a DC of the slot that does not
    // leave out its children (the program's window is one).
    void Paint(HWND slot, HWND program) const;
    bool HasPicture() const { return m_width != 0; }
    void Forget();

private:
    HANDLE m_block = nullptr;
    uint8_t* m_view = nullptr;
    size_t m_viewBytes = 0;
    uint32_t m_blockWidth = 0, m_blockHeight = 0;
    // As large as the block's picture, made at the first pictures and kept: a post allocates nothing. One
    // is the picture kept, the other takes the next copy and becomes the kept one when the copy is whole.
    MemoryPicture m_pictures[2];
    int m_kept = 0;
    int m_width = 0, m_height = 0; // of the kept picture
};
