#include <gtest/gtest.h>

#include <fstream>

#include "codecs/SnapshotFile.h"
#include "codecs/TapeFile.h"
#include "control/ScreenOutput.h"
#include "intake/LoadScreen.h"
#include "platform/PictureError.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

#include "support/DrawnScreens.h"

namespace quib {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What the program writes, read back: every kind gives its screens back.
TEST(LoadScreens, ReadsTheScreensOfTapesAndSnapshots) {
    test::TempDir dir;
    test::WriteBytes(dir / "one.tap",
                     OutputBytes(OutputKind::Tape, test::CountingScreen(3), Background::White, "one.png"));
    test::WriteBytes(dir / "show.tap", SlideshowTape("show.tap", {{"a", test::CountingScreen(1), Background::Black},
                                                                  {"b", test::CountingScreen(2), Background::White}}));
    test::WriteBytes(dir / "s.sna", OutputBytes(OutputKind::Sna, test::CountingScreen(4), Background::Black, "s.png"));
    test::WriteBytes(dir / "s.z80", OutputBytes(OutputKind::Z80, test::CountingScreen(5), Background::White, "s.png"));
    EXPECT_EQ(LoadScreens(dir / "one.tap"), std::vector<ScreenBytes>{test::CountingScreen(3)});
    EXPECT_EQ(LoadScreens(dir / "show.tap"),
              (std::vector<ScreenBytes>{test::CountingScreen(1), test::CountingScreen(2)}));
    EXPECT_EQ(LoadScreens(dir / "s.sna"), std::vector<ScreenBytes>{test::CountingScreen(4)});
    EXPECT_EQ(LoadScreens(dir / "s.z80"), std::vector<ScreenBytes>{test::CountingScreen(5)});
}

TEST(LoadScreens, ReadsTheSnapshotsItsLibraryWrites) {
    Machine48 machine;
    const ScreenBytes screen = test::CountingScreen(9);
    std::copy(screen.begin(), screen.end(), machine.ram.begin());
    test::TempDir dir;
    test::WriteBytes(dir / "m.z80", EncodeSnapshot(machine, SnapshotFormat::Z80));
    EXPECT_EQ(LoadScreens(dir / "m.z80"), std::vector<ScreenBytes>{test::CountingScreen(9)});
}

PictureError::Kind RefusalOf(const std::string& path) {
    try {
        LoadScreens(path);
    } catch (const PictureError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        return error.kind();
    }
    ADD_FAILURE() << path << " accepted";
    return PictureError::Kind::Unreadable;
}

struct HostileFile {
    const char* name;
    Bytes (*bytes)();
    PictureError::Kind kind;
};

Bytes ProgramOnly() {
    return EncodeTap({TapeBlock{0x00, 0, 'x', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 1, 0, 0, 0, 1, 0, 0x00},
                      TapeBlock{0xFF, 0x0D, 0xF2}});
}

// A TAP block's length says 65535 bytes; 5 follow.
Bytes ClaimsMoreThanItHas() {
    return {0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5};
}

// A TZX whose block 0x19 (generalised data) claims a length of 4 GB.
Bytes TzxClaimingFourGigabytes() {
    Bytes tzx = {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20, 0x19, 0xFF, 0xFF, 0xFF, 0xFF};
    tzx.resize(tzx.size() + 64, 0);
    return tzx;
}

// A TZX of a block type no version defines.
Bytes TzxUnknownBlock() {
    return {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20, 0x7E, 0x04, 0x00, 0x00, 0x00, 1, 2, 3, 4};
}

Bytes TruncatedZ80() {
    Bytes z80 = OutputBytes(OutputKind::Z80, test::CountingScreen(1), Background::Black, "t");
    z80.resize(z80.size() / 2);
    return z80;
}

Bytes FuzzedTap() {
    return {0x16, 0x00, 0x00, 0x00, 0x6c, 0x6f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0xff,
            0x1b, 0xe2, 0xff, 0xff, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x1b, 0xe2, 0xff, 0xff,
            0xfe, 0x01, 0x00, 0xff, 0xff, 0xff, 0xff, 0x07, 0x07, 0x07, 0x07, 0x07, 0xbf};
}

Bytes FuzzedZ80() {
    return {'B', 'Z', 'l', 0x00, 0x81, 0x00, 0x00, 0x00, 0x2c, 0x00, 's', 'n', 'a'};
}

Bytes FourBytes() {
    return {'m', 'l', 0xD5, 't'};
}

// What a bzip2 file starts with, and no more.
Bytes Bzip2Start() {
    return {'B', 'Z', 'h'};
}

class LoadScreensRefuses : public ::testing::TestWithParam<HostileFile> {};

TEST_P(LoadScreensRefuses, WithAClearError) {
    test::TempDir dir;
    const std::string path = dir / GetParam().name;
    test::WriteBytes(path, GetParam().bytes());
    EXPECT_EQ(RefusalOf(path), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadScreensRefuses,
    ::testing::Values(HostileFile{"program.tap", ProgramOnly, PictureError::Kind::NoImage},
                      HostileFile{"short.tap", ClaimsMoreThanItHas, PictureError::Kind::Invalid},
                      HostileFile{"huge.tzx", TzxClaimingFourGigabytes, PictureError::Kind::Invalid},
                      HostileFile{"unknown.tzx", TzxUnknownBlock, PictureError::Kind::Invalid},
                      HostileFile{"cut.z80", TruncatedZ80, PictureError::Kind::Invalid},
                      HostileFile{"empty.sna", [] { return Bytes{}; }, PictureError::Kind::Invalid},
                      // Files that crashed the tape and snapshot library, or
                      // made it grow without end, found by the fuzzers.
                      HostileFile{"fuzzed.tap", FuzzedTap, PictureError::Kind::Invalid},
                      HostileFile{"fuzzed.z80", FuzzedZ80, PictureError::Kind::Invalid},
                      HostileFile{"four.z80", FourBytes, PictureError::Kind::Invalid},
                      HostileFile{"bzip2.z80", Bzip2Start, PictureError::Kind::Invalid},
                      HostileFile{"bzip2.szx", Bzip2Start, PictureError::Kind::Invalid},
                      HostileFile{"bzip2.tzx", Bzip2Start, PictureError::Kind::Invalid}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

}  // namespace
}  // namespace quib
