#pragma once

// How a colour is adjusted before it is matched with the palette, decided
// by its strongest component: near-black stays as it is, bright colours lose
// their weak components, other dark colours are brightened by 1.6. Tables
// keep the per-pixel path free of branches.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Raster.h"

namespace quib::color_adjustment {

struct Components {
    int red, green, blue;
};

inline Components ComponentsOf(Rgb color) {
    return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
            static_cast<int>((color >> 16) & 0xFF)};
}

enum class Adjustment : std::uint8_t { None, DropWeak, Brighten };

constexpr std::size_t Index(Adjustment a) {
    return static_cast<std::size_t>(a);
}

constexpr std::array<std::uint8_t, 256> MakeAdjustmentOfStrongest() {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[v] = Index(v <= 12 ? Adjustment::None : v >= 120 ? Adjustment::DropWeak : Adjustment::Brighten);
    return table;
}
inline constexpr auto kAdjustmentOfStrongest = MakeAdjustmentOfStrongest();

constexpr std::array<std::array<std::uint8_t, 256>, 3> MakeAdjustedComponents() {
    std::array<std::array<std::uint8_t, 256>, 3> table{};
    for (int v = 0; v < 256; ++v) {
        table[Index(Adjustment::None)][v] = static_cast<std::uint8_t>(v);
        table[Index(Adjustment::DropWeak)][v] = static_cast<std::uint8_t>(v < 40 ? 0 : v);
        table[Index(Adjustment::Brighten)][v] =
            static_cast<std::uint8_t>(v < 120 ? v * 8 / 5 : v);  // only used below 120
    }
    return table;
}
inline constexpr auto kAdjustedComponents = MakeAdjustedComponents();

inline Adjustment AdjustmentFor(const Components& c) {
    return static_cast<Adjustment>(kAdjustmentOfStrongest[std::max({c.red, c.green, c.blue})]);
}

inline Components Apply(Adjustment adjustment, const Components& c) {
    const auto& adjusted = kAdjustedComponents[Index(adjustment)];
    return {adjusted[c.red], adjusted[c.green], adjusted[c.blue]};
}

inline Components Adjusted(Rgb color) {
    const Components raw = ComponentsOf(color);
    return Apply(AdjustmentFor(raw), raw);
}

}  // namespace quib::color_adjustment
