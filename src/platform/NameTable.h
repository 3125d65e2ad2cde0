#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace quib {

// The names of an enumeration's values, as the command line and the saved
// settings spell them.
template <typename Value, std::size_t N>
using NameTable = std::array<std::pair<Value, std::string_view>, N>;

template <typename Value, std::size_t N>
constexpr std::string_view NameIn(const NameTable<Value, N>& table, Value value) {
    for (const auto& [known, name] : table)
        if (known == value) return name;
    return {};
}

template <typename Value, std::size_t N>
constexpr std::optional<Value> ValueNamedIn(const NameTable<Value, N>& table, std::string_view name) {
    for (const auto& [value, known] : table)
        if (known == name) return value;
    return std::nullopt;
}

}  // namespace quib
