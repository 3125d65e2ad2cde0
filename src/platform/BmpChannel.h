#pragma once

#include <array>
#include <cstdint>

namespace quib {

// One colour channel of a bit-field pixel: its mask and the mapping of the
// masked value to 0-255. Channels narrower than 8 bits are widened by bit
// replication (5-bit v becomes (v << 3) | (v >> 2)), so their largest value
// is 255; wider channels keep their top 8 bits. A zero mask reads as 0.
class BmpChannel {
public:
    explicit BmpChannel(std::uint32_t mask);

    std::uint32_t operator()(std::uint32_t pixel) const { return scale_[(pixel & mask_) >> shift_]; }

private:
    std::uint32_t mask_;
    int shift_ = 0;  // lowest bit of the mask, plus what drops the bits below the top 8
    std::array<std::uint8_t, 256> scale_{};
};

}  // namespace quib
