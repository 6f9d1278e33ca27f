#include "classlib/ModalHook.h"

#include "classlib/CWinApp.h"

#include <deque>
#include <mutex>
#include <utility>

namespace {
std::mutex g_lock;
std::deque<std::pair<std::wstring, AfxModalAnswer>>& Answers() {
    static std::deque<std::pair<std::wstring, AfxModalAnswer>> answers;
    return answers;
}
} // namespace

std::wstring AfxModalKey(UINT templateId) { return L"#" + std::to_wstring(templateId); }
std::wstring AfxFileDialogKey() { return L"<file dialog>"; }

void AfxAnswerNextModal(const std::wstring& key, INT_PTR button) { AfxAnswerNextModal(key, button, nullptr); }

void AfxAnswerNextModal(const std::wstring& key, INT_PTR button, std::function<void(HWND)> inspect) {
    std::lock_guard lock(g_lock);
    Answers().emplace_back(key, AfxModalAnswer{button, {}, std::move(inspect)});
}

void AfxAnswerNextFileDialog(const std::wstring& path) {
    std::lock_guard lock(g_lock);
    Answers().emplace_back(AfxFileDialogKey(), AfxModalAnswer{path.empty() ? IDCANCEL : IDOK, path, nullptr});
}

bool AfxTakeModalAnswer(const std::wstring& key, AfxModalAnswer* answer) {
    std::lock_guard lock(g_lock);
    auto& answers = Answers();
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        if (it->first == key) {
            *answer = std::move(it->second);
            answers.erase(it);
            return true;
        }
    }
    return false;
}

bool AfxTakeModalAnswer(const std::wstring& key, INT_PTR* button) {
    AfxModalAnswer answer;
    if (!AfxTakeModalAnswer(key, &answer)) return false;
    *button = answer.button;
    return true;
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
