// The general area's test fixture under Wine: a recording layout window, the area made on a fake
// controller, a scratch program folder holding the hosted-program stand-in, and a fake software keyboard.
#pragma once
#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/base/portable/CAreaButtonCode.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/hosted/CAppCustom.h"
#include "VpxMain/hosted/CAppKV.h"
#include "VpxMain/hosted/CMultiApp.h"
#include "VpxMain/generalarea/CMultiAppMng.h"
#include "VpxMain/generalarea/CMultiBtn.h"
#include "VpxMain/generalarea/CMultiBtnFrame.h"
#include "VpxMain/generalarea/CMultiFrame.h"
#include "VpxMain/generalarea/CMultiMng.h"
#include "VpxMain/hosted/IHostedKeyboard.h"
#include "VpxMain/generalarea/portable/GeneralAreaRules.h"
#include "VpxMain/input/CInputList.h"
#include "VpxMain/input/CInputTagList.h"
#include "VpxMain/link/PendantKeys.h"
#include "VpxMain/link/PendantLamps.h"
#include "VpxMain/link/portable/CKeyState.h"
#include "VpxMain/res/MultiMngResource.h"
#include "shared/HostedProgramProtocol.h"
#include "shared/LadderEditorProtocol.h"
#include "shared/PostedItems.h"
#include "tests/VpxMain/WinTestFiles.h"
#include "tests/VpxMain/hosted/FakeHostedKeyboards.h"
#include "tests/VpxMain/generalarea/MailboxRecord.h"
#include "tests/VpxMain/transfer/FakeRequestController.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/HelperRules.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CInstMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The application object, defined once by the test program.
extern CVpxMainApp theApp;

// The layout window: records every private message; button codes are read and freed. Its pull-down bar
// is the standard one unless a test sets another height (-1: no bar shown).
class RecordingLayout : public CWnd, public ILayoutPanels {
public:
    // In arrival order. For WM_PP_AREA_BUTTON the stored wParam is the button code itself, not the
    // posted item's key.
    std::vector<PostedMessage> seen;
    LRESULT remoteActive = 0; // the answer to the remote-operation question
    int32_t barHeight = 43;
    int32_t GetPulldownBarHeight() override { return barHeight; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Answered ahead of the recording below, so this question never shows up in `seen`.
        if (message == WM_PP_COMMAND && wParam == PP_CMD_REMOTE_ACTIVE) return remoteActive;
        // WM_APP to 0xBFFF is the private range; messages from 0xC000 up are registered by name
        // and go to CWnd. A recorded message is answered with 0 and goes no further.
        if (message >= WM_APP && message < 0xC000) {
            if (message == WM_PP_AREA_BUTTON) {
                // Taking the item here ends its life with this block. A key that yields no item is
                // recorded as WPARAM(-1), so a test can tell it from a real code.
                auto code = PostedItems<CAreaButtonCode>::Take(wParam);
                seen.push_back({message, code ? code->m_code : WPARAM(-1), lParam});
            } else {
                seen.push_back({message, wParam, lParam});
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Returns copies, so a result taken before more messages are pumped stays as it was.
    std::vector<PostedMessage> Of(UINT message) const {
        std::vector<PostedMessage> out;
        for (const PostedMessage& m : seen)
            if (m.message == message) out.push_back(m);
        return out;
    }
};

// Latin-1 text and a program folder of the test's choosing.
class FolderServices final : public IMultiCoreServices {
public:
    std::u16string folder;
    // Text longer than `maxChars` is refused with both outputs left untouched. Otherwise each byte
    // becomes one wide character one cell wide, so "AB" gives two characters and the cells {1, 1}.
    bool ControllerTextToWide(std::string_view text, std::size_t maxChars, int, bool, std::u16string& wide,
                              std::vector<int8_t>& cells) override {
        if (text.size() > maxChars) return false;
        wide.assign(text.begin(), text.end());
        cells.assign(wide.size(), 1);
        return true;
    }
    int GetLanguageId() override { return 1; }
    int GetCharBytes() override { return 1; }
    // Empty until a test sets it or a PeerFolder is constructed on this object.
    std::u16string GetProgramFolder() override { return folder; }
    int GetControllerType() override { return 1; }
    std::u16string SystemTextToWide(std::string_view text) override { return {text.begin(), text.end()}; }
    std::string WideToSystemText(std::u16string_view text) override { return {text.begin(), text.end()}; }
    bool ReadWholeFile(std::u16string_view, std::string&) override { return false; }
};

// Records the windows asked to take the focus on this thread (WH_CBT, HCBT_SETFOCUS).
class FocusRequests {
public:
    // Set when the focus is about to move, so it holds the window that was asked for even if the
    // focus does not end up there. Null until the first request.
    HWND last = nullptr;
    FocusRequests() {
        // Set before the hook goes in, so the callback finds its object from the first call. Only
        // one instance may live at a time, since a second would take over the pointer.
        s_current = this;
        m_hook = ::SetWindowsHookExW(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~FocusRequests() {
        ::UnhookWindowsHookEx(m_hook);
        s_current = nullptr;
    }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_SETFOCUS && s_current) s_current->last = reinterpret_cast<HWND>(wParam);
        // The hook only watches: passing the call on leaves the decision on the focus change to
        // the rest of the chain.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // Static because a hook callback gets no context argument through which to find its object.
    static inline FocusRequests* s_current = nullptr;
    HHOOK m_hook;
};

inline std::vector<uint8_t> Record(uint16_t code, std::vector<uint8_t> data) {
    return MailboxRecord(code, data);
}

// An instruction-list menu record: top items {caption, id, state}, then sub items {caption, id, top id}.
inline std::vector<uint8_t> InstMenuRecord(uint16_t mode,
                                           std::vector<std::tuple<std::string, uint16_t, uint16_t>> top,
                                           std::vector<std::tuple<std::string, uint16_t, uint16_t>> sub) {
    // The top items fill bytes 36 to 467 (12 entries of 36 bytes) and the sub items follow. Two
    // sub items give 540 bytes, the second starting at 504.
    std::vector<uint8_t> data(468 + 36 * sub.size(), 0);
    // `at` counts from the start of the whole record, 8 bytes before `data`. An entry is 32
    // caption bytes, then two 16-bit values, low byte first. The caption's length is not checked,
    // so it must fit in 32 bytes; the zero fill ends a shorter one.
    auto put = [&](size_t at, const std::string& caption, uint16_t a, uint16_t b) {
        std::copy(caption.begin(), caption.end(), data.begin() + static_cast<long>(at - 8));
        data[at - 8 + 32] = static_cast<uint8_t>(a);
        data[at - 8 + 33] = static_cast<uint8_t>(a >> 8);
        data[at - 8 + 34] = static_cast<uint8_t>(b);
        data[at - 8 + 35] = static_cast<uint8_t>(b >> 8);
    };
    // Only the low byte of the count and of the mode is written, so both must stay below 256.
    data[0] = static_cast<uint8_t>(sub.size());
    data[2] = static_cast<uint8_t>(mode);
    // All 12 top entries are first marked with id 0xFFFF, then the given ones overwrite theirs. At
    // most 12 may be given: a thirteenth would land at 44 + 432 = 476, the first sub item's place.
    for (size_t i = 0; i < 12; ++i) put(44 + 36 * i, "", 0xFFFF, 0);
    for (size_t i = 0; i < top.size(); ++i)
        put(44 + 36 * i, std::get<0>(top[i]), std::get<1>(top[i]), std::get<2>(top[i]));
    for (size_t i = 0; i < sub.size(); ++i)
        put(476 + 36 * i, std::get<0>(sub[i]), std::get<1>(sub[i]), std::get<2>(sub[i]));
    return Record(QV_INST_DIALOG_DATA_CODE, data);
}

// A button list record: a two-byte count, then 20 bytes for each entry, so two entries make 42
// bytes of data. Count, position and code are written as a low byte and a zero, and must stay
// below 256.
inline std::vector<uint8_t> ButtonRecord(std::vector<std::tuple<uint16_t, uint16_t, std::string>> entries) {
    std::vector<uint8_t> data = {static_cast<uint8_t>(entries.size()), 0};
    for (auto& [position, code, caption] : entries) {
        data.insert(data.end(), {static_cast<uint8_t>(position), 0, static_cast<uint8_t>(code), 0});
        std::string field = caption;
        // Pads a short caption with zeros and cuts a long one; one of 16 characters or more leaves
        // no terminating zero.
        field.resize(16, '\0');
        data.insert(data.end(), field.begin(), field.end());
    }
    return Record(QV_BTN_INFO_DATA_CODE, data);
}

class GeneralArea : public ::testing::Test {
protected:
    RecordingLayout layout;
    // The area is built on this canvas's device context, so the canvas must outlive it.
    MemoryCanvas background{640, 960, 0x808080};
    std::unique_ptr<CMultiMng> area;
    std::unique_ptr<AttachedController> attached;
    FolderServices services;

    void SetUp() override {
        ResetKeyState();
        theApp.SetReducedMenu(0);
        // The services, the controller and the layout window are all in place before the area that
        // works with them is made.
        SetMultiCoreServices(&services);
        attached = std::make_unique<AttachedController>();
        // Every request gets a zero status at once unless a test installs another handler. Set
        // before MakeArea, so requests sent while the area is built are answered too.
        attached->controller.onRequest = [](FakeRequestController& c, const Datagram& d) {
            c.Answer(d, StatusPayload(0));
        };
        // If this fails, SetUp returns without an area; the test body is skipped but TearDown
        // still runs, with `area` null.
        ASSERT_TRUE(layout.CreateEx(0, nullptr, L"Programming Pendant", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, 640, 480), nullptr, 0));
        // Starts right below the 43-pixel pull-down bar and reaches the window's right edge: 119 +
        // 521 = 640.
        MakeArea(119, 43, 521, 395);
    }
    void TearDown() override {
        // The area goes first, as it holds pointers to the layout, the canvas and the link's
        // views.
        area.reset();
        // Pumped while the layout window still exists, so button codes still queued reach its
        // WindowProc and are taken there. Destroying the window first would discard those messages
        // with their items unclaimed.
        PumpPlain();
        layout.DestroyWindow();
        attached.reset();
        // The registered pointer refers to a member of this fixture and must not outlive it.
        SetMultiCoreServices(nullptr);
        // Lamp state outlives the fixture, so lamps lit by LightLamp3 are put out for the next
        // test.
        DecodeLampBits(0, 0);
        EndKeyState();
        EXPECT_EQ(LiveLayoutHeapRecords(), 0);
    }
    // May be called again for another geometry; the new area is constructed before the old one is
    // deleted. A failed check returns from this helper only, not from the calling test.
    void MakeArea(int left, int top, int width, int height) {
        area =
            std::make_unique<CMultiMng>(&layout, &layout, background.dc(), 640, 480, theApp.Link().Views());
        ASSERT_TRUE(area->CreateManager());
        area->SetAreaGeometry(left, top, width, height);
        area->UpdateLayout();
    }
    // Drawing and activating take a direct call on the area first, then the general command with
    // the same record. The record lives only until this returns; the pump lets posted follow-up
    // messages arrive before the test looks at the result.
    void Command(uint16_t code, std::vector<uint8_t> data) {
        std::vector<uint8_t> r = Record(code, std::move(data));
        if (code == VPX_WINAREA_DRAW_CODE) area->StartAreaProgram(r.data());
        if (code == VPX_WINAREA_ACTIVE_CODE) area->SetActiveArea(r.data());
        area->GeneralAreaCommand(code, r.data());
        PumpPlain();
    }
    // Create and draw a slot of a size mode (program number 0: a window drawn from controller data).
    void Slot(uint8_t slot, uint8_t sizeMode) {
        // The slot is created before it is drawn, and both commands carry the same slot number.
        Command(VPX_WINAREA_CREATE_CODE, {slot});
        Command(VPX_WINAREA_DRAW_CODE, {slot, 0, sizeMode, 0, 0, 0, 0});
    }
    size_t Requests(uint16_t code) const {
        size_t n = 0;
        for (const Datagram& d : attached->controller.requests) n += d.header.code == code;
        return n;
    }
    std::vector<std::vector<uint8_t>> Payloads(uint16_t code) const {
        std::vector<std::vector<uint8_t>> out;
        for (const Datagram& d : attached->controller.requests)
            if (d.header.code == code) out.push_back(d.payload);
        return out;
    }
    // The frame's rectangle in the area's client coordinates, so it does not depend on where the
    // layout window stands.
    CRect FrameRect(int slot) const {
        CRect r;
        area->GetFrame(slot)->GetWindowRect(&r);
        area->ScreenToClient(&r);
        return r;
    }
    // The controller's lamp input whose steady lamp is lamp 3.
    static void LightLamp3() {
        // Tries the 16 inputs one bit at a time (0x0001, 0x0002, 0x0004 and so on) and stops with
        // the first that lights the lamp still set. If none does, it ends without reporting it.
        for (int input = 0; input < 16 && !IsLampOn(3); ++input)
            DecodeLampBits(static_cast<uint16_t>(1u << input), 0);
    }
    CMultiBtn& Buttons() { return *area->GetButtonFrame()->GetButtons(); }
    // `i` counts from 0, so 0 is IDC_MULTI_BTN_1. Null when there is no such child window.
    HWND Button(int i) { return ::GetDlgItem(Buttons(), IDC_MULTI_BTN_1 + i); }
};

// A program folder in a scratch user folder holding the hosted-program stand-in under a name of the test's
// choosing; the stand-in's log, and every stand-in process ended with the test, also when a check fails.
struct PeerFolder {
    // Declared first because the paths below are built from it. It is also destroyed last, after
    // the destructor's body has ended the processes that keep the copied program file in use.
    ScratchFolder user;
    std::wstring folder = user.Path() + L"program\\";
    std::wstring log = user.Path() + L"peer.log";
    std::vector<DWORD> ids;
    // Must run before a program is started: the log's path is handed over in this process's
    // environment, which child processes inherit.
    PeerFolder(FolderServices& services, const std::wstring& relative) {
        std::wstring dir = folder;
        ::CreateDirectoryW(dir.c_str(), nullptr);
        // Creates each parent folder in turn, as CreateDirectoryW makes only one level. For
        // "a\b\peer.exe" it makes "a", then "a\b".
        for (size_t at = 0; (at = relative.find(L'\\', at)) != std::wstring::npos; ++at)
            ::CreateDirectoryW((folder + relative.substr(0, at)).c_str(), nullptr);
        program = folder + relative;
        ::CopyFileW((AfxGetModuleFolder() + L"..\\..\\support\\hosted-peer\\HostedPeer.exe").GetString(),
                    program.c_str(), FALSE);
        services.folder.assign(folder.begin(), folder.end());
        ::SetEnvironmentVariableW(L"VPX_PEER_LOG", log.c_str());
    }
    ~PeerFolder() {
        // A process that can no longer be opened is skipped. TerminateProcess does not wait for
        // the end, hence the wait of up to five seconds.
        for (DWORD id : ids)
            if (HANDLE h = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
                ::TerminateProcess(h, 0);
                ::WaitForSingleObject(h, 5000);
                ::CloseHandle(h);
            }
        ::SetEnvironmentVariableW(L"VPX_PEER_LOG", nullptr);
    }
    // Each wide character is cut to one byte, so the path must be plain ASCII.
    std::string Path() const { return std::string(program.begin(), program.end()); }
    // The log's lines that begin with `prefix`.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        // Read afresh on each call, so a test can poll while the program is still writing.
        std::string all = ReadBytes(log);
        for (size_t at = 0; at < all.size();) {
            size_t end = all.find('\n', at);
            // A last line without a newline is still returned: "a\nb" gives "a" and "b".
            std::string line = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return out;
    }
    std::wstring program;
};

// Starts the folder's user program in the slot's frame and waits until it is docked; null when it is not.
inline CMultiApp* StartUserProgram(CMultiFrame* frame, PeerFolder& peers) {
    frame->SetContentKind(SLOT_CONTENT_PROGRAM);
    if (frame->RunProgram(peers.Path().c_str(), "") != 0) return nullptr;
    CMultiApp* app = frame->GetHostedWnd();
    if (!app) return nullptr;
    // Noted before the wait, so the process is ended with the test even when it never docks.
    peers.ids.push_back(app->GetProcessId());
    return PumpPlainUntil([&] { return app->IsDocked() != 0; }) ? app : nullptr;
}
