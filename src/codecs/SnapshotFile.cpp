#include "codecs/SnapshotFile.h"

#include <algorithm>
#include <string>

#include "codecs/Libspectrum.h"
#include "platform/PictureError.h"

namespace quib {
namespace {

constexpr std::size_t kPageSize = 0x4000;
// The 16K pages a 48K machine has at 16384, 32768 and 49152, in the
// numbering the snapshot formats share with the 128K machines.
constexpr std::array<int, 3> kPagesFromRamStart = {5, 2, 0};
// The 128K machines' memory port bit that puts page 7 on show.
constexpr int kShadowScreenBit = 0x08;
// The I register a 48K Spectrum's ROM sets.
constexpr std::uint8_t kRomInterruptVector = 0x3F;

}  // namespace

std::vector<std::uint8_t> EncodeSnapshot(const Machine48& machine, SnapshotFormat format) {
    libspectrum::Initialise();
    const libspectrum::SnapPointer snap(libspectrum_snap_alloc());
    libspectrum_snap_set_machine(snap.get(), LIBSPECTRUM_MACHINE_48);
    for (std::size_t i = 0; i < kPagesFromRamStart.size(); ++i)
        libspectrum_snap_set_pages(snap.get(), kPagesFromRamStart[i],
                                   libspectrum::LibraryCopy(machine.ram.data() + i * kPageSize, kPageSize));
    libspectrum_snap_set_pc(snap.get(), machine.pc);
    libspectrum_snap_set_sp(snap.get(), machine.sp);
    libspectrum_snap_set_iff1(snap.get(), machine.interruptsEnabled);
    libspectrum_snap_set_iff2(snap.get(), machine.interruptsEnabled);
    libspectrum_snap_set_im(snap.get(), 1);
    libspectrum_snap_set_i(snap.get(), kRomInterruptVector);
    libspectrum_snap_set_out_ula(snap.get(), machine.border & 7);

    libspectrum_byte* buffer = nullptr;
    std::size_t length = 0;
    int lost = 0;
    libspectrum::CheckWrite(libspectrum_snap_write(
        &buffer, &length, &lost, snap.get(),
        format == SnapshotFormat::Sna ? LIBSPECTRUM_ID_SNAPSHOT_SNA : LIBSPECTRUM_ID_SNAPSHOT_Z80, nullptr, 0));
    return libspectrum::TakeBuffer(buffer, length);
}

std::array<std::uint8_t, 6912> ReadSnapshotScreen(std::span<const std::uint8_t> file, std::string_view path) {
    libspectrum::Initialise();
    const libspectrum::SnapPointer snap(libspectrum_snap_alloc());
    const std::string name(path);
    libspectrum::CheckRead(
        libspectrum_snap_read(snap.get(), file.data(), file.size(), LIBSPECTRUM_ID_UNKNOWN, name.c_str()), path);
    const int capabilities = libspectrum_machine_capabilities(libspectrum_snap_machine(snap.get()));
    const bool shadowScreen = (capabilities & LIBSPECTRUM_MACHINE_CAPABILITY_128_MEMORY) &&
                              (libspectrum_snap_out_128_memoryport(snap.get()) & kShadowScreenBit);
    const libspectrum_byte* page = libspectrum_snap_pages(snap.get(), shadowScreen ? 7 : 5);
    if (!page) throw PictureError(PictureError::Kind::NoImage, "the snapshot holds no screen memory", path);
    std::array<std::uint8_t, 6912> screen;
    std::copy_n(page, screen.size(), screen.begin());
    return screen;
}

}  // namespace quib
