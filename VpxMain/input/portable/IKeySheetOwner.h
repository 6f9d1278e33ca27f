// What the key sheet asks of the main dialog: its window (activated again after every click, owner of
// the warning), the run mode, the pendant kind, the safety confirmation of robot moves and the emulated
// key pulse.
#pragma once
#include <cstdint>

class IKeySheetOwner {
public:
    virtual bool IsOfflineRun() const = 0;
    virtual uint8_t GetSheetPendantKind() const = 0;
    // 1 when the operator must confirm the safety area before the next robot move.
    virtual int IsSafetyWindowExpired() = 0;
    // 0 go on, -1 stop.
    virtual int ConfirmSafetyArea() = 0;
    virtual void StampSafetyTime() = 0;
    virtual int StartKeyPulse() = 0;

protected:
    ~IKeySheetOwner() = default;
};
