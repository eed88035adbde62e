// Custom-phrase games (the guesser's quick round) and the tutorial's solve.
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/MiscItemManager.h"
#include "content/UGCHintItemManager.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "core/Texture.h"
#include "game/GameController.h"
#include "game/GameControllerUtil.h"
#include "game/LetterRules.h"
#include "game/PhraseText.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GameData.h"
#include "records/MoveData.h"
#include "records/RoundData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/GameScene.h"
#include "screen/LetterTile.h"

namespace {
constexpr std::size_t kConsonantPicks = 5;
constexpr std::size_t kAllPicks = 7;
}  // namespace

void GameController::pressedLightningKey(LetterTile* tile) {
    const std::string letter = tile->getLetterValue();
    GameScene* s = scene();
    playSound(41);
    lightningPicks_->addObject(stage::String::create(letter));
    tile->highlightTile(true);
    if (s) s->disableKeyboardLetter(letter);
    const std::size_t picks = lightningPicks_->count();
    if (picks <= kConsonantPicks) {
        track("game_actions", "click", "consonants", roundLabel(), "custom_game", letter, "1", "");
        if (s) {
            if (picks == kConsonantPicks) {
                s->scrollInKeyboard(2);
                s->updateMessageWithLetter(letter, true, 2);
            } else {
                s->updateMessageWithLetter(letter, false,
                                           static_cast<int>(kConsonantPicks - picks));
            }
        }
    } else if (picks <= kAllPicks) {
        track("game_actions", "click", "vowels", roundLabel(), "custom_game", letter, "1", "");
        if (s) s->updateMessageWithLetter(letter, true, static_cast<int>(kAllPicks - picks));
    }
    // Recorded before the reveal, which may finish the round and send the move.
    onGuessResult(letter, 0, false);
    if (picks == kAllPicks) {
        lastValue_ = 0;
        for (stage::Ref* item : *lightningPicks_) {
            if (auto* pick = dynamic_cast<stage::String*>(item)) checkKey(pick->getString());
        }
        if (s) s->revealLightningPicks();
    }
}

void GameController::revealEnded() {
    GameScene* s = scene();
    if (s) s->prepareBoardPicture();
    saveGameBoardImg();
    if (s) s->restoreAfterBoardPicture();
    if (tileBoard_ && !tileBoard_->isSolved()) {
        solvePuzzle();
        return;
    }
    playSound(52);
    scoreboard_->awardPointsToRoundWinner(static_cast<int>(currentRound_), true);
    currentMoveData_->setEndsRound(true);
    if (s) s->showWinParticles();
    sendMove();
    if (s)
        s->runAfterDelay(4.0f, [] {
            if (GameScene* now = SceneController::sharedController()->getGameScene())
                now->showCorrectUGCMessage();
        });
}

void GameController::sendCustomSolveAttempt() {
    GameScene* s = scene();
    if (tileBoard_ && !tileBoard_->isSolved()) {
        if (s) s->displayAnswerAndSend();
        return;
    }
    playSound(52);
    scoreboard_->awardPointsToRoundWinner(static_cast<int>(currentRound_), true);
    currentMoveData_->setEndsRound(true);
    if (s) {
        s->showWinParticles();
        if (!didWarnMemory_) s->playBusterAnimation(3);
    }
    sendMove();
    if (s)
        s->runAfterDelay(2.0f, [] {
            if (GameScene* now = SceneController::sharedController()->getGameScene())
                now->showCorrectUGCMessage();
        });
}

void GameController::pressedCustomKey(LetterTile* tile) {
    GameScene* s = scene();
    // A copy: the scene may rebuild its keys while it answers.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::string letter = tile->getLetterValue();
    if (playState_ == 10) {
        if (s) s->addLetterToHint(letter);
        return;
    }
    if (!tileBoard_ || !tileBoard_->getPhrase()) return;
    // The board view knows when its rows are full; the move format keeps 80
    // bytes of a phrase, so nothing longer can reach the other player.
    if ((s && s->getHitMaxLength()) ||
        phraseAnswer(tileBoard_->getPhrase()).size() + letter.size() > MoveData::kMaxPhraseBytes) {
        playSound(56);
        return;
    }
    playSound(41);
    Phrase* phrase = tileBoard_->getPhrase();
    setPhraseAnswer(phrase, phraseAnswer(phrase) + letter);
    tileBoard_->refreshPhrase();
    if (s) s->refreshTileBoardFaceUp();
}

namespace {
stage::Scheduler* scheduler() {
    return stage::Director::sharedDirector()->getScheduler();
}
}  // namespace

void GameController::startTutorialAutoSolve() {
    if (tutorialSolveStarted_) return;
    tutorialSolveStarted_ = true;
    if (GameScene* s = scene()) s->tryShowReminder("FTUE_Solving");
    scheduler()->scheduleSelector(
        schedule_selector(GameController::advanceTutorialSolveAutoSelection), this, 1.0f, false);
    track("ftue", "10_FTUE_Solving", "", "", "", "", "1", "");
}

void GameController::advanceTutorialSolveAutoSelection(float dt) {
    (void)dt;
    GameScene* s = scene();
    if (!s) return;
    const std::string letter = s->getLetterForCurrentSolvingIndex();
    if (letter.empty()) {
        scheduler()->unscheduleSelector(
            schedule_selector(GameController::advanceTutorialSolveAutoSelection), this);
        return;
    }
    KeyboardLayer* keyboard = s->getSolvingKeyboardLayer();
    LetterTile* key = keyboard ? keyboard->getLetterTileByChar(letter) : nullptr;
    if (!key) {
        // Typing the letter without its key would leave the board's solving
        // position where it is and repeat the same letter for ever.
        stage::log("GameController::advanceTutorialSolveAutoSelection no key for %s",
                   letter.c_str());
        scheduler()->unscheduleSelector(
            schedule_selector(GameController::advanceTutorialSolveAutoSelection), this);
        return;
    }
    appendSolveAttempt(key->getLetterValue());
    s->solvingWithKey(key);
    keyboard->squashKey(key);
    // Scheduling it again only changes the interval.
    scheduler()->scheduleSelector(
        schedule_selector(GameController::advanceTutorialSolveAutoSelection), this, 0.5f, false);
}

void GameController::endTutorial() {
    TOVIBridgeCpp::dismissTutorial();
    scheduler()->unscheduleAllForTarget(this);
    tutorialSolveStarted_ = false;
    if (GameScene* s = scene()) s->reset();
    SceneController::sharedController()->leaveGameScene();
    stage::TextureCache* textures = stage::TextureCache::sharedTextureCache();
    if (stage::Texture2D* texture = textures->textureForKey("atlas_ftue_01.png")) {
        stage::SpriteFrameCache* frames = stage::SpriteFrameCache::sharedSpriteFrameCache();
        frames->removeSpriteFramesFromFile("atlas_ftue_01.plist");
        frames->removeSpriteFramesFromTexture(texture);
        textures->removeTextureForKey("atlas_ftue_01.png");
    }
}

void GameController::hideTutorialIntro() {
    if (GameScene* s = scene()) s->removeTutorialIntro();
}

// Creating a challenge.

void GameController::enterCustomPhrase(int hintId) {
    isNewRound_ = true;
    gameType_ = VantorTypeCustomPhrase;
    currentMoveData_->setGameType(VantorTypeCustomPhrase);
    GameScene* s = scene();
    if (s) s->hideUGCSelection(false);
    TOVIBridgeCpp::updateTitleImageAsCustomGame(true);
    UGCHintItem* item = UGCHintItemManager::sharedManager()->getUGCHintItem(hintId);
    Phrase* phrase = Phrase::phrase();
    setPhraseAnswer(phrase, "");
    phrase->setCatID(item ? item->getCategoryId() : -1);
    if (item) {
        std::string language = gameData_ && gameData_->getCurrGameLang()
                                   ? gameData_->getCurrGameLang()->getString()
                                   : std::string();
        setPhraseHint(phrase, item->locFor(language));
    }
    currentMoveData_->setRoundPhrase(phrase);
    setTileBoard(TileBoard::boardWithPhrase(phrase));
    if (s) {
        s->loadWithBoard(tileBoard_);
        s->resetKeyboard();
    }
    playState_ = 9;
    if (s) s->createCustomPhraseWithHint(item);
    playSound(67);
}

void GameController::customEnterKeyPressed() {
    GameScene* s = scene();
    if (playState_ == 10) {
        if (s) {
            s->setHintTypingMode(false);
            s->showMessageWithText(TOVIBridgeCpp::getLocalizationOverrideFor("CreateCustomPhrase"));
        }
        if (tileBoard_ && tileBoard_->getPhrase()) {
            setPhraseHint(tileBoard_->getPhrase(), s ? s->getTypedHint() : std::string());
        }
        playState_ = 9;
        return;
    }
    if (playState_ != 9 || !tileBoard_ || !tileBoard_->getPhrase()) return;
    Phrase* phrase = tileBoard_->getPhrase();
    std::string hint = phrase->getUGCHint() ? phrase->getUGCHint()->getString() : std::string();
    std::string answer = phraseAnswer(phrase);
    int category = phrase->getCatID();
    sendCustomGame();
    track("game_actions", "click", "category",
          category == -1 ? "ugc_phrase_custom" : "ugc_phrase_regular", hint, answer, "1",
          TOVIBridgeCpp::getCurrentUserIdAsStr());
}

void GameController::sendCustomGame() {
    currentMoveData_->setGameType(VantorTypeCustomPhrase);
    Phrase* phrase = currentMoveData_->getRoundPhrase();
    RoundData* round = RoundData::data();
    round->setPhrase(phrase);
    gameData_->getRounds()->addObject(round);
    for (std::size_t i = 0; tileBoard_ && i < tileBoard_->tileCount(); ++i) {
        tileBoard_->tileAt(i)->setIsPlayable(true);
    }
    currentMoveData_->addGuess(GuessData::GuessDataWithType(GuessEndTurn));
    sendMove();
    if (GameScene* s = scene()) s->showUGCSummaryWithType(0);
}

bool GameController::buyUGCHint(const std::string& code) {
    UGCHintItem* item = UGCHintItemManager::sharedManager()->getUGCHintItem(code);
    if (!gamecontroller::inCatalogue(item, "buyUGCHint", code) || getMyCoins() < item->getCost())
        return false;
    TOVIBridgeCpp::purchaseUGCHint(code);
    currentMoveData_->getCategoryBought()->addObject(stage::Integer::create(item->getCategoryId()));
    gamecontroller::postCoinsChanged();
    return true;
}

bool GameController::buyCustomUGCHint() {
    MiscItem* item = MiscItemManager::sharedManager()->getCustomUGCHint();
    if (!gamecontroller::inCatalogue(item, "buyCustomUGCHint", "custom hint") ||
        getMyCoins() < item->getCost())
        return false;
    TOVIBridgeCpp::purchaseCustomUGCHint();
    currentMoveData_->getCategoryBought()->addObject(stage::Integer::create(-1));
    gamecontroller::postCoinsChanged();
    return true;
}

bool GameController::shuffleCustomCategory() {
    MiscItem* item = MiscItemManager::sharedManager()->getCustomUGCShuffle();
    if (!gamecontroller::inCatalogue(item, "shuffleCustomCategory", "custom hint swap") ||
        getMyCoins() < item->getCost())
        return false;
    TOVIBridgeCpp::purchaseCustomUGCShuffle();
    currentMoveData_->setUGCShuffleCount(currentMoveData_->getUGCShuffleCount() + 1);
    track("game_actions", "click", "category", "ugc_phrase_custom", "", "hint_swap", "1", "");
    gamecontroller::postCoinsChanged();
    return true;
}
