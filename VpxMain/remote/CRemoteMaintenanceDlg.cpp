#include "VpxMain/remote/CRemoteMaintenanceDlg.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/remote/portable/RemoteServerSettings.h"
#include "VpxMain/res/RemoteServerResource.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"

#include <string>

namespace {

constexpr int kLabels[] = {IDC_REMOTE_HEADING, IDC_REMOTE_JPEG_LABEL, IDC_REMOTE_REFRESH_LABEL,
                           IDC_REMOTE_SECONDS};
constexpr int kPendantWindowText = 3045;
constexpr int kOkText = 1017;
constexpr int kCancelText = 1016;

void Fill(CComboBox& list, int value) {
    for (int i = 1; i <= 5; ++i) list.AddString(std::to_wstring(i).c_str());
    list.SetCurSel(value >= 1 && value <= 5 ? value - 1 : 0);
}

} // namespace

CRemoteMaintenanceDlg::CRemoteMaintenanceDlg() : CDialog(IDD_REMOTE_MAINTENANCE) {
    SetJpegQuality(remote::kDefaultJpegQuality);
    SetRefreshTime(remote::kDefaultRefreshTime);
}

CRemoteMaintenanceDlg::~CRemoteMaintenanceDlg() = default;

void CRemoteMaintenanceDlg::SetJpegQuality(int quality) { m_level = remote::JpegLevelFromQuality(quality); }
int CRemoteMaintenanceDlg::GetJpegQuality() const { return remote::JpegQualityFromLevel(m_level); }
void CRemoteMaintenanceDlg::SetRefreshTime(int milliseconds) {
    m_seconds = remote::SecondsFromMilliseconds(milliseconds);
}

void CRemoteMaintenanceDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_REMOTE_JPEG, m_jpeg);
    DDX_Control(dx, IDC_REMOTE_REFRESH, m_refresh);
}

BOOL CRemoteMaintenanceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CQvLanguage language;
    SetWindowText(language.GetLanguageText(kPendantWindowText));
    if (m_minLabelHeight > 0) {
        for (int id : kLabels) {
            HWND label = ::GetDlgItem(m_hWnd, id);
            RECT rect{};
            ::GetWindowRect(label, &rect);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
            if (rect.bottom - rect.top < m_minLabelHeight)
                ::MoveWindow(label, rect.left, rect.top, rect.right - rect.left, m_minLabelHeight, TRUE);
        }
    }
    CString face;
    language.GetFontName(face);
    LOGFONTW logFont{};
    MakeLogFont(&logFont, face, 13, 0);
    m_font = std::make_unique<CFont>();
    m_font->CreatePointFontIndirect(&logFont);
    const int texts[] = {IDS_REMOTE_SET_INFO, IDS_REMOTE_JPEG, IDS_REMOTE_REFRESH, IDS_REMOTE_SECOND};
    for (int i = 0; i < 4; ++i) {
        ::SendDlgItemMessageW(m_hWnd, kLabels[i], WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(*m_font)), TRUE);
        ::SetDlgItemTextW(m_hWnd, kLabels[i], language.GetLanguageText(texts[i]));
    }
    for (auto [id, text] : {std::pair{IDOK, kOkText}, {IDCANCEL, kCancelText}}) {
        ::SendDlgItemMessageW(m_hWnd, id, WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(*m_font)), TRUE);
        ::SetDlgItemTextW(m_hWnd, id, language.GetLanguageText(text));
    }
    Fill(m_jpeg, m_level);
    Fill(m_refresh, m_seconds);
    return TRUE;
}

void CRemoteMaintenanceDlg::OnOK() {
    m_level = m_jpeg.GetCurSel() + 1;
    m_seconds = m_refresh.GetCurSel() + 1;
    EndDialog(IDOK);
}

void CRemoteMaintenanceDlg::OnDestroy() {
    CDialog::OnDestroy();
    m_font.reset();
}

BOOL CRemoteMaintenanceDlg::PreTranslateMessage(MSG* msg) {
    // The release of Space opens a focused list, or closes it when open.
    if (msg->message == WM_KEYUP && msg->wParam == VK_SPACE) {
        HWND focus = ::GetFocus();
        for (CComboBox* list : {&m_jpeg, &m_refresh}) {
            if (!list->m_hWnd || (focus != list->m_hWnd && ::GetParent(focus) != list->m_hWnd)) continue;
            bool open = list->SendMessage(CB_GETDROPPEDSTATE) != 0;
            list->ShowDropDown(!open);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}
