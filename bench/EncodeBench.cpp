// Colour matching and whole-screen encoding, fast against literal.

#include <benchmark/benchmark.h>

#include <random>

#include "support/LiteralNearestZXColor.h"
#include "support/LiteralScreenEncoder.h"
#include "zx/Attributes.h"
#include "zx/ScreenWriter.h"
#include "zx/ZXColors.h"

namespace quib {
namespace {

std::vector<Rgb> RandomColours(std::size_t count) {
    std::mt19937 random(42);
    std::vector<Rgb> colours(count);
    for (Rgb& colour : colours) colour = random() & 0xFFFFFF;
    return colours;
}

void BM_NearestZXColor_Literal(benchmark::State& state) {
    const std::vector<Rgb> colours = RandomColours(4096);
    float distance;
    for (auto _ : state)
        for (Rgb colour : colours) benchmark::DoNotOptimize(literal::NearestZXColor(colour, true, distance));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(colours.size()));
}
BENCHMARK(BM_NearestZXColor_Literal);

void BM_NearestZXColor_Fast(benchmark::State& state) {
    const std::vector<Rgb> colours = RandomColours(4096);
    for (auto _ : state)
        for (Rgb colour : colours) benchmark::DoNotOptimize(NearestZXColor(colour, true));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(colours.size()));
}
BENCHMARK(BM_NearestZXColor_Fast);

// (a) one flat colour; (b) every pixel its own colour.
ScreenPicture BenchPicture(bool everyPixelDifferent) {
    ScreenPicture picture;
    picture.PicWidth = 256;
    picture.PicHeight = 192;
    Rgb colour = 0x3377AA;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            if (everyPixelDifferent) colour = static_cast<Rgb>((y * 256 + x) * 331 + 17) & 0xFFFFFF;
            picture.ImageBMP.setPixel(x, y, colour);
        }
    return picture;
}

void BM_EncodeScreen_Fast(benchmark::State& state) {
    const ScreenPicture picture = BenchPicture(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteScreen(picture.ImageBMP, BuildAttributes(picture, Background::Black)));
}
BENCHMARK(BM_EncodeScreen_Fast)->ArgName("everyPixelDifferent")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EncodeScreen_Literal(benchmark::State& state) {
    const ScreenPicture picture = BenchPicture(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(literal::EncodeScreen(picture, true));
}
BENCHMARK(BM_EncodeScreen_Literal)->ArgName("everyPixelDifferent")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quib
