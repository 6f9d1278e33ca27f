// The launcher's windows under Wine: the frame and its page switches, the start pages and their
// buttons, the list pages with given adapters and controllers, every message type through the modal
// hook's inspector, and the safety agreement dialog.
#include "Vpx/CMainFrame.h"
#include "Vpx/CMessageDlg.h"
#include "Vpx/CSafetyAgreementDlg.h"
#include "Vpx/CViewAddrMain.h"
#include "Vpx/CViewStartMain.h"
#include "Vpx/CVpxDoc.h"
#include "tests/Vpx/LauncherFixture.h"
#include "shared/LauncherMessages.h"
#include "Vpx/res/resource.h"
#include "classlib/Afx.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

CWinApp g_app(L"VpxWindowTest");

TEST_F(LauncherFixture, FrameIsVpxWithA640By480ClientAndNoMenuOnceThePagesShow) {
    Open();
    EXPECT_EQ(frame->GetWindowText(), L"Vpx");
    wchar_t cls[64] = {};
    ::GetClassNameW(frame->m_hWnd, cls, 64);
    EXPECT_STREQ(cls, kLauncherFrameClass);
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 640, 480));
    EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr);
    EXPECT_FALSE(frame->GetStyle() & WS_THICKFRAME);
    EXPECT_EQ(Doc().m_page, PAGE_START) << "the first view moved on to the start page";
    EXPECT_EQ(Doc().m_firstView, 0);
}

TEST_F(LauncherFixture, StartPageButtonsAndTheLanguageButtonRebuildsThePage) {
    Open();
    EXPECT_EQ(PlaceOf(IDC_ACTION_1), CRect(245, 244, 400, 349));
    EXPECT_EQ(PlaceOf(IDC_SPECIAL_MODE), CRect(275, 5, 455, 46));
    EXPECT_EQ(PlaceOf(IDC_LANGUAGE), CRect(455, 5, 635, 46));
    EXPECT_TRUE(Shown(IDC_ACTION_1) && Shown(IDC_LANGUAGE) && Shown(IDC_SPECIAL_MODE));
    EXPECT_FALSE(Shown(IDC_ACTION_2));
    EXPECT_EQ(Text(Control(IDC_LANGUAGE)), L"Japanese") << "the button names the other language";
    EXPECT_EQ(Text(Control(IDC_ACTION_1)), L"Connect");

    CViewMain* before = Page();
    Press(IDC_LANGUAGE);
    EXPECT_NE(Page(), before) << "the page is built anew";
    EXPECT_EQ(Doc().m_language, 0);
    EXPECT_EQ(Doc().m_page, PAGE_START);
    EXPECT_EQ(Text(Control(IDC_LANGUAGE)), L"English");
    EXPECT_EQ(Text(Control(IDC_ACTION_1)), L"接続");
    EXPECT_EQ(Text(Control(IDC_SPECIAL_MODE)), L"特殊モード");
}

TEST_F(LauncherFixture, SpecialPageOffersUpgradeModeOnlyWhileUOrF6IsDown) {
    Open();
    Press(IDC_SPECIAL_MODE);
    ASSERT_EQ(Doc().m_page, PAGE_SPECIAL);
    EXPECT_EQ(Text(Control(IDC_ACTION_1)), L"Maintenance Mode");
    EXPECT_EQ(PlaceOf(IDC_ACTION_1).left, 245);
    EXPECT_FALSE(Shown(IDC_ACTION_2));
    EXPECT_TRUE(Page()->GetTopSlot(1)->HasPressedLook()) << "special mode shows pressed on its page";
    EXPECT_FALSE(Page()->GetTopSlot(0)->HasPressedLook());

    for (int key : {int('U'), VK_F6}) {
        SetKey(key, true);
        Press(IDC_LANGUAGE); // the same page again, with the key down
        SetKey(key, false);
        EXPECT_EQ(PlaceOf(IDC_ACTION_1).left, 155) << key;
        EXPECT_EQ(PlaceOf(IDC_ACTION_2), CRect(330, 244, 485, 349)) << key;
        EXPECT_TRUE(Shown(IDC_ACTION_2)) << key;
    }

    AfxAnswerNextFileDialog(L"C:\\Tools\\ktrVerUP_PC.exe");
    adapters.entries.clear();
    Press(IDC_ACTION_2);
    EXPECT_EQ(Doc().m_startMode, START_UPGRADE);
    EXPECT_STREQ(Doc().GetUpgradeFolder(), L"C:\\Tools");
    EXPECT_EQ(Doc().m_page, PAGE_NETWORK) << "then as Connect";

    Press(IDC_BACK);
    EXPECT_EQ(Doc().m_startMode, START_NORMAL);
    EXPECT_EQ(Doc().m_page, PAGE_START);
}

TEST_F(LauncherFixture, WithoutAnAddressConnectLeadsToAnEmptyNetworkPage) {
    adapters.entries = {{"0.0.0.0", "0.0.0.0"}};
    Open();
    Press(IDC_ACTION_1);
    ASSERT_EQ(Doc().m_page, PAGE_NETWORK);
    EXPECT_EQ(discovery.runs, 0);
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_FALSE(Shown(IDC_SELECT));
    EXPECT_TRUE(Shown(IDC_SEARCH) && Shown(IDC_BACK));
    EXPECT_EQ(PlaceOf(IDC_SEARCH), CRect(195, 360, 295, 405));
}

TEST_F(LauncherFixture, WithOneAddressConnectGoesStraightToTheDiscovery) {
    adapters.entries = {{"192.0.2.1", "255.255.255.0"}};
    discovery.answers = {Controller("KTR5000", 0, 0, 2)};
    Open();
    EXPECT_STREQ(Doc().m_ownAddress, "192.0.2.1");
    EXPECT_EQ(Doc().GetBroadcastAddress(), L"192.0.2.255");
    Press(IDC_ACTION_1);
    EXPECT_EQ(discovery.runs, 1);
    ASSERT_EQ(Doc().m_page, PAGE_CONTROLLER);
    EXPECT_EQ(List().GetItemCount(), 1);
    EXPECT_FALSE(Shown(IDC_SELECT)) << "Connect waits for a selected row";
}

TEST_F(LauncherFixture, WithTwoAddressesTheSelectedRowIsChosen) {
    adapters.entries = {{"192.0.2.1", "255.255.255.0"}, {"198.51.100.9", "255.255.0.0"}};
    Open();
    Press(IDC_ACTION_1);
    ASSERT_EQ(Doc().m_page, PAGE_NETWORK);
    ASSERT_EQ(List().GetItemCount(), 2);
    EXPECT_EQ(List().GetItemText(1, 0), L"198.51.100.9");
    EXPECT_FALSE(Shown(IDC_SELECT));
    SelectRow(1);
    EXPECT_TRUE(Shown(IDC_SELECT));
    EXPECT_EQ(Text(Control(IDC_SELECT)), L"Select");
    Press(IDC_SELECT);
    EXPECT_EQ(Doc().m_page, PAGE_START);
    EXPECT_EQ(Doc().GetChosenAdapter(), 1);
    EXPECT_STREQ(Doc().m_ownAddress, "198.51.100.9");
    EXPECT_STREQ(Doc().m_subnetMask, "255.255.0.0");

    Press(IDC_ACTION_1); // the network page again: the chosen row shows selected, with Select
    Doc().ReadAdapters();
    Doc().SelectAdapter(1);
    frame->SendMessage(WM_LAUNCHER_PAGE, PAGE_NETWORK);
    PumpPreTranslated();
    EXPECT_EQ(List().GetSelectedItem(), 1);
    EXPECT_TRUE(Shown(IDC_SELECT));
}

TEST_F(LauncherFixture, ControllerListTextsConnectRulesAndSortingByTheHiddenIndex) {
    adapters.entries = {{"192.0.2.1", "255.255.255.0"}};
    discovery.answers = {
        Controller("KTR5000", 0, 0x81, 2),      Controller("KTR5000micro", 1, 0x20, 10),
        Controller("KTR5000micro", 0, 0x82, 3), Controller("KTR5000", 1, 1, 4),
        Controller("KTR6000", 0, 0, 5),
    };
    Open();
    Press(IDC_ACTION_1);
    ASSERT_EQ(Doc().m_page, PAGE_CONTROLLER);
    ASSERT_EQ(List().GetItemCount(), 5);
    EXPECT_EQ(List().GetItemText(0, 2), L"Alarm(maintenance)");
    EXPECT_EQ(List().GetItemText(1, 2), L"");
    EXPECT_EQ(List().GetItemText(2, 2), L"");
    EXPECT_EQ(List().GetItemText(1, 3), L"PP connected");
    EXPECT_EQ(List().GetItemText(0, 1), L"192.0.2.2");

    const std::pair<int, bool> connectShown[] = {{0, true}, {1, false}, {2, true}, {3, true}, {4, false}};
    for (auto [row, shown] : connectShown) {
        SelectRow(row);
        EXPECT_EQ(Shown(IDC_SELECT), shown) << "row " << row;
    }
    SelectRow(2);
    EXPECT_EQ(Doc().m_modelCode, 'R');
    EXPECT_EQ(Doc().m_controllerType, 2);

    ClickColumn(1); // greatest address text first
    std::vector<std::wstring> order;
    for (int i = 0; i < 5; ++i) order.push_back(List().GetItemText(i, 1).str());
    EXPECT_EQ(order, (std::vector<std::wstring>{L"192.0.2.5", L"192.0.2.4", L"192.0.2.3", L"192.0.2.2",
                                                L"192.0.2.10"}));
    ClickColumn(1);
    EXPECT_EQ(List().GetItemText(0, 1), L"192.0.2.10");
    ClickColumn(1);
    SelectRow(1); // now KTR5000 at 192.0.2.4, fourth in the document's list
    ASSERT_TRUE(Shown(IDC_SELECT));
    Press(IDC_SELECT);
    EXPECT_EQ(connection.controllers, (std::vector<std::string>{"192.0.2.4"}));
    EXPECT_EQ(Doc().m_page, PAGE_START);
    EXPECT_EQ(Doc().m_retrySwitch, 1);
}

struct MessageCase {
    LauncherError code;
    const wchar_t* title;
    std::vector<std::wstring> buttons;
};

TEST_F(LauncherFixture, EachErrorClassShowsItsMessageType) {
    Open();
    const MessageCase cases[] = {
        {0x40001, L"Error Message (0x00040001)", {L"OK"}},
        {0x100001, L"Error Message (0x00100001)", {L"OK"}},
        {0x100002, L"Error Message (0x00100002)", {L"OK"}},
        {0x110004, L"Error Message (0x00110004)", {L"OK"}},
        {0x230003, L"Error Message (0x00230003)", {L"OK"}},
        {0x300001, L"Error Message (0x00300001)", {L"OK"}},
        {0x400001, L"Start-up operation (0x00400001)", {L"OK"}},
        {0x410001, L"Upgrade operation (0x00410001)", {L"OK"}},
        {0x500006, L"Communication error occurred (0x00500006)", {L"OK"}},
        {0x510001, L"Infomation Message (0x00510001)", {L"OK"}},
        {0x550001, L"Ack response error occurred (0x00550001)", {L"OK"}},
    };
    for (const MessageCase& c : cases) {
        std::wstring title;
        std::vector<std::wstring> buttons;
        RECT placed{};
        AfxAnswerNextModal(AfxModalKey(IDD_MESSAGE), IDOK, [&](HWND dialog) {
            title = Text(dialog);
            ::GetWindowRect(dialog, &placed);
            for (int id : {IDOK, IDCANCEL})
                if (::IsWindowVisible(::GetDlgItem(dialog, id)))
                    buttons.push_back(Text(::GetDlgItem(dialog, id)));
        });
        frame->ReportError(c.code);
        PumpPreTranslated();
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(buttons, c.buttons) << c.title;
        CRect area(0, 1, 640, 481);
        frame->ClientToScreen(&area);
        EXPECT_EQ(CRect(placed), area) << "over the frame's client area, one pixel down";
        EXPECT_EQ(Doc().m_page, PAGE_START);
    }
}

TEST_F(LauncherFixture, DisconnectionAndDeclinedQuestionShowNoMessage) {
    Open();
    AfxAnswerNextModal(AfxModalKey(IDD_MESSAGE), IDOK);
    frame->ReportError(0x910001);
    PumpPreTranslated();
    EXPECT_TRUE(connection.controllers.empty());

    frame->ReportError(ERR_PENDANT_DISCONNECTING);
    PumpPreTranslated();
    EXPECT_EQ(Doc().m_statusMessage, STATUS_DISCONNECTED);
    EXPECT_EQ(connection.controllers.size(), 1u) << "the connection check runs again";
    INT_PTR unused = 0;
    EXPECT_TRUE(AfxTakeModalAnswer(AfxModalKey(IDD_MESSAGE), &unused)) << "no message window was shown";
}

TEST_F(LauncherFixture, ReportEnablesTheButtonsOfTheListPageThatIsActive) {
    adapters.entries = {{"192.0.2.1", "255.255.255.0"}, {"192.0.2.9", "255.255.255.0"}};
    Open();
    Press(IDC_ACTION_1);
    ASSERT_EQ(Doc().m_page, PAGE_NETWORK);
    Page()->EnableButtons(false);
    bool enabledAfter = false;
    AfxAnswerNextModal(AfxModalKey(IDD_MESSAGE), IDOK);
    frame->ReportError(ERR_NO_CONTROLLER);
    enabledAfter = ::IsWindowEnabled(Control(IDC_SEARCH)) != FALSE; // before the posted start page
    EXPECT_TRUE(enabledAfter);
}

TEST_F(LauncherFixture, MessageLanguageButtonSwitchesAtOnceAndCtrlF4GivesTheWhitePage) {
    Open();
    std::vector<std::wstring> titles;
    AfxAnswerNextModal(AfxModalKey(IDD_MESSAGE), IDOK, [&](HWND dialog) {
        titles.push_back(Text(dialog));
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_LANGUAGE, BN_CLICKED), 0);
        titles.push_back(Text(dialog));
        titles.push_back(Text(::GetDlgItem(dialog, IDOK)));
        auto* window = dynamic_cast<CMessageDlg*>(CWnd::FromHandlePermanent(dialog));
        SetKey(VK_CONTROL, true);
        MSG key{dialog, WM_KEYDOWN, VK_F4, 0};
        window->PreTranslateMessage(&key);
        titles.push_back(Text(dialog));
        titles.push_back(::IsWindowVisible(::GetDlgItem(dialog, IDOK)) ? L"OK shown" : L"OK hidden");
        window->PreTranslateMessage(&key);
        SetKey(VK_CONTROL, false);
        titles.push_back(Text(dialog));
    });
    frame->ReportError(ERR_NO_CONTROLLER);
    PumpPreTranslated();
    EXPECT_EQ(titles,
              (std::vector<std::wstring>{L"Error Message (0x00230003)", L"エラーメッセージ (0x00230003)",
                                         L"OK", L"", L"OK shown", L"エラーメッセージ (0x00230003)"}));
    EXPECT_EQ(Doc().m_language, 0);
    EXPECT_EQ(Text(Control(IDC_LANGUAGE)), L"English") << "the following pages are Japanese";
}

TEST_F(LauncherFixture, InformationMessageClosesItselfAfterTenSeconds) {
    Open();
    CMessageDlg message(frame, &Doc());
    message.SetType(MSG_MAIN_ENDED);
    message.SetCode(ERR_MAIN_ENDED_INFORMATION);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(message.DoModal(), IDCANCEL);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(seconds, 9.5);
    EXPECT_LT(seconds, 15.0);
}

TEST_F(LauncherFixture, VersionQuestionHasOkAndCancel) {
    Open();
    CMessageDlg question(frame, &Doc());
    question.SetType(MSG_VERSION_QUESTION);
    question.SetCode(ERR_VERSION_QUESTION);
    std::vector<std::wstring> seen;
    AfxAnswerNextModal(AfxModalKey(IDD_MESSAGE), IDCANCEL, [&](HWND dialog) {
        seen.push_back(Text(dialog));
        seen.push_back(Text(::GetDlgItem(dialog, IDOK)));
        seen.push_back(Text(::GetDlgItem(dialog, IDCANCEL)));
    });
    EXPECT_EQ(question.DoModal(), IDCANCEL);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"Version mismatch (0x00900001)", L"OK", L"Cancel"}));
}

// The agreement files beside the test program, removed again at the end.
struct AgreementFiles : ::testing::Test {
    std::vector<CString> written;
    void Write(const wchar_t* name, const std::string& bytes) {
        CString path = AfxGetModuleFolder() + name;
        std::ofstream(path.ToCodePage(CP_UTF8), std::ios::binary) << bytes;
        written.push_back(path);
    }
    void TearDown() override {
        for (const CString& path : written) ::DeleteFileW(path);
        AfxClearModalAnswers();
    }
};

TEST_F(AgreementFiles, ShowsTitleAndContentsOfTheLanguagesFile) {
    Write(L"Safety_Agreement_us.txt", "[TITLE]\r\nTake care\r\n[CONTENTS]\r\nFirst\r\nSecond\r\n");
    Write(L"Safety_Agreement_jp.txt", "[TITLE]\r\nJ\r\n[CONTENTS]\r\nj\r\n");
    struct Case {
        LANGID language;
        INT_PTR press;
        std::vector<std::wstring> seen;
    };
    const Case cases[] = {
        {0x0409,
         IDC_AGREE,
         {L"Safety Precautions", L"agree", L"disagree", L"Take care\n", L"First\r\nSecond\r\n"}},
        {0x0411, IDC_DISAGREE, {L"安全上の注意事項", L"同意する。", L"同意しない。", L"J\n", L"j\r\n"}},
        {0x0415,
         IDC_AGREE,
         {L"Safety Precautions", L"agree", L"disagree", L"Take care\n", L"First\r\nSecond\r\n"}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> seen;
        AfxAnswerNextModal(AfxModalKey(IDD_SAFETY_AGREEMENT), c.press, [&](HWND dialog) {
            seen.push_back(Text(dialog));
            for (int id : {IDC_AGREE, IDC_DISAGREE, IDC_AGREEMENT_TITLE, IDC_AGREEMENT_CONTENTS})
                seen.push_back(Text(::GetDlgItem(dialog, id)));
        });
        CSafetyAgreementDlg agreement(c.language);
        EXPECT_EQ(agreement.DoModal(), c.press == IDC_AGREE ? IDOK : IDCANCEL) << std::hex << c.language;
        EXPECT_EQ(seen, c.seen) << std::hex << c.language;
    }
}

TEST_F(AgreementFiles, MissingFileIsToldFirstAndTheOperatorCanStillAgree) {
    ::DeleteFileW(AfxGetModuleFolder() + L"Safety_Agreement_us.txt");
    AfxAnswerNextModal(L"VpxWindowTest", IDOK); // the message box, by the program's caption
    std::wstring contents = L"unread";
    AfxAnswerNextModal(AfxModalKey(IDD_SAFETY_AGREEMENT), IDC_AGREE,
                       [&](HWND dialog) { contents = Text(::GetDlgItem(dialog, IDC_AGREEMENT_CONTENTS)); });
    CSafetyAgreementDlg agreement(0x0409);
    EXPECT_EQ(agreement.DoModal(), IDOK);
    EXPECT_EQ(contents, L"");
    INT_PTR unused = 0;
    EXPECT_FALSE(AfxTakeModalAnswer(L"VpxWindowTest", &unused)) << "the error box was shown";
}

} // namespace
