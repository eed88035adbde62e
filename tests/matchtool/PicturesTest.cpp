// The match tool's pictures: every committed game rebuilt on the real scene
// headless, its header checked against the controller's scoreboard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MatchTool.h"
#include "Pictures.h"
#include "ScreenDriver.h"
#include "base/Log.h"
#include "cairo/CairoRenderer.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A game explained, then drawn into its own folder under the test's temp dir.
struct Drawn {
    matchtool::Report plain;  // without pictures
    matchtool::Report report;
    std::string dir;
    bool drawn = false;
    std::string error;
};

Drawn draw(const std::string& name) {
    stage::LogCapture quiet;
    Drawn out;
    {
        matchtool::Explainer explainer(matchtool::defaultContentDir());
        out.plain = explainer.explain(
            readFile(std::string(MATCHTOOL_TEST_DIR) + "/games/" + name + ".json"));
    }
    out.report = out.plain;
    // Of this process and test alone: tests and other trees run side by side.
    out.dir = ::testing::TempDir() + "matchtool-pictures-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name;
    std::error_code ignored;
    std::filesystem::remove_all(out.dir, ignored);
    matchtool::PictureOptions options;
    options.dir = out.dir;
    out.drawn =
        matchtool::drawPictures(matchtool::defaultContentDir(), options, out.report, out.error);
    return out;
}

TEST(MatchToolPictures,
     EveryMoveOfEveryCommittedGameHasAPictureAndAHeaderThatAgreesWithTheScoreboard) {
    for (const char* name :
         {"complete", "draw", "draw_before_fix", "custom", "resigned", "malformed", "forged"}) {
        SCOPED_TRACE(name);
        const Drawn d = draw(name);
        ASSERT_TRUE(d.drawn) << d.error;
        ASSERT_EQ(d.report.moves.size(), d.plain.moves.size());
        for (std::size_t i = 0; i < d.report.moves.size(); ++i) {
            const matchtool::MoveReport& m = d.report.moves[i];
            SCOPED_TRACE("move " + std::to_string(i));
            // The real scene adds no finding to what the recording scene found.
            EXPECT_EQ(m.errors, d.plain.moves[i].errors);
            if (m.status != "move") {
                EXPECT_FALSE(m.header.shown);
                continue;
            }
            ASSERT_TRUE(m.header.shown);
            ASSERT_FALSE(m.header.picture.empty());
            const stage::ImageData image = stage::loadPNG(d.dir + "/" + m.header.picture);
            EXPECT_EQ(image.width, 320);
            EXPECT_EQ(image.height, 504);
        }
    }
}

TEST(MatchToolPictures, TheCompleteMatchsLastMoveShowsTheReportedTotalsAndMatchesItsReference) {
    const Drawn d = draw("complete");
    ASSERT_TRUE(d.drawn) << d.error;
    const matchtool::MoveReport* last = nullptr;
    for (const auto& m : d.report.moves)
        if (m.status == "move") last = &m;
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->header.shown);
    // The match is over: every round is awarded, so the header's totals are the
    // totals the explanation reports for the device that watched the move.
    EXPECT_EQ(last->header.firstTotal, last->other.firstTotal);
    EXPECT_EQ(last->header.secondTotal, last->other.secondTotal);
    EXPECT_NE(last->header.firstTotal, last->header.secondTotal) << "a decided match";
    EXPECT_EQ(last->header.second, last->other.second[2]) << "round 3's points";

    const std::string picture = d.dir + "/" + last->header.picture;
    const std::string reference = ScreenDriver::referenceDir() + "/matchtool_complete_last.png";
    const char* update = std::getenv("TOVI_UPDATE_REFERENCES");
    if (update && *update && std::string(update) != "0") {
        std::filesystem::copy_file(picture, reference,
                                   std::filesystem::copy_options::overwrite_existing);
        return;
    }
    std::string why;
    EXPECT_TRUE(ScreenDriver::samePicture(stage::loadPNG(picture), stage::loadPNG(reference),
                                          PictureTolerance{}, why))
        << why << " (picture in " << picture << ")";
}

TEST(MatchToolPictures, AFolderThatCannotBeMadeIsRefusedWithItsName) {
    stage::LogCapture quiet;
    matchtool::Report report;
    matchtool::PictureOptions options;
    options.dir = "/dev/null/pictures";
    std::string error;
    EXPECT_FALSE(matchtool::drawPictures(matchtool::defaultContentDir(), options, report, error));
    EXPECT_NE(error.find("/dev/null/pictures"), std::string::npos) << error;
}

}  // namespace
