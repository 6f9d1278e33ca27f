// Edits the operands of the part at the grid cursor: up to three rows, each a kind and a value, offered
// as the part's row of the parts table says. OK refuses register and relay numbers that do not exist.
#pragma once
#include "Rqd32/control/CDialogEx.h"

#include <cstdint>

class CLadderCore;

class CDlgInputParam : public CDialogEx {
public:
    // The core shows the dialog's refusals in its alert.
    CDlgInputParam(CLadderCore& core, uint32_t op, CWnd* parent);

    // The rows' kinds and values: set before the run, read after OK.
    uint8_t m_kind[3] = {255, 255, 255};
    int32_t m_value[3] = {0, 0, 0};

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CLadderCore& m_core;
    uint32_t m_op;
    bool m_rowShown[3] = {false, false, false};
};
