#include "VpxMain/core/Buzzer.h"

#include <atomic>

namespace {
// Read by the bell thread while the user-interface thread may change them.
std::atomic<int> g_beepRegInst{1};
std::atomic<int> g_beepAlarm{1};
std::atomic<int> g_beepError{1};
} // namespace

void SetBeepSettings(int regInst, int alarm, int error) {
    g_beepRegInst = regInst;
    g_beepAlarm = alarm;
    g_beepError = error;
}

void GetBeepSettings(int& regInst, int& alarm, int& error) {
    regInst = g_beepRegInst;
    alarm = g_beepAlarm;
    error = g_beepError;
}
