// The game scene's side of custom-phrase games: the list of ready-made
// hints, the creator (hint editor and typing keyboard), the guesser's quick
// round and its reveal.
#include <vector>

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/Phrase.h"
#include "content/UGCHintItemManager.h"
#include "core/Action.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GameData.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "screen/CustomSelectLayer.h"
#include "screen/CustomSummaryLayer.h"
#include "screen/GameLayers.h"
#include "screen/GameScene.h"
#include "screen/HintEditLayer.h"
#include "screen/LetterTile.h"
#include "screen/MessageNode.h"
#include "screen/TileBoardLayer.h"
#include "screens/CategorySelectLayer.h"
#include "screens/CategoryUGCLayer.h"
#include "ui/StyledLabelTTF.h"

namespace {

// The quick round's picks sweep the board this fast.
constexpr float kRevealStep = 0.05f;
// Counted from the start of the sweep, not from its last tile: at 0.05 s a tile, the first twenty
// tiles have their turn (delays 0 to 0.95) before this runs out.
constexpr float kRevealEnd = 1.0f;
constexpr int kFirstPrompt = 5;

GameController* gc() {
    return GameController::sharedGame();
}

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// Falls back to "en" when there is no game data, no language on it, or an empty language string,
// so the hint lookup gets a language in each case.
std::string gameLanguage() {
    GameData* data = gc()->getGameData();
    stage::String* language = data ? data->getCurrGameLang() : nullptr;
    return language && !language->getString().empty() ? language->getString() : "en";
}

}  // namespace

// --- the custom-phrase list ---

void GameScene::showUGCSelection() {
    if (!hasScreen()) return;
    gc()->updateBackButtonToArrow(true);
    // The list is made once and reused: hideUGCSelection(true) takes it off the scene but leaves
    // ugcLayer_ set for the next showing.
    if (!ugcLayer_) {
        ugcLayer_ = CategoryUGCLayer::node();
        if (!ugcLayer_) {
            stage::log("GameScene: the custom-phrase list could not be made");
            return;
        }
        ugcLayer_->setPosition(0, 0);
    } else if (ugcLayer_->getParent()) {
        // A node can have only one parent, so a list that is still attached comes off before it is
        // added again.
        ugcLayer_->removeFromParentAndCleanup(true);
    }
    addChild(ugcLayer_.get(), kUGCSelectionZ, kUGCSelectionTag);
    // The menu is hidden rather than removed, so that hideUGCSelection(true) can bring the same
    // one back.
    if (stage::Node* menu = getChildByTag(kCategoryMenuTag)) menu->setVisible(false);
}

// Looks for the tag and not at ugcLayer_, because the field stays set while a kept list is off the
// scene.
bool GameScene::isUGCSelectionShowing() {
    return getChildByTag(kUGCSelectionTag) != nullptr;
}

// With keepMenu the player goes back to the category menu, and the list is kept for reuse. Without
// it the menu goes too and both fields are cleared, so the next showing builds a new list.
void GameScene::hideUGCSelection(bool keepMenu) {
    TOVIBridgeCpp::setBackButtonEnabled(true);
    if (keepMenu) gc()->updateBackButtonToArrow(false);
    if (stage::Node* list = getChildByTag(kUGCSelectionTag)) list->removeFromParentAndCleanup(true);
    if (keepMenu) {
        if (stage::Node* menu = getChildByTag(kCategoryMenuTag)) menu->setVisible(true);
        return;
    }
    if (stage::Node* menu = getChildByTag(kCategoryMenuTag)) menu->removeFromParentAndCleanup(true);
    categoryLayer_ = nullptr;
    ugcLayer_ = nullptr;
}

// --- the creator ---

HintEditLayer* GameScene::getHintEditor() const {
    // Gives null both when no child has the tag and when the child is of another type. The
    // forwarding methods below rely on that and do nothing while no editor is up.
    return dynamic_cast<HintEditLayer*>(getChildByTag(kHintEditorTag));
}

// A null item means that the player writes the hint too; otherwise the item's text in the game's
// language is the hint and only the phrase is typed. The editor takes the place of the normal
// hint, which is hidden along with the player layer.
void GameScene::createCustomPhraseWithHint(UGCHintItem* item) {
    if (!hasScreen()) return;
    if (hint_) hint_->setVisible(false);
    if (playerLayer_) playerLayer_->setVisible(false);
    // getHintEditor finds the editor by its tag, so an old one must go before a new one is added,
    // or letters could reach the wrong editor.
    if (stage::Node* old = getChildByTag(kHintEditorTag)) old->removeFromParentAndCleanup(true);
    HintEditLayer* editor = HintEditLayer::node();
    if (!editor) {
        stage::log("GameScene: the hint editor could not be made");
        return;
    }
    if (hint_) editor->setPosition(hint_->getPosition());
    addChild(editor, kHintEditorZ, kHintEditorTag);
    if (item) {
        // A ready-made hint: the player types the phrase at once.
        editor->setHintCustomizable(false);
        editor->setHintTypingMode(false);
        showMessageWithText(localized("CreateCustomPhrase"));
        editor->setString(item->locFor(gameLanguage()));
    } else {
        editor->setHintCustomizable(true);
        editor->setHintTypingMode(true);
        showMessageWithText(localized("CreateHint"));
    }
    refreshTileBoardFaceUp();
    scrollInKeyboard(KeyboardTyping);
}

// Lets a running creator move between typing the hint and typing the phrase without building a new
// editor.
void GameScene::setHintTypingMode(bool typing) {
    if (HintEditLayer* editor = getHintEditor()) editor->setHintTypingMode(typing);
}

// An empty result can also mean that no editor is up, so it does not by itself show that the
// player left the hint blank.
std::string GameScene::getTypedHint() {
    HintEditLayer* editor = getHintEditor();
    return editor ? editor->getString() : std::string();
}

void GameScene::addLetterToHint(const std::string& letter) {
    if (HintEditLayer* editor = getHintEditor()) editor->addLetterToHint(letter);
}

void GameScene::deleteLetterFromHint() {
    if (HintEditLayer* editor = getHintEditor()) editor->deleteLetterFromHint();
}

// --- the guesser's quick round ---

CustomSelectLayer* GameScene::getPickBanner() const {
    return dynamic_cast<CustomSelectLayer*>(getChildByTag(kPickBannerTag));
}

void GameScene::updateMessageWithLetter(const std::string& letter, bool vowel, int left) {
    if (CustomSelectLayer* banner = getPickBanner())
        banner->updateMessageWithLetter(letter, vowel ? LetterTypeVowel : LetterTypeConsonant,
                                        left);
}

// The back button is switched off here and comes back on in showCorrectUGCMessage or
// showIncorrectUGCMessage, so a new way out of the round has to switch it on as well.
void GameScene::startLightningRound() {
    if (!hasScreen()) return;
    TOVIBridgeCpp::setBackButtonEnabled(false);
    if (playerLayer_) playerLayer_->setVisible(false);
    if (stage::Node* old = getChildByTag(kPickBannerTag)) old->removeFromParentAndCleanup(true);
    if (CustomSelectLayer* banner = CustomSelectLayer::node()) {
        const stage::Size win = stage::Director::sharedDirector()->getWinSize();
        banner->setPosition(win.width / 2, tall() ? 478.0f : 390.0f);
        addChild(banner, kPickBannerZ, kPickBannerTag);
    }
    TOVIBridgeCpp::updateTitleImageAsCustomGame(true);
    // Must come after addChild: the banner is looked up by its tag on the scene, and a prompt sent
    // earlier would be dropped. The empty letter means that nothing has been picked yet.
    updateMessageWithLetter("", false, kFirstPrompt);
    scrollInKeyboard(KeyboardGuessing);
}

// The sweep and the timer start together, and revealEnded is called by the timer alone, not by the
// last tile.
void GameScene::revealLightningPicks() {
    if (!hasScreen()) return;
    hideUI();
    sweepBoardPictures();
    runAfterDelay(kRevealEnd, [] { GameController::sharedGame()->revealEnded(); });
}

// --- solving and the summaries ---

namespace {

constexpr int kSoundWrong = 57;
constexpr float kWrongStay = 1.0f;
constexpr float kFirstAnswerKey = 1.5f;
constexpr float kAnswerKeyInterval = 0.5f;
constexpr float kSendAfterAnswer = 2.0f;

// Grows past full size to 1.1 and settles at 1, in 0.15 s altogether. The node has to start at
// scale 0, which both callers set beforehand.
stage::FiniteTimeAction* popIn() {
    return stage::Sequence::create(stage::ScaleTo::create(0.1f, 1.1f),
                                   stage::ScaleTo::create(0.05f, 1));
}

}  // namespace

// Shows a message on the shared replay node and takes it away after the stay. With a stay of 1.0 s
// the whole run is 0.1 + 0.05 + 1.0 = 1.15 s. A null message runs the same steps on an empty node.
void GameScene::popCustomMessage(MessageNode* message, float stay) {
    if (!hasScreen()) return;
    // An earlier message may still be waiting for its removeReplayNode step; left running, it
    // would take the new message away too soon.
    replayNode_->stopAllActions();
    replayNode_->removeAllChildren();
    replayNode_->setPosition(160, tall() ? 170.0f : 135.0f);
    replayNode_->setScale(0);
    replayNode_->setVisible(true);
    if (message) replayNode_->addChild(message, 1);
    replayNode_->runAction(
        stage::Sequence::create(popIn(), stage::DelayTime::create(stay),
                                stage::CallFunc::create([this] { removeReplayNode(); })));
}

// Works like popCustomMessage, but waits first and plays the sound just as the message starts to
// grow. During the wait the node is visible at scale 0, so nothing is seen of it.
void GameScene::popCustomMessageAfter(MessageNode* message, float wait, int sound, float stay) {
    if (!hasScreen()) return;
    replayNode_->stopAllActions();
    replayNode_->removeAllChildren();
    replayNode_->setPosition(160, tall() ? 170.0f : 135.0f);
    replayNode_->setScale(0);
    replayNode_->setVisible(true);
    if (message) replayNode_->addChild(message, 1);
    replayNode_->runAction(stage::Sequence::create(
        stage::DelayTime::create(wait),
        stage::CallFunc::create([sound] { GameController::sharedGame()->playSound(sound); }),
        popIn(), stage::DelayTime::create(stay),
        stage::CallFunc::create([this] { removeReplayNode(); })));
}

// Fills in one tile of the answer. It runs from a timer, so the board and the index are checked
// again here: the board may have changed or gone since displayAnswerAndSend chose the index.
void GameScene::displayNextSolveKey(int index) {
    if (!boardLayer_ || index < 0) return;
    stage::Array* cells = boardLayer_->getTileNodes();
    if (!cells || static_cast<std::size_t>(index) >= cells->count()) return;
    auto* cell = cells->at<TileNode>(static_cast<std::size_t>(index));
    TilePiece* tile = cell ? cell->getTile() : nullptr;
    if (!tile || cell->getIsCursor()) return;
    cell->solveWithLetter(tile->getLetter(), true);
    // Cleared after solveWithLetter, so the flag ends up false whatever that call does to it.
    tile->setIsCorrect(false);
}

// Ends a wrong guess: shows the message, fills in the missing letters one by one, then sends the
// move and opens the summary. Without a screen there is nothing to play, and the move is sent at
// once so that the turn is not lost.
void GameScene::displayAnswerAndSend() {
    if (!hasScreen()) {
        GameController::sharedGame()->sendMove();
        return;
    }
    gc()->playSound(kSoundWrong);
    resetSolveAttempt();
    hideUI();
    // The message is gone after 1.15 s, before the first letter appears at 1.5 s.
    popCustomMessage(MessageNode::nodeWithLocString("", "ResultWrong"), kWrongStay);
    // Positions are gathered before any letter is shown, so that the number of missing letters is
    // known when the send is timed.
    std::vector<int> hidden;
    if (boardLayer_) {
        stage::Array* cells = boardLayer_->getTileNodes();
        for (std::size_t i = 0; cells && i < cells->count(); ++i) {
            auto* cell = cells->at<TileNode>(i);
            if (!cell || cell->getIsCursor()) continue;
            // Stopping a tile in the middle of a turn would leave it askew, so its rotation is set
            // back to 0 as well.
            cell->stopAllActions();
            cell->setRotation(0);
            TilePiece* tile = cell->getTile();
            if (tile && tile->getIsPlayable() && !tile->getIsDisplayed())
                hidden.push_back(static_cast<int>(i));
        }
    }
    // The letters follow each other at 0.5 s: three missing ones appear at 1.5, 2.0 and 2.5 s.
    for (std::size_t k = 0; k < hidden.size(); ++k) {
        const int index = hidden[k];
        runAfterDelay(kFirstAnswerKey + kAnswerKeyInterval * static_cast<float>(k),
                      [this, index] { displayNextSolveKey(index); });
    }
    // With three missing letters this runs at 1.5 + 1.5 + 2.0 = 5.0 s, and with none at 3.5 s. The
    // move is sent before the summary opens.
    runAfterDelay(
        kFirstAnswerKey + kAnswerKeyInterval * static_cast<float>(hidden.size()) + kSendAfterAnswer,
        [this] {
            gc()->sendMove();
            showIncorrectUGCMessage();
        });
}

void GameScene::showCorrectUGCMessage() {
    TOVIBridgeCpp::setBackButtonEnabled(true);
    showUGCSummaryWithType(CustomSummaryCorrectGuess);
}

void GameScene::showIncorrectUGCMessage() {
    TOVIBridgeCpp::setBackButtonEnabled(true);
    showUGCSummaryWithType(CustomSummaryIncorrectGuess);
}

// For the author once the guesser's round has been watched: player 2 is the guesser, and each
// result other than a win for player 2 counts as a failed guess.
void GameScene::finishLightningMessage() {
    showUGCSummaryWithType(gc()->checkWin() == WinPlayer2Won ? CustomSummaryOpponentGuessCorrect
                                                             : CustomSummaryOpponentGuessIncorrect);
}

// Brings back the currency bar that showUGCSummaryWithType hid, even when no summary is up.
void GameScene::closeCustomSummary() {
    if (stage::Node* summary = getChildByTag(kCustomSummaryTag))
        summary->removeFromParentAndCleanup(true);
    showCurrencyBarOnZ(kCurrencyTag);
}

// Builds the summary for one of the CustomSummary types and wires its buttons. The names are read
// from the player layer's labels and the answer from the board's phrase; whatever is absent goes
// in as an empty string.
void GameScene::showUGCSummaryWithType(int type) {
    if (!hasScreen()) return;
    TOVIBridgeCpp::updateTitleImageAsCustomGame(false);
    hideCurrencyBar();
    std::string player, opponent;
    if (playerLayer_) {
        if (playerLayer_->getCurrentPlayerNameLabel())
            player = playerLayer_->getCurrentPlayerNameLabel()->getString();
        if (playerLayer_->getOpponentNameLabel())
            opponent = playerLayer_->getOpponentNameLabel()->getString();
    }
    TileBoard* board = gc()->getTileBoard();
    Phrase* phrase = board ? board->getPhrase() : nullptr;
    const std::string answer =
        phrase && phrase->getAnswer() ? phrase->getAnswer()->getString() : std::string();
    CustomSummaryLayer* summary = CustomSummaryLayer::layerWithType(type, player, opponent, answer);
    if (!summary) {
        stage::log("GameScene: the custom summary %d could not be made", type);
        return;
    }
    switch (type) {
        case CustomSummaryPhraseFromOpponent:
        case CustomSummaryWatchOpponentGuess:
            summary->setMainAction([this] {
                // The author watches the guesser's round; the guesser plays it.
                const long long author = TOVIBridgeCpp::getPlayer1UserId(gc()->getCurrentGameId());
                // Decided when the button is pressed: player 1 wrote the phrase, so that user gets
                // the replay, while the other goes on to endReplay.
                if (author == TOVIBridgeCpp::getCurrentUserId()) {
                    closeSummaryAndReplayLightning();
                } else {
                    closeCustomSummary();
                    endReplay();
                }
            });
            break;
        case CustomSummaryCorrectGuess:
        case CustomSummaryIncorrectGuess:
        case CustomSummaryGameOver:
            summary->setMainAction([] { GameController::sharedGame()->playAgainPressed(); });
            break;
        // Takes the remaining types, among them the two from finishLightningMessage: the turn is
        // over, so the button leaves as the back button would.
        default:
            summary->setMainAction([this] {
                showCurrencyBarOnZ(kCurrencyTag);
                gc()->backButtonPressedFinishedTurn();
            });
            break;
    }
    summary->setResignAction([] { GameController::sharedGame()->resignGame(); });
    summary->setGiftAction([this] { displayGiftingMenuLayerWithCurrencyBar(); });
    if (type == CustomSummaryCorrectGuess) gc()->showSharePost(true);
    // The old summary goes only once the new one exists, so a failed creation leaves the old one
    // on the screen.
    if (stage::Node* old = getChildByTag(kCustomSummaryTag)) old->removeFromParentAndCleanup(true);
    summary->setPosition(0, 0);
    addChild(summary, kCustomSummaryZ, kCustomSummaryTag);
}

// --- the author watches the guesser ---

namespace {

constexpr float kIntroWait = 1.0f;
constexpr float kIntroStay = 1.2f;
constexpr int kSoundIntro = 55;
// The intro message ends at 1.0 + 0.15 + 1.2 = 2.35 s, so the first pick comes after it has gone.
// A longer intro needs a later first pick.
constexpr float kFirstPick = 3.2f;
constexpr float kPickInterval = 0.5f;
constexpr float kRevealAfterPicks = 1.0f;
constexpr float kSolveAfterReveal = 1.0f;
constexpr float kGaveUpAfterReveal = 1.5f;
constexpr float kEndAfterGaveUp = 2.0f;
constexpr float kGaveUpStay = 1.2f;
constexpr int kSoundGaveUp = 48;

}  // namespace

// Each tile waits its own multiple of 0.05 s, so the tenth one updates at 0.45 s. The wait runs on
// the tile itself, so stopping a tile's actions also drops its update.
void GameScene::sweepBoardPictures() {
    if (!boardLayer_) return;
    float delay = 0;
    for (stage::Ref* ref : *boardLayer_->getTileNodes()) {
        auto* cell = static_cast<TileNode*>(ref);
        cell->runAction(
            stage::Sequence::create(stage::DelayTime::create(delay),
                                    stage::CallFunc::create([cell] { cell->updateImage(); })));
        delay += kRevealStep;
    }
}

void GameScene::closeSummaryAndReplayLightning() {
    closeCustomSummary();
    replayLightningRound();
}

// Sets up the whole replay at once as timers counted from now: intro, picks, reveal, then either
// the solve attempt or the giving up.
void GameScene::replayLightningRound() {
    if (!hasScreen()) return;
    // The reference is held here and copied into the solve timer, so the move stays alive until
    // that timer has run.
    stage::RefPtr<MoveData> move(getReplayData());
    if (!move) {
        stage::log("GameScene::replayLightningRound: no move to replay");
        // The replay is still ended when there is no move, as no timer would be set to do it
        // later.
        endReplay();
        return;
    }
    TOVIBridgeCpp::updateTitleImageAsCustomGame(true);
    if (playerLayer_) playerLayer_->setVisible(false);
    if (stage::Node* old = getChildByTag(kPickBannerTag)) old->removeFromParentAndCleanup(true);
    if (CustomSelectLayer* banner = CustomSelectLayer::node()) {
        const stage::Size win = stage::Director::sharedDirector()->getWinSize();
        banner->setPosition(win.width / 2, tall() ? 478.0f : 390.0f);
        banner->setMessageText(localized("OpponentGuessing"));
        banner->setLockMessage(true);
        addChild(banner, kPickBannerZ, kPickBannerTag);
    }
    popCustomMessageAfter(MessageNode::nodeWithLocString("MessageTheyReplay", "MessageTheyReplay2"),
                          kIntroWait, kSoundIntro, kIntroStay);
    // Every letter guess of the move is a pick; the banner shows the first seven.
    std::vector<stage::RefPtr<GuessData>> picks;
    for (stage::Ref* ref : *move->getGuesses()) {
        auto* guess = dynamic_cast<GuessData*>(ref);
        // Entries of other kinds are left out before timing, so they leave no gaps between the
        // picks.
        if (guess && guess->getGuessType() == GuessLetter) picks.emplace_back(guess);
    }
    for (std::size_t i = 0; i < picks.size(); ++i) {
        stage::RefPtr<GuessData> pick = picks[i];
        runAfterDelay(kFirstPick + kPickInterval * static_cast<float>(i),
                      [this, pick] { replayLightningLetter(pick.get()); });
    }
    // With four picks at 3.2, 3.7, 4.2 and 4.7 s, the reveal comes at 3.2 + 2.0 + 1.0 = 6.2 s. A
    // solve attempt then starts at 7.2 s; without one, the giving up shows at 7.7 s and the replay
    // ends at 9.7 s.
    const float reveal =
        kFirstPick + kPickInterval * static_cast<float>(picks.size()) + kRevealAfterPicks;
    runAfterDelay(reveal, [this] { replayLightningReveal(); });
    // No endReplay is timed on this path; what follows the attempt is left to replaySolveAttempt.
    if (!move->getSolveAttempt().empty()) {
        runAfterDelay(reveal + kSolveAfterReveal, [this, move] { replaySolveAttempt(move.get()); });
        return;
    }
    runAfterDelay(reveal + kGaveUpAfterReveal, [this] {
        // The win is checked when the timer fires. If player 2 has won, the message is left out,
        // but the replay still ends at the same time.
        if (gc()->checkWin() != WinPlayer2Won) showTheyGaveUpMessage();
    });
    runAfterDelay(reveal + kGaveUpAfterReveal + kEndAfterGaveUp, [this] { endReplay(); });
}

void GameScene::replayLightningLetter(GuessData* guess) {
    if (guess) updateMessageWithLetter(guess->getLetter(), false, 0);
}

// Only the sweep is shared with revealLightningPicks: a replay must not call revealEnded, since
// its own timers decide what comes next.
void GameScene::replayLightningReveal() {
    sweepBoardPictures();
}

// Takes 0.15 + 1.2 = 1.35 s, which fits in the 2.0 s that replayLightningRound leaves before
// endReplay.
void GameScene::showTheyGaveUpMessage() {
    popCustomMessage(MessageNode::nodeWithLocString("MessageTheyPassed", "MessageGaveUp"),
                     kGaveUpStay);
    gc()->playSound(kSoundGaveUp);
}
