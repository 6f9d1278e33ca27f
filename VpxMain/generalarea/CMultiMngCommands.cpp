// The general-area manager's window commands: create, delete, draw, update and activate a slot, and the
// availability check of the built-in programs. Content commands go to the data store.
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/base/portable/LinkCodes.h"
#include "VpxMain/generalarea/CMultiBtnFrame.h"
#include "VpxMain/generalarea/CMultiFrame.h"
#include "VpxMain/generalarea/CMultiMng.h"
#include "VpxMain/generalarea/portable/GeneralAreaRules.h"
#include "VpxMain/hosted/portable/HostedProgramRules.h"
#include "VpxMain/input/CInputList.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "ui/base/IPendantApp.h"
#include "ui/menus/CInstMenu.h"

#include <cstring>

// A null record is dropped before dispatch, so the handlers below may read their bytes unchecked.
// Codes other than these three count as content and reach the data store, or go nowhere while no
// store exists.
void CMultiMng::GeneralAreaCommand(uint16_t code, const uint8_t* record) {
    if (!record) return;
    switch (code) {
    case VPX_WINAREA_CREATE_CODE:
        CreateArea(record);
        break;
    case VPX_WINAREA_DELETE_CODE:
        DeleteArea(record);
        break;
    case VPX_WINAREA_UPDATE_CODE:
        UpdateGeneralAreaObject(record);
        break;
    default:
        if (m_store) m_store->StoreCommand(code, record, RecordView::kSlotSize);
        break;
    }
}

// Byte 8 of the record names the slot. A repeated create keeps the existing frame and only renews
// its background, font and panes. The result is null for a slot above 3, before the area has a
// window, or when the frame gets none.
CMultiFrame* CMultiMng::CreateArea(const uint8_t* record) {
    RecordView r(record);
    uint8_t slot = r.U8(8);
    if (slot > 3 || !m_hWnd) return nullptr;
    auto& frame = m_frames[slot];
    if (!frame) {
        frame = std::make_unique<CMultiFrame>(this);
        // A frame without a window is discarded at once, so the slot stays null and a later create
        // can try again.
        if (!frame->m_hWnd) {
            frame.reset();
            return nullptr;
        }
    }
    frame->SetBackgroundSource(m_backgroundSource, m_imageWidth, m_imageHeight);
    // Size and bold go in before MeasureFont, which takes no arguments and so works on what the
    // frame already holds.
    frame->SetFontSize(m_fontSize[slot]);
    frame->SetBold(m_fontBold[slot]);
    frame->MeasureFont();
    frame->CreatePanes(slot);
    return frame.get();
}

// Only the panes are destroyed. The frame object stays in m_frames, and the next CreateArea for
// the slot reuses it.
void CMultiMng::DeleteArea(const uint8_t* record) {
    uint8_t slot = RecordView(record).U8(8);
    // The frame reports the closed slot itself (once, and not while lamp 3 is lit).
    if (CMultiFrame* frame = GetFrame(slot)) frame->DestroyPanes();
}

// Returns -1 when the start is refused, 4 for a type 1 program, which leaves before the frame is
// touched, and otherwise 0. Bytes used: 8 slot, 10 size mode, 11 program number, 13 key byte, 14
// parts to show.
int CMultiMng::StartAreaProgram(const uint8_t* record) {
    if (!record || !m_store) return -1;
    RecordView r(record);
    uint8_t slot = r.U8(8);
    int number = r.U8(11);
    CPpAppInfo* program = m_store->BuiltInProgramInfo(number);
    int kind = ProgramKindOf(number, program);
    // The two debug paths skip this whole block: no reduced-menu refusal, no file check and no
    // selection by key byte. The comparison is case-sensitive.
    if ((kind == SLOT_CONTENT_HOSTED || kind == SLOT_CONTENT_PROGRAM) && program &&
        std::strcmp(program->m_path, "DEBUG") != 0 &&
        std::strcmp(program->m_path, "PP_APP\\_DEBUG\\_DEBUG.exe") != 0) {
        IPendantApp* app = PendantApp();
        if (app && app->IsReducedMenu()) return -1;
        if (slot > 3 || StartBuiltInProgram(slot) == 0) return -1;
        if (m_store->SelectProgramByNumber(r.U8(13)) < 0) return -1;
        if (program->m_type == 1) return 4;
        // A menu program's kind is that of the program the key byte has just made current, not of the one
        // current before: the first draw after start-up would otherwise run it as a built-in and fail.
        if (number >= 128) kind = ProgramKindOf(number, program);
    }
    // A slot that was never created gives 0, not -1, although the key byte may already have
    // selected a program above.
    CMultiFrame* frame = GetFrame(slot);
    if (!frame) return 0;
    frame->SetContentKind(static_cast<uint16_t>(kind));
    frame->SetKeyMaskIndex(ProgramKeyMask(number));
    // Zero means an empty slot rectangle or a failed background. Content kind and key mask are
    // already set on the frame by then.
    if (SetSlotSize(slot, r.U8(10)) == 0) return -1;
    frame->ShowParts(r.U8(14));
    if (kind == SLOT_CONTENT_CONTROLLER || kind == SLOT_CONTENT_FILE) {
        frame->SetupControllerWindow(record);
    } else if (program && frame->RunProgram(program->m_path, program->m_args) == 0) {
        TakeOverHostedWnd(*frame);
    }
    return 0;
}

// A re-used tool now shown in `frame` is no longer another slot's: the first slot that showed it forgets it.
void CMultiMng::TakeOverHostedWnd(CMultiFrame& frame) {
    CMultiApp* app = frame.GetHostedWnd();
    if (!app) return;
    for (auto& other : m_frames)
        if (other && other.get() != &frame && other->GetHostedWnd() == app) {
            other->SetHostedWnd(nullptr);
            return;
        }
}

// Returns 1 when the size is in place or there is nothing to do, 0 on failure. The size is applied
// from the slot's stored top left corner: with left 320 and width 320, right becomes 640. The
// rectangle is kept even without a frame.
int CMultiMng::SetSlotSize(int slot, int sizeMode) {
    if (slot < 0 || slot > 3) return 1;
    CRect area = GetAreaRect();
    SlotExtent size = SlotSizeOf(sizeMode, area.Width(), area.Height());
    CRect& rect = m_slotRects[slot];
    rect.right = rect.left + size.width;
    rect.bottom = rect.top + size.height;
    CMultiFrame* frame = m_frames[slot].get();
    if (!frame) return 1;
    frame->SetSizeMode(static_cast<uint8_t>(sizeMode));
    if (rect.IsRectEmpty()) {
        // A size mode outside 0-3, or an area not placed yet: no buffers can be made for an empty slot,
        // and controller bytes never end the program. The slot stays hidden and the draw fails.
        frame->SetFrameRect(rect);
        frame->ShowWindow(SW_HIDE);
        return 0;
    }
    // An unchanged rectangle ends here, which saves moving the window and preparing the background
    // again.
    if (frame->GetFrameRect() == rect) return 1;
    frame->SetFrameRect(rect);
    frame->SetContentRect(rect.left + SLOT_BORDER, rect.top + SLOT_BORDER, rect.right - SLOT_BORDER,
                          rect.bottom - SLOT_BORDER);
    frame->MoveWindow(rect, true);
    return frame->PrepareBackground();
}

// Moves the slot and keeps its size: a rectangle from 0 to 320 placed at x 320 runs from 320 to
// 640. The background is therefore not prepared again, and an empty rectangle is stored without
// moving the window.
void CMultiMng::SetSlotPosition(int slot, int position) {
    if (slot < 0 || slot > 3) return;
    CRect area = GetAreaRect();
    SlotPoint at = SlotPositionOf(position, area.Width(), area.Height());
    CRect& rect = m_slotRects[slot];
    rect.MoveToXY(at.x, at.y);
    CMultiFrame* frame = m_frames[slot].get();
    if (!frame || frame->GetFrameRect() == rect) return;
    frame->SetFrameRect(rect);
    frame->SetContentRect(rect.left + SLOT_BORDER, rect.top + SLOT_BORDER, rect.right - SLOT_BORDER,
                          rect.bottom - SLOT_BORDER);
    if (!rect.IsRectEmpty()) frame->MoveWindow(rect, true);
}

void CMultiMng::UpdateGeneralAreaObject(const uint8_t* record) {
    if (m_layoutPending) {
        UpdateLayout();
        m_layoutPending = 0;
    }
    RecordView r(record);
    WinAreaUpdate update = DecodeWinAreaUpdate(r.Raw(), r.DataEnd());
    // Bit n hides slot n, so mask 5 hides slots 0 and 2. ShowFrame is called only when the mask
    // changes, while UpdateFrame below gets the slot's bit with every entry.
    if (update.hiddenMask != m_hiddenMask) {
        m_hiddenMask = update.hiddenMask;
        for (int slot = 0; slot < 4; ++slot)
            if (m_frames[slot]) m_frames[slot]->ShowFrame(((m_hiddenMask >> slot) & 1) ? 0 : 1);
    }
    for (const WinAreaUpdateEntry& entry : update.entries) {
        CMultiFrame* frame = GetFrame(entry.slot);
        if (!frame) continue;
        // Position and activation come before UpdateFrame, so the frame updates with its new place
        // and active state.
        SetSlotPosition(entry.slot, entry.position);
        if (entry.activate) SelectActiveSlot(frame);
        frame->UpdateFrame(entry.updateBits, (m_hiddenMask >> entry.slot) & 1);
    }
    if (m_jobStack && m_jobStack->m_hWnd) m_jobStack->RecalcLayout();
    // Sent once per update record, after the entries, even if none of them had a frame.
    RequestAreaUpdateDone(0);
}

int CMultiMng::SetActiveArea(const uint8_t* record) {
    if (!record) return 0;
    RecordView r(record);
    // Runs before the slot is looked up, so the menu gains or loses the focus even when the record
    // names a slot without a frame.
    FocusInstMenuFor(r.U8(8));
    uint8_t slot = r.U8(9);
    CMultiFrame* frame = GetFrame(slot);
    if (!frame) return 0;
    SelectActiveSlot(frame);
    int result = frame->SetActive(r.U8(8), r.U8(10), r.U8(11));
    // Result 1 calls ShowSlot on the other slots and gives the button bar its active look. Any
    // other result deactivates them and gives the bar its inactive look.
    if (result == 1) {
        for (int i = 0; i < 4; ++i)
            if (i != GetActiveIndex() && m_frames[i]) m_frames[i]->ShowSlot(0, 0);
        if (m_buttonFrame) m_buttonFrame->SetActiveLook();
    } else {
        for (int i = 0; i < 4; ++i)
            if (i != slot && m_frames[i]) m_frames[i]->Deactivate(0, 0);
        if (m_buttonFrame) m_buttonFrame->SetInactiveLook();
    }
    return result;
}

// Operation type 6 works in the instruction-list menu; any other type takes an active menu's focus away.
void CMultiMng::FocusInstMenuFor(uint8_t operation) {
    if (!m_instMenu) return;
    const bool menu = operation == 6;
    // With the menu already inactive, an ordinary slot activation stops here and sends no focus,
    // input or key mode messages.
    if (!menu && !m_instMenu->IsActive()) return;
    SetAreaFocus(menu ? 1 : 0);
    if (m_owner && m_owner->m_hWnd) m_owner->SendMessage(WM_PP_LAYOUT_FLAG, 2, menu ? 1 : 0);
    // Leaving the menu always clears the input state, but entering it sets that state only while
    // lamp 3 is off.
    if (!menu)
        SendInputActive(0);
    else if (!m_link.lamps.IsLampOn(3))
        SendInputActive(1);
    SendKeyMode(menu ? 1 : 3);
}

void CMultiMng::ReportProgramState(const BuiltInProgramCheck& check, int slot) {
    if (check.reportsSlot)
        RequestProgramState(0, static_cast<uint8_t>(slot));
    else
        RequestProgramStateByte(0);
}

// Checks availability only and starts nothing: 1 lets the caller go on, 0 means the program file
// was not found and this has been reported. Programs outside the built-in table pass with 1.
int CMultiMng::StartBuiltInProgram(int slot) {
    CPpAppInfo* program = m_store ? m_store->BuiltInProgramInfo(-1) : nullptr;
    const BuiltInProgramCheck* check = program ? FindBuiltInProgram(program->m_path) : nullptr;
    if (!check) return 1;
    // A failed search is remembered, so each later attempt reports again without looking at the
    // disk.
    if (m_programBits & check->failedBit) {
        ReportProgramState(*check, slot);
        return 0;
    }
    // The disk is searched once per program. With the searched bit set and the failed bit clear,
    // the call falls through to 1.
    if (!(m_programBits & check->searchedBit)) {
        m_programBits |= check->searchedBit;
        IMultiCoreServices& services = MultiCoreServices();
        // The same resolver as the start: a copy in the user folder never counts.
        std::u16string path = hosted::ProgramFolderFile(
            services.GetProgramFolder(), BuiltInProgramFile(*check, services.GetControllerType()));
        // The cast holds because wchar_t is 16 bits wide on Windows, like char16_t. An empty path,
        // a missing file and a directory of that name all count as failure.
        DWORD attributes = ::GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str()));
        if (path.empty() || attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            m_programBits |= check->failedBit;
            ReportProgramState(*check, slot);
            return 0;
        }
    }
    return 1;
}
