/*
 * Turns C++ calls into IDispatch calls on the hosted ladder control. The wrapper methods pack
 * their arguments into VARIANTs and pass them with a member id to a typed helper, which converts
 * the result; Call is the single way to the control. CreateControl has to succeed first, and
 * events then flow back through the sink to the caller's handler. Arguments stay the property of
 * the method that made them, while results belong to the helper that asked for them.
 */
#include "KelvadraCE/CRqd32.h"

#include "KelvadraCE/portable/ControlMembers.h"
#include "shared/Rqd32Ids.h"

namespace {

// The VARIANTs made by these three helpers hold plain values and own nothing, so nobody has to
// clear them after the call.
VARIANT Short(short v) {
    VARIANT r;
    r.vt = VT_I2;
    r.iVal = v;
    return r;
}
VARIANT Long(long v) {
    VARIANT r;
    r.vt = VT_I4;
    r.lVal = v;
    return r;
}
// VARIANT_TRUE is -1, so a BOOL cannot be copied across as it is: 1 or 5 becomes -1, and 0 stays
// 0.
VARIANT Bool(BOOL v) {
    VARIANT r;
    r.vt = VT_BOOL;
    r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    return r;
}

// A text argument that lives for one call.
struct Text {
    // SysAllocString copies the characters up to the first zero, so v does not depend on s
    // afterwards.
    explicit Text(const CString& s) { v.vt = VT_BSTR, v.bstrVal = ::SysAllocString(s.GetString()); }
    ~Text() { ::SysFreeString(v.bstrVal); }
    // A copy would free the same BSTR twice. Copying the member v is harmless, since a VARIANT has
    // no destructor of its own.
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    VARIANT v;
};

} // namespace

// Disconnects the events and detaches the window handle while the site and the sink still exist.
CRqd32::~CRqd32() { DestroyControl(); }

// An earlier control is taken down first, so a second call replaces it and its event handler.
bool CRqd32::CreateControl(CWnd* parent, const RECT& rect, UINT id, EventHandler events) {
    DestroyControl();
    // A control without IDispatch is of no use here, since its members are called only through it;
    // what was made so far is then destroyed and HasControl stays false.
    if (FAILED(m_site.CreateControl(CLSID_Rqd32, parent->GetSafeHwnd(), rect)) || !m_site.Dispatch()) {
        m_site.DestroyControl();
        return false;
    }
    m_sink = std::make_unique<CEventSink>(std::move(events));
    m_sink->Connect(m_site.Control(), DIID__DRqd32Events);
    // A control without a window still counts as created; it merely gets no child id and is not
    // attached.
    if (HWND window = m_site.ControlWindow()) {
        ::SetWindowLongPtrW(window, GWLP_ID, static_cast<LONG_PTR>(id));
        Attach(window); // bound for the view's lookups only; the control keeps its own window procedure
    }
    return true;
}

// The sink goes first, so that no event reaches the handler during the teardown, and the handle is
// detached before the site destroys the window behind it. CreateControl runs this on a fresh
// object too, so every step must cope with having nothing to undo.
void CRqd32::DestroyControl() {
    if (m_sink) m_sink->Disconnect();
    m_sink.reset();
    Detach();
    m_site.DestroyControl();
}

bool CRqd32::Call(DISPID id, WORD flags, VARIANT* result, std::initializer_list<VARIANT> args) {
    // Initialised before the first possible return, so callers may convert or clear the result
    // even when no call took place.
    if (result) ::VariantInit(result);
    if (!m_site.Dispatch()) return false;
    return SUCCEEDED(InvokeHelper(m_site.Dispatch(), id, flags, result, args));
}

// The result is converted in place to 16 bits. A long of 70000 does not fit, so it ends as -1 like
// a failed call, and a caller cannot tell either from a -1 the control itself returned. A member
// that succeeds with an empty result gives 0.
short CRqd32::CallShort(DISPID id, std::initializer_list<VARIANT> args) {
    VARIANT r;
    if (!Call(id, DISPATCH_METHOD, &r, args) || FAILED(::VariantChangeType(&r, &r, 0, VT_I2))) {
        ::VariantClear(&r);
        return -1;
    }
    // After the conversion the VARIANT holds a plain number, so there is nothing left to clear.
    return r.iVal;
}

// Works as CallShort does, but with 32 bits, so 70000 comes through unchanged.
long CRqd32::CallLong(DISPID id, std::initializer_list<VARIANT> args) {
    VARIANT r;
    if (!Call(id, DISPATCH_METHOD, &r, args) || FAILED(::VariantChangeType(&r, &r, 0, VT_I4))) {
        ::VariantClear(&r);
        return -1;
    }
    return r.lVal;
}

// FALSE stands both for the control's own no and for a failed call; callers that must know the
// difference have to ask HasControl first.
BOOL CRqd32::CallBool(DISPID id, std::initializer_list<VARIANT> args) {
    VARIANT r;
    if (!Call(id, DISPATCH_METHOD, &r, args) || FAILED(::VariantChangeType(&r, &r, 0, VT_BOOL))) {
        ::VariantClear(&r);
        return FALSE;
    }
    // Brings VARIANT_TRUE, which is -1, back to a BOOL of 1.
    return r.boolVal != VARIANT_FALSE;
}

CString CRqd32::CallText(DISPID id) {
    VARIANT r;
    CString text;
    // Only a real BSTR is accepted, without conversion, and its stored length is used, so zero
    // characters inside the text survive. Whatever came back is cleared on both paths.
    if (Call(id, DISPATCH_METHOD, &r) && r.vt == VT_BSTR && r.bstrVal)
        text = CString(r.bstrVal, static_cast<int>(::SysStringLen(r.bstrVal)));
    ::VariantClear(&r);
    return text;
}

// A failure leaves no trace here, so callers cannot learn whether the member ran.
void CRqd32::CallVoid(DISPID id, std::initializer_list<VARIANT> args) {
    Call(id, DISPATCH_METHOD, nullptr, args);
}

// Goes to Call directly because the typed helpers invoke methods only, not property reads.
short CRqd32::GetAccessLevel() {
    VARIANT r;
    if (!Call(rqd32_member::AccessLevel, DISPATCH_PROPERTYGET, &r) ||
        FAILED(::VariantChangeType(&r, &r, 0, VT_I2))) {
        ::VariantClear(&r);
        return -1;
    }
    return r.iVal;
}

void CRqd32::SetAccessLevel(short level) {
    Call(rqd32_member::AccessLevel, DISPATCH_PROPERTYPUT, nullptr, {Short(level)});
}

// On success the VARIANT is not cleared, since that would release the very reference being
// returned. A result of another type, VT_UNKNOWN included, counts as a failure.
IDispatch* CRqd32::GetFont() {
    VARIANT r;
    if (!Call(rqd32_member::Font, DISPATCH_PROPERTYGET, &r) || r.vt != VT_DISPATCH) {
        ::VariantClear(&r);
        return nullptr;
    }
    return r.pdispVal; // the caller's reference
}

// The font is only lent for the call: no reference is added and the VARIANT is not cleared, so the
// caller's own reference stays as it was.
void CRqd32::SetFont(IDispatch* font) {
    VARIANT v;
    v.vt = VT_DISPATCH;
    v.pdispVal = font;
    Call(rqd32_member::Font, DISPATCH_PROPERTYPUT, nullptr, {v});
}

short CRqd32::OpenBinary(const CString& name) {
    // The VARIANT in the argument list borrows the BSTR of t, which is freed only when the method
    // returns. The other text arguments below work the same way.
    Text t(name);
    return CallShort(rqd32_member::OpenBinary, {t.v});
}
short CRqd32::OpenRelayName(const CString& fileName) {
    Text t(fileName);
    return CallShort(rqd32_member::OpenRelayName, {t.v});
}
short CRqd32::WriteBinary(const CString& baseCmos, const CString& outputCmos) {
    Text a(baseCmos), b(outputCmos);
    return CallShort(rqd32_member::WriteBinary, {a.v, b.v});
}
CString CRqd32::GetLadName() { return CallText(rqd32_member::GetLadName); }
short CRqd32::RelayNameTextOut(const CString& fileName) {
    Text t(fileName);
    return CallShort(rqd32_member::RelayNameTextOut, {t.v});
}
long CRqd32::GetCurrentLineNo() { return CallLong(rqd32_member::GetCurrentLineNo); }
long CRqd32::GetTotalLineNum() { return CallLong(rqd32_member::GetTotalLineNum); }
BOOL CRqd32::IsLadderAltFlag() { return CallBool(rqd32_member::IsLadderAltFlag); }
short CRqd32::TopLine() { return CallShort(rqd32_member::TopLine); }
void CRqd32::ResetMode() { CallVoid(rqd32_member::ResetMode); }
void CRqd32::ReDraw() { CallVoid(rqd32_member::ReDraw); }
short CRqd32::SelectLine(short line, BOOL changeEvent) {
    return CallShort(rqd32_member::SelectLine, {Short(line), Bool(changeEvent)});
}
short CRqd32::SetSystemLadder() { return CallShort(rqd32_member::SetSystemLadder); }
short CRqd32::SetUserLadder() { return CallShort(rqd32_member::SetUserLadder); }
short CRqd32::GetCurrentLadderType() { return CallShort(rqd32_member::GetCurrentLadderType); }

short CRqd32::Check1LineDrawData(short section, short line, CString* message, short length) {
    BSTR text = nullptr;
    VARIANT out;
    // By reference, so the control can store a BSTR in text; that string then belongs to this
    // method.
    out.vt = VT_BSTR | VT_BYREF;
    out.pbstrVal = &text;
    const short result =
        CallShort(rqd32_member::Check1LineDrawData, {Short(section), Short(line), out, Short(length)});
    // The text is still null if the call failed or the control set none, and message then becomes
    // empty rather than keeping its old content. The BSTR is freed even when the caller passes no
    // message.
    if (message) *message = text ? CString(text, static_cast<int>(::SysStringLen(text))) : CString();
    ::SysFreeString(text);
    return result;
}

long CRqd32::GetTotalStepNumEx() { return CallLong(rqd32_member::GetTotalStepNumEx); }
CString CRqd32::GetCurrentMnemonicString() { return CallText(rqd32_member::GetCurrentMnemonicString); }
short CRqd32::SetCurrentMnemonicString(short line, const CString& text) {
    Text t(text);
    return CallShort(rqd32_member::SetCurrentMnemonicString, {Short(line), t.v});
}
void CRqd32::ChangeEditMode() { CallVoid(rqd32_member::ChangeEditMode); }
void CRqd32::ChangePreviewMode() { CallVoid(rqd32_member::ChangePreviewMode); }
void CRqd32::SetMonitoring(BOOL on) { CallVoid(rqd32_member::SetMonitoring, {Bool(on)}); }

// The VARIANT type names a single long, but what counts is the address of the whole record. This
// holds only for a direct call within the process, as marshalling would carry just four bytes.
void CRqd32::Monitor(uint8_t* record) {
    VARIANT v;
    v.vt = VT_I4 | VT_BYREF;
    v.plVal = reinterpret_cast<LONG*>(record);
    CallVoid(rqd32_member::Monitor, {v});
}

void CRqd32::SetLanguage(short slot) { CallVoid(rqd32_member::SetLanguage, {Short(slot)}); }
short CRqd32::SetShareMem(const CString& name, long size) {
    Text t(name);
    return CallShort(rqd32_member::SetShareMem, {t.v, Long(size)});
}
void CRqd32::SetLangNo(long slot, long language) {
    CallVoid(rqd32_member::SetLangNo, {Long(slot), Long(language)});
}
void CRqd32::SetDlgRelayName(const CString& name) {
    Text t(name);
    CallVoid(rqd32_member::SetDlgRelayName, {t.v});
}
void CRqd32::ClearDialog() { CallVoid(rqd32_member::ClearDialog); }
void CRqd32::SetMatrixSize() { CallVoid(rqd32_member::SetMatrixSize); }
void CRqd32::SetActivate(BOOL active) { CallVoid(rqd32_member::SetActivate, {Bool(active)}); }
long CRqd32::GetLadobjIndex(short x, short y) {
    return CallLong(rqd32_member::GetLadobjIndex, {Short(x), Short(y)});
}
void CRqd32::ResetLoadFileName() { CallVoid(rqd32_member::ResetLoadFileName); }

// FALSE from this test and the next can also mean that the call never reached the control.
BOOL CRqd32::IsUndoTop() { return CallBool(rqd32_member::IsUndoTop); }
BOOL CRqd32::IsUndoBottom() { return CallBool(rqd32_member::IsUndoBottom); }
short CRqd32::UndoLineInfo() { return CallShort(rqd32_member::UndoLineInfo); }
short CRqd32::RedoLineInfo() { return CallShort(rqd32_member::RedoLineInfo); }
short CRqd32::InsertNewLine(short line) { return CallShort(rqd32_member::InsertNewLine, {Short(line)}); }

namespace {
// Passes the address of the first element. The VARIANT carries no length, so the count argument
// beside it must not exceed the elements that lines really has.
VARIANT LongArray(long* lines) {
    VARIANT v;
    v.vt = VT_I4 | VT_BYREF;
    v.plVal = reinterpret_cast<LONG*>(lines);
    return v;
}
} // namespace

short CRqd32::CutLine(long* lines, short count) {
    return CallShort(rqd32_member::CutLine, {LongArray(lines), Short(count)});
}
short CRqd32::CopyLine(long* lines, short count) {
    return CallShort(rqd32_member::CopyLine, {LongArray(lines), Short(count)});
}
short CRqd32::PasteLine(short line, short mode) {
    return CallShort(rqd32_member::PasteLine, {Short(line), Short(mode)});
}
short CRqd32::AltLine() { return CallShort(rqd32_member::AltLine); }
short CRqd32::InsLine() { return CallShort(rqd32_member::InsLine); }
short CRqd32::Clear() { return CallShort(rqd32_member::Clear); }
BOOL CRqd32::IsLineAltFlag() { return CallBool(rqd32_member::IsLineAltFlag); }

// A failed read gives 0, not the -1 of GetAccessLevel, so a missing control looks like mode 0.
short CRqd32::GetAutoAltMode() {
    VARIANT r;
    if (!Call(rqd32_member::AutoAltMode, DISPATCH_PROPERTYGET, &r) ||
        FAILED(::VariantChangeType(&r, &r, 0, VT_I2))) {
        ::VariantClear(&r);
        return 0;
    }
    return r.iVal;
}

short CRqd32::Compile2(BOOL* jumpToError) {
    // A separate VARIANT_BOOL, because the control writes 16 bits through the pointer and a BOOL
    // has 32. Starting at false also gives the caller a defined answer when the call fails.
    VARIANT_BOOL jump = VARIANT_FALSE;
    VARIANT out;
    out.vt = VT_BOOL | VT_BYREF;
    out.pboolVal = &jump;
    // A call that fails gives -1, so it is not mistaken for the 0 of a finished compile.
    const short result = CallShort(rqd32_member::Compile2, {out});
    if (jumpToError) *jumpToError = jump != VARIANT_FALSE;
    return result;
}

long CRqd32::GetErrLineNo() { return CallLong(rqd32_member::GetErrLineNo); }
short CRqd32::GetErrLadderType() { return CallShort(rqd32_member::GetErrLadderType); }
short CRqd32::SetLadderType(short type) { return CallShort(rqd32_member::SetLadderType, {Short(type)}); }
// Without a control both this and IsUserLadType are FALSE, so neither can be read as the opposite
// of the other.
BOOL CRqd32::IsSystemLadType() { return CallBool(rqd32_member::IsSystemLadType); }
BOOL CRqd32::IsUserLadType() { return CallBool(rqd32_member::IsUserLadType); }
void CRqd32::SetNameMode(BOOL names) { CallVoid(rqd32_member::SetNameMode, {Bool(names)}); }
short CRqd32::LastLine() { return CallShort(rqd32_member::LastLine); }
short CRqd32::FindFirstValue(short valueType, long value) {
    return CallShort(rqd32_member::FindFirstValue, {Short(valueType), Long(value)});
}
short CRqd32::FindNextValue() { return CallShort(rqd32_member::FindNextValue); }
short CRqd32::FindBackValue() { return CallShort(rqd32_member::FindBackValue); }
short CRqd32::FindOutRelay(long relay) { return CallShort(rqd32_member::FindOutRelay, {Long(relay)}); }
short CRqd32::FindFirstLine(short line) { return CallShort(rqd32_member::FindFirstLine, {Short(line)}); }
short CRqd32::ShowHeaderInfo(const CString& templatePath) {
    Text t(templatePath);
    return CallShort(rqd32_member::ShowHeaderInfo, {t.v});
}
short CRqd32::DisplayRelayUseLineList(long relay) {
    return CallShort(rqd32_member::DisplayRelayUseLineList, {Long(relay)});
}
short CRqd32::DisplayRelayList() { return CallShort(rqd32_member::DisplayRelayList); }
short CRqd32::DisplayRegisterList() { return CallShort(rqd32_member::DisplayRegisterList); }
// The id must belong to a member that takes no arguments; a call the control rejects goes
// unnoticed.
void CRqd32::CallMember(int32_t member) { CallVoid(member); }
