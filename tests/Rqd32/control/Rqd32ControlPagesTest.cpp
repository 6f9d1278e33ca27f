// The control's own property pages as a container's property frame drives them: made from their registered
// classes, placed in a frame window through IPropertyPage, read from the control and applied to it.
#include "tests/Rqd32/control/Rqd32ControlHarness.h"

#include "Rqd32/control/CRqd32PropPage.h"
#include "Rqd32/control/CRqd32PropPage2.h"
#include "Rqd32/control/resource.h"

#include <ocidl.h>

using namespace rqd32_test;

namespace {

// The tests put these properties on the control before a page opens and read them back by the same
// numbers after Apply, so the page is judged only by what reaches the control.
constexpr DISPID kDispRelayName = 1, kDispTopSideFrame = 14, kAccessLevel = 15, kDrawLinePoint = 16,
                 kAutoAltCheck = 17, kAutoAltMode = 18, kAutoTempFileOutput = 19, kDispOutLongName = 21,
                 kAutoSaveRelayName = 22, kDispRelayRefOutLineNo = 23;

// The frame's side of a page: records the status changes the page reports.
class PageSite : public IPropertyPageSite {
public:
    // One entry for each OnStatusChange call, in the order of the calls.
    std::vector<DWORD> changes;
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IPropertyPageSite) {
            *out = static_cast<IPropertyPageSite*>(this);
            return S_OK;
        }
        *out = nullptr;
        // The out pointer is cleared first, as COM requires of a refused interface.
        return E_NOINTERFACE;
    }
    // The counts are constants because the site is a member of ActivePage and is not freed by
    // Release. It has to outlive the page's use of it, which ~ActivePage ensures by taking the
    // site away before the members are destroyed.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP OnStatusChange(DWORD flags) override {
        changes.push_back(flags);
        return S_OK;
    }
    STDMETHODIMP GetLocaleID(LCID* lcid) override {
        *lcid = LOCALE_USER_DEFAULT;
        return S_OK;
    }
    STDMETHODIMP GetPageContainer(IUnknown** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    // S_FALSE tells the page that the frame did not use the key.
    STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }
};

// One page made from its registered class, active in a frame window over one control.
class ActivePage {
public:
    // Takes the steps of a property frame in their order: site, objects, Activate, Show. A test
    // has to check Result() before it uses the dialog.
    ActivePage(const CLSID& clsid, IDispatch* control) {
        m_hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                  reinterpret_cast<void**>(&m_page));
        // Page and frame are still null here, so the destructor skips both.
        if (FAILED(m_hr)) return;
        m_frame = ::CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 300,
                                    nullptr, nullptr, nullptr, nullptr);
        IUnknown* objects[] = {control};
        m_page->SetPageSite(&site);
        // The objects come before Activate, so that the page has a control to read from when its
        // dialog is made.
        m_page->SetObjects(1, objects);
        // The rectangle is in client coordinates of the frame: 400 by 200 pixels, within a window
        // of 500 by 300.
        const RECT rect{10, 20, 410, 220};
        // This replaces the result of the creation, so S_OK from Result() stands for both steps.
        m_hr = m_page->Activate(m_frame, &rect, FALSE);
        m_page->Show(SW_SHOW);
    }
    // Undoes the constructor backwards. Deactivate destroys the dialog while its parent still
    // exists, then the page gives up control and site before its last reference goes, and the
    // frame is destroyed at the end.
    ~ActivePage() {
        if (m_page) {
            m_page->Deactivate();
            m_page->SetObjects(0, nullptr);
            m_page->SetPageSite(nullptr);
            m_page->Release();
        }
        if (m_frame) ::DestroyWindow(m_frame);
    }
    HRESULT Result() const { return m_hr; }
    IPropertyPage* Page() const { return m_page; }
    // The page's dialog: the frame's one child.
    HWND Dialog() const { return ::GetWindow(m_frame, GW_CHILD); }
    // CB_GETCURSEL gives CB_ERR, which is -1, when no entry is selected.
    int Selection(int combo) const {
        return static_cast<int>(::SendDlgItemMessageW(Dialog(), combo, CB_GETCURSEL, 0, 0));
    }
    bool Ticked(int box) const { return ::IsDlgButtonChecked(Dialog(), box) == BST_CHECKED; }
    // BM_CLICK toggles the box and notifies the dialog as a user's click does; setting the check
    // state directly would send no notification.
    void Click(int box) const { ::SendMessageW(::GetDlgItem(Dialog(), box), BM_CLICK, 0, 0); }
    // Replaces the whole text of the edit, so nothing of an earlier case is left in it.
    void Type(int edit, const wchar_t* text) const { ::SetDlgItemTextW(Dialog(), edit, text); }

    PageSite site;

private:
    IPropertyPage* m_page = nullptr;
    HWND m_frame = nullptr;
    HRESULT m_hr = E_FAIL;
};

std::wstring Title(IPropertyPage* page) {
    PROPPAGEINFO info{sizeof info};
    if (FAILED(page->GetPageInfo(&info))) return L"?";
    // The string belongs to the caller, so it is copied before it is freed. A null title becomes
    // an empty text, which keeps "?" for a failed call.
    std::wstring title = info.pszTitle ? info.pszTitle : L"";
    ::CoTaskMemFree(info.pszTitle);
    return title;
}

} // namespace

TEST_F(Rqd32ControlTest, FirstPageShowsTheBehaviourPropertiesAndAppliesTheChosenValues) {
    Control control(false);
    // The list has entries 0 to 2, so -1 matches none of them.
    control.Put(kAccessLevel, I2(-1));
    control.Put(kAutoAltMode, I2(1));
    control.Put(kAutoAltCheck, Bool(true));
    control.Put(kAutoTempFileOutput, Bool(false));
    control.Put(kAutoSaveRelayName, Bool(true));
    control.Put(kDispRelayRefOutLineNo, Bool(false));

    ActivePage page(CLSID_Rqd32PropPage, control.Dispatch());
    ASSERT_EQ(page.Result(), S_OK);
    EXPECT_EQ(Title(page.Page()), L"General");
    EXPECT_EQ(ComboItems(page.Dialog(), IDC_PPG_ACCESS_LEVEL), L"ﾕｰｻﾞ|管理者|ヴォルネクサ管理者");
    EXPECT_EQ(ComboItems(page.Dialog(), IDC_PPG_ALT_MODE), L"変更|挿入");
    EXPECT_EQ(page.Selection(IDC_PPG_ACCESS_LEVEL), -1) << "access level -1 shows no selection";
    EXPECT_EQ(page.Selection(IDC_PPG_ALT_MODE), 1);
    EXPECT_TRUE(page.Ticked(IDC_PPG_ALT_CHECK));
    EXPECT_FALSE(page.Ticked(IDC_PPG_TEMP_FILE));
    EXPECT_TRUE(page.Ticked(IDC_PPG_SAVE_RELAY_NAME));
    EXPECT_FALSE(page.Ticked(IDC_PPG_REF_OUT_LINE));
    EXPECT_EQ(page.Page()->IsPageDirty(), S_FALSE) << "filling the page is no change";

    // An untouched page applies nothing: the access level stays -1 though the box shows no entry.
    EXPECT_EQ(page.Page()->Apply(), S_OK);
    EXPECT_EQ(control.Get(kAccessLevel), -1);

    SelectComboItem(page.Dialog(), IDC_PPG_ACCESS_LEVEL, 2);
    page.Click(IDC_PPG_TEMP_FILE);
    page.Click(IDC_PPG_ALT_CHECK);
    EXPECT_EQ(page.Page()->IsPageDirty(), S_OK);
    // Three edits were made but one report is expected: a page that is already dirty does not
    // report again.
    EXPECT_EQ(page.site.changes, std::vector<DWORD>{PROPPAGESTATUS_DIRTY});
    EXPECT_EQ(page.Page()->Apply(), S_OK);
    EXPECT_EQ(page.Page()->IsPageDirty(), S_FALSE);
    // A true Boolean reads back as -1 (VARIANT_TRUE). The temporary file box went from off to on
    // and gives -1, the check box from on to off and gives 0; the three properties left alone keep
    // the values put at the start.
    const struct {
        DISPID id;
        long value;
    } applied[] = {{kAccessLevel, 2},         {kAutoAltMode, 1},        {kAutoAltCheck, 0},
                   {kAutoTempFileOutput, -1}, {kAutoSaveRelayName, -1}, {kDispRelayRefOutLineNo, 0}};
    for (const auto& a : applied) EXPECT_EQ(control.Get(a.id), a.value) << "DISPID " << a.id;
}

TEST_F(Rqd32ControlTest, SecondPageRefusesALineSizeOutsideOneToTenAndWritesNothing) {
    Control control(false);
    control.Put(kDrawLinePoint, I2(3));
    control.Put(kDispOutLongName, Bool(true));
    control.Put(kDispTopSideFrame, Bool(false));
    control.Put(kDispRelayName, Bool(true));

    ActivePage page(CLSID_Rqd32PropPage2, control.Dispatch());
    ASSERT_EQ(page.Result(), S_OK);
    EXPECT_EQ(Title(page.Page()), L"表示");
    EXPECT_EQ(ItemText(page.Dialog(), IDC_PPG_LINE_SIZE), L"3");
    EXPECT_EQ(ItemText(page.Dialog(), IDC_PPG_LINE_UNIT), L"Pts");
    EXPECT_TRUE(page.Ticked(IDC_PPG_OUT_LONG_NAME));
    EXPECT_FALSE(page.Ticked(IDC_PPG_TOP_FRAME));
    EXPECT_TRUE(page.Ticked(IDC_PPG_RELAY_NAME)) << "box 204 shows the relay names' display";

    // A refused value writes none of the page's values, also not the box changed with it, and keeps the
    // focus on the edit.
    const struct {
        const wchar_t* typed;
        bool refused;
    } cases[] = {{L"11", true}, {L"0", true}, {L"12a", true}, {L"70000", true}, {L"10", false}};
    // The accepted "10" has to come last: it changes the control, and the refused cases expect the
    // starting value 3. "0" and "11" lie just outside the range, "12a" is no plain number and
    // "70000" does not fit the 16-bit property.
    for (const auto& c : cases) {
        page.Type(IDC_PPG_LINE_SIZE, c.typed);
        // The first pass unticks the box and a refused Apply leaves it so. Without the condition
        // the second pass would tick it again, and the check that nothing was written would prove
        // nothing.
        if (page.Ticked(IDC_PPG_RELAY_NAME)) page.Click(IDC_PPG_RELAY_NAME);
        // The answer is queued before Apply, because the message is modal and Apply returns only
        // after it closes.
        if (c.refused) AfxAnswerNextModal(L"Rqd32", IDOK);
        EXPECT_EQ(page.Page()->Apply(), c.refused ? E_FAIL : S_OK) << c.typed;
        EXPECT_EQ(control.Get(kDrawLinePoint), c.refused ? 3 : 10) << c.typed;
        EXPECT_EQ(control.Get(kDispRelayName), c.refused ? -1 : 0) << c.typed;
        if (c.refused) {
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(page.Dialog(), IDC_PPG_LINE_SIZE)) << c.typed;
            INT_PTR unanswered = 0;
            EXPECT_FALSE(AfxTakeModalAnswer(L"Rqd32", &unanswered)) << c.typed << ": no message shown";
        }
    }
}
