/*
 * Wraps the concrete message, status, error and alert windows in the interfaces through which the
 * layout window drives them. Each wrapper holds its window object by value, so deleting the
 * wrapper also ends that object, and most calls pass straight through. The status and message
 * wrappers do their setup in the constructor and are ready once made. The alert needs a second
 * step that can fail, so its create function hands out either a finished dialog or null.
 */
#include "VpxMain/layout/MessageComponents.h"

#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/messagearea/CAlertDlg.h"
#include "VpxMain/messagearea/CErrorDlg.h"
#include "VpxMain/messagearea/CMessageArea.h"
#include "VpxMain/messagearea/CStatusArea.h"
#include "VpxMain/messagearea/portable/MessageRecords.h"
#include "VpxMain/messagearea/portable/StatusTables.h"
#include "VpxMain/res/InputResource.h"
#include "VpxMain/res/MessageResource.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/PanelProperties.h"

#include <memory>

namespace {

// The constructor fills the strip from the static tables: items first, then their icons, then the
// enabled flags and starting values. The layout is calculated last, when all of these are in
// place.
class LayoutStatusArea final : public ILayoutStatusArea {
public:
    explicit LayoutStatusArea(CLayoutMng& layout) : m_area(&layout) {
        m_area.InitProperties();
        // Zeroed first, so a kind that the item table does not name stays disabled.
        int32_t enabled[kStatusKinds] = {};
        for (const StatusItemDef& item : StatusItemOrder()) m_area.AddItem(item.kind, item.width);
        // The table ends at the row whose kind is -1. Every other kind is used directly as an
        // index and so must lie from 0 to kStatusKinds - 1.
        for (const StatusItemDef* row = StatusItemTable(); row->kind != -1; ++row) enabled[row->kind] = 1;
        for (const StatusIconDef* row = StatusIconTable(); row->kind != -1; ++row)
            m_area.AddItemIcon(row->kind, row->iconId, row->value);
        m_area.SetItemsEnabled(enabled);
        // Every kind starts at -1 and keeps it until a SetValue call replaces it.
        for (int kind = 0; kind < kStatusKinds; ++kind) m_area.SetValue(kind, -1);
        m_area.RecalcLayout();
    }
    void ShowArea(int show) override { m_area.ShowArea(show); }
    void RefreshIcons() override { m_area.RefreshIcons(); }
    void RecalcLayout() override { m_area.RecalcLayout(); }
    int32_t GetValue(int kind) override { return m_area.GetValue(kind); }
    void Update() override { m_area.UpdateWindow(); }
    void SetItemsEnabled(const int32_t* enabled) override { m_area.SetItemsEnabled(enabled); }
    void SetValue(int kind, int32_t value) override { m_area.SetValue(kind, value); }
    void ArrangeItems() override { m_area.ArrangeItems(); }
    void SetProperty(int id, int32_t value) override { m_area.SetProperty(id, value); }
    int32_t GetProperty(int id) override { return m_area.GetProperty(id); }

private:
    CStatusArea m_area;
};

// Construction gives the area its background, panels and icon but no texts. SetLanguage completes
// it and can be called again at each language change.
class LayoutMessageArea final : public ILayoutMessageArea {
public:
    LayoutMessageArea(CLayoutMng& layout, CDC* background, int width, int height)
        : m_area(&layout, width, height) {
        // The area is handed the caller's background DC; this wrapper neither copies nor releases
        // it.
        m_area.SetBackgroundSource(background, width, height);
        m_area.InitPanels();
        m_area.SetProperty(MSGAREA_PROP_MORE_ICON, kMoreMessagesIcon);
        // No face and no Help/Close captions yet: the controller's language order brings both.
        m_area.RecalcLayout();
    }
    // The face and both captions are replaced before the single layout pass at the end, so that
    // pass works with the new texts and not with a mix of old and new.
    void SetLanguage(const wchar_t* face) override {
        CQvLanguage language;
        m_area.SetFontName(face);
        m_area.SetButtonText(MSGLIST_PROP_HELP_CAPTION, language.GetLanguageText(IDS_MESSAGE_HELP));
        m_area.SetButtonText(MSGLIST_PROP_CLOSE_CAPTION, language.GetLanguageText(IDS_MESSAGE_CLOSE));
        m_area.RecalcLayout();
    }
    void Activate() override { m_area.Activate(1); }
    void Deactivate() override { m_area.Deactivate(); }
    int32_t GetProperty(int id) override { return m_area.GetProperty(id); }
    void SetProperty(int id, int32_t value) override { m_area.SetProperty(id, value); }
    void RemoveAllMessages() override { m_area.RemoveAllMessages(); }
    void AddMessage(const wchar_t* text, int icon, int command, int key) override {
        m_area.AddMessage(text, icon, command, key);
    }
    void SetMessageData(const uint8_t* block, int key, int length) override {
        m_area.SetMessageData(block, key, length);
    }
    void UpdateMessages() override { m_area.UpdateMessages(); }
    void ShowArea() override { m_area.ShowArea(); }

private:
    CMessageArea m_area;
};

// Pure forwarding: the results of Open and IsWindow come unchanged from the dialog, and the
// wrapper adds no state or checks.
class LayoutErrorDialog final : public ILayoutErrorDialog {
public:
    explicit LayoutErrorDialog(CLayoutMng& layout) : m_dialog(&layout) {}
    int Open(const uint8_t* record) override { return m_dialog.Open(record); }
    void Close() override { m_dialog.Close(); }
    void SetErrorData(const uint8_t* record) override { m_dialog.SetErrorData(record); }
    void FocusOkButton() override { m_dialog.FocusOkButton(); }
    bool IsWindow() override { return m_dialog.IsWindow(); }

private:
    CErrorDlg m_dialog;
};

} // namespace

ILayoutStatusArea* CreateBuiltInStatusArea(CLayoutMng& layout) { return new LayoutStatusArea(layout); }

ILayoutMessageArea* CreateBuiltInMessageArea(CLayoutMng& layout, CDC* background, int width, int height) {
    return new LayoutMessageArea(layout, background, width, height);
}

ILayoutErrorDialog* CreateBuiltInErrorDialog(CLayoutMng& layout) { return new LayoutErrorDialog(layout); }

namespace {

// Construction only ties the alert to the layout window; the dialog's window appears with Create.
// The methods that work on the window are therefore meant for an object whose Create has
// succeeded.
class LayoutAlertDialog final : public ILayoutAlertDialog {
public:
    // The layout's window handle is read here once, so the layout window must already exist when
    // the alert is made.
    explicit LayoutAlertDialog(CLayoutMng& layout) : m_alert(&layout, layout.LinkViewsOf().modeSwitch) {
        m_alert.SetOwner(layout.m_hWnd);
    }
    ~LayoutAlertDialog() override {
        // The window is destroyed while the dialog object is still whole, before the member's own
        // destructor runs. The handle is null when Create failed or the window has already gone,
        // and then there is nothing to destroy.
        if (m_alert.m_hWnd) m_alert.DestroyWindow();
    }
    bool Create(CLayoutMng& layout) { return m_alert.Create(IDD_INPUT_CONFIRM, &layout); }
    HWND GetWindow() override { return m_alert.m_hWnd; }
    void SetDialogFont(HFONT font) override { m_alert.SetDialogFont(font); }
    void SetItemText(int item, int textId) override { m_alert.SetItemText(item, textId); }
    void CenterButton1() override { m_alert.CenterButton1(); }
    void Show() override {
        // The dialog is laid out and shown before it takes the focus, since a hidden window is no
        // useful target for the keyboard.
        m_alert.RecalcLayout(SW_SHOW);
        m_alert.SetFocus();
    }

private:
    CAlertDlg m_alert;
};

} // namespace

ILayoutAlertDialog* CreateBuiltInAlertDialog(CLayoutMng& layout) {
    auto alert = std::make_unique<LayoutAlertDialog>(layout);
    // On success the caller takes ownership through release. On failure the unique_ptr still owns
    // the wrapper and deletes it, so null leaves nothing behind.
    return alert->Create(layout) ? alert.release() : nullptr;
}
