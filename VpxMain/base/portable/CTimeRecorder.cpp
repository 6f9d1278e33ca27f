#include "VpxMain/base/portable/CTimeRecorder.h"

#include <chrono>

namespace {
uint32_t TickCount() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

CTimeRecorder g_recorder;
} // namespace

CTimeRecorder::CTimeRecorder() = default;
CTimeRecorder::~CTimeRecorder() = default;

void CTimeRecorder::Start() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_startTick = m_stopTick = TickCount();
    m_stopped = false;
}

void CTimeRecorder::Label(const char16_t*) {}

uint32_t CTimeRecorder::Elapsed() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_stopped ? m_stopTick - m_startTick : TickCount() - m_startTick;
}

void TimeRecordStart() { g_recorder.Start(); }
void TimeRecordLabel(const char16_t* text) { g_recorder.Label(text); }
uint32_t TimeRecordElapsed() { return g_recorder.Elapsed(); }
