// Resource numbers of the widgets' pictures: the pendant's, drawn at build time by
// make_widget_pictures.py, and the ladder editor's own.
#pragma once

// Paging buttons: page up and page down, each with its disabled look; the pendant's pictures (in
// Widgets.rc) and the ladder editor's own (triangles left and right, grey when disabled, in the editor's
// resource script), with its blank icon that marks a pop-up button without a picture. Each program's
// WidgetProfile names its set.
#define IDI_PAGE_UP 505
#define IDI_PAGE_DOWN 506
#define IDI_PAGE_DOWN_DISABLED 507
#define IDI_PAGE_UP_DISABLED 508
#define IDI_EDITOR_PAGE_UP 136
#define IDI_EDITOR_PAGE_DOWN 137
#define IDI_EDITOR_PAGE_DOWN_DISABLED 149
#define IDI_EDITOR_PAGE_UP_DISABLED 150
#define IDI_EDITOR_BLANK 147

// Text-selection marker: the end and start handles, and start handles that show both ends of a
// selection too narrow for two (4546 to 4559, by selection width).
#define IDI_CURSOR_END 134
#define IDI_CURSOR_START 135
#define IDI_CURSOR_NARROW_FIRST 4546
#define IDI_CURSOR_NARROW_LAST 4559

// Bitmap buttons of the small dialogs: pressed, focused and normal looks, 100 pixels wide, magenta
// transparent.
#define IDB_BMPBUTTON_PRESSED 228
#define IDB_BMPBUTTON_FOCUSED 229
#define IDB_BMPBUTTON_NORMAL 230
