#include "zx/ZXColors.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace quib {
namespace {

struct Components {
    int red, green, blue;
};

Components ComponentsOf(Rgb colour) {
    return {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
            static_cast<int>((colour >> 16) & 0xFF)};
}

// How a colour is adjusted before matching, decided by its strongest
// component: near-black stays, bright colours lose their weak components,
// other dark colours are brightened by 1.6. Tables keep the per-pixel path
// free of branches.
enum Adjustment : std::uint8_t { None, DropWeak, Brighten };

constexpr std::array<std::uint8_t, 256> MakeAdjustmentOfStrongest() {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) table[v] = v <= 12 ? None : v >= 120 ? DropWeak : Brighten;
    return table;
}
constexpr auto kAdjustmentOfStrongest = MakeAdjustmentOfStrongest();

constexpr std::array<std::array<std::uint8_t, 256>, 3> MakeAdjustedComponents() {
    std::array<std::array<std::uint8_t, 256>, 3> table{};
    for (int v = 0; v < 256; ++v) {
        table[None][v] = static_cast<std::uint8_t>(v);
        table[DropWeak][v] = static_cast<std::uint8_t>(v < 40 ? 0 : v);
        table[Brighten][v] = static_cast<std::uint8_t>(v < 120 ? v * 8 / 5 : v);  // only used below 120
    }
    return table;
}
constexpr auto kAdjustedComponents = MakeAdjustedComponents();

Adjustment AdjustmentFor(const Components& c) {
    return static_cast<Adjustment>(kAdjustmentOfStrongest[std::max({c.red, c.green, c.blue})]);
}

Components Apply(Adjustment adjustment, const Components& c) {
    const auto& adjusted = kAdjustedComponents[adjustment];
    return {adjusted[c.red], adjusted[c.green], adjusted[c.blue]};
}

int SquaredDifference(const Components& a, const Components& b) {
    const int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
    return dr * dr + dg * dg + db * db;
}

// Palette components are 0 or at least 180, so dropping weak components
// never changes a palette entry: only the matched colour needs adjusting.
constexpr bool PaletteHasNoWeakComponents() {
    for (Rgb entry : ZXPalette) {
        for (int shift : {0, 8, 16}) {
            const int v = static_cast<int>((entry >> shift) & 0xFF);
            if (v != 0 && v < 40) return false;
        }
    }
    return true;
}
static_assert(PaletteHasNoWeakComponents());

// Equal distances tie. A search keeping its best distance as a 32-bit float
// lets a later entry with the same distance win exactly when the float
// rounding of that distance went upward.
bool FloatRoundingGoesUp(int squaredDistance) {
    const double exact = std::sqrt(static_cast<double>(squaredDistance));
    return static_cast<double>(static_cast<float>(exact)) > exact;
}

int EntryAmongTies(unsigned tiedEntries, int squaredDistance) {
    if (!FloatRoundingGoesUp(squaredDistance))
        return std::countr_zero(tiedEntries);
    return std::bit_width(tiedEntries) - 1;
}

// Every palette component is a multiple of 4: P = 4p with p <= 59. The
// squared distance of a colour c to an entry is then |c|^2 + 8 key, with
// key = sum over the components of p (2p - c), which lies within
// [-24249, 20886] and fits a 16-bit lane. Keys order the entries exactly as
// their distances do, equal keys meaning equal distances.
struct alignas(16) KeyColumns {
    std::int16_t red[16], green[16], blue[16], constant[16];
};

constexpr KeyColumns MakeKeyColumns() {
    KeyColumns columns{};
    for (int i = 0; i < 16; ++i) {
        const int p[3] = {static_cast<int>(ZXPalette[i] & 0xFF) / 4, static_cast<int>((ZXPalette[i] >> 8) & 0xFF) / 4,
                          static_cast<int>((ZXPalette[i] >> 16) & 0xFF) / 4};
        columns.red[i] = static_cast<std::int16_t>(-p[0]);
        columns.green[i] = static_cast<std::int16_t>(-p[1]);
        columns.blue[i] = static_cast<std::int16_t>(-p[2]);
        columns.constant[i] = static_cast<std::int16_t>(2 * (p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
    }
    return columns;
}
constexpr KeyColumns kKeys = MakeKeyColumns();

constexpr bool PaletteComponentsAreMultiplesOfFour() {
    for (Rgb entry : ZXPalette)
        if (entry & 0x030303) return false;
    return true;
}
static_assert(PaletteComponentsAreMultiplesOfFour());

ColourCode NearestAdjusted(const Components& c, bool withBright) {
    unsigned tied = 0;
    int bestKey = 0;
#if defined(__SSE2__)
    const __m128i red = _mm_set1_epi16(static_cast<short>(c.red));
    const __m128i green = _mm_set1_epi16(static_cast<short>(c.green));
    const __m128i blue = _mm_set1_epi16(static_cast<short>(c.blue));
    __m128i keys[2];
    for (int half = 0; half < 2; ++half) {
        auto column = [half](const std::int16_t* values) {
            return _mm_load_si128(reinterpret_cast<const __m128i*>(values + 8 * half));
        };
        __m128i key = column(kKeys.constant);
        key = _mm_add_epi16(key, _mm_mullo_epi16(red, column(kKeys.red)));
        key = _mm_add_epi16(key, _mm_mullo_epi16(green, column(kKeys.green)));
        key = _mm_add_epi16(key, _mm_mullo_epi16(blue, column(kKeys.blue)));
        keys[half] = key;
    }
    // Without the bright entries their lanes get the largest key.
    if (!withBright) keys[1] = _mm_set1_epi16(0x7FFF);
    __m128i best = _mm_min_epi16(keys[0], keys[1]);
    best = _mm_min_epi16(best, _mm_shuffle_epi32(best, _MM_SHUFFLE(1, 0, 3, 2)));
    best = _mm_min_epi16(best, _mm_shuffle_epi32(best, _MM_SHUFFLE(2, 3, 0, 1)));
    best = _mm_min_epi16(best, _mm_shufflelo_epi16(_mm_shufflehi_epi16(best, _MM_SHUFFLE(2, 3, 0, 1)),
                                                   _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128i equal = _mm_packs_epi16(_mm_cmpeq_epi16(keys[0], best), _mm_cmpeq_epi16(keys[1], best));
    tied = static_cast<unsigned>(_mm_movemask_epi8(equal));
    bestKey = static_cast<std::int16_t>(_mm_cvtsi128_si32(best));
#else
    int key[16];
    bestKey = std::numeric_limits<int>::max();
    const int entries = withBright ? 16 : 8;
    for (int i = 0; i < entries; ++i) {
        key[i] = kKeys.constant[i] + c.red * kKeys.red[i] + c.green * kKeys.green[i] + c.blue * kKeys.blue[i];
        bestKey = std::min(bestKey, key[i]);
    }
    for (int i = 0; i < entries; ++i)
        if (key[i] == bestKey) tied |= 1u << i;
#endif
    if (std::has_single_bit(tied)) return CodeOfEntry(std::countr_zero(tied));
    const int squaredDistance = c.red * c.red + c.green * c.green + c.blue * c.blue + 8 * bestKey;
    return CodeOfEntry(EntryAmongTies(tied, squaredDistance));
}

}  // namespace

int SquaredColorDistance(Rgb colour, Rgb reference) {
    const Components a = ComponentsOf(colour);
    const Adjustment adjustment = AdjustmentFor(a);
    const Components b = ComponentsOf(reference);
    return SquaredDifference(Apply(adjustment, a),
                             adjustment == DropWeak ? Apply(adjustment, b) : b);
}

double ColorDistance(Rgb colour, Rgb reference) {
    return std::sqrt(static_cast<double>(SquaredColorDistance(colour, reference)));
}

ColourCode NearestZXColor(Rgb colour, bool withBright) {
    const Components raw = ComponentsOf(colour);
    return NearestAdjusted(Apply(AdjustmentFor(raw), raw), withBright);
}

void NearestZXColors(const Rgb* colours, int count, ColourCode* codes) {
    Rgb previous = 0xFFFFFFFF;  // matches no colour: colours have no top byte
    ColourCode code = 0;
    for (int i = 0; i < count; ++i) {
        if (colours[i] != previous) {
            previous = colours[i];
            code = NearestZXColor(previous, true);
        }
        codes[i] = code;
    }
}

}  // namespace quib
