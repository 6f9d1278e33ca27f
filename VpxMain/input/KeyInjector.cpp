#include "VpxMain/input/KeyInjector.h"

#include "VpxMain/link/CPcKeyHook.h"

namespace {

std::function<void(UINT)>& Recorder() {
    static std::function<void(UINT)> recorder;
    return recorder;
}

bool PendantInFront() {
    HWND front = ::GetForegroundWindow();
    DWORD process = 0;
    if (front) ::GetWindowThreadProcessId(front, &process);
    return front && process == ::GetCurrentProcessId();
}

} // namespace

UINT SendOwnInput(UINT count, INPUT* inputs) {
    for (UINT i = 0; i < count; ++i)
        if (inputs[i].type == INPUT_KEYBOARD) inputs[i].ki.dwExtraInfo = CPcKeyHook::kOwnKeyMark;
    return ::SendInput(count, inputs, sizeof(INPUT));
}

void SetKeyInjectionRecorder(std::function<void(UINT)> recorder) { Recorder() = std::move(recorder); }

int InjectKey(UINT virtualKey) {
    if (Recorder()) {
        Recorder()(virtualKey);
        return 1;
    }
    if (!PendantInFront()) return 0;
    INPUT inputs[2] = {};
    WORD scan = static_cast<WORD>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    for (int i = 0; i < 2; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = static_cast<WORD>(virtualKey);
        inputs[i].ki.wScan = scan;
        inputs[i].ki.dwFlags = KEYEVENTF_EXTENDEDKEY | (i ? KEYEVENTF_KEYUP : 0);
    }
    return SendOwnInput(2, inputs) == 2 ? 1 : 0;
}
