// The ladder ActiveX control: one ladder working set (the core, its file layer) shown as a preview of the
// current section's lines or as the one-line editing grid, driven only through its automation members and
// reporting back through its events. The members are listed in Rqd32Members.inc; each is a thin call into
// the core that keeps the preview in step and raises the events. Source files by subject: CRqd32Ctrl.cpp
// (window, drawing, preview, keys, mouse), CRqd32CtrlProperties.cpp (properties, events, persistence),
// CRqd32CtrlMethods.cpp and CRqd32CtrlEditing.cpp (methods).
#pragma once
#include "Rqd32/control/CRqd32CtrlHost.h"
#include "Rqd32/model/CLadderControlBase.h"
#include "classlib/COleControl.h"
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

#include <array>
#include <span>
#include <vector>

// Binds an OLE control window and the ladder core into a single object, so the members can call
// either base directly. An automation call is matched against the table from GetDispatchMap and
// runs on the pointer from DispatchObject, while window messages come in through the overridden
// handlers. Display settings and mouse state sit in the core's display record; the fields here
// hold the control's own options, the shared block, the press and key state and the off-screen
// surface. The private helpers near the end carry steps that several members have in common.
class CRqd32Ctrl : public COleControl, public CLadderControlBase {
public:
    CRqd32Ctrl();
    ~CRqd32Ctrl() override;

    static IUnknown* CreateObject();
    // Static because the table is the same for every instance; GetDispatchMap returns it
    // unchanged. A span does not own its elements, so the table behind it must outlive every
    // control.
    static std::span<const DispMember> Members();

    // ---- Properties ----
    DispBool GetDispRelayName();
    void SetDispRelayName(DispBool value);
    long GetAltPartsColor();
    void SetAltPartsColor(long value);
    long GetInsPartsColor();
    void SetInsPartsColor(long value);
    long GetInsHorColor();
    void SetInsHorColor(long value);
    long GetInsVerColor();
    void SetInsVerColor(long value);
    long GetDelHorColor();
    void SetDelHorColor(long value);
    long GetDelVerColor();
    void SetDelVerColor(long value);
    long GetConectLineColor();
    void SetConectLineColor(long value);
    long GetDeleteLineColor();
    void SetDeleteLineColor(long value);
    long GetDelPartsColor();
    void SetDelPartsColor(long value);
    long GetInputCharColor();
    void SetInputCharColor(long value);
    long GetInputRelayNameColor();
    void SetInputRelayNameColor(long value);
    long GetMatrixFrameColor();
    void SetMatrixFrameColor(long value);
    DispBool GetDispTopSideFrame();
    void SetDispTopSideFrame(DispBool value);
    short GetAccessLevel();
    void SetAccessLevel(short value);
    short GetDrawLinePoint();
    void SetDrawLinePoint(short value);
    DispBool GetAutoAltCheck();
    void SetAutoAltCheck(DispBool value);
    short GetAutoAltMode();
    void SetAutoAltMode(short value);
    DispBool GetAutoTempFileOutput();
    void SetAutoTempFileOutput(DispBool value);
    short GetTargetLadder();
    void SetTargetLadder(short value);
    DispBool GetDispOutLongName();
    void SetDispOutLongName(DispBool value);
    DispBool GetAutoSaveRelayName();
    void SetAutoSaveRelayName(DispBool value);
    DispBool GetDispRelayRefOUTLineNo();
    void SetDispRelayRefOUTLineNo(DispBool value);
    long GetPartsNameColor();
    void SetPartsNameColor(long value);
    DispBool GetDbgWin();
    void SetDbgWin(DispBool value);

    // The stock accessors only forward, so these values have no field in this class. Code that
    // changes one elsewhere should use the same Prop functions.
    long GetStockBackColor() { return GetBackColorProp(); }
    void SetStockBackColor(long value) { SetBackColorProp(value); }
    long GetStockForeColor() { return GetForeColorProp(); }
    void SetStockForeColor(long value) { SetForeColorProp(value); }
    short GetStockBorderStyle() { return GetBorderStyleProp(); }
    void SetStockBorderStyle(short value) { SetBorderStyleProp(value); }
    // Passes the interface pointer on without an AddRef of its own, so the reference the caller
    // gets is whatever GetFontProp gives.
    IDispatch* GetStockFont() { return GetFontProp(); }
    void SetStockFont(IDispatch* value) { SetFontProp(value); }

    // The editing colour of an index (0xFFCCCC outside 0-11).
    long GetEditColor(int index) const;
    // Reads the core's display record directly, so it sees a new top line as soon as that record
    // changes, even before any event has reported it.
    long GetDispTopLine() const { return m_props.dispTopLine; }

    // ---- Events: each returns when every connected sink has run ----
    void FireChangeRelayName(long relayNo);
    // A sink can call back into the control before this returns, so finish updating the state
    // first. The line travels as a short, which ends at 32767, whereas GetCurrentLineNo returns a
    // long.
    void FireChangeCurrentLine(short nCurLine);
    void FireAddStep(short stepNo);
    void FireMouseMoveOnMatrix(long posX, long posY);
    void FireActivateControl();
    void FireChangeCurrentLadderType(short ladderType);
    void FireAutoAltLine(short altLineNo);
    void FireAutoInsertLine(short insertLineNo);
    void FireAltLine(short altLineNo, DispBool isManualAlt);
    void FireInsertLine(short insertLineNo, DispBool isManualInsert);
    void FireInsertPaste(short lineNo, short lineNum);
    void FireDeleteLine(short deleteLineNo);
    // The VARIANT is taken by const reference and stays the caller's to clear. That can be done
    // right after the call, since the sinks have finished by then.
    void FireDeleteLineEx(const VARIANT& pArray, short num);
    void FireInsertNewLine(short newLineNo);
    void FireRefreshRelayName();
    void FireRefreshLadderList();
    void FirePrintCurrentLadder();
    void FireChangeDispTopLine(long lDispTopLine);
    void FireChangeEditCurrentLine();
    // The text need only stay valid until the call returns, so a temporary string's buffer will
    // do.
    void FireRequsetDlgRelayName(const wchar_t* relayName);
    void FireRelayNameTextOut();
    void FireClearDialog();
    void FireSetMatrixSize();
    void FireMouseMove(short button, short shift, long x, long y);

    // ---- Methods ----
    short OpenText(const wchar_t* fileName);
    short OpenBinary(const wchar_t* fileName);
    short OpenRelayName(const wchar_t* fileName);
    short WriteText(const wchar_t* fileName);
    short WriteBinary(const wchar_t* baseCmos, const wchar_t* outputCmos);
    short WriteEditText(const wchar_t* fileName);
    short WriteCode(const wchar_t* fileName);
    short RelayNameTextOut(const wchar_t* fileName);
    CString GetFileName();
    CString GetLadName();
    DispBool IsReadOnly();
    DispBool IsDestroy();
    short GetSystemTimerNum();
    short GetSystemTimer(short varNo);
    short GetSystemCounter(short varNo);
    short GetUserMsgNum();
    short GetAlmMsgNum();
    long GetCurrentLineNo();
    long GetCurrentStepNo();
    long GetTotalLineNum();
    // Both sizes come back through the pointers, which leaves the short return value free for the
    // result.
    short GetViewSize(long* szX, long* szY);
    DispBool IsUserLadType();
    DispBool IsSystemLadType();
    DispBool IsLineAltFlag();
    DispBool IsLadderAltFlag();
    DispBool IsSystemAltFlag();
    DispBool IsCompileAltFlag();
    DispBool IsRelayNameAltFlag();
    DispBool IsLoadTextLadder();
    DispBool IsLoadBinaryLadder();
    DispBool IsInsHorMode();
    DispBool IsDelHorMode();
    DispBool IsDelVerMode();
    DispBool IsDelPartsMode();
    DispBool IsInputCharMode();
    DispBool IsInputRelayNameMode();
    DispBool IsResetMode();
    DispBool IsPartsSTR();
    DispBool IsPartsSTRNOT();
    DispBool IsPartsOUT();
    DispBool IsPartsCNT();
    DispBool IsPartsTMR();
    DispBool IsPartsGRP();
    short FindFirstLine(short lineNo);
    short NextLine();
    short BackLine();
    short TopLine();
    short LastLine();
    short NextRelay();
    short BackRelay();
    void ResetMode();
    void SetModeInsParts();
    void SetModeDelParts();
    void SetModeInsHor();
    void SetModeInsVer();
    void SetModeDelHor();
    void SetModeDelVer();
    void SetModeInputChar();
    void SetModeInputRelayName();
    void SetStrParts();
    void SetStrnotPartst();
    void SetOutParts();
    void SetTmrParts();
    void SetCntParts();
    void SetGrpParts();
    short Clear();
    short InsLine();
    short AltLine();
    short DelLine();
    short Compile();
    void SetFileName(const wchar_t* fileName);
    short SetLadName(const wchar_t* name);
    void SetReadOnly();
    short SetSystemTimer(short varNo, short varData);
    short SetSystemCounter(short varNo, short varData);
    short InportLadder(const wchar_t* lstFname);
    short SetRelayShortName(long relayNo, const wchar_t* relayName);
    short SetRelayLongName(long relayNo, const wchar_t* relayName);
    void GetError();
    void ResetError();
    short FindFirstRelay(long relayNo);
    void ReDraw();
    DispBool IsInsVerMode();
    // lpRect is a plain long, which is 32 bits on Windows: an address put in it survives whole
    // only in a 32-bit process, and means something only in the process that owns the memory.
    IDispatch* GetPicture(short lineNo, long lpRect);
    CString GetRelayShortName(long relayNo);
    CString GetRelayLongName(long relayNo);
    long GetOutRelayNo(short lineNo);
    short ShowMessageInfo();
    short SetPrintPageNo(short pageNo);
    short EndPrint();
    short GetPrinterTotalPage();
    short FindOutRelay(long relayNo);
    short GetFindNextRelayLineNo();
    DispBool IsRelayNoUsed(long relayNo);
    short UpdateRelayNoUseingTable();
    DispBool IsBackLogJumpExists();
    DispBool IsNextLogJumpExists();
    short GoBackLogJump();
    short GoNextLogJump();
    short GoTopLogJump();
    short GoLastLogJump();
    short DisplayRelayUseLineList(long relayNo);
    short SelectLine(short lineNo, DispBool isCurChangeEvent);
    short DisplayRelayList();
    short OutputTempFile(const wchar_t* lpFname);
    short SetSystemLadder();
    short SetUserLadder();
    void SetAddParts();
    void SetSubParts();
    void SetMulParts();
    void SetDivParts();
    void SetBinParts();
    void SetBcdParts();
    void SetMovParts();
    void SetWandParts();
    void SetWorParts();
    void SetWxorParts();
    void SetWnotParts();
    void SetShlParts();
    void SetShrParts();
    void SetRolParts();
    void SetRorParts();
    DispBool IsPartsADD();
    DispBool IsPartsSUB();
    DispBool IsPartsMUL();
    DispBool IsPartsDIV();
    DispBool IsPartsBIN();
    DispBool IsPartsBCD();
    DispBool IsPartsMOV();
    DispBool IsPartsWAND();
    DispBool IsPartsWOR();
    DispBool IsPartsWXOR();
    DispBool IsPartsWNOT();
    DispBool IsPartsSHL();
    DispBool IsPartsSHR();
    DispBool IsPartsROL();
    DispBool IsPartsROR();
    long GetErrLineNo();
    short GetErrLadderType();
    short GetCurrentLadderType();
    short SetLadderType(short ladderType);
    short UndoLineInfo();
    short RedoLineInfo();
    DispBool IsUndoTop();
    DispBool IsUndoBottom();
    short FindFirstValue(short valueType, long value);
    short FindNextValue();
    short FindBackValue();
    short GetRealDrawSize(long lpSize, short lineNo);
    short GetRealDrawMatrixSize(long lpSize, short lineNo);
    short GetSystemRegister(long registerNo);
    short SetSystemRegister(long registerNo, short value);
    short SetUserMsg(short msgNo, short languageNo, const wchar_t* msg);
    short SetAlrmMsg(short alrmNo, short languageNo, const wchar_t* msg);
    CString GetAlrmMsg(short alrmNo, short languageNo);
    CString GetUserMsg(short msgNo, short languageNo);
    void ResetLoadFileName();
    void DisplayRelayNameList();
    DispBool IsPartsMOD();
    DispBool IsPartsPLS();
    DispBool IsPartsPLF();
    void SetModParts();
    void SetPlsParts();
    void SetPlfParts();
    short GetFindFirstRelayLineNo(long relayNo, long nMask, short nMode);
    // The long here follows the same rule as lpRect of GetPicture, whereas StartPrint takes
    // pointers to long, so the two argument forms are not interchangeable.
    short OutputPrinter(long lpDC);
    short SetPrintHeader(long lpDC);
    short SetPrintFooter(long lpDC, short pageNo);
    short InsertNewLine(short lineNo);
    short GetClipBufCount();
    // The pointer carries no length, so num is the only bound on the array: with num at 3, the
    // caller must supply at least three longs. CutLine has the same contract.
    short CopyLine(long* lpArray, short num);
    short PasteLine(short lineNo, short mode);
    short CutLine(long* lpArray, short num);
    short StartPrint(long* lpDC, long* lpRect, short printMode, short printSection, short startPage,
                     short endPage);
    void DisplayRegisterNameList();
    short ShowHeaderInfo(const wchar_t* szTemplatePath);
    short WriteTextPrintInfo(const wchar_t* fileName, short section, short mode);
    CString GetTargetSystemVersion();
    // VARIANT_BOOL is 16 bits wide and its true value is -1, not 1, so callers should compare the
    // result with VARIANT_FALSE rather than with 1.
    short Compile2(VARIANT_BOOL* bpJumpErrLine);
    short CheckAllDrawData(short ladderSection);
    // Under the COM rules, a BSTR handed back through errMsg belongs to the caller, who releases
    // it with SysFreeString.
    short Check1LineDrawData(short ladderSection, short lineNo, BSTR* errMsg, short bufLength);
    short Write1LineMnemonicFile(const wchar_t* fileName);
    short AltLineByTextFile(short lineNo, const wchar_t* fileName);
    long GetTotalStepNum();
    long GetTotalStepNumEx();
    long GetMaxStepNum();
    short GetCurrentMnemonicStringLen();
    CString GetCurrentMnemonicString();
    short SetCurrentMnemonicString(short lineNo, const wchar_t* strMnemonic);
    short DisplayRegisterList();
    void ChangeEditMode();
    void ChangePreviewMode();
    void SetMonitoring(DispBool bMonitoring);
    void Monitor(DispCallerBuffer data);
    void SetLanguage(long wLangID);
    short SetShareMem(const wchar_t* strMapName, long lFileMapSize);
    void SetNameMode(DispBool bNameView);
    void SetLangNo(long wLangID, long wLangNo);
    void SetDlgRelayName(const wchar_t* relayName);
    void ClearDialog();
    void SetMatrixSize();
    void SetActivate(DispBool bActive);
    long GetLadobjIndex(short x, short y);
    void SetBmovParts();
    void SetCmpParts();
    DispBool IsPartsBMOV();
    DispBool IsPartsCMP();
    void AboutBox();

    // ---- Preview and line changes ----
    BOOL CheckLineAltered();
    BOOL AutoStoreLine();
    void ScrollToLine(long line);
    void UpdateScrollRange(long lineCount);
    // How many lines fit depends on which one comes first, because line heights differ; that is
    // why the start line is an argument and no fixed page size would do.
    long GetLastVisibleLine(long start, BOOL pastEnd);
    void RedrawPreviewLine(long line);
    long GetSelectedLineCount() const;
    // capacity is the number of elements in lines. GetSelectedLineCount gives the size to
    // allocate, provided the selection does not change between the two calls.
    long GetSelectedLines(long* lines, long capacity) const;
    short SelectSection(long section);
    void PageUpPreview();
    void PageDownPreview();

    // The mapped view of the shared block; null without one.
    uint8_t* SharedView() const { return m_view; }

protected:
    std::span<const DispMember> GetDispatchMap() const override { return Members(); }
    // The void pointer holds the address of the CRqd32Ctrl itself, so it must be cast back to
    // exactly that type. With two base classes, a cast straight to a base could give the wrong
    // address, as not every base part need start where the object starts.
    void* DispatchObject() override { return this; }
    void DoPropExchange(CPropExchange* px) override;
    void OnResetState() override;
    DWORD GetMiscStatusBits() const override;
    // The span only points at the CLSIDs, so they must be stored somewhere that outlives the call,
    // not in a local array.
    std::span<const CLSID> GetPropPageIDs() const override;
    // A container may draw the control into its own DC, so bounds need not start at (0, 0);
    // positions have to be taken relative to its left and top.
    void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;
    void OnFontChanged() override;
    const wchar_t* ControlWindowClass() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Windows goes on creating the window on 0 and destroys it on -1.
    int OnCreate(CREATESTRUCTW* cs) override;
    // WM_DESTROY reaches a parent before its child windows are destroyed, so a child such as the
    // scroll bar can still be used here.
    void OnDestroy() override;
    void OnMove(int x, int y) override;
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    // Arrives in place of the second button-down, so a double click gives down, up, double click,
    // up. Windows sends it only if the window class has CS_DBLCLKS, which ties this handler to the
    // class named by ControlWindowClass.
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    // pos has a meaning only for the thumb codes, and the message carries just 16 bits of it. bar
    // is null for a window's standard scroll bar and set when a separate scroll bar control sends
    // the message.
    void OnVScroll(UINT code, UINT pos, CWnd* bar) override;

private:
    // Opens the private helpers and fields to the host class, so renaming or changing one can
    // affect its code as well.
    friend class CRqd32CtrlHost;

    // Common steps of the members.
    short Follow(short result);
    // Takes the earlier value as an argument, so a caller has to read it before making the change.
    void SectionEvent(int before);
    // Clears only the flag; anything else the display record holds about the mouse keeps its old
    // value.
    void ResetMouse() { Display().mouseSeen = false; }
    void SelectEditMode(int16_t mode);
    // The part code is a single byte, so only values 0 to 255 can be passed; a larger one would be
    // cut to its low eight bits.
    void SelectPart(uint8_t op);
    bool HasEditRights();
    // Height in preview units of a line of the current section (its used rows times 32).
    long PreviewLineHeight(long line);
    // A plain division cannot turn y into a line, because each line has its own height. If a line
    // of 2 used rows starts at 0 and one of 3 rows follows, they cover 0-63 and 64-159, so y = 70
    // falls in the second.
    long PreviewLineAt(int y);
    // The CLadderCore qualifier is needed: this class declares its own GetTotalLineNum, which
    // hides the core's, so the bare name would call the automation member instead.
    long CurrentSectionLines() const { return CLadderCore::GetTotalLineNum(); }
    void MovePreviewCursor(long line, bool keepOld);
    void SetDispTopLine(long line);
    void DrawLadder(CDC* dc, const CRect& bounds);
    // Paints one preview line through the off-screen surface at (left, top) of dc; returns its height.
    long PaintPreviewBand(CDC* dc, long line, int left, int top, int width, COLORREF background);
    // The view and the mapping handle are separate Win32 resources: UnmapViewOfFile ends the first
    // and CloseHandle the second, and neither does the other's work. Pointers obtained from
    // SharedView are invalid once the view is unmapped.
    void ReleaseSharedView();
    void ShowUnsupported();

    // Held by value and declared ahead of the other fields, so it is constructed before them and
    // destroyed after them. Its constructor and destructor must therefore not use those fields.
    CRqd32CtrlHost m_host;

    // Properties; the display properties are the core's record (DisplayProps), which the painter reads.
    short m_accessLevel = -1;
    BOOL m_autoAltCheck = TRUE;
    short m_autoAltMode = 0;
    BOOL m_autoTempFileOutput = TRUE;
    short m_targetLadder = 1;
    BOOL m_autoSaveRelayName = TRUE;
    BOOL m_dispRelayRefOutLineNo = TRUE;
    BOOL m_dbgWin = FALSE;

    // The shared block.
    HANDLE m_mapping = nullptr;
    // Stays null until a block is mapped, and SharedView returns it as it is, so its callers must
    // test for null.
    uint8_t* m_view = nullptr;

    BOOL m_initialised = FALSE;
    BOOL m_activated = FALSE;
    long m_pressedLine = -1;
    // Starts at 0, which is not a virtual-key code, so no real key matches before the first key
    // press.
    UINT m_lastKeyDown = 0;
    CWnd m_scrollBar;
    // A new memory DC holds a one-pixel monochrome bitmap, so drawing into it is useful only once
    // m_memBitmap has been selected.
    CDC m_memDC;
    CBitmap m_memBitmap;
    // The bitmap that the memory DC held before m_memBitmap was selected. It must be selected back
    // before m_memBitmap is deleted, as GDI does not delete a bitmap that is still selected into a
    // DC. Member destruction alone does not ensure this, because it reaches m_memBitmap before
    // m_memDC.
    HGDIOBJ m_oldBitmap = nullptr;
    // A raw pointer, null while there is no dialog; destroying the control does not by itself
    // delete what it points to.
    CDialog* m_altCheckDialog = nullptr;
};
