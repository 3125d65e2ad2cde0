#include "codecs/Inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "support/SpectrumFiles.h"

namespace quib {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Compressed(const Bytes& bytes) {
    uLongf size = compressBound(bytes.size());
    Bytes packed(size);
    EXPECT_EQ(compress(packed.data(), &size, bytes.data(), bytes.size()), Z_OK);
    packed.resize(size);
    return packed;
}

// A stream that would make a gigabyte makes what the room holds, and stops.
TEST(InflateInto, StopsWhenTheRoomIsFull) {
    Bytes room(16384, 0xAA);
    EXPECT_EQ(InflateInto(test::ZlibBomb(1024), room), room.size());
    EXPECT_EQ(room, Bytes(16384, 0));
}

TEST(InflateInto, SaysHowMuchAShorterStreamMade) {
    const Bytes bytes = {1, 2, 3, 4, 5};
    Bytes room(16);
    EXPECT_EQ(InflateInto(Compressed(bytes), room), bytes.size());
    EXPECT_EQ(Bytes(room.begin(), room.begin() + 5), bytes);
    // Cut short, it gives what it made before its end.
    Bytes cut = Compressed(Bytes(100, 7));
    cut.resize(4);
    EXPECT_LT(InflateInto(cut, room).value_or(99), 16u);
}

TEST(InflateInto, RefusesADamagedStream) {
    Bytes room(16);
    EXPECT_EQ(InflateInto(Bytes{0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF}, room), std::nullopt);
    EXPECT_EQ(InflateInto(Bytes{1, 2, 3}, room), std::nullopt);
}

}  // namespace
}  // namespace quib
