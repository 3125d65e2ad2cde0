#include "codecs/SzxScreen.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "codecs/ByteReader.h"
#include "codecs/Inflate.h"
#include "codecs/TaggedBlocks.h"
#include "platform/PictureError.h"

namespace quib {
namespace {

// The file's header: "ZXST", the version (major, minor), the machine, flags.
constexpr std::size_t kFileHeader = 8;
constexpr std::size_t kMachineAt = 6;
// A RAMP block (one page of memory): flags, the page number, the page.
constexpr std::size_t kPageHeader = 3;
constexpr std::uint32_t kPageCompressed = 1;
constexpr std::size_t kPageSize = 16384;
// An SPCR block (the Spectrum's ports): the border, then the 128K memory port.
constexpr std::size_t kMemoryPortAt = 1;
constexpr int kShadowScreenBit = 0x08;
constexpr int kScreenPage = 5;
constexpr int kShadowScreenPage = 7;

// The machines with a 128K machine's paged memory, by their number in the
// file: the 128, +2, +2A, +3, +3e, Pentagon 128, Scorpion, SE, Pentagon 512
// and 1024, and 128Ke.
bool HasPagedMemory(int machine) {
    static constexpr int kPaged[] = {2, 3, 4, 5, 6, 7, 10, 11, 13, 14, 16};
    return std::find(std::begin(kPaged), std::end(kPaged), machine) != std::end(kPaged);
}

}  // namespace

std::array<std::uint8_t, 6912> ReadSzxScreen(std::span<const std::uint8_t> file, std::string_view path) {
    const auto invalid = [&](const char* problem) { return PictureError(PictureError::Kind::Invalid, problem, path); };
    if (file.size() < kFileHeader || std::string_view(reinterpret_cast<const char*>(file.data()), 4) != "ZXST")
        throw invalid("not a snapshot: its signature is wrong");
    int memoryPort = 0;
    // The RAMP blocks of both screen pages, as the file holds them.
    std::optional<std::span<const std::uint8_t>> pages[2];
    ReadTaggedBlocks(file, kFileHeader, path, "snapshot",
                     [&](std::string_view id, std::span<const std::uint8_t> contents) {
                         if (id == "SPCR" && contents.size() > kMemoryPortAt) memoryPort = contents[kMemoryPortAt];
                         if (id != "RAMP") return;
                         if (contents.size() < kPageHeader) throw invalid("snapshot: a memory page is cut short");
                         const int page = contents[2];
                         if (page == kScreenPage || page == kShadowScreenPage)
                             pages[page == kShadowScreenPage] = contents;
                     });
    const bool shadow = HasPagedMemory(file[kMachineAt]) && (memoryPort & kShadowScreenBit);
    const std::optional<std::span<const std::uint8_t>>& block = pages[shadow];
    if (!block) throw PictureError(PictureError::Kind::NoImage, "the snapshot holds no screen memory", path);
    const std::span<const std::uint8_t> stored = block->subspan(kPageHeader);
    std::vector<std::uint8_t> memory(kPageSize);
    if (ByteReader(*block, ByteOrder::LittleEndian).u16(0) & kPageCompressed) {
        if (InflateInto(stored, memory) != kPageSize) throw invalid("snapshot: its screen memory is damaged");
    } else {
        if (stored.size() != kPageSize) throw invalid("snapshot: its screen memory is not a whole page");
        std::copy(stored.begin(), stored.end(), memory.begin());
    }
    std::array<std::uint8_t, 6912> screen;
    std::copy_n(memory.begin(), screen.size(), screen.begin());
    return screen;
}

}  // namespace quib
