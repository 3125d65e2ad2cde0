#include "platform/OutputFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/OutputError.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

namespace quib {
namespace {

namespace fs = std::filesystem;
using Staging = OutputFile::Staging;

const std::vector<std::uint8_t> kBytes = {1, 2, 3, 4};
const Staging kStagings[] = {Staging::UnnamedWherePossible, Staging::UnnamedLinkedThroughProc,
                             Staging::UnnamedNotLinkable, Staging::Named};

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

// Nothing but the named entries is left in the folder: no temporary files.
void ExpectOnly(const fs::path& folder, std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    EXPECT_EQ(Entries(folder), names);
}

// Runs `body` in a child process; gives its wait status and what it wrote
// to the pipe it was handed.
std::pair<int, std::string> InChild(const std::function<void(int pipe)>& body) {
    int ends[2];
    if (pipe(ends) != 0) return {-1, {}};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        body(ends[1]);
        _exit(0);
    }
    close(ends[1]);
    std::string said;
    char buffer[256];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, got);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {status, said};
}

void Say(int pipe, const std::string& text) {
    if (::write(pipe, text.data(), text.size()) < 0) _exit(3);
}

class OutputFileStaging : public ::testing::TestWithParam<Staging> {};

TEST_P(OutputFileStaging, WritesANewFileAndReplacesAnOldOne) {
    test::TempDir dir;
    OutputFile output(GetParam());
    ASSERT_TRUE(output.open(dir / "new.scr"));
    output.write(kBytes);
    EXPECT_EQ(test::ReadBytes(dir / "new.scr"), kBytes);

    test::WriteBytes(dir / "old.scr", {9, 9, 9, 9, 9, 9, 9, 9});
    chmod((dir / "old.scr").c_str(), 0640);
    OutputFile replacement(GetParam());
    ASSERT_TRUE(replacement.open(dir / "old.scr"));
    replacement.write(kBytes);
    EXPECT_EQ(test::ReadBytes(dir / "old.scr"), kBytes);
    EXPECT_EQ(fs::status(dir / "old.scr").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ExpectOnly(dir.path(), {"new.scr", "old.scr"});
}

TEST_P(OutputFileStaging, AnOldFileStaysUntilTheWrite) {
    test::TempDir dir;
    test::WriteBytes(dir / "old.scr", {9});
    {
        OutputFile output(GetParam());
        ASSERT_TRUE(output.open(dir / "old.scr"));
        EXPECT_EQ(test::ReadBytes(dir / "old.scr"), std::vector<std::uint8_t>{9});
    }  // never written
    EXPECT_EQ(test::ReadBytes(dir / "old.scr"), std::vector<std::uint8_t>{9});
    ExpectOnly(dir.path(), {"old.scr"});
}

// A write that fails half-way (here: over the file size limit) names the
// real cause, keeps the old file and leaves no temporary file.
TEST_P(OutputFileStaging, AFailedWriteKeepsTheOldFile) {
    test::TempDir dir;
    test::WriteBytes(dir / "old.scr", {9, 9, 9});
    const std::vector<std::uint8_t> large(6912, 7);
    const auto [status, said] = InChild([&](int pipe) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        OutputFile output(GetParam());
        if (!output.open(dir / "old.scr")) _exit(2);
        try {
            output.write(large);
        } catch (const OutputError& error) {
            if (error.kind() != OutputError::Kind::NoRoom) _exit(3);
            Say(pipe, error.what());
        }
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(said, "Cannot write file: File too large (" + dir / "old.scr" + ")");
    EXPECT_EQ(test::ReadBytes(dir / "old.scr"), (std::vector<std::uint8_t>{9, 9, 9}));
    ExpectOnly(dir.path(), {"old.scr"});
}

// SIGINT, SIGTERM, SIGHUP or SIGQUIT while the temporary file exists: the
// process still dies of the signal, and the file goes with it.
TEST_P(OutputFileStaging, ASignalLeavesNoTemporaryFile) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        test::TempDir dir;
        const auto [status, said] = InChild([&](int pipe) {
            prctl(PR_SET_DUMPABLE, 0);  // no core file from SIGQUIT
            OutputFile output(GetParam());
            if (!output.open(dir / "x.scr")) _exit(2);
            Say(pipe, std::to_string(Entries(dir.path()).size()));
            raise(signalNumber);
            _exit(4);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        EXPECT_EQ(said, GetParam() == Staging::Named ? "1" : "0");  // the named file did exist
        ExpectOnly(dir.path(), {});
    }
}

// A name as long as a folder takes (250 bytes of two-byte letters) is
// replaced too: the temporary name beside it is made to fit.
TEST_P(OutputFileStaging, ALongNameIsReplaced) {
    std::string name;
    while (name.size() < 246) name += "\xc3\xa9";
    name += ".scr";
    test::TempDir dir;
    test::WriteBytes(dir / name, {9});
    OutputFile output(GetParam());
    ASSERT_TRUE(output.open(dir / name)) << std::strerror(errno);
    output.write(kBytes);
    EXPECT_EQ(test::ReadBytes(dir / name), kBytes);
    ExpectOnly(dir.path(), {name});
}

INSTANTIATE_TEST_SUITE_P(Staging, OutputFileStaging, ::testing::ValuesIn(kStagings), [](const auto& info) {
    switch (info.param) {
        case Staging::UnnamedWherePossible: return "Unnamed";
        case Staging::UnnamedLinkedThroughProc: return "UnnamedLinkedThroughProc";
        case Staging::UnnamedNotLinkable: return "UnnamedNotLinkable";
        case Staging::Named: break;
    }
    return "Named";
});

// An output staged ahead (on another thread, in a batch) takes its name,
// with the mode the name calls for, only once it is on disk; a staged file
// that holds other bytes or lives in another folder is not taken, and
// nothing of it is left.
TEST(OutputFile, TakesAStagedFileOnlyWhenItFits) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "other");
    test::WriteBytes(dir / "old.scr", {9});
    chmod((dir / "old.scr").c_str(), 0640);
    const std::vector<std::uint8_t> otherBytes = {4, 3, 2, 1};
    struct Case {
        std::string name;
        StagedOutput staged;
        bool synced = true;
    };
    Case cases[] = {{"new.scr", StagedOutput::Stage(dir / "new.scr", kBytes)},
                    {"old.scr", StagedOutput::Stage(dir / "old.scr", kBytes)},
                    {"wrong-bytes.scr", StagedOutput::Stage(dir / "wrong-bytes.scr", otherBytes)},
                    {"wrong-folder.scr", StagedOutput::Stage(dir / "other/wrong-folder.scr", kBytes)},
                    {"not-synced.scr", StagedOutput::Stage(dir / "not-synced.scr", kBytes), false}};
    for (Case& c : cases) {
        ASSERT_TRUE(c.staged.syncPending()) << c.name;
        if (c.synced) c.staged.makeDurable();
        EXPECT_EQ(c.staged.ready(), c.synced) << c.name;
        OutputFile output;
        ASSERT_TRUE(output.open(dir / c.name));
        output.write(kBytes, &c.staged);
        EXPECT_EQ(test::ReadBytes(dir / c.name), kBytes) << c.name;
    }
    EXPECT_FALSE(cases[0].staged.ready());       // taken
    EXPECT_TRUE(cases[2].staged.ready());        // not taken
    EXPECT_TRUE(cases[4].staged.syncPending());  // not taken before it is on disk
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(dir / "new.scr").permissions() & fs::perms::all, static_cast<fs::perms>(0666 & ~mask));
    EXPECT_EQ(fs::status(dir / "old.scr").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ExpectOnly(dir.path(), {"new.scr", "not-synced.scr", "old.scr", "other", "wrong-bytes.scr", "wrong-folder.scr"});
    ExpectOnly(dir.path() / "other", {});
}

TEST(OutputFile, PlacesThatCannotTakeTheFile) {
    test::TempDir dir;
    fs::create_directory(dir / "folder.scr");
    OutputFile output;
    EXPECT_FALSE(output.open(dir / "folder.scr"));
    EXPECT_FALSE(output.open(dir / "missing/x.scr"));
    fs::create_symlink("loop.scr", dir / "loop.scr");
    EXPECT_FALSE(output.open(dir / "loop.scr"));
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

// No temporary file can be made in a folder we may not write, but a file
// there that we may write is rewritten in place.
TEST(OutputFile, AWritableFileInALockedFolderIsRewrittenInPlace) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes in every folder";
    test::TempDir dir;
    fs::create_directory(dir / "locked");
    test::WriteBytes(dir / "locked/old.scr", {9, 9, 9, 9, 9, 9});
    chmod((dir / "locked").c_str(), 0555);
    OutputFile output;
    ASSERT_TRUE(output.open(dir / "locked/old.scr"));
    output.write(kBytes);
    chmod((dir / "locked").c_str(), 0755);
    EXPECT_EQ(test::ReadBytes(dir / "locked/old.scr"), kBytes);
    ExpectOnly(dir / "locked", {"old.scr"});
}

// A symbolic link stays a link; the file it leads to (through a chain of
// links, relative or absolute, or not there yet) is what gets replaced.
TEST(OutputFile, ASymbolicLinkIsFollowed) {
    test::TempDir dir;
    fs::create_directory(dir / "store");
    test::WriteBytes(dir / "store/real.scr", {9, 9});
    fs::create_symlink("store/real.scr", dir / "link.scr");
    fs::create_symlink(dir / "link.scr", dir / "chain.scr");
    fs::create_symlink("store/later.scr", dir / "dangling.scr");
    for (const char* name : {"link.scr", "chain.scr", "dangling.scr"}) {
        OutputFile output;
        ASSERT_TRUE(output.open(dir / name)) << name;
        output.write(kBytes);
        EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
        EXPECT_EQ(test::ReadBytes(dir / name), kBytes) << name;
    }
    EXPECT_EQ(test::ReadBytes(dir / "store/real.scr"), kBytes);
    EXPECT_EQ(test::ReadBytes(dir / "store/later.scr"), kBytes);
    ExpectOnly(dir / "store", {"later.scr", "real.scr"});
    ExpectOnly(dir.path(), {"chain.scr", "dangling.scr", "link.scr", "store"});
}

// A file with other names (hard links) is rewritten in place: all its names
// go on showing one file, with the new bytes.
TEST(OutputFile, AFileWithOtherNamesIsRewrittenInPlace) {
    test::TempDir dir;
    test::WriteBytes(dir / "a.scr", {9, 9, 9, 9, 9, 9});
    fs::create_hard_link(dir / "a.scr", dir / "b.scr");
    OutputFile output;
    ASSERT_TRUE(output.open(dir / "a.scr"));
    output.write(kBytes);
    EXPECT_EQ(test::ReadBytes(dir / "b.scr"), kBytes);
    EXPECT_EQ(fs::hard_link_count(dir / "a.scr"), 2u);
    ExpectOnly(dir.path(), {"a.scr", "b.scr"});
}

// Threads that keep making and dropping named temporary files: a signal
// that ends the process, whichever thread it reaches, removes every one.
TEST(OutputFile, ASignalRemovesTheTemporaryFilesOfEveryThread) {
    for (int run = 0; run < 10; ++run) {
        test::TempDir dir;
        const auto [status, said] = InChild([&](int) {
            constexpr int kThreads = 4;
            std::atomic<int> started = 0;
            for (int t = 0; t < kThreads; ++t)
                std::thread([&, t] {
                    const std::string path = dir / ("t" + std::to_string(t) + ".scr");
                    for (bool first = true;; first = false) {
                        OutputFile output(Staging::Named);
                        // Once the signal is ending the process, nothing new opens.
                        if (!output.open(path) && first) _exit(2);
                        if (first) ++started;
                    }
                }).detach();
            while (started < kThreads) usleep(100);
            usleep(500 * run);
            kill(getpid(), SIGTERM);
            for (;;) pause();
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        ExpectOnly(dir.path(), {});
    }
}

// The process's umask as the kernel shows it now.
std::string CurrentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Umask:")) return line.substr(6);
    return {};
}

// Opening outputs never touches the umask, not even for a moment: a file
// another thread makes meanwhile would get the wrong permissions.
TEST(OutputFile, OpeningLeavesTheUmaskAlone) {
    test::TempDir dir;
    const auto [status, said] = InChild([&](int pipe) {
        std::atomic<int> opened = 0;
        std::thread opener([&] {
            for (; opened < 5000; ++opened) OutputFile().open(dir / "x.scr");
        });
        const std::string umaskNow = CurrentUmask();
        int changed = 0;
        while (opened < 5000) changed += CurrentUmask() != umaskNow;
        opener.join();
        Say(pipe, std::to_string(changed));
    });
    EXPECT_EQ(said, "0");
}

// A setting of the kernel's file rules (a file of /proc/sys/fs) at `value`
// while the object lives; the value found is put back.
class KernelSetting {
public:
    KernelSetting(const char* name, std::string value)
        : file_(std::string("/proc/sys/fs/") + name), value_(std::move(value)), previous_(Read()) {
        if (previous_ != value_) Write(value_);
    }
    ~KernelSetting() {
        if (!previous_.empty() && previous_ != value_) Write(previous_);
    }
    bool on() const { return Read() == value_; }

private:
    std::string Read() const {
        std::string value;
        std::ifstream(file_) >> value;
        return value;
    }
    void Write(const std::string& value) const { std::ofstream(file_) << value << '\n'; }
    std::string file_, value_, previous_;
};

constexpr uid_t kNobody = 65534;

// A link another user planted in a sticky world-writable folder (as in
// /tmp) is not followed by root, as the kernel's rule for planted links
// says: `echo > link` is refused there, and so is an output through it.
TEST(OutputFileAsRoot, APlantedLinkIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "the rule protects a user from another's links: run as root";
    const KernelSetting protection("protected_symlinks", "1");  // Debian's default
    if (!protection.on()) GTEST_SKIP() << "fs.protected_symlinks cannot be switched on here";
    test::TempDir dir;
    test::WriteBytes(dir / "root.scr", {9});
    fs::create_directory(dir / "shared");
    chmod((dir / "shared").c_str(), 01777);
    fs::create_symlink(dir / "root.scr", dir / "shared/planted.scr");
    fs::create_symlink(dir / "root-new.scr", dir / "shared/dangling.scr");
    for (const char* name : {"shared/planted.scr", "shared/dangling.scr"}) {
        ASSERT_EQ(lchown((dir / name).c_str(), kNobody, kNobody), 0);
        OutputFile output;
        const bool opened = output.open(dir / name);
        EXPECT_FALSE(opened) << name;
        if (opened) output.write(kBytes);
    }
    EXPECT_EQ(test::ReadBytes(dir / "root.scr"), std::vector<std::uint8_t>{9});
    ExpectOnly(dir.path(), {"root.scr", "shared"});
    ExpectOnly(dir / "shared", {"dangling.scr", "planted.scr"});
}

// Another user's FIFO or file in a sticky folder that others may write (as
// in /tmp) is opened by root only as a shell's `>` may open it there: with
// fs.protected_fifos and fs.protected_regular at 2, neither is, and both
// keep what they hold.
TEST(OutputFileAsRoot, AnotherUsersFileInAStickyFolderIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "the rules protect root from other users' files: run as root";
    const KernelSetting fifos("protected_fifos", "2"), regular("protected_regular", "2");
    if (!fifos.on() || !regular.on())
        GTEST_SKIP() << "fs.protected_fifos and fs.protected_regular cannot be set to 2 here";
    for (const Staging staging : kStagings) {
        test::TempDir dir;
        fs::create_directory(dir / "shared");
        chmod((dir / "shared").c_str(), 01777);
        ASSERT_EQ(mkfifo((dir / "shared/pipe.scr").c_str(), 0666), 0);
        test::WriteBytes(dir / "shared/file.scr", {9});
        for (const char* name : {"shared/pipe.scr", "shared/file.scr"}) {
            ASSERT_EQ(chown((dir / name).c_str(), kNobody, kNobody), 0);
            chmod((dir / name).c_str(), 0666);
        }
        // Read, so that only the rules can refuse it.
        const int reader = ::open((dir / "shared/pipe.scr").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        for (const char* name : {"shared/pipe.scr", "shared/file.scr"}) {
            OutputFile output(staging);
            const bool opened = output.open(dir / name);
            EXPECT_FALSE(opened) << name;
            EXPECT_EQ(errno, EACCES) << name;
            if (opened) output.write(kBytes);
        }
        std::uint8_t received[16];
        EXPECT_LE(::read(reader, received, sizeof received), 0);
        close(reader);
        EXPECT_EQ(test::ReadBytes(dir / "shared/file.scr"), std::vector<std::uint8_t>{9});
        ExpectOnly(dir / "shared", {"file.scr", "pipe.scr"});
    }
}

// Root replacing a user's file gives the new one that user and group, and
// never a set-user or set-group id bit.
TEST(OutputFileAsRoot, AReplacementKeepsTheOwnerAndNoSetIdBits) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give files to others: run as root";
    for (const Staging staging : kStagings) {
        test::TempDir dir;
        const struct {
            const char* name;
            mode_t before, after;
        } cases[] = {{"plain.scr", 0640, 0640}, {"set-ids.scr", 06777, 0777}};
        for (const auto& c : cases) {
            test::WriteBytes(dir / c.name, {9});
            ASSERT_EQ(chown((dir / c.name).c_str(), kNobody, kNobody), 0);
            chmod((dir / c.name).c_str(), c.before);
            OutputFile output(staging);
            ASSERT_TRUE(output.open(dir / c.name));
            output.write(kBytes);
            struct stat replaced {};
            ASSERT_EQ(stat((dir / c.name).c_str(), &replaced), 0);
            EXPECT_EQ(replaced.st_uid, kNobody) << c.name;
            EXPECT_EQ(replaced.st_gid, kNobody) << c.name;
            EXPECT_EQ(replaced.st_mode & 07777, c.after) << c.name;
            EXPECT_EQ(test::ReadBytes(dir / c.name), kBytes) << c.name;
        }
        ExpectOnly(dir.path(), {"plain.scr", "set-ids.scr"});
    }
}

// Devices and FIFOs are written through and stay what they are; a FIFO
// that nobody reads cannot be opened (rather than blocking for ever).
TEST(OutputFile, DevicesAndFifosAreWrittenThrough) {
    OutputFile sink;
    ASSERT_TRUE(sink.open("/dev/null"));
    sink.write(kBytes);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    OutputFile full;
    ASSERT_TRUE(full.open("/dev/full"));
    try {
        full.write(kBytes);
        ADD_FAILURE() << "a full device took the bytes";
    } catch (const OutputError& error) {
        EXPECT_EQ(error.kind(), OutputError::Kind::NoRoom);
    }

    test::TempDir dir;
    ASSERT_EQ(mkfifo((dir / "pipe.scr").c_str(), 0644), 0);
    OutputFile unread;
    EXPECT_FALSE(unread.open(dir / "pipe.scr"));
    const int reader = ::open((dir / "pipe.scr").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    OutputFile read;
    ASSERT_TRUE(read.open(dir / "pipe.scr"));
    read.write(kBytes);
    std::vector<std::uint8_t> received(16);
    received.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(reader, received.data(), received.size()))));
    close(reader);
    EXPECT_EQ(received, kBytes);
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.scr"));
    ExpectOnly(dir.path(), {"pipe.scr"});
}

}  // namespace
}  // namespace quib
