/*
 * Supplies the layout window with components that record their calls instead of drawing, or with
 * real ones where a test asks for them. The Create methods consult the make and real switches at
 * the moment of the call, so a test must set these before the layout window creates its
 * components. The fakes write to the factory's single log through Say, which keeps calls to
 * different components in the order they happened, and CallsOf and Called search that log. Presets
 * and some remembered state sit in the shared answers, so the factory must outlive its fakes, some
 * of which still log while being destroyed.
 */
#include "tests/VpxMain/layout/FakeLayoutComponents.h"

#include "tests/VpxMain/layout/FakeGeneralArea.h"

#include "VpxMain/layout/CMainMenuArea.h"
#include "VpxMain/layout/CPullDownArea.h"
#include "ui/base/portable/PanelProperties.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace fake {

// STATIC is a window class the system provides, so nothing has to be registered. WS_CHILD requires
// a valid parent, and the 10 by 10 size at the origin is just a placeholder. With visible set, the
// window still counts as visible to IsWindowVisible only if its ancestors are visible too. A
// failed creation returns null.
HWND MakeChild(HWND parent, const wchar_t* title, bool visible) {
    return ::CreateWindowExW(0, L"STATIC", title, WS_CHILD | (visible ? WS_VISIBLE : 0), 0, 0, 10, 10, parent,
                             nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

// Destroying a parent also destroys its children, so a handle kept here may already be dead;
// IsWindow catches that. The handle is taken by reference and cleared, which makes a second call
// harmless.
void DestroyIf(HWND& window) {
    if (window && ::IsWindow(window)) ::DestroyWindow(window);
    window = nullptr;
}

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; text && *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

// Reads the 16-bit code from bytes 2 and 3, low byte first: 0x00 0x02 gives 0x200. A null record
// gives 0, so callers can log without checking first.
unsigned CodeOf(const uint8_t* record) {
    return record ? static_cast<unsigned>(record[2] | record[3] << 8) : 0;
}

} // namespace fake

namespace {

using fake::DestroyIf;
using fake::MakeChild;
using fake::Narrow;

class FakeMainMenu : public ILayoutMainMenu {
public:
    explicit FakeMainMenu(FakeLayoutComponents& f) : m_f(f) {}
    // Logs its own end, so that a test can check when the menu is deleted relative to other calls.
    // The factory has to be alive at that point.
    ~FakeMainMenu() override { m_f.Say("main.Destroy"); }
    void Activate() override { m_f.Say("main.Activate"); }
    void Deactivate() override { m_f.Say("main.Deactivate"); }
    void Show(int show) override { m_f.Say("main.Show %d", show); }
    // Recognises 101 as the top and 104 as the width; any other id gets the menu height, including
    // ids a caller did not mean as a height. SetProperty only logs, so a value set there is not
    // read back here.
    int32_t GetProperty(int id) override {
        return id == 101 ? m_f.answers.menuTop : id == 104 ? m_f.answers.menuWidth : m_f.answers.menuHeight;
    }
    // The lock is granted whatever the value, and no lock state is kept.
    bool Lock(uint32_t value) override {
        m_f.Say("main.Lock %u", value);
        return true;
    }
    // Leaves no log line, so a test cannot tell from the log whether it was called.
    void Update() override {}
    void SetProperty(int id, int32_t value) override { m_f.Say("main.SetProperty %d %d", id, value); }
    void SetSubMenuProperty(int id, int32_t value) override {
        m_f.Say("main.SetSubMenuProperty %d %d", id, value);
    }
    void SetFontName(const wchar_t* face) override { m_f.Say("main.SetFontName %s", Narrow(face).c_str()); }
    // Reports success for any item, and stores none of it; the caption appears in the log in its
    // narrowed form.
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
    // Only Show changes what IsShown answers. Activate, Deactivate and Reset are logged but leave
    // the shown state as it was.
    void Show(int show) override {
        m_f.Say("pulldown.Show %d", show);
        m_shown = show != 0;
    }
    bool IsShown() override { return m_shown; }
    void Reset() override { m_f.Say("pulldown.Reset"); }
    void ApplyButtonSize() override { m_f.Say("pulldown.ApplyButtonSize"); }
    void Refresh() override { m_f.Say("pulldown.Refresh"); }
    void Update() override {}
    int SetTopItem(int index, const wchar_t* caption) override {
        m_f.Say("pulldown.SetTopItem %d [%s]", index, Narrow(caption).c_str());
        // Keeps the highest index seen, not the number of calls: setting items 1, 3 and 2 gives 3,
        // and setting item 3 twice still gives 3. This is right as an item count when indexes
        // start at 1. Reset does not lower it.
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
    // Only the item count is known here; -1 answers every other id, even one passed to SetProperty
    // earlier.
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
    bool m_shown = false;
};

class FakeStatusArea : public ILayoutStatusArea {
public:
    explicit FakeStatusArea(FakeLayoutComponents& f) : m_f(f) {}
    // How many items the last SetItemsEnabled call turned on, which GetProperty reports under id
    // 115. It is 0 until the first such call, and ShowArea does not touch it.
    int32_t m_shown = 0;
    void ShowArea(int show) override { m_f.Say("status.ShowArea %d", show); }
    void RefreshIcons() override {}
    void RecalcLayout() override {}
    // Gives each kind its own value, such as 105 for kind 5, so a caller that mixes up two kinds
    // gets a visibly different number. SetValue does not change it.
    int32_t GetValue(int kind) override { return 100 + kind; }
    void Update() override {}
    // Folds the 16 flags into one hex number for the log, bit n standing for kind n, and counts
    // them for GetProperty. With only kinds 0 and 3 enabled, the log shows 0x9 and the count is 2.
    // Any nonzero flag counts as enabled. The array must have at least 16 entries and must not be
    // null.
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

class FakeMessageArea : public ILayoutMessageArea {
public:
    explicit FakeMessageArea(FakeLayoutComponents& f) : m_f(f) {}
    void Activate() override { m_f.Say("message.Activate"); }
    void Deactivate() override { m_f.Say("message.Deactivate"); }
    // The id is ignored, so whatever property is asked for, the answer is the test's
    // activeMessages. Adding or removing messages does not change that number.
    int32_t GetProperty(int) override { return m_f.answers.activeMessages; }
    void SetProperty(int id, int32_t value) override { m_f.Say("message.SetProperty %d %d", id, value); }
    void RemoveAllMessages() override { m_f.Say("message.RemoveAllMessages"); }
    void AddMessage(const wchar_t* text, int icon, int command, int key) override {
        m_f.Say("message.AddMessage %s %d %d %d", Narrow(text).c_str(), icon, command, key);
    }
    // Only the key and the length are logged; the data pointer is never read, so a test may pass
    // null.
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
    // The type becomes part of the log prefix, as in launcher1.Show, which keeps the lines of two
    // launchers apart in the shared log.
    FakeLauncher(FakeLayoutComponents& f, int type) : m_f(f), m_type(type) {}
    void SetItemState(int button, int state) override {
        // Remembers states for buttons 0 to 7. A call for any other button is still logged but
        // stores nothing, and GetItemState answers 0 for it.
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
    // LONG is a long on Windows, hence %ld for the rectangle's sides; they are logged as left,
    // top, right and bottom, not as a size.
    void Layout(const RECT& r) override {
        m_f.Say("launcher%d.Layout %ld %ld %ld %ld", m_type, r.left, r.top, r.right, r.bottom);
    }
    void Show() override { m_f.Say("launcher%d.Show", m_type); }
    void Update() override { m_f.Say("launcher%d.Update", m_type); }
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
    // Turns true with the first AddTab and stays so for the life of the fake, because ClearTab is
    // only logged.
    bool HasTabs() override { return m_tabs; }
    void AddTab(int tab, int id, const wchar_t* caption, int value) override {
        m_tabs = true;
        m_f.Say("simple.AddTab %d %d %s %d", tab, id, Narrow(caption).c_str(), value);
    }
    // The two unnamed numbers are left out of the log, so a test cannot check them there; the last
    // value is logged.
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
    // The window starts hidden and its handle is kept in the factory rather than in the panel, so
    // tests can look at the window directly. There is one such slot, so a second panel created
    // while the first lives would overwrite its handle.
    FakeIfPanel(FakeLayoutComponents& f, HWND parent) : m_f(f) {
        f.panelWindow = MakeChild(parent, L"Interface Panel", false);
    }
    // The layout window is the parent and may already have taken this window down with it;
    // DestroyIf copes with that and clears the factory's handle.
    ~FakeIfPanel() override { DestroyIf(m_f.panelWindow); }
    HWND GetWindow() override { return m_f.panelWindow; }
    void Activate() override { m_f.Say("panel.Activate"); }
    void Deactivate() override { m_f.Say("panel.Deactivate"); }
    void CancelValueInput() override { m_f.Say("panel.CancelValueInput"); }
    int GetOwnerNo() override { return m_f.answers.panelOwnerNo; }
    void DrawTitle() override { m_f.Say("panel.DrawTitle"); }
    void Redraw(int flag) override { m_f.Say("panel.Redraw %d", flag); }
    // Records the window number as the owner, which GetOwnerNo then reports, even when the command
    // hides the panel. Any command other than SW_HIDE is reduced to a plain SW_SHOW for the real
    // window, while the log keeps the original command. Height and top are logged but not applied.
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
    // The preset result is independent of IsValueInputOpen: ending an input does not close it in
    // the answers, so a test that needs this has to change panelValueInputOpen itself.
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
    // Logs only whether a record came with the call: "error.Open record" for a pointer,
    // "error.Open held" for null. The contents are not examined, and opening does not change what
    // IsWindow answers.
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
    // The log line lets a test see that the dialog was really deleted, as there is no window whose
    // disappearance could show it.
    ~FakeAlertDialog() override { m_f.Say("alert.Destroy"); }
    HWND GetWindow() override { return nullptr; }
    // A font handle differs from run to run, so the log says only whether there was one.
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

// Mimics a manager whose program is running: IsProgramVisible and HasProgramWindow are true from
// the start, before any application is started. The kind is part of the log prefix, so several
// managers can share one log.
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
        // Only this call sets the text that GetProgramText returns; StartApplication logs its name
        // and leaves the text alone.
        m_text = path;
        m_f.Say("external%d.StartLinkedApplication %s", m_kind,
                std::string(path.begin(), path.end()).c_str());
        return 1;
    }
    int StartApplication(std::u16string_view, const std::u16string& name) override {
        m_f.Say("external%d.StartApplication %s", m_kind, std::string(name.begin(), name.end()).c_str());
        return 1;
    }
    // Returns a reference to the member, so it changes with the next StartLinkedApplication and
    // ends with this object. It is empty until a linked application has been started.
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

// Formats one call into a line of the log. The compiler cannot be relied on to check the
// arguments, so their types must match the format, and %s needs a narrow string, which is why wide
// texts pass through Narrow first.
void FakeLayoutComponents::Say(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    // Cuts the line at 511 characters plus the terminating zero instead of overrunning the buffer.
    // A test that expects a longer line would have to compare with the shortened form.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    calls.emplace_back(line);
    // The optional sink runs after the line is stored, so a callback that looks into calls already
    // finds it there. It gets the same, possibly shortened, text.
    if (sink) sink(line);
}

// Picks the lines that begin with the prefix, in call order, as copies that later calls do not
// affect. For example, "pulldown.Show" finds "pulldown.Show 1", while "pulldown.Set" gathers
// several methods at once. An empty prefix returns the whole log.
std::vector<std::string> FakeLayoutComponents::CallsOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0) out.push_back(call);
    return out;
}

// Compares whole lines, arguments included: "main.Show 1" is not found by "main.Show". Use CallsOf
// where the arguments do not matter.
bool FakeLayoutComponents::Called(const std::string& line) const {
    for (const std::string& call : calls)
        if (call == line) return true;
    return false;
}

// Switching the area off wins over asking for the real one, and null then tells the layout window
// that there is no menu. Otherwise the object comes from new and nothing here keeps its pointer,
// so it is the caller's to delete. Only the fake logs its creation, noting whether a background
// was passed.
ILayoutMainMenu* FakeLayoutComponents::CreateMainMenu(CLayoutMng& layout, CDC* background, int width,
                                                      int height) {
    if (!makeAreas[0]) return nullptr;
    if (realMainMenu) return new CMainMenuArea(layout, background, width, height);
    Say("main.Create %s", background ? "background" : "none");
    return new FakeMainMenu(*this);
}

// Follows the same order as the main menu, with slot 1 as its switch, but logs no creation line,
// so a test sees the pulldown only from its first call on.
ILayoutPulldown* FakeLayoutComponents::CreatePulldown(CLayoutMng& layout, CDC* background, int width,
                                                      int height) {
    if (!makeAreas[1]) return nullptr;
    if (realPulldown) return new CPullDownArea(layout, background, width, height);
    return new FakePulldown(*this);
}

// The realMessageComponents switch covers the status area, the message area and the error dialog
// together, so a test cannot mix real and fake ones among these three. Slot 2 still decides
// whether there is a status area at all.
ILayoutStatusArea* FakeLayoutComponents::CreateStatusArea(CLayoutMng& layout) {
    if (realMessageComponents)
        return makeAreas[2] ? BuiltInLayoutComponents().CreateStatusArea(layout) : nullptr;
    return makeAreas[2] ? new FakeStatusArea(*this) : nullptr;
}

// The real area is chosen before slot 3 is looked at, so makeAreas[3] matters only for the fake.
// With that slot off, the result is an empty role set rather than a null pointer. The fake's
// windows become children of the layout window, whose handle must exist by now.
GeneralAreaRoleSet FakeLayoutComponents::CreateGeneralArea(CLayoutMng& layout, CDC* background, int width,
                                                           int height) {
    if (realGeneralArea) return MakeGeneralArea(layout, background, width, height);
    return makeAreas[3] ? MakeFakeGeneralArea(*this, layout.m_hWnd) : GeneralAreaRoleSet{};
}

ILayoutMessageArea* FakeLayoutComponents::CreateMessageArea(CLayoutMng& layout, CDC* background, int width,
                                                            int height) {
    if (realMessageComponents)
        return makeAreas[4] ? BuiltInLayoutComponents().CreateMessageArea(layout, background, width, height)
                            : nullptr;
    return makeAreas[4] ? new FakeMessageArea(*this) : nullptr;
}

ILayoutLauncherMenu* FakeLayoutComponents::CreateLauncherMenu(CLayoutMng& layout, int type) {
    // Two launchers share this method: type 1 is governed by slot 5, and any other type by slot 7.
    // One can thus be left out while the other is made.
    if (!makeAreas[type == 1 ? 5 : 7]) return nullptr;
    if (realLauncher) return BuiltInLayoutComponents().CreateLauncherMenu(layout, type);
    return new FakeLauncher(*this, type);
}

ILayoutSimpleMenu* FakeLayoutComponents::CreateSimpleMenu(CLayoutMng& layout) {
    if (!makeAreas[6]) return nullptr;
    if (realSimpleMenu) return BuiltInLayoutComponents().CreateSimpleMenu(layout);
    return new FakeSimpleMenu(*this);
}

// The rectangle is ignored because the fake panel's window has a fixed size. The creation line is
// logged before the constructor makes the window as a child of the layout window, so that window
// must already exist.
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

// There is no switch to a real dialog here: the choice is between the fake and null.
ILayoutAlertDialog* FakeLayoutComponents::CreateAlertDialog(CLayoutMng&) {
    return makeAlertDialog ? new FakeAlertDialog(*this) : nullptr;
}

// Logs the creation, and the fake logs its destruction, so a test can check the display's whole
// lifetime from the log.
ILayoutTextDisplay* FakeLayoutComponents::CreateTextDisplay(CLayoutMng&) {
    if (!makeTextDisplay) return nullptr;
    Say("text.Create");
    return new FakeTextDisplay(*this);
}

// One switch covers all kinds; the kind only reaches the fake's log prefix, as in
// external2.Activate 1 for kind 2.
ILayoutExternalMng* FakeLayoutComponents::CreateExternalMng(CLayoutMng&, int kind) {
    return makeExternal ? new FakeExternal(*this, kind) : nullptr;
}
