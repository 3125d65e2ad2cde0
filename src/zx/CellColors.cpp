#include "zx/CellColors.h"

#include <algorithm>

#include "zx/DisplayColors.h"
#include "zx/ZXColors.h"

namespace quib {
namespace {

constexpr int kPixels = 64;
// The sums over a cell run over 4 pixels at a time in the compiler's vector
// type (GCC and Clang), lane sums added up at the end.
constexpr int kLanes = 4;
using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));

Lanes Load(const float* p) {
    Lanes v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

float Total(Lanes lanes) {
    float sum = 0;
    for (int l = 0; l < kLanes; ++l) sum += lanes[l];
    return sum;
}

// Palette entries of one brightness: 8 x brightness + index, entry 8 being
// black as entry 0 is.
constexpr int Entry(int brightness, int index) { return 8 * brightness + index; }

float Squared(float x) { return x * x; }

// Every pixel's squared Oklab distance to every palette entry.
struct EntryDistances {
    alignas(32) float to[16][kPixels];
};

void MeasureDistances(const CellPixels& pixels, EntryDistances& distances) {
    const auto& palette = PaletteInOklab();
    for (int e = 0; e < 16; ++e)
        for (int p = 0; p < kPixels; ++p)
            distances.to[e][p] = Squared(pixels.L[p] - palette[e].L) + Squared(pixels.a[p] - palette[e].a) +
                                 Squared(pixels.b[p] - palette[e].b);
}

Srgb AverageOf(const CellPixels& pixels) {
    Srgb sum{0, 0, 0};
    for (int p = 0; p < kPixels; ++p) sum.red += pixels.red[p], sum.green += pixels.green[p], sum.blue += pixels.blue[p];
    return {sum.red / kPixels, sum.green / kPixels, sum.blue / kPixels};
}

// SharpCellError from the distances: `shownSecond` pixels take the second
// color, those strictly nearer to it.
float SharpError(const EntryDistances& distances, const Srgb& average, int first, int second) {
    const float* a = distances.to[first];
    const float* b = distances.to[second];
    Lanes sums = {}, seconds = {};
    for (int p = 0; p < kPixels; p += kLanes) {
        const Lanes da = Load(a + p), db = Load(b + p);
        sums += db < da ? db : da;
        seconds += db < da ? Lanes{} + 1 : Lanes{};
    }
    const float sum = Total(sums);
    const int shownSecond = static_cast<int>(Total(seconds));
    const Srgb& ca = PaletteInSrgb()[first];
    const Srgb& cb = PaletteInSrgb()[second];
    const float wa = static_cast<float>(kPixels - shownSecond) / kPixels, wb = static_cast<float>(shownSecond) / kPixels;
    const float drift = Squared(average.red - wa * ca.red - wb * cb.red) +
                        Squared(average.green - wa * ca.green - wb * cb.green) +
                        Squared(average.blue - wa * ca.blue - wb * cb.blue);
    return sum + kAverageWeight * kPixels * drift;
}

// Sum over the pixels of the squared sRGB distance to the segment between
// entries a and b.
float MixError(const CellPixels& pixels, int a, int b) {
    const Srgb& ca = PaletteInSrgb()[a];
    const Srgb& cb = PaletteInSrgb()[b];
    const float ur = cb.red - ca.red, ug = cb.green - ca.green, ub = cb.blue - ca.blue;
    const float inverseLength = 1 / (ur * ur + ug * ug + ub * ub);
    Lanes sums = {};
    for (int p = 0; p < kPixels; p += kLanes) {
        const Lanes dr = Load(pixels.red + p) - ca.red, dg = Load(pixels.green + p) - ca.green,
                    db = Load(pixels.blue + p) - ca.blue;
        Lanes t = (dr * ur + dg * ug + db * ub) * inverseLength;
        t = t < 0 ? Lanes{} : t;
        t = t > 1 ? Lanes{} + 1 : t;
        const Lanes er = dr - t * ur, eg = dg - t * ug, eb = db - t * ub;
        sums += er * er + eg * eg + eb * eb;
    }
    return Total(sums);
}

float UniformError(const CellPixels& pixels, int entry) {
    const Srgb& c = PaletteInSrgb()[entry];
    Lanes sums = {};
    for (int p = 0; p < kPixels; p += kLanes) {
        const Lanes dr = Load(pixels.red + p) - c.red, dg = Load(pixels.green + p) - c.green,
                    db = Load(pixels.blue + p) - c.blue;
        sums += dr * dr + dg * dg + db * db;
    }
    return Total(sums);
}

// The least of error(first, second) over one color of either brightness
// first, then every pair; a later choice must be strictly better.
template <typename Error>
CellColors Least(Error error) {
    CellColors best;
    float least = error(0, 0);
    auto consider = [&](int first, int second) {
        const float e = error(first, second);
        if (e < least) least = e, best = {first, second};
    };
    for (int brightness = 0; brightness < 2; ++brightness)
        for (int i = 0; i < 8; ++i) consider(Entry(brightness, i), Entry(brightness, i));
    for (int brightness = 0; brightness < 2; ++brightness)
        for (int i = 0; i < 8; ++i)
            for (int j = i + 1; j < 8; ++j) consider(Entry(brightness, i), Entry(brightness, j));
    return best;
}

}  // namespace

const std::array<Oklab, 16>& PaletteInOklab() {
    static const std::array<Oklab, 16> palette = [] {
        std::array<Oklab, 16> p{};
        for (int i = 0; i < 16; ++i) p[i] = OklabOf(DisplayColor(CodeOfEntry(i)));
        return p;
    }();
    return palette;
}

const std::array<Srgb, 16>& PaletteInSrgb() {
    static const std::array<Srgb, 16> palette = [] {
        std::array<Srgb, 16> p{};
        for (int i = 0; i < 16; ++i) p[i] = SrgbOf(DisplayColor(CodeOfEntry(i)));
        return p;
    }();
    return palette;
}

Srgb SrgbOf(Rgb color) {
    return {static_cast<float>(color & 0xFF) / 255, static_cast<float>((color >> 8) & 0xFF) / 255,
            static_cast<float>((color >> 16) & 0xFF) / 255};
}

float SharpCellError(const CellPixels& pixels, CellColors colors) {
    EntryDistances distances;
    MeasureDistances(pixels, distances);
    return SharpError(distances, AverageOf(pixels), colors.first, colors.second);
}

CellColors ChooseSharpCell(const CellPixels& pixels) {
    EntryDistances distances;
    MeasureDistances(pixels, distances);
    const Srgb average = AverageOf(pixels);
    return Least([&](int a, int b) { return SharpError(distances, average, a, b); });
}

CellColors ChooseMixedCell(const CellPixels& pixels) {
    return Least([&](int a, int b) { return a == b ? UniformError(pixels, a) : MixError(pixels, a, b); });
}

}  // namespace quib
