#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/Raster.h"

namespace quib::test {

// Builds BMP files for tests, field by field, so that each test can state
// just the part it cares about. The defaults give a valid 24-bit BMP with a
// 40-byte info header once width, height and pixels are set.
struct BmpFixture {
    std::uint32_t infoSize = 40;  // 12 writes the OS/2 core header (16-bit sizes, 3-byte colours)
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows stored top row first
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::optional<std::uint32_t> colorsUsed{};  // default: the number of palette entries
    std::vector<std::uint32_t> masks{};         // written after a 40-byte header, inside a larger one
    std::vector<Rgb> palette{};
    std::size_t gap = 0;                       // filler bytes between the colour table and the pixels
    std::optional<std::uint32_t> offBits{};    // default: where the pixels really start
    std::vector<std::uint8_t> pixels{};        // exactly as stored
    std::vector<std::uint8_t> colorProfile{};  // with a 124-byte header: embedded after the pixels

    std::vector<std::uint8_t> bytes() const;

    // Stored rows, each padded with zeros to a multiple of 4 bytes.
    static std::vector<std::uint8_t> Rows(std::initializer_list<std::vector<std::uint8_t>> rows);
};

}  // namespace quib::test
