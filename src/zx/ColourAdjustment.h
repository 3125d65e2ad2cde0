#pragma once

// How a colour is adjusted before it is matched with the palette, decided
// by its strongest component: near-black stays as it is, bright colours lose
// their weak components, other dark colours are brightened by 1.6. Tables
// keep the per-pixel path free of branches.

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/Raster.h"

namespace quib::colour_adjustment {

struct Components {
    int red, green, blue;
};

inline Components ComponentsOf(Rgb colour) {
    return {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
            static_cast<int>((colour >> 16) & 0xFF)};
}

enum Adjustment : std::uint8_t { None, DropWeak, Brighten };

constexpr std::array<std::uint8_t, 256> MakeAdjustmentOfStrongest() {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) table[v] = v <= 12 ? None : v >= 120 ? DropWeak : Brighten;
    return table;
}
inline constexpr auto kAdjustmentOfStrongest = MakeAdjustmentOfStrongest();

constexpr std::array<std::array<std::uint8_t, 256>, 3> MakeAdjustedComponents() {
    std::array<std::array<std::uint8_t, 256>, 3> table{};
    for (int v = 0; v < 256; ++v) {
        table[None][v] = static_cast<std::uint8_t>(v);
        table[DropWeak][v] = static_cast<std::uint8_t>(v < 40 ? 0 : v);
        table[Brighten][v] = static_cast<std::uint8_t>(v < 120 ? v * 8 / 5 : v);  // only used below 120
    }
    return table;
}
inline constexpr auto kAdjustedComponents = MakeAdjustedComponents();

inline Adjustment AdjustmentFor(const Components& c) {
    return static_cast<Adjustment>(kAdjustmentOfStrongest[std::max({c.red, c.green, c.blue})]);
}

inline Components Apply(Adjustment adjustment, const Components& c) {
    const auto& adjusted = kAdjustedComponents[adjustment];
    return {adjusted[c.red], adjusted[c.green], adjusted[c.blue]};
}

inline Components Adjusted(Rgb colour) {
    const Components raw = ComponentsOf(colour);
    return Apply(AdjustmentFor(raw), raw);
}

}  // namespace quib::colour_adjustment
