#include "zx/BasicLoader.h"

#include <gtest/gtest.h>

#include <vector>

namespace quib {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Numbers as the 48K ROM stores them behind their digits: 0x0E, then the
// small-integer form 00, sign, low byte, high byte, 00.
TEST(BasicNumber, DigitsThenTheHiddenSmallIntegerForm) {
    EXPECT_EQ(BasicNumber(0), (Bytes{'0', 0x0E, 0, 0, 0, 0, 0}));
    EXPECT_EQ(BasicNumber(7), (Bytes{'7', 0x0E, 0, 0, 7, 0, 0}));
    EXPECT_EQ(BasicNumber(16384), (Bytes{'1', '6', '3', '8', '4', 0x0E, 0, 0, 0x00, 0x40, 0}));
}

// 10 BORDER 0: LOAD ""SCREEN$ : PAUSE 0, written out byte by byte from the
// ROM's keyword table (BORDER E7, LOAD EF, SCREEN$ AA, PAUSE F2).
const Bytes kLineOnBlack = {0x00, 0x0A, 0x17, 0x00, 0xE7, '0', 0x0E, 0, 0, 0, 0, 0, ':', 0xEF,
                            '"',  '"',  0xAA, ':',  0xF2, '0', 0x0E, 0, 0, 0, 0, 0, 0x0D};

TEST(ScreenLoaderProgram, OneScreenIsOneLineAtTen) {
    const Background black[] = {Background::Black};
    EXPECT_EQ(ScreenLoaderProgram(black), kLineOnBlack);
}

TEST(ScreenLoaderProgram, EachScreenGetsItsOwnLineAndBorder) {
    const Background backgrounds[] = {Background::Black, Background::White};
    const Bytes program = ScreenLoaderProgram(backgrounds);
    ASSERT_EQ(program.size(), 2 * kLineOnBlack.size());
    EXPECT_TRUE(std::equal(kLineOnBlack.begin(), kLineOnBlack.end(), program.begin()));
    Bytes second(program.begin() + static_cast<long>(kLineOnBlack.size()), program.end());
    EXPECT_EQ(second[1], 20);     // line 20
    EXPECT_EQ(second[5], '7');    // BORDER 7
    EXPECT_EQ(second[6 + 3], 7);  // its hidden value
    second[1] = 10, second[5] = '0', second[6 + 3] = 0;
    EXPECT_EQ(second, kLineOnBlack);
}

}  // namespace
}  // namespace quib
