// The pane's input requests: the held request, the value edit or bit pattern boxes opened over the caret
// field with the numeric keypad, the room the slot makes for the keypad, and the end of the entry.
// Lists and the confirmation open over the pane, the controller-defined dialog over the main window.
#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/pane/CJobInputBuff.h"
#include "VpxMain/pane/IPaneFrame.h"
#include "VpxMain/pane/CMultiSubWnd.h"
#include "VpxMain/pane/CMultiWnd.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/input/portable/KeyboardLayouts.h"
#include "VpxMain/input/CInputBit16Dlg.h"
#include "VpxMain/input/CInputConfirm.h"
#include "VpxMain/input/CInputEdit.h"
#include "VpxMain/input/CInputList.h"
#include "VpxMain/input/CKBDLG.h"
#include "VpxMain/input/CNumericKeypad.h"
#include "VpxMain/input/portable/CInputDataMng.h"
#include "VpxMain/messagearea/CUserDialog.h"
#include "VpxMain/res/InputResource.h"
#include "ui/base/CQvLanguage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The request's 8-bit text as the current language shows it, at most `bytes` bytes of it.
std::wstring RequestText(std::string_view text, size_t bytes) {
    // Both arrays start zeroed, so whatever is copied stays terminated.
    char buffer[160] = {};
    // The copy stops at the shortest of the text, the caller's limit and 159 bytes, which leaves
    // one zero at the end. A 200-byte text with a limit of 129 gives 129 bytes, and an empty text
    // gives an empty string, which the callers take as the sign to use a default.
    size_t n = std::min({text.size(), bytes, sizeof buffer - 1});
    std::memcpy(buffer, text.data(), n);
    wchar_t wide[160] = {};
    ControllerTextToWide(buffer, 159, CQvLanguage().GetLanguageId(), wide, 0, nullptr);
    return wide;
}

// The text is copied into the returned string while the temporary CQvLanguage still exists, so the
// caller holds no pointer into it.
std::wstring LanguageText(int id) { return static_cast<const wchar_t*>(CQvLanguage().GetLanguageText(id)); }

} // namespace

// Makes the control objects; their windows come later, when StartInput opens the one the request
// needs. The keypad is given the raw pointer of the value edit, so the edit must be made before it
// and must outlive it.
void CMultiWnd::CreateInputControls() {
    m_inputData = std::make_unique<CInputDataMng>();
    m_valueEdit = std::make_unique<CInputEdit>();
    m_captionBox = std::make_unique<CInputEdit>();
    m_bitDlg = std::make_unique<CInputBitDlg>(this);
    m_bit16Dlg = std::make_unique<CInputBit16Dlg>(this);
    m_userDialog = std::make_unique<CUserDialog>(this);
    m_keypad = std::make_unique<CNumericKeypad>(this, m_valueEdit.get(), nullptr);
    m_listDlg = std::make_unique<CInputList>();
    m_confirm = std::make_unique<CInputConfirm>(this);
    // The keyboard object is made on first use, its dialog's window (and the pictures and fonts of the
    // slot's face, the layout of the language's group) now: the text request's keyboard then shows without
    // making them.
    CKBDLG::PrepareWindowWhenIdle(m_hWnd, m_frame ? m_frame->GetFaceName() : std::wstring(),
                                  KeyboardLayoutGroup(CQvLanguage().GetLanguageId()));
}

// Takes down the windows before the objects that own them, and the request data last. Members are
// tested for null before use here, because an object may not have been made, such as the keyboard
// when no text request has opened it.
void CMultiWnd::DestroyInputControls() {
    if (m_keyboard && m_keyboard->m_hWnd) m_keyboard->CloseKeyboard(1);
    // This drops the pane's share alone. An OpenKeyboard call still inside DoModal holds its own
    // share, so the object lasts until that call returns.
    m_keyboard.reset();
    if (m_keypad && m_keypad->m_hWnd) m_keypad->DestroyWindow();
    if (m_listDlg) m_listDlg->Close();
    if (m_confirm) m_confirm->DestroyChild();
    m_confirm.reset();
    // Must come before the reset on the next line, while the dialog object still exists.
    CloseUserDialog();
    m_userDialog.reset();
    m_listDlg.reset();
    for (CInputBitDlg* dialog : {static_cast<CInputBitDlg*>(m_bitDlg.get()), GetBit16Dialog()})
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
    if (m_captionBox) m_captionBox->Close();
    if (m_valueEdit) m_valueEdit->Close();
    // The keypad goes before the value edit, because it holds a plain pointer to that edit.
    m_keypad.reset();
    m_bit16Dlg.reset();
    m_bitDlg.reset();
    m_captionBox.reset();
    m_valueEdit.reset();
    m_inputData.reset();
}

// Returns the 16-bit dialog as its base class, so that callers can treat both bit dialogs alike.
// The result is null before creation and after destruction.
CInputBitDlg* CMultiWnd::GetBit16Dialog() const { return m_bit16Dlg.get(); }

// The value 0 stands for no request: StartInput opens nothing for it, and EndInput sets it to
// finish a request. It is also the answer when the request data does not exist.
int CMultiWnd::GetInputType() const {
    return m_inputData ? static_cast<int>(m_inputData->GetInputType()) : 0;
}

uint16_t CMultiWnd::GetRequestAttribute() const { return m_inputData ? m_inputData->GetAttribute() : 0; }

// Takes over a new request without opening anything; StartInput does that afterwards, from the
// type and screen code stored here. No length is passed, so the caller must supply a record that
// reaches past the offsets read below.
void CMultiWnd::SetInputRequest(int type, const uint8_t* record) {
    if (!record || !m_inputData) return;
    RecordView view(record);
    // The position of the screen code depends on the type: offset 8 for type 1, offset 10 for
    // types such as 2 or 5. Lists, the confirmation and the user dialog get the fixed code 38,
    // which matches none of the companion codes in StartInput, so they stay with the main plane.
    if (type == 1)
        m_screenCode = view.U16(8);
    else if (type == 3 || type == 4 || type == 6 || type == 10)
        m_screenCode = 38;
    else if (type != 8) // a type-8 request keeps the screen code of the request before it
        m_screenCode = view.U16(10);
    // The type is stored before the record is decoded, so the decoding finds it in place,
    // including a 2 that SetInputType has turned into a 7.
    SetInputType(type);
    m_inputData->DecodeInputRequest(record);
}

// While the frame has a focus pending, a type-2 request is stored as type 7. StartInput then opens
// it for the main plane as a captioned edit, rather than over the caret's field, and EndInput
// closes it by the type-7 path.
void CMultiWnd::SetInputType(int type) {
    if (!m_inputData) return;
    if (type == 2 && m_frame && m_frame->IsFocusPending()) type = 7;
    m_inputData->SetInputType(type, 0);
}

// Keeps the answer to the entry; EndInput then asks the same object for the end code and decides
// whether the entry closes or stays.
void CMultiWnd::SetInputEnd(const uint8_t* record) {
    if (record && m_inputData) m_inputData->SetEndData(record);
}

// Opens the control that belongs to the stored request type. SetInputRequest must have run before,
// since both the type and the screen code come from there.
void CMultiWnd::StartInput() {
    // The field box and the edits are measured with these fonts, so they are brought up to date
    // before anything is placed.
    RefreshFonts();
    int type = GetInputType();
    if (m_frame) m_frame->SetMode(IPaneFrame::kModeInput, 2);
    // Pending painting is finished now, before a control covers part of the pane.
    if (m_hWnd) UpdateWindow();
    // The job and sub window screens enter in their companion when it is there; everything else in the
    // main plane.
    uint8_t plane = WINAREA_KIND_MAIN;
    // The screen code alone is not enough, the companion's window must exist too. Code 229 with a
    // live job window gives the job plane; the same code without that window stays with the main
    // plane.
    if ((m_screenCode == 229 || m_screenCode == 120) && m_jobBuff && m_jobBuff->m_hWnd)
        plane = WINAREA_KIND_JOBBUF;
    else if ((m_screenCode == 84 || m_screenCode == 635) && m_subWnd && m_subWnd->m_hWnd)
        plane = WINAREA_KIND_SUB;
    switch (type) {
    case 1:
        OpenTextInput(plane);
        break;
    case 2:
        OpenNumericInput(2, plane);
        break;
    case 5:
    case 7:
    case 9:
    case 11:
        // These types use the main plane even when a companion was chosen above, because their
        // edit has its own caption and does not lie over a field.
        OpenNumericInput(type, WINAREA_KIND_MAIN);
        break;
    case 3:
    case 6:
        OpenListInput();
        break;
    case 4:
        OpenConfirmInput();
        break;
    case 10:
        OpenUserDialog();
        break;
    default:
        break;
    }
}

// Falls back to this pane when the companion is absent or has no window, so the result is never
// null. The pane itself may still lack a window, which FieldBox checks separately.
CMultiWnd* CMultiWnd::PlaneWindow(uint8_t plane) {
    if (plane == WINAREA_KIND_SUB && m_subWnd && m_subWnd->m_hWnd) return m_subWnd.get();
    if (plane == WINAREA_KIND_JOBBUF && m_jobBuff && m_jobBuff->m_hWnd) return m_jobBuff.get();
    return this;
}

// Measures the caret's field in the window that shows the plane, with that window's own font and
// bold setting. The result is in this pane's client coordinates, or an empty box when the caret,
// font or window is missing.
CRect CMultiWnd::FieldBox(uint8_t plane) {
    CMultiWnd* window = PlaneWindow(plane);
    // Caret 1 serves touch mode and caret 0 the rest; FieldText makes the same choice, so box and
    // text belong to the same field.
    int which = m_frame && m_frame->GetTouchMode() ? 1 : 0;
    CCaret* caret = window->GetCaret(which);
    CFont* font = window->GetTextFont();
    RECT box{};
    if (!caret || !font || !window->m_hWnd) return box;
    CClientDC dc(window);
    HGDIOBJ old = dc.SelectObject(font);
    caret->GetCaretRect(&dc, caret->GetPos(), font, &box, 1, 0, window->GetBold());
    dc.SelectObject(old);
    // The entry is a child of this pane, so a companion's field is given in this pane's coordinates.
    if (window != this) ::MapWindowPoints(window->m_hWnd, m_hWnd, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// Reads the text under the caret's field, using the same window and caret as FieldBox. Without a
// caret the text is empty.
std::wstring CMultiWnd::FieldText(uint8_t plane) {
    CMultiWnd* window = PlaneWindow(plane);
    int which = m_frame && m_frame->GetTouchMode() ? 1 : 0;
    CCaret* caret = window->GetCaret(which);
    if (!caret) return {};
    const CaretPosition* pos = caret->GetPos();
    TextRegion region{pos->column, pos->row, pos->width, caret->GetValueA(), caret->GetValueB()};
    // If PlaneWindow fell back to this pane, the requested plane no longer fits the window. A
    // request for the sub plane without a sub window therefore reads the main plane.
    uint8_t kind = window == this ? static_cast<uint8_t>(WINAREA_KIND_MAIN) : plane;
    return window->GetRegionText(kind, region, 1);
}

// Serves a type-1 request in one of two ways: an edit inside the pane with the numeric keypad, or
// the modal software keyboard. The attribute decides which.
void CMultiWnd::OpenTextInput(uint8_t plane) {
    if (!m_hWnd || !m_inputData || !m_valueEdit || !m_textFont) return;
    uint16_t attribute = m_inputData->GetAttribute();
    // The mask covers the values 16, 32 and 64, which are entered in the pane. An attribute such
    // as 512 has none of these bits and goes to the keyboard.
    if (!(attribute & 0x70)) {
        // The handle is copied first because the member cannot be read after the modal call if the
        // pane object has been deleted meanwhile.
        HWND self = m_hWnd;
        OpenKeyboard(plane);
        if (::IsWindow(self)) ::SetFocus(self); // the pane may have gone while the keyboard was up
        return;
    }
    CRect field = FieldBox(plane);
    HFONT font = *m_textFont;

    m_valueEdit->Open(INPUT_KIND_EDIT, this);
    // Without a window there is nothing to place or focus, so the caption and keypad are left out
    // as well.
    if (!m_valueEdit->m_hWnd) return;
    m_valueEdit->SetDataType(kDigitTextDataType);
    m_valueEdit->SetRadix(RADIX_NONE);
    m_valueEdit->LimitText(static_cast<int>(m_inputData->GetMaxLength()));
    if (attribute == 16) {
        m_valueEdit->PlaceForLimit(field, font);
        m_valueEdit->SetPasswordMode();
    } else if (attribute == 64) {
        // The edit stands beside the field instead of on it, 200 wide and 3 taller on each side. A
        // field with right 100, top 50 and bottom 66 gives a box from 120 to 320 across and 47 to
        // 69 down.
        m_valueEdit->PlaceForLimit(
            CRect(field.right + 20, field.top - 3, field.right + 220, field.bottom + 3), font);
    } else if (attribute == 32) {
        CRect box = field;
        box.InflateRect(3, 3);
        m_valueEdit->PlaceForLimit(box, font);
    }
    if (m_dialogFont) m_valueEdit->SetDialogFont(*m_dialogFont);
    std::wstring caption = RequestText(m_inputData->GetText(), 129);
    // Attribute 16 alone has a default caption; with the others an empty request text means that
    // no caption box is opened.
    if (caption.empty() && attribute == 16) caption = LanguageText(IDS_INPUT_PASSWORD);
    if (!caption.empty() && m_captionBox) {
        m_captionBox->Open(INPUT_KIND_CAPTION, this);
        if (m_dialogFont) m_captionBox->SetDialogFont(*m_dialogFont);
        m_captionBox->PlaceWithCaption(field, caption.c_str(), font);
    }
    m_valueEdit->UpdateWindow();
    m_valueEdit->FocusControl();
    // Bit 0 of the text option suppresses the keypad. The edit already has the focus by then, so
    // the entry works without it, as it does when the keypad cannot be created.
    if (!(m_inputData->GetTextOption() & 1) && m_keypad) {
        m_keypad->SetFontName(m_frame ? m_frame->GetFaceName().c_str() : L"");
        m_keypad->SetReferenceWindow(m_frame ? m_frame->GetLayoutWnd() : nullptr);
        m_keypad->SetInputMode(kDigitTextDataType, attribute,
                               static_cast<int32_t>(m_inputData->GetMaxLength()), 1, 0.0);
        if (m_keypad->CreateKeypad()) {
            m_keypad->PlaceWindow(0);
            m_keypad->ShowKeypad();
            if (m_frame) m_frame->SendKeypadShown(1);
        }
        // Showing the keypad may move the focus, so the edit takes it again to receive the typing.
        m_valueEdit->FocusControl();
    }
}

// Opens the entry for types 2, 5, 7, 9 and 11. Bit data gets a dialog of boxes and returns early;
// other data gets the value edit, usually with the keypad, and then whatever is needed to keep the
// keypad off the entry.
void CMultiWnd::OpenNumericInput(int type, uint8_t plane) {
    if (!m_hWnd || !m_inputData || !m_valueEdit || !m_textFont) return;
    CRect field = FieldBox(plane);
    CClientDC dc(this);
    HGDIOBJ old = dc.SelectObject(m_textFont.get());
    uint16_t dataType = m_inputData->GetDataType();
    uint16_t option = m_inputData->GetInputOption();
    HFONT font = *m_textFont;

    // Data type 20 uses the smaller bit dialog and 21 the 16-bit one. Neither path reaches the
    // keypad code below.
    if (dataType == 20 || dataType == 21) {
        CInputBitDlg* dialog = dataType == 20 ? m_bitDlg.get() : GetBit16Dialog();
        if (!dialog || !dialog->CreateUnder(this)) {
            // The old font goes back into the DC before each return, because the DC must not be
            // released with the pane's font still selected.
            dc.SelectObject(old);
            return;
        }
        dialog->LayoutBits(&dc, font);
        dc.SelectObject(old);
        dialog->SetBitText(FieldText(plane).c_str());
        if (option & 1) ::SetFocus(dialog->Box(0));
        RECT own{}, client{};
        dialog->GetWindowRect(&own);
        GetClientRect(&client);
        int width = own.right - own.left, height = own.bottom - own.top;
        int left = field.left, top = field.top;
        // Holds the screen x of the dialog's right edge, to be tested against 640 when the dialog
        // fits the pane's width. With the pane at screen x 0, left 500 and width 200 the edge is
        // at 700, so left becomes 440.
        POINT screenRight{left + width, 0};
        ClientToScreen(&screenRight);
        if (left + width > client.right)
            left = client.right - width;
        else if (screenRight.x > 640)
            left -= screenRight.x - 640;
        // A 16-bit dialog that would pass the pane's bottom is lifted until its lower edge lies 2
        // below the field's. For a field from 180 to 200, height 60 and client bottom 220, 240 is
        // too low, so top becomes 142 and the lower edge 202.
        if (dataType == 21 && top + height > client.bottom) top = field.bottom + 2 - height;
        dialog->SetWindowPos(HWND_TOP, left, top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        return;
    }
    dc.SelectObject(old);

    std::wstring caption = RequestText(m_inputData->GetText(), 41);
    // Type 2 has no default, so without request text it opens no caption box. Type 11 gets a
    // single blank, which keeps its caption from being empty.
    if (caption.empty()) {
        if (type == 5) caption = LanguageText(IDS_INPUT_JUMP_TO);
        if (type == 7) caption = LanguageText(IDS_INPUT_PAGE_NO);
        if (type == 9) caption = LanguageText(IDS_INPUT_NUMBER);
        if (type == 11) caption = L" ";
    }
    // Type 2 edits in place over the field; the other types use one control that carries caption
    // and value together.
    uint32_t kind = type == 2 ? INPUT_KIND_EDIT : INPUT_KIND_CAPTION_EDIT;
    m_valueEdit->Open(kind, this);
    if (!m_valueEdit->m_hWnd) return;
    int limit = static_cast<int>(m_inputData->GetMaxLength());
    m_valueEdit->SetDataType(static_cast<int16_t>(dataType));
    m_valueEdit->SetRadix(RADIX_NONE);
    m_valueEdit->LimitText(limit);
    m_valueEdit->SetScale(m_inputData->GetScale());
    m_valueEdit->SetMinValue(m_inputData->GetMinValue());
    // Stays empty for the captioned kinds, so those entries start blank, while an entry over a
    // field starts with the field's present text.
    std::wstring value;
    if (kind == INPUT_KIND_EDIT) {
        value = FieldText(plane);
        m_valueEdit->PlaceForLimit(field, font);
        if (!caption.empty() && m_captionBox) {
            m_captionBox->Open(INPUT_KIND_CAPTION, this);
            if (m_dialogFont) m_captionBox->SetDialogFont(*m_dialogFont);
            m_captionBox->PlaceWithCaption(field, caption.c_str(), font);
        }
    } else {
        bool fullSize = (m_frame && m_frame->IsFocusPending()) || (m_inputData->GetAttribute() & 0x8000);
        m_valueEdit->PlaceForText(fullSize ? 1 : 2, caption.c_str(), font);
    }
    if (m_dialogFont) m_valueEdit->SetDialogFont(*m_dialogFont);
    m_valueEdit->SetValueText(value.c_str());

    // For this data, bit 0 of the option suppresses the keypad; in the bit dialogs above the same
    // bit gives the first box the focus.
    if (!(option & 1) && m_keypad) {
        m_keypad->SetFontName(m_frame ? m_frame->GetFaceName().c_str() : L"");
        m_keypad->SetReferenceWindow(m_frame ? m_frame->GetLayoutWnd() : nullptr);
        m_keypad->SetInputMode(static_cast<int16_t>(dataType), m_inputData->GetAttribute(), limit,
                               m_inputData->GetScale(), m_inputData->GetMinValue());
        if (m_keypad->CreateKeypad()) {
            m_keypad->PlaceWindow(0);
            RECT pad{};
            m_keypad->GetWindowRect(&pad);
            // The keypad's rectangle is in screen coordinates, so the entry's must be too. The
            // captioned edit reports them directly, whereas the field is in client coordinates and
            // has to be converted.
            RECT box = field;
            if (kind == INPUT_KIND_CAPTION_EDIT)
                m_valueEdit->GetWindowRect(&box);
            else
                ClientToScreen(&box);
            CMultiDataMng store;
            const WinAreaBuffControl* title = store.GetBuffControl(WINAREA_KIND_TITLE, SlotIndex());
            const WinAreaBuffControl* main = store.GetBuffControl(WINAREA_KIND_MAIN, SlotIndex());
            // The line counts of the title and main planes go into the shift calculation; a plane
            // without a control record counts as 0 lines.
            uint8_t titleLines = title ? ClampPlaneLines(WINAREA_KIND_TITLE, title->viewLines) : 0;
            uint8_t mainLines = main ? ClampPlaneLines(WINAREA_KIND_MAIN, main->viewLines) : 0;
            // Works from the keypad's top and the entry's bottom. Without a result nothing moves;
            // otherwise the offset repositions the keypad and the shift moves the entry or the
            // plane under it.
            if (auto shift = MakeKeypadShift(pad.top, box.bottom, titleLines, mainLines)) {
                if (shift->offset) m_keypad->PlaceWindow(shift->offset);
                if (kind == INPUT_KIND_CAPTION_EDIT) {
                    RECT edit{};
                    m_valueEdit->GetWindowRect(&edit);
                    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&edit), 2);
                    // The captioned edit is not tied to a field, so it moves by itself: top 100
                    // with a shift of -30 becomes 70.
                    m_valueEdit->SetWindowPos(static_cast<HWND>(nullptr), edit.left, edit.top + shift->shift,
                                              0, 0, SWP_NOSIZE | SWP_NOZORDER);
                } else if (m_frame) {
                    // An edit over a field has to stay on it, so the frame moves the plane
                    // instead. CloseKeypad puts the plane back with a shift of 0.
                    m_frame->PlaceKind(2, 0, shift->shift, 1);
                    // An entry the move would carry above the pane's top comes down again.
                    for (CInputEdit* edit : {m_valueEdit.get(), m_captionBox.get()}) {
                        if (plane != WINAREA_KIND_MAIN || !edit || !edit->m_hWnd) continue;
                        RECT r{};
                        edit->GetWindowRect(&r);
                        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
                        // With a shift of -40, an entry at top 25 is set to 65, while one at top
                        // 50 is left alone. Companion planes were skipped above.
                        if (r.top < std::abs(shift->shift))
                            edit->SetWindowPos(static_cast<HWND>(nullptr), r.left,
                                               r.top + std::abs(shift->shift), 0, 0,
                                               SWP_NOSIZE | SWP_NOZORDER);
                    }
                    m_frame->RaiseMainPane(0);
                }
            }
            m_keypad->ShowKeypad();
            if (m_frame) m_frame->SendKeypadShown(1);
        }
    }
    // Comes last, so that the edit has the focus whether or not a keypad was shown.
    m_valueEdit->FocusControl();
}

// Closes the windows and keeps the objects, which the next request opens again.
void CMultiWnd::CloseEdits() {
    if (m_captionBox && m_captionBox->m_hWnd) m_captionBox->Close();
    if (m_valueEdit && m_valueEdit->m_hWnd) m_valueEdit->Close();
}

// Reverses what opening the keypad did to the frame: it reports the keypad as gone, returns the
// shifted plane and raises the main pane. With no keypad window the frame is left untouched, so
// repeated calls do nothing.
void CMultiWnd::CloseKeypad() {
    if (!m_keypad || !m_keypad->m_hWnd) return;
    m_keypad->DestroyWindow();
    if (!m_frame) return;
    m_frame->SendKeypadShown(0);
    m_frame->PlaceKind(2, 0, 0, 1);
    m_frame->RaiseMainPane(1);
}

// Ends the request or keeps it open for another try. It returns 1 when no request is left and 0
// when the value was refused or a type is still set. A non-zero ignoreEndCode closes the entry
// whatever the end code says.
int CMultiWnd::EndInput(int ignoreEndCode) {
    if (!m_inputData) return 1;
    uint16_t endCode = ignoreEndCode ? 0 : m_inputData->GetEndCode();
    int type = GetInputType();
    if (endCode != 0) {
        // A refused value stays for retyping: its whole text is selected, whatever the request's options.
        if ((type == 1 || IsNumericInputType(type)) && m_valueEdit && m_valueEdit->m_hWnd) {
            m_valueEdit->SetSel(0, -1);
            m_valueEdit->Invalidate();
            m_valueEdit->FocusControl();
        }
        // The keyboard keeps its text, selected as a whole, for retyping.
        if (type == 1 && m_keyboard && m_keyboard->m_hWnd) {
            m_keyboard->SelectAllResult();
            m_keyboard->FocusEntry();
            m_keyboard->SelectAllResult();
        }
        // The type, the screen code and the open windows all stay as they are, so the operator can
        // correct the entry and EndInput can run again.
        return 0;
    }
    CInputBitDlg* bit16 = GetBit16Dialog();
    switch (type) {
    case 1:
        // The keypad goes first, and with it the frame's shift is undone before the edit closes.
        // The keyboard path has no keypad window, so the call does nothing there.
        CloseKeypad();
        if (m_valueEdit && m_valueEdit->m_hWnd)
            CloseEdits();
        else if (m_keyboard && m_keyboard->m_hWnd)
            m_keyboard->CloseKeyboard(1);
        break;
    case 2:
        CloseKeypad();
        // A type-2 request has opened one of the bit dialogs or the value edit, depending on its
        // data type, so the windows tell which to close.
        if (m_bitDlg && m_bitDlg->m_hWnd)
            m_bitDlg->DestroyWindow();
        else if (bit16 && bit16->m_hWnd)
            bit16->DestroyWindow();
        else
            CloseEdits();
        break;
    case 5:
    case 7:
    case 9:
    case 11:
        CloseKeypad();
        CloseEdits();
        break;
    case 3:
    case 6:
    case 8:
        CloseList();
        break;
    case 4:
        CloseConfirm();
        break;
    case 10:
        CloseUserDialog();
        break;
    default:
        break;
    }
    // The pane is repainted at once, so that no trace of the closed control remains on it.
    if (type >= 0 && type <= 11 && m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
    m_inputData->SetInputType(0, type == 4 || type == 10 ? 1 : 0);
    // The type is read back instead of assumed to be 0. If one is still set, the request is not
    // finished and its screen code is kept.
    if (GetInputType() != 0) return 0;
    // This value matches none of the codes StartInput tests, so an old code cannot select a
    // companion.
    m_screenCode = -1;
    return 1;
}

// Gives the focus to the first open control in a fixed order, beginning with the confirmation, and
// returns 1. A result of 0 means that none was open and the caller still has the focus to place.
int CMultiWnd::FocusOpenInput() {
    // The confirmation passes the focus on to its focus button.
    if (m_confirm && m_confirm->m_hWnd) {
        m_confirm->SetFocus();
        return 1;
    }
    if (m_userDialog && m_userDialog->m_hWnd) {
        m_userDialog->FocusDefaultControl();
        return 1;
    }
    // An edit opened as a mere caption takes no typing, so it is passed over. In a real entry the
    // whole text is selected, and the next key replaces it.
    if (m_valueEdit && m_valueEdit->m_hWnd && m_valueEdit->GetKind() != INPUT_KIND_CAPTION) {
        m_valueEdit->FocusControl();
        m_valueEdit->SetSel(0, -1);
        return 1;
    }
    if (m_listDlg && m_listDlg->m_hWnd) {
        m_listDlg->FocusControl();
        return 1;
    }
    for (CInputBitDlg* dialog : {m_bitDlg.get(), GetBit16Dialog()})
        if (dialog && dialog->m_hWnd) {
            ::SetFocus(dialog->Box(0));
            return 1;
        }
    if (m_keyboard && m_keyboard->m_hWnd) {
        m_keyboard->FocusEdit();
        return 1;
    }
    return 0;
}

// Looks at windows, not at the request type, since the objects exist even while nothing is shown.
// The keypad is left out; IsKeypadOpen answers for it.
int CMultiWnd::IsInputOpen() const {
    for (const CWnd* control :
         {static_cast<const CWnd*>(m_valueEdit.get()), static_cast<const CWnd*>(m_captionBox.get()),
          static_cast<const CWnd*>(m_bitDlg.get()), static_cast<const CWnd*>(m_bit16Dlg.get()),
          static_cast<const CWnd*>(m_listDlg.get()), static_cast<const CWnd*>(m_confirm.get()),
          static_cast<const CWnd*>(m_keyboard.get()), static_cast<const CWnd*>(m_userDialog.get())})
        if (control && control->m_hWnd) return 1;
    return 0;
}

int CMultiWnd::IsKeypadOpen() const { return m_keypad && m_keypad->m_hWnd ? 1 : 0; }

// Cancels the keypad entry when the focus has gone elsewhere. It returns 0 when it did so and -1
// when there was nothing to do: no keypad, no focus window, or a focus still inside the entry.
int CMultiWnd::DismissPopups(HWND focus) {
    if (!m_keypad || !m_keypad->m_hWnd || !focus) return -1;
    HWND edit = m_valueEdit ? m_valueEdit->m_hWnd : nullptr;
    // The keypad, the value edit and their child windows all count as the entry. The edit handle
    // is tested before IsChild because the edit may have no window.
    if (focus == m_keypad->m_hWnd || focus == edit || (edit && ::IsChild(edit, focus)) ||
        ::IsChild(m_keypad->m_hWnd, focus))
        return -1;
    m_keypad->CancelInput();
    if (m_frame) m_frame->RaiseMainPane(1);
    return 0;
}

// Selection lists and the confirmation.

void CMultiWnd::OpenListInput() {
    if (!m_hWnd || !m_inputData || !m_listDlg) return;
    RefreshFonts();
    // Remembered before Open, because a list that is already up is refilled in place and may have
    // to keep its size.
    bool wasOpen = m_listDlg->m_hWnd != nullptr;
    if (!wasOpen) m_listDlg->Open(INPUT_KIND_LIST, this);
    if (!m_listDlg->m_hWnd) return;
    // A visible list that was shown in the bottom half stays there on a refill, even if the
    // frame's focus is no longer pending.
    bool fullSize =
        (wasOpen && m_listDlg->IsWindowVisible() && m_listFullSize) || (m_frame && m_frame->IsFocusPending());
    // The frame stores a key-mask index (2, 3 or 4), so the two mask words below never match; the
    // comparisons stay as the controller's screens were written against them.
    int32_t keyMask = m_frame ? m_frame->GetKeyMaskIndex() : 0;
    int32_t mode = LIST_AT_ANCHOR;
    CRect field;
    if (fullSize) {
        mode = LIST_BOTTOM_HALF;
    } else if (static_cast<uint32_t>(keyMask) == 0x140A0000u) {
        mode = LIST_TOP_RIGHT;
    } else {
        field = FieldBox(WINAREA_KIND_MAIN);
        CCaret* caret = GetCaret(m_frame && m_frame->GetTouchMode() ? 1 : 0);
        if (static_cast<uint32_t>(keyMask) == 0x04000000u && caret) {
            CClientDC dc(this);
            HGDIOBJ old = dc.SelectObject(m_textFont.get());
            // A copy is changed, so the caret itself keeps its column and width.
            CaretPosition at = *caret->GetPos();
            at.column = 14;
            at.width = 8;
            RECT box{};
            caret->GetCaretRect(&dc, &at, m_textFont.get(), &box, 1, 0, m_bold);
            field = box;
            dc.SelectObject(old);
        }
    }
    CRect pane;
    if (m_show) GetClientRect(&pane);
    std::vector<std::string_view> items;
    uint16_t count = m_inputData->GetItemCount();
    uint16_t longest = m_inputData->GetMaxItemLength();
    // The items are views, not copies, so the request data must stay unchanged until ShowList has
    // returned.
    for (uint16_t i = 0; i < count; ++i) items.push_back(m_inputData->GetItem(i));
    HFONT font = m_dialogFont ? static_cast<HFONT>(*m_dialogFont) : nullptr;
    // The anchor box is passed for the anchored mode alone, and the pane's rectangle only while
    // m_show is set; otherwise null is given.
    m_listDlg->ShowList(mode, m_inputData->GetCurSel(), mode == LIST_AT_ANCHOR ? &field : nullptr,
                        m_show ? &pane : nullptr, longest, count, items, font);
    m_listDlg->FocusControl();
    m_listFullSize = mode == LIST_BOTTOM_HALF ? 1 : 0;
}

// Does nothing when a confirmation is already open, so a repeated start leaves it and its text
// alone.
void CMultiWnd::OpenConfirmInput() {
    if (!m_inputData || !m_confirm || m_confirm->m_hWnd) return;
    if (!m_confirm->CreateChild()) return;
    if (m_boldFont13) m_confirm->SetDialogFont(*m_boldFont13);
    m_confirm->SetConfirmText(m_inputData->GetConfirmData());
    // The font and text are set before this call, so the layout is made with both in place.
    m_confirm->RecalcLayout(SW_SHOW);
    if (HWND button = ::GetDlgItem(m_confirm->m_hWnd, m_confirm->GetFocusButton())) ::SetFocus(button);
}

void CMultiWnd::CloseList() {
    if (!m_listDlg || !m_listDlg->m_hWnd) return;
    m_listDlg->Close();
    // Cleared with the window, so the size of this list does not carry over to the next one.
    m_listFullSize = 0;
    if (m_hWnd) UpdateWindow();
}

void CMultiWnd::CloseConfirm() {
    if (m_confirm && m_confirm->m_hWnd) m_confirm->DestroyChild();
}

// The software keyboard.

namespace {

// Removes blanks and ideographic spaces (U+3000) from the end only; inner and leading ones stay.
// Text made up of blanks alone comes back empty.
std::wstring WithoutTrailingBlanks(std::wstring text) {
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\x3000')) text.pop_back();
    return text;
}

} // namespace

// Sets up the keyboard and runs it modally, so the call lasts until the keyboard closes. The
// object is made once and kept, and everything that depends on the request is set again each time.
void CMultiWnd::OpenKeyboard(uint8_t plane) {
    if (!m_inputData) return;
    const uint16_t attribute = m_inputData->GetAttribute();
    std::wstring text = RequestText(m_inputData->GetText(), 132);
    // The request's own text comes first. Failing that, the field's text is offered for editing,
    // unless bit 0x1000 asks for an empty start.
    if (text.empty() && !(attribute & 0x1000)) {
        text = WithoutTrailingBlanks(FieldText(plane));
        // With attribute 512 the entries for the current and parent folder are not names to edit,
        // so the keyboard starts empty.
        const bool folder = attribute == 512 && (text == L"[..]" || text == L".." || text == L".");
        // Eight leading asterisks mark a masked value, which must not become the text to edit.
        // Seven asterisks are still taken as ordinary text.
        const bool masked = text.size() > 7 && text.compare(0, 8, L"********") == 0;
        if (folder || masked) text.clear();
    }
    if (!m_keyboard) m_keyboard = std::make_shared<CKBDLG>(this, m_frame ? m_frame->GetSlotWnd() : nullptr);
    // This share keeps the keyboard alive during DoModal even if DestroyInputControls drops the
    // pane's share meanwhile.
    std::shared_ptr<CKBDLG> keyboard = m_keyboard;
    uint16_t pageEnd = 0, startPage = 0;
    m_inputData->GetKeyboardPages(&pageEnd, &startPage);
    keyboard->SetFontName(m_frame ? m_frame->GetFaceName().c_str() : L"");
    keyboard->SetInputAttributes(attribute, pageEnd, startPage);
    // Bit 0x800 forces layout group 1, whatever the current language is.
    keyboard->SetKeyboardLanguage((attribute & 0x800) ? 1
                                                      : KeyboardLayoutGroup(CQvLanguage().GetLanguageId()));
    keyboard->SetText(text.c_str());
    keyboard->SetMaxLength(static_cast<int>(m_inputData->GetMaxLength()));
    keyboard->SetInputMode(m_inputData->GetInputMode());
    keyboard->SetOptionFlag(0);
    keyboard->SetLayoutWindow(m_frame ? m_frame->GetLayoutWnd() : nullptr);
    // All settings must be made before this call. No member is used after it, because the pane may
    // be gone by the time it returns.
    keyboard->DoModal();
}
