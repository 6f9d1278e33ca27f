#include "VpxMain/input/CKeySheet.h"

#include "VpxMain/res/resource.h"

CKeySheet::CKeySheet(CWnd* mainDialog) : CDialog(IDD_KEYSHEET, mainDialog) {
    Create(IDD_KEYSHEET, mainDialog);
}

int CKeySheet::SetFolder(int, const wchar_t* folder) {
    m_folder = folder;
    // Without a picture the sheet keeps its default place: centred below the pendant screen.
    if (m_hWnd) {
        int frameX = GetSystemMetrics(SM_CXDLGFRAME), frameY = GetSystemMetrics(SM_CYDLGFRAME);
        int left = GetSystemMetrics(SM_CXSCREEN) / 2 - 190;
        int top = GetSystemMetrics(SM_CYCAPTION) + 2 * frameY + 536;
        SetWindowPos(HWND(nullptr), left, top, 380 + 2 * frameX, 523 + 2 * frameY,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

int CKeySheet::SetLanguage(int language) {
    m_language = language;
    return 0;
}

void CKeySheet::SetLampMask(uint16_t mask) {
    m_lampMask = mask;
    if (m_hWnd) InvalidateRect(nullptr, false);
}
