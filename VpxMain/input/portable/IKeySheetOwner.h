// What the key sheet asks of the main dialog: its window (activated again after every click, owner of
// the warning), the run mode, the pendant kind, the safety confirmation of robot moves and the emulated
// key pulse.
#pragma once
#include <cstdint>

class IKeySheetOwner {
public:
    virtual bool IsOfflineRun() const = 0;
    virtual uint8_t GetSheetPendantKind() const = 0;
    // The safety gate of a robot move made with Ctrl held, which may ask the operator: 0 press the key,
    // -1 not (this click only confirmed the safety area, or the operator said No).
    virtual int ConfirmRobotMove() = 0;
    virtual int StartKeyPulse() = 0;

protected:
    ~IKeySheetOwner() = default;
};
