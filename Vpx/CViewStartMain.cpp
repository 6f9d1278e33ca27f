/*
 * Runs the start page and the special page, which share one form and differ in their tables and in
 * what the first action does. The very first view only asks for the start page; later ones set up
 * their buttons from the document. The actions put the start mode into the document and then go
 * through OnConnect, which leads to the adapter list if no adapter is chosen, or else runs a
 * discovery and opens the controller list.
 */
#include "Vpx/CViewStartMain.h"

#include "Vpx/CMainFrame.h"
#include "Vpx/CVpxDoc.h"
#include "shared/LauncherMessages.h"
#include "Vpx/res/resource.h"
#include "classlib/CFileDialog.h"

namespace {
// The keys that offer upgrade mode on the special page while held down.
bool UpgradeKeyHeld() { return ::GetKeyState('U') < 0 || ::GetKeyState(VK_F6) < 0; }
} // namespace

CViewStartMain::CViewStartMain() : CViewMain(IDD_START_MAIN) {}

void CViewStartMain::OnInitialUpdate() {
    CViewMain::OnInitialUpdate();
    CVpxDoc* doc = GetLauncherDoc();
    // This view leaves before any button is attached, so its slots stay null. Clearing the flag
    // lets the view made for the posted page take the full path below.
    if (doc->m_firstView) {
        PostPage(PAGE_START);
        doc->m_firstView = 0;
        return;
    }
    m_mainAction.SubclassDlgItem(IDC_ACTION_1, this);
    m_upgradeAction.SubclassDlgItem(IDC_ACTION_2, this);
    m_language.SubclassDlgItem(IDC_LANGUAGE, this);
    m_specialMode.SubclassDlgItem(IDC_SPECIAL_MODE, this);
    m_top[0] = &m_language;
    m_top[1] = &m_specialMode;
    m_action[0] = &m_mainAction;
    // The keys are read once, while the page is built; letting go of them later does not take the
    // button away.
    bool upgradeOffered = doc->m_page == PAGE_SPECIAL && UpgradeKeyHeld();
    if (upgradeOffered) m_action[1] = &m_upgradeAction;
    SetupPage(doc->m_page);
    if (upgradeOffered) {
        CRect r;
        m_mainAction.GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, while a child is moved in those of its parent.
        // Only the left edge changes, to make room for the upgrade button, and this follows
        // SetupPage because that configures the button.
        ScreenToClient(&r);
        m_mainAction.MoveWindow(kMaintenanceBesideUpgradeX, r.top, r.Width(), r.Height(), false);
    }
    EnableButtons(true);
}

unsigned CViewStartMain::BackgroundBitmap() const {
    return GetLauncherDoc()->m_firstView ? IDB_FIRST_BACKGROUND : IDB_START_BACKGROUND;
}

bool CViewStartMain::ShowsButtons() const { return !GetLauncherDoc()->m_firstView; }

BOOL CViewStartMain::PreTranslateMessage(MSG* msg) {
    // Enter is no dialog key here: no default button fires.
    bool enter = (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_CHAR) &&
                 (msg->wParam == VK_RETURN || msg->wParam == L'\r');
    if (enter) return FALSE;
    return CViewMain::PreTranslateMessage(msg);
}

BOOL CViewStartMain::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;
    CVpxDoc* doc = GetLauncherDoc();
    switch (LOWORD(wParam)) {
    case IDC_ACTION_1:
        // The same button serves both pages; only on the special page does it set maintenance
        // mode, before OnConnect goes on.
        if (doc->m_page == PAGE_SPECIAL) doc->m_startMode = START_MAINTENANCE;
        OnConnect();
        return TRUE;
    case IDC_ACTION_2:
        OnUpgradeMode();
        return TRUE;
    case IDC_LANGUAGE:
        doc->m_language = doc->m_language ? 0 : 1;
        // Posting the current page makes a new view, which sets up its texts and buttons in the
        // new language.
        PostPage(doc->m_page);
        return TRUE;
    case IDC_SPECIAL_MODE:
        PostPage(doc->m_page == PAGE_SPECIAL ? PAGE_START : PAGE_SPECIAL);
        return TRUE;
    default:
        return FALSE;
    }
}

void CViewStartMain::OnConnect() {
    CVpxDoc* doc = GetLauncherDoc();
    // A new attempt takes the disconnected notice of the previous connection off the page.
    doc->m_statusMessage = STATUS_NONE;
    if (doc->GetChosenAdapter() < 0) {
        PostPage(PAGE_NETWORK);
        return;
    }
    // Sent, not posted, because the frame's return value is the discovery's error code. Only error
    // class 0 goes on to the controller list.
    auto code = static_cast<LauncherError>(GetParentFrame()->SendMessage(WM_LAUNCHER_DISCOVER, 0));
    if (GetErrorClass(code) != 0) return; // reported
    PostPage(PAGE_CONTROLLER);
}

void CViewStartMain::OnUpgradeMode() {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       L"ktrVerUP_PC.exe (ktrVerUP_PC.exe)|ktrVerUP_PC.exe||", this);
    // Cancelling leaves the document unchanged, with its start mode and upgrade folder as before.
    if (dialog.DoModal() != IDOK) return;
    CVpxDoc* doc = GetLauncherDoc();
    doc->m_startMode = START_UPGRADE;
    // Only the folder of the chosen file is kept. Mode and folder are stored before OnConnect,
    // which may already post the next page.
    doc->SetUpgradeFolder(dialog.GetFolderPath());
    OnConnect();
}
