// The game scene's part of a solve: the solving keyboard comes, typed keys
// fill the open tiles left to right, the footer offers Submit and Cancel, and
// the result pops up in the centre.
#include <string>

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Action.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/TilePiece.h"
#include "records/MoveData.h"
#include "screen/GameLayers.h"
#include "screen/GameScene.h"
#include "screen/MessageNode.h"
#include "screen/ReminderTouchLayer.h"
#include "screen/SolveConfirmationLayer.h"
#include "screen/SolveSlider.h"
#include "screen/TileBoardLayer.h"

namespace {

constexpr int kSoundSolvingKey = 53;
constexpr int kSoundDelete = 44;
constexpr int kSoundSlideIn = 69;
constexpr const char* kSolvingMusic = "solving_loop.mp3";

// The target tile rocks between these angles, one way per step.
constexpr float kWiggleDegrees = 12;
constexpr float kWiggleStepSeconds = 0.2f;
// The tag lets stopWiggle find and stop the rocking alone, leaving other actions on the cell
// running.
constexpr int kWiggleActionTag = 912;

constexpr float kFooterShownY = 60;
// Parked means 40 points under the bottom edge, so the slide up to kFooterShownY covers 100 points
// in half a second.
constexpr float kFooterParkedY = -40;
constexpr float kFooterSlideSeconds = 0.5f;

// The result message grows past its size, then settles.
constexpr float kPopGrowSeconds = 0.1f;
constexpr float kPopSettleSeconds = 0.05f;
constexpr float kCorrectWaitSeconds = 1.0f;

GameController* gc() {
    return GameController::sharedGame();
}

bool tallScreen() {
    return stage::Director::sharedDirector()->getWinSize().height > 416.0f;
}

// There is no range check here; callers keep i below cellCount of the same board.
TileNode* cellAt(TileBoardLayer* board, std::size_t i) {
    return board->getTileNodes()->at<TileNode>(i);
}

// A missing board or tile array counts as 0 cells, so the loops built on this count do nothing
// instead of touching a null pointer.
std::size_t cellCount(TileBoardLayer* board) {
    return board && board->getTileNodes() ? board->getTileNodes()->count() : 0;
}

// A tile a typed key can go into: the same tiles the controller counts as
// open (playable, not yet shown), and not already holding a typed letter.
bool takesKey(TileNode* cell) {
    if (!cell) return false;
    TilePiece* tile = cell->getTile();
    return tile && !cell->getIsCursor() && !cell->getIsSolveAttempt() && tile->getIsPlayable() &&
           !tile->getIsDisplayed();
}

// The rotation is set back to 0 only when the rocking action was found, since stopping it midway
// would leave the cell tilted.
void stopWiggle(TileNode* cell) {
    if (!cell || !cell->getActionByTag(kWiggleActionTag)) return;
    cell->stopActionByTag(kWiggleActionTag);
    cell->setRotation(0);
}

// Any earlier rocking is stopped first, because highlightNextSolveTile can pick the same cell
// twice and two repeating actions would then turn it at once.
void wiggle(TileNode* cell) {
    if (!cell) return;
    stopWiggle(cell);
    // One full cycle is two steps of 0.2 s, from one side to the other and back, so it repeats
    // every 0.4 s until stopWiggle ends it.
    stage::Action* rock = stage::RepeatForever::create(
        stage::Sequence::create(stage::RotateTo::create(kWiggleStepSeconds, kWiggleDegrees),
                                stage::RotateTo::create(kWiggleStepSeconds, -kWiggleDegrees)));
    rock->setTag(kWiggleActionTag);
    cell->runAction(rock);
}

}  // namespace

// --- controls ---

void GameScene::buildSolveControls() {
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    if (!confirmSolveLayer_) {
        SolveConfirmationLayer* footer = SolveConfirmationLayer::create();
        if (footer) {
            stage::assignRetained(confirmSolveLayer_, footer);
            addChild(confirmSolveLayer_, kSolveFooterZ);
            parkSolveFooter();
        } else {
            stage::log("GameScene: the solve footer could not be made");
        }
    }
    if (!touchLayer_) {
        if (ReminderTouchLayer* layer = ReminderTouchLayer::create()) {
            stage::assignRetained(touchLayer_, layer);
            touchLayer_->setPosition(win.width / 2, win.height / 2);
            addChild(touchLayer_, kTouchLayerZ);
        }
    }
}

// Stopping the actions comes first: a slide still under way would otherwise keep moving the footer
// after it is parked, and its callback would still reach onShowSolveConfirm.
void GameScene::parkSolveFooter() {
    if (!confirmSolveLayer_) return;
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    confirmSolveLayer_->stopAllActions();
    confirmSolveLayer_->setVisible(false);
    confirmSolveLayer_->setPosition(win.width / 2, kFooterParkedY);
}

// --- starting ---

void GameScene::solvePuzzle() {
    solvePuzzleInstant(false);
}

// Both paths end with the solving keyboard up and the first open tile rocking. The plain path
// scrolls the keyboard in, while the instant one shows it in place and fades it in.
void GameScene::solvePuzzleInstant(bool instant) {
    if (!hasScreen_) return;
    GameController* c = gc();
    if (c->getInTutorial()) {
        restTutorialPointer();
        tryShowReminder("FTUE_Solve");
        TOVIBridgeCpp::tallyoCount("ftue", "9_FTUE_Solve", "", "", "", "", "1", "", false, 0);
    }
    if (playerLayer_) playerLayer_->forceHideScore();
    startSolvingSoundLoop();
    if (MoveData* move = c->getCurrentMoveData()) move->setSolveAttempt("");
    if (!instant) {
        scrollInKeyboard(KeyboardSolving);
        highlightNextSolveTile();
        return;
    }
    // From the bar's slider: the keyboard is there at once and fades in.
    enableKeyboard(KeyboardSolving);
    showKeyboard();
    if (solvingKeyboard_) solvingKeyboard_->fadeInKeyboardNode();
    highlightNextSolveTile();
    // Nothing scrolls on this path, so in the tutorial the step that belongs to the end of the
    // scroll is called by hand.
    if (c->getInTutorial()) onKeyboardScrolledIn();
    c->playSound(kSoundSlideIn);
}

void GameScene::startSolvingSoundLoop() {
    GameController* c = gc();
    if (c->getInTutorial()) {
        // The tutorial's own music is stopped before the solving loop starts, and its id is set to
        // -1 so that it no longer names a sound that has been stopped.
        TOVIBridgeCpp::stopSound(c->getFTUEMusicId());
        c->setFTUEMusicId(-1);
    }
    c->playMusic(kSolvingMusic);
}

void GameScene::stopSolvingSoundLoop() {
    gc()->stopMusic();
}

// --- typing ---

void GameScene::highlightNextSolveTile() {
    if (!hasScreen_ || !boardLayer_) return;
    const std::size_t n = cellCount(boardLayer_);
    while (solvingIndex_ < n && !takesKey(cellAt(boardLayer_, solvingIndex_))) ++solvingIndex_;
    if (solvingIndex_ < n) wiggle(cellAt(boardLayer_, solvingIndex_));
}

// Puts the letter in the target tile, then moves the target on. With four tiles of which 1 and 3
// are open, the first key fills 1 and moves the index to 3; the second fills 3, the index becomes
// 4, the tile count, and the footer slides in.
void GameScene::solvingWithKey(LetterTile* tile) {
    if (!hasScreen_ || !boardLayer_ || !tile) return;
    if (playerLayer_) playerLayer_->forceHideScore();
    const std::size_t n = cellCount(boardLayer_);
    // Past the last open tile a further key is dropped before any sound is played.
    if (solvingIndex_ >= n) return;
    gc()->playSound(kSoundSolvingKey);
    std::size_t i = solvingIndex_;
    while (i < n && !takesKey(cellAt(boardLayer_, i))) ++i;
    if (i < n) {
        if (TileNode* cell = cellAt(boardLayer_, i)) {
            cell->solveWithLetter(tile->getLetterValue(), false);
            // The filled cell is no longer the target, and the highlight below will rock a
            // different one.
            stopWiggle(cell);
        }
        ++i;
    }
    while (i < n && !takesKey(cellAt(boardLayer_, i))) ++i;
    solvingIndex_ = static_cast<unsigned>(i);
    highlightNextSolveTile();
    if (solvingIndex_ >= n) scrollInSolveConfirm();
}

// Clears the typed letter nearest before the target and makes that tile the target again. At index
// 0 no tile lies before the target, so the key does nothing and makes no sound.
void GameScene::pressedBackKey() {
    if (!hasScreen_ || !boardLayer_ || solvingIndex_ == 0) return;
    gc()->playSound(kSoundDelete);
    const std::size_t n = cellCount(boardLayer_);
    // Only the target wiggles; from it on nothing else may keep rocking.
    for (std::size_t i = solvingIndex_; i < n; ++i) stopWiggle(cellAt(boardLayer_, i));
    // Back from the target (from the last tile once past the end) to the
    // last typed letter; the index never goes below 0 or past the end.
    for (std::size_t i = solvingIndex_ < n ? solvingIndex_ + 1 : n; i-- > 0;) {
        TileNode* cell = cellAt(boardLayer_, i);
        if (!cell || !cell->getIsSolveAttempt()) continue;
        // The index is set to the cleared cell itself, so the highlight below starts its search
        // there. With four tiles filled up to the end the index is 4, the search starts at 3, and
        // a typed tile 3 becomes the target.
        solvingIndex_ = static_cast<unsigned>(i);
        cell->resetTile();
        break;
    }
    // This also matters when no typed letter was found: the index is unchanged, but the old
    // target's wiggle was stopped above and has to be started again.
    highlightNextSolveTile();
}

// Gives the letter belonging to the target tile, not what was typed into it, or an empty string
// when there is no board, no target or no tile.
std::string GameScene::getLetterForCurrentSolvingIndex() {
    if (!boardLayer_ || solvingIndex_ >= cellCount(boardLayer_)) return std::string();
    TileNode* cell = cellAt(boardLayer_, solvingIndex_);
    TilePiece* tile = cell ? cell->getTile() : nullptr;
    return tile ? tile->getLetter() : std::string();
}

bool GameScene::doesLetterMatchCurrentSolvingIndex(const std::string& letter) {
    // When there is no target the right side is empty, so any real letter fails to match.
    return letter == getLetterForCurrentSolvingIndex();
}

// --- the footer ---

void GameScene::scrollInSolveConfirm() {
    if (!hasScreen_ || !confirmSolveLayer_) return;
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    // A slide that is still running is dropped first, so the footer has one movement and one
    // callback at a time.
    confirmSolveLayer_->stopAllActions();
    confirmSolveLayer_->setVisible(true);
    confirmSolveLayer_->runAction(stage::Sequence::create(
        stage::MoveTo::create(kFooterSlideSeconds, stage::Point(win.width / 2, kFooterShownY)),
        stage::CallFunc::create([this] { onShowSolveConfirm(); })));
    // Typing is shut off as the slide starts, not when it ends, so no key arrives while the footer
    // is on its way.
    setKeyboardTouchEnabled(KeyboardSolving, false);
}

void GameScene::onShowSolveConfirm() {
    if (!gc()->getInTutorial()) return;
    tryShowReminder("FTUE_SolveSubmit");
    TOVIBridgeCpp::tallyoCount("ftue", "11_FTUE_SolveSubmit", "", "", "", "", "1", "", false, 0);
}

// --- giving up ---

void GameScene::cancelSolveAttempt() {
    cancelSolveAttemptInstant(false);
}

// Takes back the typed letters and returns the player to choosing a move. Letters already shown
// are left alone, because resetTile is called just for cells marked as a solve attempt. In a
// custom phrase game the solving keyboard returns instead, whatever the value of instant.
void GameScene::cancelSolveAttemptInstant(bool instant) {
    if (!hasScreen_) return;
    parkSolveFooter();
    for (std::size_t i = 0, n = cellCount(boardLayer_); i < n; ++i) {
        TileNode* cell = cellAt(boardLayer_, i);
        if (!cell) continue;
        // This stops the target's wiggle with everything else on the cell, so the rotation has to
        // be put straight by hand.
        cell->stopAllActions();
        cell->setRotation(0);
        if (cell->getIsSolveAttempt()) cell->resetTile();
    }
    // The index must be back at the start before the highlight below, since that search only moves
    // forward and would pass over tiles just cleared.
    solvingIndex_ = 0;
    if (gc()->getGameType() == VantorTypeCustomPhrase) {
        // The guesser of a custom phrase has nothing else to do: type again.
        scrollInKeyboard(KeyboardSolving);
        highlightNextSolveTile();
        return;
    }
    if (!instant) {
        scrollInSelection();
        return;
    }
    showSelection();
    selectionLayer_->fadeInSelection();
    gc()->playSound(kSoundSlideIn);
}

// Unlike cancelSolveAttempt this leaves the footer, keyboard and action bar as they are; it resets
// the target and hands the tiles to the board.
void GameScene::resetSolveAttempt() {
    solvingIndex_ = 0;
    if (boardLayer_) boardLayer_->resetSolveAttempt();
}

// --- the result ---

namespace {

// The centre message: the replay node emptied, moved up, shown and popped.
void popResult(GameScene* scene, const char* key) {
    stage::Node* stageNode = scene->getReplayNode();
    // The node is reused for other messages, so the old animation and children go first; otherwise
    // two texts would overlap.
    stageNode->stopAllActions();
    stageNode->removeAllChildren();
    if (MessageNode* message = MessageNode::nodeWithLocString("", key))
        stageNode->addChild(message, 1);
    stageNode->setPosition(160, tallScreen() ? 170.0f : 135.0f);
    stageNode->setVisible(true);
    // Scale 0 is set before the action starts, so the message is not seen at full size before it
    // grows to 1.1 and settles at 1.
    stageNode->setScale(0);
    stageNode->runAction(stage::Sequence::create(stage::ScaleTo::create(kPopGrowSeconds, 1.1f),
                                                 stage::ScaleTo::create(kPopSettleSeconds, 1)));
}

}  // namespace

void GameScene::showCorrectSolve() {
    if (!hasScreen_) return;
    hideUI();
    popResult(this, "ResultCorrect");
    // The message takes 0.1 s to grow and 0.05 s to settle, then stays for 1 s, so the win
    // sequence starts after 1.15 s. The replay node is cleared first because showWinRound puts its
    // own message there.
    runAfterDelay(kPopGrowSeconds + kPopSettleSeconds + kCorrectWaitSeconds, [this] {
        removeReplayNode();
        showWinRound();
    });
}

void GameScene::showIncorrectSolve() {
    if (!hasScreen_) return;
    hideUI();
    popResult(this, "ResultWrong");
    // The summary call comes after 0.15 s, and showEndTurnSummary waits 2 s more, so the
    // wrong-answer message has about 2.15 s in total.
    runAfterDelay(kPopGrowSeconds + kPopSettleSeconds, [this] { showEndTurnSummary(); });
}

// --- a losing spin cut short ---

void GameScene::endLosingSpinEarly() {
    // The timer made by hideSpinner is stopped first; otherwise it would run
    // continueAfterLosingSpin a second time later. It may be absent, since it is created at the
    // first losing spin.
    if (stage::Node* timer = getChildByTag(kLoseTurnTag)) timer->stopAllActions();
    purgeAllBusterAnimation();
    continueAfterLosingSpin();
    TOVIBridgeCpp::stopAllSounds();
}
