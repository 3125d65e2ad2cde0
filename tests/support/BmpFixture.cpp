#include "support/BmpFixture.h"

namespace quib::test {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value);
    Put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> BmpFixture::bytes() const {
    std::vector<std::uint8_t> info;
    Put32(info, infoSize);
    if (infoSize == 12) {
        Put16(info, static_cast<std::uint32_t>(width));
        Put16(info, static_cast<std::uint32_t>(height));
        Put16(info, planes);
        Put16(info, bitCount);
    } else {
        Put32(info, static_cast<std::uint32_t>(width));
        Put32(info, static_cast<std::uint32_t>(height));
        Put16(info, planes);
        Put16(info, bitCount);
        Put32(info, compression);
        Put32(info, sizeImage);
        Put32(info, 2835);  // 72 dpi
        Put32(info, 2835);
        Put32(info, colorsUsed.value_or(static_cast<std::uint32_t>(palette.size())));
        Put32(info, 0);
        if (infoSize > 40) {
            for (std::uint32_t mask : masks) Put32(info, mask);
        }
        info.resize(infoSize, 0);
    }
    if (infoSize == 40) {
        for (std::uint32_t mask : masks) Put32(info, mask);
    }
    for (Rgb color : palette) {
        info.push_back(static_cast<std::uint8_t>(color >> 16));
        info.push_back(static_cast<std::uint8_t>(color >> 8));
        info.push_back(static_cast<std::uint8_t>(color));
        if (infoSize != 12) info.push_back(0);
    }
    info.resize(info.size() + gap, 0xA5);

    const auto start = static_cast<std::uint32_t>(14 + info.size());
    std::vector<std::uint8_t> file{'B', 'M'};
    Put32(file, static_cast<std::uint32_t>(start + pixels.size()));
    Put32(file, 0);
    Put32(file, offBits.value_or(start));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    if (!colorProfile.empty()) {
        // Colour space type "MBED", then where the profile starts (counted
        // from the info header) and its size.
        const auto put = [&](std::size_t at, std::uint32_t value) {
            for (int i = 0; i < 4; ++i)
                file[14 + at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        };
        put(56, 'M' << 24 | 'B' << 16 | 'E' << 8 | 'D');
        put(112, static_cast<std::uint32_t>(file.size() - 14));
        put(116, static_cast<std::uint32_t>(colorProfile.size()));
        file.insert(file.end(), colorProfile.begin(), colorProfile.end());
    }
    return file;
}

std::vector<std::uint8_t> BmpFixture::Rows(std::initializer_list<std::vector<std::uint8_t>> rows) {
    std::vector<std::uint8_t> out;
    for (const auto& row : rows) {
        out.insert(out.end(), row.begin(), row.end());
        out.resize((out.size() + 3) / 4 * 4, 0);
    }
    return out;
}

}  // namespace quib::test
