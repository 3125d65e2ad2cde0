#include "codecs/ExifOrientation.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/JpegFixture.h"

namespace quib {
namespace {

using test::JpegFixture;

TEST(ExifOrientation, ReadsTheTagInEitherByteOrder) {
    for (int tag = 1; tag <= 8; ++tag) {
        EXPECT_EQ(ExifOrientationTag(JpegFixture::ExifSegment(tag, true)), tag);
        EXPECT_EQ(ExifOrientationTag(JpegFixture::ExifSegment(tag, false)), tag);
    }
}

// Every damaged or foreign segment counts as upright, never as a read past
// its end.
TEST(ExifOrientation, DamagedOrForeignSegmentsAreUpright) {
    const std::vector<std::uint8_t> good = JpegFixture::ExifSegment(6);
    std::vector<std::vector<std::uint8_t>> cases;
    cases.push_back({});
    cases.push_back({'E', 'x', 'i', 'f', 0, 0});
    std::vector<std::uint8_t> xmp(good);
    xmp[0] = 'h';  // an XMP segment also lives in APP1
    cases.push_back(xmp);
    std::vector<std::uint8_t> order(good);
    order[6] = order[7] = 'X';
    cases.push_back(order);
    std::vector<std::uint8_t> farDirectory(good);
    farDirectory[13] = 200;  // IFD0 past the end
    cases.push_back(farDirectory);
    std::vector<std::uint8_t> manyEntries(good);
    manyEntries[14] = 0xFF;                // 65280 + 2 entries claimed
    manyEntries.resize(good.size() - 12);  // and the tag's entry cut off
    cases.push_back(manyEntries);
    for (int value : {0, 9, 300}) {
        std::vector<std::uint8_t> odd = JpegFixture::ExifSegment(value);
        cases.push_back(odd);
    }
    std::vector<std::uint8_t> wrongType(good);
    wrongType[6 + 8 + 2 + 12 + 3] = 4;  // the tag as a LONG
    cases.push_back(wrongType);
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(ExifOrientationTag(cases[i]), 1) << "case " << i;
    for (std::size_t cut = 0; cut < good.size() - 4; ++cut)  // the last 4 bytes point to no further IFD
        EXPECT_EQ(ExifOrientationTag(std::span(good).first(cut)), 1) << "cut at " << cut;
}

}  // namespace
}  // namespace quib
