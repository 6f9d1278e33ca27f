// Dialogs from templates laid out at the layout scale (classlib/LayoutScale.h). The dialog manager turns
// dialog units into pixels through the template's font made at the display's DPI, so that at 150 % every
// dialog and its text would come out half as large again while the code places controls and draws in
// pixels; at any DPI other than 96 each dialog is laid out again, before its initialisation, as the dialog
// manager lays it out at 96: its font, the base units measured with it (the documented average width of
// the 52 Roman letters and the font's height), and every control's rectangle from the template.
#pragma once
#include "classlib/AfxWin.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the layout needs of a dialog template (DLGTEMPLATE or DLGTEMPLATEEX) and of its items.
struct DialogTemplateItem {
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t style = 0;
    uint32_t id = 0;
    bool isStatic = false; // the predefined static class
};
struct DialogTemplateInfo {
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    bool hasFont = false; // DS_SETFONT with a face of its own (not the message box font)
    uint16_t pointSize = 0;
    uint16_t weight = 0;
    uint8_t italic = 0;
    std::u16string face;
    std::vector<DialogTemplateItem> items;
};

// The template's fields, read within its size; nullopt when a field or an item lies past the end.
std::optional<DialogTemplateInfo> ParseDialogTemplate(const uint8_t* bytes, size_t size);

// Lays the created dialog and its controls out as the dialog manager does at 96 DPI: the template's font
// made at 96 DPI is given to every control. False (and nothing moved) when the template has no face of its
// own or its controls are not the dialog's children in template order.
bool LayOutDialogAtLayoutDpi(HWND dialog, const DialogTemplateInfo& layout);

// Creates the dialog of the resource template with the procedure, as CreateDialogParam does, and has
// AfxApplyDialogLayout lay it out at the layout scale when the display's DPI is not 96.
HWND AfxCreateDialog(UINT templateId, HWND owner, DLGPROC procedure, LPARAM param);
// For the dialog procedure's WM_INITDIALOG, before the dialog's own initialisation: the layout of the
// dialog that AfxCreateDialog is making on this thread, if any.
void AfxApplyDialogLayout(HWND dialog);
