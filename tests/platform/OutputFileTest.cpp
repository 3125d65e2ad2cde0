#include "platform/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/PictureFiles.h"
#include "support/TempDir.h"

namespace quib {
namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> kBytes = {1, 2, 3, 4};

// Nothing but the named entries is left in the folder: no temporary files.
void ExpectOnly(const test::TempDir& dir, std::vector<std::string> names) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(found, names);
}

TEST(OutputFile, WritesANewFileAndReplacesAnOldOne) {
    test::TempDir dir;
    OutputFile output;
    ASSERT_TRUE(output.open(dir / "new.scr"));
    output.write(kBytes);
    EXPECT_EQ(test::ReadBytes(dir / "new.scr"), kBytes);

    test::WriteBytes(dir / "old.scr", {9, 9, 9, 9, 9, 9, 9, 9});
    chmod((dir / "old.scr").c_str(), 0640);
    OutputFile replacement;
    ASSERT_TRUE(replacement.open(dir / "old.scr"));
    replacement.write(kBytes);
    EXPECT_EQ(test::ReadBytes(dir / "old.scr"), kBytes);
    EXPECT_EQ(fs::status(dir / "old.scr").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ExpectOnly(dir, {"new.scr", "old.scr"});
}

TEST(OutputFile, AnOldFileStaysUntilTheWrite) {
    test::TempDir dir;
    test::WriteBytes(dir / "old.scr", {9});
    {
        OutputFile output;
        ASSERT_TRUE(output.open(dir / "old.scr"));
        EXPECT_EQ(test::ReadBytes(dir / "old.scr"), std::vector<std::uint8_t>{9});
    }  // never written
    EXPECT_EQ(test::ReadBytes(dir / "old.scr"), std::vector<std::uint8_t>{9});
    ExpectOnly(dir, {"old.scr"});
}

TEST(OutputFile, PlacesThatCannotTakeTheFile) {
    test::TempDir dir;
    fs::create_directory(dir / "folder.scr");
    OutputFile output;
    EXPECT_FALSE(output.open(dir / "folder.scr"));
    EXPECT_FALSE(output.open(dir / "missing/x.scr"));
    ASSERT_TRUE(output.open("relative.scr"));  // the current folder
    output.write(kBytes);
    EXPECT_EQ(test::ReadBytes(dir / "relative.scr"), kBytes);

    if (geteuid() == 0) GTEST_SKIP() << "root writes every file";
    test::WriteBytes(dir / "locked.scr", {9});
    chmod((dir / "locked.scr").c_str(), 0444);
    EXPECT_FALSE(output.open(dir / "locked.scr"));
    fs::create_directory(dir / "locked");
    chmod((dir / "locked").c_str(), 0555);
    EXPECT_FALSE(output.open(dir / "locked/x.scr"));
}

}  // namespace
}  // namespace quib
