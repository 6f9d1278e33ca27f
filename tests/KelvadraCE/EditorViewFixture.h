// The editor's view in the test's own process, with the ladder control and a stand-in host that logs
// what the editor sends it: the fixture the view's tests share.
#pragma once
#include <gtest/gtest.h>

#include "KelvadraCE/CKelvadraCEApp.h"
#include "KelvadraCE/CKelvadraCEDoc.h"
#include "KelvadraCE/CKelvadraCEView.h"
#include "KelvadraCE/CMainFrame.h"
#include "KelvadraCE/portable/HostRequests.h"
#include "KelvadraCE/res/resource.h"
#include "classlib/CSingleDocTemplate.h"
#include "classlib/ModalHook.h"
#include "shared/LadderEditorProtocol.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ladder-host/LadderHostStandIn.h"

#include <memory>
#include <string>
#include <vector>

namespace view_test {

inline CKelvadraCEApp g_app;

// The image of tests/support/ladder-print's example: one system line, three user lines.
inline std::vector<uint8_t> Image() {
    static const ladder_host::BuiltImage built = ladder_host::BuildImage(
        L"Z:" LADDER_PRINT_EXE, L"Z:" FIXTURE_TEXT, L"Z:" FIXTURE_DIR L"/view-fixture.bin");
    if (!built.failure.empty()) ADD_FAILURE() << built.failure;
    return built.bytes;
}

inline std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[256] = L"";
    ::GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

inline RECT ItemRect(HWND dialog, int id) {
    RECT r;
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class EditorViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ladder_host::RegisterLadderControl(L"Z:" RQD32_DLL)); }
    void SetUp() override {
        const std::wstring line =
            L" /L1 /H" + std::to_wstring(reinterpret_cast<uintptr_t>(host.Window())) + L" /S3 /P2";
        g_app.ParseCommandLine(line.c_str());
        docTemplate = CSingleDocTemplate::Make<CKelvadraCEDoc, CMainFrame, CKelvadraCEView>(IDR_MAINFRAME);
        docTemplate->m_frameStyle = CMainFrame::kStyle;
        frame = dynamic_cast<CMainFrame*>(docTemplate->OpenDocumentFile(nullptr));
        ASSERT_TRUE(frame);
        frame->SetWindowPos(static_cast<HWND>(nullptr), 0, 0, 642, 402, SWP_NOZORDER | SWP_SHOWWINDOW);
        view = frame->EditorView();
        ASSERT_TRUE(view);
    }
    void TearDown() override {
        AfxClearModalAnswers();
        if (frame) frame->DestroyWindow();
        g_app.m_pMainWnd = nullptr;
        MSG msg; // the frame's end posts WM_QUIT, which would end the next test's loops
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    void Request(uint32_t code, uint32_t word) {
        auto request = std::make_unique<host_requests::Request>();
        request->code = code;
        request->word = word;
        view->OnHostRequest(std::move(request));
    }
    // A message offered to the view's input filter as the program's pump offers it.
    BOOL Offer(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
        MSG msg{target, message, wParam, lParam, 0, {}};
        return view->PreTranslateMessage(&msg);
    }
    void Load() {
        Request(TELA_SHARED_MEMORY, 0);
        host.AnswerLoad(Image()); // also posts code 21 to the editor's window, known here from TELA_WINDOW
        PumpPlain();
        view->ReadLadderReply();
    }
    // The text of the next alert, answered with OK.
    std::wstring* ExpectAlert() {
        auto text = std::make_shared<std::wstring>();
        AfxAnswerNextModal(AfxModalKey(IDD_ALERT), IDOK,
                           [text](HWND dialog) { *text = ItemText(dialog, 1021); });
        alerts.push_back(text);
        return text.get();
    }

    ladder_host::StandIn host;
    std::unique_ptr<CSingleDocTemplate> docTemplate;
    CMainFrame* frame = nullptr;
    CKelvadraCEView* view = nullptr;
    std::vector<std::shared_ptr<std::wstring>> alerts;
};

} // namespace view_test
