// The file side of the control: the ladder image in the shared block that the control reads and writes in
// place (opening it into the line store, and marking it as taken over by the host), and the relay-name file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Rqd32/model/CLadderCore.h"

class CLadderFile : public virtual CLadderCore {
public:
    // The image lies in the shared view (view + 16); `imageBytes` is what the view holds behind the header.
    void SetImage(uint8_t* image, std::size_t imageBytes);
    uint8_t* GetImage() const { return m_image; }
    std::size_t GetImageBytes() const { return m_imageBytes; }

    // Replaces the store from the image. Nothing is read from the file: the name is only remembered (a name
    // of 260 characters or more as the empty name). An image that is not in the ladder format gives
    // kErrImageFormat and leaves the store, the flags and the remembered name as they were.
    int16_t OpenBinary(std::u16string_view fileName);
    // -1 after reporting error 155 while the grid holds an unstored edit; else marks the image as taken over
    // (clears the compile flag, and the ladder flag and the header flag each unless a change of its own came
    // after the image was compiled or loaded) and returns 0.
    int16_t WriteBinary();

    const std::u16string& GetFileName() const { return m_fileName; }
    void ResetLoadFileName() { m_fileName.clear(); }

    // Reads a relay-name file into the name tables and remembers its path (a path of 260 characters or more
    // as the empty path). 0, or -1 when it cannot be opened or breaks the format; the read code (0, 104 or
    // 105) is kept in the edit state.
    int16_t OpenRelayName(std::u16string_view path);
    // Writes the name tables to the file through a temporary file beside it. 0; -1 without a path, when a
    // line cannot be written or the temporary file cannot replace the target (error 159 reported); -2 when
    // the target is a directory or read-only; -3 when the temporary file cannot be made. The relay-name
    // change flag is cleared only when the file was written.
    int16_t RelayNameTextOut(std::u16string_view path);
    const std::u16string& GetRelayNamePath() const { return m_relayNamePath; }

private:
    std::u16string m_fileName;
    std::u16string m_relayNamePath;
};
