// The general-area data store: the lines, frames, attributes and colours that the controller's window
// commands send, the buffer-control records, the update parameters and the program table.
//
// The store is program-wide; CMultiDataMng is a stateless facade that any code constructs as a local
// object. Used on the user-interface thread only.
//
// Messages are mailbox records: bytes 0-1 the length, 2-3 the code, 4-5 and 6-7 the part number and
// count, the command's fields from byte 8, little-endian. `size` is the number of bytes of the record the
// caller holds; nothing past it, nor past the message's own end, is read.
#pragma once

#include "VpxMain/pane/portable/CPpAppInfo.h"
#include "VpxMain/pane/portable/WinAreaRecords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CMultiDataMng {
public:
    // Store life.
    void InitAreaDataStore();
    void ReleaseDataStore();

    // Lookups and setters. A key is valid for slots 0-4, the four kinds and lines below the kind's limit.
    static int LineLimit(uint8_t kind);
    WinAreaLine* FindLine(uint8_t kind, uint8_t slot, uint8_t line, bool* valid = nullptr);
    int SetLine(uint8_t kind, uint8_t slot, uint8_t line, std::unique_ptr<WinAreaLine> record);
    WinAreaFrameList* FindFrameList(uint8_t kind, uint8_t slot, uint8_t line, bool* valid = nullptr);
    int SetFrameList(uint8_t kind, uint8_t slot, uint8_t line, WinAreaFrameList list);
    WinAreaAttrList* FindAttrList(uint8_t kind, uint8_t slot, uint8_t line, bool* valid = nullptr);
    int SetAttrList(uint8_t kind, uint8_t slot, uint8_t line, WinAreaAttrList list);
    WinAreaColorList* FindColorList(uint8_t kind, uint8_t slot, uint8_t line, bool* valid = nullptr);
    int SetColorList(uint8_t kind, uint8_t slot, uint8_t line, WinAreaColorList list);

    int SetLineCount(uint8_t kind, uint8_t slot, uint8_t count);
    uint8_t GetLineCount(uint8_t kind, uint8_t slot);
    WinAreaBuffControl* GetBuffControl(uint8_t kind, uint8_t slot);
    int SetBuffControl(uint8_t kind, uint8_t slot, uint32_t ringStart, uint32_t ringCount, uint32_t width);
    int SetKindParams(uint8_t kind, uint8_t slot, uint8_t windowFlags, uint8_t firstColumn, uint8_t firstLine,
                      uint8_t lineCount);

    int SetUpdatePrm(const uint8_t* msg, std::size_t size);
    uint8_t GetUpdatePrm8();
    uint8_t GetUpdatePrm9();
    uint16_t GetUpdatePrm10();
    uint8_t GetUpdatePrm12();
    uint8_t GetUpdatePrm13();
    // The whole of the last VPX_UPDATE_PRM_CODE record as decoded.
    const UpdateParams& GetUpdateParams();

    int MaxTextLength(uint8_t kind, uint8_t slot);
    void ReconvertAllLines();

    // Command parsers: 0 when the whole command was read; -1 for a null or short message or when entries
    // ran past its end (the entries before stay stored).
    int SetAreaText(const uint8_t* msg, std::size_t size);
    int SetAreaFrames(const uint8_t* msg, std::size_t size);
    int SetAreaAttrs(const uint8_t* msg, std::size_t size);
    int SetAreaColors(const uint8_t* msg, std::size_t size);
    int ResetAreaLine(const uint8_t* msg, std::size_t size);
    int SetAreaLines(const uint8_t* msg, std::size_t size);
    int SetAreaData(const uint8_t* msg, std::size_t size);
    // The content commands of the manager's dispatch (0x54-0x58, 0x5B-0x5E): 0 or -1 as above; -1 also for
    // the window commands, which act on the slot windows and leave the store alone.
    int StoreCommand(uint16_t code, const uint8_t* msg, std::size_t size);

    // Line edits used by the parsers.
    int ClearLineText(uint8_t kind, uint8_t slot, uint8_t line);
    int DeleteFrameList(uint8_t kind, uint8_t slot, uint8_t line);
    int DeleteAttrList(uint8_t kind, uint8_t slot, uint8_t line);
    int DeleteColorList(uint8_t kind, uint8_t slot, uint8_t line);
    // Clears what the edit bits name of a line: text, frames, attributes, colours (with its two colours).
    void ResetLineParts(uint8_t kind, uint8_t slot, uint8_t line, uint8_t bits);
    void ConvertLineText(WinAreaLine& record);

    // Reads of a line's controller text at a controller-chosen column and width (regions, text under an
    // attribute): start and length are clamped to the 200 bytes of the line. Copies into `out` (zeroed,
    // 201 bytes) and returns the bytes copied, or -1 when the line is not stored.
    int GetLineBytes(uint8_t kind, uint8_t slot, uint8_t line, int32_t start, int32_t length,
                     uint8_t (&out)[WINAREA_MAX_TEXT + 1]);
    // The same bytes as wide text under the current language (empty for a missing line).
    std::u16string GetLineRegionText(uint8_t kind, uint8_t slot, uint8_t line, int32_t start, int32_t length);

    // Program table.
    void LoadProgramMenu();
    int GetProgramCount();
    CPpAppInfo* GetProgram(int index);
    int SelectProgram(int menuItemId);
    int SelectProgramByNumber(uint8_t key);
    CPpAppInfo* BuiltInProgramInfo(int number);
    CPpAppInfo* FindAutoRunProgram(int which);
};
