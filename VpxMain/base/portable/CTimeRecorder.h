// A small diagnostic stopwatch that the general area calls around its drawing and the ladder exchange.
// It produces no output: labels are accepted and not recorded.
#pragma once
#include <cstdint>
#include <mutex>

class CTimeRecorder {
public:
    static constexpr int kLabels = 255;

    CTimeRecorder();
    virtual ~CTimeRecorder();

    void Start();
    void Label(const char16_t* text);
    uint32_t Elapsed();

private:
    struct Entry {
        uint32_t tick = 0;
        char16_t text[32] = {};
    };

    std::mutex m_lock;
    uint32_t m_startTick = 0;
    uint32_t m_stopTick = 0;
    bool m_stopped = false;
    [[maybe_unused]] Entry m_labels[kLabels];
    [[maybe_unused]] const char16_t* m_folder = u"PC-HDD\\";
};

void TimeRecordStart();
void TimeRecordLabel(const char16_t* text);
// Milliseconds since the last TimeRecordStart.
uint32_t TimeRecordElapsed();
