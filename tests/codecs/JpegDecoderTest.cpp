#include "codecs/JpegDecoder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "codecs/ExifOrientation.h"
#include "platform/MappedFile.h"
#include "platform/PictureError.h"
#include "support/DecoderChecks.h"
#include "support/JpegFixture.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"
#include "support/WindowSink.h"

namespace quib {
namespace {

using test::BlockColor;
using test::BlockPicture;
using test::JpegFixture;
using test::WindowSink;

Raster Decode(const std::vector<std::uint8_t>& file, std::optional<RowWindow> window = std::nullopt) {
    WindowSink sink(window);
    DecodeJpeg(file, "fixture.jpg", sink);
    return sink.pixels;
}

// A screen's worth of the picture, whatever its declared size.
void DecodeScreen(std::span<const std::uint8_t> bytes, std::string_view name) {
    WindowSink sink(RowWindow{0, 0, 256, 192});
    DecodeJpeg(bytes, name, sink);
}

std::string RefusalOf(const std::vector<std::uint8_t>& file) {
    return test::RefusalOf(DecodeScreen, file, "fixture.jpg");
}

std::optional<PictureError::Kind> RefusalKindOf(const std::vector<std::uint8_t>& file) {
    return test::RefusalKindOf(DecodeScreen, file);
}

bool Near(Rgb a, Rgb b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The middle pixel of every block (16 x 16, or smaller when the picture was
// shrunk), against the block's colour.
void ExpectBlocks(const Raster& decoded, int columns, int rows, int tolerance = 12, int size = 16) {
    ASSERT_EQ(decoded.width(), columns * size);
    ASSERT_EQ(decoded.height(), rows * size);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const Rgb got = decoded.pixel(column * size + size / 2, row * size + size / 2);
            EXPECT_TRUE(Near(got, BlockColor(column, row), tolerance))
                << "block " << column << ", " << row << ": " << std::hex << got << " for " << BlockColor(column, row);
        }
}

// --- Kinds of JPEG ----------------------------------------------------------

struct KindCase {
    const char* name;
    JpegFixture jpeg;
};

class JpegKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(JpegKinds, DecodeToTheirColors) {
    JpegFixture jpeg = GetParam().jpeg;
    jpeg.picture = BlockPicture(4, 3);
    ExpectBlocks(Decode(jpeg.bytes()), 4, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Jpeg, JpegKinds,
    ::testing::Values(KindCase{"Baseline", {}}, KindCase{"Progressive", {.progressive = true}},
                      KindCase{"RestartMarkers", {.restartRows = 1}},
                      KindCase{"ProgressiveWithRestartMarkers", {.progressive = true, .restartRows = 1}},
                      KindCase{"FullChroma", {.fullChroma = true}}, KindCase{"Cmyk", {.ink = JpegFixture::Ink::Cmyk}},
                      KindCase{"InvertedCmykOfAdobe", {.ink = JpegFixture::Ink::InvertedCmyk}},
                      KindCase{"ProgressiveCmyk", {.ink = JpegFixture::Ink::InvertedCmyk, .progressive = true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JpegDecoder, GreyscaleGivesGreys) {
    JpegFixture jpeg{.grey = true};
    jpeg.picture = Raster(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) jpeg.picture.setPixel(x, y, x < 16 ? 0x202020 : 0xD0D0D0);
    const Raster decoded = Decode(jpeg.bytes());
    EXPECT_TRUE(Near(decoded.pixel(8, 8), 0x202020, 2));
    EXPECT_TRUE(Near(decoded.pixel(24, 8), 0xD0D0D0, 2));
}

// --- EXIF orientation: each comes out the right way up ----------------------

// The stored picture that a camera holding `upright` turned by `tag` writes.
Raster StoredFor(const Raster& upright, int tag) {
    const Orientation turn = Orientation::FromExifTag(tag);
    const int width = turn.swapAxes ? upright.height() : upright.width();
    const int height = turn.swapAxes ? upright.width() : upright.height();
    Raster stored(width, height);
    for (int y = 0; y < upright.height(); ++y)
        for (int x = 0; x < upright.width(); ++x) {
            const int u = turn.swapAxes ? y : x;
            const int v = turn.swapAxes ? x : y;
            stored.setPixel(turn.mirrorX ? width - 1 - u : u, turn.mirrorY ? height - 1 - v : v, upright.pixel(x, y));
        }
    return stored;
}

class JpegOrientation : public ::testing::TestWithParam<int> {};

TEST_P(JpegOrientation, ComesOutUpright) {
    const Raster upright = BlockPicture(3, 2);
    JpegFixture jpeg{.orientationTag = GetParam()};
    jpeg.picture = StoredFor(upright, GetParam());
    ExpectBlocks(Decode(jpeg.bytes()), 3, 2);
}

INSTANTIATE_TEST_SUITE_P(Jpeg, JpegOrientation, ::testing::Range(1, 9));

// A sink that takes the picture shrunk while it is decoded.
class ShrinkingSink : public WindowSink {
public:
    explicit ShrinkingSink(int reduction) : reduction_(reduction) {}
    int acceptedReduction(const PictureShape& full) override {
        asked = full;
        return reduction_;
    }
    PictureShape asked;

private:
    int reduction_;
};

// Shrunk by 2, 4 or 8 while decoding, every orientation still comes out the
// right way up, the sink asked with the full upright size.
TEST_P(JpegOrientation, ShrinksWhileDecodingTheRightWayUp) {
    const Raster upright = BlockPicture(3, 2);
    JpegFixture jpeg{.orientationTag = GetParam()};
    jpeg.picture = StoredFor(upright, GetParam());
    for (const int reduction : {2, 4, 8}) {
        ShrinkingSink sink(reduction);
        DecodeJpeg(jpeg.bytes(), "fixture.jpg", sink);
        EXPECT_EQ(sink.asked.width, 48);
        EXPECT_EQ(sink.asked.height, 32);
        ExpectBlocks(sink.pixels, 3, 2, 16, 16 / reduction);
    }
}

// --- Segments: only the Exif segment and the profile are read ---------------

// The file with `count` APP1 segments of the largest size (XMP and the like,
// not Exif) right after its start, before its own segments.
std::vector<std::uint8_t> WithLargeSegmentsFirst(const std::vector<std::uint8_t>& file, int count) {
    std::vector<std::uint8_t> segment = {0xFF, 0xE1, 0xFF, 0xFF};
    for (const char c : std::string_view("http://ns.adobe.com/xap/1.0/\0", 29)) segment.push_back(c);
    segment.resize(2 + 0xFFFF, 'x');
    std::vector<std::uint8_t> bigger(file.begin(), file.begin() + 2);
    for (int i = 0; i < count; ++i) bigger.insert(bigger.end(), segment.begin(), segment.end());
    bigger.insert(bigger.end(), file.begin() + 2, file.end());
    return bigger;
}

// The memory this process may still take, at most: what it holds now and
// `more` bytes.
void LimitMemoryTo(std::size_t more) {
    std::ifstream status("/proc/self/status");
    std::size_t heldKib = 0;
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmData:")) heldKib = std::stoul(line.substr(7));
    const rlimit limit{heldKib * 1024 + more, RLIM_INFINITY};
    setrlimit(RLIMIT_DATA, &limit);
}

// Forty megabytes of segments in front of a turned picture's Exif segment
// decode within 16 MiB more than the process holds (libjpeg would keep
// every segment it was asked to save), and the picture still comes out the
// right way up. The file is mapped, as the program reads it: its pages are
// not memory the limit counts.
TEST(JpegSegments, LargeOnesAreSkippedUnkept) {
    JpegFixture jpeg{.orientationTag = 6};
    jpeg.picture = StoredFor(BlockPicture(3, 2), 6);
    const Raster upright = Decode(jpeg.bytes());
    const test::TempDir dir;
    const std::string path = dir / "segments.jpg";
    test::WriteBytes(path, WithLargeSegmentsFirst(jpeg.bytes(), 640));
    EXPECT_EXIT(
        {
            const MappedFile file(path);
            LimitMemoryTo(std::size_t{16} << 20);
            WindowSink sink;
            try {
                DecodeJpeg(file.bytes(), path, sink);
            } catch (const std::exception&) {
                std::_Exit(2);
            }
            std::_Exit(sink.pixels == upright ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// --- Only the window: the same pixels as the whole decode -------------------

struct WindowCase {
    int tag;
    RowWindow window;
};

class JpegWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(JpegWindow, MatchesTheWholePicture) {
    const auto [tag, window] = GetParam();
    JpegFixture jpeg{.orientationTag = tag};
    jpeg.picture = test::PhotoLikePicture(101, 75);  // not whole blocks; 4:2:0
    const std::vector<std::uint8_t> file = jpeg.bytes();
    const Raster whole = Decode(file);
    const Raster part = Decode(file, window);
    ASSERT_EQ(part.width(), std::min(window.right, whole.width()) - window.left);
    ASSERT_EQ(part.height(), std::min(window.bottom, whole.height()) - window.top);
    for (int y = window.top; y < window.top + part.height(); ++y)
        for (int x = window.left; x < window.left + part.width(); ++x)
            ASSERT_EQ(part.pixel(x - window.left, y - window.top), whole.pixel(x, y)) << "at " << x << ", " << y;
}

std::vector<WindowCase> WindowCases() {
    std::vector<WindowCase> cases;
    for (int tag = 1; tag <= 8; ++tag)
        for (const RowWindow& window : {RowWindow{17, 23, 60, 51}, RowWindow{0, 0, 1, 1}, RowWindow{33, 40, 75, 75},
                                        RowWindow{50, 5, 51, 70}, RowWindow{3, 62, 200, 300}})
            cases.push_back({tag, window});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Jpeg, JpegWindow, ::testing::ValuesIn(WindowCases()));

// A turned window larger than one band is decoded in several passes.
TEST(JpegDecoder, LargeTurnedPictureComesOutInBands) {
    const Raster upright = test::PhotoLikePicture(2200, 2100);
    JpegFixture stored{.quality = 80};
    stored.picture = StoredFor(upright, 6);
    JpegFixture turned = stored;
    turned.orientationTag = 6;
    const Raster plain = Decode(stored.bytes());
    const Raster decoded = Decode(turned.bytes());
    ASSERT_EQ(decoded.width(), 2200);
    ASSERT_EQ(decoded.height(), 2100);
    Raster turnedBack(2200, 2100);  // stored row 0 is the right-hand column
    for (int y = 0; y < 2100; ++y)
        for (int x = 0; x < 2200; ++x) turnedBack.setPixel(x, y, plain.pixel(y, 2200 - 1 - x));
    EXPECT_TRUE(decoded == turnedBack);
}

// --- Damage and absurd sizes --------------------------------------------------

TEST(JpegDecoder, RefusesDamagedFilesNamingThem) {
    JpegFixture jpeg;
    jpeg.picture = BlockPicture(4, 3);
    const std::vector<std::uint8_t> good = jpeg.bytes();
    std::vector<std::uint8_t> halfScan(good.begin(), good.begin() + static_cast<long>(good.size() * 3 / 4));
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 300);
    std::vector<std::uint8_t> lossless(good);
    for (std::size_t i = 2; i + 1 < lossless.size(); ++i)
        if (lossless[i] == 0xFF && lossless[i + 1] == 0xC0) {
            lossless[i + 1] = 0xC3;  // a frame of a process libjpeg does not decode
            break;
        }
    std::vector<std::uint8_t> noScan(good);
    for (std::size_t i = good.size() / 2; i < good.size() - 2; ++i) noScan[i] = 0xFF;  // scan data run into fill bytes
    using Kind = PictureError::Kind;
    const std::vector<std::pair<std::vector<std::uint8_t>, Kind>> cases = {{halfScan, Kind::Truncated},
                                                                           {headerOnly, Kind::Truncated},
                                                                           {{0xFF, 0xD8, 0xFF}, Kind::Truncated},
                                                                           {lossless, Kind::Invalid},
                                                                           {noScan, Kind::Invalid}};
    for (const auto& [file, kind] : cases) {
        EXPECT_EQ(RefusalOf(file).rfind("JPEG: ", 0), 0u) << file.size();
        EXPECT_EQ(RefusalKindOf(file), kind) << file.size();
    }
}

// Damage below the part the screen shows is still damage.
TEST(JpegDecoder, DamageOutsideTheWindowIsRefused) {
    JpegFixture jpeg;
    jpeg.picture = test::PhotoLikePicture(64, 400);
    const std::vector<std::uint8_t> good = jpeg.bytes();
    const std::vector<std::uint8_t> cut(good.begin(), good.end() - 200);
    for (const RowWindow& window : {RowWindow{0, 0, 64, 16}, RowWindow{}}) {
        WindowSink sink(window);
        EXPECT_THROW(DecodeJpeg(cut, "fixture.jpg", sink), PictureError);
        EXPECT_EQ(sink.rowsSeen, window.bottom - window.top);
    }
}

TEST(JpegDecoder, TruncatedProgressiveIsRefused) {
    JpegFixture jpeg{.progressive = true};
    jpeg.picture = BlockPicture(4, 3);
    const std::vector<std::uint8_t> good = jpeg.bytes();
    EXPECT_EQ(RefusalOf({good.begin(), good.begin() + static_cast<long>(good.size() * 3 / 4)}),
              "JPEG: Premature end of JPEG file");
}

TEST(JpegDecoder, RefusesAbsurdSizesBeforeDecoding) {
    JpegFixture baseline;
    baseline.picture = BlockPicture(1, 1);
    JpegFixture progressive{.progressive = true, .fullChroma = true};
    progressive.picture = BlockPicture(1, 1);
    EXPECT_EQ(RefusalOf(JpegFixture::WithDeclaredSize(baseline.bytes(), 65500, 65500)),
              "Picture is too large (65500 x 65500)");
    // Within the pixel limit, but a progressive picture this large would hold
    // all its coefficients in memory: libjpeg's ceiling stops it.
    EXPECT_EQ(RefusalOf(JpegFixture::WithDeclaredSize(progressive.bytes(), 8192, 8192)),
              "JPEG: picture too large to decode in the memory allowed");
    EXPECT_EQ(RefusalKindOf(JpegFixture::WithDeclaredSize(progressive.bytes(), 8192, 8192)),
              PictureError::Kind::TooLarge);
    // A baseline one decodes block row by block row: the missing data ends it.
    EXPECT_EQ(RefusalOf(JpegFixture::WithDeclaredSize(baseline.bytes(), 8192, 8192)).rfind("JPEG: Corrupt", 0), 0u);
}

// Threads share the memory progressive pictures hold: with the rest of it
// held elsewhere, a picture waits for it rather than take more, then decodes.
TEST(JpegDecoder, ProgressivePictureWaitsForHeldMemory) {
    JpegFixture progressive{.progressive = true};
    progressive.picture = BlockPicture(4, 4);
    const std::vector<std::uint8_t> file = progressive.bytes();
    MemoryBudget& budget = JpegHeldCoefficientBudget();
    std::optional<MemoryBudget::Lease> elsewhere(budget.lease(budget.total() - 64));
    std::atomic<bool> decoded = false;
    std::thread decoding([&] {
        EXPECT_EQ(Decode(file).width(), progressive.picture.width());
        decoded = true;
    });
    while (budget.waiting() == 0 && !decoded) std::this_thread::yield();
    EXPECT_FALSE(decoded);
    elsewhere.reset();
    decoding.join();
    EXPECT_TRUE(decoded);
}

}  // namespace
}  // namespace quib
