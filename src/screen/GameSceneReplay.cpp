// The opponent's turn acted out on the board, and the hand-over after it.
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/PowerUps.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "screen/GameScene.h"
#include "screen/MessageNode.h"
#include "screen/ReplayTouchLayer.h"
#include "screen/ScreenArt.h"
#include "screen/TileBoardLayer.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

// Acts a recorded move out on the board, then hands the game on. replayGuesses walks the guesses
// once and schedules each step at a running start time, then puts a solve attempt, a win message
// or the plain end after the last one. Messages and big letters share replayNode_, which is
// cleared before each new use, so their times must not overlap. endReplay resets the replay's
// state and tells the controller, and continueAfterReplay chooses between the opponent's win, the
// player's turn and the turn summary.
constexpr int kCurrencyZ = 12;
constexpr int kFastForwardZ = 9;
constexpr int kReplayTouchZ = 10;

constexpr int kSoundIntro = 55;
constexpr int kSoundLostSpin = 48;
constexpr int kSoundBankrupt = 38;
constexpr int kSoundYes = 43;
constexpr int kSoundNo = 57;
constexpr int kSoundSolving = 50;
constexpr int kSoundTheySolved = 52;
constexpr int kSoundTheyWon = 68;
constexpr int kSoundYourTurn = 58;

// The timeline, in seconds.
constexpr float kFastForwardFade = 0.2f;
constexpr float kIntroDelay = 1.0f;
constexpr float kMessageStay = 1.2f;
// The opening message takes 1.0 s of waiting, 0.15 s of popping in and 1.2 s of staying, 2.35 s in
// all. The first guess at 3.2 s therefore finds the centre free; lengthening the message means
// moving this too.
constexpr float kFirstStep = 3.2f;
// Has to outlast the message of replayLoseTurn, which is gone after 0.15 + 1.2 = 1.35 s.
constexpr float kLosingSpinStep = 2.6f;
// Added to one second for each tile the letter turns. It must cover the big letter's 0.75 s, since
// the tiles turn only after that.
constexpr float kLetterStepExtra = 1.4f;
constexpr float kLetterStay = 0.6f;
constexpr float kSolvingStay = 0.6f;
constexpr float kFirstKey = 1.0f;
constexpr float kKeyInterval = 0.5f;
constexpr float kResultAfterKeys = 2.0f;
constexpr float kResultStay = 1.0f;
constexpr float kEndAfterResult = 0.5f;
constexpr float kEndAfterWonByGuessing = 2.0f;
constexpr float kTheyWonStay = 2.6f;
constexpr float kTheyWonStayNoBuster = 1.6f;
// Equal to the length of popScale, so the summary comes just as the message leaves. A change to
// one needs the same change to the other.
constexpr float kSummaryAfterTheyWon = 0.15f;

// The big letter's mark sits this far in from the tile's upper right corner.
constexpr float kMarkInset = 25;

GameController* gc() {
    return GameController::sharedGame();
}

stage::FiniteTimeAction* call(std::function<void()> fn) {
    return stage::CallFunc::create(std::move(fn));
}

stage::FiniteTimeAction* wait(float seconds) {
    return stage::DelayTime::create(seconds);
}

// Takes 0.15 s and starts from whatever scale the node has, so callers set it to 0 first to get
// the full pop.
stage::FiniteTimeAction* popScale() {
    return stage::Sequence::create(stage::ScaleTo::create(0.1f, 1.1f),
                                   stage::ScaleTo::create(0.05f, 1));
}

// The two keys of a message told from the opponent's side or the player's.
MessageNode* sidedMessage(bool theirs, const char* theirKey, const char* yourKey) {
    // Each message has two texts, the second under the same key with a 2 added: MessageTheyReplay
    // goes with MessageTheyReplay2.
    const std::string key = theirs ? theirKey : yourKey;
    return MessageNode::nodeWithLocString(key, key + "2");
}

// The replayed move is the opponent's (the usual case) rather than the
// player's own.
bool replayingTheirs() {
    return !gc()->getIsCurrentUserReplay();
}

}  // namespace

MoveData* GameScene::getReplayData() const {
    // The cast is unchecked; setReplayData takes only a MoveData, which keeps it valid.
    return static_cast<MoveData*>(replayData_.get());
}

void GameScene::setReplayData(MoveData* move) {
    replayData_ = move;
}

ReplayTouchLayer* GameScene::getReplayTouchLayer() const {
    return static_cast<ReplayTouchLayer*>(replayTouchLayer_.get());
}

stage::Point GameScene::centreMessagePosition() const {
    return stage::Point(160, tall() ? 170.0f : 135.0f);
}

// Leaves the node visible but at scale 0, so nothing is seen until the caller runs popScale on it.
// The caller must also schedule removeReplayNode, as the message does not leave by itself.
void GameScene::showCentreMessage(MessageNode* message) {
    if (!hasScreen()) return;
    removeReplayNode();
    replayNode_->setPosition(centreMessagePosition());
    replayNode_->setScale(0);
    replayNode_->setVisible(true);
    if (message) replayNode_->addChild(message, 1, kCentreMessageTag);
}

void GameScene::replayGuesses() {
    if (!hasScreen()) return;
    // Holds the move beyond this method: the delayed solve step copies this reference, while
    // endReplay drops the scene's own.
    stage::RefPtr<MoveData> move(getReplayData());
    if (!move) {
        stage::log("GameScene::replayGuesses: no move to replay");
        // Even with nothing to show, the controller must hear that the replay ended, or the
        // hand-over would not follow.
        endReplay();
        return;
    }
    GameController* c = gc();
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    if (stage::Node* summary = getChildByTag(kSummaryTag)) removeChild(summary, true);
    showCurrencyBarOnZ(kCurrencyZ);

    // Made on the first call and kept until endReplay, so starting again before the end does not
    // stack a second touch layer.
    if (!replayTouchLayer_) {
        ReplayTouchLayer* layer = ReplayTouchLayer::create();
        layer->setPosition(win.width / 2, win.height / 2);
        addChild(layer, kReplayTouchZ, kReplayTouchTag);
        replayTouchLayer_ = layer;
    }
    if (!fastForwardButton_) {
        fastForwardButton_ = ScreenArt::sprite("button_fastforward_up.png");
        fastForwardButton_->setPosition(290, 68);
    }
    // The button outlives its removal from the scene, because the member still holds it. The
    // parent test keeps it from being added twice.
    if (!fastForwardButton_->getParent())
        addChild(fastForwardButton_.get(), kFastForwardZ, kFastForwardTag);
    if (auto* picture = dynamic_cast<stage::Sprite*>(fastForwardButton_.get())) {
        picture->setOpacity(0);
        picture->runAction(stage::FadeIn::create(kFastForwardFade));
    }

    const bool theirs = replayingTheirs();
    const bool own = !theirs;
    showCentreMessage(sidedMessage(theirs, "MessageTheyReplay", "MessageYouTurn"));
    replayNode_->runAction(stage::Sequence::create(
        wait(kIntroDelay), call([] { gc()->playSound(kSoundIntro); }), popScale(),
        wait(kMessageStay), call([this] { removeReplayNode(); })));

    // Start time of the next step, counted from now, since the whole timeline is scheduled in this
    // one pass. A lost spin followed by a letter on two tiles starts them at 3.2 s and 5.8 s, and
    // what comes last starts at 5.8 + 2 + 1.4 = 9.2 s.
    float t = kFirstStep;
    for (stage::Ref* item : *move->getGuesses()) {
        auto* guess = dynamic_cast<GuessData*>(item);
        if (!guess) continue;
        // Copied into the delayed call, so the guess is still there even if the move has been let
        // go by then.
        stage::RefPtr<GuessData> g(guess);
        switch (guess->getGuessType()) {
            case GuessLoseTurn:
                // The side is captured by value, so the step keeps the one found at the start even
                // if the controller's flag changes meanwhile.
                runAfterDelay(t, [this, theirs] {
                    gc()->playSound(kSoundLostSpin);
                    replayLoseTurn(
                        sidedMessage(theirs, "MessageTheyLostSpin", "MessageYouLostSpin"));
                });
                t += kLosingSpinStep;
                break;
            case GuessBankrupt:
                runAfterDelay(t, [this, theirs] {
                    gc()->playSound(kSoundBankrupt);
                    replayLoseTurn(sidedMessage(theirs, "MessageTheyBusted", "MessageYouBusted"));
                    // The side whose move it is goes bankrupt, as the rebuild has it.
                    if (theirs) {
                        gc()->bankruptOpponentGame();
                    } else {
                        gc()->bankruptCurrentPlayerGame();
                    }
                });
                t += kLosingSpinStep;
                break;
            case GuessBomb:
                // Placed at once, as the rebuild places it: the player's bomb
                // waits for the opponent, the opponent's for the player.
                if (PowerUpInfo* info = c->getPowerUpInfo()) {
                    if (own) {
                        info->addOpponentBombTile(guess->getLetter());
                        setBombOnLetter(guess->getLetter());
                    } else {
                        // The opponent's bomb is recorded without marking a key, and neither
                        // side's bomb adds time to the timeline.
                        info->addBombTile(guess->getLetter());
                    }
                }
                break;
            case GuessEndTurn:
                break;
            case GuessEliminate:
                // The opponent's eliminated letters are passed over and take no time. The player's
                // own are shown like a guess, but replayLetter stops before scoring them.
                if (!own) break;
                [[fallthrough]];
            case GuessLetter:
            case GuessEducate:
                runAfterDelay(t, [this, g] { replayPopLetter(g.get()); });
                // Counted now, before the delayed call turns the tiles. A letter on three tiles
                // takes 4.4 s, one on none takes 1.4 s.
                t += static_cast<float>(c->countOccurancesOfLetter(guess->getLetter())) +
                     kLetterStepExtra;
                break;
            default:
                // An unknown guess takes no time and the rest of the move still plays.
                stage::log("GameScene::replayGuesses skipped a guess of unknown type %u",
                           static_cast<unsigned>(guess->getGuessType()));
                break;
        }
    }

    if (!move->getSolveAttempt().empty()) {
        // No end is scheduled in this branch: the solve attempt leads to replaySolveResult, which
        // calls endReplay itself.
        runAfterDelay(t, [this, move] { replaySolveAttempt(move.get()); });
    } else if (c->checkWin() != WinNone) {
        runAfterDelay(t, [this] { replayTheyWonByGuessing(); });
        // The win message is gone after 1.35 s, which leaves 0.65 s of clear board before the end.
        runAfterDelay(t + kEndAfterWonByGuessing, [this] { endReplay(); });
    } else {
        // A move without timed guesses ends here at 3.2 s, after the opening message.
        runAfterDelay(t, [this] { endReplay(); });
    }
}

void GameScene::replayPopLetter(GuessData* guess) {
    if (!hasScreen() || !guess) return;
    // The last callback runs 0.75 s later and still needs the guess, so it carries this reference
    // along.
    stage::RefPtr<GuessData> keep(guess);
    const std::string& letter = guess->getLetter();
    // On the board means on a tile the letter can turn: what it scores.
    const bool found = gc()->countOccurancesOfLetter(letter) > 0;
    removeReplayNode();
    stage::Sprite* tile = ScreenArt::sprite("tile_yellow_big.png");
    replayNode_->addChild(tile, 0, kReplayTileTag);
    stage::Sprite* mark = ScreenArt::sprite(found ? "result_yes.png" : "result_no.png");
    const stage::Size size = tile->getContentSize();
    // Half the tile's size less the inset, measured from the node's origin: a tile of 120 by 120
    // would put the mark at 35, 35.
    mark->setPosition(size.width / 2 - kMarkInset, size.height / 2 - kMarkInset);
    mark->setScale(0.5f);
    replayNode_->addChild(mark, 2, kReplayMarkTag);
    gc()->playSound(found ? kSoundYes : kSoundNo);
    stage::Sprite* rays = ScreenArt::sprite("tile_yellow_big_rays.png");
    // Turns 45 degrees a second without end, so it stops only when the rays are removed with the
    // rest of the node's content.
    rays->runAction(stage::RepeatForever::create(stage::RotateBy::create(1.0f, 45)));
    // The order from back to front is rays at -1, tile at 0, letter at 1 and mark at 2.
    replayNode_->addChild(rays, -1, kRaysTag);
    if (StyledLabelTTF* big = StyledLabelTTF::labelWithString(
            ScreenArt::firstCharacter(letter), Styles::fontStyle(StyleRole::BigLetter))) {
        replayNode_->addChild(big, 1, kReplayLetterTag);
    }
    // Set back to 0 because an earlier message or letter leaves the shared node at full size.
    replayNode_->setScale(0);
    replayNode_->setVisible(true);
    replayNode_->runAction(
        stage::Sequence::create(popScale(), wait(kLetterStay), call([this, keep] {
                                    // The big letter goes first, so it does not cover the tiles
                                    // that replayLetter turns.
                                    removeReplayNode();
                                    replayLetter(keep.get());
                                })));
}

// Carries one guess out on the game: it strikes the letter off the keyboards, turns its tiles and
// books the points for the side that made the move. The value is stored and the tiles counted
// before the board changes, since both the flying rewards and the scoring depend on them.
void GameScene::replayLetter(GuessData* guess) {
    if (!guess) return;
    GameController* c = gc();
    const std::string& letter = guess->getLetter();
    const int spinValue = guess->getSpinValue();
    const bool own = c->getIsCurrentUserReplay();
    const GuessType type = guess->getGuessType();
    // An eliminated letter is neither scored nor checked for a bomb.
    const bool scores = type == GuessLetter || type == GuessEducate;
    PowerUpInfo* info = c->getPowerUpInfo();
    const bool bombed = scores && info && info->hasBombOnLetter(own, letter);
    // The tiles that turn and score, as the rebuild counts them.
    const int n = c->countOccurancesOfLetter(letter);
    // The recorded value only: the wheel's side effects (a lost turn or a
    // bankrupt appended to the pending move) belong to a live spin. The
    // flying rewards read it, so a bombed letter flies none.
    c->setLastValue(bombed ? 0 : spinValue);
    disableKeyboardLetter(letter);
    // Comes after the count, because tiles already turned would no longer be counted. A letter on
    // no tile only loses its key.
    if (n > 0) displayLetterOnBoard(letter, false);
    if (!scores) return;
    if (bombed) {
        // The bomb takes the place of scoring, so the letter earns nothing for either side. This
        // is called whether or not the letter is on the board.
        c->loseValueFromBomb(own);
    } else if (own) {
        // Only the count is passed here, since the value was stored with setLastValue above; the
        // opponent's branch hands over both.
        c->addLastValueToGame(n);
    } else {
        c->addOpponentLetterPoints(n, spinValue);
    }
}

void GameScene::replayLoseTurn(MessageNode* message) {
    if (!hasScreen()) return;
    showCentreMessage(message);
    replayNode_->runAction(stage::Sequence::create(popScale(), wait(kMessageStay),
                                                   call([this] { removeReplayNode(); })));
}

void GameScene::replaySolveAttempt(MoveData* move) {
    if (!hasScreen() || !move) return;
    GameController* c = gc();
    // This message lasts 0.15 + 0.6 = 0.75 s and so is gone before the first key at 1.0 s.
    showCentreMessage(sidedMessage(replayingTheirs(), "MessageTheySolving", "MessageYouSolving"));
    replayNode_->runAction(stage::Sequence::create(popScale(), wait(kSolvingStay),
                                                   call([this] { removeReplayNode(); })));
    c->playSound(kSoundSolving);
    // One character a tile: what finds no open tile cannot be shown.
    TileBoard* board = c->getTileBoard();
    // Without a board there are no open tiles, so no key is typed and the result comes after 1.0 +
    // 2.0 = 3.0 s.
    const std::size_t open = board ? static_cast<std::size_t>(board->openTileCount()) : 0;
    const std::vector<std::string> keys = movetext::characters(move->getSolveAttempt(), open);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Each key is copied into its callback, because the list is local and gone before the
        // first one runs.
        runAfterDelay(kFirstKey + kKeyInterval * static_cast<float>(i),
                      [this, key = keys[i]] { replaySolveWithKey(key); });
    }
    // Counts one interval past the last key. Four keys fall at 1.0, 1.5, 2.0 and 2.5 s, and the
    // result follows at 5.0 s.
    runAfterDelay(kFirstKey + kKeyInterval * static_cast<float>(keys.size()) + kResultAfterKeys,
                  [this] { replaySolveResult(); });
}

// Types one character into the next open tile. solvingIndex_ remembers between calls where the
// search stopped, so each key goes further along the board; when the cells run out, the key is
// dropped.
void GameScene::replaySolveWithKey(const std::string& key) {
    if (!hasScreen() || !boardLayer_) return;
    stage::Array* cells = boardLayer_->getTileNodes();
    while (cells && solvingIndex_ < cells->count()) {
        // Moves on even when the cell is passed over, so no cell is looked at twice. If cell 0 is
        // already displayed and cell 1 is open, the first key lands in cell 1 and the next search
        // starts at 2.
        auto* cell = cells->at<TileNode>(solvingIndex_++);
        TilePiece* tile = cell ? cell->getTile() : nullptr;
        if (!tile || cell->getIsCursor() || !tile->getIsPlayable() || tile->getIsDisplayed())
            continue;
        cell->solveWithLetter(ScreenArt::validUtf8(key), true);
        return;
    }
}

void GameScene::replaySolveResult() {
    if (!hasScreen()) return;
    GameController* c = gc();
    bool correct = c->checkWin() != WinNone;
    // For this game type the answer of checkWin is set aside and the tiles themselves decide.
    // Tiles that are not playable have no say.
    if (c->getGameType() == VantorTypeCustomPhrase) {
        // Wrong as soon as one playable tile is not right.
        correct = true;
        TileBoard* board = c->getTileBoard();
        for (std::size_t i = 0; board && i < board->tileCount(); ++i) {
            TilePiece* tile = board->tileAt(i);
            if (tile->getIsPlayable() && !tile->getIsCorrect()) correct = false;
        }
    }
    showCentreMessage(
        MessageNode::nodeWithLocString("", correct ? "ResultCorrect" : "ResultWrong"));
    c->playSound(correct ? (replayingTheirs() ? kSoundTheySolved : kSoundYes) : kSoundNo);
    // endReplay is the last step of this sequence, 0.15 + 1.0 + 0.5 = 1.65 s after the start, so
    // the sequence has to survive the removeReplayNode in its middle.
    replayNode_->runAction(
        stage::Sequence::create(popScale(), wait(kResultStay), call([this] { removeReplayNode(); }),
                                wait(kEndAfterResult), call([this] { endReplay(); })));
}

// Shows the message only; replayGuesses schedules the end of the replay separately.
void GameScene::replayTheyWonByGuessing() {
    if (!hasScreen()) return;
    showCentreMessage(MessageNode::nodeWithLocString("", "ResultCorrect"));
    replayNode_->runAction(stage::Sequence::create(popScale(), wait(kMessageStay),
                                                   call([this] { removeReplayNode(); })));
    gc()->playSound(kSoundYes);
}

void GameScene::showTheirTurnMessage() {
    if (!hasScreen()) return;
    showCentreMessage(MessageNode::nodeWithLocString("MessageTheyTurn", "MessageTheyTurn2"));
    replayNode_->runAction(stage::Sequence::create(popScale(), wait(kMessageStay),
                                                   call([this] { removeReplayNode(); })));
}

// Closes the replay whichever way it ran. The scene's parts are put away only where they exist,
// but the controller is told even without a screen.
void GameScene::endReplay() {
    GameController* c = gc();
    // The next replay must search from the first cell again, or its typed letters would miss the
    // open tiles before this index.
    solvingIndex_ = 0;
    if (replayTouchLayer_) {
        replayTouchLayer_->removeFromParentAndCleanup(true);
        replayTouchLayer_ = nullptr;
    }
    replayData_ = nullptr;
    if (fastForwardButton_ && fastForwardButton_->getParent())
        fastForwardButton_->removeFromParentAndCleanup(true);
    if (hasScreen()) {
        // A wrong attempt's typed letters go with the replay; a right one's
        // stay for the round's end.
        if (boardLayer_ && c->checkWin() == WinNone) boardLayer_->resetSolveAttempt();
        // The header ends on the scoreboard's numbers, whatever its counts
        // made of the flying rewards.
        c->updateCurrentUserRoundScoreInScene();
        c->updateOpponentRoundScoreInScene();
    }
    // Comes last, so whatever the controller starts next finds the replay's state already cleared.
    c->onReplayedEnded();
}

// Clears what the replay has on screen and parks the controls. The replay data, the touch layer
// and the button are left for endReplay.
void GameScene::skipReplay() {
    if (!hasScreen()) return;
    removeReplayNode();
    // Rewards in flight can be dropped, because endReplay has the controller write both round
    // scores to the header.
    rewardLayer_->removeAllChildren();
    keyboardNode_->setVisible(false);
    keyboardNode_->setPosition(parkedPosition());
    selectionLayer_->setVisible(false);
    selectionLayer_->setPosition(parkedPosition());
}

void GameScene::continueAfterReplay(bool opponentWon) {
    if (!hasScreen()) return;
    GameController* c = gc();
    if (opponentWon) {
        showCentreMessage(MessageNode::nodeWithLocString("MessageTheyWon", "MessageTheyWon2"));
        // After a memory warning the animation is left out, and the message stays 1.6 s instead of
        // 2.6 s.
        const bool buster = !c->getDidWarnMemory();
        if (buster) playBusterAnimation(kBusterTheyWon);
        const float stay = buster ? kTheyWonStay : kTheyWonStayNoBuster;
        c->playSound(kSoundTheyWon);
        replayNode_->runAction(
            stage::Sequence::create(popScale(), wait(stay), call([this] {
                                        removeReplayNode();
                                        // The scores are refreshed only once the message has left.
                                        gc()->updateCurrentUserRoundScoreInScene();
                                        gc()->updateOpponentRoundScoreInScene();
                                    })));
        // Comes at 2.75 s with the animation and 1.75 s without, the moment the message sequence
        // ends.
        runAfterDelay(stay + kSummaryAfterTheyWon,
                      [this] { showSummaryWithType(SummaryOpponentWonRound); });
        // Set at once, while the message is still up, not together with the summary.
        setRoundNumber(static_cast<int>(c->getCurrentRound()));
        return;
    }
    if (c->getIsUsersTurn() && !c->getGameEnded()) {
        showCentreMessage(MessageNode::nodeWithLocString("MessageYouTurn", "MessageYouTurn2"));
        c->playSound(kSoundYourTurn);
        replayNode_->runAction(
            stage::Sequence::create(popScale(), wait(kMessageStay), call([this] {
                                        removeReplayNode();
                                        MoveData* pending = gc()->getCurrentMoveData();
                                        // A value of 1 or more is a spin still to be used, and the
                                        // turn goes on from it. A spent spin is stored as -99, so
                                        // it leads to the selection, as does having no pending
                                        // move.
                                        if (!pending || pending->getLastSpinValue() < 1) {
                                            scrollInSelection();
                                        } else {
                                            resumeAfterSpin();
                                        }
                                        if (gc()->getInTutorial()) tryShowReminder("FTUE_TapSpin");
                                    })));
        // These run now, not after the message, so the board and the spin and vowel choices are up
        // to date before the selection scrolls in 1.35 s later.
        resetSolveAttempt();
        updateSelectIfOutOfLetters();
        return;
    }
    // Reached when the opponent did not win and it is not the player's turn, or the game is over.
    showSummaryWithType(SummaryTurnEnded);
}
