/*
 * Drives DecodeGif through files built by GifFixture and through real corpora, and gathers each
 * frame via test::Collect. The fixtures pin down the decoder's rules. The first two images are
 * decoded, while later ones are only counted and used to widen the logical screen. A transparent
 * index leaves pixels undrawn, and indices that no table entry covers give black. Cut or foreign
 * data is refused with a stated kind or message. The corpus tests then check that every file
 * either decodes consistently or is refused, and that valid files match Qt's and pygif's reference
 * pixels where those are available.
 */
#include "codecs/GifDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PictureError.h"
#include "support/Corpus.h"
#include "support/DecoderChecks.h"
#include "support/GifFixture.h"
#include "support/QtReference.h"
#include "support/RowCollector.h"
#include "zx/ZXColors.h"

namespace quib {
namespace {

using test::PixelsOf;

using test::GifFixture;

const Rgb kRed = MakeRGB(255, 0, 0);
const Rgb kGreen = MakeRGB(0, 255, 0);
const Rgb kBlue = MakeRGB(0, 0, 255);
const Rgb kYellow = MakeRGB(255, 255, 0);
const Rgb kCyan = MakeRGB(0, 255, 255);
const Rgb kBlack = MakeRGB(0, 0, 0);

using test::DecodedPicture;
using GifPicture = test::CollectedPicture;
using GifImage = test::CollectedFrame;

// The whole of each frame, as the decoder hands them on row by row.
GifPicture DecodeWhole(std::span<const std::uint8_t> file, std::string_view name) {
    return test::Collect(DecodeGif, file, name);
}

GifPicture Decode(const std::vector<std::uint8_t>& file) {
    return DecodeWhole(file, "fixture.gif");
}

// The text of the decoder's refusal, which the parameterised cases below compare as a whole.
std::string RefusalOf(const std::vector<std::uint8_t>& file, const std::string& name = "fixture.gif") {
    return test::RefusalOf(DecodeWhole, file, name);
}

// Pixels are palette indices in row order; a full image needs width times height of them, and some
// tests shorten the list to damage the data.
GifFixture::Image MakeImage(int left, int top, int width, int height, std::vector<std::uint8_t> pixels) {
    GifFixture::Image image;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    return image;
}

// --- Images, tables and placement -------------------------------------------

TEST(GifDecoder, GivesTheFirstTwoImagesInTheColorsOfTheirOwnTables) {
    GifFixture gif;
    gif.width = 3;
    gif.height = 2;
    gif.globalTable = {kRed, kGreen, kBlue, kYellow};
    gif.images.push_back(MakeImage(0, 0, 3, 2, {0, 1, 2, 3, 2, 1}));
    gif.images.push_back(MakeImage(1, 1, 2, 1, {1, 0}));
    // The local table overrides the global one for this image alone: its indices 1 and 0 give cyan
    // and yellow, where the global table would give green and red.
    gif.images[1].localTable = {kYellow, kCyan};

    const GifPicture picture = Decode(gif.bytes());
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.frameCount, 2);
    ASSERT_EQ(picture.frames.size(), 2u);
    const GifImage& first = picture.frames[0];
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(first.picture.pixels.width(), 3);
    EXPECT_EQ(first.picture.pixels.height(), 2);
    EXPECT_EQ(PixelsOf(first.picture.pixels), (std::vector<Rgb>{kRed, kGreen, kBlue, kYellow, kBlue, kGreen}));
    EXPECT_TRUE(first.picture.fullyDrawn());
    const GifImage& second = picture.frames[1];
    EXPECT_EQ(second.left, 1);
    EXPECT_EQ(second.top, 1);
    EXPECT_EQ(PixelsOf(second.picture.pixels), (std::vector<Rgb>{kCyan, kYellow}));
    EXPECT_TRUE(second.picture.fullyDrawn());
}

// Later images are counted and widen the screen, but are not decoded.
TEST(GifDecoder, CountsEveryImageAndKeepsTheFirstTwo) {
    GifFixture gif;
    gif.width = 4;
    gif.height = 4;
    gif.globalTable = {kRed, kGreen};
    for (int i = 0; i < 5; ++i) gif.images.push_back(MakeImage(0, 0, 2, 2, {0, 1, 1, 0}));
    gif.images[2] = MakeImage(10, 20, 5, 4, std::vector<std::uint8_t>(20, 1));

    const GifPicture picture = Decode(gif.bytes());
    EXPECT_EQ(picture.frameCount, 5);
    EXPECT_EQ(picture.frames.size(), 2u);
    // The third image, at 10,20 and 5 by 4, gives 10 + 5 and 20 + 4: although it is never decoded,
    // it still widens the declared 4 by 4 screen to cover it.
    EXPECT_EQ(picture.width, 15);
    EXPECT_EQ(picture.height, 24);
}

// One image placed on a declared screen, with the screen size the decoder must report afterwards:
// the larger of each declared side and the image's far edge.
struct ScreenCase {
    int screenWidth, screenHeight;
    int left, top, width, height;
    int expectedWidth, expectedHeight;
};

class GifScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(GifScreen, CoversEveryImage) {
    const ScreenCase& c = GetParam();
    GifFixture gif;
    gif.width = c.screenWidth;
    gif.height = c.screenHeight;
    gif.globalTable = {kRed, kGreen};
    gif.images.push_back(MakeImage(c.left, c.top, c.width, c.height,
                                   std::vector<std::uint8_t>(static_cast<std::size_t>(c.width) * c.height, 1)));
    const GifPicture picture = Decode(gif.bytes());
    EXPECT_EQ(picture.width, c.expectedWidth);
    EXPECT_EQ(picture.height, c.expectedHeight);
    EXPECT_EQ(picture.frames[0].left, c.left);
    EXPECT_EQ(picture.frames[0].top, c.top);
}

// For example, an image at 3,1 of 4 by 5 on a 2 by 2 screen reaches 3 + 4 = 7 and 1 + 5 = 6. The
// last case keeps a 65535-square screen that no decode has to allocate.
INSTANTIATE_TEST_SUITE_P(Gif, GifScreen,
                         ::testing::Values(ScreenCase{10, 10, 1, 2, 3, 4, 10, 10},                // inside: unchanged
                                           ScreenCase{2, 2, 3, 1, 4, 5, 7, 6},                    // past both edges
                                           ScreenCase{8, 2, 0, 0, 3, 6, 8, 6},                    // taller only
                                           ScreenCase{0, 0, 0, 0, 2, 3, 2, 3},                    // no screen at all
                                           ScreenCase{65535, 65535, 0, 0, 1, 1, 65535, 65535}));  // never allocated

TEST(GifDecoder, UndoesInterlacing) {
    std::vector<Rgb> table;
    for (int i = 0; i < 16; ++i) table.push_back(MakeRGB(static_cast<std::uint8_t>(i * 16), 0, 0));
    // Heights below, at and just past multiples of 8 leave the later interlace passes empty or
    // only partly filled.
    for (int height : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 30}) {
        GifFixture gif;
        gif.globalTable = table;
        std::vector<std::uint8_t> pixels;
        // Every row holds index y % 16, so a row put back in the wrong place shows a different
        // shade of red.
        for (int y = 0; y < height; ++y) pixels.insert(pixels.end(), 3, static_cast<std::uint8_t>(y % 16));
        gif.images.push_back(MakeImage(0, 0, 3, height, pixels));
        gif.images[0].interlaced = true;

        const GifPicture picture = Decode(gif.bytes());
        const Raster& raster = picture.frames[0].picture.pixels;
        ASSERT_EQ(raster.height(), height);
        for (int y = 0; y < height; ++y) EXPECT_EQ(raster.pixel(2, y), table[static_cast<std::size_t>(y % 16)]) << y;
    }
}

// The transparent index leaves pixels undrawn, yet they keep its table
// colour; the control block belongs to the next image only.
TEST(GifDecoder, MarksPixelsOfTheTransparentIndexUndrawn) {
    GifFixture gif;
    gif.width = 2;
    gif.height = 2;
    gif.globalTable = {kRed, kGreen, kBlue, kYellow};
    gif.images.push_back(MakeImage(0, 0, 2, 2, {0, 1, 1, 2}));
    // Index 1 is transparent here, so of {0, 1, 1, 2} the middle two pixels are undrawn but still
    // read green.
    gif.images[0].transparentIndex = 1;
    gif.images.push_back(MakeImage(0, 0, 2, 2, {1, 1, 1, 1}));

    const GifPicture picture = Decode(gif.bytes());
    const DecodedPicture& first = picture.frames[0].picture;
    EXPECT_EQ(PixelsOf(first.pixels), (std::vector<Rgb>{kRed, kGreen, kGreen, kBlue}));
    EXPECT_EQ(first.drawn, (std::vector<std::uint8_t>{1, 0, 0, 1}));
    // All of the second image's pixels are index 1, but no control block precedes it, so none of
    // it is transparent.
    EXPECT_TRUE(picture.frames[1].picture.fullyDrawn());
}

// No table at all, and indices past the table's end, give black.
struct ColorCase {
    const char* name;
    std::vector<Rgb> globalTable;
    // The code size lets the image data hold indices that the table does not reach, such as 200
    // and 255 with a code size of 8.
    int codeSize;
    std::vector<std::uint8_t> pixels;
    std::vector<Rgb> expected;
};

class GifColors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(GifColors, FallBackToBlack) {
    const ColorCase& c = GetParam();
    GifFixture gif;
    gif.width = static_cast<int>(c.pixels.size());
    gif.globalTable = c.globalTable;
    gif.images.push_back(MakeImage(0, 0, gif.width, 1, c.pixels));
    gif.images[0].codeSize = c.codeSize;
    EXPECT_EQ(PixelsOf(Decode(gif.bytes()).frames[0].picture.pixels), c.expected);
}

// With four entries, index 3 is yellow while 4, 200 and 255 fall past the end; without a table,
// every index is black.
INSTANTIATE_TEST_SUITE_P(
    Gif, GifColors,
    ::testing::Values(
        ColorCase{"IndexPastTwoEntryTable", {kRed, kGreen}, 2, {0, 1, 2, 3}, {kRed, kGreen, kBlack, kBlack}},
        ColorCase{"IndexPastFourEntryTable",
                  {kRed, kGreen, kBlue, kYellow},
                  8,
                  {3, 4, 200, 255},
                  {kYellow, kBlack, kBlack, kBlack}},
        ColorCase{"NoTable", {}, 2, {0, 1, 2, 3}, {kBlack, kBlack, kBlack, kBlack}}),
    [](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

// An image of no pixels is kept, empty, in its place.
TEST(GifDecoder, KeepsAnEmptyImage) {
    GifFixture gif;
    gif.width = 4;
    gif.height = 4;
    gif.globalTable = {kRed, kGreen};
    // Zero width with a height of 3: the image has no pixels, yet it keeps its position 1,2 and is
    // still the first frame.
    gif.images.push_back(MakeImage(1, 2, 0, 3, {}));
    gif.images.push_back(MakeImage(0, 0, 1, 1, {1}));

    const GifPicture picture = Decode(gif.bytes());
    ASSERT_EQ(picture.frames.size(), 2u);
    EXPECT_TRUE(picture.frames[0].picture.pixels.empty());
    EXPECT_EQ(picture.frames[0].left, 1);
    EXPECT_EQ(picture.frames[0].top, 2);
    EXPECT_EQ(PixelsOf(picture.frames[1].picture.pixels), std::vector<Rgb>{kGreen});
}

// --- Damaged and unusable files ---------------------------------------------

GifFixture ThreeImages() {
    // Only the second image has a transparent index, so only it is preceded by a control block;
    // the cut test below relies on that single block.
    GifFixture gif;
    gif.width = 4;
    gif.height = 4;
    gif.globalTable = {kRed, kGreen, kBlue, kYellow};
    gif.images.push_back(MakeImage(0, 0, 4, 4, {0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0}));
    gif.images.push_back(MakeImage(1, 1, 2, 2, {1, 1, 1, 1}));
    gif.images[1].transparentIndex = 0;
    gif.images.push_back(MakeImage(0, 0, 3, 3, {2, 2, 2, 2, 2, 2, 2, 2, 2}));
    return gif;
}

// Cut anywhere, a file is refused as cut short, unless the cut falls
// between records after an image: then only the trailer is missing.
TEST(GifDecoder, RefusesEveryCutThatSplitsARecord) {
    GifFixture gif = ThreeImages();
    const std::vector<std::uint8_t> file = gif.bytes();
    // Without the trailer, each shorter fixture's bytes end exactly where that many images end in
    // the full file.
    gif.trailer = false;
    std::map<std::size_t, int> imagesBeforeCut;  // cuts between records
    while (!gif.images.empty()) {
        const int count = static_cast<int>(gif.images.size());
        const std::size_t end = gif.bytes().size();
        // A cut at this length holds count whole images and misses only the trailer.
        imagesBeforeCut[end] = count;
        const bool hasControlBlock = gif.images.back().transparentIndex.has_value();
        gif.images.pop_back();
        // The 8 bytes after the remaining images are the next image's graphic control extension. A
        // cut there ends between that block and its image, so it holds count - 1 images.
        if (hasControlBlock && count > 1) imagesBeforeCut[gif.bytes().size() + 8] = count - 1;
    }
    // With every image gone, only the header and global table remain: a cut there holds no image
    // and is refused as such, not as cut short.
    const std::size_t headerSize = gif.bytes().size();

    // The full file, trailer included, is never cut: the lengths stop one short of it.
    for (std::size_t length = 0; length < file.size(); ++length) {
        const std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        if (const auto complete = imagesBeforeCut.find(length); complete != imagesBeforeCut.end()) {
            EXPECT_EQ(Decode(cut).frameCount, complete->second) << length;
        } else if (length == headerSize) {
            EXPECT_EQ(test::RefusalKindOf(DecodeWhole, cut), PictureError::Kind::NoImage);
        } else {
            EXPECT_EQ(test::RefusalKindOf(DecodeWhole, cut), PictureError::Kind::Truncated) << length;
        }
    }
    // Three image ends, plus the one point between the second image's control block and its
    // descriptor.
    EXPECT_EQ(imagesBeforeCut.size(), 4u);
}

TEST(GifDecoder, IgnoresBytesAfterTheImagesThatStartNoRecord) {
    GifFixture gif = ThreeImages();
    gif.trailer = false;
    std::vector<std::uint8_t> file = gif.bytes();
    // 0x00 starts no image, extension or trailer, so the decoder ends with the three images read
    // instead of refusing the file.
    file.insert(file.end(), {0x00, 'G', 'I', 'F'});
    EXPECT_EQ(Decode(file).frameCount, 3);
}

// make builds the damaged file; problem is the exact text the refusal must carry.
struct RefusalCase {
    const char* name;
    std::vector<std::uint8_t> (*make)();
    std::string problem;
};

class RefusedGif : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedGif, SaysWhy) {
    EXPECT_EQ(RefusalOf(GetParam().make()), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Gif, RefusedGif,
                         ::testing::Values(RefusalCase{"NotAGif",
                                                       [] {
                                                           // Fourteen bytes that do not begin with a GIF
                                                           // signature.
                                                           return std::vector<std::uint8_t>{'B', 'M', 0, 0, 0, 0, 0,
                                                                                            0,   0,   0, 0, 0, 0, 0};
                                                       },
                                                       "GIF: Data is not in GIF format"},
                                           RefusalCase{"NoImage",
                                                       [] {
                                                           GifFixture gif;
                                                           gif.globalTable = {kRed, kGreen};
                                                           return gif.bytes();
                                                       },
                                                       "GIF file holds no image"},
                                           RefusalCase{"ImageDataEndsEarly",
                                                       [] {
                                                           GifFixture gif = ThreeImages();
                                                           // Image 0 needs 16 indices; with only 10, its data
                                                           // ends before the image is complete.
                                                           gif.images[0].pixels.resize(10);
                                                           return gif.bytes();
                                                       },
                                                       "GIF: Image EOF detected before image complete"},
                                           RefusalCase{"LzwCodeSizeBeyondEight",
                                                       [] {
                                                           GifFixture gif = ThreeImages();
                                                           // A code size of 9 is past what the decoder accepts,
                                                           // so the data counts as damaged.
                                                           gif.images[0].codeSize = 9;
                                                           return gif.bytes();
                                                       },
                                                       "GIF: damaged image data"},
                                           RefusalCase{"UnknownRecordBeforeAnyImage",
                                                       [] {
                                                           GifFixture gif;
                                                           gif.globalTable = {kRed, kGreen};
                                                           auto file = gif.bytes();
                                                           // The last byte, the trailer of a file with no
                                                           // image, becomes 0x00. An unknown record then comes
                                                           // before any image, and the refusal names the
                                                           // missing image rather than damage.
                                                           file.back() = 0x00;
                                                           return file;
                                                       },
                                                       "GIF file holds no image"},
                                           // Refused from the image descriptor, with no pixel data behind it.
                                           RefusalCase{"HugeImage",
                                                       [] {
                                                           GifFixture gif;
                                                           gif.globalTable = {kRed, kGreen};
                                                           gif.images.push_back(MakeImage(0, 0, 65535, 65535, {}));
                                                           return gif.bytes();
                                                       },
                                                       "Picture is too large (65535 x 65535)"},
                                           RefusalCase{"HugeSecondImage",
                                                       [] {
                                                           GifFixture gif = ThreeImages();
                                                           // The second image is one of the two that get
                                                           // decoded, so its size is checked and refused even
                                                           // though the first image is fine.
                                                           gif.images[1] = MakeImage(0, 0, 40000, 40000, {});
                                                           return gif.bytes();
                                                       },
                                                       "Picture is too large (40000 x 40000)"}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

// Only the first two images are allocated: a huge third one costs nothing.
TEST(GifDecoder, SkipsTheDataOfLaterImagesWhateverTheirSize) {
    GifFixture gif = ThreeImages();
    // As the third image, the same 65535 square that HugeImage refuses passes here, and it still
    // widens the screen.
    gif.images[2] = MakeImage(0, 0, 65535, 65535, {});
    const GifPicture picture = Decode(gif.bytes());
    EXPECT_EQ(picture.frameCount, 3);
    EXPECT_EQ(picture.width, 65535);
    EXPECT_EQ(picture.height, 65535);
}

// --- Conformance suites -----------------------------------------------------

class GifCorpus : public ::testing::Test {
protected:
    void SetUp() override {
        // Corpus tests are skipped, not failed, when the corpus folder is absent.
        if (!std::filesystem::is_directory(test::CorpusDir() / "gif")) GTEST_SKIP() << "no GIF corpus";
    }
};

// Every decoded picture must keep these rules: at least one image, and exactly the first two (or
// one) kept. Each kept image must lie inside the widened screen, and any image that is not fully
// drawn needs a drawn mask of one entry per pixel.
void ExpectConsistent(const GifPicture& picture) {
    EXPECT_GE(picture.frameCount, 1);
    EXPECT_EQ(picture.frames.size(), static_cast<std::size_t>(std::min(picture.frameCount, 2)));
    for (const GifImage& image : picture.frames) {
        EXPECT_LE(image.left + image.picture.pixels.width(), picture.width);
        EXPECT_LE(image.top + image.picture.pixels.height(), picture.height);
        if (!image.picture.fullyDrawn()) {
            EXPECT_EQ(image.picture.drawn.size(),
                      static_cast<std::size_t>(image.picture.pixels.width()) * image.picture.pixels.height());
        }
    }
}

// Every file, fuzzer output included, either decodes into a consistent
// picture or is refused with a reason; none crashes or hangs.
TEST_F(GifCorpus, EveryFileDecodesOrIsRefused) {
    int files = 0;
    for (const auto& path : test::CorpusFiles("gif", ".gif")) {
        SCOPED_TRACE(path.string());
        const auto file = test::ReadFileBytes(path);
        try {
            // A refusal is acceptable, but only with a reason; a crash or an escaping exception of
            // another type fails the run.
            ExpectConsistent(DecodeWhole(file, path.string()));
        } catch (const PictureError& error) {
            EXPECT_FALSE(error.problem().empty());
        }
        ++files;
    }
    // The total pins the corpus size, so a folder that lost or gained files fails here instead of
    // passing with fewer checks.
    EXPECT_EQ(files, 84 + 13 + 9 + 19 + 38 + 284);
}

// pygif files whose .conf lists no frame are broken by design; of the rest,
// these are refused on purpose.
const std::vector<std::string> kRefusedPygifFiles{
    "image-zero-width.gif", "image-zero-height.gif", "image-zero-size.gif",  // an image without any image data
    "max-codes.gif",                                                         // LZW code size 11; giflib allows 8
    "no-data.gif",                                                           // no image at all
};

// Reads key = value lines into keys prefixed by the last [section] seen, so frames under [config]
// becomes config.frames; lines before any section keep the bare key.
std::map<std::string, std::string> ReadConf(const std::filesystem::path& path) {
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        if (line.starts_with('[')) section = line.substr(1, line.find(']') - 1) + ".";
        const auto equals = line.find(" = ");
        if (equals != std::string::npos) values[section + line.substr(0, equals)] = line.substr(equals + 3);
    }
    return values;
}

bool PygifListsFrames(const std::filesystem::path& gif) {
    // A missing .conf file or frames key reads as empty through operator[], so such a file counts
    // as broken by design.
    return !ReadConf(std::filesystem::path(gif).replace_extension(".conf"))["config.frames"].empty();
}

// Four whole folders, one named libnsgif file, and the pygif files that list frames and are not
// refused on purpose.
std::vector<std::filesystem::path> ValidFiles() {
    std::vector<std::filesystem::path> files;
    for (const char* folder :
         {"gif/giflib", "gif/gif-test-suite", "gif/image-gif/tests/samples", "gif/image-gif/tests/regression"}) {
        const auto found = test::CorpusFiles(folder, ".gif");
        files.insert(files.end(), found.begin(), found.end());
    }
    files.push_back(test::CorpusDir() / "gif/libnsgif/test/data/waves.gif");
    for (const auto& path : test::CorpusFiles("gif/pygif", ".gif")) {
        const std::string name = path.filename().string();
        if (PygifListsFrames(path) &&
            std::find(kRefusedPygifFiles.begin(), kRefusedPygifFiles.end(), name) == kRefusedPygifFiles.end())
            files.push_back(path);
    }
    return files;
}

// Qt composes the first frame on the logical screen; where the first image
// lies and is fully drawn, its colours must be Qt's.
TEST_F(GifCorpus, ValidFilesDecodeLikeQt) {
    int compared = 0;
    const auto files = ValidFiles();
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        GifPicture picture;
        // Every file here is valid, so any refusal fails the test.
        ASSERT_NO_THROW(picture = DecodeWhole(test::ReadFileBytes(path), path.string()));
        ExpectConsistent(picture);
        const GifImage& first = picture.frames[0];
        // Only fully drawn, non-empty first images are compared, and only when Qt is built in.
        if (!first.picture.fullyDrawn() || first.picture.pixels.empty() || !test::QtReference::Available()) continue;
        const test::QtReference reference = test::QtReference::Read(path);
        ASSERT_TRUE(reference.loaded());
        const Raster& pixels = first.picture.pixels;
        // The decoder may widen the screen beyond Qt's picture, so pixels past Qt's width or
        // height are left out.
        for (int y = 0; y < pixels.height() && first.top + y < reference.height; ++y) {
            for (int x = 0; x < pixels.width() && first.left + x < reference.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(first.top + y) * reference.width + first.left + x;
                ASSERT_EQ(pixels.pixel(x, y), reference.colors[at]) << "pixel " << x << ", " << y;
            }
        }
        ++compared;
    }
    // The expected count is the found files less the ones refused on purpose, so any change to the
    // corpus fails here.
    EXPECT_EQ(files.size(), 9u + 13 + 12 + 3 + 1 + 75 - kRefusedPygifFiles.size());
    // Without Qt, the files are still decoded and checked above before the test is skipped.
    if (!test::QtReference::Available()) GTEST_SKIP() << "built without Qt: decoded, not compared";
    EXPECT_EQ(compared, 91);
}

// pygif's reference frames (8-bit RGBA on the logical screen) of one-image
// files show the image's colours, and alpha 0 where it is transparent.
TEST_F(GifCorpus, OneImageFilesMatchPygifReferences) {
    int compared = 0;
    for (const auto& path : ValidFiles()) {
        // Only files whose parent folder is test-suite are compared against their .conf
        // references.
        if (path.parent_path().filename() != "test-suite") continue;
        auto conf = ReadConf(std::filesystem::path(path).replace_extension(".conf"));
        // config.frames names the frame's section, and that section's pixels key names the raw
        // RGBA file; for example, frames = f0 reads f0.pixels.
        const std::string reference = conf[conf["config.frames"] + ".pixels"];
        const GifPicture picture = DecodeWhole(test::ReadFileBytes(path), path.string());
        // Files without a reference, or with more than one image, are skipped and not counted.
        if (reference.empty() || picture.frameCount != 1) continue;
        SCOPED_TRACE(path.string());
        const auto rgba = test::ReadFileBytes(path.parent_path() / reference);
        const int width = std::stoi(conf["config.width"]);
        const int height = std::stoi(conf["config.height"]);
        // Four bytes per pixel over the screen as declared.
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(width) * height * 4);

        const GifImage& image = picture.frames[0];
        const Raster& pixels = image.picture.pixels;
        // The references keep the screen as declared; the decoder widens it.
        for (int y = 0; y < pixels.height() && image.top + y < height; ++y) {
            for (int x = 0; x < pixels.width() && image.left + x < width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(image.top + y) * width + image.left + x) * 4;
                // A pixel counts as drawn when the picture is fully drawn or its mask entry, at y
                // * width + x within the image, is set; the reference marks the same with a
                // nonzero alpha.
                const bool drawn = image.picture.fullyDrawn() ||
                                   image.picture.drawn[static_cast<std::size_t>(y) * pixels.width() + x] != 0;
                ASSERT_EQ(drawn, rgba[at + 3] != 0) << "pixel " << x << ", " << y;
                if (drawn) {
                    ASSERT_EQ(pixels.pixel(x, y), MakeRGB(rgba[at], rgba[at + 1], rgba[at + 2]))
                        << "pixel " << x << ", " << y;
                }
            }
        }
        ++compared;
    }
    EXPECT_EQ(compared, 56);
}

}  // namespace
}  // namespace quib
