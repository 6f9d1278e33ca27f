/*
 * Builds ladder lines as lists of instruction words, some from fixed expressions and some from
 * random trees, and packs lists of lines into a byte image. Instructions pass through
 * EncodeLadder, and Line strings the resulting words together. A random line is first grown as a
 * tree of nodes, then written out in stack order and closed with an output or a box. The relay and
 * register counters and the random state all live in the builder, so the order of calls decides
 * which numbers a line gets.
 */
#include "tests/support/ladder-circuit/LadderCorpus.h"

#include <memory>
#include <set>
#include <utility>

#include "Rqd32/model/InstructionSet.h"
#include "shared/LadderImageLayout.h"

namespace {

using Operands = std::initializer_list<std::pair<uint8_t, int32_t>>;

std::pair<uint8_t, int32_t> R(int32_t n) { return {kKindRelay, n}; }
std::pair<uint8_t, int32_t> M(int32_t n) { return {kKindRegister, n}; }
std::pair<uint8_t, int32_t> K(int32_t n) { return {kKindConstant, n}; }
std::pair<uint8_t, int32_t> W(int32_t n) { return {kKindWordRelay, n}; }

// A line written instruction by instruction.
struct Line {
    std::vector<uint32_t> w;
    // Returns the line itself so that calls chain. An operand set that EncodeInstruction refuses
    // adds no words at all, so the line simply comes out shorter.
    Line& Add(uint8_t op, Operands operands = {}) {
        const auto words = EncodeLadder(op, operands);
        w.insert(w.end(), words.begin(), words.end());
        return *this;
    }
    Line& Str(int32_t r) { return Add(kOpStr, {R(r)}); }
    Line& StrNot(int32_t r) { return Add(kOpStrNot, {R(r)}); }
    Line& And(int32_t r) { return Add(kOpAnd, {R(r)}); }
    Line& AndNot(int32_t r) { return Add(kOpAndNot, {R(r)}); }
    Line& Or(int32_t r) { return Add(kOpOr, {R(r)}); }
    Line& OrNot(int32_t r) { return Add(kOpOrNot, {R(r)}); }
    // AND-STR and OR-STR carry no operand because they join the two newest blocks:
    // Str(a).Str(b).Str(c).OrStr().AndStr() reads a AND (b OR c).
    Line& AndStr() { return Add(kOpAndStr); }
    Line& OrStr() { return Add(kOpOrStr); }
    Line& Append(const std::vector<uint32_t>& words) {
        w.insert(w.end(), words.begin(), words.end());
        return *this;
    }
};

} // namespace

// Fills a DecodedInstruction from the pairs in the order given and lets EncodeInstruction turn it
// into words. The value-initialised struct leaves unused operand slots at zero. The list must not
// be longer than the kind and value arrays, since the loop does not check it.
std::vector<uint32_t> EncodeLadder(uint8_t op, Operands operands) {
    DecodedInstruction d{};
    d.desc = FindInstructionDesc(OpWordOf(op));
    int i = 0;
    for (const auto& [kind, value] : operands) {
        d.kind[i] = kind;
        d.value[i] = value;
        ++i;
    }
    uint32_t words[4];
    const int n = EncodeInstruction(d, words);
    // A result of zero or below becomes an empty vector, which keeps the end pointer from falling
    // before the start.
    return std::vector<uint32_t>(words, words + (n > 0 ? n : 0));
}

// Gives a number from 0 to bound - 1. A bound of 0 gives 0 but still advances the state. The state
// must not be zero, because xorshift would then stay at zero; the constructor replaces a zero seed
// by 1.
uint32_t CorpusBuilder::Random(uint32_t bound) {
    // xorshift32: the same lines on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return bound ? state_ % bound : 0;
}

int32_t CorpusBuilder::NextOutputRelay() {
    // The last digit is a bit from 0 to 7 and the digits before it are the byte, counted from 1.
    // Position 0 gives 10, position 7 gives 17 and position 8 gives 20. After 4096 calls the
    // numbers start again at 10.
    const int32_t pos = outputBit_++ % (512 * 8);
    return (pos / 8 + 1) * 10 + pos % 8;
}

// Registers 0 to 299, shared by timers and counters; the 301st call gets 0 again.
int32_t CorpusBuilder::NextTimerRegister() { return timer_++ % 300; }

// Whole bytes, so the bit digit stays 0: 30010, 30020 and so on up to 35120, then again from the
// start.
int32_t CorpusBuilder::NextByteRelay() { return 30000 + (byteRelay_++ % 512 + 1) * 10; }

// Steps by two bytes so that neighbouring words do not overlap: 70010, 70030, 70050, up to 79970
// after 499 calls.
int32_t CorpusBuilder::NextWordRelay() { return 70000 + (2 * (wordRelay_++ % 499) + 1) * 10; }

// A box that ends a line, with operands the compile accepts. Destination registers lie above the timers'.
std::vector<uint32_t> CorpusBuilder::OutputBox(uint8_t op) {
    // Lies in 300 to 549, clear of the timer registers. It is drawn before the switch, so even a
    // box without a register destination uses up one random number. Two boxes may get the same
    // destination.
    const int32_t dest = 300 + static_cast<int32_t>(Random(250));
    switch (op) {
    case kOpAdd:
    case kOpSub:
    case kOpDiv:
    case kOpMod:
        // The braces fix the order of evaluation from left to right, so the register is drawn
        // before the constant. Changing the order changes the lines that follow from a seed.
        return EncodeLadder(
            op, {M(static_cast<int32_t>(Random(1000))), K(static_cast<int32_t>(Random(65536))), M(dest)});
    case kOpMul:
        return EncodeLadder(op, {K(7), M(static_cast<int32_t>(Random(1000))), M(dest)});
    case kOpBin:
        return EncodeLadder(op, {W(NextWordRelay()), M(dest)});
    case kOpBcd:
        return EncodeLadder(op, {M(dest), R(NextByteRelay())});
    case kOpMov:
        // Covers both directions: a constant into a fresh word relay, or relays from 10010 into a
        // register.
        return Random(2) ? EncodeLadder(op, {K(static_cast<int32_t>(Random(65536))), W(NextWordRelay())})
                         : EncodeLadder(op, {R(10010), M(dest)});
    case kOpWand:
    case kOpWor:
    case kOpWxor:
        return EncodeLadder(op, {M(1), K(0x0F0F), M(dest)});
    case kOpWnot:
        return EncodeLadder(op, {M(2), R(NextByteRelay())});
    case kOpShl:
    case kOpShr:
    case kOpRol:
    case kOpRor:
        // The count runs from 0 to 16, both ends included.
        return EncodeLadder(op, {M(3), K(static_cast<int32_t>(Random(17))), M(dest)});
    case kOpPls:
    case kOpPlf:
        return EncodeLadder(op, {R(NextOutputRelay())});
    case kOpBmov:
        return EncodeLadder(op, {M(10), K(1 + static_cast<int32_t>(Random(8))), M(400)});
    case kOpCmp:
        return EncodeLadder(op, {M(4), K(static_cast<int32_t>(Random(65536)))});
    default:
        // An opcode without a case of its own becomes a plain OUT, so the caller still gets an
        // ending for its line.
        return EncodeLadder(kOpOut, {R(NextOutputRelay())});
    }
}

std::vector<CorpusLine> CorpusBuilder::HandMadeLines() {
    std::vector<CorpusLine> lines;
    // The three helpers take the line by value: the chained calls return a reference to a
    // temporary, and the copy also leaves named lines such as `wide` unchanged.
    auto out = [this](Line l) { return l.Add(kOpOut, {R(NextOutputRelay())}).w; };
    auto timer = [this](Line l) { return l.Add(kOpTmr, {M(NextTimerRegister()), K(100)}); };
    auto counter = [this](Line l) { return l.Add(kOpCnt, {M(NextTimerRegister()), K(5)}); };

    lines.push_back({"contact", out(Line().Str(10010))});
    lines.push_back({"break contact", out(Line().StrNot(10010))});
    lines.push_back({"series AND and AND-NOT", out(Line().Str(10010).And(10011).AndNot(10012))});
    lines.push_back({"parallel OR and OR-NOT", out(Line().Str(10010).Or(10011).OrNot(10012))});
    lines.push_back({"contact then parallel", out(Line().Str(10010).Str(10011).Or(10012).AndStr())});
    lines.push_back({"parallel then contact", out(Line().Str(10010).Or(10011).And(10012))});
    lines.push_back(
        {"OR-STR of two series", out(Line().Str(10010).And(10011).StrNot(10012).And(10013).OrStr())});
    lines.push_back(
        {"AND-STR of two parallels", out(Line().Str(10010).Or(10011).Str(10012).Or(10013).AndStr())});
    // Read with a stack, this is ((10010 AND ((10011 AND 10012) OR 10013)) OR 10014) AND 10015. OR
    // and AND act on the whole newest block, not just on the last contact.
    lines.push_back(
        {"nested blocks",
         out(Line().Str(10010).Str(10011).And(10012).Or(10013).AndStr().Str(10014).OrStr().And(10015))});
    // Here the inner parallel is closed first: (10010 OR (10011 AND (10012 OR 10013))) AND 10014.
    lines.push_back({"parallel inside parallel",
                     out(Line().Str(10010).Str(10011).Str(10012).Or(10013).AndStr().OrStr().And(10014))});
    // The same joins as AND and OR make, but each contact opens its own block first, so the list
    // differs while the logic is (10010 AND 10011) OR 10012.
    lines.push_back(
        {"unfolded single contacts", out(Line().Str(10010).Str(10011).AndStr().Str(10012).OrStr())});
    {
        // Contacts 10010, 10020 up to 10090 in one series, nine with the first.
        Line wide;
        wide.Str(10010);
        for (int i = 1; i < 9; ++i) wide.And(10010 + i * 10);
        lines.push_back({"nine columns", out(wide)});
        Line tall;
        tall.Str(10010);
        for (int i = 1; i < 8; ++i) tall.Or(10010 + i * 10);
        lines.push_back({"eight rows", out(tall)});
    }
    // Both branches begin with contact 10010, so this line reads a relay twice, which the contacts
    // of a random line do not do.
    lines.push_back({"common left part", out(Line().Str(10010).And(10011).Str(10010).And(10012).OrStr())});
    lines.push_back({"timer", out(timer(Line().Str(10010)))});
    lines.push_back(
        {"timer then contacts", out(timer(Line().Str(10010).Or(10011)).And(10012).AndNot(10013))});
    lines.push_back({"timer in a parallel block", out(timer(Line().Str(10010).Str(10011)).OrStr())});
    lines.push_back({"timer below a contact", out(timer(Line().Str(10011).Str(10010)).OrStr())});
    // The preset register 700 lies outside the 0 to 299 that NextTimerRegister hands out, so no
    // timer of the corpus overwrites it.
    lines.push_back({"timer with a register preset", Line()
                                                         .Str(10010)
                                                         .Add(kOpTmr, {M(NextTimerRegister()), M(700)})
                                                         .Add(kOpOut, {R(NextOutputRelay())})
                                                         .w});
    // CNT takes the two newest blocks as its inputs, so a line must open two before it.
    lines.push_back({"counter", out(counter(Line().Str(10010).Str(10011)))});
    lines.push_back(
        {"counter with parallel inputs", out(counter(Line().Str(10010).Or(10011).Str(10012).And(10013)))});
    lines.push_back(
        {"counter with a common start", out(counter(Line().Str(10010).And(10011).Str(10010).And(10012)))});
    lines.push_back({"counter then timer", out(timer(counter(Line().Str(10010).Str(10011))).And(10012))});
    // Three blocks are open here. CNT uses up the newer two, and OR-STR joins its result with the
    // contact on 10010.
    lines.push_back({"counter in parallel", out(counter(Line().Str(10010).Str(10011).Str(10012)).OrStr())});
    lines.push_back({"group", Line().Add(kOpGstr, {R(10010)}).Add(kOpGout, {R(NextByteRelay())}).w});
    for (uint8_t op : {kOpAdd,  kOpSub,  kOpMul, kOpDiv, kOpMod, kOpBin, kOpBcd, kOpMov, kOpWand, kOpWor,
                       kOpWxor, kOpWnot, kOpShl, kOpShr, kOpRol, kOpRor, kOpPls, kOpPlf, kOpBmov, kOpCmp})
        lines.push_back({std::string("box ") + FindInstructionDesc(OpWordOf(op))->mnemonic,
                         Line().Str(10010).Or(10011).And(10012).Append(OutputBox(op)).w});
    lines.push_back({"box after a timer", timer(Line().Str(10010)).Append(OutputBox(kOpAdd)).w});
    return lines;
}

// An expression of contacts, timers and counters, written as the controller's list.
struct CorpusBuilder::Node {
    enum Kind { kContact, kSeries, kParallel, kTimer, kCounter } kind;
    int32_t relay = 0;
    bool closed = false; // a break contact; for a timer or counter, a register preset
    std::vector<std::unique_ptr<Node>> children;
};

// Works in two passes: `gen` grows the tree and `emit` writes it as a list. Timer registers are
// taken in the second pass, so an inner timer gets its number before the outer one.
std::vector<uint32_t> CorpusBuilder::RandomLine(int depth) {
    std::set<int32_t> relays;
    auto newRelay = [&]() {
        // Draws until the number is new to this line. There are 2 x 400 x 8 = 6400 candidates, and
        // a tree of depth 5 with three children per node has at most 243 contacts, so the loop
        // does not run dry.
        for (;;) {
            const int32_t area = static_cast<int32_t>(Random(2)) ? 1 : 7;
            const int32_t n =
                area * 10000 + (1 + static_cast<int32_t>(Random(400))) * 10 + static_cast<int32_t>(Random(8));
            if (relays.insert(n).second) return n;
        }
    };
    // A timer or counter takes the whole network in front of it, so it only stands first in a series. A line
    // holds each kind of TMR and CNT (preset constant or register) once.
    bool timerKinds[2] = {true, true}, counterKinds[2] = {true, true};
    // Claims a free kind, starting with a random one and falling back to the other. Index 1 means
    // a register preset. With both kinds gone it returns false and leaves `preset` alone.
    auto take = [this](bool kinds[2], bool& preset) {
        const int first = static_cast<int>(Random(2));
        for (int k : {first, 1 - first})
            if (kinds[k]) {
                kinds[k] = false;
                preset = k == 1;
                return true;
            }
        return false;
    };
    auto gen = [&](auto&& self, int d, bool timerFirst) -> std::unique_ptr<Node> {
        auto n = std::make_unique<Node>();
        const uint32_t p = Random(100);
        // `take` must stay last in the condition because it uses up a kind: it may run only once
        // the node is otherwise sure to become a timer. When it fails, p is below 45 and the node
        // becomes a contact.
        if (timerFirst && d > 0 && p < 8 && take(timerKinds, n->closed)) {
            n->kind = Node::kTimer;
            n->children.push_back(self(self, d - 1, true));
        } else if (timerFirst && d > 0 && p >= 8 && p < 14 && take(counterKinds, n->closed)) {
            n->kind = Node::kCounter;
            n->children.push_back(self(self, d - 1, true));
            n->children.push_back(self(self, d - 1, true));
        } else if (d == 0 || p < 45) {
            n->kind = Node::kContact;
            n->relay = newRelay();
            n->closed = Random(4) == 0;
        } else {
            // From 45 to 71 a series, from 72 to 99 a parallel.
            n->kind = p < 72 ? Node::kSeries : Node::kParallel;
            const int k = 2 + static_cast<int>(Random(2));
            // Every branch of a parallel may begin with a timer if the parallel itself may, but in
            // a series only the first child may.
            for (int i = 0; i < k; ++i)
                n->children.push_back(
                    self(self, d - 1, n->kind == Node::kParallel ? timerFirst : timerFirst && i == 0));
        }
        return n;
    };
    // A timer's or counter's preset: a constant, or a register (`closed` of its node).
    auto Preset = [this](bool reg) {
        return reg ? M(600 + static_cast<int32_t>(Random(400))) : K(static_cast<int32_t>(Random(10000)));
    };
    Line line;
    // Single contacts join as AND or OR, or as their own block with AND-STR or OR-STR: both forms draw alike.
    auto emit = [&](auto&& self, const Node& n) -> void {
        switch (n.kind) {
        case Node::kContact:
            n.closed ? line.StrNot(n.relay) : line.Str(n.relay);
            return;
        case Node::kTimer:
            self(self, *n.children[0]);
            line.Add(kOpTmr, {M(NextTimerRegister()), Preset(n.closed)});
            return;
        case Node::kCounter:
            self(self, *n.children[0]);
            self(self, *n.children[1]);
            line.Add(kOpCnt, {M(NextTimerRegister()), Preset(n.closed)});
            return;
        default: {
            const bool series = n.kind == Node::kSeries;
            self(self, *n.children[0]);
            for (std::size_t i = 1; i < n.children.size(); ++i) {
                const Node& c = *n.children[i];
                // Three out of four single contacts join directly, as in STR a, AND b. The rest
                // take the long form STR a, STR b, AND-STR.
                if (c.kind == Node::kContact && Random(4) != 0) {
                    if (series)
                        c.closed ? line.AndNot(c.relay) : line.And(c.relay);
                    else
                        c.closed ? line.OrNot(c.relay) : line.Or(c.relay);
                } else {
                    self(self, c);
                    series ? line.AndStr() : line.OrStr();
                }
            }
        }
        }
    };
    const auto root = gen(gen, depth, true);
    emit(emit, *root);
    static constexpr uint8_t kOutputs[] = {kOpAdd, kOpSub,  kOpMul, kOpDiv,  kOpMod,  kOpBin, kOpBcd,
                                           kOpMov, kOpWand, kOpWor, kOpWxor, kOpWnot, kOpShl, kOpShr,
                                           kOpRol, kOpRor,  kOpPls, kOpPlf,  kOpBmov, kOpCmp};
    // About one line in three ends in a box, the others in OUT. `sizeof` gives the number of
    // entries because each is one byte.
    if (Random(3) == 0)
        line.Append(OutputBox(kOutputs[Random(sizeof kOutputs)]));
    else
        line.Add(kOpOut, {R(NextOutputRelay())});
    return line.w;
}

std::vector<CorpusLine> CorpusBuilder::RandomLines(int count) {
    std::vector<CorpusLine> lines;
    // Depth runs from 1 to 5, so a line may still be a single contact when the root draws one.
    for (int i = 0; i < count; ++i)
        lines.push_back({"random " + std::to_string(i), RandomLine(1 + static_cast<int>(Random(5)))});
    return lines;
}

std::vector<uint8_t> ImageOfLines(const std::vector<std::vector<uint32_t>>& system,
                                  const std::vector<std::vector<uint32_t>>& user) {
    using namespace ladder_image;
    std::vector<uint32_t> words;
    for (int section = 0; section < 2; ++section) {
        const auto& lines = section == 0 ? system : user;
        // An empty section gets no PART pair either. With both empty, the list is just the END
        // pair, two words.
        if (lines.empty()) continue;
        words.insert(words.end(), {kPartOpWord, static_cast<uint32_t>(section)});
        for (const auto& l : lines) words.insert(words.end(), l.begin(), l.end());
    }
    words.insert(words.end(), {kEndOpWord, 0});
    std::vector<uint8_t> image(kImageBytes, 0);
    // Words that do not fit are cut from the end, and the stored count is the cut one.
    const std::size_t count = std::min(words.size(), kMaxWordsInImage);
    // Low byte first: 300 words are stored as 0x2C, 0x01. The words below use the same byte order.
    image[kWordCountOffset] = static_cast<uint8_t>(count);
    image[kWordCountOffset + 1] = static_cast<uint8_t>(count >> 8);
    for (std::size_t i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b)
            image[kWordsOffset + 4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * b));
    return image;
}
