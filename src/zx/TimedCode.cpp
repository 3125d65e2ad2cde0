#include "zx/TimedCode.h"

namespace quib {
namespace {

constexpr std::uint8_t kIxPrefix = 0xDD;
constexpr std::uint8_t kIyPrefix = 0xFD;
constexpr std::uint16_t kContendedStart = 0x4000;
constexpr std::uint16_t kContendedEnd = 0x8000;

bool Indexed(Pair pair) {
    return pair == Pair::IX || pair == Pair::IY;
}

// The opcode's register field: BC 0, DE 1, HL (and IX, IY behind their prefix) 2.
std::uint8_t Field(Pair pair) {
    return pair == Pair::BC ? 0 : pair == Pair::DE ? 1 : 2;
}

void Prefix(std::vector<std::uint8_t>& out, Pair pair) {
    if (Indexed(pair)) out.push_back(pair == Pair::IX ? kIxPrefix : kIyPrefix);
}

void Word(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// One write cycle of 3 T-states, held back first while the ULA has the bus.
long Write(long t, std::uint16_t address, std::uint8_t value, const BeamTiming& beam, int late,
           std::vector<TimedWrite>* writes) {
    if (address >= kContendedStart && address < kContendedEnd) t += ContentionDelay(beam, t, late);
    if (writes) writes->push_back({address, value, t});
    return t + 3;
}

}  // namespace

std::vector<std::uint8_t> TimedCode::bytes() const {
    std::vector<std::uint8_t> out;
    for (const Op& op : ops_) {
        switch (op.kind) {
        case OpKind::LoadPair:
            Prefix(out, op.pair);
            out.push_back(static_cast<std::uint8_t>(0x01 | Field(op.pair) << 4));
            Word(out, op.value);
            break;
        case OpKind::LoadStack:
            out.push_back(0x31);
            Word(out, op.value);
            break;
        case OpKind::Push:
            Prefix(out, op.pair);
            out.push_back(static_cast<std::uint8_t>(0xC5 | Field(op.pair) << 4));
            break;
        case OpKind::Exchange: out.push_back(0xD9); break;
        case OpKind::Wait4: out.push_back(0x00); break;
        case OpKind::Wait7:
            out.push_back(0x3E);
            out.push_back(0x00);
            break;
        case OpKind::Delay:
            for (const std::uint8_t byte : {std::uint8_t{0x3E}, static_cast<std::uint8_t>(op.value), std::uint8_t{0x3D},
                                            std::uint8_t{0x20}, std::uint8_t{0xFD}})
                out.push_back(byte);
            break;
        }
    }
    return out;
}

long TimedCode::Advance(const Op& op, long t, const BeamTiming& beam, int late, std::uint16_t sp,
                        std::vector<TimedWrite>* writes) {
    const long prefix = Indexed(op.pair) ? 4 : 0;
    switch (op.kind) {
    case OpKind::LoadPair: return t + 10 + prefix;
    case OpKind::LoadStack: return t + 10;
    case OpKind::Exchange:
    case OpKind::Wait4: return t + 4;
    case OpKind::Wait7: return t + 7;
    // Each round DEC A and a taken JR (4 + 12), the last JR not taken (7 - 12).
    case OpKind::Delay: return t + 7 + 16L * op.value - 5;
    case OpKind::Push: {
        // Opcode fetch and one T-state with the refresh address on the bus.
        t += 5 + prefix;
        t = Write(t, static_cast<std::uint16_t>(sp - 1), static_cast<std::uint8_t>(op.value >> 8), beam, late, writes);
        return Write(t, static_cast<std::uint16_t>(sp - 2), static_cast<std::uint8_t>(op.value), beam, late, writes);
    }
    }
    return t;
}

TimedCode::Run TimedCode::run(const BeamTiming& beam, long start, int late) const {
    Run result;
    long t = start;
    std::uint16_t sp = 0;
    // The values the pairs hold: index 0-2 the set in use, 3-5 the other, 6-7 IX and IY.
    std::uint16_t held[8] = {};
    auto slot = [](Pair pair) { return pair == Pair::IX ? 6 : pair == Pair::IY ? 7 : static_cast<int>(pair); };
    for (const Op& op : ops_) {
        Op timed = op;
        if (op.kind == OpKind::LoadPair) held[slot(op.pair)] = op.value;
        if (op.kind == OpKind::Push) timed.value = held[slot(op.pair)];
        if (op.kind == OpKind::Exchange)
            for (int i = 0; i < 3; ++i) std::swap(held[i], held[i + 3]);
        t = Advance(timed, t, beam, late, sp, &result.writes);
        if (op.kind == OpKind::LoadStack) sp = op.value;
        if (op.kind == OpKind::Push) sp = static_cast<std::uint16_t>(sp - 2);
    }
    result.end = t;
    return result;
}

}  // namespace quib
