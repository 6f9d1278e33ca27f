// What the portable ladder core asks of the control that shows it. The control implements it; tests use a
// small fake.
#pragma once

#include <cstdint>

class ILadderHost {
public:
    // The preview's scroll range now covers `lineCount` lines.
    virtual void SetPreviewScrollRange(std::int32_t lineCount) = 0;
    // Back to the initial view: a grid of 10 columns by 8 rows, its layout and the cursor.
    virtual void ResetView() = 0;
    // Shows error number `error`; flags: 1 adds the current section, 2 the current line.
    virtual void ReportLadderError(std::int16_t error, int flags) = 0;

protected:
    ~ILadderHost() = default;
};
