// The game scene's turn endings: a won round's message, particles and
// buster, the round and game summary with its buttons, and the points meter
// handed over to it.
#include <string>

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/ProtoGlobalManager.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/ParticleSystem.h"
#include "game/GameController.h"
#include "records/GameData.h"
#include "records/MoveData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/ActionLayer.h"
#include "screen/GameLayers.h"
#include "screen/GameScene.h"
#include "screen/MessageNode.h"
#include "screen/PlayersInfoLayer.h"
#include "screen/RoundSummaryLayer.h"
#include "screen/ScreenArt.h"
#include "screen/SummaryLayer.h"
#include "ui/StyledLabelTTF.h"

namespace {

constexpr float kWinMessageWait = 0.3f;
constexpr float kPopUp = 0.1f;
constexpr float kPopDown = 0.05f;
constexpr float kPopScale = 1.1f;
constexpr float kWinSummaryWait = 5.0f;
constexpr float kTurnSummaryWait = 2.0f;
constexpr int kCurrencyZ = 12;
// The share post is offered for a round solved with at most this share of
// the board showing, unless the settings say otherwise.
constexpr float kDefaultSharePercent = 0.3f;
const stage::Point kTallWinMessage(160, 170);
const stage::Point kShortWinMessage(160, 135);

GameController* gc() {
    return GameController::sharedGame();
}

bool tallScreen() {
    return stage::Director::sharedDirector()->getWinSize().height > 416.0f;
}

void removeTag(stage::Node* parent, int tag) {
    while (stage::Node* child = parent->getChildByTag(tag)) child->removeFromParentAndCleanup(true);
}

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// Gives null when there is no scoreboard, so callers must check the result.
Roundscore* currentRoundScore() {
    Scoreboard* board = gc()->getScoreboard();
    return board ? board->getRoundscoreForRoundNumber(static_cast<int>(gc()->getCurrentRound()))
                 : nullptr;
}

// Rounds that have a winner.
int playedRounds() {
    Scoreboard* board = gc()->getScoreboard();
    stage::Array* rounds = board ? board->getRoundScores() : nullptr;
    int played = 0;
    // The null test sits in the loop condition, so a missing scoreboard gives 0 played rounds.
    for (std::size_t i = 0; rounds && i < rounds->count(); ++i) {
        auto* score = rounds->at<Roundscore>(i);
        if (score && score->getWinner() != RoundWinnerNone) ++played;
    }
    return played;
}

float sharePostThreshold() {
    const int percent =
        ProtoGlobalManager::sharedManager()->getValueWithKey("share_impressive_post_percent");
    // A value of 0 is taken as not set and gives the default of 0.3. Otherwise whole percent
    // become a share, so 25 gives 0.25, which can be compared with getPercentComplete.
    return percent == 0 ? kDefaultSharePercent : static_cast<float>(percent) / 100.0f;
}

void pop(stage::Node* node, float wait) {
    node->setScale(0);
    node->runAction(stage::Sequence::create(stage::DelayTime::create(wait),
                                            stage::ScaleTo::create(kPopUp, kPopScale),
                                            stage::ScaleTo::create(kPopDown, 1)));
}

}  // namespace

// The summary is found by its tag each time instead of being kept in a member, so no pointer can
// outlive it. The result is null when no summary is up, and callers check for that.
SummaryLayer* GameScene::getSummaryLayer() const {
    return dynamic_cast<SummaryLayer*>(getChildByTag(kSummaryTag));
}

// Clears away what the player can press before a result is shown: keyboard, action bar, solve
// footer and hint editor. Hidden bars are also moved to their parked place, not just made
// invisible.
void GameScene::hideUI() {
    if (!hasScreen()) return;
    getKeyboardNode()->setVisible(false);
    getKeyboardNode()->setPosition(parkedPosition());
    if (SelectionLayer* bar = getSelectionLayer()) {
        bar->setVisible(false);
        bar->setPosition(parkedPosition());
    }
    parkSolveFooter();
    removeTag(this, kHintEditorTag);
}

// --- a won round ---

void GameScene::showWinParticles() {
    if (!hasScreen()) return;
    stage::Node* stageNode = getReplayNode();
    stageNode->removeAllChildren();
    stageNode->stopAllActions();
    if (MessageNode* message = MessageNode::nodeWithLocString("MessageYouWon", "MessageYouWon2"))
        stageNode->addChild(message, 1);
    stageNode->setPosition(tallScreen() ? kTallWinMessage : kShortWinMessage);
    stageNode->setVisible(true);
    pop(stageNode, kWinMessageWait);
    if (stage::ParticleSystem* win = ScreenArt::particles("particle_win.plist")) {
        const stage::Size size = stage::Director::sharedDirector()->getWinSize();
        // The particles start from the middle of the top edge.
        win->setPosition(size.width / 2, size.height);
        addChild(win, kWinParticlesZ);
    }
}

// The message, particles and buster start together, and the summary follows 5 s later in place of
// the next step of play.
void GameScene::showWinRound() {
    if (!hasScreen()) return;
    showWinParticles();
    // The big sheets stay unloaded once memory ran short.
    if (!gc()->getDidWarnMemory()) playBusterAnimation(kBusterWin);
    // The summary must be up before the points are animated, because animatePointToCoinReward
    // returns at once when it finds none.
    runAfterDelay(kWinSummaryWait, [this] {
        showSummaryWithType(SummaryPlayerWonRound);
        animatePointToCoinReward();
    });
}

void GameScene::showEndTurnSummary() {
    if (!hasScreen()) return;
    runAfterDelay(kTurnSummaryWait, [this] {
        showSummaryWithType(SummaryTurnEnded);
        animatePointToCoinReward();
    });
}

// Updates the points in the currency bar and then in the summary's meter. It does so only when the
// round's points are higher than the would-be points; if both are 200, for example, nothing moves.
void GameScene::animatePointToCoinReward() {
    if (!hasScreen() || !getSummaryLayer()) return;
    Roundscore* score = currentRoundScore();
    if (!score || score->getCurrentUserPoints() <= score->getWouldBeUserPoints()) return;
    if (CurrencyLayer* bar = getCurrencyLayer()) bar->updateCurrentPlayerPointsClient();
    // The bar first; the summary's meter looks at what the bar then holds.
    runAction(stage::Sequence::create(
        stage::DelayTime::create(0), stage::CallFunc::create([this] {
            // The summary is looked up again because it may have been closed between the two
            // steps.
            if (SummaryLayer* summary = getSummaryLayer())
                summary->getRoundSummaryLayer()->updateCurrentPlayerPointsClient();
        })));
}

// --- the summary ---

void GameScene::loadSummaryWithReplay(MoveData* move) {
    if (!hasScreen()) return;
    setReplayData(move);
    if (gc()->getGameType() == VantorTypeCustomPhrase) {
        showUGCSummaryWithType(CustomSummaryWatchOpponentGuess);
    } else {
        showSummaryWithType(SummaryBeforeReplay);
    }
}

// Builds a summary in three stages: the names and scores common to every type, the button settings
// written as small local functions, and a switch that picks among them. The finished layer is
// added to the scene at the very end.
void GameScene::showSummaryWithType(int type) {
    if (!hasScreen()) return;
    // The test relies on the order of the type values, with SummaryBeforeReplay lowest and
    // SummaryTurnEnded highest; a new type outside that range would be refused here.
    if (type < SummaryBeforeReplay || type > SummaryTurnEnded) {
        stage::log("GameScene::showSummaryWithType: no summary of type %d", type);
        return;
    }
    GameController* c = gc();
    const bool tutorial = c->getInTutorial();
    const long long gameId = static_cast<long long>(c->getCurrentGameId());
    if (tutorial) {
        tryShowReminder("FTUE_YouWin");
        TOVIBridgeCpp::tallyoCount("ftue", "12_FTUE_YouWin", "", "", "", "", "1", "", false, 0);
        TOVIBridgeCpp::tallyoFinishTutorial();
    }
    // The bar stays hidden while the summary is up, so each way of closing the summary has to call
    // showCurrencyBarOnZ, as does the failure path just below.
    hideCurrencyBar();
    // A new summary replaces one still up.
    removeTag(this, kSummaryTag);
    SummaryLayer* summary = SummaryLayer::node();
    if (!summary) {
        stage::log("GameScene::showSummaryWithType: the summary could not be made");
        showCurrencyBarOnZ(kCurrencyZ);
        return;
    }
    PlayersInfoLayer* players = summary->getPlayersInfoLayer();
    // Names and initials are copied from the header already on screen. Each label is tested by
    // itself, so a missing one leaves just its own field unset.
    if (PlayerLayer* header = getPlayerLayer()) {
        if (header->getCurrentPlayerNameLabel())
            players->setPlayerName(header->getCurrentPlayerNameLabel()->getString());
        if (header->getOpponentNameLabel())
            players->setOpponentName(header->getOpponentNameLabel()->getString());
        if (header->getCurrentPlayerNameFirstLetterLabel())
            players->setPlayerInitial(header->getCurrentPlayerNameFirstLetterLabel()->getString());
        if (header->getOpponentNameFirstLetterLabel())
            players->setOpponentInitial(header->getOpponentNameFirstLetterLabel()->getString());
    }
    Scoreboard* board = c->getScoreboard();
    stage::Array* rounds = board ? board->getRoundScores() : nullptr;
    summary->updateRoundScores(rounds);

    RoundSummaryLayer* panel = summary->getRoundSummaryLayer();
    ActionLayer* actions = summary->getActionLayer();
    stage::ControlButton* resign = actions->getResignButton();
    actions->setResignAction([] { GameController::sharedGame()->resignGame(); });
    actions->setGiftAction([this] { displayGiftingMenuLayerWithCurrencyBar(); });
    // These helpers use locals by reference, which works because they are called before this
    // method returns. The button actions inside them run much later and therefore capture the
    // scene alone, or nothing.
    auto bonus = [&] {
        actions->setMainCaption(localized("BonusBtnUpper"));
        actions->setMainPictures("results_button_bonus_up.png", "results_button_bonus_down.png");
        actions->setMainAction([this] { showBonusRound(); });
        // With the bonus round on offer, the game can no longer be resigned.
        resign->setEnabled(false);
    };
    auto finishedTurn = [&](const char* caption) {
        actions->setMainCaption(localized(caption));
        summary->updateTurnText(false);
        actions->setMainAction([this] { backButtonPressedFinishedTurn(); });
    };
    auto playAgain = [&](bool usersTurn) {
        actions->setMainCaption(localized("PlayAgainUpper"));
        summary->updateTurnText(usersTurn);
        actions->setMainAction([] { GameController::sharedGame()->playAgainPressed(); });
    };
    // The comparison is "at least", so a round number beyond the maximum also counts as the last
    // round.
    const bool lastRound =
        c->getCurrentRound() >= static_cast<unsigned int>(GameData::getMaxRounds());
    // A lost spin counts the turn's points away; anything else counts them in.
    auto progressTurn = [&] {
        // Only kWheelBankrupt takes the points down; a turn lost on kWheelLoseTurn goes through
        // the other branch.
        if (c->getLastValue() == kWheelBankrupt) {
            summary->progressDownCurrentRoundScore();
        } else {
            summary->progressCurrentRoundScore(false);
        }
    };

    switch (type) {
        case SummaryBeforeReplay:
            actions->setMainAction([this] { replayGuesses(); });
            panel->updateRoundScores(rounds, true);
            break;
        case SummaryPlayerWonRound:
            // The order of the tests matters: a match won ahead leads to the bonus round even
            // before the last round. Without it, an earlier round ends the turn and the last one
            // offers another game.
            if (c->checkWin() == WinMatchAhead) {
                bonus();
            } else if (!lastRound) {
                finishedTurn(tutorial ? "ContinueBtnUpper" : "FinishedBtnUpper");
            } else {
                playAgain(false);
            }
            summary->progressCurrentRoundScore(true);
            panel->markCurrentRoundWinner();
            // With the default of 0.3, a round solved with 30 percent of the board showing is
            // still offered for sharing, and one with 31 percent is not. The tutorial does not
            // offer it.
            if (!tutorial && c->getPercentComplete() <= sharePostThreshold())
                c->showSharePost(true);
            break;
        case SummaryOpponentWonRound:
            // The bonus needs a finished game and a strictly higher total for the user, so a tie
            // at 500 each falls through to another game.
            if (c->getGameEnded() && board &&
                board->getOpponentPointTotal() < board->getCurrentUserPointTotal()) {
                bonus();
                panel->markCurrentRoundWinner();
            } else if (c->getGameEnded() || c->getGameOverReady()) {
                playAgain(true);
                panel->markCurrentRoundWinner();
            } else {
                // The game goes on here, so the button just closes the summary; hideSummary then
                // decides whether a new category is to be chosen.
                actions->setMainAction([this] { hideSummary(); });
                summary->progressDownCurrentRoundScore();
            }
            break;
        case SummaryTurnEnded: {
            // A turn can end with the wheel still in the scene, so it is removed and the back and
            // chat buttons that scrollInSpinner switched off are restored.
            removeTag(this, kWheelTag);
            TOVIBridgeCpp::setBackButtonEnabled(true);
            TOVIBridgeCpp::hideTopBarChatButton(false);
            const bool usersTurn = TOVIBridgeCpp::isUsersTurn(gameId);
            if (!c->getGameEnded()) {
                finishedTurn("FinishedBtnUpper");
                if (usersTurn) progressTurn();
            } else {
                playAgain(false);
                resign->setEnabled(false);
                // The score moves only while the bridge still gives the turn to the user and does
                // not yet report the game as over, although the controller has marked it ended.
                if (usersTurn && !TOVIBridgeCpp::isGameOver(gameId)) progressTurn();
                panel->markCurrentRoundWinner();
            }
            break;
        }
    }
    summary->setPosition(0, 0);
    // Adding the layer last means that it first appears with its texts, scores and buttons already
    // set.
    addChild(summary, kSummaryZ, kSummaryTag);
}

// Closes the summary and, if it is the user's turn with rounds left, removes the old board and
// opens the category choice. With two of three rounds won the choice opens; with all three won
// only the summary closes.
void GameScene::hideSummary() {
    if (!hasScreen()) return;
    if (TOVIBridgeCpp::isUsersTurn(static_cast<long long>(gc()->getCurrentGameId())) &&
        playedRounds() < GameData::getMaxRounds()) {
        removeTag(this, kBoardTag);
        showCategorySelection();
    }
    removeTag(this, kSummaryTag);
    showCurrencyBarOnZ(kCurrencyZ);
}

// The extra reference keeps the scene alive to the end of this method. Without it, ending the
// tutorial could free the scene while the currency bar call below still needs it.
void GameScene::backButtonPressedFinishedTurn() {
    // Ending the tutorial leaves this scene.
    stage::RefPtr<GameScene> keep(this);
    GameController* c = gc();
    if (c->getInTutorial()) c->endTutorial();
    showCurrencyBarOnZ(kCurrencyZ);
    c->backButtonPressedFinishedTurn();
}

// The summary is taken down and the currency bar restored before endReplay, so the replay's ending
// finds the normal screen.
void GameScene::closeSummaryAndEndReplay() {
    removeTag(this, kSummaryTag);
    showCurrencyBarOnZ(kCurrencyZ);
    endReplay();
}
