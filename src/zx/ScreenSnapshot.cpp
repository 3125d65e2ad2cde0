#include "zx/ScreenSnapshot.h"

#include <algorithm>

namespace quib {
namespace {

// DI; JR $: the loop runs for ever with no interrupt to take it away.
constexpr std::array<std::uint8_t, 3> kParkingLoop = {0xF3, 0x18, 0xFE};
// Free memory well above the screen and the system variables; the stack
// above the loop has room for the return address a .sna pushes.
constexpr int kLoopAddress = 0x8000;
constexpr int kStackAddress = 0x8100;

}  // namespace

Machine48 ScreenSnapshot(const ScreenBytes& screen, Background background) {
    Machine48 machine;
    std::copy(screen.begin(), screen.end(), machine.ram.begin());
    std::copy(kParkingLoop.begin(), kParkingLoop.end(), machine.ram.begin() + (kLoopAddress - Machine48::kRamStart));
    machine.pc = kLoopAddress;
    machine.sp = kStackAddress;
    machine.interruptsEnabled = false;
    machine.border = background == Background::Black ? 0 : 7;
    return machine;
}

}  // namespace quib
