// The automation methods of line editing, the copy block, compile and checks, names and messages, dialogs,
// the display and the monitor, and the members kept for the interface only.
#include "Rqd32/control/CRqd32Ctrl.h"

#include "Rqd32/control/CDlgAltCheck.h"
#include "Rqd32/control/CRqd32AlertDlg.h"
#include "Rqd32/control/CRqd32App.h"
#include "Rqd32/control/ControlUtil.h"
#include "Rqd32/model/LadderAlert.h"
#include "Rqd32/model/LadderCompiler.h"
#include "classlib/ModalHook.h"

#include <cstring>
#include <vector>

namespace {
std::u16string_view Text16(const wchar_t* s) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(s ? s : L""), s ? wcslen(s) : 0);
}
CString Wide(const std::u16string& s) { return CString::FromUtf16(s); }
} // namespace

// ---- Leaving a changed line ----

BOOL CRqd32Ctrl::CheckLineAltered() {
    if (!CLadderCore::IsLineAltFlag()) return TRUE;
    if (!m_autoAltCheck) return AutoStoreLine();
    CDlgAltCheck dialog(m_hWnd ? this : nullptr);
    m_altCheckDialog = &dialog;
    dialog.DoModal();
    m_altCheckDialog = nullptr;
    if (dialog.IsOverwrite()) {
        if (CLadderCore::AltLine() != 0) return FALSE;
        FireAltLine(static_cast<short>(CLadderCore::GetCurrentLineNo()), false);
        return TRUE;
    }
    if (dialog.IsInsert()) {
        if (CLadderCore::InsLine() != 0) return FALSE;
        FireInsertLine(static_cast<short>(CLadderCore::GetCurrentLineNo()), false);
        return TRUE;
    }
    if (dialog.IsDiscard()) {
        ResetLineAltFlag();
        return TRUE;
    }
    return FALSE;
}

BOOL CRqd32Ctrl::AutoStoreLine() {
    if (m_autoAltMode != 0) {
        if (CLadderCore::InsLine() != 0) return FALSE;
        FireInsertLine(static_cast<short>(CLadderCore::GetCurrentLineNo()), false);
        return TRUE;
    }
    if (CLadderCore::AltLine() != 0) return FALSE;
    FireAltLine(static_cast<short>(CLadderCore::GetCurrentLineNo()), false);
    return TRUE;
}

// ---- Editing lines ----

short CRqd32Ctrl::Clear() {
    Grid().Clear();
    PushUndo();
    SetLineAltFlag();
    InvalidateControl();
    return 0;
}

short CRqd32Ctrl::InsLine() {
    const short r = CLadderCore::InsLine();
    if (r != 0) return r;
    const long line = CLadderCore::GetCurrentLineNo();
    FireInsertLine(static_cast<short>(line), true);
    ScrollToLine(line);
    UpdateScrollRange(-1);
    return 0;
}

short CRqd32Ctrl::AltLine() {
    const short r = CLadderCore::AltLine();
    if (r == 0) FireAltLine(static_cast<short>(CLadderCore::GetCurrentLineNo()), true);
    return r;
}

short CRqd32Ctrl::DelLine() {
    const long line = CLadderCore::GetCurrentLineNo();
    const short r = CLadderCore::DelLine();
    if (r == 0) {
        FireDeleteLine(static_cast<short>(line));
        UpdateScrollRange(-1);
    }
    return r;
}

short CRqd32Ctrl::UndoLineInfo() {
    const short r = CLadderCore::UndoLineInfo();
    InvalidateControl();
    return r;
}

short CRqd32Ctrl::RedoLineInfo() {
    const short r = CLadderCore::RedoLineInfo();
    InvalidateControl();
    return r;
}

DispBool CRqd32Ctrl::IsUndoTop() { return CLadderCore::IsUndoTop(); }
DispBool CRqd32Ctrl::IsUndoBottom() { return CLadderCore::IsUndoBottom(); }
short CRqd32Ctrl::GetClipBufCount() { return static_cast<short>(CLadderCore::GetClipBufCount()); }

short CRqd32Ctrl::CopyLine(long*, short) {
    std::vector<long> lines(static_cast<size_t>(GetSelectedLineCount()));
    lines.resize(static_cast<size_t>(GetSelectedLines(lines.data(), static_cast<long>(lines.size()))));
    short r = 0;
    RefreshPreview();
    for (long line : lines) {
        r = CLadderCore::Check1LineDrawData(CLadderCore::GetCurrentLadderType(), line);
        if (r != 0) break;
    }
    if (r == 0) {
        std::vector<int32_t> numbers(lines.begin(), lines.end());
        r = CopyLinesToClipboard(numbers);
    }
    m_props.selectionAnchor = -1;
    InvalidateControl();
    return r;
}

short CRqd32Ctrl::PasteLine(short lineNo, short mode) {
    if (mode != 1 && mode != 3) return -1;
    const short r = PasteLines(lineNo, mode);
    if (r != 0) return r;
    short found;
    if (mode == 3) {
        FireAltLine(lineNo, true);
        found = CLadderCore::FindFirstLine(lineNo);
    } else {
        FireInsertPaste(static_cast<short>(CLadderCore::GetCurrentLineNo()),
                        static_cast<short>(CLadderCore::GetClipBufCount()));
        found = CLadderCore::FindFirstLine(lineNo);
        FireChangeCurrentLine(lineNo);
    }
    UpdateScrollRange(-1);
    return found;
}

short CRqd32Ctrl::CutLine(long*, short) {
    std::vector<long> lines(static_cast<size_t>(GetSelectedLineCount()));
    lines.resize(static_cast<size_t>(GetSelectedLines(lines.data(), static_cast<long>(lines.size()))));
    std::vector<int32_t> numbers(lines.begin(), lines.end());
    const short r = CutLines(numbers);
    if (r == 0) {
        VARIANT array = MakeLongArrayVariant(numbers.data(), static_cast<long>(numbers.size()));
        FireDeleteLineEx(array, static_cast<short>(numbers.size()));
        ::VariantClear(&array);
        ReloadGrid();
        UpdateScrollRange(-1);
    }
    ScrollToLine(CLadderCore::GetCurrentLineNo());
    m_props.selectionAnchor = -1;
    InvalidateControl();
    return r;
}

short CRqd32Ctrl::GetCurrentMnemonicStringLen() {
    return static_cast<short>(CLadderCore::GetCurrentMnemonicStringLen());
}
CString CRqd32Ctrl::GetCurrentMnemonicString() { return Wide(CLadderCore::GetCurrentMnemonicString()); }

short CRqd32Ctrl::SetCurrentMnemonicString(short lineNo, const wchar_t* mnemonic) {
    const short r = CLadderCore::SetCurrentMnemonicString(lineNo, Text16(mnemonic));
    if (r == 0) FireAltLine(lineNo, true);
    return r;
}

// ---- Compile and checks ----

namespace {
short CompileAndReport(CRqd32Ctrl& control, ILadderHost* host, bool askJump, VARIANT_BOOL* jump) {
    CompileFailure failure;
    if (CompileLadder(control, failure) == 0) return 0;
    const std::u16string report = FormatCompileReport(
        failure, askJump, [host](int id) { return host ? host->LanguageText(id) : std::u16string(); });
    const int answer = ShowAlertMessage(host, report, CompileReportStyle(askJump));
    control.SetErrorPosition(failure.section, failure.line);
    if (jump) *jump = askJump && answer == IDOK ? VARIANT_TRUE : VARIANT_FALSE;
    return -1;
}
} // namespace

short CRqd32Ctrl::Compile() {
    if (!m_view) return -1;
    return CompileAndReport(*this, &m_host, false, nullptr);
}

short CRqd32Ctrl::Compile2(VARIANT_BOOL* jumpErrLine) {
    if (jumpErrLine) *jumpErrLine = VARIANT_FALSE;
    if (!m_view) return -1;
    return CompileAndReport(*this, &m_host, true, jumpErrLine);
}

short CRqd32Ctrl::CheckAllDrawData(short section) { return CLadderCore::CheckAllDrawData(section); }

short CRqd32Ctrl::Check1LineDrawData(short section, short lineNo, BSTR* errMsg, short bufLength) {
    std::u16string text;
    const short r = CLadderCore::Check1LineDrawData(section, lineNo, errMsg ? &text : nullptr, bufLength);
    if (errMsg) {
        // A new string in place of the caller's, never a write into its memory.
        if (bufLength >= 0 && text.size() > static_cast<size_t>(bufLength))
            text.resize(static_cast<size_t>(bufLength));
        if (bufLength < 0) text.clear();
        ::SysFreeString(*errMsg);
        *errMsg = ::SysAllocStringLen(reinterpret_cast<const wchar_t*>(text.data()),
                                      static_cast<UINT>(text.size()));
    }
    return r;
}

void CRqd32Ctrl::ResetError() {
    ::MessageBeep(MB_OK);
    ResetErrorInfo();
}

void CRqd32Ctrl::GetError() {}

// ---- Relay and register names ----

short CRqd32Ctrl::SetRelayShortName(long relayNo, const wchar_t* relayName) {
    if (CLadderCore::SetRelayShortName(relayNo, Text16(relayName), 2) != 0) return -1;
    SetRelayNameAltFlag();
    return 0;
}

short CRqd32Ctrl::SetRelayLongName(long relayNo, const wchar_t* relayName) {
    if (CLadderCore::SetRelayLongName(relayNo, Text16(relayName), 2) != 0) return -1;
    SetRelayNameAltFlag();
    return 0;
}

CString CRqd32Ctrl::GetRelayShortName(long relayNo) {
    return relayNo < 0 ? CString() : Wide(CLadderCore::GetRelayShortName(relayNo, 2));
}
CString CRqd32Ctrl::GetRelayLongName(long relayNo) {
    return relayNo < 0 ? CString() : Wide(CLadderCore::GetRelayLongName(relayNo, 2));
}

long CRqd32Ctrl::GetOutRelayNo(short lineNo) {
    SaveGridState();
    long relay = -1;
    if (CLadderCore::SelectLineCore(lineNo) == 0 && ReloadGrid() == 0) relay = CLadderCore::GetOutRelayNo();
    RestoreGridState();
    return relay;
}

void CRqd32Ctrl::SetDlgRelayName(const wchar_t* relayName) {
    CLadderCore::SetDlgRelayName(Text16(relayName));
}

// ---- User alarm and message texts ----

short CRqd32Ctrl::SetUserMsg(short msgNo, short languageNo, const wchar_t* msg) {
    if (CLadderCore::SetUserMsg(msgNo, languageNo, Text16(msg)) != 0) return -1;
    SetSystemAltFlag();
    return 0;
}
short CRqd32Ctrl::SetAlrmMsg(short alrmNo, short languageNo, const wchar_t* msg) {
    if (CLadderCore::SetAlrmMsg(alrmNo, languageNo, Text16(msg)) != 0) return -1;
    SetSystemAltFlag();
    return 0;
}
CString CRqd32Ctrl::GetAlrmMsg(short alrmNo, short languageNo) {
    return Wide(CLadderCore::GetAlrmMsg(alrmNo, languageNo));
}
CString CRqd32Ctrl::GetUserMsg(short msgNo, short languageNo) {
    return Wide(CLadderCore::GetUserMsg(msgNo, languageNo));
}
short CRqd32Ctrl::ShowMessageInfo() { return static_cast<short>(CLadderCore::ShowMessageInfo()); }

// ---- Dialogs ----

short CRqd32Ctrl::DisplayRelayUseLineList(long relayNo) {
    return CLadderCore::DisplayRelayUseLineList(relayNo);
}
short CRqd32Ctrl::DisplayRelayList() { return static_cast<short>(CLadderCore::DisplayRelayList()); }
void CRqd32Ctrl::DisplayRelayNameList() {}
void CRqd32Ctrl::DisplayRegisterNameList() { CLadderCore::DisplayRegisterNameList(0); }
short CRqd32Ctrl::ShowHeaderInfo(const wchar_t* templatePath) {
    return static_cast<short>(CLadderCore::ShowHeaderInfo(Text16(templatePath)));
}
short CRqd32Ctrl::DisplayRegisterList() { return static_cast<short>(CLadderCore::DisplayRegisterList()); }

void CRqd32Ctrl::ClearDialog() {
    if (m_altCheckDialog && m_altCheckDialog->m_hWnd) m_altCheckDialog->EndDialog(IDCANCEL);
    CloseAllDialogs();
}

// ---- Display, monitor and environment ----

void CRqd32Ctrl::ReDraw() { InvalidateControl(true); }

// The rectangle and size arguments carry addresses in 32 bits, which cannot name memory of a 64-bit host:
// these members draw and write nothing here.
IDispatch* CRqd32Ctrl::GetPicture(short, long) { return nullptr; }
short CRqd32Ctrl::GetRealDrawSize(long, short) { return -1; }
short CRqd32Ctrl::GetRealDrawMatrixSize(long, short) { return -1; }

short CRqd32Ctrl::GetViewSize(long* szX, long* szY) {
    int32_t width = 0, height = 0;
    CLadderCore::GetViewSize(width, height);
    if (szX) *szX = width;
    if (szY) *szY = height;
    return 0;
}

void CRqd32Ctrl::ChangeEditMode() {
    CLadderCore::SetPictureDrawing(false);
    CLadderCore::MoveCursor(0, 0, false);
    ResetUndo();
    Display().previewMode = false;
    if (m_scrollBar.m_hWnd) {
        m_scrollBar.EnableWindow(false);
        m_scrollBar.ShowWindow(SW_HIDE);
    }
    ResetMouse();
    InvalidateControl();
}

void CRqd32Ctrl::ChangePreviewMode() {
    Display().previewMode = true;
    ResetLineAltFlag();
    LoadLineToGrid(false);
    if (m_scrollBar.m_hWnd) {
        m_scrollBar.EnableWindow(true);
        m_scrollBar.ShowWindow(SW_SHOW);
    }
    UpdateScrollRange(-1);
    SelectEditMode(kModeReset);
    ResetMouse();
    InvalidateControl();
}

void CRqd32Ctrl::SetMonitoring(DispBool monitoring) {
    Display().monitoring = monitoring.raw == 1;
    InvalidateControl();
    if (m_hWnd) SetFocus();
}

void CRqd32Ctrl::Monitor(DispCallerBuffer data) {
    // The record is read from the caller's memory: only a pointer of an in-process caller is taken.
    if (!data.data) return;
    std::memcpy(m_props.monitor.data(), data.data, m_props.monitor.size());
    if (m_hWnd) RedrawWindow();
}

void CRqd32Ctrl::SetLanguage(long slot) {
    if (CRqd32App* app = Rqd32App()) app->LoadLanguageText(slot);
}

void CRqd32Ctrl::SetNameMode(DispBool nameView) {
    Display().showNames = nameView.value;
    InvalidateControl();
}

void CRqd32Ctrl::SetLangNo(long slot, long languageNo) {
    if (CRqd32App* app = Rqd32App()) app->SetLangNo(slot, languageNo);
}

void CRqd32Ctrl::SetMatrixSize() { CLadderCore::SetMatrixSize(); }

void CRqd32Ctrl::SetActivate(DispBool active) {
    if (active && m_hWnd) SetFocus();
}

long CRqd32Ctrl::GetLadobjIndex(short x, short y) {
    const LadderCellPos cell = CLadderCore::HitTestCell(x, y);
    if (cell.column < 0 || cell.row < 0) return -1;
    return static_cast<long>((static_cast<uint32_t>(cell.row) << 16) | static_cast<uint32_t>(cell.column));
}

// ---- Printing and members kept for the interface only ----

short CRqd32Ctrl::SetPrintPageNo(short) { return 0; }
short CRqd32Ctrl::EndPrint() { return 0; }
short CRqd32Ctrl::GetPrinterTotalPage() { return 0; }
short CRqd32Ctrl::OutputPrinter(long) { return 0; }
short CRqd32Ctrl::SetPrintHeader(long) { return 0; }
short CRqd32Ctrl::SetPrintFooter(long, short) { return 0; }
short CRqd32Ctrl::StartPrint(long*, long*, short, short, short, short) { return 0; }
short CRqd32Ctrl::WriteTextPrintInfo(const wchar_t*, short, short) { return 0; }
void CRqd32Ctrl::AboutBox() {}

void CRqd32Ctrl::ShowUnsupported() { ShowAlertMessage(&m_host, u"This method is no support", MB_OK); }
short CRqd32Ctrl::GetSystemTimer(short) {
    ShowUnsupported();
    return -1;
}
short CRqd32Ctrl::GetSystemCounter(short) {
    ShowUnsupported();
    return -1;
}
short CRqd32Ctrl::SetSystemTimer(short, short) {
    ShowUnsupported();
    return -1;
}
short CRqd32Ctrl::SetSystemCounter(short, short) {
    ShowUnsupported();
    return -1;
}
