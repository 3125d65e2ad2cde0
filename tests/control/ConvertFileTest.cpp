/*
 * Drives ConvertFile, and the OutputPathFor helper it relies on, through a FakeHost that scripts
 * every dialog answer and records what was asked, shown and reported. Each fixture test writes a
 * 16x16 PNG into a temporary folder and converts it with a Session. The Session's
 * request.background, overwriteAll, outputDir, outputName and inputs decide which dialogs come up,
 * and the answers given are written back into that same Session. Tests that run several cases on
 * one fixture reset the output file and the Session between cases, because a choice such as
 * Overwrite All or a batch background would otherwise carry into the next case.
 */
#include "control/ConvertFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Files.h"
#include "platform/OutputError.h"
#include "platform/PictureError.h"
#include "support/ColorProfiles.h"
#include "support/FakeHost.h"
#include "support/JpegFixture.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"
#include "zx/ZXColors.h"

namespace quib {
namespace {

using test::BackgroundReply;
using Outcome = ConversionResult::Outcome;

// One row of expectations, where an empty outputDir or outputName means that setting is unset.
struct OutputPathCase {
    const char* input;
    const char* outputDir;
    const char* outputName;
    const char* expected;
};

TEST(OutputPathFor, FollowsTheOutputSettings) {
    for (const OutputPathCase& c : {
             OutputPathCase{"/pics/Photo.BMP", "", "", "/pics/Photo.scr"},
             OutputPathCase{"/pics/noext", "", "", "/pics/noext.scr"},
             OutputPathCase{"/a.b/noext", "", "", "/a.b/noext.scr"},
             OutputPathCase{"/pics/x.tar.gif", "", "", "/pics/x.tar.scr"},
             OutputPathCase{"relative.png", "", "", "relative.scr"},
             OutputPathCase{"/pics/Photo.BMP", "/out/", "", "/out/Photo.scr"},
             OutputPathCase{"/pics/Photo.BMP", "/out/", "shot.scr", "/out/shot.scr"},
             OutputPathCase{"/pics/Photo.BMP", "", "shot.scr", "shot.scr"},
             OutputPathCase{"/pics/Photo.BMP", "", "shot", "shot"},
         }) {
        EXPECT_EQ(OutputPathFor(c.input, c.outputDir, c.outputName), c.expected) << c.input;
    }
}

// A 16x16 picture: white with a black cell in the corner, proposing white.
Raster SmallPicture() {
    Raster picture(16, 16, MakeRGB(255, 255, 255));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) picture.setPixel(x, y, 0);
    return picture;
}

class ConvertFileTest : public ::testing::Test {
protected:
    // Each test starts with the picture already on disk at input. output is where an unconfigured
    // Session puts its screen.
    ConvertFileTest() { test::WritePng(input, SmallPicture()); }

    // The one fake host is passed for both of ConvertFile's host parameters, so it records dialogs
    // and progress alike.
    ConversionResult Convert() { return ConvertFile(input, session, host, host); }
    std::vector<std::uint8_t> Output() const { return test::ReadBytes(output); }

    // dir must stay declared before input and output, because members initialise in declaration
    // order and both paths are built from it.
    test::TempDir dir;
    const std::string input = dir / "pic.png";
    const std::string output = dir / "pic.scr";
    Session session;
    test::FakeHost host;
};

TEST_F(ConvertFileTest, WritesTheScreenNextToThePicture) {
    // A single default reply answers the one background question this conversion asks.
    host.backgroundReplies = {{}};
    const ConversionResult result = Convert();
    EXPECT_EQ(result.outcome, Outcome::Written);
    EXPECT_EQ(result.output, output);
    const std::vector<std::uint8_t> bytes = Output();
    // Attribute cells start at 6144, so bytes 6144 to 6146 are the top row's first three cells:
    // the black corner, the white cell beside it, and one outside the 16x16 picture.
    ASSERT_EQ(bytes.size(), 6912u);
    // The proposal is white (the surface's corner is white): the black cell
    // is ink 0 on paper 0, the bright white one paper 7 bright, the rest the
    // white background's default.
    EXPECT_EQ(bytes[6144], 0);
    EXPECT_EQ(bytes[6145], 120);
    EXPECT_EQ(bytes[6146], 56);
    EXPECT_EQ(host.caption(), "Quib.SCR - pic.png");
    EXPECT_TRUE(host.startScreenCleared);
    // Progress comes in six equal steps of 32, and the bar is hidden again by the end.
    EXPECT_EQ(host.progress, (std::vector<int>{31, 63, 95, 127, 159, 191}));
    EXPECT_FALSE(host.progressShown);
}

TEST_F(ConvertFileTest, BackgroundDialogAnswers) {
    // reply is what the dialog returns: its answer, a batch choice, and, in the toggle cases, a
    // third field set to true. batchAfter is what session.request.background holds afterwards.
    struct Case {
        const char* what;
        BackgroundReply reply;
        bool written;
        bool blackBackground;
        BatchBackground batchAfter;
    };
    for (const Case& c : {
             // A toggle turns this picture's white proposal to black under OK and All Auto, while
             // All White forces white despite it. Only the All choices change the batch setting,
             // and neither closing nor Cancel All writes anything.
             Case{"OK", {BackgroundAnswer::Go, BatchBackground::Ask}, true, false, BatchBackground::Ask},
             Case{"OK after a toggle",
                  {BackgroundAnswer::Go, BatchBackground::Ask, true},
                  true,
                  true,
                  BatchBackground::Ask},
             Case{
                 "All Black", {BackgroundAnswer::Go, BatchBackground::AllBlack}, true, true, BatchBackground::AllBlack},
             Case{"All White after a toggle",
                  {BackgroundAnswer::Go, BatchBackground::AllWhite, true},
                  true,
                  false,
                  BatchBackground::AllWhite},
             Case{"All Auto after a toggle",
                  {BackgroundAnswer::Go, BatchBackground::AllAuto, true},
                  true,
                  true,
                  BatchBackground::AllAuto},
             Case{"close box", {BackgroundAnswer::Closed, std::nullopt}, false, false, BatchBackground::Ask},
             Case{
                 "Cancel All", {BackgroundAnswer::CancelAll, BatchBackground::Ask}, false, false, BatchBackground::Ask},
         }) {
        SCOPED_TRACE(c.what);
        // Each case starts with no output and a fresh Session, so one case's batch choice cannot
        // answer the next case's question.
        std::filesystem::remove(output);
        session = Session{};
        host.backgroundReplies = {c.reply};
        const ConversionResult result = Convert();
        EXPECT_EQ(IsExistingFile(output), c.written);
        EXPECT_EQ(session.request.background, c.batchAfter);
        if (c.written) {
            EXPECT_EQ(session.background == Background::Black, c.blackBackground);
            // The corner cell is black: 7 on a black background, 0 on white.
            EXPECT_EQ(Output()[6144], c.blackBackground ? 7 : 0);
        }
        // The two answers that write nothing differ in outcome: Cancel All gives Cancelled, and
        // closing the box gives Skipped.
        if (c.reply.answer == BackgroundAnswer::CancelAll) {
            EXPECT_EQ(result.outcome, Outcome::Cancelled);
        }
        if (c.reply.answer == BackgroundAnswer::Closed) {
            EXPECT_EQ(result.outcome, Outcome::Skipped);
        }
    }
}

TEST_F(ConvertFileTest, ClosingTheBackgroundDialogRevealsCancelAllOnlyInABatch) {
    // With a single file, closing the box does not bring Cancel All into view; only severalFiles
    // makes it appear.
    host.backgroundReplies = {{BackgroundAnswer::Closed}};
    Convert();
    EXPECT_FALSE(host.backgroundCancelAllShown);

    host.severalFiles = true;
    host.backgroundReplies = {{BackgroundAnswer::Closed}};
    Convert();
    EXPECT_TRUE(host.backgroundCancelAllShown);
}

TEST_F(ConvertFileTest, BatchBackgroundDecidesWithoutAsking) {
    struct Case {
        BatchBackground batch;
        bool blackBackground;
    };
    // AllAuto picks white for this mostly white picture, the same choice the dialog proposes, and
    // none of the three cases asks a question.
    for (const Case& c : {Case{BatchBackground::AllBlack, true}, Case{BatchBackground::AllWhite, false},
                          Case{BatchBackground::AllAuto, false}}) {
        std::filesystem::remove(output);
        session.request.background = c.batch;
        EXPECT_EQ(Convert().outcome, Outcome::Written);
        EXPECT_EQ(session.background == Background::Black, c.blackBackground);
    }
    EXPECT_EQ(host.backgroundQuestions, 0);
}

TEST_F(ConvertFileTest, OverwriteDialogAnswers) {
    const std::vector<std::uint8_t> old = {1, 2, 3};
    struct Case {
        const char* what;
        // replies answers successive overwrite questions and saveNames successive save dialogs,
        // with nullopt standing for a cancelled save dialog.
        std::deque<OverwriteAnswer> replies;
        std::deque<std::optional<std::string>> saveNames;
        Outcome outcome;
        bool overwritten;
        bool overwriteAll;
    };
    for (const Case& c : {
             Case{"Overwrite", {OverwriteAnswer::Overwrite}, {}, Outcome::Written, true, false},
             Case{"Overwrite All", {OverwriteAnswer::OverwriteAll}, {}, Outcome::Written, true, true},
             Case{"Cancel", {OverwriteAnswer::Cancel}, {}, Outcome::Skipped, false, false},
             Case{"Cancel All", {OverwriteAnswer::CancelAll}, {}, Outcome::Cancelled, false, false},
             Case{"Set New, then cancel", {OverwriteAnswer::SetNew}, {std::nullopt}, Outcome::Skipped, false, false},
         }) {
        SCOPED_TRACE(c.what);
        // A fresh Session clears overwriteAll, which the Overwrite All case sets and which would
        // let later cases write without asking. AllAuto keeps the background dialog away.
        session = Session{};
        session.request.background = BatchBackground::AllAuto;
        test::WriteBytes(output, old);
        host.overwriteQuestions.clear();
        host.overwriteReplies = c.replies;
        host.saveReplies = c.saveNames;
        EXPECT_EQ(Convert().outcome, c.outcome);
        // The question shows only the output's file name, never its folder.
        EXPECT_EQ(host.overwriteQuestions, std::vector<std::string>{"pic.scr"});
        // The old three bytes survive unless the answer allowed a write.
        EXPECT_EQ(Output().size(), c.overwritten ? 6912u : old.size());
        EXPECT_EQ(session.overwriteAll, c.overwriteAll);
    }
}

TEST_F(ConvertFileTest, SetNewAsksAgainAboutANameThatExists) {
    session.request.background = BatchBackground::AllAuto;
    test::WriteBytes(output, {1});
    test::WriteBytes(dir / "taken.scr", {2});
    // The first name chosen already exists, so it is questioned just like the original. Only the
    // second, free name gets written.
    host.saveReplies = {dir / "taken.scr", dir / "fresh.scr"};
    host.overwriteReplies = {OverwriteAnswer::SetNew, OverwriteAnswer::SetNew};
    const ConversionResult result = Convert();
    EXPECT_EQ(host.overwriteQuestions, (std::vector<std::string>{"pic.scr", "taken.scr"}));
    EXPECT_EQ(result.output, dir / "fresh.scr");
    EXPECT_EQ(test::ReadBytes(dir / "fresh.scr").size(), 6912u);
    // taken.scr keeps its one byte, because the second SetNew left it alone.
    EXPECT_EQ(test::ReadBytes(dir / "taken.scr").size(), 1u);
}

TEST_F(ConvertFileTest, OverwriteAllWritesWithoutAsking) {
    session.request.background = BatchBackground::AllAuto;
    session.overwriteAll = true;
    test::WriteBytes(output, {1});
    EXPECT_EQ(Convert().outcome, Outcome::Written);
    EXPECT_TRUE(host.overwriteQuestions.empty());
    EXPECT_EQ(Output().size(), 6912u);
}

TEST_F(ConvertFileTest, OutputThatCannotBeCreatedAsksForAnotherName) {
    session.request.background = BatchBackground::AllAuto;
    // The output folder does not exist, so creating the screen fails. The first name from the save
    // dialog lies in the same missing folder and fails again, which forces a second question.
    session.outputDir = dir / "missing/";
    test::WriteBytes(dir / "chosen.scr", {9});
    host.saveReplies = {dir / "missing/again.scr", dir / "chosen.scr"};
    const ConversionResult result = Convert();
    EXPECT_EQ(host.saveQuestions, 2);
    EXPECT_TRUE(host.overwriteQuestions.empty());  // a name chosen here is written at once
    EXPECT_EQ(result.output, dir / "chosen.scr");
    EXPECT_EQ(test::ReadBytes(dir / "chosen.scr").size(), 6912u);

    // Cancelling the save dialog skips the picture rather than failing it.
    host.saveReplies = {std::nullopt};
    EXPECT_EQ(Convert().outcome, Outcome::Skipped);
}

// A name the save dialog gives is held to the same rules: it never leads to
// a picture of the batch (here through a hard link), and what it is written
// as follows its extension.
TEST_F(ConvertFileTest, ANameChosenLaterKeepsTheRules) {
    session.request.background = BatchBackground::AllAuto;
    session.outputDir = dir / "missing/";
    test::WriteBytes(dir / "other.png", {7});
    session.inputs.add(dir / "other.png");
    // The hard link makes other.scr the very file other.png is, and other.png is an input of this
    // run, so writing there would overwrite a picture being read.
    std::filesystem::create_hard_link(dir / "other.png", dir / "other.scr");
    host.saveReplies = {dir / "other.scr"};
    ConversionResult result = Convert();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.detail,
              "the output " + dir / "other.scr" + " is " + dir / "other.png" + ", which this run reads: not written");
    // other.png is unchanged, because the check comes before any byte is written.
    EXPECT_EQ(test::ReadBytes(dir / "other.png"), std::vector<std::uint8_t>{7});

    // A .sna name gets a 49179-byte file instead of the 6912-byte screen, since the file type
    // follows the chosen extension.
    host.saveReplies = {dir / "chosen.sna"};
    result = Convert();
    EXPECT_EQ(result.outcome, Outcome::Written);
    EXPECT_EQ(test::ReadBytes(dir / "chosen.sna").size(), 49179u);
}

TEST_F(ConvertFileTest, AFolderNamedLikeTheOutputIsNoFileToOverwrite) {
    session.request.background = BatchBackground::AllAuto;
    // A folder sits at the output path, so there is no file to overwrite. ConvertFile goes
    // straight to the save dialog, and cancelling it skips the picture.
    std::filesystem::create_directory(output);
    host.saveReplies = {std::nullopt};
    EXPECT_EQ(Convert().outcome, Outcome::Skipped);
    EXPECT_TRUE(host.overwriteQuestions.empty());
    EXPECT_EQ(host.saveQuestions, 1);
}

TEST_F(ConvertFileTest, NotAPictureChangesNothing) {
    test::WriteBytes(dir / "notes.txt", {'h', 'i', '!'});
    // Wrong content, a missing path and a folder all come back as NotAPicture with a detail. None
    // of them reaches the host: no caption, no cleared screen and no background question.
    for (const auto& [path, detail] : std::vector<std::pair<std::string, std::string>>{
             {dir / "notes.txt", "not a BMP, GIF, PNG or JPEG picture"},
             {dir / "missing.png", "does not exist"},
             {dir.path().string(), "not a BMP, GIF, PNG or JPEG picture"}}) {
        const ConversionResult result = ConvertFile(path, session, host, host);
        EXPECT_EQ(result.outcome, Outcome::NotAPicture) << path;
        EXPECT_EQ(result.detail, detail) << path;
    }
    EXPECT_TRUE(host.captions.empty());
    EXPECT_FALSE(host.startScreenCleared);
    EXPECT_EQ(host.backgroundQuestions, 0);
}

// A write that fails (here a device with no room) propagates its error once,
// with the progress bar hidden again.
TEST_F(ConvertFileTest, WriteErrorPropagatesWithTheProgressHidden) {
    session.request.background = BatchBackground::AllAuto;
    // overwriteAll skips the overwrite question that an existing /dev/full would raise. Writes to
    // /dev/full fail for lack of space, which gives the NoRoom kind.
    session.overwriteAll = true;
    session.outputName = "/dev/full";
    try {
        Convert();
        ADD_FAILURE() << "the write did not fail";
    } catch (const OutputError& error) {
        EXPECT_EQ(error.kind(), OutputError::Kind::NoRoom);
    }
    // Progress was reported, so the failure came at the write after conversion. Nothing was
    // reported as finished; the error reaches only its catcher.
    EXPECT_FALSE(host.progress.empty());
    EXPECT_FALSE(host.progressShown);
    EXPECT_TRUE(host.finished.empty());
}

TEST_F(ConvertFileTest, DecodingErrorPropagatesBeforeAnythingIsWritten) {
    std::vector<std::uint8_t> png = test::ReadBytes(input);
    // Half a PNG fails to decode, and the throw comes before any caption or output, so the host
    // never sees this picture.
    png.resize(png.size() / 2);
    test::WriteBytes(input, png);
    EXPECT_THROW(Convert(), PictureError);
    EXPECT_FALSE(IsExistingFile(output));
    EXPECT_TRUE(host.captions.empty());
}

// The quality conversion sees a picture's colours as its embedded profile
// means them; the exact conversion sees the stored values.
TEST_F(ConvertFileTest, OnlyTheQualityConversionReadsAColorProfile) {
    test::JpegFixture jpeg;
    jpeg.picture = test::PhotoLikePicture(64, 48);
    test::WriteBytes(dir / "plain.jpg", jpeg.bytes());
    // The two JPEGs differ only in the wide-gamut profile embedded in the second.
    jpeg.colorProfile = test::WideGamutProfile();
    test::WriteBytes(dir / "wide.jpg", jpeg.bytes());
    session.request.background = BatchBackground::AllBlack;
    session.overwriteAll = true;
    for (const bool quality : {false, true}) {
        session.request.conversion.quality = quality;
        for (const char* name : {"plain.jpg", "wide.jpg"})
            ASSERT_EQ(ConvertFile(dir / name, session, host, host).outcome, Outcome::Written) << name;
        const std::vector<std::uint8_t> plain = test::ReadBytes(dir / "plain.scr"),
                                        wide = test::ReadBytes(dir / "wide.scr");
        // The exact conversion must give byte-equal screens for the two JPEGs, and the quality
        // conversion different ones.
        EXPECT_EQ(plain == wide, !quality) << quality;
    }
    // The quality screen must equal a direct conversion of the picture loaded with its profile
    // converted to sRGB and cropped to fit, on the black background set above.
    const ScreenBytes expected =
        ConvertToScreen(LoadPicture(dir / "wide.jpg", Fit::Crop, EmbeddedProfile::ConvertToSrgb).loaded->picture,
                        Background::Black, {.quality = true});
    EXPECT_EQ(test::ReadBytes(dir / "wide.scr"), std::vector<std::uint8_t>(expected.begin(), expected.end()));
}

}  // namespace
}  // namespace quib
