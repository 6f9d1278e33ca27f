// The registered-words panel.
#include "VpxMain/input/CRegWord.h"

CRegWord::CRegWord() = default;
CRegWord::~CRegWord() = default;

bool CRegWord::CreatePanel(IRegWordHost* host, HWND keyboard, const RECT& rect) {
    m_host = host;
    m_keyboard = keyboard;
    m_rect = rect;
    return false;
}
void CRegWord::ShowPanel(int) {}
bool CRegWord::IsShown() const { return false; }
void CRegWord::Refresh() {}
int CRegWord::KeyEvent(UINT, UINT, LPARAM, bool) { return -1; }
void CRegWord::MouseEvent(HWND, UINT, int, int) {}
int CRegWord::ButtonAreaHit(UINT, int, int) { return -1; }
int CRegWord::RegisterWord(const wchar_t*) { return 0; }
void CRegWord::UpdateFocusMarks(int) {}
void CRegWord::ScrollToSelection() {}
bool CRegWord::IsWordList(HWND) const { return false; }
bool CRegWord::IsButtonArea(HWND) const { return false; }
void CRegWord::EndAlert(int) {}
int CRegWord::SetWordList(const uint8_t*) { return 0; }
int CRegWord::GetWordCount() { return 0; }
CRegWord* CRegWord::Current() { return nullptr; }
LRESULT CRegWord::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CWnd::WindowProc(message, wParam, lParam);
}
