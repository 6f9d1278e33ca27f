// The alarm-detail window under Wine with a fake owner pane and a DiskOnChip tree of help files in a
// scratch folder (the stand-in core's program folder is the current folder; controller type 0 reads
// the "KTR5100micro" model folder): the status line while loading and after failures, the pages and
// their buttons, the English fall-back, confinement of the help path, and stale results.
#include "VpxMain/messagearea/CMultiFileWnd.h"
#include "VpxMain/res/MessageResource.h"
#include "shared/PostedItems.h"
#include "tests/VpxMain/WinTestFiles.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessThreads.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class OwnerPane : public CWnd, public IMultiFileOwner {
public:
    int raised = 0;
    std::vector<UINT> forwarded;
    using CWnd::Create;
    bool Create() {
        return CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 400), nullptr, 0);
    }
    void GetFrameValues(int& w, int& h) override {
        w = 8;
        h = 20;
    }
    void RaisePopup() override { ++raised; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN || message == WM_KEYUP) forwarded.push_back(static_cast<UINT>(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::vector<uint8_t> Request(const std::string& path, uint16_t number, uint32_t value, uint16_t type,
                             const std::string& texts, uint16_t count) {
    std::vector<uint8_t> m(0x118 + texts.size() + 1, 0);
    std::memcpy(m.data() + 0x0C, path.data(), path.size());
    auto put16 = [&](size_t at, uint16_t v) { m[at] = v & 0xFF, m[at + 1] = v >> 8; };
    put16(0x10C, 2);
    put16(0x10E, number);
    put16(0x110, value & 0xFFFF);
    put16(0x112, value >> 16);
    put16(0x114, type);
    put16(0x116, count);
    std::memcpy(m.data() + 0x118, texts.data(), texts.size());
    return m;
}

const std::string kTexts = "Comm error\rNo file\rNo alarm\rBad file\rLoading";

void Write(const std::wstring& path, const std::string& bytes) {
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_TRUE(f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

const std::string kHelp = "No,Sub,Content,Key,More,Cause,Measure\r\n"
                          "0007,a,Servo off,0000_0001,One,Cause 1,Measure 1,,,\r\n"
                          ",,,0000_0101,Five,Cause 5,\"Measure 5\nline 2\",,,\r\n"
                          ",,,,,Cause 5b,Measure 5b,,,\r\n"
                          "0008,b,Eight,,,Cause 8,Measure 8,,,\r\n"
                          "0009,b,Nine,,,Cause 9,Measure 9,,,\r\n";

class AlarmDetail : public ::testing::Test {
protected:
    void SetUp() override {
        std::wstring root = folder.Path() + L"DiskOnChip";
        for (const wchar_t* dir : {L"", L"\\ALARM", L"\\ALARM\\KTR5100micro", L"\\ALARM\\KTR5100micro\\EN",
                                   L"\\ALARM\\KTR5100micro\\JP"})
            CreateDirectoryW((root + dir).c_str(), nullptr);
        Write(root + L"\\ALARM\\KTR5100micro\\EN\\help.csv", kHelp);
        // What "..\..\x" would reach if it were followed.
        Write(folder.Path() + L"x", kHelp);
        ASSERT_TRUE(owner.Create());
        ASSERT_TRUE(wnd.CreateDlg(&owner, &owner));
    }
    void TearDown() override {
        wnd.DestroyWindow();
        owner.DestroyWindow();
    }
    void Start(const std::string& path, uint16_t number, uint32_t value, uint16_t type, uint16_t count = 5) {
        std::vector<uint8_t> r = Request(path, number, value, type, kTexts, count);
        ASSERT_EQ(wnd.StartLoad(r.data(), r.size()), 0);
    }
    bool Loaded() {
        return PumpPlainUntil(
            [&] { return !wnd.IsStatusMode() || wnd.GetStatusCode() != CMultiFileWnd::kLoadingStatus; });
    }
    CString Text(int id) {
        wchar_t buffer[512] = {};
        GetDlgItemTextW(wnd.GetSafeHwnd(), id, buffer, 512);
        return buffer;
    }
    bool Visible(int id) { return IsWindowVisible(GetDlgItem(wnd.GetSafeHwnd(), id)) != 0; }

    ScratchFolder folder;
    OwnerPane owner;
    CMultiFileWnd wnd;
};

TEST_F(AlarmDetail, LoadsPagesWithTheEnglishFallBack) {
    Start("\\ALARM\\JP\\help.csv", 7, 5, 2);
    EXPECT_EQ(wnd.GetStatusCode(), CMultiFileWnd::kLoadingStatus);
    EXPECT_EQ(Text(IDC_ALARM_CONTENT_CAPTION), CString(L"Loading"));
    EXPECT_TRUE(wnd.IsWindowVisible());
    ASSERT_TRUE(Loaded());
    EXPECT_FALSE(wnd.IsStatusMode());
    EXPECT_EQ(Text(IDC_ALARM_CONTENT_CAPTION), CString(L"ALARM CONTENT"));
    EXPECT_EQ(Text(IDC_ALARM_CAUSE_CAPTION), CString(L"CAUSE"));
    EXPECT_EQ(Text(IDC_ALARM_MEASURE_CAPTION), CString(L"MEASURE"));
    // Every LF becomes CR LF, also behind a CR (a soft break to the edit, shown as a line end).
    EXPECT_EQ(Text(IDC_ALARM_CONTENT), CString(L"Servo off\r\r\n\r\r\nFive"));
    EXPECT_EQ(Text(IDC_ALARM_CAUSE), CString(L"Cause 5"));
    EXPECT_EQ(Text(IDC_ALARM_MEASURE), CString(L"Measure 5\r\nline 2"));
    EXPECT_EQ(wnd.GetLastPage(), 1);
    EXPECT_FALSE(Visible(IDC_ALARM_PREVIOUS));
    EXPECT_TRUE(Visible(IDC_ALARM_NEXT));
    EXPECT_GE(owner.raised, 2);

    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ALARM_NEXT, BN_CLICKED), 0);
    EXPECT_EQ(wnd.GetCurrentPage(), 1);
    EXPECT_EQ(Text(IDC_ALARM_CAUSE), CString(L"Cause 5b"));
    EXPECT_TRUE(Visible(IDC_ALARM_PREVIOUS));
    EXPECT_FALSE(Visible(IDC_ALARM_NEXT));
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ALARM_NEXT, BN_CLICKED), 0); // on the last page: nothing
    EXPECT_EQ(wnd.GetCurrentPage(), 1);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ALARM_PREVIOUS, BN_CLICKED), 0);
    EXPECT_EQ(wnd.GetCurrentPage(), 0);
    EXPECT_FALSE(Visible(IDC_ALARM_PREVIOUS));

    // One page: ">" stays hidden.
    Start("\\ALARM\\EN\\help.csv", 8, 0, 0);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(Text(IDC_ALARM_CAUSE), CString(L"Cause 8"));
    EXPECT_FALSE(Visible(IDC_ALARM_NEXT));
    EXPECT_FALSE(Visible(IDC_ALARM_PREVIOUS));
}

TEST_F(AlarmDetail, FailuresShowTheirStatusLine) {
    struct Case {
        const char* why;
        std::string path;
        uint16_t number, count;
        int status;
        const wchar_t *caption, *detail;
    } cases[] = {
        {"missing file", "\\ALARM\\EN\\none.csv", 7, 5, 2, L"No file", L"(none.csv)"},
        {"a path out of the data folder opens nothing", "..\\..\\x", 7, 5, 2, L"No file", L"(x)"},
        {"missing alarm", "\\ALARM\\EN\\help.csv", 42, 5, 3, L"No alarm", nullptr},
        {"a status text the request lacks", "\\ALARM\\EN\\help.csv", 42, 2, 3, L"Communication Error",
         nullptr},
    };
    for (const Case& c : cases) {
        Start(c.path, c.number, 0, 0, c.count);
        ASSERT_TRUE(Loaded()) << c.why;
        EXPECT_TRUE(wnd.IsStatusMode()) << c.why;
        EXPECT_EQ(wnd.GetStatusCode(), c.status) << c.why;
        EXPECT_EQ(Text(IDC_ALARM_CONTENT_CAPTION), CString(c.caption)) << c.why;
        EXPECT_EQ(Visible(IDC_ALARM_CONTENT), c.detail != nullptr) << c.why;
        if (c.detail) EXPECT_EQ(Text(IDC_ALARM_CONTENT), CString(c.detail)) << c.why;
        EXPECT_FALSE(Visible(IDC_ALARM_NEXT)) << c.why;
    }
    // While loading, a missing status text 5 reads "Communication Error" too.
    Start("\\ALARM\\EN\\help.csv", 7, 0, 0, 3);
    EXPECT_EQ(Text(IDC_ALARM_CONTENT_CAPTION), CString(L"Communication Error"));
    EXPECT_EQ(wnd.StartLoad(nullptr, 0), -1);
}

// A result puts the focus in the window only when it was there or on the owner: data focuses the content,
// a status line the window (whose dialog hands it on to its control); the operator working elsewhere
// keeps the focus.
TEST_F(AlarmDetail, AResultTakesTheFocusOnlyFromTheOwnerOrTheWindow) {
    CWnd elsewhere;
    ASSERT_TRUE(elsewhere.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), &owner, 77));
    HWND content = GetDlgItem(wnd.GetSafeHwnd(), IDC_ALARM_CONTENT);
    enum Where { kElsewhere, kContent, kInWindow };
    auto isAt = [&](Where where, HWND focus) {
        if (where == kElsewhere) return focus == elsewhere.m_hWnd;
        if (where == kContent) return focus == content;
        return focus == wnd.GetSafeHwnd() || ::GetParent(focus) == wnd.GetSafeHwnd();
    };
    const struct {
        const char* why;
        const char* path;
        HWND focusBefore;
        Where focusAfter;
    } cases[] = {
        {"data while the operator works elsewhere", "\\ALARM\\EN\\help.csv", elsewhere.m_hWnd, kElsewhere},
        {"a status line while the operator works elsewhere", "\\ALARM\\EN\\none.csv", elsewhere.m_hWnd,
         kElsewhere},
        {"data with the focus on the owner", "\\ALARM\\EN\\help.csv", owner.m_hWnd, kContent},
        {"a status line with the focus on the owner", "\\ALARM\\EN\\none.csv", owner.m_hWnd, kInWindow},
    };
    for (const auto& c : cases) {
        ::SetFocus(c.focusBefore);
        ASSERT_EQ(::GetFocus(), c.focusBefore) << c.why;
        Start(c.path, 8, 0, 0);
        ASSERT_TRUE(Loaded()) << c.why;
        EXPECT_TRUE(isAt(c.focusAfter, ::GetFocus())) << c.why;
    }
    elsewhere.DestroyWindow();
}

// The bar of the content edit follows its lines in every mode: a help file's name that wraps below the
// status line gets one, a short one none.
TEST_F(AlarmDetail, StatusLineNameScrollsWhenItWraps) {
    std::string longName;
    for (int i = 0; i < 12; ++i) longName += "WWWWWWWWW ";
    const struct {
        const char* why;
        std::string name;
        bool bar;
    } cases[] = {{"a short name", "none.csv", false}, {"a name of two lines", longName + ".csv", true}};
    HWND content = GetDlgItem(wnd.GetSafeHwnd(), IDC_ALARM_CONTENT);
    for (const auto& c : cases) {
        Start("\\ALARM\\EN\\" + c.name, 7, 0, 0);
        ASSERT_TRUE(Loaded()) << c.why;
        ASSERT_EQ(wnd.GetStatusCode(), 2) << c.why;
        ASSERT_TRUE(IsWindowVisible(content)) << c.why;
        EXPECT_EQ((::GetWindowLongW(content, GWL_STYLE) & WS_VSCROLL) != 0, c.bar) << c.why;
    }
}

TEST_F(AlarmDetail, OnlyTheNewestRequestShows) {
    // Pages and failures of an older generation are freed without effect.
    Start("\\ALARM\\EN\\help.csv", 7, 0, 0);
    auto stale = std::make_unique<AlarmHelpPages>(
        AlarmHelpPages{static_cast<uint16_t>(CurrentLoadGeneration() - 1), {AlarmHelpPage{}}});
    stale->pages[0].content = u"stale";
    stale->pages[0].cause = stale->pages[0].measure = u"stale";
    wnd.SendMessage(WM_PP_FILE_LOADED, PostedItems<AlarmHelpPages>::Add(std::move(stale)), 1);
    auto old = std::make_unique<AlarmLoadResult>(
        AlarmLoadResult{static_cast<uint16_t>(CurrentLoadGeneration() - 1), 0, nullptr, 3});
    wnd.SendMessage(WM_PP_FILE_LOADED, PostedItems<AlarmLoadResult>::Add(std::move(old)), 0);
    EXPECT_EQ(PostedItems<AlarmHelpPages>::Pending() + PostedItems<AlarmLoadResult>::Pending(), 0u);
    EXPECT_EQ(wnd.GetStatusCode(), CMultiFileWnd::kLoadingStatus);

    // Two requests back to back: the first one's result never reaches the screen, also once both loaders
    // have ended and whatever they posted was handled.
    // Each load runs on a loader thread of its own; a superseded one is not waited for.
    const int threads = ProcessThreads();
    Start("\\ALARM\\EN\\help.csv", 7, 0, 0);
    Start("\\ALARM\\EN\\none.csv", 7, 0, 0);
    ASSERT_TRUE(Loaded());
    PumpPlainUntil([&] { return ProcessThreads() <= threads; }, 5000);
    PumpPlain();
    EXPECT_EQ(wnd.GetStatusCode(), 2);
    EXPECT_TRUE(wnd.IsStatusMode());

    // Keys the window does not use go to the owner while a status line shows.
    owner.forwarded.clear();
    MSG msg{wnd.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(wnd.PreTranslateMessage(&msg));
    PumpPlainUntil([&] { return !owner.forwarded.empty(); }, 500);
    EXPECT_EQ(owner.forwarded, std::vector<UINT>{VK_ESCAPE});
}

} // namespace

TEST_F(AlarmDetail, KeepsItsOwnCopyOfTheOwnersFont) {
    auto fontOf = [&](int id) {
        return reinterpret_cast<HFONT>(::SendMessageW(GetDlgItem(wnd.GetSafeHwnd(), id), WM_GETFONT, 0, 0));
    };
    auto* first = new CFont;
    ASSERT_TRUE(first->CreatePointFont(120, L"MS Gothic"));
    wnd.SetTextFont(first);
    HFONT shown = fontOf(IDC_ALARM_CAUSE);
    // The owner makes its fonts again when the slot's font changes: the old one goes first.
    delete first;
    EXPECT_EQ(::GetObjectType(shown), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(fontOf(IDC_ALARM_CONTENT_CAPTION), shown);

    // The same font again changes nothing; another one replaces the copy in every text control.
    CFont same, larger;
    ASSERT_TRUE(same.CreatePointFont(120, L"MS Gothic"));
    ASSERT_TRUE(larger.CreatePointFont(160, L"MS Gothic"));
    wnd.SetTextFont(&same);
    EXPECT_EQ(fontOf(IDC_ALARM_CAUSE), shown);
    wnd.SetTextFont(&larger);
    HFONT next = fontOf(IDC_ALARM_CAUSE);
    EXPECT_NE(next, shown);
    EXPECT_NE(next, static_cast<HFONT>(larger));
    LOGFONTW want{}, got{};
    larger.GetLogFont(&want);
    ASSERT_NE(::GetObjectW(next, sizeof got, &got), 0);
    EXPECT_EQ(got.lfHeight, want.lfHeight);
    for (int id = IDC_ALARM_CONTENT_CAPTION; id <= IDC_ALARM_MEASURE; ++id) EXPECT_EQ(fontOf(id), next) << id;
}
