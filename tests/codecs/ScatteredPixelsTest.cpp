// Interlaced PNG and GIF files and run-length BMP files hand their pixels to
// a sink that takes them scattered as they are decoded, instead of holding
// the window: every pixel of the window once, the same pixels as gathered
// into rows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codecs/BmpDecoder.h"
#include "codecs/GifDecoder.h"
#include "codecs/PngDecoder.h"
#include "platform/PictureError.h"
#include "support/BmpFixture.h"
#include "support/Corpus.h"
#include "support/GifFixture.h"
#include "support/PngFixture.h"
#include "support/RowCollector.h"

namespace quib {
namespace {

using test::Delivery;

constexpr Rgb kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kGrey = 0x808080, kBlack = 0;

using Decoder = void (*)(std::span<const std::uint8_t>, std::string_view, RowSink&);

void DecodeBmpFile(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink) {
    DecodeBmp(file, name, sink);
}

// The picture, or the kind of error that refused it.
struct Outcome {
    std::optional<test::CollectedPicture> picture;
    std::optional<PictureError::Kind> refused;
};

// Only PictureError is caught, so any other exception escapes and fails the test; exactly one of
// the two fields is set in the result.
Outcome Decode(Decoder decode, std::span<const std::uint8_t> file, std::optional<RowWindow> window, Delivery delivery) {
    try {
        return {test::Collect(decode, file, "picture", window, delivery), {}};
    } catch (const PictureError& error) {
        return {{}, error.kind()};
    }
}

// Decodes both ways and compares; true when the pixels came scattered.
bool ExpectScatteredAsGathered(Decoder decode, std::span<const std::uint8_t> file,
                               std::optional<RowWindow> window = {}) {
    // The Rows pass is the baseline, because there the decoder must gather every pixel into rows;
    // the RowsOrScattered pass lets the decoder choose how to deliver.
    const Outcome gathered = Decode(decode, file, window, Delivery::Rows);
    const Outcome scattered = Decode(decode, file, window, Delivery::RowsOrScattered);
    // Both passes must agree on refusal, including both being empty when neither refused.
    EXPECT_EQ(gathered.refused, scattered.refused);
    // A refused file earns no credit for scattering; a mismatch in refusal has already been
    // reported just above.
    if (!gathered.picture || !scattered.picture) return false;
    const test::CollectedPicture& rows = *gathered.picture;
    const test::CollectedPicture& parts = *scattered.picture;
    EXPECT_EQ(rows.width, parts.width);
    EXPECT_EQ(rows.height, parts.height);
    EXPECT_EQ(rows.frames.size(), parts.frames.size());
    bool anyScattered = false;
    // The bound is the smaller frame count, so differing counts, already flagged on the line
    // before, cannot index past either vector.
    for (std::size_t i = 0; i < std::min(rows.frames.size(), parts.frames.size()); ++i) {
        // A frame from the gathered pass that reports itself scattered means the decoder ignored
        // Delivery::Rows.
        EXPECT_FALSE(rows.frames[i].scattered);
        EXPECT_TRUE(rows.frames[i].picture.pixels == parts.frames[i].picture.pixels) << "frame " << i;
        EXPECT_EQ(rows.frames[i].picture.drawn, parts.frames[i].picture.drawn) << "frame " << i;
        // A single scattered frame is enough for the file to count.
        anyScattered = anyScattered || parts.frames[i].scattered;
    }
    return anyScattered;
}

// Each fixture and corpus file is decoded twice: once with no window and once with a window over
// part of the frame, as the trace label in the test body says.
const std::vector<std::optional<RowWindow>> kWindows = {std::nullopt, RowWindow{2, 1, 5, 9}};

// Each case bundles a test name, the decoder to call and the file bytes built once at
// instantiation.
struct FixtureCase {
    const char* name;
    Decoder decode;
    std::vector<std::uint8_t> file;
};

class ScatteredPixels : public ::testing::TestWithParam<FixtureCase> {};

// EXPECT_TRUE makes each fixture prove that it really came scattered in both passes, not only that
// the pixels matched.
TEST_P(ScatteredPixels, ComeOnceEachAsTheyWouldGathered) {
    for (const auto& window : kWindows) {
        SCOPED_TRACE(window ? "part of the frame" : "whole frame");
        EXPECT_TRUE(ExpectScatteredAsGathered(GetParam().decode, GetParam().file, window));
    }
}

// The bit count follows the compression: 1 gives 8 bits per pixel and any other value gives 4. The
// width is always 7 and the palette has four colours. A negative height makes the top-down case,
// as the instance names show.
std::vector<std::uint8_t> RunLengthBmp(std::uint32_t compression, std::int32_t height,
                                       std::vector<std::uint8_t> codes) {
    return test::BmpFixture{.width = 7,
                            .height = height,
                            .bitCount = static_cast<std::uint16_t>(compression == 1 ? 8 : 4),
                            .compression = compression,
                            .palette = {kRed, kGreen, kBlue, kGrey},
                            .pixels = std::move(codes)}
        .bytes();
}

// Runs, literals, an early end of line, a delta across rows and past the
// window, and data that ends before the last row.
const std::vector<std::uint8_t> kRle8Codes = {0x03, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x01, 0x02, 0x03,
                                              0x02, 0x02, 0x00, 0x02, 0x01, 0x03, 0x05, 0x03, 0x00, 0x00,
                                              0x07, 0x02, 0x00, 0x02, 0x00, 0x02, 0x01, 0x01};
// This is the 4-bit code stream, used only with compression 2.
const std::vector<std::uint8_t> kRle4Codes = {0x05, 0x12, 0x00, 0x00, 0x00, 0x03, 0x31, 0x20,
                                              0x00, 0x02, 0x02, 0x04, 0x03, 0x23, 0x00, 0x01};

// The picture has width*height*3 samples, for example 13*11*3 = 429, each equal to (i*37)%251, so
// the values vary across 0..250. The key's first sample is (3*37)%251 = 111, the same value as
// sample index 3.
std::vector<std::uint8_t> InterlacedPng(int width, int height, bool keyed) {
    test::PngFixture png;
    png.width = width;
    png.height = height;
    png.interlaced = true;
    for (int i = 0; i < width * height * 3; ++i) png.samples.push_back(static_cast<std::uint16_t>((i * 37) % 251));
    if (keyed) png.withKey({static_cast<std::uint16_t>((3 * 37) % 251), 0, 0});
    return png.bytes();
}

// The image sits at (1,1) and is 7x11 on a 9x12 screen, so its bottom edge reaches the screen's
// last row. The indices i*7%4 cycle through 0, 3, 2, 1, so the transparent index 2 occurs. Two
// identical interlaced frames test a multi-frame delivery.
std::vector<std::uint8_t> InterlacedGif() {
    test::GifFixture gif;
    gif.width = 9;
    gif.height = 12;
    gif.globalTable = {kRed, kGreen, kBlue, kBlack};
    test::GifFixture::Image image;
    image.left = 1;
    image.top = 1;
    image.width = 7;
    image.height = 11;
    image.interlaced = true;
    image.transparentIndex = 2;
    for (int i = 0; i < image.width * image.height; ++i) image.pixels.push_back(static_cast<std::uint8_t>(i * 7 % 4));
    gif.images = {image, image};
    return gif.bytes();
}

// The 9x3 PNG leaves an Adam7 pass with no rows, because the third pass starts at row 4. The
// lambda turns each case's name into the test name.
INSTANTIATE_TEST_SUITE_P(Fixtures, ScatteredPixels,
                         ::testing::Values(FixtureCase{"Rle8BottomUp", DecodeBmpFile, RunLengthBmp(1, 10, kRle8Codes)},
                                           FixtureCase{"Rle8TopDown", DecodeBmpFile, RunLengthBmp(1, -10, kRle8Codes)},
                                           FixtureCase{"Rle4BottomUp", DecodeBmpFile, RunLengthBmp(2, 10, kRle4Codes)},
                                           FixtureCase{"InterlacedPng", DecodePng, InterlacedPng(13, 11, false)},
                                           FixtureCase{"InterlacedPngWithKey", DecodePng, InterlacedPng(13, 11, true)},
                                           FixtureCase{"InterlacedPngOfEmptyPasses", DecodePng,
                                                       InterlacedPng(9, 3, false)},
                                           FixtureCase{"InterlacedGifPair", DecodeGif, InterlacedGif()}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every file of the conformance suites, damaged ones included, gives the
// same pixels (or the same refusal) both ways.
struct CorpusCase {
    const char* folder;
    const char* extension;
    Decoder decode;
    int leastScattered;  // files that must have come scattered
};

class ScatteredCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(ScatteredCorpus, GivesWhatGatheringGives) {
    const CorpusCase& c = GetParam();
    // A missing corpus skips the test instead of failing it.
    const auto files = test::CorpusFiles(c.folder, c.extension);
    if (files.empty()) GTEST_SKIP() << "no corpus at " << test::CorpusDir();
    int scattered = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const auto bytes = test::ReadFileBytes(path);
        for (const auto& window : kWindows)
            if (ExpectScatteredAsGathered(c.decode, bytes, window) && !window) ++scattered;
    }
    EXPECT_GE(scattered, c.leastScattered);
}

INSTANTIATE_TEST_SUITE_P(Corpus, ScatteredCorpus,
                         ::testing::Values(CorpusCase{"bmp", ".bmp", DecodeBmpFile, 10},
                                           CorpusCase{"png", ".png", DecodePng, 30},
                                           CorpusCase{"gif", ".gif", DecodeGif, 5}),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace quib
