#include "platform/BmpChannel.h"

#include <algorithm>
#include <bit>

namespace quib {

BmpChannel::BmpChannel(std::uint32_t mask) : mask_(mask) {
    if (mask == 0) return;
    const int low = std::countr_zero(mask);
    // A mask with gaps counts as the whole span from its lowest to its highest bit.
    const int bits = std::bit_width(mask) - low;
    const int kept = std::min(bits, 8);
    shift_ = low + (bits - kept);
    for (std::uint32_t value = 0; value < (std::uint32_t{1} << kept); ++value) {
        std::uint32_t widened = value << (8 - kept);
        for (int filled = kept; filled < 8; filled *= 2) widened |= widened >> filled;
        scale_[value] = static_cast<std::uint8_t>(widened);
    }
}

}  // namespace quib
