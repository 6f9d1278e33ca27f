// The instruction set of the I/O-control ladder: op codes, the encoding of an instruction as 32-bit words,
// operand kinds, relay numbers and their packing, register limits, and the instruction descriptors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Op codes (bits 24-31 of an op word). Windows headers define OUT and IN as empty macros, hence the prefix.
inline constexpr uint8_t kOpStr = 0x00;
inline constexpr uint8_t kOpStrNot = 0x01;
inline constexpr uint8_t kOpAnd = 0x02;
inline constexpr uint8_t kOpAndNot = 0x03;
inline constexpr uint8_t kOpOr = 0x04;
inline constexpr uint8_t kOpOrNot = 0x05;
inline constexpr uint8_t kOpAndStr = 0x06;
inline constexpr uint8_t kOpOrStr = 0x07;
inline constexpr uint8_t kOpOut = 0x08;
inline constexpr uint8_t kOpCnt = 0x09;
inline constexpr uint8_t kOpTmr = 0x0A;
inline constexpr uint8_t kOpPart = 0x0B;
inline constexpr uint8_t kOpGstr = 0x0C;
inline constexpr uint8_t kOpGout = 0x0D;
inline constexpr uint8_t kOpEnd = 0x0F;
inline constexpr uint8_t kOpAdd = 0x10;
inline constexpr uint8_t kOpSub = 0x11;
inline constexpr uint8_t kOpMul = 0x12;
inline constexpr uint8_t kOpDiv = 0x13;
inline constexpr uint8_t kOpMod = 0x14;
inline constexpr uint8_t kOpBin = 0x15;
inline constexpr uint8_t kOpBcd = 0x16;
inline constexpr uint8_t kOpMov = 0x17;
inline constexpr uint8_t kOpWand = 0x18;
inline constexpr uint8_t kOpWor = 0x19;
inline constexpr uint8_t kOpWxor = 0x1A;
inline constexpr uint8_t kOpWnot = 0x1B;
inline constexpr uint8_t kOpShl = 0x1C;
inline constexpr uint8_t kOpShr = 0x1D;
inline constexpr uint8_t kOpRol = 0x1E;
inline constexpr uint8_t kOpRor = 0x1F;
inline constexpr uint8_t kOpPls = 0x20;
inline constexpr uint8_t kOpPlf = 0x21;
inline constexpr uint8_t kOpMltmr = 0x22;
inline constexpr uint8_t kOpBmov = 0x23;
inline constexpr uint8_t kOpCmp = 0x24;

// Grid-only cell codes: they never become instructions.
inline constexpr uint8_t kCellCntReset = 0x50;   // lower cell of a CNT box (the reset input)
inline constexpr uint8_t kCellTmrLower = 0x51;   // lower cell of a TMR box
inline constexpr uint8_t kCellBoxLower = 0x52;   // lower cell of any other box
inline constexpr uint8_t kCellHline = 0x53;      // horizontal connection placed by the user
inline constexpr uint8_t kCellHlineDrawn = 0x54; // horizontal connection the grid fills in itself

inline constexpr uint8_t OpCodeOf(uint32_t opWord) { return static_cast<uint8_t>(opWord >> 24); }
inline constexpr uint32_t OpWordOf(uint8_t op) { return static_cast<uint32_t>(op) << 24; }

// Operand kinds (the 4-bit kind fields of an op word).
inline constexpr uint8_t kKindRegister = 0;  // "M" and three digits
inline constexpr uint8_t kKindConstant = 1;  // decimal digits
inline constexpr uint8_t kKindRelay = 2;     // "#" and five digits
inline constexpr uint8_t kKindWordRelay = 3; // "W#" and five digits: the first of 16 relays
inline constexpr uint8_t kKindNone = 255;

// Kinds an operand of a descriptor allows (one bit per kind) and its flags.
inline constexpr uint8_t kAllowM = 1u << kKindRegister;
inline constexpr uint8_t kAllowK = 1u << kKindConstant;
inline constexpr uint8_t kAllowR = 1u << kKindRelay;
inline constexpr uint8_t kAllowW = 1u << kKindWordRelay;
inline constexpr uint8_t kOperandDest = 1; // the instruction writes the operand
inline constexpr uint8_t kOperandPair = 2; // a 32-bit register pair
inline constexpr uint8_t kOperandByte = 4; // a relay operand must start a byte

struct OperandRule {
    uint8_t allowedKinds;
    uint8_t flags;
};

struct InstructionDesc {
    uint8_t op;
    const char* mnemonic;
    uint8_t operandCount;
    uint8_t words; // 2 or 4
    OperandRule operands[3];
    uint8_t codeSize; // machine-code bytes the controller spends on it
};

inline constexpr int kInstructionDescCount = 36;

std::span<const InstructionDesc> InstructionDescTable();

// With a mnemonic: the row whose mnemonic equals it exactly (case-sensitive); without one: the row of the op
// code in bits 24-31 of the op word. nullptr when there is none.
const InstructionDesc* FindInstructionDesc(uint32_t opWord, const char* mnemonic = nullptr);

// 2 or 4 words by the operand count of the descriptor; -1 when the op code is unknown.
int InstructionLength(uint32_t opWord);

struct DecodedInstruction {
    uint32_t words[4];
    const InstructionDesc* desc;
    int operandCount;
    int length;
    uint8_t kind[3];  // kKindNone past the operand count
    int32_t value[3]; // relay kinds unpacked to relay numbers
};

// Decodes the instruction at the start of `words`. 0, or -3 (illegal instruction) when the op code is unknown
// or the words end before the instruction does.
int DecodeInstruction(std::span<const uint32_t> words, DecodedInstruction& out);

// Builds the words of an instruction from its descriptor, kinds and values; returns its length (2 or 4), or
// -3 when it has no descriptor. Words past the length are set to 0.
int EncodeInstruction(const DecodedInstruction& in, uint32_t words[4]);

// Relay numbers: area = n / 10000, byte = (n mod 10000) / 10 counted from 1, bit = n mod 10.
// Packed as area << 20 | (byte - 1) << 4 | bit; no range check either way.
uint32_t PackRelayOperand(int32_t relayNumber);
int32_t UnpackRelayOperand(uint32_t operandWord);

bool CheckRelayNumber(int32_t relayNumber);
// Moves a valid relay number one relay back (direction < 0) or forward (> 0) for the spin controls; the
// result may lie in a gap of the area, so callers validate it again. -1 when the number is not valid.
int32_t StepRelayNumber(int32_t relayNumber, int direction);
// A relay operand that names a whole byte ends in 0; a word relay also needs its second byte.
bool CheckByteRelayNumber(int32_t relayNumber);
bool CheckWordRelayNumber(int32_t relayNumber);

// Registers M000-M999; an instruction writes only M000-M599.
bool CheckRegisterNumber(int32_t value, bool destination);
// A register that holds a 32-bit pair with the next one never straddles a block limit (560, 600, 640, 1000).
bool CheckRegisterPair(int32_t first, bool destination);
// False when `byteCount` bytes from `first` run past the next block limit.
bool CheckRegisterSpan(int32_t first, int32_t byteCount);
// The block limit above a register: 560, 600, 640 or 1000; -1 outside M000-M999.
int32_t RegisterBlockLimit(int32_t reg);

// Operand queries over the words of one instruction (relay-use searches).
bool InstructionUsesOperand(std::span<const uint32_t> words, int kind, int32_t value);
// The values of the operands of a kind; returns how many there are (0 to 3).
int GetOperandsOfKind(std::span<const uint32_t> words, int kind, int32_t values[3]);
bool InstructionUsesValue(std::span<const uint32_t> words, int kind, int32_t value);
// The relay and word-relay operands; returns their number, or -1 when there is none or the op is unknown.
int GetRelayOperands(std::span<const uint32_t> words, int32_t values[3], uint8_t kinds[3]);
