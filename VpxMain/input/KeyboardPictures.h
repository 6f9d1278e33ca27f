// The software keyboard's pictures, drawn with GDI when first needed and kept for later openings: a
// page from the rows the engine takes for it (each key framed at its rectangle with its character or a
// short label), and the tab strip with the current page marked.
#pragma once
#include "VpxMain/input/portable/KeyboardPages.h"
#include "classlib/AfxWin.h"

#include <span>
#include <string>

// The face of the keys' and tabs' labels, whatever the language.
inline constexpr wchar_t kKeyFace[] = L"MS Gothic";

// The page picture of these rows, window-sized; owned by the picture cache.
HBITMAP KeyboardPagePicture(HDC reference, int group, const KeyRowChoice& choice, int32_t width,
                            int32_t height);

// Draws every page picture of the group into the cache, as the pages show them for ordinary text: a first
// opening of the keyboard then only copies them.
void DrawKeyboardGroupPictures(int group);

// Draws rows into dc (used by the cache and by tests).
void DrawKeyboardPage(HDC dc, int group, std::span<const KeyRow> rows, const RowTops& tops, int32_t width,
                      int32_t height);

// The tab strip with `current` marked; tabs whose bit in `offered` (bit 0 = page 1) is clear are greyed.
HBITMAP KeyboardTabStrip(HDC reference, int group, int pageCount, int32_t tabWidth, SIZE size, int current,
                         uint32_t offered);

// The short label a key shows.
std::wstring KeyLabel(int group, const KeyRecord& key);

// Frees every kept picture (program end, tests).
void FreeKeyboardPictures();
