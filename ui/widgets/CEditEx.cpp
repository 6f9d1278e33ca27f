/*
 * Swallows the context-menu message and leaves all others to CEdit.
 */
#include "ui/widgets/CEditEx.h"

LRESULT CEditEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CONTEXTMENU) return 0; // consumed: no menu
    return CEdit::WindowProc(message, wParam, lParam);
}
