// The scores against values computed independently with SciPy's
// gaussian_filter (mode "reflect") and scikit-image's rgb2lab,
// deltaE_ciede2000 and structural_similarity, on the same small pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "QualityScores.h"

namespace quib::bench {
namespace {

struct ScoreCase {
    const char* name;
    bool far;  // a screen far from its source, or a near one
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
    EXPECT_NEAR(BlurredPsnr(source, screen), GetParam().psnr, 1e-6);
    // Little CMS and scikit-image carry the sRGB primaries to different
    // precision: a few thousandths of a unit apart.
    EXPECT_NEAR(BlurredCiede2000(source, screen), GetParam().ciede2000, 0.02);
    EXPECT_NEAR(LumaSsim(source, screen), GetParam().ssim, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Pictures, QualityScoresTest,
                         testing::Values(ScoreCase{"Far", true, 18.1066699093, 17.8133041151, -0.2257532110},
                                         ScoreCase{"Near", false, 33.8890429233, 2.7586272379, 0.9807633322}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QualityScores, IdenticalPicturesScorePerfectly) {
    const auto [source, screen] = Pictures(true);
    EXPECT_TRUE(std::isinf(BlurredPsnr(source, source)));
    EXPECT_DOUBLE_EQ(BlurredCiede2000(source, source), 0);
    EXPECT_NEAR(LumaSsim(source, source), 1, 1e-12);
}

}  // namespace
}  // namespace quib::bench
