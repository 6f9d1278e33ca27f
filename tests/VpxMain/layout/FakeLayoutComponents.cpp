#include "tests/VpxMain/layout/FakeLayoutComponents.h"

#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/generalarea/portable/CMultiDataMng.h"

#include "VpxMain/layout/CMainMenuArea.h"
#include "VpxMain/layout/CPullDownArea.h"
#include "ui/base/portable/PanelProperties.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

HWND MakeChild(HWND parent, const wchar_t* title, bool visible) {
    return ::CreateWindowExW(0, L"STATIC", title, WS_CHILD | (visible ? WS_VISIBLE : 0), 0, 0, 10, 10, parent,
                             nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

void DestroyIf(HWND& window) {
    if (window && ::IsWindow(window)) ::DestroyWindow(window);
    window = nullptr;
}

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; text && *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

// The code at offset 2 of a record, for the log.
unsigned CodeOf(const uint8_t* record) {
    return record ? static_cast<unsigned>(record[2] | record[3] << 8) : 0;
}

class FakeMainMenu : public ILayoutMainMenu {
public:
    explicit FakeMainMenu(FakeLayoutComponents& f) : m_f(f) {}
    ~FakeMainMenu() override { m_f.Say("main.Destroy"); }
    void Activate() override { m_f.Say("main.Activate"); }
    void Deactivate() override { m_f.Say("main.Deactivate"); }
    void Show(int show) override { m_f.Say("main.Show %d", show); }
    int32_t GetProperty(int id) override {
        return id == 101 ? m_f.answers.menuTop : id == 104 ? m_f.answers.menuWidth : m_f.answers.menuHeight;
    }
    bool Lock(uint32_t value) override {
        m_f.Say("main.Lock %u", value);
        return true;
    }
    void Update() override {}
    void SetProperty(int id, int32_t value) override { m_f.Say("main.SetProperty %d %d", id, value); }
    void SetSubMenuProperty(int id, int32_t value) override {
        m_f.Say("main.SetSubMenuProperty %d %d", id, value);
    }
    void SetFontName(const wchar_t* face) override { m_f.Say("main.SetFontName %s", Narrow(face).c_str()); }
    int SetTopItem(int item, int icon, int selectedIcon, const wchar_t* caption, int slot) override {
        m_f.Say("main.SetTopItem %d %d %d %s %d", item, icon, selectedIcon, Narrow(caption).c_str(), slot);
        return 1;
    }
    void ResetTopItems() override { m_f.Say("main.ResetTopItems"); }
    void ShowTopItem(int item) override { m_f.Say("main.ShowTopItem %d", item); }
    void Refresh(int subMenusToo) override { m_f.Say("main.Refresh %d", subMenusToo); }
    int SetSubItem(int topItem, int item, int data, int icon, const wchar_t* caption, int slot) override {
        m_f.Say("main.SetSubItem %d %d %d %d %s %d", topItem, item, data, icon, Narrow(caption).c_str(),
                slot);
        return 1;
    }
    void ResetSubItems(int topItem) override { m_f.Say("main.ResetSubItems %d", topItem); }
    void ShowSubItem(int topItem, int item) override { m_f.Say("main.ShowSubItem %d %d", topItem, item); }
    void LayoutSubMenu(int topItem) override { m_f.Say("main.LayoutSubMenu %d", topItem); }
    void ApplyButtonSize() override { m_f.Say("main.ApplyButtonSize"); }
    void DestroySubMenus() override { m_f.Say("main.DestroySubMenus"); }
    HWND GetPanelWindow() override { return nullptr; }

private:
    FakeLayoutComponents& m_f;
};

class FakePulldown : public ILayoutPulldown {
public:
    explicit FakePulldown(FakeLayoutComponents& f) : m_f(f) {}
    void Activate(int activate) override { m_f.Say("pulldown.Activate %d", activate); }
    void Deactivate() override { m_f.Say("pulldown.Deactivate"); }
    void Show(int show) override { m_f.Say("pulldown.Show %d", show); }
    void Reset() override { m_f.Say("pulldown.Reset"); }
    void ApplyButtonSize() override { m_f.Say("pulldown.ApplyButtonSize"); }
    void Refresh() override { m_f.Say("pulldown.Refresh"); }
    void Update() override {}
    int SetTopItem(int index, const wchar_t* caption) override {
        m_f.Say("pulldown.SetTopItem %d [%s]", index, Narrow(caption).c_str());
        m_items = std::max(m_items, index);
        return 1;
    }
    int SetSubItem(int index, int position, int icon, const wchar_t* caption) override {
        m_f.Say("pulldown.SetSubItem %d %d %d [%s]", index, position, icon, Narrow(caption).c_str());
        return 1;
    }
    void ResetSubItems() override { m_f.Say("pulldown.ResetSubItems"); }
    void LayoutSubMenus() override { m_f.Say("pulldown.LayoutSubMenus"); }
    int OpenSubMenu(int index) override {
        m_f.Say("pulldown.OpenSubMenu %d", index);
        return 1;
    }
    void SetProperty(int id, int32_t value) override { m_f.Say("pulldown.SetProperty %d %d", id, value); }
    int32_t GetProperty(int id) override { return id == PULLDOWN_PROP_ITEM_COUNT ? m_items : -1; }
    void SetSubMenuProperty(int id, int32_t value) override {
        m_f.Say("pulldown.SetSubMenuProperty %d %d", id, value);
    }
    void SetFontName(const wchar_t* face) override {
        m_f.Say("pulldown.SetFontName %s", Narrow(face).c_str());
    }

private:
    FakeLayoutComponents& m_f;
    int m_items = 0;
};

class FakeStatusArea : public ILayoutStatusArea {
public:
    explicit FakeStatusArea(FakeLayoutComponents& f) : m_f(f) {}
    int32_t m_shown = 0;
    void ShowArea(int show) override { m_f.Say("status.ShowArea %d", show); }
    void RefreshIcons() override {}
    void RecalcLayout() override {}
    int32_t GetValue(int kind) override { return 100 + kind; }
    void Update() override {}
    void SetItemsEnabled(const int32_t* enabled) override {
        unsigned bits = 0;
        for (int kind = 0; kind < 16; ++kind) bits |= enabled[kind] ? 1u << kind : 0u;
        m_shown = 0;
        for (int kind = 0; kind < 16; ++kind) m_shown += enabled[kind] ? 1 : 0;
        m_f.Say("status.SetItemsEnabled 0x%x", bits);
    }
    void SetValue(int, int32_t) override {}
    void ArrangeItems() override { m_f.Say("status.ArrangeItems"); }
    void SetProperty(int id, int32_t value) override { m_f.Say("status.SetProperty %d %d", id, value); }
    int32_t GetProperty(int id) override { return id == 115 ? m_shown : -1; }

private:
    FakeLayoutComponents& m_f;
};

class FakeGeneralArea : public ILayoutGeneralArea {
public:
    FakeGeneralArea(FakeLayoutComponents& f, HWND parent) : m_f(f) {
        f.generalWindow = MakeChild(parent, L"Multi Manager", true);
        f.contentWindow = MakeChild(f.generalWindow, L"Multi Window", true);
    }
    ~FakeGeneralArea() override {
        m_f.Say("general.Destroy");
        DestroyIf(m_f.contentWindow);
        DestroyIf(m_f.generalWindow);
    }
    HWND GetWindow() override { return m_f.generalWindow; }
    int EnterArea(uint16_t word) override {
        m_f.Say("general.EnterArea 0x%x", word);
        return 0;
    }
    int LeaveArea(uint16_t word) override {
        m_f.Say("general.LeaveArea 0x%x", word);
        return m_f.answers.leaveRefusal;
    }
    int GetActiveKeyMask() override { return m_f.answers.activeKeyMask; }
    HWND GetActiveContentWnd() override { return m_f.answers.liveContent ? m_f.contentWindow : nullptr; }
    int GetActiveContentKind() override { return m_f.answers.contentKind; }
    HWND GetActivePopup() override { return nullptr; }
    HWND GetOpenInputWindow() override { return nullptr; }
    HWND GetMatrixStatic() override { return nullptr; }
    int32_t GetAreaWidth() override { return m_f.answers.areaWidth; }
    int32_t GetActiveCellHeight() override { return m_f.answers.activeCellHeight; }
    void SetAreaGeometry(int left, int top, int width, int height) override {
        m_f.answers.areaWidth = width;
        m_f.Say("general.SetAreaGeometry %d %d %d %d", left, top, width, height);
    }
    void UpdateLayout() override { m_f.Say("general.UpdateLayout"); }
    void ShowManager() override {
        ::ShowWindow(m_f.generalWindow, SW_SHOW);
        m_f.Say("general.ShowManager");
    }
    void SetLayoutPattern(uint32_t pattern) override { m_f.Say("general.SetLayoutPattern %u", pattern); }
    void SetSlotFont(int slot, int size, int bold) override {
        m_f.Say("general.SetSlotFont %d %d %d", slot, size, bold);
    }
    void CreateKindBuffers() override { m_f.Say("general.CreateKindBuffers"); }
    void InitDataStore() override { m_f.Say("general.InitDataStore"); }
    void FreeDataStore() override { m_f.Say("general.FreeDataStore"); }
    void GeneralAreaCommand(uint16_t code, const uint8_t* record) override {
        m_f.Say("general.Command 0x%x 0x%x", code, CodeOf(record));
        // The real area's data store decodes the update parameters, which the layout window reads back.
        if (code == VPX_UPDATE_PRM_CODE) CMultiDataMng().StoreCommand(code, record, RecordView::kSlotSize);
    }
    int StartAreaProgram(const uint8_t* record) override {
        RecordView r(record);
        m_f.Say("general.StartAreaProgram %d %d %d", r.U8(8), r.U8(10), r.U8(11));
        return m_f.answers.startAreaProgram;
    }
    int SetActiveArea(const uint8_t* record) override {
        m_f.Say("general.SetActiveArea %u", record ? record[9] : 0u);
        return m_f.answers.setActiveArea;
    }
    void PassInputData(const uint8_t*) override { m_f.Say("general.PassInputData"); }
    void ShowStateMessage(const uint8_t*) override { m_f.Say("general.ShowStateMessage"); }
    void SetButtonInfo(const uint8_t*) override { m_f.Say("general.SetButtonInfo"); }
    void SetButtonMode(int mode) override { m_f.Say("general.SetButtonMode %d", mode); }
    void SendLadderMonitorData(const uint8_t*) override { m_f.Say("general.SendLadderMonitorData"); }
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
    void OnInstructionRequest(const uint8_t*, uint16_t code) override {
        m_f.Say("general.OnInstructionRequest 0x%x", code);
    }
    bool IsInstMenuActive() override { return false; }
    int IsSelectMenuOpen() override { return 0; }
    int GetActiveFontSize() override { return m_f.answers.activeFontSize; }
    int GetActiveFontBold() override { return m_f.answers.activeFontBold; }
    void ResetFonts() override { m_f.Say("general.ResetFonts"); }
    void SetAreaFocus(int flag) override { m_f.Say("general.SetAreaFocus %d", flag); }
    void AddFlags(uint32_t flags) override { m_f.Say("general.AddFlags 0x%x", flags); }
    int HasHostedProgram() override { return m_f.answers.hostedProgram; }
    void SendMessagesToPrograms(int count, const uint8_t* entries) override {
        std::wstring text;
        for (int i = 0; i < 128 && entries; ++i) {
            wchar_t c = static_cast<wchar_t>(entries[2 + 2 * i] | entries[3 + 2 * i] << 8);
            if (!c) break;
            text += c;
        }
        m_f.Say("general.SendMessagesToPrograms %d %s", count, Narrow(text.c_str()).c_str());
    }
    void SendStatusToPrograms(const int32_t* given, const int32_t* values) override {
        m_f.Say("general.SendStatusToPrograms %d %d %d", given[0], values[0], values[15]);
    }
    void NotifyLampState(int32_t value) override { m_f.Say("general.NotifyLampState 0x%x", value); }
    void OnLampChanged() override { m_f.Say("general.OnLampChanged"); }
    void OnTouchDown(HWND, int x, int y) override { m_f.Say("general.OnTouchDown %d %d", x, y); }
    void OnTouchUp(int x, int y, int flag) override { m_f.Say("general.OnTouchUp %d %d %d", x, y, flag); }
    void CancelTouchInput() override { m_f.Say("general.CancelTouchInput"); }
    void CancelTouchGesture() override { m_f.Say("general.CancelTouchGesture"); }
    void NotifyUserLevel(int32_t level) override { m_f.Say("general.NotifyUserLevel %d", level); }
    void CloseActivePopup() override { m_f.Say("general.CloseActivePopup"); }
    void PlaceInstMenu(int32_t width, int32_t height, int32_t subWidth, int32_t subHeight, int32_t font,
                       int32_t bold) override {
        m_f.Say("general.PlaceInstMenu %d %d %d %d %d %d", width, height, subWidth, subHeight, font, bold);
    }
    void OnLanguageChanged(const wchar_t* face) override {
        m_f.Say("general.OnLanguageChanged %s", Narrow(face).c_str());
    }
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

class FakeMessageArea : public ILayoutMessageArea {
public:
    explicit FakeMessageArea(FakeLayoutComponents& f) : m_f(f) {}
    void Activate() override { m_f.Say("message.Activate"); }
    void Deactivate() override { m_f.Say("message.Deactivate"); }
    int32_t GetProperty(int) override { return m_f.answers.activeMessages; }
    void SetProperty(int id, int32_t value) override { m_f.Say("message.SetProperty %d %d", id, value); }
    void RemoveAllMessages() override { m_f.Say("message.RemoveAllMessages"); }
    void AddMessage(const wchar_t* text, int icon, int command, int key) override {
        m_f.Say("message.AddMessage %s %d %d %d", Narrow(text).c_str(), icon, command, key);
    }
    void SetMessageData(const uint8_t*, int key, int length) override {
        m_f.Say("message.SetMessageData %d %d", key, length);
    }
    void UpdateMessages() override { m_f.Say("message.UpdateMessages"); }
    void ShowArea() override {}
    void SetLanguage(const wchar_t* face) override {
        m_f.Say("message.SetLanguage %s", Narrow(face).c_str());
    }

private:
    FakeLayoutComponents& m_f;
};

class FakeLauncher : public ILayoutLauncherMenu {
public:
    FakeLauncher(FakeLayoutComponents& f, int type) : m_f(f), m_type(type) {}
    void SetItemState(int button, int state) override {
        if (button >= 0 && button < 8) m_states[button] = state;
        m_f.Say("launcher%d.SetItemState %d %d", m_type, button, state);
    }
    int GetItemState(int button) override { return button >= 0 && button < 8 ? m_states[button] : 0; }
    void SetItemVisible(int button, int visible) override {
        m_f.Say("launcher%d.SetItemVisible %d %d", m_type, button, visible);
    }
    void EnableItem(int button, int enable) override {
        m_f.Say("launcher%d.EnableItem %d %d", m_type, button, enable);
    }
    void SetItemText(int button, const wchar_t* text) override {
        m_f.Say("launcher%d.SetItemText %d %s", m_type, button, Narrow(text).c_str());
    }
    void SetFont(int size, const wchar_t*, int) override { m_f.Say("launcher%d.SetFont %d", m_type, size); }
    void Layout(const RECT& r) override {
        m_f.Say("launcher%d.Layout %ld %ld %ld %ld", m_type, r.left, r.top, r.right, r.bottom);
    }
    void Show() override { m_f.Say("launcher%d.Show", m_type); }
    void Update() override {}
    void ChangeLanguage(const wchar_t* face) override {
        m_f.Say("launcher%d.ChangeLanguage %s", m_type, Narrow(face).c_str());
    }
    void SetItemBlink(int button, int flag) override {
        m_f.Say("launcher%d.SetItemBlink %d %d", m_type, button, flag);
    }

private:
    FakeLayoutComponents& m_f;
    int m_type;
    int m_states[8] = {};
};

class FakeSimpleMenu : public ILayoutSimpleMenu {
public:
    explicit FakeSimpleMenu(FakeLayoutComponents& f) : m_f(f) {}
    void Activate() override { m_f.Say("simple.Activate"); }
    void Show(int show) override { m_f.Say("simple.Show %d", show); }
    bool HasTabs() override { return m_tabs; }
    void AddTab(int tab, int id, const wchar_t* caption, int value) override {
        m_tabs = true;
        m_f.Say("simple.AddTab %d %d %s %d", tab, id, Narrow(caption).c_str(), value);
    }
    void AddItem(int tab, int item, const wchar_t* text, int, int, int value) override {
        m_f.Say("simple.AddItem %d %d %s %d", tab, item, Narrow(text).c_str(), value);
    }
    void ClearTab(int tab) override { m_f.Say("simple.ClearTab %d", tab); }
    void ShowItem(int tab, int item) override { m_f.Say("simple.ShowItem %d %d", tab, item); }
    void SetAltCaption(int selector) override { m_f.Say("simple.SetAltCaption %d", selector); }
    void Layout() override { m_f.Say("simple.Layout"); }
    void SetLock(int lock) override { m_f.Say("simple.SetLock %d", lock); }
    void SetLanguage(const wchar_t* face) override { m_f.Say("simple.SetLanguage %s", Narrow(face).c_str()); }

private:
    FakeLayoutComponents& m_f;
    bool m_tabs = false;
};

class FakeIfPanel : public ILayoutIfPanel {
public:
    FakeIfPanel(FakeLayoutComponents& f, HWND parent) : m_f(f) {
        f.panelWindow = MakeChild(parent, L"Interface Panel", false);
    }
    ~FakeIfPanel() override { DestroyIf(m_f.panelWindow); }
    HWND GetWindow() override { return m_f.panelWindow; }
    void Activate() override { m_f.Say("panel.Activate"); }
    void Deactivate() override { m_f.Say("panel.Deactivate"); }
    void CancelValueInput() override { m_f.Say("panel.CancelValueInput"); }
    int GetOwnerNo() override { return m_f.answers.panelOwnerNo; }
    void DrawTitle() override { m_f.Say("panel.DrawTitle"); }
    void Redraw(int flag) override { m_f.Say("panel.Redraw %d", flag); }
    void ShowPanel(int command, int height, int top, int window) override {
        m_f.answers.panelOwnerNo = window;
        ::ShowWindow(m_f.panelWindow, command == SW_HIDE ? SW_HIDE : SW_SHOW);
        m_f.Say("panel.ShowPanel %d %d %d %d", command, height, top, window);
    }
    void SetPageEnabled(int on) override { m_f.Say("panel.SetPageEnabled %d", on); }
    void SetItemInfo(const uint8_t*) override { m_f.Say("panel.SetItemInfo"); }
    void SetPageData(const uint8_t*) override { m_f.Say("panel.SetPageData"); }
    void SetGroupNames(const uint8_t*) override { m_f.Say("panel.SetGroupNames"); }
    void SetGroupState(const uint8_t*) override { m_f.Say("panel.SetGroupState"); }
    void SetItemState(const uint8_t*) override { m_f.Say("panel.SetItemState"); }
    void StartValueInput(const uint8_t*) override { m_f.Say("panel.StartValueInput"); }
    int EndValueInput(const uint8_t*) override {
        m_f.Say("panel.EndValueInput");
        return m_f.answers.panelEndValueInput;
    }
    int IsValueInputOpen() override { return m_f.answers.panelValueInputOpen; }
    void ReleaseIfPressed() override { m_f.Say("panel.ReleaseIfPressed"); }
    void PressSelectedItem(int down) override { m_f.Say("panel.PressSelectedItem %d", down); }
    void SetFontName(const wchar_t* face) override { m_f.Say("panel.SetFontName %s", Narrow(face).c_str()); }

private:
    FakeLayoutComponents& m_f;
};

class FakeErrorDialog : public ILayoutErrorDialog {
public:
    explicit FakeErrorDialog(FakeLayoutComponents& f) : m_f(f) {}
    int Open(const uint8_t* record) override {
        m_f.Say("error.Open %s", record ? "record" : "held");
        return 1;
    }
    void Close() override { m_f.Say("error.Close"); }
    void SetErrorData(const uint8_t*) override { m_f.Say("error.SetErrorData"); }
    void FocusOkButton() override { m_f.Say("error.FocusOkButton"); }
    bool IsWindow() override { return m_f.answers.errorDialogIsWindow; }

private:
    FakeLayoutComponents& m_f;
};

class FakeAlertDialog : public ILayoutAlertDialog {
public:
    explicit FakeAlertDialog(FakeLayoutComponents& f) : m_f(f) {}
    ~FakeAlertDialog() override { m_f.Say("alert.Destroy"); }
    HWND GetWindow() override { return nullptr; }
    void SetDialogFont(HFONT font) override { m_f.Say("alert.SetDialogFont %s", font ? "font" : "none"); }
    void SetItemText(int item, int textId) override { m_f.Say("alert.SetItemText %d %d", item, textId); }
    void CenterButton1() override { m_f.Say("alert.CenterButton1"); }
    void Show() override { m_f.Say("alert.Show"); }

private:
    FakeLayoutComponents& m_f;
};

class FakeTextDisplay : public ILayoutTextDisplay {
public:
    explicit FakeTextDisplay(FakeLayoutComponents& f) : m_f(f) {}
    ~FakeTextDisplay() override { m_f.Say("text.Destroy"); }
    void OnTextCommand(uint16_t code, const uint8_t*) override { m_f.Say("text.OnTextCommand 0x%x", code); }

private:
    FakeLayoutComponents& m_f;
};

class FakeExternal : public ILayoutExternalMng {
public:
    FakeExternal(FakeLayoutComponents& f, int kind) : m_f(f), m_kind(kind) {}
    void Activate(int on) override { m_f.Say("external%d.Activate %d", m_kind, on); }
    void SendMessages(int count, const uint8_t*) override {
        m_f.Say("external%d.SendMessages %d", m_kind, count);
    }
    void SetEndPending(int on) override { m_f.Say("external%d.SetEndPending %d", m_kind, on); }
    void CloseKeyboardDlg() override { m_f.Say("external%d.CloseKeyboardDlg", m_kind); }
    bool IsProgramVisible() override { return true; }
    void SendStatus(const int32_t*, const int32_t*) override { m_f.Say("external%d.SendStatus", m_kind); }
    void SendAlarm(int value) override { m_f.Say("external%d.SendAlarm %d", m_kind, value); }
    int StartLinkedApplication(const std::u16string& path) override {
        m_text = path;
        m_f.Say("external%d.StartLinkedApplication %s", m_kind,
                std::string(path.begin(), path.end()).c_str());
        return 1;
    }
    int StartApplication(std::u16string_view, const std::u16string& name) override {
        m_f.Say("external%d.StartApplication %s", m_kind, std::string(name.begin(), name.end()).c_str());
        return 1;
    }
    const std::u16string& GetProgramText() const override { return m_text; }
    HWND GetManagerWindow() const override { return nullptr; }
    bool HasProgramWindow() const override { return true; }
    void SendLanguage(int language) override { m_f.Say("external%d.SendLanguage %d", m_kind, language); }
    void SendVersion(const char16_t*) override { m_f.Say("external%d.SendVersion", m_kind); }

private:
    FakeLayoutComponents& m_f;
    int m_kind;
    std::u16string m_text;
};

} // namespace

FakeLayoutComponents::FakeLayoutComponents() = default;
FakeLayoutComponents::~FakeLayoutComponents() = default;

void FakeLayoutComponents::Say(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    calls.emplace_back(line);
    if (sink) sink(line);
}

std::vector<std::string> FakeLayoutComponents::CallsOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0) out.push_back(call);
    return out;
}

bool FakeLayoutComponents::Called(const std::string& line) const {
    for (const std::string& call : calls)
        if (call == line) return true;
    return false;
}

ILayoutMainMenu* FakeLayoutComponents::CreateMainMenu(CLayoutMng& layout, CDC* background, int width,
                                                      int height) {
    if (!makeAreas[0]) return nullptr;
    if (realMainMenu) return new CMainMenuArea(layout, background, width, height);
    Say("main.Create %s", background ? "background" : "none");
    return new FakeMainMenu(*this);
}

ILayoutPulldown* FakeLayoutComponents::CreatePulldown(CLayoutMng& layout, CDC* background, int width,
                                                      int height) {
    if (!makeAreas[1]) return nullptr;
    if (realPulldown) return new CPullDownArea(layout, background, width, height);
    return new FakePulldown(*this);
}

ILayoutStatusArea* FakeLayoutComponents::CreateStatusArea(CLayoutMng& layout) {
    if (realMessageComponents)
        return makeAreas[2] ? BuiltInLayoutComponents().CreateStatusArea(layout) : nullptr;
    return makeAreas[2] ? new FakeStatusArea(*this) : nullptr;
}

ILayoutGeneralArea* FakeLayoutComponents::CreateGeneralArea(CLayoutMng& layout, CDC* background, int width,
                                                            int height) {
    if (realGeneralArea) return MakeGeneralArea(layout, background, width, height);
    return makeAreas[3] ? new FakeGeneralArea(*this, layout.m_hWnd) : nullptr;
}

ILayoutMessageArea* FakeLayoutComponents::CreateMessageArea(CLayoutMng& layout, CDC* background, int width,
                                                            int height) {
    if (realMessageComponents)
        return makeAreas[4] ? BuiltInLayoutComponents().CreateMessageArea(layout, background, width, height)
                            : nullptr;
    return makeAreas[4] ? new FakeMessageArea(*this) : nullptr;
}

ILayoutLauncherMenu* FakeLayoutComponents::CreateLauncherMenu(CLayoutMng& layout, int type) {
    if (!makeAreas[type == 1 ? 5 : 7]) return nullptr;
    if (realLauncher) return BuiltInLayoutComponents().CreateLauncherMenu(layout, type);
    return new FakeLauncher(*this, type);
}

ILayoutSimpleMenu* FakeLayoutComponents::CreateSimpleMenu(CLayoutMng& layout) {
    if (!makeAreas[6]) return nullptr;
    if (realSimpleMenu) return BuiltInLayoutComponents().CreateSimpleMenu(layout);
    return new FakeSimpleMenu(*this);
}

ILayoutIfPanel* FakeLayoutComponents::CreateIfPanel(CLayoutMng& layout, const RECT&) {
    if (!makeIfPanel) return nullptr;
    Say("panel.Create");
    return new FakeIfPanel(*this, layout.m_hWnd);
}

ILayoutErrorDialog* FakeLayoutComponents::CreateErrorDialog(CLayoutMng& layout) {
    if (realMessageComponents)
        return makeErrorDialog ? BuiltInLayoutComponents().CreateErrorDialog(layout) : nullptr;
    return makeErrorDialog ? new FakeErrorDialog(*this) : nullptr;
}

ILayoutAlertDialog* FakeLayoutComponents::CreateAlertDialog(CLayoutMng&) {
    return makeAlertDialog ? new FakeAlertDialog(*this) : nullptr;
}

ILayoutTextDisplay* FakeLayoutComponents::CreateTextDisplay(CLayoutMng&) {
    if (!makeTextDisplay) return nullptr;
    Say("text.Create");
    return new FakeTextDisplay(*this);
}

ILayoutExternalMng* FakeLayoutComponents::CreateExternalMng(CLayoutMng&, int kind) {
    return makeExternal ? new FakeExternal(*this, kind) : nullptr;
}
