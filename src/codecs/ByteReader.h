#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quib {

enum class ByteOrder { LittleEndian, BigEndian };

// The numbers a file stores, read in the file's byte order. A byte past the
// end reads as zero, so no read ever leaves the file, whatever offset damaged
// data leads to; where a short file means something, has() says so first.
class ByteReader {
public:
    ByteReader(std::span<const std::uint8_t> bytes, ByteOrder order) : bytes_(bytes), order_(order) {}

    bool has(std::size_t at, std::size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    std::uint32_t u8(std::size_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }
    std::uint32_t u16(std::size_t at) const { return join(u8(at), u8(at + 1), 8); }
    std::uint32_t u32(std::size_t at) const { return join(u16(at), u16(at + 2), 16); }

private:
    std::uint32_t join(std::uint32_t first, std::uint32_t second, int bits) const {
        return order_ == ByteOrder::LittleEndian ? first | second << bits : first << bits | second;
    }

    std::span<const std::uint8_t> bytes_;
    ByteOrder order_;
};

}  // namespace quib
