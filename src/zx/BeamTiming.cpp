#include "zx/BeamTiming.h"

#include <array>

namespace quib {

namespace {
constexpr std::array<int, 8> kDelays = {6, 5, 4, 3, 2, 1, 0, 0};
constexpr int kFetchTStates = 128;
constexpr int kDisplayLines = 192;
}  // namespace

int ContentionDelay(const BeamTiming& beam, long t, int late) {
    // The first fetch of a line holds the processor from one T-state before
    // its first pixel.
    const long since = t - (beam.firstPixel - 1 + late);
    if (since < 0 || since >= static_cast<long>(kDisplayLines) * beam.lineTStates) return 0;
    const long inLine = since % beam.lineTStates;
    return inLine < kFetchTStates ? kDelays[inLine % 8] : 0;
}

}  // namespace quib
