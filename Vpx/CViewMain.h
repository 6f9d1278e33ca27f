// The common base of the launcher's pages: a form view that paints a fixed picture (background, title,
// body texts, the status message) from an off-screen bitmap and places its bitmap buttons from the page
// tables. Each page switch makes a new view, so a page starts from the tables and the document.
#pragma once
#include "Vpx/CBmpCheckButton.h"
#include "Vpx/portable/LauncherPages.h"
#include "classlib/CFormView.h"
#include "classlib/CGdiObject.h"

class CMainFrame;
class CVpxDoc;

class CViewMain : public CFormView {
public:
    using CFormView::CFormView;
    ~CViewMain() override;

    CVpxDoc* GetLauncherDoc() const;
    CMainFrame* GetLauncherFrame() const;
    // Enables or disables every button of the page; enabling moves the focus to the first action
    // button, else to the first top button.
    virtual void EnableButtons(bool enable);

    void OnInitialUpdate() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

    static constexpr int kActionSlots = 4;
    static constexpr int kTopSlots = 2;
    CBmpButton* GetActionSlot(int slot) const { return m_action[slot]; }
    CBmpCheckButton* GetTopSlot(int slot) const { return m_top[slot]; }

protected:
    // Configures the top buttons present and action slot j with the page's button j; slots the page
    // has no button for are emptied.
    void SetupPage(int page);
    void ConfigureButton(CBmpButton& button, const ButtonDescription& description);
    // Takes a button out of the page (hidden).
    void EmptyActionSlot(int slot);
    virtual unsigned BackgroundBitmap() const = 0;
    // Whether hidden buttons of the page may be shown when it is painted.
    virtual bool ShowsButtons() const { return true; }
    void PostPage(int page, LPARAM then = 0) const;

    CBmpButton* m_action[kActionSlots] = {};
    CBmpCheckButton* m_top[kTopSlots] = {};
    CFont m_font;
    CFont m_boldFont;

private:
    CDC m_picture;
    CBitmap m_pictureBitmap;
    HGDIOBJ m_oldBitmap = nullptr;
};
