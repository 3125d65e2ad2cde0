#include "zx/AttributeSchedule.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

namespace quib {
namespace {

constexpr std::uint16_t kAttributeMemory = 0x5800;
constexpr long kNever = std::numeric_limits<long>::min() / 2;
// The numbers of pairs tried behind one LD SP: more saves loading SP, fewer
// lets a row's left end go out before its right end is due.
constexpr std::array<int, 3> kChunkPairs = {4, 8, 6};
// A HALT is left in steps of 4 T-states, so the code starts up to 3 late.
constexpr int kHaltSteps = 4;

bool InFine(FineColumns fine, int column) {
    return column >= fine.first && column < fine.first + fine.count;
}

// The line a band of cells starting at `line` takes in `column`.
bool BandStarts(const MulticolourScreen& screen, FineColumns fine, int line, int column) {
    const int height = InFine(fine, column) ? screen.cellHeight : fine.coarseHeight;
    return line % height == 0;
}

std::uint16_t AttributeAddress(int line, int column) {
    return static_cast<std::uint16_t>(kAttributeMemory + line / 8 * kCellColumns + column);
}

// Two neighbouring attribute bytes, written by one PUSH, and when each may be
// written: after the ULA has read it for the line above (`open`, earliest)
// and before it reads it for `line` (`close`, latest).
struct PairWrite {
    std::uint16_t value;  // the left column low, the right one high
    std::uint16_t stack;  // SP before the chunk's first PUSH, or 0 within a chunk
    std::array<long, 2> open;   // high byte, low byte
    std::array<long, 2> close;
};

struct Guards {
    int open;
    int close;
};

std::vector<PairWrite> PairWrites(const MulticolourScreen& screen, FineColumns fine, const BeamTiming& beam,
                                  Guards guards, int chunkPairs) {
    std::vector<int> lines;
    // Each character row's first band goes in ahead of the picture: its
    // attributes were last read a frame before.
    for (int row = 0; row < kCellRows; ++row) lines.push_back(row * 8);
    for (int line = 1; line < kScreenHeight; ++line)
        if (line % 8 != 0) lines.push_back(line);

    std::vector<PairWrite> writes;
    for (const int line : lines) {
        std::vector<int> pairs;
        for (int column = 0; column < kCellColumns; column += 2)
            if (BandStarts(screen, fine, line, column)) pairs.push_back(column);
        // Chunks left to right (the beam's way), each pushed right to left.
        for (std::size_t begin = 0; begin < pairs.size();) {
            std::size_t end = begin + 1;
            while (end < pairs.size() && static_cast<int>(end - begin) < chunkPairs && pairs[end] == pairs[end - 1] + 2) ++end;
            for (std::size_t i = end; i-- > begin;) {
                const int left = pairs[i];
                PairWrite write{};
                write.value = static_cast<std::uint16_t>(ShownAttribute(screen, fine, line, left) |
                                                         ShownAttribute(screen, fine, line, left + 1) << 8);
                write.stack = i + 1 == end ? static_cast<std::uint16_t>(AttributeAddress(line, left) + 2) : 0;
                for (int byte = 0; byte < 2; ++byte) {
                    const int column = left + 1 - byte;
                    write.open[byte] = line % 8 == 0 ? kNever : AttributeReadTime(beam, line - 1, column, 0) + guards.open;
                    write.close[byte] = AttributeReadTime(beam, line, column, 0) - guards.close;
                }
                writes.push_back(write);
            }
            begin = end;
        }
    }
    return writes;
}

// The registers the code loads: the two sets EXX swaps (0-2 the set in use
// as BC, DE, HL; 3-5 the other) and IX, IY (6, 7); each holds the index of
// the pair write it waits to push, or -1.
class Registers {
public:
    Registers() { held_.fill(-1); }

    // A free register, preferring the set in use, then IX and IY (slower), then
    // the other set (an EXX away).
    int freeSlot() const {
        for (const int slot : {0, 1, 2, 6, 7, 3, 4, 5})
            if (held_[static_cast<std::size_t>(slot)] < 0) return slot;
        return -1;
    }
    int& operator[](int slot) { return held_[static_cast<std::size_t>(slot)]; }
    int find(int write) const {
        for (int slot = 0; slot < 8; ++slot)
            if (held_[static_cast<std::size_t>(slot)] == write) return slot;
        return -1;
    }
    void exchange() {
        for (int i = 0; i < 3; ++i) std::swap(held_[static_cast<std::size_t>(i)], held_[static_cast<std::size_t>(i) + 3]);
    }

private:
    std::array<int, 8> held_;
};

Pair PairOfSlot(int slot) {
    return slot == 6 ? Pair::IX : slot == 7 ? Pair::IY : static_cast<Pair>(slot % 3);
}

// The shortest wait that comes closest to `wanted` T-states without
// falling short by 4 or more.
Op WaitFor(long wanted) {
    constexpr long kLongest = 255;
    if (wanted >= 18 + 16) return {OpKind::Delay, Pair::HL, static_cast<std::uint16_t>(std::min(kLongest, (wanted - 2) / 16 - 1))};
    return {wanted > 4 && wanted <= 7 ? OpKind::Wait7 : OpKind::Wait4};
}

// Writes every pair as early as its window opens, loading pairs ahead into
// free registers while it waits; none when a write cannot meet its window.
std::optional<TimedCode> Schedule(const std::vector<PairWrite>& writes, const BeamTiming& beam, long start) {
    TimedCode code;
    Registers registers;
    long t = start;
    std::uint16_t sp = 0;
    std::size_t loaded = 0;
    auto emit = [&](const Op& op) {
        t = TimedCode::Advance(op, t, beam, 0, sp, nullptr);
        code.add(op);
    };
    auto load = [&]() {
        int slot = registers.freeSlot();
        if (slot < 0) throw std::logic_error("no register free for an attribute pair");
        if (slot >= 3 && slot <= 5) {
            emit({OpKind::Exchange});
            registers.exchange();
            slot -= 3;
        }
        registers[slot] = static_cast<int>(loaded);
        emit({OpKind::LoadPair, PairOfSlot(slot), writes[loaded].value});
        ++loaded;
    };
    for (std::size_t next = 0; next < writes.size();) {
        const PairWrite& write = writes[next];
        if (loaded == next) {
            load();
            continue;
        }
        if (write.stack && sp != write.stack) {
            emit({OpKind::LoadStack, Pair::HL, write.stack});
            sp = write.stack;
            continue;
        }
        const int slot = std::max(0, registers.find(static_cast<int>(next)));
        const bool swap = slot >= 3 && slot <= 5;
        const Op push{OpKind::Push, PairOfSlot(swap ? slot - 3 : slot), write.value};
        std::vector<TimedWrite> trial;
        TimedCode::Advance(push, t + (swap ? 4 : 0), beam, 0, sp, &trial);
        if (trial[0].time < write.open[0] || trial[1].time < write.open[1]) {
            const long wanted = std::max(write.open[0] - trial[0].time, write.open[1] - trial[1].time);
            if (loaded < writes.size() && registers.freeSlot() >= 0)
                load();
            else
                emit(WaitFor(wanted));
            continue;
        }
        if (trial[0].time > write.close[0] || trial[1].time > write.close[1]) return std::nullopt;
        if (swap) {
            emit({OpKind::Exchange});
            registers.exchange();
        }
        emit(push);
        sp = static_cast<std::uint16_t>(sp - 2);
        registers[swap ? slot - 3 : slot] = -1;
        ++next;
    }
    return code;
}

bool ShowsAt(const TimedCode& code, const MulticolourScreen& screen, FineColumns fine, const BeamTiming& beam,
             long start) {
    for (int late = 0; late <= 1; ++late) {
        for (int step = 0; step < kHaltSteps; ++step) {
            const TimedCode::Run run = code.run(beam, start + step, late);
            if (run.end >= beam.frameTStates) return false;
            // Each address's writes in time order: the ULA sees the last one
            // before it reads, or the frame's last one (left from the frame before).
            std::map<std::uint16_t, std::vector<const TimedWrite*>> byAddress;
            for (const TimedWrite& write : run.writes) byAddress[write.address].push_back(&write);
            for (int line = 0; line < kScreenHeight; ++line) {
                for (int column = 0; column < kCellColumns; ++column) {
                    const auto found = byAddress.find(AttributeAddress(line, column));
                    if (found == byAddress.end()) return false;
                    const long read = AttributeReadTime(beam, line, column, late);
                    const TimedWrite* seen = found->second.back();
                    for (const TimedWrite* write : found->second)
                        if (write->time < read) seen = write;
                    if (seen->value != ShownAttribute(screen, fine, line, column)) return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

std::optional<TimedCode> ScheduleAttributeWrites(const MulticolourScreen& screen, FineColumns fine,
                                                 const BeamTiming& beam, long start) {
    // A late ULA reads one T-state later; the HALT's step starts the code up
    // to 3 T-states late: the guards keep every write clear of both.
    for (const int chunkPairs : kChunkPairs) {
        for (const Guards guards : {Guards{1, 4}, Guards{2, 5}, Guards{3, 6}}) {
            std::optional<TimedCode> code = Schedule(PairWrites(screen, fine, beam, guards, chunkPairs), beam, start);
            if (!code) break;
            if (ShowsAt(*code, screen, fine, beam, start)) return code;
        }
    }
    return std::nullopt;
}

bool ShowsScreen(const TimedCode& code, const MulticolourScreen& screen, FineColumns fine, const BeamTiming& beam,
                 long start) {
    return ShowsAt(code, screen, fine, beam, start);
}

TimingSlack MeasureSlack(const TimedCode& code, const MulticolourScreen& screen, FineColumns fine,
                         const BeamTiming& beam, long start) {
    TimingSlack slack;
    while (slack.early < start && ShowsAt(code, screen, fine, beam, start - slack.early - 1)) ++slack.early;
    while (slack.late < beam.lineTStates && ShowsAt(code, screen, fine, beam, start + slack.late + 1)) ++slack.late;
    return slack;
}

FineColumns WidestFineColumns(int cellHeight, const BeamTiming& beam, long start) {
    MulticolourScreen probe(cellHeight);
    // Every byte different from its neighbours above, so every write counts.
    for (std::size_t i = 0; i < probe.attributes.size(); ++i)
        probe.attributes[i] = static_cast<std::uint8_t>((i * 37 + i / kCellColumns * 11) & 0x7F);
    for (int count = kCellColumns; count > 0; count -= 2) {
        const int centre = (kCellColumns - count) / 2 & ~1;
        for (int coarse = cellHeight * 2; coarse <= 8; coarse *= 2) {
            for (int shift = 0; shift <= kCellColumns - count; shift += 2) {
                for (const int first : {centre - shift, centre + shift}) {
                    if (first < 0 || first + count > kCellColumns) continue;
                    if (ScheduleAttributeWrites(probe, {first, count, coarse}, beam, start))
                        return {first, count, coarse};
                }
            }
        }
    }
    return {0, 0, 8};
}

}  // namespace quib
