/*
 * Tests DecodePng by building small PNG files with PngFixture, decoding them through test::Collect
 * into the single frame's DecodedPicture, and comparing its pixels and its drawn mask with what
 * each kind of file should give. Parameterised suites cover each colour type and bit depth,
 * interlaced against sequential rows, damaged files with the exact refusal text, and headers too
 * large to load. The corpus tests are skipped when there is no PNG corpus directory; they decode
 * whole folders and count the files, and compare against Qt's reader only when that reference is
 * available.
 */
#include "codecs/PngDecoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PictureError.h"
#include "support/Corpus.h"
#include "support/DecoderChecks.h"
#include "support/PngFixture.h"
#include "support/QtReference.h"
#include "support/RowCollector.h"
#include "zx/ZXColors.h"

namespace quib {
namespace {

using test::PixelsOf;

using test::PngFixture;

// Expected colour of a grey sample once widened to 8 bits; a 2-bit sample 1 widens by bit
// replication to 01010101, which is Grey(0x55).
constexpr Rgb Grey(std::uint8_t level) {
    return MakeRGB(level, level, level);
}

using test::DecodedPicture;

// The whole picture, as the decoder hands it on row by row.
DecodedPicture DecodeWhole(std::span<const std::uint8_t> file, std::string_view name) {
    test::CollectedPicture picture = test::Collect(DecodePng, file, name);
    // A PNG is one frame; at(0) throws std::out_of_range rather than reading past the end if no
    // frame was collected.
    EXPECT_EQ(picture.frames.size(), 1u);
    return std::move(picture.frames.at(0).picture);
}

// Every fixture is decoded under the same name, so only the bytes differ from case to case.
DecodedPicture Decode(const std::vector<std::uint8_t>& file) {
    return DecodeWhole(file, "fixture.png");
}

// The refusal text test::RefusalOf reports for the whole-picture decode; the name defaults to the
// one Decode uses.
std::string RefusalOf(const std::vector<std::uint8_t>& file, const std::string& name = "fixture.png") {
    return test::RefusalOf(DecodeWhole, file, name);
}

// --- What each kind of PNG decodes to -------------------------------------

struct DecodeCase {
    const char* name;
    PngFixture png;
    std::vector<Rgb> pixels;          // one row
    // Otherwise one entry per pixel in row order, 1 where drawn and 0 where the key colour
    // matched.
    std::vector<std::uint8_t> drawn;  // empty: every pixel drawn
};

class PngSamples : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PngSamples, DecodeToStoredColorsAndKeyedTransparency) {
    const DecodeCase& c = GetParam();
    const DecodedPicture picture = Decode(c.png.bytes());
    ASSERT_EQ(picture.pixels.width(), c.png.width);
    ASSERT_EQ(picture.pixels.height(), 1);
    EXPECT_EQ(PixelsOf(picture.pixels), c.pixels);
    EXPECT_EQ(picture.drawn, c.drawn);
}

// Palette entries and the colours expected back from them.
const Rgb kRed = MakeRGB(255, 0, 0);
const Rgb kGreen = MakeRGB(0, 255, 0);
const Rgb kBlue = MakeRGB(0, 0, 255);

// Each test is named after its case. RgbSixteenBit shows truncation rather than rounding: 0x12FF,
// 0x3480, 0x5601 give 0x12, 0x34, 0x56, although 0x3480 would round to 0x35. In
// PaletteIndexPastTheEndIsBlack, indices 2 and 3 fall past a two-entry palette and give 0.
// GreyKeySixteenBit keys 0x8001, so 0x8000 stays drawn even though both show as 0x80, and
// GreyKeyTwoBit matches the raw sample 1 before it widens to 0x55.
INSTANTIATE_TEST_SUITE_P(
    Png, PngSamples,
    ::testing::Values(
        // Bit depths: low-depth grey widens by bit replication, 16 bits keep their high byte.
        DecodeCase{"GreyOneBit", PngFixture::Row(0, 1, {0, 1}), {Grey(0), Grey(255)}, {}},
        DecodeCase{
            "GreyTwoBit", PngFixture::Row(0, 2, {0, 1, 2, 3}), {Grey(0), Grey(0x55), Grey(0xAA), Grey(0xFF)}, {}},
        DecodeCase{
            "GreyFourBit", PngFixture::Row(0, 4, {0, 1, 7, 15}), {Grey(0), Grey(0x11), Grey(0x77), Grey(0xFF)}, {}},
        DecodeCase{"GreyEightBit", PngFixture::Row(0, 8, {0, 128, 255}), {Grey(0), Grey(128), Grey(255)}, {}},
        DecodeCase{"GreySixteenBit",
                   PngFixture::Row(0, 16, {0, 0x12FF, 0xFF00, 0xFFFF}),
                   {Grey(0), Grey(0x12), Grey(0xFF), Grey(0xFF)},
                   {}},
        DecodeCase{"RgbSixteenBit", PngFixture::Row(2, 16, {0x12FF, 0x3480, 0x5601}), {MakeRGB(0x12, 0x34, 0x56)}, {}},
        DecodeCase{"PaletteTwoBit",
                   PngFixture::Row(3, 2, {2, 0, 1}).withPalette({kRed, kGreen, kBlue}),
                   {kBlue, kRed, kGreen},
                   {}},
        DecodeCase{"PaletteIndexPastTheEndIsBlack",
                   PngFixture::Row(3, 2, {0, 1, 2, 3}).withPalette({kRed, kGreen}),
                   {kRed, kGreen, 0, 0},
                   {}},
        // gAMA leaves the stored values alone.
        DecodeCase{"RgbWithGammaOfTwoPointTwo",
                   PngFixture::Row(2, 8, {10, 128, 250, 1, 2, 3}).withGamma(1 / 2.2),
                   {MakeRGB(10, 128, 250), MakeRGB(1, 2, 3)},
                   {}},
        DecodeCase{
            "RgbWithGammaOfOne", PngFixture::Row(2, 8, {10, 128, 250}).withGamma(1.0), {MakeRGB(10, 128, 250)}, {}},
        // Alpha channels are dropped: pixels keep their stored colours and are all drawn.
        DecodeCase{"RgbaUnderZeroAlpha",
                   PngFixture::Row(6, 8, {0, 0, 0, 0, 200, 100, 50, 0, 10, 20, 30, 255}),
                   {MakeRGB(0, 0, 0), MakeRGB(200, 100, 50), MakeRGB(10, 20, 30)},
                   {}},
        DecodeCase{
            "RgbaSixteenBit", PngFixture::Row(6, 16, {0x12FF, 0x3480, 0x5601, 0}), {MakeRGB(0x12, 0x34, 0x56)}, {}},
        DecodeCase{"GreyAlpha", PngFixture::Row(4, 8, {77, 0, 200, 128}), {Grey(77), Grey(200)}, {}},
        DecodeCase{"GreyAlphaSixteenBit", PngFixture::Row(4, 16, {0xABCD, 0}), {Grey(0xAB)}, {}},
        // A palette's tRNS is ignored.
        DecodeCase{"PaletteWithTrns",
                   PngFixture::Row(3, 8, {0, 1, 2}).withPalette({kRed, kGreen, kBlue}, {0, 128}),
                   {kRed, kGreen, kBlue},
                   {}},
        // A grey or RGB tRNS colour leaves its pixels undrawn, matched on the whole stored sample.
        DecodeCase{"GreyKey", PngFixture::Row(0, 8, {100, 101}).withKey({100, 0, 0}), {Grey(100), Grey(101)}, {0, 1}},
        DecodeCase{"GreyKeyOneBit", PngFixture::Row(0, 1, {0, 1}).withKey({0, 0, 0}), {Grey(0), Grey(255)}, {0, 1}},
        DecodeCase{"GreyKeyTwoBit",
                   PngFixture::Row(0, 2, {1, 2, 1}).withKey({1, 0, 0}),
                   {Grey(0x55), Grey(0xAA), Grey(0x55)},
                   {0, 1, 0}},
        DecodeCase{"GreyKeySixteenBit",
                   PngFixture::Row(0, 16, {0x8001, 0x8000}).withKey({0x8001, 0, 0}),
                   {Grey(0x80), Grey(0x80)},
                   {0, 1}},
        DecodeCase{"RgbKey",
                   PngFixture::Row(2, 8, {1, 2, 3, 1, 2, 4, 3, 2, 1}).withKey({1, 2, 3}),
                   {MakeRGB(1, 2, 3), MakeRGB(1, 2, 4), MakeRGB(3, 2, 1)},
                   {0, 1, 1}},
        DecodeCase{
            "RgbKeySixteenBit",
            PngFixture::Row(2, 16, {0x1234, 0x5678, 0x9ABC, 0x1235, 0x5678, 0x9ABC}).withKey({0x1234, 0x5678, 0x9ABC}),
            {MakeRGB(0x12, 0x56, 0x9A), MakeRGB(0x12, 0x56, 0x9A)},
            {0, 1}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// --- Interlacing ----------------------------------------------------------

struct Format {
    const char* name;
    // The PNG colour type code: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA.
    int colorType;
    int bitDepth;
    bool keyed;
};

class PngInterlace : public ::testing::TestWithParam<Format> {};

// Adam7 leaves passes empty below 8 x 8 and splits rows and columns unevenly
// above, so several sizes are tried, each with scattered sample values.
TEST_P(PngInterlace, GivesTheSamePictureAsSequentialRows) {
    const Format& format = GetParam();
    // Sizes below, at and above the 8 x 8 Adam7 tile, including odd sizes that split unevenly.
    const std::vector<std::pair<int, int>> sizes{{1, 1}, {2, 3}, {5, 5}, {8, 8}, {13, 11}, {33, 17}};
    // A fixed seed makes every run draw the same samples; it keeps advancing across sizes, so each
    // size gets different data.
    std::uint32_t seed = 12345;
    for (const auto& [width, height] : sizes) {
        PngFixture png;
        png.width = width;
        png.height = height;
        png.colorType = format.colorType;
        png.bitDepth = format.bitDepth;
        // The largest sample at this depth, e.g. 15 for 4 bits or 65535 for 16.
        const int maximum = (1 << format.bitDepth) - 1;
        // Samples for the whole picture, with Channels giving samples per pixel; e.g. 13 x 11 RGB
        // needs 429.
        const std::size_t count = static_cast<std::size_t>(width) * height * PngFixture::Channels(format.colorType);
        for (std::size_t i = 0; i < count; ++i) {
            // Linear congruential step; uint32_t arithmetic wraps modulo 2^32, so overflow is well
            // defined.
            seed = seed * 1103515245 + 12345;
            // Few distinct values, so the key colour turns up often.
            png.samples.push_back(static_cast<std::uint16_t>((seed >> 16) % 3 * maximum / 2));
        }
        // Four entries, so every 2-bit index is in range; the generated values 0, 1 and 3 pick
        // red, green and Grey(9).
        if (format.colorType == 3) png.palette = {kRed, kGreen, kBlue, Grey(9)};
        // The key is the first pixel's own samples, so at least that pixel is undrawn and drawn
        // cannot come out empty.
        if (format.keyed && format.colorType == 0) png.withKey({png.samples[0], 0, 0});
        if (format.keyed && format.colorType == 2) png.withKey({png.samples[0], png.samples[1], png.samples[2]});

        // The same fixture is encoded twice; only the interlace flag changes between the two
        // decodes.
        const DecodedPicture sequential = Decode(png.bytes());
        png.interlaced = true;
        const DecodedPicture interlaced = Decode(png.bytes());
        EXPECT_EQ(interlaced.pixels, sequential.pixels) << width << " x " << height;
        EXPECT_EQ(interlaced.drawn, sequential.drawn) << width << " x " << height;
        // The drawn mask exists exactly when a key colour was set.
        EXPECT_EQ(sequential.drawn.empty(), !format.keyed);
    }
}

// Covers depths 1, 2, 4, 8 and 16 and every colour type; keyed variants are only grey and RGB.
INSTANTIATE_TEST_SUITE_P(Png, PngInterlace,
                         ::testing::Values(Format{"GreyOneBit", 0, 1, false}, Format{"GreyFourBitKeyed", 0, 4, true},
                                           Format{"GreySixteenBitKeyed", 0, 16, true}, Format{"Rgb", 2, 8, false},
                                           Format{"RgbKeyed", 2, 8, true}, Format{"RgbSixteenBitKeyed", 2, 16, true},
                                           Format{"PaletteTwoBit", 3, 2, false}, Format{"GreyAlpha", 4, 8, false},
                                           Format{"Rgba", 6, 8, false}, Format{"RgbaSixteenBit", 6, 16, false}),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

// --- Damaged and unusable files -------------------------------------------

// A 4 x 4 grey picture whose image data is one IDAT chunk.
std::vector<std::uint8_t> SmallPng() {
    PngFixture png;
    png.width = 4;
    png.height = 4;
    png.colorType = 0;
    // Samples 0, 16, ..., 240, so each of the 16 pixels differs from the others.
    for (int i = 0; i < 16; ++i) png.samples.push_back(static_cast<std::uint16_t>(i * 16));
    return png.bytes();
}

// The first length bytes; length must not exceed file.size(), or the iterator runs past the end.
std::vector<std::uint8_t> Prefix(const std::vector<std::uint8_t>& file, std::size_t length) {
    return {file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)};
}

std::size_t ImageDataStart(const std::vector<std::uint8_t>& file) {
    // The offset is where the chunk starts; 8 skips its 4-byte length and 4-byte type to reach the
    // data.
    return PngFixture::ChunkOffset(file, "IDAT") + 8;
}

// IDAT holding a complete zlib stream of only the first `rows` filtered rows.
std::vector<std::uint8_t> WithRowsOfImageData(const std::vector<std::uint8_t>& file, int rows) {
    // Each of the 4-pixel rows takes 5 bytes, all zero (filter type 0, black samples); asking for
    // 2 of the 4 rows leaves the data short.
    const std::vector<std::uint8_t> filtered(static_cast<std::size_t>(rows) * 5, 0);  // filter byte + 4 samples
    // compressBound gives a buffer large enough for compress to hold any input of this size.
    std::vector<std::uint8_t> compressed(compressBound(filtered.size()));
    uLongf length = compressed.size();
    compress(compressed.data(), &length, filtered.data(), filtered.size());
    // compress sets length to the bytes it actually wrote.
    compressed.resize(length);
    return PngFixture::WithChunkData(file, "IDAT", compressed);
}

struct DamageCase {
    const char* name;
    // Captureless lambdas convert to this plain function pointer.
    std::vector<std::uint8_t> (*make)();
    std::string problem;
};

class DamagedPng : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedPng, IsRefusedWithLibpngsReason) {
    // The whole refusal text must match, including its "PNG: " prefix and libpng's wording.
    EXPECT_EQ(RefusalOf(GetParam().make()), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Png, DamagedPng,
    ::testing::Values(
        DamageCase{"EmptyFile", [] { return std::vector<std::uint8_t>{}; }, "PNG: unexpected end of file"},
        DamageCase{"NotAPng",
                   [] { return std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}; },
                   "PNG: Not a PNG file"},
        DamageCase{"SignatureOnly", [] { return Prefix(SmallPng(), 8); }, "PNG: unexpected end of file"},
        DamageCase{"CrcErrorInImageData",
                   [] {
                       auto file = SmallPng();
                       // The IEND chunk starts right after IDAT's 4-byte CRC, so one byte before
                       // it is the CRC's last byte; flipping bit 0x40 corrupts it.
                       file[PngFixture::ChunkOffset(file, "IEND") - 1] ^= 0x40;  // the IDAT's CRC ends there
                       return file;
                   },
                   "PNG: IDAT: CRC error"},
        // A file cut short inside its image data, and image data that ends
        // before the last row, are errors: never half a picture.
        DamageCase{"CutInsideImageData",
                   [] {
                       auto file = SmallPng();
                       // The file stops 5 bytes into the IDAT data, mid-stream.
                       return Prefix(file, ImageDataStart(file) + 5);
                   },
                   "PNG: unexpected end of file"},
        DamageCase{"ImageDataEndsEarly", [] { return WithRowsOfImageData(SmallPng(), 2); },
                   "PNG: Not enough image data"},
        DamageCase{"NoImageData",
                   [] {
                       auto file = SmallPng();
                       const std::size_t idat = PngFixture::ChunkOffset(file, "IDAT");
                       // Removes the whole IDAT chunk, from its start to where IEND starts, so
                       // IEND comes straight after the chunks before it.
                       file.erase(file.begin() + static_cast<std::ptrdiff_t>(idat),
                                  file.begin() + static_cast<std::ptrdiff_t>(PngFixture::ChunkOffset(file, "IEND")));
                       return file;
                   },
                   "PNG: IEND: out of place"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// With IEND cut off, the picture is still the same, so decoding finishes once the image data is
// read.
TEST(PngDecoder, ReadsNothingAfterTheImageData) {
    auto file = SmallPng();
    const DecodedPicture whole = Decode(file);
    const DecodedPicture withoutEnd = Decode(Prefix(file, PngFixture::ChunkOffset(file, "IEND")));
    EXPECT_EQ(withoutEnd.pixels, whole.pixels);
}

// --- Size limits ------------------------------------------------------------

std::vector<std::uint8_t> Header(std::uint32_t width, std::uint32_t height) {
    // The 13 bytes of IHDR data: width and height as big-endian 4-byte values (100000 becomes 00
    // 01 86 A0), then the five bytes below.
    std::vector<std::uint8_t> data;
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<std::uint8_t>(value >> shift));
    data.insert(data.end(), {8, 0, 0, 0, 0});  // 8-bit grey, no interlace
    return data;
}

class OversizedPng : public ::testing::TestWithParam<std::pair<std::uint32_t, std::uint32_t>> {};

// Refused from the header alone, before anything is allocated for the rows.
TEST_P(OversizedPng, IsRefusedWithItsSize) {
    const auto [width, height] = GetParam();
    // Only the header changes; the small picture's image data stays, so only the size check can
    // cause the refusal.
    const auto file = PngFixture::WithChunkData(SmallPng(), "IHDR", Header(width, height));
    // The message gives the size exactly as stated in the header.
    EXPECT_EQ(RefusalOf(file), "Picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
}

INSTANTIATE_TEST_SUITE_P(Png, OversizedPng,
                         ::testing::Values(std::pair<std::uint32_t, std::uint32_t>{100000, 100000},
                                           std::pair<std::uint32_t, std::uint32_t>{1000001, 1},
                                           std::pair<std::uint32_t, std::uint32_t>{1, 2147483647},
                                           std::pair<std::uint32_t, std::uint32_t>{32768, 32769}));

// 8000 x 6000 is 48 million pixels, which must still load; the far corner is checked so the whole
// picture is known to be there.
TEST(PngDecoder, LoadsALargeButReasonablePicture) {
    PngFixture png;
    png.width = 8000;
    png.height = 6000;
    png.colorType = 0;
    png.bitDepth = 1;
    const DecodedPicture picture = Decode(png.bytes());
    EXPECT_EQ(picture.pixels.width(), 8000);
    EXPECT_EQ(picture.pixels.height(), 6000);
    EXPECT_EQ(picture.pixels.pixel(7999, 5999), Grey(0));
}

// --- Conformance suites -----------------------------------------------------

bool IsCorruptPngSuiteFile(const std::filesystem::path& path) {
    // In the pngsuite folder, file names starting with 'x' mark the deliberately corrupted images.
    return path.filename().string().starts_with('x') && path.parent_path().filename() == "pngsuite";
}

bool IsInFolder(const std::filesystem::path& path, const std::string& folder) {
    return path.parent_path().filename() == folder;
}

// Grey and RGB images with a tRNS colour, as the header and chunk list say.
bool HasKeyColor(const std::vector<std::uint8_t>& file) {
    // Byte 25 is the colour type: 8 signature, 4 length, 4 "IHDR", 4 width, 4 height bytes come
    // first. -1 stands for a file too short to have it.
    const int colorType = file.size() > 25 ? file[25] : -1;
    // ChunkOffset returns an offset at or past the end when the chunk is absent.
    return (colorType == 0 || colorType == 2) && PngFixture::ChunkOffset(file, "tRNS") < file.size();
}

bool IsSixteenBit(const std::vector<std::uint8_t>& file) {
    // Byte 24 is the bit depth, right before the colour type.
    return file.size() > 24 && file[24] == 16;
}

// Qt's reader follows the same rules for colours (no gamma, no background;
// 16-bit samples are cut to their high byte here), so every pixel's colour
// must agree. Only keyed grey and RGB images have undrawn pixels, exactly
// where Qt sees alpha 0; Qt blanks the colour of those, so it is compared
// only where drawn.
void ExpectSameAsQt(const DecodedPicture& picture, const std::vector<std::uint8_t>& file,
                    const std::filesystem::path& path) {
    const test::QtReference reference = test::QtReference::Read(path);
    ASSERT_TRUE(reference.loaded());
    ASSERT_EQ(picture.pixels.width(), reference.width);
    ASSERT_EQ(picture.pixels.height(), reference.height);
    // The decoder must give a drawn mask exactly for the files with a key colour.
    ASSERT_EQ(picture.drawn.empty(), !HasKeyColor(file));
    const std::vector<Rgb> pixels = PixelsOf(picture.pixels);
    if (picture.drawn.empty()) {
        EXPECT_EQ(pixels, reference.colors);
        return;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Undrawn must line up exactly with Qt's alpha 0; colours are compared only where drawn.
        ASSERT_EQ(picture.drawn[i] != 0, reference.alpha[i] != 0) << "pixel " << i;
        if (picture.drawn[i]) {
            ASSERT_EQ(pixels[i], reference.colors[i]) << "pixel " << i;
        }
    }
}

class PngCorpus : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the corpus every test in this fixture is skipped, not failed.
        if (!std::filesystem::is_directory(test::CorpusDir() / "png")) GTEST_SKIP() << "no PNG corpus";
    }
};

TEST_F(PngCorpus, ValidFilesDecodeLikeQt) {
    int decoded = 0;
    for (const char* folder : {"png/pngsuite", "png/libpng/contrib/pngsuite", "png/libpng/contrib/testpngs"}) {
        for (const auto& path : test::CorpusFiles(folder, ".png")) {
            // Corrupt, crasher and bad-palette files have their own tests below.
            if (IsCorruptPngSuiteFile(path) || IsInFolder(path, "crashers") || IsInFolder(path, "badpal")) continue;
            SCOPED_TRACE(path.string());
            const auto file = test::ReadFileBytes(path);
            DecodedPicture picture;
            // A valid file must never be refused.
            ASSERT_NO_THROW(picture = DecodeWhole(file, path.string()));
            // Qt 6.4 reads a 16-bit image with a tRNS colour as if it had an
            // alpha channel (rows come out shifted); the fixtures cover those.
            if (test::QtReference::Available() && !(HasKeyColor(file) && IsSixteenBit(file)))
                ExpectSameAsQt(picture, file, path);
            ++decoded;
        }
    }
    // The expected counts per folder catch files that went missing or were skipped unnoticed.
    EXPECT_EQ(decoded, 162 + 60 + 107);
    // Skips after decoding, so a build without Qt still decodes every file but reports the
    // comparison as skipped.
    if (!test::QtReference::Available()) GTEST_SKIP() << "built without Qt: decoded, not compared";
}

// PngSuite's corrupted files (the bad IDAT CRC included) are all refused,
// each with a reason.
TEST_F(PngCorpus, CorruptPngSuiteFilesAreRefused) {
    int refused = 0;
    for (const auto& path : test::CorpusFiles("png/pngsuite", ".png")) {
        if (!IsCorruptPngSuiteFile(path)) continue;
        // RefusalKindOf gives no value when the file decodes, and the error kind when it is
        // refused.
        const auto kind = test::RefusalKindOf(DecodeWhole, test::ReadFileBytes(path));
        EXPECT_TRUE(kind == PictureError::Kind::Invalid || kind == PictureError::Kind::Truncated) << path;
        ++refused;
    }
    // Every corrupt file is counted, so 14 means each one was seen and refused.
    EXPECT_EQ(refused, 14);
}

// libpng's crash files are refused, bad CRC and Adler-32 included, except
// where libpng itself takes the damage for harmless.
TEST_F(PngCorpus, LibpngCrashFilesAreRefusedOrHarmless) {
    // Files expected to decode without a refusal.
    const std::vector<std::string> harmless{"empty_ancillary_chunks.png"};
    int refused = 0;
    for (const auto& path : test::CorpusFiles("png/libpng/contrib/testpngs/crashers", ".png")) {
        const bool isHarmless = std::find(harmless.begin(), harmless.end(), path.filename().string()) != harmless.end();
        const auto kind = test::RefusalKindOf(DecodeWhole, test::ReadFileBytes(path));
        if (isHarmless) {
            EXPECT_FALSE(kind) << path;
        } else {
            EXPECT_TRUE(kind == PictureError::Kind::Invalid || kind == PictureError::Kind::Truncated) << path;
        }
        // Counts only actual refusals; 22 checks that none of the other crash files slipped
        // through.
        refused += kind.has_value();
    }
    EXPECT_EQ(refused, 22);
}

// Pixels past the end of the palette: libpng only warns, and they come out
// black.
TEST_F(PngCorpus, PaletteIndicesPastTheEndDecode) {
    const auto files = test::CorpusFiles("png/libpng/contrib/testpngs/badpal", ".png");
    for (const auto& path : files) {
        const auto file = test::ReadFileBytes(path);
        EXPECT_NO_THROW(DecodeWhole(file, path.string())) << path;
    }
    // All nine files must be present, so an empty folder cannot pass.
    EXPECT_EQ(files.size(), 9u);
}

}  // namespace
}  // namespace quib
