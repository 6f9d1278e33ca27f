#include "Rqd32/control/CRqd32Ctrl.h"

#include "Rqd32/control/CRqd32AlertDlg.h"
#include "Rqd32/control/CRqd32App.h"
#include "Rqd32/control/resource.h"
#include "Rqd32/model/LadderAlert.h"
#include "Rqd32/model/LadderDisplayProps.h"

namespace {

// Defaults of the display properties: the drawing core's own.
const LadderDisplayProps kDisplayDefaults;

// The display properties live in the core's record in its own types; persistence speaks BOOL and OLE_COLOR.
void ExchangeBool(CPropExchange* px, const wchar_t* name, bool& value, bool defaultValue) {
    BOOL v = value ? TRUE : FALSE;
    PX_Bool(px, name, v, defaultValue ? TRUE : FALSE);
    value = v != FALSE;
}
void ExchangeColor(CPropExchange* px, const wchar_t* name, uint32_t& value, uint32_t defaultValue) {
    OLE_COLOR v = value;
    PX_Color(px, name, v, defaultValue);
    value = static_cast<uint32_t>(v);
}

VARIANT EventArg(short v) {
    VARIANT r;
    r.vt = VT_I2;
    r.iVal = v;
    return r;
}
VARIANT EventArg(long v) {
    VARIANT r;
    r.vt = VT_I4;
    r.lVal = v;
    return r;
}
VARIANT EventArg(DispBool v) {
    VARIANT r;
    r.vt = VT_BOOL;
    r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    return r;
}
VARIANT EventArg(const wchar_t* v) {
    VARIANT r;
    r.vt = VT_BSTR;
    r.bstrVal = ::SysAllocString(v ? v : L"");
    return r;
}
VARIANT EventArg(const VARIANT& v) { return v; }

} // namespace

// ---- Properties ----

#define RQD_BOOL_PROPERTY(name, field, repaint)                                                              \
    DispBool CRqd32Ctrl::Get##name() { return field ? true : false; }                                        \
    void CRqd32Ctrl::Set##name(DispBool value) {                                                             \
        field = value ? TRUE : FALSE;                                                                        \
        SetModifiedFlag();                                                                                   \
        if (repaint) InvalidateControl();                                                                    \
    }
// An editing colour shows from the next paint on; only the display properties repaint at once.
#define RQD_COLOR_PROPERTY(name, index)                                                                      \
    long CRqd32Ctrl::Get##name() { return static_cast<long>(m_props.editColors[index]); }                    \
    void CRqd32Ctrl::Set##name(long value) {                                                                 \
        m_props.editColors[index] = static_cast<uint32_t>(value);                                            \
        SetModifiedFlag();                                                                                   \
    }
#define RQD_SHORT_PROPERTY(name, field)                                                                      \
    short CRqd32Ctrl::Get##name() { return field; }                                                          \
    void CRqd32Ctrl::Set##name(short value) {                                                                \
        field = value;                                                                                       \
        SetModifiedFlag();                                                                                   \
    }

RQD_BOOL_PROPERTY(DispRelayName, m_props.dispRelayName, true)
RQD_BOOL_PROPERTY(DispTopSideFrame, m_props.dispTopSideFrame, true)
RQD_BOOL_PROPERTY(AutoAltCheck, m_autoAltCheck, false)
RQD_BOOL_PROPERTY(AutoTempFileOutput, m_autoTempFileOutput, false)
RQD_BOOL_PROPERTY(DispOutLongName, m_props.dispOutLongName, true)
RQD_BOOL_PROPERTY(AutoSaveRelayName, m_autoSaveRelayName, false)
RQD_BOOL_PROPERTY(DispRelayRefOUTLineNo, m_dispRelayRefOutLineNo, true)
RQD_BOOL_PROPERTY(DbgWin, m_dbgWin, false)
RQD_COLOR_PROPERTY(InsPartsColor, 0)
RQD_COLOR_PROPERTY(InsHorColor, 1)
RQD_COLOR_PROPERTY(InsVerColor, 2)
RQD_COLOR_PROPERTY(DelHorColor, 3)
RQD_COLOR_PROPERTY(DelVerColor, 4)
RQD_COLOR_PROPERTY(ConectLineColor, 5)
RQD_COLOR_PROPERTY(InputCharColor, 6)
RQD_COLOR_PROPERTY(InputRelayNameColor, 7)
RQD_COLOR_PROPERTY(AltPartsColor, 8)
RQD_COLOR_PROPERTY(DelPartsColor, 9)
RQD_COLOR_PROPERTY(DeleteLineColor, 10)
RQD_COLOR_PROPERTY(MatrixFrameColor, 11)
RQD_SHORT_PROPERTY(DrawLinePoint, m_props.drawLinePoint)
RQD_SHORT_PROPERTY(AutoAltMode, m_autoAltMode)

long CRqd32Ctrl::GetPartsNameColor() { return static_cast<long>(m_props.partsNameColor); }
void CRqd32Ctrl::SetPartsNameColor(long value) {
    m_props.partsNameColor = static_cast<uint32_t>(value);
    SetModifiedFlag();
}

short CRqd32Ctrl::GetAccessLevel() { return m_accessLevel; }
void CRqd32Ctrl::SetAccessLevel(short value) {
    m_accessLevel = value < -1 ? -1 : value;
    if (m_accessLevel < 0) ResetMode();
    SetModifiedFlag();
}

short CRqd32Ctrl::GetTargetLadder() { return m_targetLadder; }
void CRqd32Ctrl::SetTargetLadder(short) {
    // Only the one ladder can be the target: the user is told, and the value stays 1.
    CRqd32App* app = Rqd32App();
    std::u16string text = app ? app->LookupLanguageText(LT_TARGET_LADDER_FIXED).ToUtf16() : std::u16string();
    ShowAlertMessage(&m_host, text, MB_OK);
    m_targetLadder = 1;
    SetModifiedFlag();
}

long CRqd32Ctrl::GetEditColor(int index) const { return static_cast<long>(m_props.EditColor(index)); }

// ---- Persistence ----

void CRqd32Ctrl::DoPropExchange(CPropExchange* px) {
    COleControl::DoPropExchange(px);
    PX_Short(px, L"AccessLevel", m_accessLevel, -1);
    PX_Short(px, L"DrawLinePoint", m_props.drawLinePoint, kDisplayDefaults.drawLinePoint);
    PX_Short(px, L"AutoAltMode", m_autoAltMode, 0);
    ExchangeBool(px, L"DispRelayName", m_props.dispRelayName, kDisplayDefaults.dispRelayName);
    ExchangeBool(px, L"DispOutLongName", m_props.dispOutLongName, kDisplayDefaults.dispOutLongName);
    ExchangeBool(px, L"DispTopSideFrame", m_props.dispTopSideFrame, kDisplayDefaults.dispTopSideFrame);
    PX_Bool(px, L"AutoAltCheck", m_autoAltCheck, TRUE);
    PX_Bool(px, L"AutoTempFileOutput", m_autoTempFileOutput, TRUE);
    PX_Bool(px, L"AutoSaveRelayName", m_autoSaveRelayName, TRUE);
    PX_Bool(px, L"DispRelayRefOUTLineNo", m_dispRelayRefOutLineNo, TRUE);
    PX_Bool(px, L"DbgWin", m_dbgWin, FALSE);
    static const wchar_t* const kColorNames[12] = {
        L"InsPartsColor", L"InsHorColor",     L"InsVerColor",     L"DelHorColor",
        L"DelVerColor",   L"ConectLineColor", L"InputCharColor",  L"InputRelayNameColor",
        L"AltPartsColor", L"DelPartsColor",   L"DeleteLineColor", L"MatrixFrameColor"};
    // Stored in the order AltParts, InsParts, InsHor, InsVer, DelHor, DelVer, ConectLine, DeleteLine,
    // DelParts, InputChar, InputRelayName, MatrixFrame.
    static const int kOrder[12] = {8, 0, 1, 2, 3, 4, 5, 10, 9, 6, 7, 11};
    for (int index : kOrder)
        ExchangeColor(px, kColorNames[index], m_props.editColors[index], kDisplayDefaults.editColors[index]);
    ExchangeColor(px, L"PartsNameColor", m_props.partsNameColor, kDisplayDefaults.partsNameColor);
    PX_Short(px, L"TargetLadder", m_targetLadder, 1);
    if (px->IsLoading()) {
        if (m_accessLevel < -1) m_accessLevel = -1;
        m_targetLadder = 1;
    }
}

void CRqd32Ctrl::OnResetState() { COleControl::OnResetState(); }

// ---- Events ----

void CRqd32Ctrl::FireChangeRelayName(long relayNo) { FireEvent(1, {EventArg(relayNo)}); }

void CRqd32Ctrl::FireChangeCurrentLine(short nCurLine) { FireEvent(2, {EventArg(nCurLine)}); }

void CRqd32Ctrl::FireAddStep(short stepNo) { FireEvent(3, {EventArg(stepNo)}); }

void CRqd32Ctrl::FireMouseMoveOnMatrix(long posX, long posY) {
    FireEvent(4, {EventArg(posX), EventArg(posY)});
}

void CRqd32Ctrl::FireActivateControl() { FireEvent(5); }

void CRqd32Ctrl::FireChangeCurrentLadderType(short ladderType) { FireEvent(6, {EventArg(ladderType)}); }

void CRqd32Ctrl::FireAutoAltLine(short altLineNo) { FireEvent(7, {EventArg(altLineNo)}); }

void CRqd32Ctrl::FireAutoInsertLine(short insertLineNo) { FireEvent(8, {EventArg(insertLineNo)}); }

void CRqd32Ctrl::FireAltLine(short altLineNo, DispBool isManualAlt) {
    FireEvent(9, {EventArg(altLineNo), EventArg(isManualAlt)});
}

void CRqd32Ctrl::FireInsertLine(short insertLineNo, DispBool isManualInsert) {
    FireEvent(10, {EventArg(insertLineNo), EventArg(isManualInsert)});
}

void CRqd32Ctrl::FireInsertPaste(short lineNo, short lineNum) {
    FireEvent(11, {EventArg(lineNo), EventArg(lineNum)});
}

void CRqd32Ctrl::FireDeleteLine(short deleteLineNo) { FireEvent(12, {EventArg(deleteLineNo)}); }

void CRqd32Ctrl::FireDeleteLineEx(const VARIANT& pArray, short num) {
    FireEvent(13, {EventArg(pArray), EventArg(num)});
}

void CRqd32Ctrl::FireInsertNewLine(short newLineNo) { FireEvent(14, {EventArg(newLineNo)}); }

void CRqd32Ctrl::FireRefreshRelayName() { FireEvent(15); }

void CRqd32Ctrl::FireRefreshLadderList() { FireEvent(16); }

void CRqd32Ctrl::FirePrintCurrentLadder() { FireEvent(17); }

void CRqd32Ctrl::FireChangeDispTopLine(long lDispTopLine) { FireEvent(18, {EventArg(lDispTopLine)}); }

void CRqd32Ctrl::FireChangeEditCurrentLine() { FireEvent(19); }

void CRqd32Ctrl::FireRequsetDlgRelayName(const wchar_t* relayName) {
    VARIANT text = EventArg(relayName);
    FireEvent(20, {text});
    ::VariantClear(&text);
}

void CRqd32Ctrl::FireRelayNameTextOut() { FireEvent(21); }

void CRqd32Ctrl::FireClearDialog() { FireEvent(22); }

void CRqd32Ctrl::FireSetMatrixSize() { FireEvent(23); }

void CRqd32Ctrl::FireMouseMove(short button, short shift, long x, long y) {
    FireEvent(-606, {EventArg(button), EventArg(shift), EventArg(x), EventArg(y)});
}
