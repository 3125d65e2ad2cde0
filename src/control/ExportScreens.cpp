#include "control/ExportScreens.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "control/CommandLine.h"
#include "control/ConsoleHost.h"
#include "control/ConsoleRun.h"
#include "control/ConvertFile.h"
#include "intake/LoadScreen.h"
#include "platform/Files.h"
#include "platform/GifEncoder.h"
#include "platform/OutputFile.h"
#include "platform/Paths.h"
#include "platform/PngEncoder.h"
#include "zx/ScreenRaster.h"

namespace quib {
namespace {

using Outcome = ConversionResult::Outcome;

// Each frame of a flash pair shows for 320 ms, as FLASH does on a Spectrum
// (16 frames at 50 Hz).
constexpr int kFlashFrameDelay = 32;

std::vector<std::uint8_t> PaletteEntries(const SpectrumScreen::Codes& codes) {
    std::vector<std::uint8_t> entries(codes.size());
    std::transform(codes.begin(), codes.end(), entries.begin(),
                   [](ColorCode code) { return static_cast<std::uint8_t>((code & 7) + (code & kBrightFlag ? 8 : 0)); });
    return entries;
}

// NAME.scr.png rather than NAME.png: beside a screen, NAME.png is most
// often the picture the screen was made from. An OUTPUT the user named is
// taken as it is.
std::string ExportPathFor(const std::string& screenPath, const Session& session, const char* extension) {
    const std::string appended = screenPath + extension;
    return OutputPathFor(appended, session.outputDir, session.outputName, extension);
}

ConversionResult ExportScreen(const std::string& screenPath, const SpectrumScreen& screen, ScreenExportFormat format,
                              const std::string& outputPath, bool overwrite) {
    try {
        if (IsSameFile(screenPath, outputPath))
            return {Outcome::Failed, {}, "the output " + outputPath + " is the screen itself: not written"};
        if (!overwrite && IsExistingFile(outputPath)) return {Outcome::Skipped, {}, outputPath + " exists"};
        const std::vector<std::uint8_t> bytes = format == ScreenExportFormat::Png
                                                    ? EncodePng(ScreenRaster(screen, 0), outputPath)
                                                    : EncodeGif(FlashPairFrames(screen), kFlashFrameDelay, outputPath);
        OutputFile output;
        if (!output.open(outputPath)) return {Outcome::Skipped, {}, CannotCreate(outputPath, errno)};
        output.write(bytes);
        return {Outcome::Written, outputPath, {}};
    } catch (const std::exception& error) {
        return {Outcome::Failed, {}, error.what()};
    }
}

}  // namespace

IndexedFrames FlashPairFrames(const SpectrumScreen& screen) {
    IndexedFrames frames{kScreenWidth, kScreenHeight, {ZXPalette.begin(), ZXPalette.end()}, {}};
    frames.frames.push_back(PaletteEntries(screen.phases[0]));
    if (screen.hasFlash()) frames.frames.push_back(PaletteEntries(screen.phases[1]));
    return frames;
}

int ExportScreens(const std::vector<ScreenExportFormat>& formats, const std::vector<std::string>& arguments,
                  std::ostream& report) {
    if (!NamesFiles(arguments)) {
        report << kUsage;
        return 2;
    }
    Session session;
    std::vector<std::string> complaints;
    ReadCommandLine(arguments, session, kScreenFiles, &complaints);
    if (formats.size() > 1 && !session.outputName.empty()) {
        report << "quibscr: --png and --gif cannot both be written into the one file " << session.outputDir
               << session.outputName << "\n"
               << kUsage;
        return 2;
    }
    for (const std::string& line : complaints) report << "quibscr: " << line << '\n';
    ConsoleHost host(report);
    for (const std::string& path : session.queue) {
        std::optional<SpectrumScreen> screen;
        try {
            screen = LoadScreen(path);
        } catch (const std::exception& error) {
            host.conversionFinished(path, {Outcome::Failed, {}, error.what()});
            continue;
        }
        for (const ScreenExportFormat format : formats) {
            const char* extension = format == ScreenExportFormat::Png ? ".png" : ".gif";
            const std::string outputPath = ExportPathFor(path, session, extension);
            host.conversionFinished(path, ExportScreen(path, *screen, format, outputPath, session.overwriteAll));
        }
    }
    if (!complaints.empty()) return 1;
    return host.everyFileWritten() ? 0 : 1;
}

}  // namespace quib
