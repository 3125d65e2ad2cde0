/*
 * Checks that ByteReader builds u16 and u32 values in the byte order it was given, and that bytes
 * past the end read as zero, even at an offset of 2^40.
 */
#include "codecs/ByteReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace quib {
namespace {

constexpr std::array<std::uint8_t, 5> kBytes{0x12, 0x34, 0x56, 0x78, 0x9A};

TEST(ByteReader, ReadsInTheFilesByteOrder) {
    const ByteReader little(kBytes, ByteOrder::LittleEndian);
    const ByteReader big(kBytes, ByteOrder::BigEndian);
    EXPECT_EQ(little.u16(1), 0x5634u);
    EXPECT_EQ(big.u16(1), 0x3456u);
    EXPECT_EQ(little.u32(1), 0x9A785634u);
    EXPECT_EQ(big.u32(1), 0x3456789Au);
}

// Damaged data may point anywhere: what lies past the end reads as zero.
TEST(ByteReader, BytesPastTheEndReadAsZero) {
    const ByteReader little(kBytes, ByteOrder::LittleEndian);
    const ByteReader big(kBytes, ByteOrder::BigEndian);
    EXPECT_EQ(little.u32(3), 0x9A78u);
    // Only bytes 3 and 4 exist, so big-endian puts 0x789A in the top half and fills the rest with
    // zero.
    EXPECT_EQ(big.u32(3), 0x789A0000u);
    EXPECT_EQ(big.u16(5), 0u);
    EXPECT_EQ(big.u32(std::size_t{1} << 40), 0u);
    EXPECT_TRUE(big.has(3, 2));
    EXPECT_FALSE(big.has(3, 3));
    EXPECT_FALSE(big.has(6, 0));
}

}  // namespace
}  // namespace quib
