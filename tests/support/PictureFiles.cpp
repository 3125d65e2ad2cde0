#include "support/PictureFiles.h"

#include <fstream>
#include <iterator>

#include "support/BmpFixture.h"
#include "support/PngFixture.h"

namespace quib::test {

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WritePng(const std::string& path, const Raster& picture) {
    PngFixture png;
    png.width = picture.width();
    png.height = picture.height();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            for (int shift : {0, 8, 16}) png.samples.push_back((picture.pixel(x, y) >> shift) & 0xFF);
    WriteBytes(path, png.bytes());
}

void WriteBmp(const std::string& path, const Raster& picture) {
    BmpFixture bmp;
    bmp.width = picture.width();
    bmp.height = -picture.height();
    const std::size_t stride = (static_cast<std::size_t>(picture.width()) * 3 + 3) / 4 * 4;
    for (int y = 0; y < picture.height(); ++y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < picture.width(); ++x)
            for (int c = 0; c < 3; ++c) row[3 * x + c] = (picture.pixel(x, y) >> (16 - 8 * c)) & 0xFF;
        bmp.pixels.insert(bmp.pixels.end(), row.begin(), row.end());
    }
    WriteBytes(path, bmp.bytes());
}

}  // namespace quib::test
