// Shows and edits the header of the ladder image: its name and the 80 system registers. Every change is
// written to the image at once; the dialog has only a Close button.
#pragma once
#include "Rqd32/control/CDialogEx.h"
#include "Rqd32/control/resource.h"

#include <array>

class CLadderCore;

class CDlgHeaderPcrc : public CDialogEx {
public:
    // accessLevel: the control's; -1 keeps the name fixed.
    CDlgHeaderPcrc(CWnd* parent, int accessLevel);

    // Attaches the ladder core whose image is edited; a different core refreshes the fields.
    void SetLadderCore(CLadderCore* core);
    // Shows the image's name and registers again, as when the ladder was loaded anew behind the dialog.
    void Refresh();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The fields of the registers the image has, each a number of 0-65535.
    void DoDataExchange(CDataExchange* dx) override;
    // Close and Escape: every field changed since shown that reads as a number of 0-65535 is stored, with
    // no word about a field that does not; then the dialog ends.
    void OnCancel() override;

private:
    // changed: the register (from 0) whose field changed.
    void OnRegisterChange(int changed);
    void OnNameChange(bool selection);
    void UpdateNameEnabled();
    // Register n (from 0) of the field that has the focus; -1 when no register field has it.
    int FocusedRegister() const;
    void StoreRegister(int n, UINT value);

    CLadderCore* m_core = nullptr;
    int m_accessLevel;
    bool m_refreshing = false;
    std::array<UINT, kHeaderRegisters> m_registers{};
    // Registers the image has; the others show empty, read-only and are not exchanged.
    std::array<bool, kHeaderRegisters> m_present{};
    // What each field showed when filled or last stored: only a field the user changed is stored, so
    // that a field left alone never writes a value over one the image got meanwhile (the host writes a
    // new image before it tells the control to load it).
    std::array<UINT, kHeaderRegisters> m_shown{};
};
