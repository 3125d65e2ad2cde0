#include "codecs/BmpDecoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PictureError.h"
#include "support/BmpFixture.h"
#include "support/DecoderChecks.h"
#include "support/QtReference.h"
#include "support/RowCollector.h"
#include "zx/ZXColors.h"

namespace quib {
namespace {

using test::PixelsOf;

using test::BmpFixture;
using ::testing::ElementsAreArray;

constexpr Rgb kBlack = 0x000000;
constexpr Rgb kRed = 0x0000FF;
constexpr Rgb kGreen = 0x00FF00;
constexpr Rgb kBlue = 0xFF0000;
constexpr Rgb kGrey = 0x808080;
constexpr Rgb W = kWhite;  // short, for pixel tables

// The whole picture, as the decoder hands it on row by row.
Raster DecodeWhole(std::span<const std::uint8_t> file, std::string_view name, BmpOptions options = {}) {
    test::CollectedPicture picture = test::Collect([options](std::span<const std::uint8_t> bytes, std::string_view file,
                                                             RowSink& sink) { DecodeBmp(bytes, file, sink, options); },
                                                   file, name);
    EXPECT_EQ(picture.frames.size(), 1u);
    return std::move(picture.frames.at(0).picture.pixels);
}

Raster Decode(const BmpFixture& fixture) {
    return DecodeWhole(fixture.bytes(), "picture.bmp");
}

// ---------------------------------------------------------------------------
// Pixel formats, each a tiny picture whose expected pixels are listed top
// row first. Rows in the fixtures are stored bottom row first unless the
// height is negative.

struct FormatCase {
    const char* name;
    BmpFixture fixture;
    std::vector<Rgb> expected;
};

std::vector<FormatCase> FormatCases() {
    const std::vector<Rgb> four{kRed, kGreen, kBlue, kGrey};
    return {
        {"OneBit",
         {.width = 10,
          .height = 2,
          .bitCount = 1,
          .palette = {kRed, kBlue},
          .pixels = BmpFixture::Rows({{0b10110000, 0b01000000}, {0b01001111, 0b10000000}})},
         {kRed,  kBlue, kRed,  kRed,  kBlue, kBlue, kBlue, kBlue, kBlue, kRed,
          kBlue, kRed,  kBlue, kBlue, kRed,  kRed,  kRed,  kRed,  kRed,  kBlue}},
        {"TwoBit",
         {.width = 5,
          .height = 1,
          .bitCount = 2,
          .palette = four,
          .pixels = BmpFixture::Rows({{0b00011011, 0b10000000}})},
         {kRed, kGreen, kBlue, kGrey, kBlue}},
        {"FourBit",
         {.width = 3,
          .height = 2,
          .bitCount = 4,
          .palette = four,
          .pixels = BmpFixture::Rows({{0x01, 0x20}, {0x33, 0x10}})},
         {kGrey, kGrey, kGreen, kRed, kGreen, kBlue}},
        {"EightBit",
         {.width = 3, .height = 2, .bitCount = 8, .palette = four, .pixels = BmpFixture::Rows({{3, 2, 1}, {0, 1, 2}})},
         {kRed, kGreen, kBlue, kGrey, kBlue, kGreen}},
        // Indices beyond the colour table read as black.
        {"IndexPastTable",
         {.width = 3,
          .height = 1,
          .bitCount = 8,
          .colorsUsed = 2,
          .palette = {kRed, kBlue},
          .pixels = BmpFixture::Rows({{1, 2, 255}})},
         {kBlue, kBlack, kBlack}},
        // 5-5-5 without bit fields; 5-bit channels widen by bit replication.
        {"SixteenBitDefault",
         {.width = 3, .height = 1, .bitCount = 16, .pixels = BmpFixture::Rows({{0x00, 0x7C, 0xE0, 0x03, 0x10, 0x42}})},
         {kRed, kGreen, 0x848484}},
        {"SixteenBit565",
         {.width = 3,
          .height = 1,
          .bitCount = 16,
          .compression = 3,
          .masks = {0xF800, 0x07E0, 0x001F},
          .pixels = BmpFixture::Rows({{0x00, 0xF8, 0xE0, 0x07, 0x21, 0x08}})},
         {kRed, kGreen, 0x080408}},
        {"TwentyFourBit",
         {.width = 2,
          .height = 2,
          .bitCount = 24,
          .pixels = BmpFixture::Rows({{0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}, {0x01, 0x02, 0x03, 0xFF, 0x00, 0x00}})},
         {0x010203, kBlue, kRed, kGreen}},
        // The fourth byte is padding, whatever it holds.
        {"ThirtyTwoBitDefault",
         {.width = 2,
          .height = 1,
          .bitCount = 32,
          .pixels = BmpFixture::Rows({{0x30, 0x20, 0x10, 0xFF, 0x00, 0x00, 0xFF, 0x7F}})},
         {0x302010, kRed}},
        {"ThirtyTwoBitFields",
         {.width = 2,
          .height = 1,
          .bitCount = 32,
          .compression = 3,
          .masks = {0x000000FF, 0x0000FF00, 0x00FF0000},
          .pixels = BmpFixture::Rows({{0x10, 0x20, 0x30, 0x00, 0xFF, 0x00, 0x00, 0x00}})},
         {0x302010, kRed}},
        // Ten bits a channel keep their top eight; alpha (0xC0000000) is ignored.
        {"ThirtyTwoBit1010102",
         {.infoSize = 124,
          .width = 1,
          .height = 1,
          .bitCount = 32,
          .compression = 3,
          .masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
          .pixels = {0x00, 0x00, 0xF8, 0xFF}},
         {0x0080FF}},
        {"TopDown",
         {.width = 1, .height = -3, .bitCount = 8, .palette = four, .pixels = BmpFixture::Rows({{0}, {1}, {2}})},
         {kRed, kGreen, kBlue}},
        // The OS/2 core header: 16-bit sizes and 3-byte colour entries.
        {"Os2CoreHeader",
         {.infoSize = 12,
          .width = 2,
          .height = 2,
          .bitCount = 1,
          .palette = {kGreen, kGrey},
          .pixels = BmpFixture::Rows({{0b01000000}, {0b10000000}})},
         {kGrey, kGreen, kGreen, kGrey}},
        // Masks inside a V4 header.
        {"V4HeaderMasks",
         {.infoSize = 108,
          .width = 1,
          .height = 1,
          .bitCount = 16,
          .compression = 3,
          .masks = {0x000F, 0x00F0, 0x0F00},
          .pixels = {0x0F, 0x0A}},
         {0xAA00FF}},
        // Masks inside a V5 header that declares no bit fields do not count.
        {"V5HeaderWithoutBitFields",
         {.infoSize = 124,
          .width = 1,
          .height = 1,
          .bitCount = 16,
          .masks = {0x000F, 0x00F0, 0x0F00},
          .pixels = {0x00, 0x7C}},
         {kRed}},
    };
}

class BmpFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(BmpFormats, DecodeToTheExpectedPixels) {
    const FormatCase& c = GetParam();
    const Raster raster = Decode(c.fixture);
    EXPECT_EQ(raster.width(), c.fixture.width);
    EXPECT_EQ(raster.height(), std::abs(c.fixture.height));
    EXPECT_THAT(PixelsOf(raster), ElementsAreArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BmpFormats, ::testing::ValuesIn(FormatCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Where the pixels start: at bfOffBits when that lies in the file past the
// colour table, else right after the table.

struct OffsetCase {
    const char* name;
    std::size_t gap;
    std::optional<std::uint32_t> offBits;
};

class BmpPixelStart : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(BmpPixelStart, FindsThePixels) {
    const OffsetCase& c = GetParam();
    // Filler bytes in a gap would read as index 0xA5, past the table: black.
    const BmpFixture fixture{.width = 3,
                             .height = 1,
                             .bitCount = 8,
                             .palette = {kRed, kGreen, kBlue},
                             .gap = c.gap,
                             .offBits = c.offBits,
                             .pixels = BmpFixture::Rows({{0, 1, 2}})};
    EXPECT_THAT(PixelsOf(Decode(fixture)), ElementsAreArray({kRed, kGreen, kBlue}));
}

constexpr std::uint32_t kTableEnd = 14 + 40 + 3 * 4;

INSTANTIATE_TEST_SUITE_P(Fixtures, BmpPixelStart,
                         ::testing::Values(OffsetCase{"GapBeforePixels", 7, std::nullopt},
                                           OffsetCase{"OffsetPastTheEnd", 0, 0xFFFFFF00},
                                           OffsetCase{"OffsetAtTheEnd", 0, kTableEnd + 4},
                                           OffsetCase{"OffsetZero", 0, 0},
                                           OffsetCase{"OffsetInsideTheTable", 0, kTableEnd - 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A colour count beyond anything sensible neither allocates nor reads out of
// bounds; the table then ends where the pixels start.
TEST(BmpColorTable, AbsurdColorCountIsCappedAtTheOffset) {
    const BmpFixture fixture{.width = 2,
                             .height = 1,
                             .bitCount = 8,
                             .colorsUsed = 0xFFFFFFFF,
                             .palette = {kRed, kBlue},
                             .pixels = BmpFixture::Rows({{1, 0}})};
    EXPECT_THAT(PixelsOf(Decode(fixture)), ElementsAreArray({kBlue, kRed}));
}

// A colour count of 0 only implies the full table for the bit depth: a writer
// that stored fewer entries says so through the pixel offset alone, and the
// entries it cuts off are black.
TEST(BmpColorTable, ImpliedTableEndsAtTheOffset) {
    const BmpFixture fixture{.width = 3,
                             .height = 1,
                             .bitCount = 8,
                             .colorsUsed = 0,
                             .palette = {kRed, kGreen},
                             .pixels = BmpFixture::Rows({{1, 0, 2}})};
    EXPECT_THAT(PixelsOf(Decode(fixture)), ElementsAreArray({kGreen, kRed, kBlack}));
}

// An OS/2 core header cannot give a colour count: a table cut short by the
// pixel offset holds fewer colours than the bit depth allows.
TEST(BmpColorTable, ShortCoreHeaderTableEndsAtTheOffset) {
    const BmpFixture fixture{.infoSize = 12,
                             .width = 3,
                             .height = 1,
                             .bitCount = 8,
                             .palette = {kRed, kGreen},
                             .pixels = BmpFixture::Rows({{1, 0, 2}})};
    EXPECT_THAT(PixelsOf(Decode(fixture)), ElementsAreArray({kGreen, kRed, kBlack}));
}

// ---------------------------------------------------------------------------
// How much pixel data counts: biSizeImage when non-zero (the load path zeroes
// it beforehand; the decoder itself honours it), at most what the file holds.
// Rows stored bottom first: red, green, blue; 4 bytes a row.

struct SizeCase {
    std::uint32_t sizeImage;
    std::size_t pixelBytes;  // of the 12 the full picture has
    std::vector<Rgb> expected;
};

class BmpDataSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BmpDataSize, DecodesTheRowsItHolds) {
    const SizeCase& c = GetParam();
    BmpFixture fixture{.width = 1,
                       .height = 3,
                       .sizeImage = c.sizeImage,
                       .pixels = BmpFixture::Rows({{0, 0, 255}, {0, 255, 0}, {255, 0, 0}})};
    fixture.pixels.resize(c.pixelBytes);
    EXPECT_THAT(PixelsOf(Decode(fixture)), ElementsAreArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BmpDataSize,
                         ::testing::Values(SizeCase{0, 12, {kBlue, kGreen, kRed}},
                                           SizeCase{1000, 12, {kBlue, kGreen, kRed}},  // larger than the file
                                           SizeCase{8, 12, {W, kGreen, kRed}},         // smaller than the rows
                                           SizeCase{6, 12, {W, W, kRed}},              // ends inside a pixel
                                           SizeCase{0, 7, {W, kGreen, kRed}},          // file cut short
                                           SizeCase{0, 3, {W, W, kRed}}, SizeCase{0, 0, {W, W, W}}));

TEST(BmpDataSize, PartRowKeepsItsWholePixels) {
    BmpFixture fixture{.width = 3,
                       .height = 2,
                       .pixels = BmpFixture::Rows({{1, 1, 1, 2, 2, 2, 3, 3, 3}, {4, 4, 4, 5, 5, 5, 6, 6, 6}})};
    fixture.pixels.resize(12 + 5);  // the bottom row and one pixel and a bit of the top row
    EXPECT_THAT(PixelsOf(Decode(fixture)), ElementsAreArray({0x040404u, W, W, 0x010101u, 0x020202u, 0x030303u}));
}

TEST(BmpDataSize, FileCutInsideTheColorTableIsAllWhite) {
    const BmpFixture fixture{.width = 2,
                             .height = 2,
                             .bitCount = 8,
                             .palette = {kRed, kGreen, kBlue},
                             .pixels = BmpFixture::Rows({{0, 1}, {2, 0}})};
    std::vector<std::uint8_t> bytes = fixture.bytes();
    bytes.resize(14 + 40 + 6);
    EXPECT_THAT(PixelsOf(DecodeWhole(bytes, "cut.bmp")), ElementsAreArray({W, W, W, W}));
}

// ---------------------------------------------------------------------------
// Run-length encoding. Palette: 0 red, 1 green, 2 blue, 3 grey.

struct RleCase {
    const char* name;
    std::uint32_t compression;  // 1 RLE8, 2 RLE4
    std::int32_t width;
    std::int32_t height;
    std::vector<std::uint8_t> data;
    std::vector<Rgb> expected;
};

class BmpRle : public ::testing::TestWithParam<RleCase> {};

TEST_P(BmpRle, ExpandsTheCodes) {
    const RleCase& c = GetParam();
    const BmpFixture fixture{.width = c.width,
                             .height = c.height,
                             .bitCount = static_cast<std::uint16_t>(c.compression == 1 ? 8 : 4),
                             .compression = c.compression,
                             .sizeImage = static_cast<std::uint32_t>(c.data.size()),
                             .palette = {kRed, kGreen, kBlue, kGrey},
                             .pixels = c.data};
    EXPECT_THAT(PixelsOf(Decode(fixture)), ElementsAreArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BmpRle,
    ::testing::Values(
        RleCase{"Rle8Escapes",
                1,
                6,
                3,
                {0x03, 0x01,                          // run of 3 green
                 0x00, 0x03, 0x02, 0x03, 0x00, 0x00,  // 3 literal pixels, padded
                 0x00, 0x00,                          // end of line
                 0x00, 0x02, 0x02, 0x00,              // delta 2 right
                 0x02, 0x03, 0x00, 0x00,              // 2 grey, end of line
                 0x08, 0x01,                          // 8 green: cut at the right edge
                 0x00, 0x01,                          // end of bitmap
                 0x06, 0x00},                         // after the end: ignored
                {kGreen, kGreen, kGreen, kGreen, kGreen, kGreen, W, W, kGrey, kGrey, W, W, kGreen, kGreen, kGreen,
                 kBlue, kGrey, kRed}},
        RleCase{"Rle8DeltaUp",
                1,
                3,
                3,
                {0x01, 0x02, 0x00, 0x02, 0x01, 0x02, 0x01, 0x00, 0x00, 0x01},
                {W, W, kRed, W, W, W, kBlue, W, W}},
        RleCase{"Rle4Escapes",
                2,
                6,
                2,
                {0x05, 0x12, 0x00, 0x00,              // 1 2 1 2 1, end of line
                 0x00, 0x05, 0x30, 0x12, 0x30, 0x00,  // 5 literal pixels, padded
                 0x01, 0x20},                         // one more: blue
                {kGrey, kRed, kGreen, kBlue, kGrey, kBlue, kGreen, kBlue, kGreen, kBlue, kGreen, W}},
        RleCase{"EndsWithoutEndOfBitmap", 1, 3, 2, {0x02, 0x03}, {W, W, W, kGrey, kGrey, W}},
        RleCase{"EndsInsideACode", 1, 3, 2, {0x02, 0x03, 0x00, 0x02, 0x01}, {W, W, W, kGrey, kGrey, W}},
        RleCase{"EndsInsideLiterals", 2, 3, 1, {0x00, 0x05, 0x12}, {W, W, W}},
        RleCase{"DeltaOutOfThePicture", 1, 2, 2, {0x01, 0x01, 0x00, 0x02, 0xFF, 0xFF, 0x02, 0x02}, {W, W, kGreen, W}},
        RleCase{"ManyLinesPastTheTop", 1, 1, 1, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02}, {W}}),
    [](const auto& info) { return std::string(info.param.name); });

// Run-length data may take more bytes than the rows would uncompressed:
// without a stored size it runs to its end marker, with one it is cut there.
TEST(BmpRleSize, ZeroSizeImageReadsTheRunsToTheirEnd) {
    BmpFixture fixture{.width = 1,
                       .height = 2,
                       .bitCount = 8,
                       .compression = 1,
                       .palette = {kRed, kGreen},
                       .pixels = {0x00, 0x02, 0x00, 0x00,    // delta that moves nowhere
                                  0x01, 0x00, 0x00, 0x00,    // red, end of line
                                  0x01, 0x01, 0x00, 0x01}};  // green: beyond the 8 bytes
    EXPECT_THAT(PixelsOf(Decode(fixture)), ElementsAreArray({kGreen, kRed}));
    fixture.sizeImage = 8;
    EXPECT_THAT(PixelsOf(Decode(fixture)), ElementsAreArray({W, kRed}));
}

// ---------------------------------------------------------------------------
// Files that are not usable BMPs.

BmpFixture ValidFixture() {
    return {.width = 2, .height = 2, .pixels = BmpFixture::Rows({{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}})};
}

std::vector<std::uint8_t> Bytes(BmpFixture fixture, void (*change)(BmpFixture&)) {
    change(fixture);
    return fixture.bytes();
}

struct InvalidCase {
    const char* name;
    std::vector<std::uint8_t> file;
};

std::vector<InvalidCase> InvalidCases() {
    std::vector<std::uint8_t> notBm = ValidFixture().bytes();
    notBm[1] = 'A';
    std::vector<std::uint8_t> cutInHeader = ValidFixture().bytes();
    cutInHeader.resize(14 + 30);
    return {
        {"Empty", {}},
        {"SignatureOnly", {'B', 'M'}},
        {"NotBM", notBm},
        {"CutInsideTheInfoHeader", cutInHeader},
        {"InfoHeaderOf66Bytes", Bytes(ValidFixture(), [](BmpFixture& f) { f.infoSize = 66; })},
        {"TwoPlanes", Bytes(ValidFixture(), [](BmpFixture& f) { f.planes = 2; })},
        {"ZeroPlanes", Bytes(ValidFixture(), [](BmpFixture& f) { f.planes = 0; })},
        {"BitCount0", Bytes(ValidFixture(), [](BmpFixture& f) { f.bitCount = 0; })},
        {"BitCount3", Bytes(ValidFixture(), [](BmpFixture& f) { f.bitCount = 3; })},
        {"BitCount64", Bytes(ValidFixture(), [](BmpFixture& f) { f.bitCount = 64; })},
        {"UnknownCompression", Bytes(ValidFixture(), [](BmpFixture& f) { f.compression = 9; })},
        {"EmbeddedJpeg", Bytes(ValidFixture(), [](BmpFixture& f) { f.compression = 4; })},
        {"Rle8AtFourBits", Bytes(ValidFixture(), [](BmpFixture& f) { f.compression = 1, f.bitCount = 4; })},
        {"Rle4AtEightBits", Bytes(ValidFixture(), [](BmpFixture& f) { f.compression = 2, f.bitCount = 8; })},
        {"BitFieldsAt24Bits", Bytes(ValidFixture(),
                                    [](BmpFixture& f) {
                                        f.compression = 3, f.masks = {1, 2, 4};
                                    })},
        {"BitFieldsWithoutMasks",
         Bytes(ValidFixture(), [](BmpFixture& f) { f.compression = 3, f.bitCount = 16, f.pixels.clear(); })},
        {"HuffmanInAnOs2Header",
         Bytes(ValidFixture(),
               [](BmpFixture& f) {
                   f.infoSize = 64, f.compression = 3, f.bitCount = 1, f.palette = {kRed, kBlue};
               })},
        {"WidthZero", Bytes(ValidFixture(), [](BmpFixture& f) { f.width = 0; })},
        {"WidthNegative", Bytes(ValidFixture(), [](BmpFixture& f) { f.width = -2; })},
        {"HeightZero", Bytes(ValidFixture(), [](BmpFixture& f) { f.height = 0; })},
        {"CoreHeaderWidthZero", Bytes(ValidFixture(), [](BmpFixture& f) { f.infoSize = 12, f.width = 0; })},
    };
}

class BmpNotValid : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(BmpNotValid, IsRefusedWithTheFileName) {
    try {
        DecodeWhole(GetParam().file, "dir/broken.bmp");
        FAIL() << "decoded";
    } catch (const PictureError& error) {
        EXPECT_EQ(error.kind(), PictureError::Kind::Invalid);
        EXPECT_EQ(error.file(), "dir/broken.bmp");
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BmpNotValid, ::testing::ValuesIn(InvalidCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The stored image size ignored, as the program loads pictures.

constexpr BmpOptions kIgnoringStoredSize{StoredImageSize::Ignored};

// A 24-bit 100x50 picture, bottom-up, every row its own shade of blue.
BmpFixture Rows100x50() {
    BmpFixture bmp{.width = 100, .height = 50};
    for (int stored = 0; stored < 50; ++stored)
        for (int x = 0; x < 100; ++x) bmp.pixels.insert(bmp.pixels.end(), {static_cast<std::uint8_t>(stored), 0, 0});
    return bmp;
}

TEST(BmpIgnoringStoredSize, StoredSizeNeverShortensWhatIsRead) {
    for (std::uint32_t sizeImage : {0u, 10000u}) {
        BmpFixture bmp = Rows100x50();
        bmp.sizeImage = sizeImage;
        const Raster picture = DecodeWhole(bmp.bytes(), "picture.dat", kIgnoringStoredSize);
        ASSERT_EQ(picture.height(), 50);
        EXPECT_EQ(picture.pixel(0, 0), MakeRGB(0, 0, 49));  // the last stored row, top of the picture
        EXPECT_EQ(picture.pixel(99, 49), MakeRGB(0, 0, 0));
    }
}

TEST(BmpIgnoringStoredSize, Os2HeaderKeepsItsColors) {
    // In the 12-byte layout, bytes 34-37 are colour table entries.
    BmpFixture bmp{.infoSize = 12, .width = 2, .height = 1, .bitCount = 8};
    bmp.palette = {MakeRGB(1, 2, 3), MakeRGB(10, 20, 30), MakeRGB(200, 100, 50)};
    bmp.palette.resize(256);
    bmp.pixels = BmpFixture::Rows({{1, 2}});
    const Raster picture = DecodeWhole(bmp.bytes(), "picture.dat", kIgnoringStoredSize);
    EXPECT_EQ(picture.pixel(0, 0), MakeRGB(10, 20, 30));
    EXPECT_EQ(picture.pixel(1, 0), MakeRGB(200, 100, 50));
}

// A file cut inside its 40-byte info header, past a non-zero image size
// field: with the stored size ignored, the bytes it lacks read as zero (no
// compression, no colours), which leaves a white picture of its size.
TEST(BmpIgnoringStoredSize, HeaderCutShortAfterTheSizeFieldReadsAsZeros) {
    BmpFixture bmp{.width = 3, .height = 2, .sizeImage = 24};
    bmp.pixels = BmpFixture::Rows({{0, 0, 255, 0, 0, 255, 0, 0, 255}, {0, 0, 255, 0, 0, 255, 0, 0, 255}});
    std::vector<std::uint8_t> file = bmp.bytes();
    file.resize(40);
    const Raster picture = DecodeWhole(file, "cut.bmp", kIgnoringStoredSize);
    ASSERT_EQ(picture.width(), 3);
    ASSERT_EQ(picture.height(), 2);
    EXPECT_THAT(PixelsOf(picture), ::testing::Each(kWhite));
    EXPECT_THROW(DecodeWhole(file, "cut.bmp"), PictureError);
}

TEST(BmpIgnoringStoredSize, InvalidData) {
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{'B', 'M', 1, 2, 3}, std::vector<std::uint8_t>{137, 'B', 'M', 0, 0, 0}}) {
        try {
            DecodeWhole(bytes, "dir/picture.dat", kIgnoringStoredSize);
            ADD_FAILURE() << "accepted";
        } catch (const PictureError& error) {
            EXPECT_EQ(error.problem(), "Bitmap image is not valid");
            EXPECT_EQ(error.file(), "dir/picture.dat");
        }
    }
}

// ---------------------------------------------------------------------------
// Sizes: absurd ones are refused before anything is allocated for them; a
// large real one still loads.

struct SizeLimitCase {
    std::int32_t width;
    std::int32_t height;
    const char* problem;
};

class BmpTooLarge : public ::testing::TestWithParam<SizeLimitCase> {};

TEST_P(BmpTooLarge, IsRefused) {
    const SizeLimitCase& c = GetParam();
    BmpFixture fixture = ValidFixture();
    fixture.width = c.width;
    fixture.height = c.height;
    try {
        Decode(fixture);
        FAIL() << "decoded";
    } catch (const PictureError& error) {
        EXPECT_EQ(error.kind(), PictureError::Kind::TooLarge);
        EXPECT_EQ(error.problem(), c.problem);
        EXPECT_EQ(error.file(), "picture.bmp");
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BmpTooLarge,
                         ::testing::Values(SizeLimitCase{3000000, 2000000, "Picture is too large (3000000 x 2000000)"},
                                           SizeLimitCase{1, INT_MIN, "Picture is too large (1 x 2147483648)"},
                                           SizeLimitCase{INT_MAX, 1, "Picture is too large (2147483647 x 1)"},
                                           SizeLimitCase{1000001, 1, "Picture is too large (1000001 x 1)"},
                                           SizeLimitCase{32769, -32769, "Picture is too large (32769 x 32769)"}));

TEST(BmpSize, LargePictureLoads) {
    // 8000 x 6000 at one bit a pixel, all rows index 1.
    BmpFixture fixture{.width = 8000, .height = 6000, .bitCount = 1, .palette = {kRed, kBlue}};
    fixture.pixels.assign(1000 * 6000, 0xFF);
    const Raster raster = Decode(fixture);
    ASSERT_EQ(raster.width(), 8000);
    ASSERT_EQ(raster.height(), 6000);
    EXPECT_EQ(raster.pixel(0, 0), kBlue);
    EXPECT_EQ(raster.pixel(7999, 5999), kBlue);
}

// ---------------------------------------------------------------------------
// BMP Suite. Every file is listed with what the decoder makes of it. Decoded
// pictures are compared, red, green and blue only, with a reference picture
// read by Qt: the file itself where Qt reads it the same way, else the
// suite's own rendering in html/ or a file of the suite with the same
// picture in another layout.

enum class Outcome { Decoded, NotValid, TooLarge };

constexpr const char* kItself = "";
constexpr const char* kNoReference = nullptr;

struct SuiteCase {
    const char* file;
    Outcome outcome = Outcome::Decoded;
    const char* reference = kItself;
    // Qt widens narrow channels by shifting alone, so white comes out as 248;
    // the suite renders them scaled exactly, which bit replication meets
    // within 1. Wide channels keep their top 8 bits: also within 1.
    int tolerance = 0;
    // The suite renders pixels that RLE data skips as transparent; here they
    // stay white. Elsewhere transparent reference pixels are not compared,
    // since alpha is ignored and the picture is drawn opaque.
    bool clearIsWhite = false;
};

const SuiteCase kSuite[] = {
    // g/: must be supported.
    {"g/pal1.bmp"},
    {"g/pal1bg.bmp"},
    {"g/pal1wb.bmp"},
    {"g/pal4.bmp"},
    {"g/pal4gs.bmp"},
    {"g/pal4rle.bmp"},
    {"g/pal8-0.bmp"},
    {"g/pal8.bmp"},
    {"g/pal8gs.bmp"},
    {"g/pal8nonsquare.bmp"},
    {"g/pal8os2.bmp"},
    {"g/pal8rle.bmp"},
    {"g/pal8topdown.bmp"},
    {"g/pal8v4.bmp"},
    {"g/pal8v5.bmp"},
    {"g/pal8w124.bmp"},
    {"g/pal8w125.bmp"},
    {"g/pal8w126.bmp"},
    {"g/rgb16-565.bmp", Outcome::Decoded, "html/rgb16-565.png", 1},
    {"g/rgb16-565pal.bmp", Outcome::Decoded, "html/rgb16-565.png", 1},
    {"g/rgb16.bmp", Outcome::Decoded, "html/rgb16.png", 1},
    {"g/rgb16bfdef.bmp", Outcome::Decoded, "html/rgb16.png", 1},
    {"g/rgb24.bmp"},
    {"g/rgb24pal.bmp"},
    {"g/rgb32.bmp"},
    {"g/rgb32bf.bmp"},
    {"g/rgb32bfdef.bmp"},

    // q/: questionable; either outcome would do, this is what we do.
    {"q/pal1huffmsb.bmp", Outcome::NotValid},
    {"q/pal1p1.bmp"},
    {"q/pal2.bmp", Outcome::Decoded, "html/pal2.png"},  // Qt reads no 2-bit BMP
    {"q/pal2color.bmp", Outcome::Decoded, "html/pal2color.png"},
    {"q/pal4rlecut.bmp", Outcome::Decoded, "html/pal4rlecut.png", 0, true},
    {"q/pal4rletrns.bmp", Outcome::Decoded, "html/pal4rletrns.png", 0, true},
    {"q/pal8offs.bmp"},
    {"q/pal8os2-hs.bmp"},
    {"q/pal8os2-sz.bmp"},
    {"q/pal8os2sp.bmp", Outcome::Decoded, "g/pal8.bmp"},     // Qt reads a full table, then the pixels after it
    {"q/pal8os2v2-16.bmp", Outcome::Decoded, "g/pal8.bmp"},  // Qt reads no 16-byte OS/2 header
    {"q/pal8os2v2-40sz.bmp"},
    {"q/pal8os2v2-sz.bmp"},
    {"q/pal8os2v2.bmp"},
    {"q/pal8oversizepal.bmp", Outcome::Decoded, "g/pal8.bmp"},  // Qt refuses 300 colours
    {"q/pal8rlecut.bmp", Outcome::Decoded, "html/pal8rlecut.png", 0, true},
    {"q/pal8rletrns.bmp", Outcome::Decoded, "html/pal8rletrns.png", 0, true},
    {"q/rgb16-231.bmp", Outcome::Decoded, "html/rgb16-231.png", 1},
    {"q/rgb16-3103.bmp", Outcome::Decoded, "html/rgb16-3103.png", 1},
    {"q/rgb16faketrns.bmp", Outcome::Decoded, "html/rgb16faketrns.png", 1},
    {"q/rgb24jpeg.bmp", Outcome::NotValid},
    {"q/rgb24largepal.bmp"},
    {"q/rgb24lprof.bmp"},
    {"q/rgb24png.bmp", Outcome::NotValid},
    {"q/rgb24prof.bmp"},
    {"q/rgb24prof2.bmp"},  // colour profiles are not applied
    {"q/rgb24rle24.bmp", Outcome::NotValid},
    {"q/rgb32-111110.bmp", Outcome::Decoded, "g/rgb24.bmp", 1},  // Qt misreads 11-bit channels
    {"q/rgb32-7187.bmp", Outcome::Decoded, "html/rgb32-7187.png", 1},
    {"q/rgb32-xbgr.bmp"},
    {"q/rgb32fakealpha.bmp"},
    {"q/rgb32h52.bmp", Outcome::Decoded, "g/rgb32bf.bmp"},  // Qt reads no 52-byte header
    {"q/rgba16-1924.bmp", Outcome::Decoded, "html/rgba16-1924.png", 1},
    {"q/rgba16-4444.bmp", Outcome::Decoded, "html/rgba16-4444.png", 1},
    {"q/rgba16-5551.bmp", Outcome::Decoded, "html/rgba16-5551.png", 1},
    {"q/rgba32-1.bmp"},
    {"q/rgba32-2.bmp"},
    {"q/rgba32-1010102.bmp", Outcome::Decoded, "html/rgba32-1010102.png", 1},
    {"q/rgba32-61754.bmp", Outcome::Decoded, "html/rgba32-61754.png", 1},
    {"q/rgba32-81284.bmp", Outcome::Decoded, "html/rgba32-81284.png", 1},
    {"q/rgba32abf.bmp", Outcome::Decoded, "q/rgba32-1.bmp"},  // Qt reads no alpha bit fields
    {"q/rgba32h56.bmp", Outcome::Decoded, "q/rgba32-1.bmp"},  // nor a 56-byte header
    {"q/rgba64.bmp", Outcome::NotValid},

    // b/: bad; must do no harm.
    {"b/badbitcount.bmp", Outcome::NotValid},
    {"b/badbitssize.bmp"},  // its huge biSizeImage is cut to the file
    {"b/baddens1.bmp"},
    {"b/baddens2.bmp"},
    {"b/badfilesize.bmp"},
    {"b/badheadersize.bmp", Outcome::NotValid},
    {"b/badpalettesize.bmp", Outcome::Decoded, "g/pal8.bmp"},  // the table ends where the pixels start
    {"b/badplanes.bmp", Outcome::NotValid},
    {"b/badrle.bmp", Outcome::Decoded, kNoReference},
    {"b/badrle4.bmp", Outcome::Decoded, kNoReference},
    {"b/badrle4bis.bmp", Outcome::Decoded, kNoReference},
    {"b/badrle4ter.bmp", Outcome::Decoded, kNoReference},
    {"b/badrlebis.bmp", Outcome::Decoded, kNoReference},
    {"b/badrleter.bmp", Outcome::Decoded, kNoReference},
    {"b/badwidth.bmp", Outcome::NotValid},
    {"b/pal8badindex.bmp"},  // missing colours are black, in Qt too
    {"b/reallybig.bmp", Outcome::TooLarge},
    {"b/rgb16-880.bmp", Outcome::Decoded, "html/rgb16-880.png"},
    {"b/rletopdown.bmp"},  // read top row first like any top-down file
    {"b/shortfile.bmp", Outcome::Decoded, kNoReference},

    // x/: a related format.
    {"x/ba-bm.bmp", Outcome::NotValid},
};

const std::filesystem::path kSuiteDir = std::filesystem::path(QUIB_CORPUS_DIR) / "bmp" / "bmpsuite";

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Near(int ours, int theirs, int tolerance) {
    return std::abs(ours - theirs) <= tolerance;
}

class BmpSuite : public ::testing::TestWithParam<SuiteCase> {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(kSuiteDir)) GTEST_SKIP() << "no BMP Suite at " << kSuiteDir;
    }
};

TEST_P(BmpSuite, DecodesAsListed) {
    const SuiteCase& c = GetParam();
    const std::vector<std::uint8_t> file = ReadFile(kSuiteDir / c.file);
    ASSERT_FALSE(file.empty());
    if (c.outcome != Outcome::Decoded) {
        try {
            DecodeWhole(file, c.file);
            FAIL() << "decoded";
        } catch (const PictureError& error) {
            EXPECT_EQ(error.kind() == PictureError::Kind::TooLarge, c.outcome == Outcome::TooLarge) << error.problem();
            EXPECT_EQ(error.file(), c.file);
        }
        return;
    }
    const Raster ours = DecodeWhole(file, c.file);
    if (c.reference == kNoReference) return;

    if (!test::QtReference::Available()) GTEST_SKIP() << "built without Qt: decoded, not compared";
    const std::filesystem::path referencePath = kSuiteDir / (*c.reference ? c.reference : c.file);
    const test::QtReference reference = test::QtReference::Read(referencePath);
    ASSERT_TRUE(reference.loaded()) << "Qt cannot read " << referencePath;
    ASSERT_EQ(ours.width(), reference.width);
    ASSERT_EQ(ours.height(), reference.height);
    int mismatches = 0;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * reference.width + x;
            const Rgb theirs = reference.colors[at];
            const Rgb mine = ours.pixel(x, y);
            bool same = true;
            if (reference.alpha[at] == 0) {
                same = !c.clearIsWhite || mine == kWhite;
            } else {
                for (int shift : {0, 8, 16})
                    same = same && Near(static_cast<int>(mine >> shift & 0xFF),
                                        static_cast<int>(theirs >> shift & 0xFF), c.tolerance);
            }
            if (!same && ++mismatches <= 3) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): ours " << std::hex << mine << ", reference "
                              << theirs << " alpha " << std::dec << static_cast<int>(reference.alpha[at]);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

std::string SuiteCaseName(const ::testing::TestParamInfo<SuiteCase>& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.size() - 4);
    std::replace_if(
        name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, BmpSuite, ::testing::ValuesIn(kSuite), SuiteCaseName);

TEST(BmpSuiteList, CoversEveryFileOfTheSuite) {
    if (!std::filesystem::is_directory(kSuiteDir)) GTEST_SKIP() << "no BMP Suite at " << kSuiteDir;
    std::set<std::string> listed;
    for (const SuiteCase& c : kSuite) listed.insert(c.file);
    std::set<std::string> present;
    for (const char* folder : {"g", "q", "b", "x"}) {
        for (const auto& entry : std::filesystem::directory_iterator(kSuiteDir / folder)) {
            present.insert(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    EXPECT_EQ(listed, present);
}

}  // namespace
}  // namespace quib
