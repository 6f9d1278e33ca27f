// The automation methods of files, counts, flags, edit modes, parts, navigation and searches.
#include "Rqd32/control/CRqd32Ctrl.h"

#include "Rqd32/control/CRqd32App.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderErrorText.h"

namespace {
std::u16string_view Text16(const wchar_t* s) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(s ? s : L""), s ? wcslen(s) : 0);
}
CString Wide(const std::u16string& s) { return CString::FromUtf16(s); }
} // namespace

// ---- Common steps ----

short CRqd32Ctrl::Follow(short result) {
    ScrollToLine(CLadderCore::GetCurrentLineNo());
    FireChangeCurrentLine(static_cast<short>(CLadderCore::GetCurrentLineNo()));
    return result;
}

void CRqd32Ctrl::SectionEvent(int before) {
    const int after = CLadderCore::GetCurrentLadderType();
    if (after != before) FireChangeCurrentLadderType(static_cast<short>(after));
}

void CRqd32Ctrl::SelectEditMode(int16_t mode) {
    if (mode != kModeInsertPart) EditState().selectedPart = -1;
    CLadderCore::SetEditMode(mode);
}

void CRqd32Ctrl::SelectPart(uint8_t op) {
    ResetMouse();
    CLadderCore::SetPartsMode(op);
}

// ---- Files and the ladder image ----

short CRqd32Ctrl::OpenText(const wchar_t*) { return 0; }

short CRqd32Ctrl::OpenBinary(const wchar_t* fileName) {
    if (!m_view) return -1;
    SetImage(m_view + ladder_image::kMapHeaderBytes, ladder_image::kImageBytes);
    const short r = CLadderFile::OpenBinary(Text16(fileName));
    if (r == 0) {
        Display().previewCursorLine = CLadderCore::GetCurrentLineNo();
        m_props.dispTopLine = 0;
        m_props.selectionAnchor = -1;
        UpdateScrollRange(-1);
        FireRefreshLadderList();
    }
    // The host wrote the image before it told us, whatever the load made of it: an open header dialog
    // shows what the image holds now, so that a value retyped there is stored.
    m_host.RefreshHeaderDialog();
    InvalidateControl();
    return r;
}

short CRqd32Ctrl::OpenRelayName(const wchar_t* fileName) {
    const short r = CLadderFile::OpenRelayName(Text16(fileName));
    if (r == 0) FireRefreshRelayName();
    return r;
}

short CRqd32Ctrl::WriteText(const wchar_t*) { return 0; }

short CRqd32Ctrl::WriteBinary(const wchar_t*, const wchar_t*) {
    if (!m_view) return -1;
    return CLadderFile::WriteBinary();
}

short CRqd32Ctrl::WriteEditText(const wchar_t*) { return 0; }
short CRqd32Ctrl::WriteCode(const wchar_t*) { return 0; }
short CRqd32Ctrl::RelayNameTextOut(const wchar_t* fileName) {
    return CLadderFile::RelayNameTextOut(Text16(fileName));
}
CString CRqd32Ctrl::GetFileName() { return Wide(CLadderFile::GetFileName()); }
CString CRqd32Ctrl::GetLadName() { return m_view ? Wide(CLadderCore::GetLadName()) : CString(); }
DispBool CRqd32Ctrl::IsReadOnly() { return m_view && CLadderCore::IsReadOnly(); }
DispBool CRqd32Ctrl::IsDestroy() { return m_view && CLadderCore::IsDestroy(); }
void CRqd32Ctrl::SetFileName(const wchar_t*) {}
short CRqd32Ctrl::SetLadName(const wchar_t* name) {
    return m_view ? CLadderCore::SetLadName(Text16(name)) : -1;
}
void CRqd32Ctrl::SetReadOnly() {
    if (m_view) CLadderCore::SetReadOnly();
}
short CRqd32Ctrl::InportLadder(const wchar_t*) { return 0; }
short CRqd32Ctrl::OutputTempFile(const wchar_t*) { return 0; }
void CRqd32Ctrl::ResetLoadFileName() { CLadderFile::ResetLoadFileName(); }
CString CRqd32Ctrl::GetTargetSystemVersion() { return L"DS1.00.00(JP/US)-00"; }
short CRqd32Ctrl::Write1LineMnemonicFile(const wchar_t*) { return 0; }
short CRqd32Ctrl::AltLineByTextFile(short, const wchar_t*) { return 0; }

// ---- Counts, positions and state ----

short CRqd32Ctrl::GetSystemTimerNum() { return 0; }
short CRqd32Ctrl::GetUserMsgNum() { return 32; }
short CRqd32Ctrl::GetAlmMsgNum() { return 32; }
long CRqd32Ctrl::GetCurrentLineNo() { return CLadderCore::GetCurrentLineNo(); }
long CRqd32Ctrl::GetCurrentStepNo() { return CLadderCore::GetCurrentStepNo(); }
long CRqd32Ctrl::GetTotalLineNum() { return CLadderCore::GetTotalLineNum(); }
DispBool CRqd32Ctrl::IsUserLadType() { return CLadderCore::IsUserLadType(); }
DispBool CRqd32Ctrl::IsSystemLadType() { return CLadderCore::IsSystemLadType(); }
long CRqd32Ctrl::GetErrLineNo() { return static_cast<uint16_t>(CLadderCore::GetErrLineNo()); }
short CRqd32Ctrl::GetErrLadderType() { return CLadderCore::GetErrLadderType(); }
short CRqd32Ctrl::GetCurrentLadderType() { return static_cast<short>(CLadderCore::GetCurrentLadderType()); }
short CRqd32Ctrl::GetSystemRegister(long registerNo) {
    return m_view ? static_cast<short>(CLadderCore::GetSystemRegister(registerNo)) : -1;
}
short CRqd32Ctrl::SetSystemRegister(long registerNo, short value) {
    return m_view ? CLadderCore::SetSystemRegister(registerNo, static_cast<uint16_t>(value)) : -1;
}
long CRqd32Ctrl::GetTotalStepNum() { return CLadderCore::GetTotalStepNum(); }
long CRqd32Ctrl::GetTotalStepNumEx() { return CLadderCore::GetTotalStepNumEx(); }
long CRqd32Ctrl::GetMaxStepNum() { return CLadderCore::GetMaxStepNum(); }

// ---- Change flags ----

DispBool CRqd32Ctrl::IsLineAltFlag() { return CLadderCore::IsLineAltFlag(); }
DispBool CRqd32Ctrl::IsLadderAltFlag() { return CLadderCore::IsLadderAltFlag(); }
DispBool CRqd32Ctrl::IsSystemAltFlag() { return CLadderCore::IsSystemAltFlag(); }
DispBool CRqd32Ctrl::IsCompileAltFlag() { return CLadderCore::IsCompileAltFlag(); }
DispBool CRqd32Ctrl::IsRelayNameAltFlag() { return CLadderCore::IsRelayNameAltFlag(); }
DispBool CRqd32Ctrl::IsLoadTextLadder() { return CLadderCore::IsLoadTextLadder(); }
DispBool CRqd32Ctrl::IsLoadBinaryLadder() { return CLadderCore::IsLoadBinaryLadder(); }

// ---- Edit modes ----

DispBool CRqd32Ctrl::IsResetMode() { return CLadderCore::IsResetMode(); }
DispBool CRqd32Ctrl::IsInsHorMode() { return CLadderCore::IsInsHorMode(); }
DispBool CRqd32Ctrl::IsInsVerMode() { return CLadderCore::IsInsVerMode(); }
DispBool CRqd32Ctrl::IsDelHorMode() { return CLadderCore::IsDelHorMode(); }
DispBool CRqd32Ctrl::IsDelVerMode() { return CLadderCore::IsDelVerMode(); }
DispBool CRqd32Ctrl::IsInputCharMode() { return CLadderCore::IsInputCharMode(); }
DispBool CRqd32Ctrl::IsInputRelayNameMode() { return CLadderCore::IsInputRelayNameMode(); }
DispBool CRqd32Ctrl::IsDelPartsMode() { return CLadderCore::IsDelPartsMode(); }

void CRqd32Ctrl::ResetMode() { SelectEditMode(kModeReset); }
#define RQD_MODE_SETTER(name, mode)                                                                          \
    void CRqd32Ctrl::name() {                                                                                \
        SelectEditMode(mode);                                                                                \
        ResetMouse();                                                                                        \
    }
RQD_MODE_SETTER(SetModeInsHor, kModeInsertRow)
RQD_MODE_SETTER(SetModeInsVer, kModeInsertColumn)
RQD_MODE_SETTER(SetModeDelHor, kModeDeleteRow)
RQD_MODE_SETTER(SetModeDelVer, kModeDeleteColumn)
RQD_MODE_SETTER(SetModeInputChar, kModeValueInput)
RQD_MODE_SETTER(SetModeInputRelayName, kModeRelayNameInput)
RQD_MODE_SETTER(SetModeDelParts, kModeDeletePart)
#undef RQD_MODE_SETTER

void CRqd32Ctrl::SetModeInsParts() {
    ResetMouse();
    CLadderCore::SetModeInsParts(0);
}

// ---- Parts ----

#define RQD_PART(setter, query, op)                                                                          \
    void CRqd32Ctrl::setter() { SelectPart(op); }                                                            \
    DispBool CRqd32Ctrl::query() { return IsPartsSelected(op); }
RQD_PART(SetStrParts, IsPartsSTR, 0x02)
RQD_PART(SetStrnotPartst, IsPartsSTRNOT, 0x03)
RQD_PART(SetOutParts, IsPartsOUT, 0x08)
RQD_PART(SetCntParts, IsPartsCNT, 0x09)
RQD_PART(SetTmrParts, IsPartsTMR, 0x0A)
RQD_PART(SetGrpParts, IsPartsGRP, 0x0C)
RQD_PART(SetAddParts, IsPartsADD, 0x10)
RQD_PART(SetSubParts, IsPartsSUB, 0x11)
RQD_PART(SetMulParts, IsPartsMUL, 0x12)
RQD_PART(SetDivParts, IsPartsDIV, 0x13)
RQD_PART(SetModParts, IsPartsMOD, 0x14)
RQD_PART(SetBinParts, IsPartsBIN, 0x15)
RQD_PART(SetBcdParts, IsPartsBCD, 0x16)
RQD_PART(SetMovParts, IsPartsMOV, 0x17)
RQD_PART(SetWandParts, IsPartsWAND, 0x18)
RQD_PART(SetWorParts, IsPartsWOR, 0x19)
RQD_PART(SetWxorParts, IsPartsWXOR, 0x1A)
RQD_PART(SetWnotParts, IsPartsWNOT, 0x1B)
RQD_PART(SetShlParts, IsPartsSHL, 0x1C)
RQD_PART(SetShrParts, IsPartsSHR, 0x1D)
RQD_PART(SetRolParts, IsPartsROL, 0x1E)
RQD_PART(SetRorParts, IsPartsROR, 0x1F)
RQD_PART(SetPlsParts, IsPartsPLS, 0x20)
RQD_PART(SetPlfParts, IsPartsPLF, 0x21)
RQD_PART(SetBmovParts, IsPartsBMOV, 0x23)
RQD_PART(SetCmpParts, IsPartsCMP, 0x24)
#undef RQD_PART

// ---- Navigation and sections ----

short CRqd32Ctrl::FindFirstLine(short lineNo) {
    if (!CheckLineAltered()) return -1;
    return Follow(CLadderCore::FindFirstLine(lineNo));
}

#define RQD_NAVIGATION(name)                                                                                 \
    short CRqd32Ctrl::name() {                                                                               \
        if (!CheckLineAltered()) return -1;                                                                  \
        return Follow(CLadderCore::name());                                                                  \
    }
RQD_NAVIGATION(NextLine)
RQD_NAVIGATION(BackLine)
RQD_NAVIGATION(TopLine)
RQD_NAVIGATION(LastLine)
#undef RQD_NAVIGATION

short CRqd32Ctrl::SelectLine(short lineNo, DispBool isCurChangeEvent) {
    if (!CheckLineAltered()) return -1;
    const short r = CLadderCore::SelectLine(lineNo, false);
    if (isCurChangeEvent) {
        ScrollToLine(lineNo);
        FireChangeCurrentLine(lineNo);
    }
    return r;
}

short CRqd32Ctrl::SetSystemLadder() {
    if (m_accessLevel == -1) {
        ReportLadderError(kErrNoSystemAccess, 0);
        return -2;
    }
    if (!CheckLineAltered()) return -1;
    if (CLadderCore::SetSystemLadder() < 0) return -1;
    ReloadGrid();
    FireChangeCurrentLadderType(0);
    SetDispTopLine(0);
    Display().previewCursorLine = CLadderCore::GetCurrentLineNo();
    UpdateScrollRange(-1);
    return 0;
}

short CRqd32Ctrl::SetUserLadder() {
    if (!CheckLineAltered()) return -1;
    if (CLadderCore::SetUserLadder() < 0) return -1;
    ReloadGrid();
    FireChangeCurrentLadderType(1);
    SetDispTopLine(0);
    Display().previewCursorLine = CLadderCore::GetCurrentLineNo();
    UpdateScrollRange(-1);
    return 0;
}

short CRqd32Ctrl::SetLadderType(short ladderType) {
    if (ladderType == 0) return SetSystemLadder();
    if (ladderType == 1) return SetUserLadder();
    return -1;
}

short CRqd32Ctrl::InsertNewLine(short lineNo) {
    if (!CheckLineAltered()) return -1;
    const short r = CLadderCore::InsertNewLine(lineNo);
    if (r != 0) return r;
    FireInsertNewLine(lineNo);
    const short found = CLadderCore::FindFirstLine(lineNo);
    ScrollToLine(lineNo);
    FireChangeCurrentLine(lineNo);
    UpdateScrollRange(-1);
    return found;
}

// ---- Searches and the jump history ----

short CRqd32Ctrl::FindFirstRelay(long relayNo) {
    if (!CheckLineAltered()) return -1;
    const short r =
        relayNo < 0 ? CLadderCore::FindFirstValue(255, -1, 4) : CLadderCore::FindFirstValue(2, relayNo, 0);
    return Follow(r);
}

short CRqd32Ctrl::FindFirstValue(short valueType, long value) {
    if (!CheckLineAltered()) return -1;
    const bool ask = value < 0 || (static_cast<uint16_t>(valueType) & 0x8000);
    const short r =
        ask ? CLadderCore::FindFirstValue(255, -1, 14) : CLadderCore::FindFirstValue(valueType, value, 0);
    return Follow(r);
}

short CRqd32Ctrl::FindNextValue() {
    if (!CheckLineAltered()) return -1;
    return Follow(CLadderCore::FindNextValue());
}

short CRqd32Ctrl::FindBackValue() {
    if (!CheckLineAltered()) return -1;
    return Follow(CLadderCore::FindBackValue());
}

short CRqd32Ctrl::NextRelay() { return FindNextValue(); }
short CRqd32Ctrl::BackRelay() { return FindBackValue(); }

short CRqd32Ctrl::FindOutRelay(long relayNo) {
    const int before = CLadderCore::GetCurrentLadderType();
    if (!CheckLineAltered()) return -1;
    const int32_t line = CLadderCore::FindOutRelay(relayNo);
    if (line < 0) return static_cast<short>(line);
    AddJump();
    SectionEvent(before);
    ScrollToLine(line);
    FireChangeCurrentLine(static_cast<short>(line));
    return static_cast<short>(line);
}

short CRqd32Ctrl::GetFindNextRelayLineNo() {
    return static_cast<short>(CLadderCore::GetFindNextRelayLineNo());
}
short CRqd32Ctrl::GetFindFirstRelayLineNo(long relayNo, long mask, short mode) {
    return static_cast<short>(
        CLadderCore::GetFindFirstRelayLineNo(7, relayNo, static_cast<uint32_t>(mask), mode));
}
DispBool CRqd32Ctrl::IsRelayNoUsed(long relayNo) { return CLadderCore::IsRelayNoUsed(relayNo); }
short CRqd32Ctrl::UpdateRelayNoUseingTable() { return CLadderCore::UpdateRelayNoUseingTable(7, true); }
DispBool CRqd32Ctrl::IsBackLogJumpExists() { return CLadderCore::IsBackLogJumpExists(); }
DispBool CRqd32Ctrl::IsNextLogJumpExists() { return CLadderCore::IsNextLogJumpExists(); }

#define RQD_JUMP(name)                                                                                       \
    short CRqd32Ctrl::name() {                                                                               \
        const int before = CLadderCore::GetCurrentLadderType();                                              \
        if (!CheckLineAltered()) return -1;                                                                  \
        const short r = CLadderCore::name();                                                                 \
        SectionEvent(before);                                                                                \
        return Follow(r);                                                                                    \
    }
RQD_JUMP(GoBackLogJump)
RQD_JUMP(GoNextLogJump)
RQD_JUMP(GoTopLogJump)
RQD_JUMP(GoLastLogJump)
#undef RQD_JUMP
