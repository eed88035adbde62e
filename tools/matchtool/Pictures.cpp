/*
 * Plays each readable move on the real game scene, saves a PNG of the result and checks the
 * numbers on screen. It works on a report already filled with views: it adds a header and errors
 * to the move reports. For each move the host's list is cut to that move, the device that did not
 * send it opens the game and plays the replay to its end, and the header labels are then compared
 * with the controller's scoreboard and with the stored view. The controller is a shared instance,
 * so match state is reset before the first move and after the last.
 */
#include "Pictures.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "MatchHost.h"
#include "SampleContent.h"
#include "ScreenDriver.h"
#include "cairo/CairoRenderer.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/GameScene.h"
#include "screen/PlayerLayer.h"
#include "ui/StyledLabelTTF.h"

namespace matchtool {

namespace {

// Long enough for the opening's slides and the header's 0.5 s counts to end.
constexpr float kSettleSeconds = 3.0f;
// A replay shows each guess in turn; a minute of frames is far beyond any move.
constexpr int kReplayFrames = 60 * 60;

GameController* gc() {
    return GameController::sharedGame();
}

// A points label's number ("1,250" -> 1250); -1 when it shows none.
long long labelNumber(const StyledLabelTTF* label) {
    // Commas are skipped and any other non-digit, a minus sign included, gives -1. "1,250" grows
    // as 1, 12, 125, 1250; an empty label has no digits and also gives -1, which then shows up as
    // a mismatch.
    if (!label) return -1;
    long long value = 0;
    bool digits = false;
    for (char c : label->getString()) {
        if (c == ',') continue;
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        digits = true;
    }
    return digits ? value : -1;
}

std::string pair(long long a, long long b) {
    return std::to_string(a) + ":" + std::to_string(b);
}

// Padding to three digits keeps the files in move order when sorted by name: 7 gives
// "move-007.png".
std::string fileName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "move-%03d.png", index);
    return name;
}

}  // namespace

bool picturesAvailable() {
    return true;
}

bool drawPictures(const std::string& contentDir, const PictureOptions& options, Report& report,
                  std::string& error) {
    std::error_code ec;
    // With an error code passed in, a failure is reported instead of thrown. An unusable folder is
    // the one case that returns false; later trouble goes into the errors of the move concerned.
    std::filesystem::create_directories(options.dir, ec);
    if (ec || !std::filesystem::is_directory(options.dir)) {
        error = "cannot make the picture folder " + options.dir;
        return false;
    }
    const GameFile& game = report.game;
    // Declared before the screen driver that is given it, so it is destroyed after the driver.
    MatchHost host;
    serveSampleContent(host, contentDir);
    host.recordCalls = false;
    setUpHost(host, game);
    ScreenDriver::Options screenOptions;
    screenOptions.framePixels =
        stage::Size(static_cast<float>(options.width), static_cast<float>(options.height));
    // Tall means a height of at least 1.5 times the width, tested in whole numbers: 640 by 960
    // gives 9600 against 9600 and passes, 768 by 1024 gives 10240 against 11520 and does not.
    screenOptions.tallScreen = options.height * 10 >= options.width * 15;
    ScreenDriver screen(host, screenOptions);
    gc()->resetMatchState();

    for (MoveReport& m : report.moves) {
        if (m.status != "move") continue;
        const std::size_t count = static_cast<std::size_t>(m.index) + 1;
        // No kept count is passed, so the host's list is built anew for each move.
        listUpTo(host, game, count, count == game.moves.size());
        // The receiving device is used because it is the one that gets a replay of the move.
        const long long device = host.other(m.moverDevice);
        host.switchTo(device);
        gc()->setCurrentGameId(0);
        gc()->setInTutorial(false);
        gc()->refreshWithGame(host.gameId);
        screen.advance();
        GameScene* scene = SceneController::sharedController()->getGameScene();
        // The device shows the summary first; the player's Play starts the replay.
        if (scene && scene->getReplayData()) scene->replayGuesses();
        // The replay's touch layer being gone marks its end, and a missing scene ends the wait at
        // once. After a timeout the error is noted and the picture is still taken.
        if (!screen.advanceUntil([&] { return !scene || !scene->getReplayTouchLayer(); },
                                 kReplayFrames)) {
            m.errors.push_back("the real scene's replay of the move did not end");
        }
        screen.advanceSeconds(kSettleSeconds);
        // Fetched again, since the scene may have been replaced while the frames ran.
        scene = SceneController::sharedController()->getGameScene();
        PlayerLayer* header = scene ? scene->getPlayerLayer() : nullptr;
        if (!header) {
            m.errors.push_back("the real scene shows no header after the move");
            continue;
        }
        const bool mirror = device == game.player2;
        Header& h = m.header;
        h.shown = true;
        h.first = labelNumber(header->getCurrentPlayerPointsLabel());
        h.second = labelNumber(header->getOpponentPointsLabel());
        h.firstTotal = labelNumber(header->getPlayerTotalLabel());
        h.secondTotal = labelNumber(header->getOpponentTotalLabel());
        if (mirror) {
            std::swap(h.first, h.second);
            std::swap(h.firstTotal, h.secondTotal);
        }

        // The controller's scoreboard on the same device at the same moment:
        // the header shows the current round's points and, as its totals, the
        // rounds so far added up (the one in play included).
        Scoreboard* board = gc()->getScoreboard();
        const int current = static_cast<int>(gc()->getCurrentRound());
        long long first = 0, second = 0, firstSum = 0, secondSum = 0;
        // With 500 points in round 1 and 300 in the current round 2, the round shows 300 and the
        // sum is 800.
        for (int r = 1; board && r <= current; ++r) {
            Roundscore* score = board->getRoundscoreForRoundNumber(r);
            if (!score) continue;
            firstSum += score->getCurrentUserPoints();
            secondSum += score->getOpponentPoints();
            if (r == current) {
                first = score->getCurrentUserPoints();
                second = score->getOpponentPoints();
            }
        }
        // The scoreboard's own totals are kept apart from the sums: they are checked against the
        // view from the recording scene, not against the header.
        long long firstTotal = board ? board->getCurrentUserPointTotal() : 0;
        long long secondTotal = board ? board->getOpponentPointTotal() : 0;
        if (mirror) {
            std::swap(first, second);
            std::swap(firstSum, secondSum);
            std::swap(firstTotal, secondTotal);
        }
        if (h.first != first || h.second != second) {
            m.errors.push_back("the real scene's header shows the round at " +
                               pair(h.first, h.second) + ", the controller's scoreboard " +
                               pair(first, second));
        }
        if (h.firstTotal != firstSum || h.secondTotal != secondSum) {
            m.errors.push_back(
                "the real scene's header shows the totals " + pair(h.firstTotal, h.secondTotal) +
                ", the controller's scoreboard's rounds add up to " + pair(firstSum, secondSum));
        }
        if (m.hasViews &&
            (firstTotal != m.other.firstTotal || secondTotal != m.other.secondTotal)) {
            m.errors.push_back("rebuilt under the real scene the totals are " +
                               pair(firstTotal, secondTotal) + ", under the recording scene " +
                               pair(m.other.firstTotal, m.other.secondTotal));
        }

        const std::string name = fileName(m.index);
        const std::string path = (std::filesystem::path(options.dir) / name).string();
        // The name is stored only after a successful write, so a non-empty picture names a file
        // that was written.
        if (stage::savePNG(screen.capture(), path)) {
            h.picture = name;
        } else {
            m.errors.push_back("could not write the picture " + path);
        }
    }
    // Leaves the controller without a game or scene from this run, as the host and the screen
    // driver end with this function.
    gc()->setCurrentGameId(0);
    gc()->resetMatchState();
    SceneController::sharedController()->setGameScene(nullptr);
    return true;
}

}  // namespace matchtool
