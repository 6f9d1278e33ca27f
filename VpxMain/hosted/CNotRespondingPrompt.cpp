#include "VpxMain/hosted/CNotRespondingPrompt.h"

#include "classlib/ModalHook.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"

#include <algorithm>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 120;
constexpr int kMargin = 10;
constexpr int kTextPoints = 12;
constexpr COLORREF kFace = 0xFFEBE1;
constexpr COLORREF kButtonFace = 0xE0E0E0;
constexpr COLORREF kInk = 0x000000;

// Posted to itself once shown: a queued answer of the test seam is pressed after the prompt has painted.
const UINT kSeamAnswer = ::RegisterWindowMessageW(L"VpxNotRespondingSeamAnswer");

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

} // namespace

CNotRespondingPrompt::~CNotRespondingPrompt() {
    if (m_hWnd) DestroyWindow();
}

bool CNotRespondingPrompt::Show(HWND layout, const CRect& area, const std::u16string& program,
                                Answered answered) {
    if (!layout) return false;
    const std::wstring text = Wide(program) + L" does not respond.";
    // Over the part of the slot that the layout window shows.
    CRect client, shown;
    ::GetClientRect(layout, &client);
    if (!shown.IntersectRect(area, client)) shown = client;
    const int width = std::min(kWidth, std::max(0, shown.Width() - 2 * kMargin));
    const int left = shown.left + (shown.Width() - width) / 2,
              top = shown.top + (shown.Height() - kHeight) / 2;
    const CRect rect(left, top, left + width, top + kHeight);
    if (!m_hWnd) {
        const wchar_t* cls = CWnd::RegisterClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
        if (!CreateEx(WS_EX_NOACTIVATE, cls, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, rect,
                      CWnd::FromHandle(layout), 0))
            return false;
        CString face;
        CQvLanguage().GetFontName(face);
        LOGFONTW logFont{};
        MakeLogFont(&logFont, face, kTextPoints, 0);
        m_font = std::make_unique<CFont>();
        m_font->CreatePointFontIndirect(&logFont);
    }
    SetWindowText(text.c_str());
    m_answered = std::move(answered);
    m_pressed.reset();
    ::SetWindowPos(m_hWnd, HWND_TOP, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
    INT_PTR button = 0;
    if (AfxTakeModalAnswer(SeamKey(), &button)) {
        m_seamAnswer = button;
        PostMessage(kSeamAnswer);
    }
    return true;
}

void CNotRespondingPrompt::Hide() {
    m_pressed.reset();
    m_seamAnswer.reset();
    if (m_hWnd) ShowWindow(SW_HIDE);
}

CRect CNotRespondingPrompt::ButtonRect(Answer answer) const {
    CRect client;
    if (m_hWnd) ::GetClientRect(m_hWnd, &client);
    const int top = client.Height() / 2 + kMargin / 2, bottom = client.Height() - kMargin;
    const int middle = client.Width() / 2;
    return answer == Answer::Wait ? CRect(kMargin, top, middle - kMargin / 2, bottom)
                                  : CRect(middle + kMargin / 2, top, client.Width() - kMargin, bottom);
}

std::optional<CNotRespondingPrompt::Answer> CNotRespondingPrompt::OperatorAt(LPARAM point, bool down) const {
    // A posted click leaves the thread's button state and the cursor where the operator's hand left them.
    const bool buttonDown = (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    if (buttonDown != down) return std::nullopt;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    const POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    for (Answer answer : {Answer::Wait, Answer::End}) {
        const CRect button = ButtonRect(answer);
        if (button.PtInRect(at) && button.PtInRect(cursor)) return answer;
    }
    return std::nullopt;
}

void CNotRespondingPrompt::Press(Answer answer) {
    Answered answered = std::move(m_answered);
    m_answered = nullptr;
    Hide();
    if (answered) answered(answer);
}

LRESULT CNotRespondingPrompt::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEACTIVATE:
        // A click keeps the activation, and with it the focus, where it is.
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
        m_pressed = OperatorAt(lParam, true);
        return 0;
    case WM_LBUTTONUP: {
        const std::optional<Answer> pressed = m_pressed;
        m_pressed.reset();
        if (pressed && OperatorAt(lParam, false) == pressed) Press(*pressed);
        return 0;
    }
    case WM_PAINT:
        Paint();
        return 0;
    default:
        break;
    }
    if (message == kSeamAnswer && m_seamAnswer) {
        const INT_PTR button = *m_seamAnswer;
        m_seamAnswer.reset();
        UpdateWindow();
        if (button == kEndButton)
            Press(Answer::End);
        else if (button == kWaitButton)
            Press(Answer::Wait);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CNotRespondingPrompt::Paint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    HBRUSH face = ::CreateSolidBrush(kFace);
    ::FillRect(dc, &client, face);
    ::DeleteObject(face);
    HGDIOBJ oldFont = m_font ? ::SelectObject(dc, m_font->GetSafeHandle()) : nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kInk);
    wchar_t text[300] = {};
    ::GetWindowTextW(m_hWnd, text, 300);
    CRect line(kMargin, kMargin, client.Width() - kMargin, client.Height() / 2);
    ::DrawTextW(dc, text, -1, &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    HBRUSH buttonFace = ::CreateSolidBrush(kButtonFace);
    for (auto [answer, label] : {std::pair{Answer::Wait, L"Wait"}, std::pair{Answer::End, L"End"}}) {
        CRect button = ButtonRect(answer);
        ::FillRect(dc, &button, buttonFace);
        ::FrameRect(dc, &button, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::DrawTextW(dc, label, -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    ::DeleteObject(buttonFace);
    if (oldFont) ::SelectObject(dc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}
