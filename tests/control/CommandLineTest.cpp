/*
 * These tests check command-line parsing. Dequote strips quotes; ReadCommandLine reads option
 * letters, masks, list forms and output targets into a Session; FileArguments and NamesFiles pick
 * out file arguments; and ProcessCommandLine either starts a command-line batch or closes the
 * host. The fixture builds a temporary tree of pictures, decoys and a folder named like a picture;
 * queued paths come back prefixed with root where the tests show it. Complaints about arguments
 * that queue nothing are collected through a pointer or written to a report stream, one line each.
 */
#include "control/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "support/FakeHost.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

namespace quib {
namespace {

TEST(Dequote, Cases) {
    struct Case {
        const char* argument;
        const char* expected;
    };
    // The cases are: surrounding quotes removed; doubled quotes inside become one; text after the
    // closing quote dropped; a bare pair of quotes kept as is; an unclosed opening quote removed;
    // a quote in the middle kept.
    for (const Case& c :
         {Case{"plain", "plain"}, Case{"\"quoted name\"", "quoted name"}, Case{"\"say \"\"hi\"\"\"", "say \"hi\""},
          Case{"\"cut\"after", "cut"}, Case{"\"\"", "\"\""}, Case{"\"open", "open"}, Case{"mid\"dle", "mid\"dle"}}) {
        EXPECT_EQ(Dequote(c.argument), c.expected) << c.argument;
    }
}

struct OptionCase {
    std::vector<std::string> arguments;
    bool overwriteAll;
    BatchBackground batch;
};

// Options alone never queue files, so ReadCommandLine returns false in every case. Unknown letters
// are ignored, and the last background letter wins: "-b -a" and "-ab" both give AllAuto.
// "-overwrite" acts through its o and its w. An argument starting with "--" is skipped whole, so
// "--overwrite=x" sets nothing.
TEST(ReadCommandLine, OptionLetters) {
    for (const OptionCase& c : {
             OptionCase{{}, false, BatchBackground::Ask}, OptionCase{{"-o", "-a"}, true, BatchBackground::AllAuto},
             OptionCase{{"-bw"}, false, BatchBackground::AllWhite},
             OptionCase{{"-b", "-a"}, false, BatchBackground::AllAuto},
             OptionCase{{"-ab"}, false, BatchBackground::AllAuto},
             OptionCase{{"-overwrite"}, true, BatchBackground::AllWhite},
             OptionCase{{"-xyz"}, false, BatchBackground::Ask},
             OptionCase{{"\"-b\""}, false, BatchBackground::AllBlack},
             OptionCase{{"-b", "", "-o"}, false, BatchBackground::AllBlack},  // an empty argument ends the list
             OptionCase{{"--console", "-b", "--overwrite=x"}, false, BatchBackground::AllBlack},  // long options
         }) {
        Session session;
        EXPECT_FALSE(ReadCommandLine(c.arguments, session));
        EXPECT_EQ(session.overwriteAll, c.overwriteAll);
        EXPECT_EQ(session.request.background, c.batch);
        EXPECT_TRUE(session.queue.empty());
    }
}

class CommandLineFiles : public ::testing::Test {
protected:
    CommandLineFiles() {
        std::filesystem::create_directories(dir / "pics");
        std::filesystem::create_directories(dir / "out");
        // The files include mixed-case extensions, the decoys x.bmpx and x.jpe, and a "-dash.png"
        // for the option tests; sub.png, created after them, is a folder with a picture's
        // extension.
        for (const char* name : {"pics/a.png", "pics/B.GIF", "pics/c.Bmp", "pics/x.bmpx", "pics/d.jpg", "pics/E.JPEG",
                                 "pics/x.jpe", "one.png", "-dash.png"})
            test::WriteBytes(dir / name, {1});
        std::filesystem::create_directories(dir / "pics/sub.png");
    }

    // ReadCommandLine's return value is ignored; only the resulting session is examined.
    Session Read(std::vector<std::string> arguments) {
        Session session;
        ReadCommandLine(arguments, session);
        return session;
    }
    std::deque<std::string> Sorted(std::deque<std::string> queue) {
        std::sort(queue.begin(), queue.end());
        return queue;
    }

    test::TempDir dir;
    const std::string root = dir.path().string() + "/";
};

TEST_F(CommandLineFiles, MaskQueuesPicturesOfOneFolder) {
    // "*.*" queues the five files with bmp, gif, png, jpg or jpeg extensions in any letter case,
    // and leaves out x.bmpx, x.jpe and the folder sub.png. Sorting makes the check independent of
    // listing order.
    const Session session = Read({"pics/*.*"});
    EXPECT_EQ(Sorted(session.queue),
              (std::deque<std::string>{root + "pics/B.GIF", root + "pics/E.JPEG", root + "pics/a.png",
                                       root + "pics/c.Bmp", root + "pics/d.jpg"}));
    EXPECT_EQ(Read({"pics/?.png"}).queue, std::deque<std::string>{root + "pics/a.png"});
    EXPECT_TRUE(Read({"pics"}).queue.empty());        // a folder queues nothing
    // The extension test ignores case, but the mask itself matches case-sensitively, so "*.PNG"
    // finds nothing.
    EXPECT_TRUE(Read({"pics/*.PNG"}).queue.empty());  // names match as the file system spells them
}

TEST_F(CommandLineFiles, OutputTargets) {
    struct Case {
        std::vector<std::string> arguments;
        std::string outputDir;
        std::string outputName;
        std::size_t queued;
    };
    // A folder becomes outputDir with a trailing slash. A name becomes outputName only when one
    // file is queued; a mask of five files drops it. An absolute path splits into folder and name,
    // and "*.scr" keeps only the folder. A missing output folder refuses the whole line, so
    // nothing is queued.
    for (const Case& c : {
             Case{{"one.png", "out"}, "out/", "", 1},
             Case{{"one.png", "out/"}, "out/", "", 1},
             Case{{"one.png", "shot.scr"}, "", "shot.scr", 1},
             Case{{"pics/*", "shot.scr"}, "", "", 5},
             Case{{"one.png", root + "out/x.scr"}, root + "out/", "x.scr", 1},
             Case{{"pics/*", root + "out/x.scr"}, root + "out/", "", 5},
             Case{{"one.png", root + "out/*.scr"}, root + "out/", "", 1},
             Case{{"one.png", root + "missing/x.scr"}, "", "", 0},  // refused: nothing is written
             Case{{"pics/*", "missing/"}, "", "", 0},
             Case{{"one.png", "x"}, "", "x", 1},
         }) {
        const Session session = Read(c.arguments);
        EXPECT_EQ(session.outputDir, c.outputDir) << c.arguments[1];
        EXPECT_EQ(session.outputName, c.outputName) << c.arguments[1];
        EXPECT_EQ(session.queue.size(), c.queued) << c.arguments[1];
    }
}

// After "--" nothing is an option: a file named "-dash.png" is a picture.
TEST_F(CommandLineFiles, DoubleDashEndsTheOptions) {
    // "-w" before "--" still applies. After "--", "-o" is not an option; as the second file
    // argument it becomes the output name.
    Session session = Read({"-w", "--", "-dash.png", "-o"});
    EXPECT_EQ(session.request.background, BatchBackground::AllWhite);
    EXPECT_FALSE(session.overwriteAll);
    EXPECT_EQ(session.queue, std::deque<std::string>{root + "-dash.png"});
    EXPECT_EQ(session.outputName, "-o");
    // Options before "--" are dropped and everything after it is kept, dashes included.
    EXPECT_EQ(FileArguments({"-a", "x.png", "--", "--fit=crop", "-b"}),
              (std::vector<std::string>{"x.png", "--fit=crop", "-b"}));
}

TEST_F(CommandLineFiles, ListForm) {
    // A second argument with a picture extension selects the list form. Here only the first entry
    // is root-prefixed, and the absent b.gif is still queued as written.
    Session session = Read({"one.png", "b.gif"});
    EXPECT_EQ(session.queue, (std::deque<std::string>{root + "one.png", "b.gif"}));
    EXPECT_TRUE(session.outputDir.empty());

    // In this longer list, the folder "out" is queued as an input, missing.png is left out, and a
    // trailing "-w" still takes effect.
    session = Read({"one.png", "out", "missing.png", "pics/a.png", "-w"});
    EXPECT_EQ(session.queue, (std::deque<std::string>{root + "one.png", "out", "pics/a.png"}));
    EXPECT_TRUE(session.outputDir.empty());
    EXPECT_EQ(session.request.background, BatchBackground::AllWhite);

    session = Read({"nothing*.png", "one.png"});  // the input matches nothing, the second is queued
    EXPECT_EQ(session.queue, std::deque<std::string>{"one.png"});

    for (const char* photo : {"b.jpg", "b.JPEG"})  // photographs' extensions make the list form too
        EXPECT_EQ(Read({"one.png", photo}).queue, (std::deque<std::string>{root + "one.png", photo}));
}

TEST_F(CommandLineFiles, DashArguments) {
    // A lone "-" is a file argument; "-dash.png" is an option (its A acts).
    Session session = Read({"-dash.png", "-"});
    EXPECT_EQ(session.request.background, BatchBackground::AllAuto);
    EXPECT_TRUE(session.queue.empty());
    EXPECT_TRUE(NamesFiles({"-"}));
    EXPECT_FALSE(NamesFiles({"-o", "-dash.png"}));
    // An empty first argument ends the list, so one.png is never seen.
    EXPECT_FALSE(NamesFiles({"", "one.png"}));
}

TEST_F(CommandLineFiles, ProcessCommandLineStartsABatchOrCloses) {
    Session session;
    test::FakeHost host;
    BatchQueue batch(session, host, host, host);
    std::ostringstream report;
    // Options alone start no command-line mode and no timer, and the window stays open.
    ProcessCommandLine({"-o"}, session, batch, host, report);
    EXPECT_FALSE(session.commandLineMode);
    EXPECT_FALSE(host.timerEnabled);

    // A mask that matches nothing closes the window and writes one prefixed line to the report.
    ProcessCommandLine({"nothing*.png"}, session, batch, host, report);
    EXPECT_TRUE(host.closed);
    EXPECT_EQ(report.str(), "quibscr: no BMP, GIF, PNG or JPEG picture matches nothing*.png\n");

    // The same host is reused, so closed is cleared before the last call.
    host.closed = false;
    ProcessCommandLine({"one.png"}, session, batch, host, report);
    EXPECT_TRUE(session.commandLineMode);
    EXPECT_TRUE(host.timerEnabled);
    EXPECT_FALSE(host.closed);
}

// Arguments that name pictures but queue none are said, one line each, and
// the batch then cannot end well.
TEST_F(CommandLineFiles, ArgumentsThatQueueNothingAreSaid) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> complaints;
    };
    for (const Case& c : {
             // An output folder as the second argument gives no complaint. Each other case gives
             // one line per argument that queues nothing; a missing folder's line carries the
             // system's error text, and a file path with a trailing slash counts as a missing
             // output folder.
             Case{{"pics/*.png", "out"}, {}},
             Case{{"pics/*.jpe"}, {"no BMP, GIF, PNG or JPEG picture matches pics/*.jpe"}},
             Case{{"missing/*.png"}, {"cannot list the folder missing/: No such file or directory"}},
             Case{{"one.png", "two.png", "three.png", "pics/sub.png", "pics/a.png"},
                  {"three.png does not exist: not queued", "pics/sub.png is a folder: not queued"}},
             Case{{"none.png", "one.png"}, {"no BMP, GIF, PNG or JPEG picture matches none.png"}},
             Case{{"one.png", "missing/x.scr"}, {"output folder does not exist: missing/"}},
             Case{{"one.png", "pics/a.png/"}, {"output folder does not exist: pics/a.png/"}},
         }) {
        Session session;
        std::vector<std::string> complaints;
        ReadCommandLine(c.arguments, session, kPictureFiles, &complaints);
        EXPECT_EQ(complaints, c.complaints) << c.arguments[0];
    }

    Session session;
    test::FakeHost host;
    BatchQueue batch(session, host, host, host);
    std::ostringstream report;
    // The missing third file is reported and the other two are queued, yet the exit status is
    // already 1 before any tick.
    ProcessCommandLine({"-a", "one.png", "pics/a.png", "missing.png"}, session, batch, host, report);
    EXPECT_EQ(report.str(), "quibscr: missing.png does not exist: not queued\n");
    EXPECT_EQ(session.queue.size(), 2u);
    EXPECT_EQ(batch.commandLineExitStatus(), 1);
}

// A folder that may not be listed says so (run unprivileged: root lists all).
TEST_F(CommandLineFiles, UnreadableFolderIsSaid) {
    if (geteuid() == 0) GTEST_SKIP() << "root lists every folder";
    std::filesystem::create_directories(dir / "locked");
    test::WriteBytes(dir / "locked/a.png", {1});
    // Mode 0300 keeps write and search permission but removes read, so listing the folder fails
    // with EACCES.
    chmod((dir / "locked").c_str(), 0300);
    Session session;
    std::vector<std::string> complaints;
    ReadCommandLine({"locked/*.png"}, session, kPictureFiles, &complaints);
    // Permissions are restored right after the read, before the expectation is checked.
    chmod((dir / "locked").c_str(), 0755);
    EXPECT_EQ(complaints, std::vector<std::string>{"cannot list the folder locked/: Permission denied"});
}

}  // namespace
}  // namespace quib
