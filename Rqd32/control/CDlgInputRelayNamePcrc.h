// Names of the registers and relays used by the part at the grid cursor: short names typed (or asked of
// the host), long names shown; Update stores them, tells the host of each number and writes the ladder's
// relay-name file to the storage card.
#pragma once
#include "Rqd32/control/CDialogEx.h"

#include <cstdint>
#include <string>

class CLadderCore;
class CRqd32Ctrl;
struct LadderCell;

class CDlgInputRelayNamePcrc : public CDialogEx {
public:
    explicit CDlgInputRelayNamePcrc(CRqd32Ctrl& control);

    // The part whose operands are named; given before each run.
    void SetPartsInfo(const LadderCell& cell);
    // A short-name text from the host: the selected row's short name (none selected: shown only).
    void SetRelayName(const wchar_t* text);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    struct Row {
        int kind;
        int32_t number;
        std::u16string label, shortName, longName;
    };
    void ShowRow(int row);
    void OnUpdate();
    CLadderCore& Core();

    CRqd32Ctrl& m_control;
    uint32_t m_op = 0;
    uint8_t m_kinds[3] = {255, 255, 255};
    int32_t m_numbers[3] = {0, 0, 0};
    Row m_rows[3];
    int m_rowCount = 0;
    bool m_busy = false;
    bool m_filling = false;
};

// Where the relay-name file of a ladder is written: the storage card's folder on the current drive.
inline constexpr char16_t kStorageCardFolder[] = u"\\Storage Card\\";
