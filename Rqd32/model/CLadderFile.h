// The image side of the control's file layer: the ladder image in the shared block that the control reads and
// writes in place, opening it into the line store, and marking it as taken over by the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Rqd32/model/CLadderCore.h"

class CLadderFile : public virtual CLadderCore {
public:
    // The image lies in the shared view (view + 16); `imageBytes` is what the view holds behind the header.
    void SetImage(std::uint8_t *image, std::size_t imageBytes);
    std::uint8_t *GetImage() const { return m_image; }
    std::size_t GetImageBytes() const { return m_imageBytes; }

    // Replaces the store from the image. Nothing is read from the file: the name is only remembered (a name
    // of 260 characters or more as the empty name). An image that is not in the ladder format gives
    // kErrImageFormat and leaves the store, the flags and the remembered name as they were.
    std::int16_t OpenBinary(std::u16string_view fileName);
    // -1 after reporting error 155 while the grid holds an unstored edit; else clears the ladder, header and
    // compile flags and returns 0.
    std::int16_t WriteBinary();

    const std::u16string &GetFileName() const { return m_fileName; }
    void ResetLoadFileName() { m_fileName.clear(); }

private:
    std::uint8_t *m_image = nullptr;
    std::size_t m_imageBytes = 0;
    std::u16string m_fileName;
};
