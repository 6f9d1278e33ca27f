#include "VpxMain/hosted/CNotRespondingPrompt.h"

#include "VpxMain/res/ExternalProgramsResource.h"
#include "classlib/ModalHook.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"

#include <algorithm>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 120;
constexpr int kMargin = 10;
constexpr int kTextPoints = 12;
constexpr wchar_t kNotifyClass[] = L"VpxNotRespondingAnswers";

// Posted by the prompt's thread at an answer; it carries nothing, the answer is taken from the prompt.
const UINT kAnswerReady = ::RegisterWindowMessageW(L"VpxNotRespondingAnswerReady");

std::wstring Text(int number) {
    const CString text = CQvLanguage().GetLanguageText(number);
    return std::wstring(static_cast<const wchar_t*>(text));
}

// The question in the operator's language: "%s" stands for the program (replaced, never a format: the text
// comes from a file).
std::wstring Question(const std::u16string& program) {
    std::wstring text = Text(IDS_PROGRAM_NOT_RESPONDING);
    const std::wstring name(program.begin(), program.end());
    const size_t at = text.find(L"%s");
    if (at == std::wstring::npos) return name + L" " + text;
    return text.replace(at, 2, name);
}

} // namespace

CNotRespondingPrompt::~CNotRespondingPrompt() {
    m_window.Stop();
    if (m_notify) ::DestroyWindow(m_notify);
}

bool CNotRespondingPrompt::Start() {
    if (m_notify) return m_window.Window() != nullptr;
    WNDCLASSW cls{};
    cls.lpfnWndProc = NotifyProcedure;
    cls.hInstance = ::GetModuleHandleW(nullptr);
    cls.lpszClassName = kNotifyClass;
    ::RegisterClassW(&cls); // registered before by another prompt: fine
    m_notify =
        ::CreateWindowExW(0, kNotifyClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
    if (!m_notify) return false;
    ::SetWindowLongPtrW(m_notify, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    CString face;
    CQvLanguage().GetFontName(face);
    LOGFONTW logFont{};
    MakeLogFont(&logFont, face, kTextPoints, 0);
    m_font = std::make_unique<CFont>();
    m_font->CreatePointFontIndirect(&logFont);
    return m_window.Start(m_notify, kAnswerReady);
}

bool CNotRespondingPrompt::Show(HWND layout, const CRect& area, const std::u16string& program,
                                Answered answered) {
    if (!layout || !Start()) return false;
    // Over the part of the slot that the layout window shows.
    CRect client, shown;
    ::GetClientRect(layout, &client);
    if (!shown.IntersectRect(area, client)) shown = client;
    const int width = std::min(kWidth, std::max(0, shown.Width() - 2 * kMargin));
    const int left = shown.left + (shown.Width() - width) / 2,
              top = shown.top + (shown.Height() - kHeight) / 2;
    CRect rect(left, top, left + width, top + kHeight);
    ::MapWindowPoints(layout, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    ::MapWindowPoints(layout, nullptr, reinterpret_cast<POINT*>(&shown), 2);

    if (!m_shown) ++m_question;
    CNotRespondingWindow::Question question;
    question.id = m_question;
    question.text = Question(program);
    question.wait = Text(IDS_PROGRAM_WAIT);
    question.end = Text(IDS_PROGRAM_END);
    question.screen = rect;
    question.slot = shown;
    question.pendantRoot = ::GetAncestor(layout, GA_ROOTOWNER);
    question.font = m_font ? static_cast<HFONT>(m_font->GetSafeHandle()) : nullptr;
    INT_PTR button = 0;
    if (AfxTakeModalAnswer(SeamKey(), &button)) {
        if (button == kEndButton) question.seamAnswer = Answer::End;
        if (button == kWaitButton) question.seamAnswer = Answer::Wait;
    }
    m_answered = std::move(answered);
    m_shown = true;
    m_window.Ask(question);
    return true;
}

void CNotRespondingPrompt::Hide() {
    m_shown = false;
    m_answered = nullptr;
    m_window.Withdraw();
}

CRect CNotRespondingPrompt::ButtonRect(Answer answer) const {
    CRect client;
    if (m_window.Window()) ::GetClientRect(m_window.Window(), &client);
    return CNotRespondingWindow::ButtonRect(answer, client.Size());
}

void CNotRespondingPrompt::OnAnswer() {
    if (!m_shown) return;
    const std::optional<Answer> answer = m_window.TakeAnswer(m_question);
    if (!answer) return;
    m_shown = false;
    Answered answered = std::move(m_answered);
    m_answered = nullptr;
    if (answered) answered(*answer);
}

LRESULT CALLBACK CNotRespondingPrompt::NotifyProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                       LPARAM lParam) {
    if (message == kAnswerReady) {
        // Anyone may post it: the answer is the prompt thread's own, or there is none.
        if (auto* self = reinterpret_cast<CNotRespondingPrompt*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            self->OnAnswer();
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}
