#include "support/GifFixture.h"

#include <algorithm>
#include <array>

namespace quib::test {
namespace {

void PutWord(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The size field of a colour table: the table holds 2^(field + 1) entries.
int TableSizeField(std::size_t entries) {
    int field = 0;
    while ((std::size_t{2} << field) < entries) ++field;
    return field;
}

// Writes the table padded with black to its power-of-two size.
void PutTable(std::vector<std::uint8_t>& out, const std::vector<Rgb>& table) {
    const std::size_t entries = std::size_t{2} << TableSizeField(table.size());
    for (std::size_t i = 0; i < entries; ++i) {
        const Rgb color = i < table.size() ? table[i] : 0;
        out.push_back(static_cast<std::uint8_t>(color));
        out.push_back(static_cast<std::uint8_t>(color >> 8));
        out.push_back(static_cast<std::uint8_t>(color >> 16));
    }
}

// LZW data that never relies on the string table: every pixel is sent as its
// own code, and a clear code comes often enough that the code width never
// grows. Every decoder reads that back, whatever its table handling.
std::vector<std::uint8_t> LzwData(const std::vector<std::uint8_t>& pixels, int codeSize) {
    const int clear = 1 << codeSize;
    const int width = codeSize + 1;
    const int runBetweenClears = clear - 2;
    std::vector<std::uint8_t> packed;
    std::uint32_t bits = 0;
    int bitCount = 0;
    auto put = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << bitCount;
        bitCount += width;
        while (bitCount >= 8) {
            packed.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (i % static_cast<std::size_t>(runBetweenClears) == 0) put(clear);
        put(pixels[i]);
    }
    put(clear + 1);
    if (bitCount > 0) packed.push_back(static_cast<std::uint8_t>(bits));
    return packed;
}

void PutSubBlocks(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& data) {
    for (std::size_t start = 0; start < data.size(); start += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - start);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(start),
                   data.begin() + static_cast<std::ptrdiff_t>(start + length));
    }
    out.push_back(0);
}

// The stored order of an interlaced image's rows.
std::vector<std::uint8_t> InterlacedRows(const GifFixture::Image& image) {
    constexpr std::array<std::array<int, 2>, 4> passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    std::vector<std::uint8_t> stored;
    for (const auto& [first, step] : passes) {
        for (int y = first; y < image.height; y += step) {
            const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
            stored.insert(stored.end(), row, row + image.width);
        }
    }
    return stored;
}

void PutImage(std::vector<std::uint8_t>& out, const GifFixture::Image& image, std::size_t globalEntries) {
    if (image.transparentIndex) {
        out.insert(out.end(),
                   {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, static_cast<std::uint8_t>(*image.transparentIndex), 0x00});
    }
    out.push_back(0x2C);
    PutWord(out, image.left);
    PutWord(out, image.top);
    PutWord(out, image.width);
    PutWord(out, image.height);
    std::uint8_t flags = image.interlaced ? 0x40 : 0x00;
    if (!image.localTable.empty())
        flags = static_cast<std::uint8_t>(flags | 0x80 | TableSizeField(image.localTable.size()));
    out.push_back(flags);
    if (!image.localTable.empty()) PutTable(out, image.localTable);

    const std::size_t entries = image.localTable.empty() ? globalEntries : image.localTable.size();
    const int codeSize = image.codeSize != 0 ? image.codeSize : std::max(2, TableSizeField(entries) + 1);
    out.push_back(static_cast<std::uint8_t>(codeSize));
    const bool complete = image.pixels.size() == static_cast<std::size_t>(image.width) * image.height;
    PutSubBlocks(out, LzwData(image.interlaced && complete ? InterlacedRows(image) : image.pixels, codeSize));
}

}  // namespace

std::vector<std::uint8_t> GifFixture::bytes() const {
    std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    PutWord(out, width);
    PutWord(out, height);
    out.push_back(globalTable.empty() ? 0x00 : static_cast<std::uint8_t>(0x80 | TableSizeField(globalTable.size())));
    out.push_back(0);  // background colour index
    out.push_back(0);  // pixel aspect ratio
    if (!globalTable.empty()) PutTable(out, globalTable);
    for (const Image& image : images) PutImage(out, image, globalTable.size());
    if (trailer) out.push_back(0x3B);
    return out;
}

}  // namespace quib::test
