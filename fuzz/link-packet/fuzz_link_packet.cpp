// The input is a run of datagrams, each a u16 size (little-endian) and its bytes. Odd-numbered
// datagrams go the controller-packet way (check, receive ring, dispatcher, reassembly, mailbox); the
// others are lamp packets (merge, decode, lamp state). The sink checks every record it gets.
#include "VpxMain/link/portable/CLampState.h"
#include "VpxMain/link/portable/CLinkDispatcher.h"
#include "VpxMain/link/portable/LinkMailbox.h"
#include "VpxMain/link/portable/LinkMessage.h"
#include "VpxMain/link/portable/LinkPackets.h"
#include "VpxMain/link/portable/LinkRing.h"

#include <cstdlib>
#include <cstring>

namespace {

struct CheckingSink : ILinkDispatchSink {
    LinkRing sendRing;
    CLinkMailbox mailbox;
    uint8_t scratch[LinkRing::kSize];

    void QueueAnswer(const uint8_t* message) override {
        size_t n = kLinkHeaderSize + ReadU16(message);
        if (n > kMaxPendantMessage) std::abort();
        if (!sendRing.PutMessage(message)) sendRing.Clear();
    }
    void ForwardRecord(const uint8_t* record) override {
        if (!IsScreenCode(ReadU16(record + 2))) std::abort();
        int slot = mailbox.Store(record);
        if (slot < 0) {
            mailbox.Clear();
            return;
        }
        const uint8_t* r = mailbox.Get(slot);
        volatile uint8_t sum = 0;
        for (size_t i = 0; i < kMailboxRecordSize; ++i) sum = static_cast<uint8_t>(sum + r[i]);
        mailbox.Free(slot);
    }
    void PostEvent(uint32_t, intptr_t) override {}
    void SetKeySending(bool) override {}
    void StartWatchdog(uint16_t) override {}
    void StopWatchdog() override {}
    void SetReconnectCount(int32_t) override {}
    void SetRequestLinkDown(int) override {}
    void SetLanguageCode(uint8_t) override {}
    void PlayBellPattern(uint8_t) override {}
    uint64_t MediaFreeBytes(uint8_t) override { return 12345; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CheckingSink sink;
    static CLinkDispatcher dispatcher(sink);
    dispatcher.Reset('S');
    sink.sendRing.Clear(); // the sink frees every mailbox slot it fills

    // Live from the start, so that every code is dispatched.
    const uint8_t live[] = {6, 0, 0x0E, 0, 1, 2, 3, 4};
    dispatcher.Dispatch(live, sizeof live);

    LinkRing receive;
    uint8_t packet[kCommandPacketSize];
    uint8_t lamp[kLampPacketSize] = {};
    CLampState lamps;
    CLampState::Change changes[kLampInputs];
    uint8_t message[LinkRing::kSize];

    size_t at = 0;
    int index = 0;
    while (size - at >= 2) {
        size_t n = ReadU16(data + at);
        at += 2;
        if (n > size - at) n = size - at;
        if (n > kCommandPacketSize) n = kCommandPacketSize;
        // The receive buffer is cleared before each datagram, as the link does.
        std::memset(packet, 0, sizeof packet);
        std::memcpy(packet, data + at, n);
        at += n;

        if (index++ % 2 == 0) {
            ControllerPacketHeader h;
            if (ParseControllerPacket(packet, n, h) && h.payload <= receive.freeCount)
                receive.Put(packet + kCommandHeaderSize, h.payload);
            while (size_t taken = receive.TakeMessage(message, sizeof message))
                dispatcher.Dispatch(message, taken);
        } else {
            MergeLampPacket(lamp, packet, n);
            LampStatus s = DecodeLampPacket(lamp);
            bool steadyChanged;
            int count = lamps.Decode(s.on, s.blink, changes, &steadyChanged);
            for (int i = 0; i < count; ++i) lamps.Apply(changes[i].mask, changes[i].state);
            lamps.Apply(s.lampWord & 0xFFFF, kLampTick);
        }
    }
    while (sink.sendRing.TakeMessage(sink.scratch, sizeof sink.scratch)) {
    }
    return 0;
}
