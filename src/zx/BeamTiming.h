#pragma once

#include <cstdint>

namespace quib {

// When the ULA of a Spectrum reads the screen, in T-states from the frame
// interrupt. The attribute of column c on display line y is read at
// FirstPixel + y * LineTStates + 4c; a late ULA does everything one T-state
// later than an early one.
struct BeamTiming {
    int lineTStates;
    int frameTStates;
    int firstPixel;
};

inline constexpr BeamTiming kBeam48K{224, 69888, 14336};
inline constexpr BeamTiming kBeam128K{228, 70908, 14362};

// The T-states an access to the contended 16K (0x4000-0x7FFF) that starts at
// `t` waits while the ULA fetches the screen: 6, 5, 4, 3, 2, 1, 0, 0 through
// each 8 T-states of the 128 in which a display line is fetched, nothing in
// the borders. `late` is 1 on a late ULA.
int ContentionDelay(const BeamTiming& beam, long t, int late);

// When the ULA reads the attribute of `column` for display line `line`.
constexpr long AttributeReadTime(const BeamTiming& beam, int line, int column, int late) {
    return beam.firstPixel + late + static_cast<long>(line) * beam.lineTStates + 4L * column;
}

}  // namespace quib
