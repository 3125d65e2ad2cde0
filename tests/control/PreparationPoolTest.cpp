#include "control/PreparationPool.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "support/PictureFiles.h"
#include "support/TempDir.h"

namespace quib {
namespace {

// Starts real threads until `allowed` are running, then refuses more as a
// limit on processes does.
PreparationPool::ThreadStart AllowingThreads(int allowed, int& started) {
    return [allowed, &started](std::function<void()> work) {
        if (started == allowed) throw std::system_error(EAGAIN, std::generic_category(), "thread");
        ++started;
        return std::thread(std::move(work));
    };
}

class PreparationPoolTest : public ::testing::Test {
protected:
    PreparationPoolTest() {
        for (int i = 0; i < 6; ++i) {
            Raster picture(40, 30);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) picture.setPixel(x, y, static_cast<Rgb>((x + y + i) % 5 * 0x332211));
            paths.push_back(dir / std::string(1, static_cast<char>('a' + i)).append(".png"));
            test::WritePng(paths.back(), picture);
        }
        batch.outputDir = dir.path().string();
    }

    test::TempDir dir;
    std::vector<std::string> paths;
    UnaskedBatch batch;
};

// However few threads the system gives, down to none, the pool starts and
// every picture comes: prepared with its screen on disk while there is a
// worker (without a thread for the disk the worker syncs it), else left to
// the batch to convert itself.
TEST_F(PreparationPoolTest, RunsWithTheThreadsTheSystemGives) {
    for (const int allowed : {0, 1, 2, 4, 100}) {
        int started = 0;
        {
            PreparationPool pool(paths, batch, 3, AllowingThreads(allowed, started));
            for (const std::string& path : paths) {
                const std::optional<PreparedConversion> prepared = pool.take(path);
                ASSERT_EQ(prepared.has_value(), allowed > 0) << allowed;
                if (!prepared) continue;
                EXPECT_FALSE(prepared->failure) << allowed;
                EXPECT_TRUE(prepared->load.loaded.has_value()) << allowed;
                EXPECT_TRUE(prepared->staged.ready()) << allowed;
            }
        }
        // Three workers and six threads for the disk at most.
        EXPECT_EQ(started, std::min(allowed, 9));
    }
}

TEST_F(PreparationPoolTest, ThreadsForTheDiskAreCapped) {
    int started = 0;
    { PreparationPool pool(paths, batch, 64, AllowingThreads(1000, started)); }
    EXPECT_EQ(started, 64 + static_cast<int>(PreparationPool::kMaxDiskThreads));
}

}  // namespace
}  // namespace quib
