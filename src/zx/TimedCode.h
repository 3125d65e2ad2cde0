#pragma once

#include <cstdint>
#include <vector>

#include "zx/BeamTiming.h"

namespace quib {

// The register pairs the display program keeps attribute bytes in. The
// first three are the ones EXX swaps: which of the two sets an instruction
// reaches depends on how many EXX ran before it.
enum class Pair : std::uint8_t { BC, DE, HL, IX, IY };

enum class OpKind : std::uint8_t {
    LoadPair,   // LD rr,nn
    LoadStack,  // LD SP,nn
    Push,       // PUSH rr: writes the high byte at SP-1, then the low at SP-2
    Exchange,   // EXX
    Wait4,      // NOP
    Wait7,      // LD A,n (A carries nothing)
    Delay,      // LD A,n; DEC A; JR NZ,$-1: 16n + 2 T-states, n = value (1-255)
};

struct Op {
    OpKind kind;
    Pair pair = Pair::HL;
    std::uint16_t value = 0;
};

// A byte written to memory and the T-state its write cycle began.
struct TimedWrite {
    std::uint16_t address;
    std::uint8_t value;
    long time;
};

// A run of straight-line code whose T-states are known exactly: no
// instruction branches, the code itself sits in uncontended memory, and
// only PUSH touches memory, so contention can only delay a PUSH's writes.
class TimedCode {
public:
    void add(const Op& op) { ops_.push_back(op); }
    const std::vector<Op>& ops() const { return ops_; }

    // The machine code.
    std::vector<std::uint8_t> bytes() const;

    // Runs the code from T-state `start` of a frame on `beam` (`late` 1 for a
    // late ULA): the writes it makes, in order, and where it ends.
    struct Run {
        std::vector<TimedWrite> writes;
        long end = 0;
    };
    Run run(const BeamTiming& beam, long start, int late) const;

    // The T-states `op` takes when it starts at `t` (a PUSH's writes wait
    // for the ULA when they fall on its fetches).
    static long Advance(const Op& op, long t, const BeamTiming& beam, int late, std::uint16_t sp,
                        std::vector<TimedWrite>* writes);

private:
    std::vector<Op> ops_;
};

}  // namespace quib
