// What the portable ladder core asks of the control that shows it: the screen (alerts, questions, number
// input, redraws, the control's dialogs), the control's settings and language texts, and the system code
// page. The control implements it; tests use a scripted one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Rqd32/model/ILadderCanvas.h"

struct LadderCell;

// The operand input dialog of one part: the part's code, its operands and kinds, and for a group box the
// first operand of its lower cell. The dialog changes the values when it ends with OK.
struct LadderOperandInput {
    uint32_t op = 0;
    uint8_t kind[3] = {255, 255, 255};
    int32_t value[3] = {0, 0, 0};
    uint8_t secondKind = 255;
    int32_t secondValue = 0;
};

// The dialogs of the control that the core opens.
enum class LadderDialog : int {
    RelayNameInput, // names of the operands of one part (modal)
    RelayLineList,  // the lines that use a relay or register (modal)
    ReferenceList,  // use reference of relays (kind 2) or registers (kind 0) (modal)
    NameList,       // relay (kind 2) or register (kind 0) name list; modal when `show` is 0 or more
    HeaderInfo,     // ladder header (modal, made for the call)
    MessageInfo,    // user alarm and message sheet (modal, made for the call)
};

struct LadderDialogRequest {
    LadderDialog dialog;
    int32_t kind = 0;
    int32_t number = 0;
    int32_t show = 0;
    std::u16string_view text;         // HeaderInfo
    const LadderCell* cell = nullptr; // RelayNameInput: the part whose operands are named
};

class ILadderHost {
public:
    // The preview's scroll range now covers `lineCount` lines.
    virtual void SetPreviewScrollRange(int32_t lineCount) = 0;

    // The language text of an id; empty when the language has none.
    virtual std::u16string LanguageText(int id) = 0;
    // The control's access level (-1 keeps the system ladder closed).
    virtual int AccessLevel() = 0;

    // Runs the control's alert dialog modally with a message-box style word; returns the button pressed
    // (1 OK or Yes, 2 Cancel or No).
    virtual int RunAlert(std::u16string_view text, int style) = 0;
    // Ends the alert that is running with `button`.
    virtual void EndAlert(int button) = 0;
    // Gives the keyboard focus back after an alert that ended by itself: to the control's window, or,
    // when the alert was raised in one of the control's open dialogs, back into that dialog.
    virtual void FocusControl() = 0;
    // A plain system message box; returns the button pressed.
    virtual int ShowMessageBox(std::u16string_view text, std::u16string_view caption, int style) = 0;
    // The number input dialog: `mode` chooses the kinds offered (4 relay, 8 register, 1 and 2 constant).
    // True with the number and its kind when confirmed.
    virtual bool InputNumber(int mode, std::u16string_view prompt, int32_t& value, int32_t& kind) = 0;
    // 0 the whole control with erasing, 1 the grid rectangle, 2 at once without erasing.
    virtual void Redraw(int kind) = 0;

    // Invalidates a rectangle of the control (device units).
    virtual void InvalidateRect(const LadderRect& r, bool erase) = 0;
    virtual LadderRect ClientRect() = 0;
    // A device point of the control in logical units of a client device context.
    virtual LadderPoint DeviceToLogical(LadderPoint p) = 0;
    // Sets the pointer's shape: kCursorArrow, or a cursor resource id of the control.
    virtual void SetCursorShape(int cursorId) = 0;
    // The event with the cell under the pointer, (-1, -1) outside the grid.
    virtual void MouseMoveOnMatrix(int column, int row) = 0;
    // Runs the operand input dialog; true when it ended with OK.
    virtual bool InputOperands(LadderOperandInput& io) = 0;
    // A text of the control's string table; empty when it has none.
    virtual std::u16string ControlText(int id) = 0;

    // Opens one of the control's dialogs; the result is the dialog's.
    virtual int ShowDialog(const LadderDialogRequest& request) = 0;
    // Passes a name text to the relay-name input dialog when it is open.
    virtual void SetDialogRelayName(std::u16string_view text) = 0;
    // Ends every open dialog of the control: the number and operand input with Cancel, the others with 0.
    virtual void CloseDialogs() = 0;

    // One character in the system code page: its bytes, or none when the code page has no form for it.
    virtual std::string ToSystemCodePage(char16_t c) = 0;
    // Bytes of the system code page as UTF-16.
    virtual std::u16string FromSystemCodePage(std::string_view bytes) = 0;

protected:
    ~ILadderHost() = default;
};
