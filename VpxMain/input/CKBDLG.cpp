/*
 * Runs the on-screen keyboard dialog: it prepares each opening, routes keys and clicks between the
 * edit fields, the keyboard window and the registered-words panel, and posts the result to the
 * owner. The input attributes, group and font name have to be set before the window is made, since
 * OnInitDialog configures the shared keyboard engine from them. Messages pass through
 * PreTranslateMessage to FilterKey or FilterMouse; what these send to the keyboard window changes
 * the engine, and HandleResult then collects a finish or cancel. Page, cursor and result live in
 * the one engine, while window handles, memory context and panel hider are process-wide and are
 * reset by Cleanup. A closed modal window is not destroyed but parked in a spare holder, from
 * which MakeModalWindow takes it again.
 */
#include "VpxMain/input/CKBDLG.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/input/CRegWord.h"
#include "VpxMain/input/KeyboardPictures.h"
#include "VpxMain/input/KeyboardWnd.h"
#include "VpxMain/link/PendantKeys.h"
#include "VpxMain/res/InputResource.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "VpxMain/transfer/portable/RequestExchange.h"
#include "classlib/AfxResource.h"
#include "classlib/CGdiObject.h"
#include "shared/PostedMessage.h"
#include "ui/base/FontHelpers.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/PendantKeyCodes.h"

#include <imm.h>

#include <cstring>
#include <map>
#include <utility>

namespace {

constexpr int kDefaultMaxLength = 128;
constexpr int32_t kDialogWidth = 640;
constexpr int32_t kDefaultDialogHeight = 394; // the main menu's default height
constexpr int kResultTextChars = 132;
// The virtual key Windows reports when the input method has consumed a key; ImmGetVirtualKey gives
// the real one.
constexpr UINT kKeyImeProcessed = 0xE5;

struct GroupLayout {
    SIZE tabStrip;
    int32_t tabWidth;
    const wchar_t* resultCaption;
    const wchar_t* conversionCaption;
    int32_t fieldHeight;
};

// Indexed by m_group, which SetKeyboardLanguage holds within 0 to 3. Each strip width is a whole
// number of tabs: 594 is 9 of 66, 258 is 3 of 86, 356 is 4 of 89. FilterMouse relies on the tab
// width to find the clicked page.
const GroupLayout kLayouts[] = {
    {{594, 43}, 66, L"[変換結果]", L"[変換エリア]", 28},
    {{258, 49}, 86, L"[Result]", L"[Temporary]", 38},
    {{356, 49}, 89, L"[Result]", L"[Temporary]", 38},
    {{356, 49}, 89, L"[Result]", L"[Temporary]", 38},
};

std::function<bool(RECT*)>& MainMenuAreaSource() {
    // A function-local static exists from the first call on, so the source can be set before this
    // file's globals are initialised.
    static std::function<bool(RECT*)> source;
    return source;
}

// The page count of the previous opening: the page is kept while the group's count stays the same.
int g_previousPageCount = 0;

// The font of the captions, fields and keyboard window of a group, made once and kept for the process.
HFONT KeyboardFont(int group, const std::wstring& face) {
    static std::map<std::pair<bool, std::wstring>, HFONT> fonts;
    const bool japanese = group == 0;
    // Group 0 has a fixed font, so its key leaves the face empty; groups 1 to 3 share one font per
    // face.
    const auto key = std::make_pair(japanese, japanese ? std::wstring() : face);
    if (auto found = fonts.find(key); found != fonts.end()) return found->second;
    HFONT made = nullptr;
    LOGFONTW font{};
    if (japanese) {
        font.lfHeight = 14;
        font.lfCharSet = SHIFTJIS_CHARSET;
        font.lfQuality = DRAFT_QUALITY;
        wcscpy_s(font.lfFaceName, L"MS Gothic");
        made = CreateFontIndirectW(&font);
    } else {
        // The LOGFONT holds tenths of a point: made as a point font, or its 140 would be pixels.
        MakeLogFont(&font, face.c_str(), 14, 0);
        CFont pointFont;
        pointFont.CreatePointFontIndirect(&font);
        // Detached so that the CFont destructor does not delete the handle the map is about to
        // keep.
        made = static_cast<HFONT>(pointFont.Detach());
    }
    // A failed creation is not stored, so the next call tries again.
    if (made) fonts[key] = made;
    return made;
}

// The dialog's window between modal runs, hidden, bound to this holder so that its end (with its owner)
// is noticed. Making it from the template and showing it the first time cost about 10 ms under Wine, a
// third of the keyboard's opening; a hidden window is taken again in about 2. The keyboard window and its
// registered-words panel stay in it too (another 7 ms to make), for as long as the group and face its
// controls are laid out for stay.
struct SpareDialog : CWnd {
    // -1 matches no group, which makes LayOutGroup do the full layout.
    int laidOutGroup = -1;
    std::wstring laidOutFace;
    HWND keyboard = nullptr;
    std::shared_ptr<CRegWord> words; // the panel of the kept keyboard window
    void End() {
        // Destroying the dialog window takes its child windows along, so the keyboard handle below
        // just has to be forgotten.
        if (m_hWnd) DestroyWindow();
        keyboard = nullptr;
        words.reset();
    }
};

SpareDialog& Spare() {
    static SpareDialog spare;
    return spare;
}

// The spare window when it belongs to owner (let go by the holder); nullptr when there is none. A spare
// of another owner is ended.
HWND TakeSpare(HWND owner) {
    SpareDialog& spare = Spare();
    if (!spare.m_hWnd) return nullptr;
    if (::GetWindow(spare.m_hWnd, GW_OWNER) != owner) {
        spare.End();
        return nullptr;
    }
    // From here the caller is responsible for the window and has to subclass or destroy it.
    return spare.UnsubclassWindow();
}

std::wstring WindowText(HWND window) {
    if (!window) return {};
    wchar_t text[kResultTextChars + 1] = {};
    // The count includes the terminator, so at most 131 characters come back, and longer field
    // text is cut.
    GetWindowTextW(window, text, kResultTextChars);
    return text;
}

bool IsCharacterKey(UINT key) {
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == 0xBD || key == 0xBE;
}

} // namespace

CKBDLG::CKBDLG(CWnd* owner, HWND notifyWindow)
    : CDialog(IDD_KBDLG, owner), m_owner(owner ? owner->GetSafeHwnd() : nullptr), m_notify(notifyWindow) {
    RegisterKeyboardClass(GetModuleHandleW(nullptr));
    // MakeModalWindow replaces this panel object when it takes over a spare window with its
    // keyboard and panel.
    m_words = std::make_shared<CRegWord>();
}

CKBDLG::~CKBDLG() {
    CRegWord::EndAlert(IDCANCEL);
    // Destroying sends WM_DESTROY, which already runs EndOpening; the Cleanup after it serves a
    // dialog that has no window.
    if (m_hWnd) DestroyWindow();
    Cleanup();
}

void CKBDLG::SetMainMenuAreaSource(std::function<bool(RECT*)> source) {
    MainMenuAreaSource() = std::move(source);
}

void CKBDLG::SetInputAttributes(uint16_t attribute, uint16_t pageEndReport, uint16_t startPage) {
    // Several bits may be set and the first match wins: 0x202 gives class 1, because 0x2 is tested
    // before 0x200, and 0x208 gives class 3, because 0x200 is tested before 0x8.
    if (attribute & (0x2 | 0x4 | 0x100 | 0x400))
        m_charClass = 1;
    else if (attribute & 0x200)
        m_charClass = 3;
    else if (attribute & 0x8)
        m_charClass = 2;
    else
        m_charClass = 0;
    m_pageEndReport = pageEndReport;
    m_startPage = startPage;
}

// An unknown group becomes 1, which keeps the index into kLayouts in range.
void CKBDLG::SetKeyboardLanguage(int group) { m_group = group >= 0 && group <= 3 ? group : 1; }

bool CKBDLG::IsWordsPageOffered() const {
    // The words page is the last page of a group. Without stored words it is still offered in
    // input modes 1 and 2, but m_hideWords overrides everything.
    return !m_hideWords && (CRegWord::GetWordCount() > 0 || m_inputMode == 1 || m_inputMode == 2);
}

uint32_t CKBDLG::OfferedPages() const {
    const int count = KeyboardGroup(m_group).pageCount;
    // Bit i - 1 stands for page i. With 9 pages the mask starts as 0x1FF; in group 0 with class 1,
    // pages 7 and 8 go and leave 0x13F; without a words page bit 8 goes too and leaves 0x3F, pages
    // 1 to 6.
    uint32_t bits = (1u << count) - 1;
    if (m_group == 0 && (m_charClass == 1 || m_charClass == 3)) bits &= ~((1u << 6) | (1u << 7));
    if (!IsWordsPageOffered()) bits &= ~(1u << (count - 1));
    return bits;
}

HWND CKBDLG::GetOwnerWindow() { return m_layout ? m_layout : m_owner; }

void CKBDLG::PlaceOverMainMenu() {
    RECT area{};
    // The source may be unset or answer false. The fallback uses the top left of the layout
    // window, or 0,0 without one, and the default height. The width is kDialogWidth in either
    // case; just the height follows the reported area.
    bool found = MainMenuAreaSource() && MainMenuAreaSource()(&area);
    if (!found) {
        if (m_layout) ::GetWindowRect(m_layout, &area);
        area.right = area.left + kDialogWidth;
        area.bottom = area.top + kDefaultDialogHeight;
    }
    // A kept window usually stands there already; it comes to the top when it is shown.
    RECT at{};
    ::GetWindowRect(m_hWnd, &at);
    if (at.left != area.left || at.top != area.top || at.right - at.left != kDialogWidth ||
        at.bottom - at.top != area.bottom - area.top)
        ::SetWindowPos(m_hWnd, nullptr, area.left, area.top, kDialogWidth, area.bottom - area.top,
                       SWP_NOACTIVATE | SWP_NOZORDER);
}

void CKBDLG::LayOutGroup() {
    // The controls of a reused window already fit when the group is the same and, outside group 0,
    // the face too; group 0 does not depend on the face.
    if (m_laidOutGroup == m_group && (m_group == 0 || m_laidOutFace == m_faceName)) return;
    // A kept keyboard window has the size, pictures and font of the group it was made for.
    if (m_keyboard) ::DestroyWindow(m_keyboard);
    // The null handle makes OnInitDialog create a new keyboard window instead of attaching the
    // kept one.
    m_keyboard = nullptr;
    const GroupLayout& layout = kLayouts[m_group];
    const bool japanese = m_group == 0;
    const int32_t h = layout.fieldHeight;
    ::SetDlgItemTextW(m_hWnd, IDC_KBD_RESULT_CAPTION, layout.resultCaption);
    ::SetDlgItemTextW(m_hWnd, IDC_KBD_CONVERSION_CAPTION, layout.conversionCaption);
    ::MoveWindow(GetDlgItem(IDC_KBD_RESULT_CAPTION)->GetSafeHwnd(), 7, 14, 102, h, FALSE);
    ::MoveWindow(GetDlgItem(IDC_KBD_CONVERSION_CAPTION)->GetSafeHwnd(), 5, 60, 102, h, FALSE);
    ::MoveWindow(m_resultField, 115, 14, 385, h, FALSE);
    ::MoveWindow(m_conversion, 115, 60, 509, h, FALSE);
    ::ShowWindow(GetDlgItem(IDC_KBD_CONVERSION_CAPTION)->GetSafeHwnd(), japanese ? SW_SHOW : SW_HIDE);
    ::ShowWindow(m_conversion, japanese ? SW_SHOW : SW_HIDE);
    ::EnableWindow(m_conversion, japanese);
    m_font = KeyboardFont(m_group, m_faceName);
    for (int id : {IDC_KBD_RESULT_CAPTION, IDC_KBD_CONVERSION_CAPTION, IDC_KBD_RESULT, IDC_KBD_CONVERSION,
                   IDC_KBD_TABS})
        SendDlgItemMessageW(m_hWnd, id, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    // Recorded for the early return above; EndModalWindow hands both values to the spare holder
    // along with the window.
    m_laidOutGroup = m_group;
    m_laidOutFace = m_faceName;
}

// Runs for a window fresh from the template and, called directly by MakeModalWindow, for one taken
// again, so each state that an earlier opening may have changed has to be set here.
BOOL CKBDLG::OnInitDialog() {
    CDialog::OnInitDialog();
    KeyboardEngine& engine = TheKeyboardEngine();
    m_result = {};
    m_result.inputType = 1;
    // Makes FocusEdit choose the conversion field in group 0 until a field has lost the focus.
    m_lastFocusConversion = 1;
    m_tabHeld = false;
    m_resultField = GetDlgItem(IDC_KBD_RESULT)->GetSafeHwnd();
    m_conversion = GetDlgItem(IDC_KBD_CONVERSION)->GetSafeHwnd();
    m_tabs = GetDlgItem(IDC_KBD_TABS)->GetSafeHwnd();

    // 1-2. Over the main menu; the handles the engine works on.
    PlaceOverMainMenu();
    if (m_charClass == 1 || m_charClass == 3) engine.ClearLowerCase();
    // From here GetKeyboardWindows reports an open dialog, which keeps PrepareWindow from running
    // a hidden opening at the same time.
    SetKeyboardWindows({m_hWnd, m_resultField, m_conversion, nullptr});

    // 3-4. The group's layout and the limit; a limit outside 1 to 128 drops the start text.
    const bool validLimit = m_maxLength >= 1 && m_maxLength <= kDefaultMaxLength;
    if (!validLimit) m_maxLength = kDefaultMaxLength;
    // Has to run before the keyboard window is looked at below, because a change of group or face
    // destroys the kept one.
    LayOutGroup();
    engine.Configure(m_group, m_charClass, m_inputMode, m_maxLength);
    ::SetWindowTextW(m_resultField, validLimit ? m_initialText.c_str() : L"");
    ::SetWindowTextW(m_conversion, L"");
    // A window taken again starts as a new one would: nothing to undo from an earlier entry.
    ::SendMessageW(m_resultField, EM_EMPTYUNDOBUFFER, 0, 0);
    ::SendMessageW(m_conversion, EM_EMPTYUNDOBUFFER, 0, 0);

    // 6. The page (before the window, whose creation checks it and takes its variant).
    const int pageCount = engine.PageCount();
    // The stored count starts at 0, so the first opening begins on page 1. Later openings keep the
    // engine's page unless the count differs, for example after a change from a group with 9 pages
    // to one with 3.
    if (pageCount != g_previousPageCount) {
        engine.SetPage(1);
        g_previousPageCount = pageCount;
    }
    // Word editing starts on the words page, which is the last one.
    if (m_inputMode == 2) {
        engine.SetPage(pageCount);
    } else if (m_pageEndReport) {
        engine.SetSubPage(0);
        // A start page of 1 means the first page; any other value means the last.
        engine.SetPage(m_startPage == 1 ? 1 : pageCount);
    }
    // The same bar on pages 7 and 8 that OfferedPages applies, since a page kept from an earlier
    // opening may now be excluded.
    if (m_group == 0 && (m_charClass == 1 || m_charClass == 3) && (engine.Page() == 7 || engine.Page() == 8))
        engine.SetPage(6);
    // The last page is the words page. When it is not offered, the nearest usable page before it
    // is taken in group 0, and page 2 in the other groups.
    if (engine.Page() == pageCount && !IsWordsPageOffered())
        engine.SetPage(m_group == 0 ? ((m_charClass == 1 || m_charClass == 3) ? 6 : 8) : 2);

    // 5. The keyboard window, centred, 2 pixels above the bottom: the kept one of this group, or a new one.
    const KeyboardGroupInfo& info = engine.GroupInfo();
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int32_t x = (client.right - info.windowWidth) / 2;
    const int32_t y = client.bottom - 2 - info.windowHeight;
    // Read after LayOutGroup, so it is true just when the keyboard window still fits the group and
    // face.
    const bool kept = m_keyboard != nullptr;
    if (kept) {
        RECT at{};
        ::GetWindowRect(m_keyboard, &at);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&at), 2);
        // The position was mapped from screen to dialog coordinates above, so it compares directly
        // with x and y.
        if (at.left != x || at.top != y)
            ::SetWindowPos(m_keyboard, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        AttachKeyboardWindow(m_keyboard);
    } else {
        m_keyboard = CreateWindowExW(0, kKeyboardClassName, kKeyboardWindowName,
                                     WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y, info.windowWidth,
                                     info.windowHeight, m_hWnd, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (m_keyboard) ::SendMessageW(m_keyboard, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    }

    // 7. The registered-words panel over the keyboard window (the kept one while the language's face stays).
    const RECT panelRect{0, 0, info.windowWidth, info.windowHeight};
    m_wordsWindow = m_words && m_keyboard && kept && m_words->Reattach(this, m_keyboard);
    if (m_words && m_keyboard && !m_wordsWindow) {
        // If the panel sits in this keyboard window but could not be reattached, its window is
        // destroyed and made again. If its window belongs to another parent, a new panel object is
        // used and the other keyboard keeps its own.
        if (kept && m_words->m_hWnd && ::GetParent(m_words->m_hWnd) == m_keyboard)
            m_words->DestroyWindow();
        else if (m_words->m_hWnd)
            m_words = std::make_shared<CRegWord>(); // the panel of another open keyboard
        m_wordsWindow = m_words->CreatePanel(this, m_keyboard, panelRect);
    }
    // The callback holds this dialog's pointer, so Cleanup has to remove it before the dialog
    // object goes.
    SetKeyboardWordsPanelHider([this] {
        if (m_wordsWindow && m_words->IsShown()) m_words->ShowPanel(0);
    });
    // The show message also shows the "Register" button beside the result field, on every page.
    if (m_wordsWindow && engine.IsWordsPage()) m_words->SendMessage(WM_PP_REGWORD_SHOW, 1, m_inputMode);

    // 8. The picture's device context, the cursor, the tab strip.
    HDC dc = ::GetDC(m_keyboard ? m_keyboard : m_hWnd);
    // Owned by this dialog and deleted in Cleanup, which first withdraws it from the shared
    // keyboard state.
    m_memoryDc = CreateCompatibleDC(dc);
    ::ReleaseDC(m_keyboard ? m_keyboard : m_hWnd, dc);
    SetKeyboardMemoryDC(m_memoryDc);
    engine.ResetCursor();
    if (!engine.IsWordsPage()) {
        // The same page-key release that ShowPage sends after a page change.
        SendKeyToKeyboard(WM_KEYUP, kKeyPage);
        if (m_wordsWindow) m_words->SendMessage(WM_PP_REGWORD_SHOW, 0, m_inputMode);
    }

    // 9. The tab strip directly above the keyboard window.
    const GroupLayout& layout = kLayouts[m_group];
    ::MoveWindow(m_tabs, x, y - layout.tabStrip.cy, layout.tabStrip.cx, layout.tabStrip.cy, FALSE);
    UpdateTabStrip();

    // A preparing run ends here, before the dialog is shown or takes the focus. The keyboard
    // window gets its visible style, but stays off the screen inside its hidden parent.
    if (m_preparing) {
        if (m_keyboard) ::ShowWindow(m_keyboard, SW_SHOW);
        return FALSE;
    }

    // 10. Shown in front with the caret at the end of the result field, which takes the focus; the touch that
    // opened the keyboard does not reach it. The keyboard window's paint while the controls are updated
    // only clears the skip flag, so that its picture is drawn by the next paint, from the message loop.
    if (m_keyboard) ::ShowWindow(m_keyboard, SW_SHOW);
    SetKeyboardSkipPaint(true);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    const LRESULT end = ::GetWindowTextLengthW(m_resultField);
    ::SendMessageW(m_resultField, EM_SETSEL, end, end);
    ::SetFocus(m_resultField);
    // A release of the page key that was pressed before the opening must not turn the page.
    m_pageKeyDown = false;
    MSG pending;
    PeekMessageW(&pending, m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_REMOVE);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // FALSE tells the dialog manager that the focus has been set here; otherwise it would move it
    // to the first control.
    return FALSE;
}

HWND CKBDLG::MakeModalWindow(HWND owner) {
    m_laidOutGroup = -1;
    const HWND spare = TakeSpare(owner);
    // If the window cannot be bound it is destroyed, m_hWnd stays null, and the next line falls
    // back to making one from the template.
    if (spare && !SubclassWindow(spare)) ::DestroyWindow(spare);
    if (!m_hWnd) return CDialog::MakeModalWindow(owner);
    SpareDialog& kept = Spare();
    // Taking over the recorded group and face lets LayOutGroup skip a layout that still fits.
    m_laidOutGroup = kept.laidOutGroup;
    m_laidOutFace = kept.laidOutFace;
    // A keyboard window is kept only with its panel; the panel's state goes with it (the same object when
    // this dialog kept it).
    if (kept.keyboard && ::IsWindow(kept.keyboard) && ::GetParent(kept.keyboard) == m_hWnd) {
        m_keyboard = kept.keyboard;
        m_words = kept.words;
    }
    // The holder gives up the keyboard and panel, so that a later End or replacement of the spare
    // does not touch what this dialog now uses.
    kept.keyboard = nullptr;
    kept.words.reset();
    ::EnableWindow(m_hWnd, TRUE);
    // An existing window receives no WM_INITDIALOG, so the initialisation is called directly.
    OnInitDialog();
    return m_hWnd;
}

void CKBDLG::EndModalWindow() {
    // This opening's shared state ends as it would with the dialog; the dialog's own window and controls,
    // the keyboard window and its words panel stay, hidden, for the next opening.
    const HWND keyboard = m_keyboard;
    // Read now, because Cleanup, called through EndOpening, resets m_wordsWindow.
    const bool keepWords = m_wordsWindow;
    if (keepWords) m_words->Detach();
    m_keyboard = nullptr; // not ended with the opening
    EndOpening();
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // Unbinding clears m_hWnd, so the destructor will not destroy the window; WM_DESTROY is not
    // sent either, which is why EndOpening was called explicitly.
    const HWND window = UnsubclassWindow();
    m_resultField = m_conversion = m_tabs = nullptr;
    SpareDialog& spare = Spare();
    // There is one holder for the process, so a spare left by another dialog is ended before this
    // window takes its place.
    spare.End();
    if (!spare.SubclassWindow(window)) {
        ::DestroyWindow(window);
        return;
    }
    spare.laidOutGroup = m_laidOutGroup;
    spare.laidOutFace = m_laidOutFace;
    // A keyboard window without its panel is destroyed rather than kept, matching what
    // MakeModalWindow expects.
    if (keyboard && keepWords) {
        spare.keyboard = keyboard;
        spare.words = m_words;
    } else if (keyboard) {
        ::DestroyWindow(keyboard);
    }
    m_laidOutGroup = -1;
}

bool CKBDLG::PrepareWindow(HWND owner, const std::wstring& face, int group) {
    SpareDialog& spare = Spare();
    // A spare of the same owner is enough, even if it was laid out for another group or face; the
    // next opening then lays it out again.
    if (spare.m_hWnd && ::GetWindow(spare.m_hWnd, GW_OWNER) == owner) return true;
    spare.End();
    // Made with a plain dialog procedure: its initialisation is the opening's, not now.
    const HWND window = ::CreateDialogParamW(
        AfxGetResourceHandle(), MAKEINTRESOURCEW(IDD_KBDLG), owner,
        [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG ? FALSE : 0; },
        0);
    if (!window) return false;
    if (!spare.SubclassWindow(window)) {
        ::DestroyWindow(window);
        return false;
    }
    spare.laidOutGroup = -1;
    // The pictures of every group's pages and the dialog's fonts too: made and first drawn with at the
    // first opening, they cost it about 15 ms more than a later one.
    for (int group = 0; group < 4; ++group) DrawKeyboardGroupPictures(group);
    if (HDC dc = ::CreateCompatibleDC(nullptr)) {
        // Two fonts cover the four groups: one for group 0, and one for the face, which groups 1
        // to 3 share. Measuring a text makes Windows load each font now.
        for (HFONT font : {KeyboardFont(0, std::wstring()), KeyboardFont(1, face)}) {
            HGDIOBJ old = ::SelectObject(dc, font);
            SIZE size;
            ::GetTextExtentPoint32W(dc, L"Aa0", 3, &size);
            ::SelectObject(dc, old);
        }
        ::DeleteDC(dc);
    }
    // Then an opening that is never shown lays the window out for the group and makes its keyboard window
    // and words panel, which the first opening otherwise makes (about 12 ms); not while a keyboard is open,
    // whose shared state it would end.
    if (!GetKeyboardWindows().dialog) {
        // This temporary dialog takes the spare made above and goes through a full opening with
        // m_preparing set; EndModalWindow then parks the laid-out window again before the object
        // is destroyed.
        CKBDLG prepared(nullptr, nullptr);
        prepared.m_preparing = true;
        prepared.SetFontName(face.c_str());
        prepared.SetKeyboardLanguage(group);
        if (prepared.MakeModalWindow(owner)) prepared.EndModalWindow();
    }
    // Asked again, because the preparing run took the spare away and may have failed to put it
    // back.
    return Spare().m_hWnd != nullptr;
}

void CKBDLG::PrepareWindowWhenIdle(HWND window, const std::wstring& face, int group) {
    // A timer's message comes only when nothing else is queued: the window is made after start-up's work.
    static HWND s_window = nullptr;
    static std::wstring s_face;
    static int s_group = 1;
    static UINT_PTR s_timer = 0;
    s_window = window;
    s_face = face;
    s_group = group;
    // While a timer is pending a further call just replaces the arguments, so the last window,
    // face and group win.
    if (s_timer) return;
    s_timer = ::SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR, DWORD) {
        ::KillTimer(nullptr, s_timer);
        // Cleared with the timer, so that a later call can start a new one.
        s_timer = 0;
        // The window may have been destroyed between the request and the timer.
        if (s_window && ::IsWindow(s_window))
            PrepareWindow(::GetAncestor(s_window, GA_ROOT), s_face, s_group);
        s_window = nullptr;
    });
}

void CKBDLG::EndOpening() {
    if (m_conversion) {
        if (HIMC context = ImmGetContext(m_conversion)) {
            // The conversion field can outlive this opening in the spare window, so its input
            // method is closed here and not carried into the next one.
            ImmSetOpenStatus(context, FALSE);
            ImmReleaseContext(m_conversion, context);
        }
    }
    // EndModalWindow sets m_keyboard to null beforehand when the keyboard window is to survive.
    if (m_keyboard) ::DestroyWindow(m_keyboard);
    Cleanup();
}

void CKBDLG::Cleanup() {
    SetKeyboardWordsPanelHider(nullptr);
    // The shared handles may belong to another open keyboard. A dialog with a window clears them
    // just when they name that window.
    if (GetKeyboardWindows().dialog == m_hWnd || !m_hWnd) {
        SetKeyboardMemoryDC(nullptr);
        SetKeyboardWindows({});
    }
    if (m_memoryDc) DeleteDC(m_memoryDc);
    m_memoryDc = nullptr;
    m_font = nullptr;
    m_keyboard = nullptr;
    m_wordsWindow = false;
}

void CKBDLG::SendKeyToKeyboard(UINT message, WPARAM key, LPARAM data) {
    if (m_keyboard) ::SendMessageW(m_keyboard, message, key, data);
}

int CKBDLG::FocusField() const {
    HWND focus = ::GetFocus();
    // Before an opening and after its end the field handles are null; testing the focus first
    // keeps a null focus from matching them.
    if (focus && focus == m_resultField) return KeyboardField::kResult;
    if (focus && focus == m_conversion) return KeyboardField::kConversion;
    return KeyboardField::kNone;
}

void CKBDLG::HandleResult() {
    KeyboardEngine& engine = TheKeyboardEngine();
    const int result = engine.Result();
    // Taken and cleared before it is acted on, so that the nested call below or the next key does
    // not handle the same result twice.
    engine.ClearResult();
    if (result == KeyboardResult::kFinish) {
        if (m_inputMode == 2 && !IsImeOpen(m_conversion)) {
            // Word editing: the finish registers instead of answering.
            if (m_group == 0 && FocusField() != KeyboardField::kResult &&
                ::GetWindowTextLengthW(m_conversion) > 0) {
                ::SetFocus(m_conversion);
                SendKeyToKeyboard(WM_KEYUP, VK_RETURN);
                HandleResult();
            } else if (m_wordsWindow) {
                m_words->KeyEvent(WM_KEYUP, 0, 0, false);
            }
            return;
        }
        const std::wstring text = WindowText(m_resultField);
        // End code 0 carries the text of the result field; cancelling posts 1 with an empty text.
        // The window is not closed here; that is done through CloseKeyboard.
        PostResult(0, text.c_str());
    } else if (result == KeyboardResult::kCancel) {
        PostResult(1, nullptr);
    }
}

void CKBDLG::PostResult(int code, const wchar_t* text) {
    m_result.endCode = static_cast<uint16_t>(code);
    // m_result is reused for each post, so the remains of a longer earlier text are wiped.
    std::memset(m_result.text, 0, sizeof m_result.text);
    // _TRUNCATE cuts an overlong text to 131 characters plus terminator; without it wcsncpy_s
    // would treat the overflow as an invalid parameter.
    if (text) wcsncpy_s(m_result.text, kResultTextChars, text, _TRUNCATE);
    if (m_owner) PostItemInWParam(m_owner, WM_PP_INPUT_RESULT, std::make_unique<InputResult>(m_result));
}

void CKBDLG::CloseKeyboard(int code) {
    // Ended first, and even without a window, so that an alert does not outlast the keyboard it
    // belongs to.
    CRegWord::EndAlert(code);
    if (!m_hWnd) return;
    if (IsModal())
        EndDialog(code);
    else
        DestroyWindow(); // the hosted programs' modeless keyboard
}

void CKBDLG::FocusEdit() {
    // Group 0 goes back to the field that last lost the focus. The other groups use the result
    // field, since their conversion field is hidden and disabled.
    HWND field = (m_group == 0 && m_lastFocusConversion == 0) ? m_resultField
                 : m_group == 0                               ? m_conversion
                                                              : m_resultField;
    ::SetFocus(field);
    // The selection is collapsed to its end, so that the next character does not replace it.
    DWORD start = 0, end = 0;
    ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    ::SendMessageW(field, EM_SETSEL, end, end);
}

bool CKBDLG::CopyToClipboard(const wchar_t* text, int length) {
    if (!text || length < 0 || !OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    // Two bytes per character plus a terminator, which the zeroed allocation already supplies: 3
    // characters take 8 bytes.
    const size_t bytes = 2 * static_cast<size_t>(length) + 2;
    bool stored = false;
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)) {
        if (void* data = GlobalLock(memory)) {
            std::memcpy(data, text, 2 * static_cast<size_t>(length));
            GlobalUnlock(memory);
            // After a successful call the memory belongs to the system and must not be freed; on
            // failure it is still this function's.
            stored = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        if (!stored) GlobalFree(memory);
    }
    CloseClipboard();
    return stored;
}

int CKBDLG::RegisterWord(const wchar_t* text) { return m_words ? m_words->RegisterWord(text) : 0; }

void CKBDLG::UpdateTabStrip() {
    if (!m_tabs) return;
    const GroupLayout& layout = kLayouts[m_group];
    const KeyboardEngine& engine = TheKeyboardEngine();
    HDC dc = ::GetDC(m_tabs);
    HBITMAP strip = KeyboardTabStrip(dc, m_group, engine.PageCount(), layout.tabWidth, layout.tabStrip,
                                     engine.Page(), OfferedPages());
    ::ReleaseDC(m_tabs, dc);
    // The same picture again (as on every paint of the dialog) would only paint the strip once more.
    if (strip && reinterpret_cast<HBITMAP>(::SendMessageW(m_tabs, STM_GETIMAGE, IMAGE_BITMAP, 0)) != strip)
        ::SendMessageW(m_tabs, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(strip));
    // The style bit is tested because IsWindowVisible would also answer false while the dialog
    // around the strip is hidden.
    if (!(::GetWindowLongW(m_tabs, GWL_STYLE) & WS_VISIBLE)) ::ShowWindow(m_tabs, SW_SHOW);
}

void CKBDLG::ShowPage(int page) {
    KeyboardEngine& engine = TheKeyboardEngine();
    // The page has to be set first: the words test, the keyboard window's drawing and the tab
    // strip below read it from the engine.
    engine.SetPage(page);
    engine.SetSubPage(0);
    if (engine.IsWordsPage()) {
        if (m_wordsWindow) m_words->ShowPanel(1);
        if (m_keyboard) ::InvalidateRect(m_keyboard, nullptr, TRUE);
    } else {
        engine.ResetCursor();
        if (m_wordsWindow) m_words->ShowPanel(0);
        SendKeyToKeyboard(WM_KEYUP, kKeyPage);
        if (m_keyboard) ::InvalidateRect(m_keyboard, nullptr, FALSE);
    }
    UpdateTabStrip();
}

// Steps one page and wraps at the ends, or reports the end when m_pageEndReport is set: 0 before
// the first page, 1 after the last. With 9 pages, pages 7 and 8 barred, no words page and no
// reporting, forward from 6 gives 7, then 9, then 1; backward from 1 gives 0, then 9, then 8, then
// 6.
void CKBDLG::Page(bool previous) {
    const KeyboardEngine& engine = TheKeyboardEngine();
    const int count = engine.PageCount();
    const bool offered = IsWordsPageOffered();
    const bool restricted = m_group == 0 && (m_charClass == 1 || m_charClass == 3);
    int page = engine.Page();
    if (previous) {
        if (--page < 1) {
            if (m_pageEndReport) {
                RequestKeyboardPageEnd(0);
                return;
            }
            page = count;
        }
        // Skipping the words page comes before the bar on 7 and 8, because stepping back from 9
        // lands on 8.
        if (page == count && !offered) --page;
        if (restricted && (page == 7 || page == 8)) page = 6;
    } else {
        if (++page > count) {
            if (m_pageEndReport) {
                RequestKeyboardPageEnd(1);
                return;
            }
            page = 1;
        }
        // Going forward the order matters the other way: jumping over 7 and 8 lands on the last
        // page, which may itself not be offered.
        if (restricted && (page == 7 || page == 8)) page = count;
        if (page == count && !offered) {
            // With reporting on, a missing words page counts as the end, so the keyboard reports
            // instead of wrapping to page 1.
            if (m_pageEndReport) {
                RequestKeyboardPageEnd(1);
                return;
            }
            page = 1;
        }
    }
    ShowPage(page);
}

LRESULT CKBDLG::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        UpdateTabStrip();
        break;
    case WM_DESTROY:
        // Runs before the base class handles the message; the child windows still exist at this
        // point, so the input method can be closed on the conversion field. A window parked by
        // EndModalWindow does not come through here.
        EndOpening();
        m_laidOutGroup = -1;
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CKBDLG::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if ((id == IDC_KBD_RESULT || id == IDC_KBD_CONVERSION) && (code == EN_SETFOCUS || code == EN_KILLFOCUS)) {
        HWND field = reinterpret_cast<HWND>(lParam);
        KeyboardEngine& engine = TheKeyboardEngine();
        if (code == EN_KILLFOCUS) {
            // Remembered for FocusEdit, which returns to this field in group 0.
            m_lastFocusConversion = id == IDC_KBD_CONVERSION ? 1 : 0;
            return TRUE;
        }
        const LRESULT end = ::GetWindowTextLengthW(field);
        ::SendMessageW(field, EM_SETSEL, end, end);
        if (engine.IsWordsPage()) {
            // The flag is 1 for the conversion field in group 0 and for either field in the other
            // groups; the panel is refreshed just in that case.
            const int flag = (id == IDC_KBD_CONVERSION || m_group != 0) ? 1 : 0;
            if (m_wordsWindow) {
                m_words->UpdateFocusMarks(flag);
                if (flag) m_words->Refresh();
            }
        } else {
            engine.DrawCursorKeyPlain();
            // The key cursor is drawn just while the focus is in the field the engine works on, so
            // the picture shows whether keys go to it.
            if (FocusField() == engine.CurrentField()) engine.DrawCursor();
        }
        return TRUE;
    }
    // Enter and Esc of the dialog manager are the keyboard's own keys.
    if (id == IDOK || id == IDCANCEL) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

// The length that remains once typing has replaced the selection: 10 bytes with 4 selected give 6.
// A text that cannot be measured gives -1.
int CKBDLG::ByteLengthWithoutSelection(HWND edit) {
    const std::wstring text = WindowText(edit);
    DWORD start = 0, end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const int all = GetControllerLength(text.c_str());
    // WindowText returns at most 131 characters, while the selection comes from the whole field;
    // the range test keeps substr within the copy.
    const std::wstring selected = start < end && end <= text.size() ? text.substr(start, end - start) : L"";
    return all < 0 ? -1 : all - std::max(0, GetControllerLength(selected.c_str()));
}

BOOL CKBDLG::PreTranslateMessage(MSG* msg) {
    const UINT m = msg->message;
    const bool key = m == WM_KEYDOWN || m == WM_KEYUP;
    const bool mouse = m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK;
    if (!key && !mouse && m != WM_CHAR) return CDialog::PreTranslateMessage(msg);
    // Messages for windows outside this dialog go to the base class unfiltered.
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return CDialog::PreTranslateMessage(msg);
    if ((key || mouse) && PendantApp() && PendantApp()->GetMessageLock() &&
        PendantApp()->IsErrorDialogShown()) {
        // While the message lock is on and an error dialog is shown, keys and clicks are dropped
        // and the notify window is told.
        if (m_notify) ::PostMessageW(m_notify, WM_PP_LOCKED_INPUT, 4, 0);
        return TRUE;
    }
    if (mouse) return FilterMouse(msg) ? TRUE : CDialog::PreTranslateMessage(msg);
    if (m == WM_CHAR) {
        if (::GetFocus() != m_conversion || msg->hwnd != m_conversion)
            return CDialog::PreTranslateMessage(msg);
        const wchar_t c[2] = {static_cast<wchar_t>(msg->wParam), 0};
        // A character meant for the conversion field goes to the result field instead, provided it
        // fits: 127 remaining bytes plus 1 pass a limit of 128, plus 2 do not.
        if (ByteLengthWithoutSelection(m_resultField) + std::max(0, GetControllerLength(c)) <= m_maxLength)
            ::SendMessageW(m_resultField, WM_CHAR, msg->wParam, msg->lParam);
        if (HIMC context = ImmGetContext(m_conversion)) {
            ImmSetOpenStatus(context, FALSE);
            ImmReleaseContext(m_conversion, context);
        }
        return TRUE;
    }
    return FilterKey(msg) ? TRUE : CDialog::PreTranslateMessage(msg);
}

// Returns true when the message is used up here. Clicks on the keyboard window are forwarded
// synchronously, so a result is ready for HandleResult straight afterwards.
bool CKBDLG::FilterMouse(MSG* msg) {
    KeyboardEngine& engine = TheKeyboardEngine();
    const bool composing = IsImeOpen(m_conversion) != 0;
    // During a composition presses in the result field are swallowed, while the release still gets
    // through.
    if (msg->hwnd == m_resultField) return composing && msg->message != WM_LBUTTONUP;
    if (msg->hwnd == m_tabs) {
        // Tabs act on the release, and not while text is being composed.
        if (msg->message != WM_LBUTTONUP || composing) return true;
        const int x = GET_X_LPARAM(msg->lParam);
        const int32_t tabWidth = kLayouts[m_group].tabWidth;
        for (int i = 1; i <= engine.PageCount(); ++i)
            if (x < i * tabWidth) {
                // The first tab whose right edge lies beyond x is the one hit: with 66-pixel tabs,
                // x = 140 is below 198 and gives page 3. A tab that is not offered swallows the
                // click.
                if ((OfferedPages() >> (i - 1)) & 1) ShowPage(i);
                return true;
            }
        return true;
    }
    if (msg->hwnd == m_keyboard) {
        if (engine.IsWordsPage()) return true;
        ::SendMessageW(m_keyboard, msg->message, msg->wParam, msg->lParam);
        HandleResult();
        return true;
    }
    if (m_wordsWindow && (m_words->IsWordList(msg->hwnd) || m_words->IsButtonArea(msg->hwnd))) {
        const int x = GET_X_LPARAM(msg->lParam), y = GET_Y_LPARAM(msg->lParam);
        if (m_words->IsButtonArea(msg->hwnd)) {
            POINT screen{x, y};
            ::ClientToScreen(msg->hwnd, &screen);
            // The hit test takes screen coordinates, while the message carries those of the
            // clicked window.
            const int button = m_words->ButtonAreaHit(msg->message, screen.x, screen.y);
            const bool release = msg->message == WM_LBUTTONUP;
            if (button == VK_ESCAPE) {
                if (release) {
                    // With the focus in the engine's field the engine decides what Esc does.
                    // Otherwise the first release empties the result field, and a release on an
                    // empty field cancels.
                    if (FocusField() == engine.CurrentField()) {
                        SendKeyToKeyboard(WM_KEYUP, VK_ESCAPE);
                        HandleResult();
                    } else if (::GetWindowTextLengthW(m_resultField) == 0) {
                        PostResult(1, nullptr);
                    } else {
                        ::SetWindowTextW(m_resultField, L"");
                    }
                }
                return true;
            }
            if (button == VK_RETURN) {
                // In word editing this button clears both fields and sends Esc; in the other modes
                // it acts as the Enter key, with press and release both passed on.
                if (m_inputMode == 2) {
                    if (release) {
                        ::SetWindowTextW(m_resultField, L"");
                        ::SetWindowTextW(m_conversion, L"");
                        SendKeyToKeyboard(WM_KEYUP, VK_ESCAPE);
                        HandleResult();
                    }
                } else {
                    SendKeyToKeyboard(release ? WM_KEYUP : WM_KEYDOWN, VK_RETURN);
                    if (release) HandleResult();
                }
                return true;
            }
        }
        m_words->MouseEvent(msg->hwnd, msg->message, x, y);
        return true;
    }
    return false;
}

// Returns true when the key is used up; false lets the base class and the focused control have it.
// A swallowed press is never translated into a character, which is why the edit fields are sent
// WM_CHAR directly below.
bool CKBDLG::FilterKey(MSG* msg) {
    KeyboardEngine& engine = TheKeyboardEngine();
    const bool down = msg->message == WM_KEYDOWN;
    const UINT k = static_cast<UINT>(msg->wParam);
    const bool composing = IsImeOpen(m_conversion) != 0;
    const int focus = FocusField();
    const int current = engine.CurrentField();
    const bool wordsPage = engine.IsWordsPage();
    // The Windows Shift state; the cursor cases below also ask GetPendantKeyState, a separate
    // source.
    const bool pcShift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    auto toKeyboardOrPanel = [&] {
        if (wordsPage && m_wordsWindow)
            m_words->KeyEvent(msg->message, k, msg->lParam, m_tabHeld);
        else
            SendKeyToKeyboard(msg->message, k, msg->lParam);
    };
    switch (k) {
    case 0:
        // With no composition and an empty conversion field key 0 goes to the words panel;
        // otherwise the pending conversion text is dealt with first.
        if (!composing && ::GetWindowTextLengthW(m_conversion) == 0) {
            if (m_wordsWindow) m_words->KeyEvent(msg->message, k, msg->lParam, m_tabHeld);
        } else {
            ::SetFocus(m_conversion);
            SendKeyToKeyboard(msg->message, k, msg->lParam);
            HandleResult();
        }
        return true;
    case VK_BACK:
        if (focus == KeyboardField::kResult) {
            if (down) ::SendMessageW(m_resultField, WM_CHAR, VK_BACK, 0);
            return true;
        }
        if (focus == current) {
            SendKeyToKeyboard(msg->message, k, msg->lParam);
            return true;
        }
        return false;
    case VK_TAB:
        if (down) {
            if (wordsPage && m_wordsWindow) {
                // Lends the message to the panel for the length of this block, which outlasts the
                // synchronous send.
                PostedItems<MSG>::Loan loan(*msg);
                ::SendMessageW(m_words->GetSafeHwnd(), WM_PP_REGWORD_INPUT, loan.Token(), k);
            }
            // Passed to the panel with later keys, so that it can tell Tab combinations apart.
            m_tabHeld = true;
        } else {
            // The switch happens on the release and just in group 0, where the conversion field is
            // enabled.
            if (!composing && m_group == 0)
                ::SetFocus(focus == KeyboardField::kConversion ? m_resultField : m_conversion);
            m_tabHeld = false;
        }
        return true;
    case VK_RETURN:
        SendKeyToKeyboard(msg->message, k, msg->lParam);
        if (!down) HandleResult();
        return true;
    case VK_ESCAPE:
        if (focus == current) {
            SendKeyToKeyboard(msg->message, k, msg->lParam);
            HandleResult();
            return true;
        }
        if (focus == KeyboardField::kResult) {
            if (!down) {
                // Two steps: Esc first empties a filled result field, and on an empty one it
                // cancels the entry.
                if (::GetWindowTextLengthW(m_resultField) > 0)
                    ::SetWindowTextW(m_resultField, L"");
                else
                    PostResult(1, nullptr);
            }
            return true;
        }
        return false;
    case VK_SPACE:
        if (composing || focus != current) return false;
        if (wordsPage && m_wordsWindow) {
            // The panel can answer Space with VK_ESCAPE; on the release this is passed on as an
            // Esc of the keyboard.
            if (m_words->KeyEvent(msg->message, k, msg->lParam, m_tabHeld) == VK_ESCAPE && !down)
                SendKeyToKeyboard(WM_KEYUP, VK_ESCAPE);
        } else {
            SendKeyToKeyboard(msg->message, k, msg->lParam);
        }
        HandleResult();
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        if (composing) return true;
        if (focus != current) return false;
        if (GetPendantKeyState(VK_SHIFT) & 0x8000) {
            if (down) {
                HWND field = current == KeyboardField::kResult ? m_resultField : m_conversion;
                DWORD start = 0, end = 0;
                ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                               reinterpret_cast<LPARAM>(&end));
                const LRESULT length = ::GetWindowTextLengthW(field);
                // Moves the caret by one and stops at the ends: from 3 in a text of length 5, Left
                // gives 2 and Right 4; from 5, Right stays at 5.
                LRESULT at = k == VK_LEFT ? (end > 0 ? end - 1 : 0) : std::min<LRESULT>(end + 1, length);
                ::SendMessageW(field, EM_SETSEL, at, at);
            }
            return true;
        }
        toKeyboardOrPanel();
        return true;
    case VK_UP:
        if (composing || (GetPendantKeyState(VK_SHIFT) & 0x8000)) return true;
        if (m_group == 0 && focus == KeyboardField::kResult) return true;
        toKeyboardOrPanel();
        return true;
    case VK_DOWN:
        if (composing) {
            // During a composition Down is swallowed, and together with Shift it closes the input
            // method.
            if (pcShift) {
                if (HIMC context = ImmGetContext(m_conversion)) {
                    ImmSetOpenStatus(context, FALSE);
                    ImmReleaseContext(m_conversion, context);
                }
            }
            return true;
        }
        if (m_group == 0 && focus == KeyboardField::kResult) {
            // In group 0 Down acts as a backspace in the result field, on the press.
            if (down) ::SendMessageW(m_resultField, WM_CHAR, VK_BACK, 0);
            return true;
        }
        if (pcShift) {
            if (down) ::SendMessageW(m_group == 0 ? m_conversion : m_resultField, WM_CHAR, VK_BACK, 0);
            return true;
        }
        toKeyboardOrPanel();
        return true;
    case kKeyPage:
        if (!composing) {
            if (down) {
                // Bit 30 is clear on the first press and set on repeats, so a repeat disarms
                // again: a key held long enough to repeat does not turn the page on its release.
                m_pageKeyDown = !(msg->lParam & (1 << 30));
            } else if (m_pageKeyDown) {
                m_pageKeyDown = false;
                Page(pcShift);
            }
        }
        return true;
    case kKeyMainMenu: // closes the keyboard like Cancel
        if (composing) return false;
        if (down) PostResult(1, nullptr);
        return true;
    case kKeyImeProcessed: {
        const UINT real = ImmGetVirtualKey(msg->hwnd);
        // These keys stay with the input method; apart from Esc, other consumed keys are
        // swallowed.
        if (real == VK_UP || real == VK_DOWN || real == VK_LEFT || real == VK_RIGHT || real == VK_SPACE ||
            real == VK_BACK)
            return false;
        if (real == VK_ESCAPE) {
            // The message itself is rewritten, so that whoever handles it next also sees Esc, and
            // it is then filtered as an ordinary one.
            msg->wParam = VK_ESCAPE;
            return FilterKey(msg);
        }
        return true;
    }
    default:
        break;
    }
    if (IsCharacterKey(k)) {
        // The period key is dropped for character class 1.
        if (m_charClass == 1 && k == 0xBE) return true;
        if (composing) return false;
        SendKeyToKeyboard(msg->message, k, msg->lParam);
        return true;
    }
    // Other keys stop here unless a composition is running, which may need them.
    return !composing;
}

// The registered-words panel's side of the keyboard.

void CKBDLG::InsertText(const wchar_t* text) {
    HWND field =
        TheKeyboardEngine().CurrentField() == KeyboardField::kConversion ? m_conversion : m_resultField;
    if (!field || !text) return;
    ::SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    ::SetFocus(field);
}

std::wstring CKBDLG::GetResultText() { return WindowText(m_resultField); }

bool CKBDLG::GetFocusedEntryText(std::wstring* text) {
    // The text pointer may be null when the caller just wants to know whether a field has the
    // focus.
    const int focus = FocusField();
    if (focus == KeyboardField::kNone) return false;
    if (text) *text = WindowText(focus == KeyboardField::kResult ? m_resultField : m_conversion);
    return true;
}

void CKBDLG::BackspaceEntry() {
    const int focus = FocusField();
    if (focus != KeyboardField::kNone)
        ::SendMessageW(focus == KeyboardField::kResult ? m_resultField : m_conversion, WM_CHAR, VK_BACK, 0);
}

void CKBDLG::ClearEntry(bool both) {
    if (both) {
        ::SetWindowTextW(m_resultField, L"");
        ::SetWindowTextW(m_conversion, L"");
        return;
    }
    const int focus = FocusField();
    if (focus != KeyboardField::kNone)
        ::SetWindowTextW(focus == KeyboardField::kResult ? m_resultField : m_conversion, L"");
}

bool CKBDLG::MoveConversionText() {
    if (FocusField() != KeyboardField::kConversion) return false;
    const std::wstring text = WindowText(m_conversion);
    if (text.empty()) return false;
    // The text is appended: the caret is first set behind the existing result, so nothing selected
    // there is replaced.
    const LRESULT end = ::GetWindowTextLengthW(m_resultField);
    ::SendMessageW(m_resultField, EM_SETSEL, end, end);
    ::SendMessageW(m_resultField, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    ::SetWindowTextW(m_conversion, L"");
    FocusEntry();
    return true;
}

void CKBDLG::FinishEntry() {
    // Press and release are sent as a pair, as a real key would give them, before the engine's
    // result is collected.
    SendKeyToKeyboard(WM_KEYDOWN, VK_RETURN);
    SendKeyToKeyboard(WM_KEYUP, VK_RETURN);
    HandleResult();
}

void CKBDLG::SelectAllResult() { ::SendMessageW(m_resultField, EM_SETSEL, 0, -1); }

void CKBDLG::FocusEntry() {
    ::SetFocus(TheKeyboardEngine().CurrentField() == KeyboardField::kConversion ? m_conversion
                                                                                : m_resultField);
}

bool CKBDLG::IsInputMethodOpen() { return IsImeOpen(m_conversion) != 0; }

int CKBDLG::SendRequest(uint16_t code, const uint8_t* payload, size_t size) {
    uint8_t reply[4] = {};
    // The size field has 16 bits; without the cap a size of 65537 would wrap to 1. The reply
    // buffer satisfies the call, but just the return value is passed on.
    RequestParams params{payload, static_cast<uint16_t>(std::min<size_t>(size, 0xFFFF)), reply, sizeof reply};
    return ::SendRequest(code, 0, 1, &params);
}

void CKBDLG::OnWordListChanged() {
    KeyboardEngine& engine = TheKeyboardEngine();
    // Removing the last word can withdraw the words page while it is open, so another page is
    // shown before the tab strip is redrawn.
    if (engine.IsWordsPage() && !IsWordsPageOffered()) ShowPage(m_group == 0 ? 8 : 2);
    UpdateTabStrip();
    if (m_keyboard) ::InvalidateRect(m_keyboard, nullptr, FALSE);
}
