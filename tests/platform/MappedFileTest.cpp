#include "platform/MappedFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "codecs/BmpDecoder.h"
#include "codecs/GifDecoder.h"
#include "codecs/JpegDecoder.h"
#include "codecs/PngDecoder.h"
#include "platform/PictureError.h"
#include "support/GifFixture.h"
#include "support/JpegFixture.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"
#include "support/WindowSink.h"

namespace quib {
namespace {

// Noise: no format packs it below the size from which files are mapped.
Raster Noise(int width, int height) {
    std::mt19937 random(17);
    Raster picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, random() & 0xFFFFFF);
    return picture;
}

void WriteNoiseBmp(const std::string& path) {
    test::WriteBmp(path, Noise(800, 600));
}

void WriteNoisePng(const std::string& path) {
    test::WritePng(path, Noise(800, 600));
}

void WriteNoiseGif(const std::string& path) {
    test::GifFixture gif;
    gif.width = 1200;
    gif.height = 1000;
    std::mt19937 random(17);
    for (int i = 0; i < 256; ++i) gif.globalTable.push_back(random() & 0xFFFFFF);
    test::GifFixture::Image image;
    image.width = gif.width;
    image.height = gif.height;
    for (int i = 0; i < gif.width * gif.height; ++i) image.pixels.push_back(static_cast<std::uint8_t>(random()));
    gif.images.push_back(image);
    test::WriteBytes(path, gif.bytes());
}

void WriteNoiseJpeg(const std::string& path) {
    test::WriteBytes(path, test::JpegFixture{.picture = Noise(1200, 1000), .fullChroma = true, .quality = 100}.bytes());
}

using Decoder = void (*)(std::span<const std::uint8_t>, std::string_view, RowSink&);

void DecodeBmpAsStored(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink) {
    DecodeBmp(file, name, sink);
}

struct Format {
    const char* name;
    void (*write)(const std::string& path);
    Decoder decode;
};

// What another program does to the file once its header has been read.
enum class Change { None, Truncate, Grow };

// Changes the file as the decoder starts on its pixels.
class ChangingSink : public test::WindowSink {
public:
    ChangingSink(std::string path, Change change) : path_(std::move(path)), change_(change) {}

    void begin(const PictureShape& picture) override {
        test::WindowSink::begin(picture);
        if (change_ == Change::Truncate) std::filesystem::resize_file(path_, 4096);
        if (change_ == Change::Grow) std::filesystem::resize_file(path_, std::filesystem::file_size(path_) + 1);
    }

private:
    std::string path_;
    Change change_;
};

class MappedFileChange : public ::testing::TestWithParam<std::tuple<Format, Change>> {};

// A truncated file would end the process with SIGBUS at the first look past
// its new end; it must come to an end of the decoding (a picture or a
// PictureError), and the file must say it changed.
TEST_P(MappedFileChange, IsToldAndSurvivedWhileDecoding) {
    const auto& [format, change] = GetParam();
    const test::TempDir dir;
    const std::string path = dir / "victim";
    format.write(path);
    const MappedFile file(path);
    ASSERT_EQ(file.status(), MappedFile::Status::Mapped);
    ASSERT_GT(file.bytes().size(), std::size_t{1} << 20) << "small files are read, not mapped";

    ChangingSink sink(path, change);
    try {
        format.decode(file.bytes(), path, sink);
    } catch (const PictureError&) {
        EXPECT_NE(change, Change::None);
    }
    EXPECT_EQ(file.changed(), change != Change::None);
}

const Format kFormats[] = {{"Bmp", WriteNoiseBmp, DecodeBmpAsStored},
                           {"Png", WriteNoisePng, DecodePng},
                           {"Gif", WriteNoiseGif, DecodeGif},
                           {"Jpeg", WriteNoiseJpeg, DecodeJpeg}};

std::string CaseName(const ::testing::TestParamInfo<MappedFileChange::ParamType>& info) {
    static const char* const kChanges[] = {"Untouched", "Truncated", "Grown"};
    return std::string(std::get<0>(info.param).name) + kChanges[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Formats, MappedFileChange,
                         ::testing::Combine(::testing::ValuesIn(kFormats),
                                            ::testing::Values(Change::None, Change::Truncate, Change::Grow)),
                         CaseName);

// A SIGBUS that no read of a mapping raised (sent with kill, or a fault
// elsewhere) is not the mapping's: it ends the process as SIGBUS does,
// mapping or not.
TEST(MappedFileGuard, ASigbusSentIsNotTakenForAFault) {
    const test::TempDir dir;
    const std::string path = dir / "large.bmp";
    WriteNoiseBmp(path);
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const MappedFile file(path);
        if (file.status() != MappedFile::Status::Mapped || file.bytes().size() <= (std::size_t{1} << 20)) _exit(3);
        kill(getpid(), SIGBUS);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the picture was not mapped";
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's handler was there before the guard and is handed the
    // signal back: it reports it and ends the process with a failure.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
#else
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS) << "status " << status;
#endif
}

}  // namespace
}  // namespace quib
