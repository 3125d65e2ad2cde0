#include "support/SpectrumFiles.h"

#include <zlib.h>

#include <stdexcept>

namespace quib::test {
namespace {

void Append(Bytes& to, const Bytes& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// `value` in `count` little-endian bytes (zeros past its eighth).
void AppendLittle(Bytes& to, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) to.push_back(i < 8 ? static_cast<std::uint8_t>(value >> 8 * i) : 0);
}

// A block behind its 4-byte tag (a shorter one padded with zeros, as "ROM")
// and its length.
Bytes Tagged(std::string_view tag, const Bytes& body) {
    Bytes block(tag.begin(), tag.end());
    block.resize(4);
    AppendLittle(block, body.size(), 4);
    Append(block, body);
    return block;
}

}  // namespace

Bytes TzxFile(const std::vector<Bytes>& blocks) {
    Bytes file = {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20};
    for (const Bytes& block : blocks) Append(file, block);
    return file;
}

Bytes TzxData(std::uint8_t kind, const TapeBlock& block) {
    Bytes bytes{kind};
    if (kind == 0x10) {
        AppendLittle(bytes, 1000, 2);  // pause
        AppendLittle(bytes, block.size(), 2);
    } else {
        // Pulse lengths (a turbo block's pilot and syncs first), the bits of
        // the last byte, the pause, then the length.
        AppendLittle(bytes, 0, kind == 0x11 ? 12 : 4);
        bytes.push_back(8);
        AppendLittle(bytes, 1000, 2);
        AppendLittle(bytes, block.size(), 3);
    }
    Append(bytes, block);
    return bytes;
}

Bytes PzxFile(const std::vector<Bytes>& blocks) {
    Bytes file = PzxBlock("PZXT", {1, 0});
    for (const Bytes& block : blocks) Append(file, block);
    return file;
}

Bytes PzxBlock(std::string_view tag, const Bytes& body) {
    return Tagged(tag, body);
}

Bytes PzxData(const TapeBlock& block, std::uint8_t pulses) {
    Bytes body;
    AppendLittle(body, block.size() * 8 | 0x80000000u, 4);
    AppendLittle(body, 945, 2);  // the tail pulse
    body.push_back(pulses);
    body.push_back(pulses);
    for (int i = 0; i < pulses; ++i) AppendLittle(body, 855, 2);
    for (int i = 0; i < pulses; ++i) AppendLittle(body, 1710, 2);
    Append(body, block);
    return Tagged("DATA", body);
}

Bytes SzxFile(std::uint8_t machine, const std::vector<Bytes>& blocks) {
    Bytes file = {'Z', 'X', 'S', 'T', 1, 4, machine, 0};
    for (const Bytes& block : blocks) Append(file, block);
    return file;
}

Bytes SzxBlock(std::string_view id, const Bytes& body) {
    return Tagged(id, body);
}

Bytes SzxPage(std::uint8_t page, const Bytes& memory, bool compressed) {
    Bytes body = {static_cast<std::uint8_t>(compressed), 0, page};
    if (!compressed) {
        Append(body, memory);
    } else {
        uLongf size = compressBound(memory.size());
        Bytes packed(size);
        if (compress(packed.data(), &size, memory.data(), memory.size()) != Z_OK)
            throw std::runtime_error("zlib cannot compress");
        packed.resize(size);
        Append(body, packed);
    }
    return SzxBlock("RAMP", body);
}

Bytes SzxPorts(std::uint8_t memoryPort) {
    return SzxBlock("SPCR", {7, memoryPort, 0, 0, 0, 0, 0, 0});
}

Bytes ZlibBomb(std::size_t kilobytes) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("zlib cannot compress");
    Bytes zeros(1 << 20), out(1 << 16);
    // A full flush forgets what came before: every piece after the first
    // (which holds the stream's header) is the same.
    const auto piece = [&] {
        stream.next_in = zeros.data();
        stream.avail_in = static_cast<uInt>(zeros.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_FULL_FLUSH);
        return Bytes(out.data(), stream.next_out);
    };
    Bytes bomb = piece();
    const Bytes repeated = piece();
    deflateEnd(&stream);
    while (bomb.size() < kilobytes * 1024) Append(bomb, repeated);
    return bomb;
}

}  // namespace quib::test
