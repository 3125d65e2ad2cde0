#include "control/ConsoleRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/JpegFixture.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

namespace quib {
namespace {

namespace fs = std::filesystem;

Raster Stripes(int width, int height, int seed) {
    Raster picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, static_cast<Rgb>(((x / 8 + y / 8 + seed) % 7) * 0x243648 + seed * 0x10101));
    return picture;
}

// A folder that exercises every way a console batch can go for one picture:
// written, a damaged picture, a file that is no picture, two pictures with
// the same screen name, a screen that is already there.
void MakeBatchFolder(const fs::path& folder) {
    fs::create_directories(folder);
    for (int i = 0; i < 9; ++i) {
        const std::string name = std::to_string(i);  // p0.png ... p8.png
        test::WritePng((folder / ("p" + name + ".png")).string(), Stripes(300 + i * 7, 200 + i * 3, i));
    }
    test::WriteBmp((folder / "same.bmp").string(), Stripes(64, 64, 1));
    test::WritePng((folder / "same.png").string(), Stripes(64, 64, 2));
    test::JpegFixture photo{.orientationTag = 6};
    photo.picture = test::PhotoLikePicture(200, 300);
    test::WriteBytes((folder / "photo.jpg").string(), photo.bytes());
    std::vector<std::uint8_t> cut = photo.bytes();
    cut.resize(cut.size() / 2);
    test::WriteBytes((folder / "cut.jpg").string(), cut);
    test::WriteBytes((folder / "notes.png").string(), {'h', 'i'});
    test::WritePng((folder / "old.png").string(), Stripes(32, 32, 3));
    test::WriteBytes((folder / "old.scr").string(), std::vector<std::uint8_t>(6912, 0x55));
}

struct BatchOutcome {
    int status = -1;
    std::string lines;
    std::map<std::string, std::vector<std::uint8_t>> files;  // by name
};

BatchOutcome RunBatch(const fs::path& folder, std::vector<std::string> arguments, int threads) {
    for (std::string& argument : arguments)
        if (argument.starts_with("@")) argument = (folder / argument.substr(1)).string();
    std::ostringstream report;
    BatchOutcome outcome;
    ProgramOptions options;
    options.threads = threads;
    outcome.status = RunWithoutDisplay(arguments, report, options);
    // Each line names its folder: compare them as if it were the same.
    const std::string lines = report.str(), name = folder.string();
    std::size_t from = 0;
    for (std::size_t at; (at = lines.find(name, from)) != std::string::npos; from = at + name.size())
        outcome.lines += lines.substr(from, at - from) + "FOLDER";
    outcome.lines += lines.substr(from);
    for (const auto& entry : fs::directory_iterator(folder))
        outcome.files[entry.path().filename().string()] = test::ReadBytes(entry.path().string());
    return outcome;
}

class ConsoleThreads : public ::testing::TestWithParam<std::vector<std::string>> {};

// The same batch on one thread and on several: the same screens, the same
// lines in the same order, the same exit status.
TEST_P(ConsoleThreads, GiveWhatOneThreadGives) {
    test::TempDir dir;
    MakeBatchFolder(dir.path() / "one");
    MakeBatchFolder(dir.path() / "many");
    const BatchOutcome one = RunBatch(dir.path() / "one", GetParam(), 1);
    for (int threads : {2, 5}) {
        fs::remove_all(dir.path() / "many");
        MakeBatchFolder(dir.path() / "many");
        const BatchOutcome many = RunBatch(dir.path() / "many", GetParam(), threads);
        EXPECT_EQ(many.status, one.status) << threads;
        EXPECT_EQ(many.lines, one.lines) << threads;
        EXPECT_TRUE(many.files == one.files) << threads;
    }
    EXPECT_NE(one.lines.find("same.scr"), std::string::npos);
    EXPECT_NE(one.lines.find("cut.jpg: error"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Console, ConsoleThreads,
                         ::testing::Values(std::vector<std::string>{"@*"}, std::vector<std::string>{"-o", "@*"},
                                           std::vector<std::string>{"-w", "@*", "@out.scr"},
                                           // The list form, with a picture twice and names that are not there.
                                           std::vector<std::string>{"-b", "@p1.png", "@same.png", "@missing.png",
                                                                    "@p1.png", "@same.bmp", "@cut.jpg", "@p2.png"}));

// A picture that would hold more memory than a picture may is refused with
// a line saying so, on any number of threads, in any fit, and the batch
// goes on with the next one.
TEST(ConsoleRun, PictureOverTheMemoryCeilingIsRefusedAndTheBatchGoesOn) {
    test::TempDir dir;
    test::WritePng((dir.path() / "a.png").string(), Stripes(300, 200, 1));
    test::JpegFixture progressive{.progressive = true, .fullChroma = true};
    progressive.picture = test::PhotoLikePicture(8, 8);
    test::WriteBytes((dir.path() / "b.jpg").string(),
                     test::JpegFixture::WithDeclaredSize(progressive.bytes(), 8192, 8192));
    test::WritePng((dir.path() / "c.png").string(), Stripes(300, 200, 2));
    fs::create_directory(dir.path() / "out");
    for (const Fit fit : {Fit::Crop, Fit::Scale}) {
        for (const int threads : {1, 4}) {
            std::ostringstream report;
            ProgramOptions options;
            options.threads = threads;
            options.requestChanges.push_back([fit](ConversionRequest& r) { r.fit = fit; });
            const std::string folder = dir.path().string() + "/";
            EXPECT_EQ(RunWithoutDisplay({"-o", folder + "*", folder + "out/"}, report, options), 1);
            EXPECT_NE(report.str().find("b.jpg: error: JPEG: picture too large to decode in the memory allowed"),
                      std::string::npos)
                << report.str();
            EXPECT_TRUE(fs::exists(dir.path() / "out" / "a.scr"));
            EXPECT_TRUE(fs::exists(dir.path() / "out" / "c.scr"));
            fs::remove_all(dir.path() / "out");
            fs::create_directory(dir.path() / "out");
        }
    }
}

}  // namespace
}  // namespace quib
