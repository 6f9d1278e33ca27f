#include "classlib/ModalHook.h"

#include "classlib/CWinApp.h"

#include <deque>
#include <mutex>
#include <utility>

namespace {
std::mutex g_lock;
std::deque<std::pair<std::wstring, INT_PTR>>& Answers() {
    static std::deque<std::pair<std::wstring, INT_PTR>> answers;
    return answers;
}
} // namespace

std::wstring AfxModalKey(UINT templateId) { return L"#" + std::to_wstring(templateId); }

void AfxAnswerNextModal(const std::wstring& key, INT_PTR button) {
    std::lock_guard lock(g_lock);
    Answers().emplace_back(key, button);
}

bool AfxTakeModalAnswer(const std::wstring& key, INT_PTR* button) {
    std::lock_guard lock(g_lock);
    auto& answers = Answers();
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        if (it->first == key) {
            *button = it->second;
            answers.erase(it);
            return true;
        }
    }
    return false;
}

void AfxClearModalAnswers() {
    std::lock_guard lock(g_lock);
    Answers().clear();
}

int AfxMessageBoxOwned(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
    CWinApp* app = AfxGetApp();
    if (!caption) caption = app ? app->m_pszAppName : L"";
    INT_PTR answer = 0;
    if (AfxTakeModalAnswer(caption, &answer)) return static_cast<int>(answer);
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? main->m_hWnd : nullptr;
    }
    return ::MessageBoxW(owner, text ? text : L"", caption, type);
}

int AfxMessageBox(const wchar_t* text, UINT type) { return AfxMessageBoxOwned(nullptr, text, nullptr, type); }
