// One move of a slider of the window's adjustments panel: the picture on
// show is loaded again from its file and converted with the new choice, on
// the window's worker, before the Screen view shows it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "codecs/PngEncoder.h"
#include "control/ConvertFile.h"

namespace quib {
namespace {

// A 256 x 192 photograph-like picture in a file of its own.
std::string PictureFile() {
    const std::string path = (std::filesystem::temp_directory_path() / "quib-adjustment-bench.png").string();
    std::mt19937 random(11);
    Raster picture(256, 192);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            picture.setPixel(x, y, static_cast<Rgb>(x | (y << 8) | ((x + y) / 2) << 16) ^ (random() & 0x0F0F0F));
    const std::vector<std::uint8_t> bytes = EncodePng(picture, path);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void BM_SliderToScreen(benchmark::State& state) {
    const std::string path = PictureFile();
    UnaskedBatch batch;
    batch.request.background = BatchBackground::AllBlack;
    batch.request.conversion.quality = state.range(0) != 0;
    int brightness = 0;
    for (auto _ : state) {
        batch.request.conversion.adjustments.brightness = brightness = (brightness + 7) % 100;
        benchmark::DoNotOptimize(ConvertUnasked(path, batch).screen);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SliderToScreen)->ArgName("quality")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quib
