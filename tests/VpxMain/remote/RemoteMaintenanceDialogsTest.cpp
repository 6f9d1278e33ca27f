// The remote-maintenance dialogs: the settings dialog over the settings file (the platform's modal loop
// with queued answers), and the question box's modes.
#include "VpxMain/remote/CRemoteMainteDlg.h"
#include "VpxMain/remote/CRemoteMaintenanceDlg.h"
#include "VpxMain/remote/RemoteSettingsFile.h"
#include "VpxMain/res/InputResource.h"
#include "VpxMain/res/RemoteServerResource.h"
#include "tests/VpxMain/WinTestFiles.h"

#include <gtest/gtest.h>

namespace {

int Selected(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
}

INT_PTR Edit(INT_PTR button, int jpegIndex, int refreshIndex, int* shownJpeg, int* shownRefresh) {
    AfxAnswerNextModal(AfxModalKey(IDD_REMOTE_MAINTENANCE), button, [=](HWND dialog) {
        *shownJpeg = Selected(dialog, IDC_REMOTE_JPEG) + 1;
        *shownRefresh = Selected(dialog, IDC_REMOTE_REFRESH) + 1;
        if (jpegIndex >= 0) SendDlgItemMessageW(dialog, IDC_REMOTE_JPEG, CB_SETCURSEL, jpegIndex, 0);
        if (refreshIndex >= 0) SendDlgItemMessageW(dialog, IDC_REMOTE_REFRESH, CB_SETCURSEL, refreshIndex, 0);
    });
    CRemoteMaintenanceDlg dialog;
    return EditRemoteServerSettings(dialog, [&] { return dialog.DoModal(); });
}

TEST(RemoteMaintenanceDialogs, SettingsWithoutTheSectionAppendItAndCancelWritesNothing) {
    ScratchFolder folder;
    CreateDirectoryW(L"DiskOnChip", nullptr);
    CreateDirectoryW(kRemoteSettingsFolder, nullptr);
    const std::string file = "[security]\r\nauth=enable\r\n";
    WriteBytes(kRemoteSettingsPath, file);
    int jpeg = 0, refresh = 0;
    EXPECT_EQ(IDCANCEL, Edit(IDCANCEL, 4, 4, &jpeg, &refresh));
    EXPECT_EQ(file, ReadBytes(kRemoteSettingsPath));
    EXPECT_EQ(IDOK, Edit(IDOK, -1, 1, &jpeg, &refresh));
    EXPECT_EQ(3, jpeg);
    EXPECT_EQ(1, refresh);
    // A new key goes before the section's last entry.
    EXPECT_EQ(file + "[serverapp]\r\nRefreshTime=2000\r\njpeg_quality=3\r\n", ReadBytes(kRemoteSettingsPath));
}

TEST(RemoteMaintenanceDialogs, QualityOneShowsAsLevelFiveAndOddValuesAsTheFirstEntry) {
    ScratchFolder folder;
    CreateDirectoryW(L"DiskOnChip", nullptr);
    CreateDirectoryW(kRemoteSettingsFolder, nullptr);
    WriteBytes(kRemoteSettingsPath, "[serverapp]\r\njpeg_quality=1\r\nRefreshTime=500\r\n");
    int jpeg = 0, refresh = 0;
    EXPECT_EQ(IDOK, Edit(IDOK, 0, -1, &jpeg, &refresh));
    EXPECT_EQ(5, jpeg);
    EXPECT_EQ(1, refresh); // below 1 s shows as the first entry
    EXPECT_EQ("[serverapp]\r\njpeg_quality=5\r\nRefreshTime=1000\r\n", ReadBytes(kRemoteSettingsPath));
    // A missing file: the defaults are shown, and OK writes the default text with the values.
    DeleteFileW(kRemoteSettingsPath);
    EXPECT_EQ(IDOK, Edit(IDOK, 4, 4, &jpeg, &refresh));
    EXPECT_EQ(3, jpeg);
    std::string written = ReadBytes(kRemoteSettingsPath);
    EXPECT_NE(std::string::npos, written.find("jpeg_quality=1\r\nConnectMax=100\r\n"));
    EXPECT_NE(std::string::npos, written.find("RefreshTime=5000\r\n"));
}

TEST(RemoteMaintenanceDialogs, EveryLabelShowsItsWholeTextInTheDialogFont) {
    ScratchFolder folder;
    std::vector<int> cut;
    AfxAnswerNextModal(AfxModalKey(IDD_REMOTE_MAINTENANCE), IDCANCEL, [&](HWND dialog) {
        HDC dc = GetDC(dialog);
        for (int id :
             {IDC_REMOTE_HEADING, IDC_REMOTE_JPEG_LABEL, IDC_REMOTE_REFRESH_LABEL, IDC_REMOTE_SECONDS}) {
            HWND label = GetDlgItem(dialog, id);
            wchar_t text[128] = {};
            GetWindowTextW(label, text, 128);
            RECT box{};
            GetClientRect(label, &box);
            // The static breaks its text at words: the whole text must take no more than the label's box.
            RECT need = box;
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
            DrawTextW(dc, text, -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            SelectObject(dc, old);
            if (!text[0] || need.bottom > box.bottom || need.right > box.right) cut.push_back(id);
        }
        ReleaseDC(dialog, dc);
    });
    CRemoteMaintenanceDlg dialog;
    dialog.DoModal();
    EXPECT_EQ(cut, std::vector<int>{}) << "labels that do not show their whole text";
}

TEST(RemoteMaintenanceDialogs, QuestionModes) {
    struct Case {
        int mode;
        INT_PTR button;
        int startAnswer;
        INT_PTR result;
        int startResult;
        bool yesShown;
    } cases[] = {
        {2, IDC_CONFIRM_BUTTON1, 0, IDOK, 0, true},      {2, IDC_CONFIRM_BUTTON1, -1, IDOK, -1, true},
        {2, IDC_CONFIRM_BUTTON2, 0, IDCANCEL, 0, true},  {1, IDC_CONFIRM_BUTTON1, 0, IDOK, 0, true},
        {3, IDC_CONFIRM_BUTTON2, 0, IDCANCEL, 0, false},
    };
    for (const Case& c : cases) {
        int starts = 0;
        bool yesShown = false;
        std::wstring line;
        AfxAnswerNextModal(AfxModalKey(IDD_INPUT_CONFIRM), c.button, [&](HWND dialog) {
            yesShown = IsWindowVisible(GetDlgItem(dialog, IDC_CONFIRM_BUTTON1)) != 0;
        });
        CRemoteMainteDlg dialog(nullptr);
        dialog.SetMode(c.mode);
        dialog.SetMessageId(IDS_REMOTE_START);
        dialog.SetOwnerMng([&] { return ++starts, c.startAnswer; });
        EXPECT_EQ(c.result, dialog.DoModal()) << c.mode;
        EXPECT_EQ(c.startResult, dialog.GetStartResult()) << c.mode;
        EXPECT_EQ(c.mode == 2 && c.button == IDC_CONFIRM_BUTTON1 ? 1 : 0, starts) << c.mode;
        EXPECT_EQ(c.yesShown, yesShown) << c.mode;
    }
}

} // namespace
