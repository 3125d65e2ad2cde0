#include "zx/Oklab.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace quib {
namespace {

std::array<float, 256> MakeLinearOfSrgb() {
    std::array<float, 256> table{};
    for (int v = 0; v < 256; ++v) table[v] = static_cast<float>(LightOfSrgb(v / 255.0));
    return table;
}

// Cube root of x >= 0 to float precision: a bit-level first guess, then
// Newton steps; much cheaper than std::cbrt on the per-pixel path.
float CubeRoot(float x) {
    if (x <= 0) return 0;
    float y = std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) / 3 + 0x2a514067u);
    for (int i = 0; i < 3; ++i) y = (2 * y + x / (y * y)) * (1.0f / 3);
    return y;
}

}  // namespace

double LightOfSrgb(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double SrgbOfLight(double light) {
    return light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
}

const std::array<float, 256>& LinearOfSrgbTable() {
    static const std::array<float, 256> table = MakeLinearOfSrgb();
    return table;
}

Oklab OklabOfLinear(float r, float g, float b) {
    const float l = CubeRoot(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = CubeRoot(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = CubeRoot(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

Oklab OklabOf(Rgb color) {
    const auto& linear = LinearOfSrgbTable();
    return OklabOfLinear(linear[color & 0xFF], linear[(color >> 8) & 0xFF], linear[(color >> 16) & 0xFF]);
}

}  // namespace quib
