// Asks what to do with an edited line: overwrite it, insert it as a new line, discard it, or go on editing.
#pragma once
#include "KelvadraCE/CDialogEx.h"

class CEditConfirm : public CDialogEx {
public:
    CEditConfirm();

    static constexpr INT_PTR kOverwrite = 0, kInsert = 1, kDiscard = 2, kCancel = 3;
    // 0 disables Cancel.
    int m_cancelAllowed = 1;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
};
