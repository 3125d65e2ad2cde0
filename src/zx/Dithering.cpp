#include "zx/Dithering.h"

namespace quib {
namespace {

void Nearer(const CellArea& area, std::vector<std::uint8_t>& second) {
    const auto& palette = PaletteInOklab();
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * area.width() + x;
            const CellColors& c = area.cellOf(x, y);
            second[i] = SquaredDistance(area.oklab[i], palette[c.second]) < SquaredDistance(area.oklab[i], palette[c.first]);
        }
}

constexpr int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},   {63, 31, 55, 23, 61, 29, 53, 21}};

// Where a color lies between a and b (0 at a, 1 at b), unclamped.
float Position(const Srgb& color, const Srgb& a, const Srgb& b) {
    const float ur = b.red - a.red, ug = b.green - a.green, ub = b.blue - a.blue;
    const float length = ur * ur + ug * ug + ub * ub;
    if (length == 0) return 0;
    return ((color.red - a.red) * ur + (color.green - a.green) * ug + (color.blue - a.blue) * ub) / length;
}

void Ordered(const CellArea& area, std::vector<std::uint8_t>& second) {
    const auto& palette = PaletteInSrgb();
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * area.width() + x;
            const CellColors& c = area.cellOf(x, y);
            second[i] = Position(area.srgb[i], palette[c.first], palette[c.second]) * 64 > kBayer[y % 8][x % 8] + 0.5f;
        }
}

// Error that crosses into another cell is halved: the neighbour has its own
// colors, and a full share makes errors run on across cells that cannot
// show them.
constexpr float kCrossCellShare = 0.5f;

void Diffused(const CellArea& area, std::vector<std::uint8_t>& second) {
    const auto& palette = PaletteInSrgb();
    const int width = area.width(), height = area.height();
    std::vector<Srgb> work = area.srgb;
    auto spread = [&](int x, int y, int toX, int toY, float weight, const Srgb& error) {
        if (toX < 0 || toX >= width || toY >= height) return;
        if (toX / 8 != x / 8 || toY / 8 != y / 8) weight *= kCrossCellShare;
        Srgb& target = work[static_cast<std::size_t>(toY) * width + toX];
        target.red += weight * error.red, target.green += weight * error.green, target.blue += weight * error.blue;
    };
    for (int y = 0; y < height; ++y) {
        const int step = y % 2 ? -1 : 1;  // serpentine
        for (int n = 0; n < width; ++n) {
            const int x = step > 0 ? n : width - 1 - n;
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const CellColors& c = area.cellOf(x, y);
            const Srgb& wanted = work[i];
            const bool showSecond =
                SquaredDistance(wanted, palette[c.second]) < SquaredDistance(wanted, palette[c.first]);
            second[i] = showSecond;
            const Srgb& shown = palette[showSecond ? c.second : c.first];
            const Srgb error{wanted.red - shown.red, wanted.green - shown.green, wanted.blue - shown.blue};
            // Sierra Lite: 2/4 ahead, 1/4 below behind, 1/4 below.
            spread(x, y, x + step, y, 0.5f, error);
            spread(x, y, x - step, y + 1, 0.25f, error);
            spread(x, y, x, y + 1, 0.25f, error);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> ShowSecondColor(const CellArea& area, Dithering dithering) {
    std::vector<std::uint8_t> second(static_cast<std::size_t>(area.width()) * area.height());
    switch (dithering) {
        case Dithering::None: Nearer(area, second); break;
        case Dithering::Ordered: Ordered(area, second); break;
        case Dithering::Diffusion: Diffused(area, second); break;
    }
    return second;
}

}  // namespace quib
