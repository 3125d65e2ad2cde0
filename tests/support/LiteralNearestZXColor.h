#pragma once

// The colour match written out step by step, square roots and a 32-bit
// running best included. It is slow on purpose: tests and benchmarks hold
// the fast NearestZXColor against it.

#include <cmath>
#include <cstdint>

#include "zx/ZXColors.h"

namespace quib::literal {

inline double ColorDistance(Rgb a, Rgb b) {
    std::uint8_t aR, aG, aB, bR, bG, bB;
    SplitRGB(a, aR, aG, aB);
    SplitRGB(b, bR, bG, bB);
    if (aR > 12 || aG > 12 || aB > 12) {
        if (aR >= 120 || aG >= 120 || aB >= 120) {
            for (std::uint8_t* c : {&aR, &aG, &aB, &bR, &bG, &bB})
                if (*c < 40) *c = 0;
        } else {
            for (std::uint8_t* c : {&aR, &aG, &aB}) *c = static_cast<std::uint8_t>(*c * 1.6);
        }
    }
    const int sum = (aR - bR) * (aR - bR) + (aG - bG) * (aG - bG) + (aB - bB) * (aB - bB);
    return std::sqrt(static_cast<double>(sum));
}

inline ColorCode NearestZXColor(Rgb color, bool withBright, float& distance) {
    distance = 999999.0f;
    int best = 0;
    for (int i = 0; i < (withBright ? 16 : 8); ++i) {
        const double d = ColorDistance(color, ZXPalette[i]);
        if (d < distance) {
            distance = static_cast<float>(d);
            best = i;
        }
    }
    return CodeOfEntry(best);
}

}  // namespace quib::literal
