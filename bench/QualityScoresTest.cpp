// The scores against values computed independently with SciPy's
// gaussian_filter (mode "reflect"; in linear light, the sRGB decoding and
// encoding written out from IEC 61966-2-1 with NumPy) and scikit-image's
// rgb2lab, deltaE_ciede2000 and structural_similarity, on the same small
// pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "QualityScores.h"

namespace quib::bench {
namespace {

struct ScoreCase {
    const char* name;
    bool far;  // a screen far from its source, or a near one
    BlurSpace space;
    double psnr, ciede2000, ssim;
};

// 12 x 10 pictures from a formula both sides can compute.
std::pair<Raster, Raster> Pictures(bool far) {
    Raster source(12, 10), screen(12, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            Rgb a = 0, b = 0;
            for (int c = 0; c < 3; ++c) {
                const int s = (37 * x + 91 * y + 53 * c + 7 * x * y) % 256;
                const int t =
                    far ? (3 * s + 17 * y + 11 * x * c) % 256 : std::clamp(s + (13 * x * y + 5 * c) % 41 - 20, 0, 255);
                a |= static_cast<Rgb>(s) << (8 * c);
                b |= static_cast<Rgb>(t) << (8 * c);
            }
            source.setPixel(x, y, a);
            screen.setPixel(x, y, b);
        }
    return {source, screen};
}

class QualityScoresTest : public testing::TestWithParam<ScoreCase> {};

TEST_P(QualityScoresTest, AgreesWithAnIndependentComputation) {
    const auto [source, screen] = Pictures(GetParam().far);
    EXPECT_NEAR(BlurredPsnr(source, screen, GetParam().space), GetParam().psnr, 1e-6);
    // Little CMS and scikit-image carry the sRGB primaries to different
    // precision: a few thousandths of a unit apart.
    EXPECT_NEAR(BlurredCiede2000(source, screen, GetParam().space), GetParam().ciede2000, 0.02);
    EXPECT_NEAR(LumaSsim(source, screen), GetParam().ssim, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, QualityScoresTest,
    testing::Values(ScoreCase{"FarInLight", true, BlurSpace::Light, 18.6970666143, 16.2593779347, -0.2257532110},
                    ScoreCase{"NearInLight", false, BlurSpace::Light, 34.7324412855, 2.5210097893, 0.9807633322},
                    ScoreCase{"FarInSrgb", true, BlurSpace::Srgb, 18.1066699093, 17.8133041151, -0.2257532110},
                    ScoreCase{"NearInSrgb", false, BlurSpace::Srgb, 33.8890429233, 2.7586272379, 0.9807633322}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QualityScores, IdenticalPicturesScorePerfectly) {
    const auto [source, screen] = Pictures(true);
    EXPECT_TRUE(std::isinf(BlurredPsnr(source, source)));
    EXPECT_DOUBLE_EQ(BlurredCiede2000(source, source), 0);
    EXPECT_NEAR(LumaSsim(source, source), 1, 1e-12);
}

Raster Flat(int width, int height, int grey) {
    Raster picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, static_cast<Rgb>(grey) * 0x010101);
    return picture;
}

// The gamma test chart: fine black and white lines look like grey 188
// (half of white's light), not like grey 128 (half of its stored value).
TEST(QualityScores, ABlackAndWhitePatternLooksLikeTheGreyOfHalfTheLight) {
    Raster checkerboard(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) checkerboard.setPixel(x, y, (x + y) % 2 ? 0xFFFFFF : 0);
    EXPECT_GT(BlurredPsnr(Flat(32, 32, 188), checkerboard), 40);
    EXPECT_LT(BlurredPsnr(Flat(32, 32, 128), checkerboard), 15);
    EXPECT_LT(BlurredCiede2000(Flat(32, 32, 188), checkerboard), 1);
}

// Cells (8 x 8) of the given colours, row by row.
Raster Cells(int columns, int rows, const std::vector<Rgb>& colours) {
    Raster picture(8 * columns, 8 * rows);
    for (int y = 0; y < 8 * rows; ++y)
        for (int x = 0; x < 8 * columns; ++x) picture.setPixel(x, y, colours[(y / 8) * columns + x / 8]);
    return picture;
}

TEST(CellCounts, PatchworkCountsAlikeSmoothNeighboursShowingOtherColours) {
    // Three cells of one flat grey and a fourth of another grey far off.
    const Raster source = Cells(2, 2, {0x808080, 0x808080, 0x808080, 0xF0F0F0});
    Raster screen = Cells(2, 2, {0xCDCDCD, 0xCDCDCD, 0xCDCDCD, 0xCDCDCD});
    screen.setPixel(9, 0, 0);  // the top right cell now shows black and white
    const CellCounts counts = CountCells(source, screen, {});
    // Top left with top right and with bottom left: the pairs with the far grey do not count.
    EXPECT_EQ(counts.smoothPairs, 2);
    EXPECT_EQ(counts.patchworkPairs, 1);
}

TEST(CellCounts, TexturedCellsMakeNoPatchwork) {
    Raster source = Cells(2, 1, {0x808080, 0x808080});
    for (int x = 0; x < 16; x += 2) source.setPixel(x, 3, 0x202020);  // luma deviation about 12
    EXPECT_EQ(CountCells(source, Cells(2, 1, {0, 0xFFFFFF}), {}).smoothPairs, 0);
}

TEST(CellCounts, IsolatedBrightDiffersFromEveryNeighbour) {
    const Raster grey = Cells(3, 3, std::vector<Rgb>(9, 0x808080));
    // Bright in the middle, or in a corner (two neighbours): isolated, and no other cell is.
    const CellCounts middle = CountCells(grey, grey, {0, 0, 0, 0, 1, 0, 0, 0, 0});
    EXPECT_EQ(middle.brightCells, 1);
    EXPECT_EQ(middle.isolatedBright, 1);
    EXPECT_EQ(CountCells(grey, grey, {1, 0, 0, 0, 0, 0, 0, 0, 0}).isolatedBright, 1);
    // A bright column: each bright cell has a bright neighbour, each other cell a normal one.
    EXPECT_EQ(CountCells(grey, grey, {0, 1, 0, 0, 1, 0, 0, 1, 0}).isolatedBright, 0);
}

TEST(CellCounts, ColouredCellsShownInBlackAndWhiteOnly) {
    // A strong red, a muted brown (C* about 13) and a strong blue.
    const Raster source = Cells(3, 1, {0xCD2020, 0x607080, 0x3030CD});
    const Raster screen = Cells(3, 1, {0xFFFFFF, 0x000000, 0xCD0000});
    const CellCounts counts = CountCells(source, screen, {});
    EXPECT_EQ(counts.colouredCells, 2);
    EXPECT_EQ(counts.colouredInBlackAndWhite, 1);
}

TEST(QualityScores, SrgbDecodingAndEncodingAreTheStandardsAndInverse) {
    EXPECT_DOUBLE_EQ(LinearOfSrgb(0.04045), 0.04045 / 12.92);
    EXPECT_NEAR(LinearOfSrgb(0.5), 0.214041, 1e-6);
    EXPECT_NEAR(SrgbOfLinear(0.5) * 255, 187.5, 0.1);
    for (int v = 0; v <= 255; ++v) EXPECT_NEAR(SrgbOfLinear(LinearOfSrgb(v / 255.0)) * 255, v, 1e-9);
}

}  // namespace
}  // namespace quib::bench
