// LinkRing: 1024 bytes holding whole LinkMessage records (length field and L bytes) back to back, with
// a write position, a read position and a free count. Not locked here: the link guards each ring with
// its own mutex.
#pragma once
#include <cstddef>
#include <cstdint>

struct LinkRing {
    static constexpr size_t kSize = 1024;

    uint8_t data[kSize] = {};
    size_t write = 0;
    size_t read = 0;
    size_t freeCount = kSize;

    void Clear();
    bool Empty() const { return freeCount == kSize; }
    size_t Used() const { return kSize - freeCount; }

    // Appends n bytes when they fit; false (and nothing changed) when they do not.
    bool Put(const uint8_t* bytes, size_t n);

    // Appends one message (its length field and L bytes). A message that does not fit is dropped and
    // the messages already queued stay: false.
    bool PutMessage(const uint8_t* message);

    // Takes the next message into out (kSize bytes always suffice). Returns the bytes taken, length
    // field included; 0 when the ring is empty. A record whose length field claims more than the ring
    // holds is taken as far as it goes, so that the free count never exceeds the ring.
    size_t TakeMessage(uint8_t* out, size_t outSize);
};
