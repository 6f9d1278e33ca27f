/*
 * Splits the general area into small role objects that share one FakeLayoutComponents: commands
 * become log lines through Say, and questions are answered from its answers or with a constant. A
 * few commands write back into answers, so that a later question sees the change, and
 * update-parameter records also go on to CMultiDataMng. MakeFakeGeneralArea builds the whole as
 * one shared object and hands out pointers into it. The window handles are kept in the factory,
 * which must therefore outlive the area.
 */
#include "tests/VpxMain/layout/FakeGeneralArea.h"

#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "tests/VpxMain/layout/FakeLayoutComponents.h"

#include <memory>
#include <string>

namespace {

using fake::Narrow;

class FakeAreaScreen : public IGeneralAreaScreen {
public:
    explicit FakeAreaScreen(FakeLayoutComponents& f) : m_f(f) {}
    HWND GetWindow() override { return m_f.generalWindow; }
    int32_t GetAreaWidth() override { return m_f.answers.areaWidth; }
    // Only the width is remembered: after SetAreaGeometry(0, 30, 640, 400), GetAreaWidth answers
    // 640 in place of the test's preset. The real window is neither moved nor sized, so geometry
    // has to be checked in the log.
    void SetAreaGeometry(int left, int top, int width, int height) override {
        m_f.answers.areaWidth = width;
        m_f.Say("general.SetAreaGeometry %d %d %d %d", left, top, width, height);
    }
    void UpdateLayout() override { m_f.Say("general.UpdateLayout"); }
    // Shows the real window as well as logging. The window is created visible, so this matters
    // once something has hidden it.
    void ShowManager() override {
        ::ShowWindow(m_f.generalWindow, SW_SHOW);
        m_f.Say("general.ShowManager");
    }
    void SetLayoutPattern(uint32_t pattern) override { m_f.Say("general.SetLayoutPattern %u", pattern); }

private:
    FakeLayoutComponents& m_f;
};

class FakeAreaFocus : public IGeneralAreaFocus {
public:
    explicit FakeAreaFocus(FakeLayoutComponents& f) : m_f(f) {}
    int EnterArea(uint16_t word) override {
        m_f.Say("general.EnterArea 0x%x", word);
        return 0;
    }
    // The word is logged before the preset leaveRefusal is returned, so a refused leave still
    // appears in the log. EnterArea has no such setting and returns 0 whatever the word.
    int LeaveArea(uint16_t word) override {
        m_f.Say("general.LeaveArea 0x%x", word);
        return m_f.answers.leaveRefusal;
    }
    int GetActiveKeyMask() override { return m_f.answers.activeKeyMask; }
    void SetAreaFocus(int flag) override { m_f.Say("general.SetAreaFocus %d", flag); }
    void AddFlags(uint32_t flags) override { m_f.Say("general.AddFlags 0x%x", flags); }

private:
    FakeLayoutComponents& m_f;
};

class FakeActiveSlot : public IGeneralAreaActiveSlot {
public:
    explicit FakeActiveSlot(FakeLayoutComponents& f) : m_f(f) {}
    // Clearing liveContent hides the handle from the caller without destroying the window, so a
    // test can switch between content and no content at will.
    HWND GetActiveContentWnd() override { return m_f.answers.liveContent ? m_f.contentWindow : nullptr; }
    int GetActiveContentKind() override { return m_f.answers.contentKind; }
    HWND GetActivePopup() override { return nullptr; }
    void CloseActivePopup() override { m_f.Say("general.CloseActivePopup"); }
    HWND GetMatrixStatic() override { return nullptr; }
    int32_t GetActiveCellHeight() override { return m_f.answers.activeCellHeight; }

private:
    FakeLayoutComponents& m_f;
};

class FakeAreaRecords : public IGeneralAreaRecords {
public:
    explicit FakeAreaRecords(FakeLayoutComponents& f) : m_f(f) {}
    void GeneralAreaCommand(uint16_t code, const uint8_t* record) override {
        // The code argument and the code inside the record are logged side by side, so a caller
        // that passes two different ones shows up. A null record logs 0 as the second.
        m_f.Say("general.Command 0x%x 0x%x", code, fake::CodeOf(record));
        // The real area's data store decodes the update parameters, which the layout window reads back.
        if (code == VPX_UPDATE_PRM_CODE) CMultiDataMng().StoreCommand(code, record, RecordView::kSlotSize);
    }
    // Three fields of the record, at offsets 8, 10 and 11, go into the log; the result is the
    // test's preset and does not depend on them.
    int StartAreaProgram(const uint8_t* record) override {
        RecordView r(record);
        m_f.Say("general.StartAreaProgram %d %d %d", r.U8(8), r.U8(10), r.U8(11));
        return m_f.answers.startAreaProgram;
    }
    int SetActiveArea(const uint8_t* record) override {
        // A null record logs 0, just as a record with 0 in byte 9 does. The 0u makes the whole
        // expression unsigned, to match %u.
        m_f.Say("general.SetActiveArea %u", record ? record[9] : 0u);
        return m_f.answers.setActiveArea;
    }
    void PassInputData(const uint8_t*) override { m_f.Say("general.PassInputData"); }
    void ShowStateMessage(const uint8_t*) override { m_f.Say("general.ShowStateMessage"); }
    void SetButtonInfo(const uint8_t*) override { m_f.Say("general.SetButtonInfo"); }
    void SendLadderMonitorData(const uint8_t*) override { m_f.Say("general.SendLadderMonitorData"); }

private:
    FakeLayoutComponents& m_f;
};

class FakeDataStore : public IGeneralAreaDataStore {
public:
    explicit FakeDataStore(FakeLayoutComponents& f) : m_f(f) {}
    void CreateKindBuffers() override { m_f.Say("general.CreateKindBuffers"); }
    void InitDataStore() override { m_f.Say("general.InitDataStore"); }
    void FreeDataStore() override { m_f.Say("general.FreeDataStore"); }

private:
    FakeLayoutComponents& m_f;
};

class FakeAreaInput : public IGeneralAreaInput {
public:
    explicit FakeAreaInput(FakeLayoutComponents& f) : m_f(f) {}
    // Makes the requested type the active one for GetActiveInputType. EndInput and
    // ResetActiveInput only log, so the type stays until the next request or until the test
    // changes it.
    void SetInputRequest(int type, const uint8_t*, uint16_t code) override {
        m_f.answers.activeInputType = type;
        m_f.Say("general.SetInputRequest %d 0x%x", type, code);
    }
    void StartInput() override { m_f.Say("general.StartInput"); }
    void OnInputEnd(const uint8_t*, uint16_t code) override { m_f.Say("general.OnInputEnd 0x%x", code); }
    int EndInput(int mode) override {
        m_f.Say("general.EndInput %d", mode);
        return m_f.answers.endInput;
    }
    int GetActiveInputType() override { return m_f.answers.activeInputType; }
    void ResetActiveInput() override { m_f.Say("general.ResetActiveInput"); }
    int GetActiveOperationMode() override { return m_f.answers.operationMode; }

private:
    FakeLayoutComponents& m_f;
};

class FakeInstructions : public IGeneralAreaInstructions {
public:
    explicit FakeInstructions(FakeLayoutComponents& f) : m_f(f) {}
    void OnInstructionRequest(const uint8_t*, uint16_t code) override {
        m_f.Say("general.OnInstructionRequest 0x%x", code);
    }
    bool IsInstMenuActive() override { return false; }
    void PlaceInstMenu(int32_t width, int32_t height, int32_t subWidth, int32_t subHeight, int32_t font,
                       int32_t bold) override {
        m_f.Say("general.PlaceInstMenu %d %d %d %d %d %d", width, height, subWidth, subHeight, font, bold);
    }

private:
    FakeLayoutComponents& m_f;
};

class FakeAreaTouch : public IGeneralAreaTouch {
public:
    explicit FakeAreaTouch(FakeLayoutComponents& f) : m_f(f) {}
    void OnTouchDown(HWND, int x, int y) override { m_f.Say("general.OnTouchDown %d %d", x, y); }
    void OnTouchUp(int x, int y, int flag) override { m_f.Say("general.OnTouchUp %d %d %d", x, y, flag); }
    void CancelTouchInput() override { m_f.Say("general.CancelTouchInput"); }
    void CancelTouchGesture() override { m_f.Say("general.CancelTouchGesture"); }
    void SetButtonMode(int mode) override { m_f.Say("general.SetButtonMode %d", mode); }

private:
    FakeLayoutComponents& m_f;
};

class FakeAreaFonts : public IGeneralAreaFonts {
public:
    explicit FakeAreaFonts(FakeLayoutComponents& f) : m_f(f) {}
    void SetSlotFont(int slot, int size, int bold) override {
        m_f.Say("general.SetSlotFont %d %d %d", slot, size, bold);
    }
    int GetActiveFontSize() override { return m_f.answers.activeFontSize; }
    int GetActiveFontBold() override { return m_f.answers.activeFontBold; }
    void ResetFonts() override { m_f.Say("general.ResetFonts"); }
    // The temporary string from Narrow lives until the end of the full expression, so its c_str()
    // stays valid throughout the Say call. Storing that pointer for later use would leave it
    // dangling.
    void OnLanguageChanged(const wchar_t* face) override {
        m_f.Say("general.OnLanguageChanged %s", Narrow(face).c_str());
    }

private:
    FakeLayoutComponents& m_f;
};

class FakeAreaDialogs : public IGeneralAreaDialogs {
public:
    explicit FakeAreaDialogs(FakeLayoutComponents& f) : m_f(f) {}
    int DoFontDialog(CMultiFontDlg&) override {
        m_f.Say("general.DoFontDialog");
        return 0;
    }
    int DoLayoutDialog() override {
        m_f.Say("general.DoLayoutDialog");
        return 0;
    }
    CDialog* GetLayoutDlg() override { return nullptr; }

private:
    FakeLayoutComponents& m_f;
};

class FakeAreaPrograms : public IGeneralAreaPrograms {
public:
    explicit FakeAreaPrograms(FakeLayoutComponents& f) : m_f(f) {}
    int HasHostedProgram() override { return m_f.answers.hostedProgram; }
    // The text starts at byte 2 of entries and ends at a zero character or after 128 characters,
    // whichever comes first, so up to byte 257 may be read. The count is logged as given and does
    // not steer the loop. Null entries log an empty text.
    void SendMessagesToPrograms(int count, const uint8_t* entries) override {
        std::wstring text;
        for (int i = 0; i < 128 && entries; ++i) {
            // Joins two bytes, low byte first; the shift binds tighter than the OR, so bytes 0x41
            // 0x00 give 'A' and 0x34 0x12 give 0x1234.
            wchar_t c = static_cast<wchar_t>(entries[2 + 2 * i] | entries[3 + 2 * i] << 8);
            if (!c) break;
            text += c;
        }
        m_f.Say("general.SendMessagesToPrograms %d %s", count, Narrow(text.c_str()).c_str());
    }
    // Logs the first given value and both ends of a block of 16 values, enough to notice a shifted
    // or short copy. Neither pointer may be null, and values must hold at least 16 entries.
    void SendStatusToPrograms(const int32_t* given, const int32_t* values) override {
        m_f.Say("general.SendStatusToPrograms %d %d %d", given[0], values[0], values[15]);
    }
    void NotifyLampState(int32_t value) override { m_f.Say("general.NotifyLampState 0x%x", value); }
    void OnLampChanged() override { m_f.Say("general.OnLampChanged"); }
    void NotifyUserLevel(int32_t level) override { m_f.Say("general.NotifyUserLevel %d", level); }

private:
    FakeLayoutComponents& m_f;
};

// The objects behind the roles: the windows, made first and destroyed last, and one fake per role.
struct FakeGeneralArea {
    // The roles read the handles from the factory at call time, so they can be constructed before
    // this body makes the windows. The manager's window has to come first because it is the parent
    // of the content window.
    FakeGeneralArea(FakeLayoutComponents& f, HWND parent) : fakes(f) {
        f.generalWindow = fake::MakeChild(parent, L"Multi Manager", true);
        f.contentWindow = fake::MakeChild(f.generalWindow, L"Multi Window", true);
    }
    // The log line comes before the windows go, so it marks the start of the teardown. The child
    // is destroyed before its parent, since destroying the parent would take the child with it.
    ~FakeGeneralArea() {
        fakes.Say("general.Destroy");
        fake::DestroyIf(fakes.contentWindow);
        fake::DestroyIf(fakes.generalWindow);
    }
    // Must stay the first member: members are initialised in declaration order, and the role
    // initialisers below all use this reference.
    FakeLayoutComponents& fakes;
    FakeAreaScreen screen{fakes};
    FakeAreaFocus focus{fakes};
    FakeActiveSlot slot{fakes};
    FakeAreaRecords records{fakes};
    FakeDataStore store{fakes};
    FakeAreaInput input{fakes};
    FakeInstructions instructions{fakes};
    FakeAreaTouch touch{fakes};
    FakeAreaFonts fonts{fakes};
    FakeAreaDialogs dialogs{fakes};
    FakeAreaPrograms programs{fakes};
};

} // namespace

// The set's first entry shares ownership of the whole area, while the others are plain pointers to
// its members. They stay valid only as long as a copy of that owner exists; when the last one
// goes, the destructor logs general.Destroy and removes the windows.
GeneralAreaRoleSet MakeFakeGeneralArea(FakeLayoutComponents& fakes, HWND parent) {
    auto area = std::make_shared<FakeGeneralArea>(fakes, parent);
    return {area,         &area->screen,       &area->focus, &area->slot,  &area->records, &area->store,
            &area->input, &area->instructions, &area->touch, &area->fonts, &area->dialogs, &area->programs};
}
