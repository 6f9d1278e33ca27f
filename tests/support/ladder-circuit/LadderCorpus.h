// Ladder lines for the tests and the fuzz seeds, built from the instruction encoding: hand-made lines for
// every part kind and every way of joining blocks, and random lines of nested series and parallel blocks
// with timers, counters and every kind of output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CorpusLine {
    std::string name;
    std::vector<uint32_t> words;
};

// Hands out the outputs of one ladder so that an image of its lines compiles: each output relay, relay
// byte, word relay and timer register once. Lines built with one builder may stand in one image.
class CorpusBuilder {
public:
    explicit CorpusBuilder(uint32_t seed = 1) : state_(seed ? seed : 1) {}

    // Every part kind and every joining form, each line once.
    std::vector<CorpusLine> HandMadeLines();
    // `count` random lines; each obeys the order rules and reads every relay at most once.
    std::vector<CorpusLine> RandomLines(int count);

    // Pieces, for tests that build their own lines.
    int32_t NextOutputRelay(); // area 0, one bit each
    int32_t NextTimerRegister();
    uint32_t Random(uint32_t bound);

private:
    struct Node;
    std::vector<uint32_t> RandomLine(int depth);
    std::vector<uint32_t> OutputBox(uint8_t op);
    int32_t NextByteRelay(); // area 3, one byte each
    int32_t NextWordRelay(); // area 7, two bytes each

    uint32_t state_;
    int32_t outputBit_ = 0;
    int32_t byteRelay_ = 0;
    int32_t wordRelay_ = 0;
    int32_t timer_ = 0;
};

// The words of one instruction: operands as (kind, value) pairs, relays as relay numbers.
std::vector<uint32_t> EncodeLadder(uint8_t op,
                                   std::initializer_list<std::pair<uint8_t, int32_t>> operands = {});

// An image as this system writes it: each non-empty section behind its PART pair, then END.
std::vector<uint8_t> ImageOfLines(const std::vector<std::vector<uint32_t>>& system,
                                  const std::vector<std::vector<uint32_t>>& user);
