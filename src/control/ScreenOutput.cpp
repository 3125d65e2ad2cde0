#include "control/ScreenOutput.h"

#include "codecs/SnapshotFile.h"
#include "codecs/TapeFile.h"
#include "platform/Paths.h"
#include "zx/MulticolourFile.h"
#include "zx/MulticolourProgram.h"
#include "zx/MulticolourTape.h"
#include "zx/ScreenSnapshot.h"

namespace quib {

std::string ExtensionFor(OutputKind kind, int cellHeight) {
    switch (kind) {
        case OutputKind::Tape: return ".tap";
        case OutputKind::Sna: return ".sna";
        case OutputKind::Z80: return ".z80";
        case OutputKind::Screen: break;
    }
    return cellHeight == kCellHeight ? ".scr" : MulticolourExtension(cellHeight);
}

OutputKind OutputKindFor(std::string_view path, OutputKind asked) {
    const std::string extension = UpperAscii(ExtensionOf(FileNamePart(path)));
    for (const OutputKind kind : {OutputKind::Screen, OutputKind::Tape, OutputKind::Sna, OutputKind::Z80})
        if (UpperAscii(ExtensionFor(kind)) == extension) return kind;
    return asked;
}

std::string TapeNameOf(std::string_view picturePath) {
    const std::string name = FileNamePart(picturePath);
    return name.substr(0, name.size() - ExtensionOf(name).size());
}

std::vector<std::uint8_t> OutputBytes(OutputKind kind, const ScreenBytes& screen, Background background,
                                      std::string_view picturePath) {
    switch (kind) {
        case OutputKind::Tape:
            return SlideshowTape(picturePath, {TapeScreen{TapeNameOf(picturePath), screen, background}});
        case OutputKind::Sna: return EncodeSnapshot(ScreenSnapshot(screen, background), SnapshotFormat::Sna);
        case OutputKind::Z80: return EncodeSnapshot(ScreenSnapshot(screen, background), SnapshotFormat::Z80);
        case OutputKind::Screen: break;
    }
    return {screen.begin(), screen.end()};
}

std::vector<std::uint8_t> MulticolourOutputBytes(OutputKind kind, const MulticolourScreen& screen, Background background,
                                                 std::string_view picturePath) {
    switch (kind) {
        case OutputKind::Tape:
            return EncodeTap(MulticolourTapeBlocks(TapeNameOf(picturePath), screen, background));
        case OutputKind::Sna: return EncodeSnapshot(MulticolourMachine(screen, background), SnapshotFormat::Sna);
        case OutputKind::Z80: return EncodeSnapshot(MulticolourMachine(screen, background), SnapshotFormat::Z80);
        case OutputKind::Screen: break;
    }
    return EncodeMulticolourFile(screen);
}

std::vector<std::uint8_t> SlideshowTape(std::string_view tapePath, const std::vector<TapeScreen>& screens) {
    return EncodeTap(ScreenTapeBlocks(TapeNameOf(tapePath), screens));
}

}  // namespace quib
