/*
 * Runs one list view for two pages: the PC's adapters or the controllers found, chosen by the
 * document's current page. OnInitialUpdate builds the columns, fills the rows and configures the
 * buttons, and only then lets list notifications through. Selecting a row shows or hides the
 * select button, and pressing it stores the entry in the document and posts the start page. Row
 * numbers change with sorting, so the entry is read from the hidden index column.
 */
#include "Vpx/CViewAddrMain.h"

#include "Vpx/CMainFrame.h"
#include "Vpx/CVpxDoc.h"
#include "Vpx/LauncherDrawing.h"
#include "Vpx/portable/LauncherAddress.h"
#include "Vpx/res/resource.h"
#include "shared/LauncherMessages.h"

#include <cwchar>

namespace {

// This number is both the place of m_select in m_action and the place of its description in the
// page's button table.
constexpr int kSelectSlot = 1;

struct ListColumn {
    const wchar_t* title;
    int width;
};
constexpr ListColumn kNetworkColumns[] = {{L"IP address", 216}};
// The order has to match the subitem numbers 0 to 3 in FillControllerRows. The widths add up to
// 430 in a list 440 wide.
constexpr ListColumn kControllerColumns[] = {
    {L"RC Name", 100}, {L"IP Address", 90}, {L"RC Status", 120}, {L"Connect Status", 120}};

CString Narrow(const std::string& text) { return CString::FromCodePage(text.c_str(), -1, CP_ACP); }

CString Number(int n) {
    CString text;
    text.Format(L"%d", n);
    return text;
}

} // namespace

CViewAddrMain::CViewAddrMain() : CViewMain(IDD_ADDR_MAIN) {}

CViewAddrMain::~CViewAddrMain() {
    if (m_list.m_hWnd) m_list.DeleteAllItems();
}

void CViewAddrMain::OnInitialUpdate() {
    CViewMain::OnInitialUpdate();
    CVpxDoc* doc = GetLauncherDoc();
    m_search.SubclassDlgItem(IDC_SEARCH, this);
    m_select.SubclassDlgItem(IDC_SELECT, this);
    m_back.SubclassDlgItem(IDC_BACK, this);
    m_list.SubclassDlgItem(IDC_LIST, this);
    // The base class has just cleared the slots, so they are filled after its OnInitialUpdate and
    // before SetupPage, which skips null slots.
    m_action[0] = &m_search;
    m_action[1] = &m_select;
    m_action[2] = &m_back;
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

    bool network = doc->m_page == PAGE_NETWORK;
    // The size is in tenths of a point: 22 point for the addresses, 12 point for the controller
    // table.
    m_listFont.CreatePointFont(network ? 220 : 120, kLauncherFace);
    m_list.SetFont(m_listFont, false);
    if (network)
        m_list.MoveWindow(220, 130, 220, 200, false);
    else
        m_list.MoveWindow(100, 100, 440, 250, false);
    int column = 0;
    if (network) {
        for (const ListColumn& c : kNetworkColumns)
            m_list.InsertColumn(column++, c.title, LVCFMT_CENTER, c.width);
    } else {
        for (const ListColumn& c : kControllerColumns)
            m_list.InsertColumn(column++, c.title, LVCFMT_CENTER, c.width);
    }
    // The index column follows the visible ones, so it is column 1 on the network page and 4 on
    // the controller page. Its width of 0 hides it.
    m_indexColumn = column;
    m_list.InsertColumn(m_indexColumn, L"", LVCFMT_CENTER, 0);
    if (network)
        FillNetworkRows();
    else
        FillControllerRows();

    SetupPage(doc->m_page);
    // Has to follow SetupPage, which configures only filled slots. The button starts hidden on the
    // controller page, and on the network page when no adapter is preselected.
    if (!network || m_list.GetSelectedItem() < 0) EmptyActionSlot(kSelectSlot);
    m_list.ShowWindow(SW_SHOW);
    m_list.SetFocus();
    // Filling the list can itself send selection notifications. OnNotify ignores them until the
    // slots and buttons are set up.
    m_ready = true;
}

unsigned CViewAddrMain::BackgroundBitmap() const { return IDB_LIST_BACKGROUND; }

void CViewAddrMain::FillNetworkRows() {
    CVpxDoc* doc = GetLauncherDoc();
    const auto& adapters = doc->GetAdapters();
    for (size_t i = 0; i < adapters.size(); ++i) {
        int row = m_list.InsertItem(static_cast<int>(i), Narrow(adapters[i].address));
        m_list.SetItemText(row, m_indexColumn, Number(static_cast<int>(i)));
    }
    // The rows have just been inserted in adapter order, so the adapter's index is also its row
    // here.
    if (int chosen = doc->GetChosenAdapter(); chosen >= 0)
        m_list.SetItemState(chosen, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CViewAddrMain::FillControllerRows() {
    CVpxDoc* doc = GetLauncherDoc();
    // Search calls this again on the same list, so the old rows go first.
    m_list.DeleteAllItems();
    for (int i = 0; i < doc->GetControllerCount(); ++i) {
        const ControllerRecord& record = *doc->GetController(i);
        int row = m_list.InsertItem(i, Narrow(record.ModelName()));
        m_list.SetItemText(row, 1, Narrow(FormatDottedAddress(record.Address())));
        m_list.SetItemText(row, 2, Narrow(FormatControllerStatus(record.ControllerStatus())));
        m_list.SetItemText(row, 3, Narrow(FormatConnectStatus(record.ConnectStatus())));
        m_list.SetItemText(row, m_indexColumn, Number(i));
    }
}

int CViewAddrMain::SelectedEntry() const {
    int row = m_list.GetSelectedItem();
    if (row < 0) return -1;
    // After sorting, entry 2 may stand in row 0, but its hidden text is still "2", which is what
    // is returned.
    return static_cast<int>(wcstol(m_list.GetItemText(row, m_indexColumn), nullptr, 10));
}

void CViewAddrMain::ShowSelectButton(bool show) {
    if (!show) {
        EmptyActionSlot(kSelectSlot);
        return;
    }
    const PageDescription* row = FindPage(GetLauncherDoc()->m_page);
    // EmptyActionSlot has set the slot to null. It is filled again so that painting and
    // EnableButtons include the button.
    m_action[kSelectSlot] = &m_select;
    ConfigureButton(m_select, row->buttons[kSelectSlot]);
    m_select.ShowWindow(SW_SHOW);
    m_select.Invalidate(false);
}

void CViewAddrMain::OnSelectionChanged() {
    CVpxDoc* doc = GetLauncherDoc();
    if (doc->m_page == PAGE_NETWORK) {
        ShowSelectButton(m_list.GetSelectedItem() >= 0);
        return;
    }
    const ControllerRecord* record = doc->GetController(SelectedEntry());
    auto model = record ? ConnectableModel(*record) : std::nullopt;
    if (model) {
        // The document takes the model as soon as a row is selected, not when the button is
        // pressed. A row without a connectable model leaves the earlier values and hides the
        // button.
        doc->m_modelCode = static_cast<uint8_t>(model->modelCode);
        doc->m_controllerType = model->type;
    }
    ShowSelectButton(model.has_value());
}

void CViewAddrMain::SortByColumn(int column) {
    bool descending = false;
    if (!GetLauncherDoc()->m_sortDirections.Click(column, &descending)) return;
    int count = m_list.GetItemCount();
    std::vector<std::u16string> texts;
    for (int i = 0; i < count; ++i) {
        // The list control passes item data to the comparison, not row numbers, so each row first
        // gets its present number as data.
        m_list.SetItemData(i, static_cast<DWORD_PTR>(i));
        texts.push_back(m_list.GetItemText(i, column).ToUtf16());
    }
    std::vector<size_t> order = SortedRows(texts, descending);
    std::vector<LPARAM> rank(order.size());
    // Turns the order around, from "row at place k" to "place of row r". For the texts b, c, a
    // ascending, order is 2, 0, 1 and rank becomes 1, 2, 0, so row 2 sorts before row 0.
    for (size_t k = 0; k < order.size(); ++k) rank[order[k]] = static_cast<LPARAM>(k);
    // The address of the local rank can be passed because the control finishes sorting before
    // SortItems returns.
    m_list.SortItems(
        [](LPARAM a, LPARAM b, LPARAM ranks) -> int {
            const auto& r = *reinterpret_cast<const std::vector<LPARAM>*>(ranks);
            return static_cast<int>(r[static_cast<size_t>(a)] - r[static_cast<size_t>(b)]);
        },
        reinterpret_cast<DWORD_PTR>(&rank));
}

BOOL CViewAddrMain::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || header->hwndFrom != m_list.m_hWnd || !m_ready) return FALSE;
    auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
    // A row that loses both selection and focus reports a new state of 0 and is passed over; the
    // row that gains them triggers the update.
    if (header->code == LVN_ITEMCHANGED && (change->uChanged & LVIF_STATE) && change->uNewState != 0) {
        OnSelectionChanged();
        *result = 0;
        return TRUE;
    }
    if (header->code == LVN_COLUMNCLICK) {
        SortByColumn(change->iSubItem);
        *result = 0;
        return TRUE;
    }
    return FALSE;
}

BOOL CViewAddrMain::OnCommand(WPARAM wParam, LPARAM) {
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;
    CVpxDoc* doc = GetLauncherDoc();
    bool network = doc->m_page == PAGE_NETWORK;
    switch (LOWORD(wParam)) {
    case IDC_SEARCH:
        if (network) {
            // Posting the same page again makes a new view, which fills its list from the adapters
            // just read.
            doc->ReadAdapters();
            PostPage(PAGE_NETWORK);
        } else {
            GetParentFrame()->SendMessage(WM_LAUNCHER_DISCOVER, 0);
            // SendMessage returns only after the frame has handled the discovery. The list is
            // refilled only if this view still has its window then, and the select button goes
            // because the refill drops the selection.
            if (m_hWnd) {
                EmptyActionSlot(kSelectSlot);
                FillControllerRows();
            }
        }
        return TRUE;
    case IDC_SELECT: {
        int entry = SelectedEntry();
        if (entry < 0) return TRUE;
        if (network) {
            doc->SelectAdapter(entry);
            PostPage(PAGE_START);
        } else {
            doc->SelectController(entry);
            // A chosen controller also sends kPageThenConnect along with the page message, unlike
            // a chosen adapter.
            PostPage(PAGE_START, kPageThenConnect);
        }
        return TRUE;
    }
    case IDC_BACK:
        // Going back drops a maintenance or upgrade mode set on an earlier page.
        doc->m_startMode = START_NORMAL;
        PostPage(PAGE_START);
        return TRUE;
    default:
        return FALSE;
    }
}
