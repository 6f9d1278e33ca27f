// The key sheet under Wine, with a stand-in main dialog, the Ctrl key, the safety gate and SendInput
// replaced by the test: the pictures, the latching keys, the robot-move guard, every way a held key is
// released with its key-up, the saved place, and the outlines and lamps on the screen.
#include "VpxMain/input/CKeySheet.h"
#include "VpxMain/link/PendantKeys.h"
#include "tests/VpxMain/link/TestProgramLink.h"
#include "classlib/ModalHook.h"
#include "ui/base/CQvLanguage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const wchar_t* const kPictures[] = {L"KeySheetArc_JP.jpg",  L"KeySheetArc_EN.jpg", L"KeySheetHand_JP.jpg",
                                    L"KeySheetHand_EN.jpg", L"KeySheetGen_JP.jpg", L"KeySheetGen_EN.jpg"};

std::wstring BinFolder() { return std::wstring(VPX_TEST_BIN_DIR) + L"\\"; }

class FakeOwner final : public IKeySheetOwner {
public:
    bool offline = false;
    uint8_t kind = 'R';
    int moveAnswer = 0;
    int gateCalls = 0, pulses = 0;
    bool IsOfflineRun() const override { return offline; }
    uint8_t GetSheetPendantKind() const override { return kind; }
    int ConfirmRobotMove() override {
        ++gateCalls;
        return moveAnswer;
    }
    int StartKeyPulse() override { return ++pulses, 0; }
};

struct Injected {
    WORD vk;
    bool up;
    bool operator==(const Injected&) const = default;
};

class KeySheet : public testing::Test {
protected:
    CTestProgramLink link;
    void SetUp() override {
        ResetKeyState();
        AfxClearModalAnswers();
        folder = std::filesystem::temp_directory_path() / "keysheet-test";
        std::filesystem::create_directories(folder);
        std::filesystem::remove(folder / "PP.INI");
        const wchar_t* cls = CWnd::RegisterClass(0);
        ASSERT_TRUE(main.CreateEx(0, cls, L"Main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
        ::SetForegroundWindow(main);
        Make(7);
    }
    void TearDown() override {
        sheet.reset();
        main.DestroyWindow();
        EndKeyState();
    }
    // A sheet shown at once, as the main dialog makes it at its start; the controller answers `application`
    // as its application code (a negative one: the read fails).
    void Make(int application) {
        sheet.reset();
        reads = 0;
        sheet = std::make_unique<CKeySheet>(&main, owner, link.Link());
        sheet->SetPictureFolder(BinFolder().c_str());
        sheet->SetApplicationReader([this, application](uint32_t* v) {
            ++reads;
            if (application < 0) return -1;
            *v = static_cast<uint32_t>(application);
            return 0;
        });
        sheet->SetCtrlProbe([this] { return ctrl; });
        sheet->SetInjector([this](const INPUT& in) {
            injected.push_back({in.ki.wVk, (in.ki.dwFlags & KEYEVENTF_KEYUP) != 0});
        });
        sheet->SetMovePermission(1);
        sheet->SetFolder(0, (folder.wstring() + L"\\").c_str());
        sheet->ShowWindow(SW_SHOWNOACTIVATE);
    }
    // The client point at the middle of a key.
    CPoint Centre(uint32_t code) {
        CRect client;
        sheet->GetClientRect(&client);
        for (const SheetKey& k : SheetKeys())
            if (k.code == code) {
                SheetKey r = ScaleSheetKey(k, client.Width(), client.Height(), 570, 785);
                return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            }
        ADD_FAILURE() << "no key " << code;
        return CPoint();
    }
    void Mouse(UINT message, CPoint p) { sheet->SendMessageW(message, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
    void Click(uint32_t code) { Mouse(WM_LBUTTONDOWN, Centre(code)); }

    std::filesystem::path folder;
    CWnd main;
    FakeOwner owner;
    std::unique_ptr<CKeySheet> sheet;
    bool ctrl = false;
    int reads = 0;
    std::vector<Injected> injected;
};

enum class Face { Arc, Hand, General };

// Which application's picture the sheet shows, told by the background left of the keys: each application's
// picture has its own face colour (blue-grey arc, green-grey hand, brown-grey general).
Face ShownFace(CWnd& window) {
    window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = ::GetDC(window);
    COLORREF c = ::GetPixel(dc, 4, 260);
    ::ReleaseDC(window, dc);
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return b > r && b > g ? Face::Arc : g > r && g > b ? Face::Hand : Face::General;
}

TEST_F(KeySheet, EveryPictureDecodesAndTheApplicationChoosesOne) {
    for (const wchar_t* name : kPictures) {
        SCOPED_TRACE(testing::Message() << std::filesystem::path(name).string());
        CImage image;
        ASSERT_EQ(image.Load((BinFolder() + name).c_str()), S_OK);
        EXPECT_EQ(image.GetWidth(), 570);
        EXPECT_EQ(image.GetHeight(), 785);
    }
    CImage missing;
    EXPECT_NE(missing.Load((BinFolder() + L"none.jpg").c_str()), S_OK);
    EXPECT_TRUE(missing.IsNull());

    // The folder's setting asks the controller for its application code, once per sheet, and its picture is
    // the first one loaded; a failed read counts as 0.
    const struct {
        int reader;
        int code;
        Face face;
    } cases[] = {{1, 1, Face::Hand}, {7, 7, Face::General}, {16, 16, Face::Arc}, {-1, 0, Face::Arc}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        Make(c.reader);
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(sheet->GetApplicationCode(), c.code);
        ASSERT_TRUE(sheet->HasPicture());
        CRect client;
        sheet->GetClientRect(&client);
        EXPECT_EQ(client.Size(), CSize(380, 523));
        EXPECT_EQ(ShownFace(*sheet), c.face);
        sheet->SetFolder(0, (folder.wstring() + L"\\").c_str());
        sheet->SetLanguage(1);
        EXPECT_EQ(reads, 1) << "asked again";
        EXPECT_EQ(ShownFace(*sheet), c.face);
    }
}

TEST_F(KeySheet, LatchingKeysToggleAndADoubleClickSetsTheirSecondState) {
    Click(0x98);
    EXPECT_EQ(GetPendantKeyEntry(0x98), 0x8100);
    Mouse(WM_LBUTTONUP, Centre(0x98));
    EXPECT_EQ(GetPendantKeyEntry(0x98), 0x8100) << "a latched key outlasts the button";
    Click(0x98);
    EXPECT_EQ(GetPendantKeyEntry(0x98), 0);
    Mouse(WM_LBUTTONDBLCLK, Centre(0xA0));
    EXPECT_EQ(GetPendantKeyEntry(0xA0), 0x8200);
    EXPECT_TRUE(injected.empty()) << "latching keys are never injected";
}

TEST_F(KeySheet, RobotMoveKeysNeedCtrlAndTheSafetyConfirmationOnLine) {
    const std::wstring warning = CQvLanguage().GetLanguageText(9001).GetString();
    INT_PTR unused = 0;
    // Without Ctrl: the warning, nothing pressed.
    AfxAnswerNextModal(warning, IDOK);
    Click(0x801A);
    EXPECT_FALSE(AfxTakeModalAnswer(warning, &unused)) << "no warning";
    EXPECT_EQ(GetPendantKeyEntry(0x801A), 0);
    EXPECT_EQ(owner.gateCalls, 0);

    // With Ctrl the main dialog's safety gate decides: a click it stops presses nothing, one it passes
    // presses until the release.
    ctrl = true;
    owner.moveAnswer = -1;
    Click(0x801A);
    EXPECT_EQ(owner.gateCalls, 1);
    EXPECT_EQ(GetPendantKeyEntry(0x801A), 0);
    owner.moveAnswer = 0;
    Click(0x801A);
    EXPECT_EQ(GetPendantKeyEntry(0x801A), 0x8000);
    Mouse(WM_LBUTTONUP, Centre(0x801A));
    EXPECT_EQ(GetPendantKeyEntry(0x801A), 0);

    // Offline the key presses at once, without Ctrl and without the gate.
    owner.offline = true;
    owner.moveAnswer = -1;
    ctrl = false;
    Click(0x8020);
    EXPECT_EQ(GetPendantKeyEntry(0x8020), 0x8000);
    EXPECT_EQ(owner.gateCalls, 2);
    Mouse(WM_LBUTTONUP, Centre(0x8020));

    // Moves refused: the click finds no key.
    sheet->SetMovePermission(0);
    owner.kind = 'T';
    Click(0x8020);
    EXPECT_EQ(GetPendantKeyEntry(0x8020), 0);
    EXPECT_EQ(sheet->GetHeldKey(), 0u);
}

TEST_F(KeySheet, AHeldKeyIsReleasedWithItsKeyUpOnEveryPath) {
    CPoint outside(-40, 900);
    const struct {
        const char* name;
        std::function<void()> release;
    } cases[] = {
        {"button up outside the sheet", [&] { Mouse(WM_LBUTTONUP, outside); }},
        {"capture taken away",
         [&] {
             ::SetCapture(main);
             ::ReleaseCapture();
         }},
        {"sheet hidden", [&] { sheet->ShowWindow(SW_HIDE); }},
        {"sheet destroyed", [&] { sheet->DestroyWindow(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(7);
        injected.clear();
        ::SetForegroundWindow(main);
        Click(0x31);
        ASSERT_EQ(GetPendantKeyEntry(0x31), 0x8000);
        // The press hands the activation back to the main dialog; the hold and its capture survive it.
        EXPECT_EQ(::GetActiveWindow(), main.m_hWnd);
        EXPECT_EQ(::GetCapture(), sheet->m_hWnd);
        EXPECT_EQ(sheet->GetHeldKey(), 0x31u);
        c.release();
        EXPECT_EQ(GetPendantKeyEntry(0x31), 0);
        EXPECT_EQ(injected, (std::vector<Injected>{{0x31, false}, {0x31, true}}));
    }
}

TEST_F(KeySheet, KeysAreNotInjectedWhileAnotherProgramIsInFront) {
    // Nothing of this process in front: the matrix still holds the key, no input is sent.
    ::SetForegroundWindow(::GetDesktopWindow());
    if (::GetForegroundWindow() == main.m_hWnd) GTEST_SKIP() << "the desktop cannot take the foreground here";
    sheet->SetInjector([this](const INPUT& in) { injected.push_back({in.ki.wVk, false}); });
    Click(0x32);
    EXPECT_EQ(GetPendantKeyEntry(0x32), 0x8000);
    Mouse(WM_LBUTTONUP, Centre(0x32));
    EXPECT_TRUE(injected.empty());
}

TEST_F(KeySheet, ThePlaceIsSavedAndAZeroGivesTheDefault) {
    sheet->SetWindowPos(HWND(nullptr), 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    sheet.reset();
    std::wstring ini = (folder / "PP.INI").wstring();
    EXPECT_EQ(::GetPrivateProfileIntW(L"POS", L"SHEET_LEFT", -1, ini.c_str()), 120u);
    EXPECT_EQ(::GetPrivateProfileIntW(L"POS", L"SHEET_TOP", -1, ini.c_str()), 90u);
    Make(7);
    CRect r;
    sheet->GetWindowRect(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(120, 90));

    sheet.reset();
    ::WritePrivateProfileStringW(L"POS", L"SHEET_LEFT", L"0", ini.c_str());
    Make(7);
    sheet->GetWindowRect(&r);
    // The default place: on this 768-pixel screen the place below the pendant screen would leave keys off
    // the screen, so the whole sheet stands beside the main window (0 to 200), on the screen's bottom.
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.bottom, ::GetSystemMetrics(SM_CYSCREEN));
    EXPECT_GE(r.top, 0);
}

TEST_F(KeySheet, ASheetNeverShownKeepsTheSavedPlace) {
    sheet.reset();
    std::wstring ini = (folder / "PP.INI").wstring();
    ::WritePrivateProfileStringW(L"POS", L"SHEET_LEFT", L"120", ini.c_str());
    ::WritePrivateProfileStringW(L"POS", L"SHEET_TOP", L"90", ini.c_str());
    auto hidden = std::make_unique<CKeySheet>(&main, owner, link.Link());
    hidden->SetFolder(0, (folder.wstring() + L"\\").c_str());
    hidden->SetLanguage(1); // a language change at the start, before the first show
    hidden.reset();
    EXPECT_EQ(::GetPrivateProfileIntW(L"POS", L"SHEET_LEFT", -1, ini.c_str()), 120u);
    EXPECT_EQ(::GetPrivateProfileIntW(L"POS", L"SHEET_TOP", -1, ini.c_str()), 90u);
}

TEST_F(KeySheet, HeldKeysAreOutlinedGreenAndLitLampsDrawn) {
    SetPendantKeyEntry(0x26, 0x8000); // Up held elsewhere
    sheet->SetLampMask(1u << 0);
    sheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CRect client;
    sheet->GetClientRect(&client);
    HDC dc = ::GetDC(*sheet);
    SheetKey up = ScaleSheetKey(SheetKeys()[0], client.Width(), client.Height(), 570, 785);
    SheetPoint lamp = ScaleSheetPoint({337, 47}, client.Width(), client.Height(), 570, 785);
    SheetPoint darkLamp = ScaleSheetPoint({337, 118}, client.Width(), client.Height(), 570, 785);
    EXPECT_EQ(::GetPixel(dc, up.left, (up.top + up.bottom) / 2), 0x00FF00u);
    EXPECT_EQ(::GetPixel(dc, lamp.x, lamp.y), 0x32FF32u);
    EXPECT_NE(::GetPixel(dc, darkLamp.x, darkLamp.y), 0x32FF32u);
    ::ReleaseDC(*sheet, dc);
    SetPendantKeyEntry(0x26, 0);
}

// What the sheet shows, sampled on a grid, after a full repaint.
std::vector<COLORREF> Shown(CWnd& window) {
    window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CRect client;
    window.GetClientRect(&client);
    HDC dc = ::GetDC(window);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.Height(); y += 9)
        for (int x = 0; x < client.Width(); x += 9) pixels.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(window, dc);
    return pixels;
}

TEST_F(KeySheet, ARepaintShowsThePictureOfTheLanguageAndNoOutlineOfAReleasedKey) {
    const std::vector<COLORREF> plain = Shown(*sheet);
    SetPendantKeyEntry(0x26, 0x8000);
    EXPECT_NE(Shown(*sheet), plain);
    SetPendantKeyEntry(0x26, 0);
    EXPECT_EQ(Shown(*sheet), plain);
    // The picture drawn once for the repaints is that of the current language.
    sheet->SetLanguage(1);
    const std::vector<COLORREF> other = Shown(*sheet);
    EXPECT_NE(other, plain);
    sheet->SetLanguage(0);
    EXPECT_EQ(Shown(*sheet), plain);
}

} // namespace
