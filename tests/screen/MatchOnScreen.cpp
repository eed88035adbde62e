/*
 * Sets up a screen over a host filled with sample content and steps it through a match. open()
 * switches the host to a user, reloads the game in the shared controller and keeps the resulting
 * scene, which typedCells() and watch() then read. watch() finds events by comparing the state
 * before and after each frame, so it needs no hooks in the game.
 */
#include "MatchOnScreen.h"

#include <cmath>

#include "SampleContent.h"
#include "bridge/RandomSource.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/GameScene.h"
#include "screen/TileBoardLayer.h"

MatchOnScreen::MatchOnScreen(ScreenDriver::Options options, long seed) {
    serveSampleContent(host, sampleContentDir());
    screen = std::make_unique<ScreenDriver>(host, options);
    // The same categories, phrases and draws every run.
    GameController::sharedGame();
    RandomSource::shared().seed(seed);
}

// The driver's context takes the game with it.
MatchOnScreen::~MatchOnScreen() = default;

GameScene* MatchOnScreen::open(long long user, long long turn) {
    host.switchTo(user);
    host.turn = turn;
    GameController* gc = GameController::sharedGame();
    gc->setCurrentGameId(0);
    gc->setInTutorial(false);
    gc->refreshWithGame(host.gameId);
    screen->advance();
    scene = SceneController::sharedController()->getGameScene();
    return scene;
}

int MatchOnScreen::typedCells() const {
    TileBoardLayer* board = scene ? scene->getBoardLayer() : nullptr;
    if (!board) return 0;
    int typed = 0;
    for (stage::Ref* r : *board->getTileNodes()) {
        if (static_cast<TileNode*>(r)->getIsSolveAttempt()) ++typed;
    }
    return typed;
}

MatchOnScreen::Timeline MatchOnScreen::watch(float seconds) {
    Timeline out;
    // Sounds played before the watch are skipped by starting at the present count.
    std::size_t heard = screen->sounds().size();
    int typed = typedCells();
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int f = 1; f <= frames; ++f) {
        const bool replaying = scene && scene->getReplayTouchLayer();
        screen->advance();
        // The first frame is the replay's t = 0: actions started outside a
        // frame take their first (timeless) step in it, as a touch's would.
        const float now = static_cast<float>(f - 1) / 60.0f;
        const std::vector<int> sounds = screen->sounds();
        for (; heard < sounds.size(); ++heard) out.sounds.emplace_back(now, sounds[heard]);
        // Two cells filled in one frame give two entries with the same time. The count is then
        // taken afresh, so cells that were cleared can be recorded again when refilled.
        for (int k = typedCells(); typed < k; ++typed) out.keys.push_back(now);
        typed = typedCells();
        if (replaying && !scene->getReplayTouchLayer() && out.ended < 0) out.ended = now;
    }
    return out;
}
