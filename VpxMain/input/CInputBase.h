// The small borderless dialog (2018) that stands over a field: a caption, an edit and a list, of which the
// kind shows some. The value edit and the selection list derive from it; it keeps the answer block that
// its owner reads when the answer arrives, and passes the pendant's own keys on to the owner.
#pragma once
#include "VpxMain/base/portable/InputResult.h"
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"
#include "classlib/CListBox.h"
#include "classlib/CRect.h"
#include "classlib/CStatic.h"
#include "ui/widgets/CEditEx.h"

enum InputBaseKind : uint32_t {
    INPUT_KIND_CLOSED = 0,
    INPUT_KIND_CAPTION = 1,
    INPUT_KIND_EDIT = 2,
    INPUT_KIND_LIST = 3,
    INPUT_KIND_CAPTION_EDIT = 4,
};

class CInputBase : public CDialog {
public:
    CInputBase();

    // Creates the dialog under the owner when needed; a visible dialog stays as it is, otherwise the
    // kind's controls are shown and the placement and the keys pressed before forgotten.
    void Open(uint32_t kind, CWnd* owner);
    void Close();
    void FocusControl();
    void SetDialogFont(HFONT font);
    uint32_t GetKind() const { return m_kind; }
    HWND GetOwner() const { return m_owner; }
    // The field the dialog was placed for (owner client coordinates).
    const CRect& GetFieldRect() const { return m_frameRect; }
    CEditEx& Edit() { return m_edit; }
    const InputResult& GetAnswer() const { return m_answer; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) override;
    // Keeps `rect` (owner client coordinates) inside the owner's client area; a hidden dialog moves there
    // and shows on top, a visible one stays.
    void ShowAt(CRect rect);
    void PostAnswer(uint16_t endCode);

    CListBox m_list;
    CStatic m_caption;
    CEditEx m_edit;
    HWND m_owner = nullptr;
    CRect m_frameRect;
    int32_t m_keyArmed = 0;
    // Set by an Enter pressed on this entry; only then does Enter's release answer it.
    int32_t m_enterArmed = 0;
    uint8_t m_placement = 0;
    InputResult m_answer{};
    uint32_t m_kind = INPUT_KIND_CLOSED;
    CBrush m_brush{RGB(40, 50, 200)};
};
