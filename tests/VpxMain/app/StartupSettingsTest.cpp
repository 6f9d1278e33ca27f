// [Settings] of the settings file: defaults for a missing file or key, values where given.
#include "VpxMain/app/CVpxMainApp.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

CString TempFile(const wchar_t* content) {
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"ini", 0, path);
    if (content) {
        FILE* f = _wfopen(path, L"wb");
        std::string bytes = CString(content).ToCodePage(CP_ACP);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    } else {
        DeleteFileW(path);
    }
    return path;
}

TEST(StartupSettings, MissingFileGivesNoConsoleAndAllBeepsOn) {
    StartupSettings s = CVpxMainApp::ReadStartupSettings(TempFile(nullptr));
    EXPECT_EQ(s.debugPrint, 0);
    EXPECT_EQ(s.beepRegInst, 1);
    EXPECT_EQ(s.beepAlarm, 1);
    EXPECT_EQ(s.beepError, 1);
}

TEST(StartupSettings, ValuesOfTheSettingsSectionOnly) {
    CString file = TempFile(
        L"[Other]\r\nBeepAlarm=0\r\n[Settings]\r\nDebugPrint=1\r\n;BeepError=0\r\nBeepRegInst=0\r\n");
    StartupSettings s = CVpxMainApp::ReadStartupSettings(file);
    DeleteFileW(file);
    EXPECT_EQ(s.debugPrint, 1);
    EXPECT_EQ(s.beepRegInst, 0);
    EXPECT_EQ(s.beepAlarm, 1) << "a key of another section";
    EXPECT_EQ(s.beepError, 1) << "a comment line";
}

} // namespace
