#pragma once

#include <cstdint>

namespace quib {

// One side of a picture resampled onto a side of the screen: each screen
// pixel the scaled picture covers takes the source pixels near its centre,
// weighted by a Lanczos-3 kernel that widens with the shrink factor, so that
// shrinking averages every source pixel in. A side kept at its own size maps
// each screen pixel to exactly one source pixel.
class AxisResampling {
public:
    // A source side of sourceLength pixels scaled to scaledLength, its first
    // pixel at screen position offset (negative where it is cut), onto a
    // screen side of screenLength pixels.
    AxisResampling(std::int64_t sourceLength, std::int64_t scaledLength, std::int64_t offset, int screenLength);

    // The screen pixels the picture covers: shownBegin to shownEnd - 1.
    int shownBegin() const { return shownBegin_; }
    int shownEnd() const { return shownEnd_; }
    int shownCount() const { return shownEnd_ - shownBegin_; }

    // The source pixels screen pixel s takes: tapsBegin(s) to tapsEnd(s) - 1.
    std::int64_t tapsBegin(int s) const;
    std::int64_t tapsEnd(int s) const;
    // The source pixels any shown screen pixel takes.
    std::int64_t sourceBegin() const { return tapsBegin(shownBegin_); }
    std::int64_t sourceEnd() const { return tapsEnd(shownEnd_ - 1); }
    // The screen pixels source pixel x goes into: first to end - 1 (shown
    // ones only; none when end <= first).
    int reachBegin(std::int64_t x) const;
    int reachEnd(std::int64_t x) const;

    // The weight of a source pixel at x (or of a run of pixels centred
    // there) in screen pixel s, not normalised: the weights of a screen
    // pixel's taps sum to some positive value.
    double weight(int s, double x) const;
    // Source pixels per screen pixel when shrinking, else 1.
    double shrink() const { return widen_; }

private:
    double centre(int s) const;  // in source pixels
    bool takes(int s, std::int64_t x) const;

    std::int64_t sourceLength_;
    std::int64_t offset_;
    double step_;    // source pixels per screen pixel
    double widen_;   // the kernel's stretch: the shrink factor, at least 1
    double radius_;  // in source pixels
    int shownBegin_;
    int shownEnd_;
};

}  // namespace quib
