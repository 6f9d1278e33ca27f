// The editor's wrapper of the ladder control: creates it by its CLSID in the view, receives its events
// and calls its members by DISPID. It never throws: a failed call answers -1, FALSE or an empty text, and
// without a registered control every call fails that way.
#pragma once
#include "classlib/COleContainer.h"
#include "classlib/CString.h"
#include "classlib/CWnd.h"

#include <cstdint>
#include <functional>
#include <memory>

class CRqd32 : public CWnd {
public:
    using EventHandler = std::function<void(DISPID, DISPPARAMS*)>;

    CRqd32() = default;
    ~CRqd32() override;

    // Creates and activates the control at rect in parent under the item id; events reach the handler
    // synchronously, before the raising member returns. False when the control cannot be made.
    bool CreateControl(CWnd* parent, const RECT& rect, UINT id, EventHandler events);
    void DestroyControl();
    bool HasControl() const { return m_site.Dispatch() != nullptr; }

    // Properties.
    short GetAccessLevel();
    void SetAccessLevel(short level);
    IDispatch* GetFont(); // a reference the caller releases; nullptr on failure
    void SetFont(IDispatch* font);

    // Methods.
    short OpenBinary(const CString& name);
    short OpenRelayName(const CString& fileName);
    short WriteBinary(const CString& baseCmos, const CString& outputCmos);
    CString GetLadName();
    short RelayNameTextOut(const CString& fileName);
    long GetCurrentLineNo();
    long GetTotalLineNum();
    BOOL IsLadderAltFlag();
    short TopLine();
    void ResetMode();
    void ReDraw();
    short SelectLine(short line, BOOL changeEvent);
    short SetSystemLadder();
    short SetUserLadder();
    short GetCurrentLadderType();
    short Check1LineDrawData(short section, short line, CString* message, short length);
    long GetTotalStepNumEx();
    CString GetCurrentMnemonicString();
    short SetCurrentMnemonicString(short line, const CString& text);
    void ChangeEditMode();
    void ChangePreviewMode();
    void SetMonitoring(BOOL on);
    // The control reads the 152-byte monitor record from this buffer.
    void Monitor(uint8_t* record);
    void SetLanguage(short slot);
    short SetShareMem(const CString& name, long size);
    void SetLangNo(long slot, long language);
    void SetDlgRelayName(const CString& name);
    void ClearDialog();
    void SetMatrixSize();
    void SetActivate(BOOL active);
    long GetLadobjIndex(short x, short y);
    void ResetLoadFileName();

    // Editing commands.
    BOOL IsUndoTop();
    BOOL IsUndoBottom();
    short UndoLineInfo();
    short RedoLineInfo();
    short InsertNewLine(short line);
    // The control cuts or copies its preview selection; the line list is what the caller has in mind.
    short CutLine(long* lines, short count);
    short CopyLine(long* lines, short count);
    short PasteLine(short line, short mode);
    short AltLine();
    short InsLine();
    short Clear();
    BOOL IsLineAltFlag();
    short GetAutoAltMode();
    // 0 compiled; on an error `jumpToError` tells whether the user chose to see it.
    short Compile2(BOOL* jumpToError);
    long GetErrLineNo();
    short GetErrLadderType();
    short SetLadderType(short type);
    BOOL IsSystemLadType();
    BOOL IsUserLadType();
    void SetNameMode(BOOL names);
    short LastLine();
    short FindFirstValue(short valueType, long value);
    short FindNextValue();
    short FindBackValue();
    short FindOutRelay(long relay);
    short FindFirstLine(short line);
    short ShowHeaderInfo(const CString& templatePath);
    short DisplayRelayUseLineList(long relay);
    short DisplayRelayList();
    short DisplayRegisterList();
    // A member without arguments or result, by its id (the palette's part and mode setters).
    void CallMember(int32_t member);

private:
    // One call; false when it failed (result then VT_EMPTY).
    bool Call(DISPID id, WORD flags, VARIANT* result, std::initializer_list<VARIANT> args = {});
    short CallShort(DISPID id, std::initializer_list<VARIANT> args = {});
    long CallLong(DISPID id, std::initializer_list<VARIANT> args = {});
    BOOL CallBool(DISPID id, std::initializer_list<VARIANT> args = {});
    CString CallText(DISPID id);
    void CallVoid(DISPID id, std::initializer_list<VARIANT> args = {});

    COleControlSite m_site;
    std::unique_ptr<CEventSink> m_sink;
};
