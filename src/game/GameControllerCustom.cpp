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
// Limits on the running total of picks, not separate quotas: picks 1 to 5 are consonants, and
// picks 6 and 7 are the vowels that bring the total to seven.
constexpr std::size_t kConsonantPicks = 5;
constexpr std::size_t kAllPicks = 7;
}  // namespace

// Takes one pick of the quick round. Every pick is stored, shown as used and recorded as a guess;
// the number stored so far decides which phase the player is in, and the seventh pick checks all
// letters against the board together.
void GameController::pressedLightningKey(LetterTile* tile) {
    const std::string letter = tile->getLetterValue();
    GameScene* s = scene();
    playSound(41);
    match_.lightningPicks->addObject(stage::String::create(letter));
    tile->highlightTile(true);
    if (s) s->disableKeyboardLetter(letter);
    // Counted after the new letter is added, so the first pick gives 1. The messages get what is
    // left of the phase: the third consonant reports 5 - 3 = 2 to go, the sixth pick 7 - 6 = 1.
    const std::size_t picks = match_.lightningPicks->count();
    if (picks <= kConsonantPicks) {
        track("game_actions", "click", "consonants", roundLabel(), "custom_game", letter, "1", "");
        if (s) {
            if (picks == kConsonantPicks) {
                s->scrollInKeyboard(KeyboardPowerUp);
                // The 2 is the number of vowels still to come, kAllPicks - kConsonantPicks, and
                // has to change along with those constants.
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
    // Equality rather than a lower bound, so the check and the reveal run on the seventh pick
    // alone.
    if (picks == kAllPicks) {
        // Cleared before checkKey runs, matching the value of 0 with which each pick was recorded.
        match_.lastValue = 0;
        for (stage::Ref* item : *match_.lightningPicks) {
            if (auto* pick = dynamic_cast<stage::String*>(item)) checkKey(pick->getString());
        }
        if (s) s->revealLightningPicks();
    }
}

// Settles the round once the picks are revealed. A board still unsolved hands over to solvePuzzle
// and nothing is sent here; a solved one scores the round, marks the move as ending it and sends
// it.
void GameController::revealEnded() {
    GameScene* s = scene();
    if (s) s->prepareBoardPicture();
    // The picture is taken between the scene's prepare and restore calls, and before the branch
    // below, so both outcomes have one.
    saveGameBoardImg();
    if (s) s->restoreAfterBoardPicture();
    if (match_.tileBoard && !match_.tileBoard->isSolved()) {
        solvePuzzle();
        return;
    }
    playSound(52);
    match_.scoreboard->awardPointsToRoundWinner(static_cast<int>(match_.currentRound), true);
    // Must be set before sendMove, or the move would go out without saying that the round is over.
    match_.currentMoveData->setEndsRound(true);
    if (s) s->showWinParticles();
    sendMove();
    if (s)
        s->runAfterDelay(4.0f, [] {
            // The scene is looked up again when the delay ends instead of being captured, because
            // the player may have left it in the meantime.
            if (GameScene* now = SceneController::sharedController()->getGameScene())
                now->showCorrectUGCMessage();
        });
}

// Judges the typed solution. An unsolved board leaves both showing the answer and sending to the
// scene; a solved one follows the same order as revealEnded: award, mark the round ended, then
// send.
void GameController::sendCustomSolveAttempt() {
    GameScene* s = scene();
    if (match_.tileBoard && !match_.tileBoard->isSolved()) {
        if (s) s->displayAnswerAndSend();
        return;
    }
    playSound(52);
    match_.scoreboard->awardPointsToRoundWinner(static_cast<int>(match_.currentRound), true);
    match_.currentMoveData->setEndsRound(true);
    if (s) {
        s->showWinParticles();
        // The win animation is left out once a memory warning has been noted; the particles still
        // play.
        if (!didWarnMemory_) s->playBusterAnimation(GameScene::kBusterWin);
    }
    sendMove();
    if (s)
        s->runAfterDelay(2.0f, [] {
            if (GameScene* now = SceneController::sharedController()->getGameScene())
                now->showCorrectUGCMessage();
        });
}

// Types one letter of a custom game. The play state decides where it goes: into the hint held by
// the scene, or onto the end of the phrase held by the board.
void GameController::pressedCustomKey(LetterTile* tile) {
    GameScene* s = scene();
    // A copy: the scene may rebuild its keys while it answers.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::string letter = tile->getLetterValue();
    if (match_.playState == PlayStateTypingCustomHint) {
        if (s) s->addLetterToHint(letter);
        return;
    }
    if (!match_.tileBoard || !match_.tileBoard->getPhrase()) return;
    // The board view knows when its rows are full; the move format keeps 80
    // bytes of a phrase, so nothing longer can reach the other player.
    if ((s && s->getHitMaxLength()) ||
        phraseAnswer(match_.tileBoard->getPhrase()).size() + letter.size() >
            MoveData::kMaxPhraseBytes) {
        // The limit counts bytes, not letters: after 79 bytes a one-byte letter still fits, while
        // a two-byte letter would make 81 and is refused with this sound.
        playSound(56);
        return;
    }
    playSound(41);
    Phrase* phrase = match_.tileBoard->getPhrase();
    // The order matters: the phrase gets its new text, the board rebuilds from the phrase, and
    // only then does the scene redraw from the board.
    setPhraseAnswer(phrase, phraseAnswer(phrase) + letter);
    match_.tileBoard->refreshPhrase();
    if (s) s->refreshTileBoardFaceUp();
}

namespace {
stage::Scheduler* scheduler() {
    return stage::Director::sharedDirector()->getScheduler();
}
}  // namespace

// Starts the timer that types the tutorial's solution. The flag makes repeated calls harmless
// until endTutorial clears it. The first letter comes after one second, later ones every half
// second.
void GameController::startTutorialAutoSolve() {
    if (match_.tutorialSolveStarted) return;
    match_.tutorialSolveStarted = true;
    if (GameScene* s = scene()) s->tryShowReminder("FTUE_Solving");
    scheduler()->scheduleSelector(
        schedule_selector(GameController::advanceTutorialSolveAutoSelection), this, 1.0f, false);
    track("ftue", "10_FTUE_Solving", "", "", "", "", "1", "");
}

// Types one letter per tick, asking the scene which letter the board expects next, and unschedules
// itself when there is none left or the keyboard has no key for it.
void GameController::advanceTutorialSolveAutoSelection(float dt) {
    (void)dt;
    GameScene* s = scene();
    // The timer stays scheduled here, so a tick without a scene types nothing and the next one
    // tries again.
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
    // This moves the solving position on, so that the next tick asks for the following letter;
    // recording the attempt above does not.
    s->solvingWithKey(key);
    s->squashSolvingKey(key);
    // Scheduling it again only changes the interval.
    scheduler()->scheduleSelector(
        schedule_selector(GameController::advanceTutorialSolveAutoSelection), this, 0.5f, false);
}

void GameController::endTutorial() {
    TOVIBridgeCpp::dismissTutorial();
    // Also stops an automatic solve that is still under way, before the scene it types into is
    // reset and left.
    scheduler()->unscheduleAllForTarget(this);
    match_.tutorialSolveStarted = false;
    if (GameScene* s = scene()) s->reset();
    SceneController::sharedController()->leaveGameScene();
    stage::TextureCache* textures = stage::TextureCache::sharedTextureCache();
    if (stage::Texture2D* texture = textures->textureForKey("atlas_ftue_01.png")) {
        stage::SpriteFrameCache* frames = stage::SpriteFrameCache::sharedSpriteFrameCache();
        // The sprite frames go before the texture: they refer to it, and the texture pointer is
        // still needed for the second call, so removing the texture has to come last.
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
    match_.isNewRound = true;
    match_.gameType = VantorTypeCustomPhrase;
    match_.currentMoveData->setGameType(VantorTypeCustomPhrase);
    GameScene* s = scene();
    if (s) s->hideUGCSelection(false);
    TOVIBridgeCpp::updateTitleImageAsCustomGame(true);
    UGCHintItem* item = UGCHintItemManager::sharedManager()->getUGCHintItem(hintId);
    Phrase* phrase = Phrase::phrase();
    setPhraseAnswer(phrase, "");
    // -1 stands for a hint of the player's own, used when no catalogue item matches the id. The
    // hint text then stays unset until it is typed, and customEnterKeyPressed reports the game as
    // custom.
    phrase->setCatID(item ? item->getCategoryId() : -1);
    if (item) {
        std::string language = match_.gameData && match_.gameData->getCurrGameLang()
                                   ? match_.gameData->getCurrGameLang()->getString()
                                   : std::string();
        setPhraseHint(phrase, item->locFor(language));
    }
    // The move and the board are given the same phrase. Typing edits the one reached through the
    // board, while sendCustomGame reads the one in the move, so the two must not be separated.
    match_.currentMoveData->setRoundPhrase(phrase);
    setTileBoard(TileBoard::boardWithPhrase(phrase));
    if (s) {
        s->loadWithBoard(match_.tileBoard.get());
        s->resetKeyboard();
    }
    match_.playState = PlayStateTypingCustomPhrase;
    if (s) s->createCustomPhraseWithHint(item);
    playSound(67);
}

// Enter has two meanings. While a hint is being typed it stores the hint and returns to phrase
// typing; while a phrase is being typed it sends the game. In other states it does nothing.
void GameController::customEnterKeyPressed() {
    GameScene* s = scene();
    if (match_.playState == PlayStateTypingCustomHint) {
        if (s) {
            s->setHintTypingMode(false);
            s->showMessageWithText(TOVIBridgeCpp::getLocalizationOverrideFor("CreateCustomPhrase"));
        }
        if (match_.tileBoard && match_.tileBoard->getPhrase()) {
            setPhraseHint(match_.tileBoard->getPhrase(), s ? s->getTypedHint() : std::string());
        }
        match_.playState = PlayStateTypingCustomPhrase;
        return;
    }
    if (match_.playState != PlayStateTypingCustomPhrase || !match_.tileBoard ||
        !match_.tileBoard->getPhrase())
        return;
    Phrase* phrase = match_.tileBoard->getPhrase();
    // Hint, answer and category are read out before sending, because the tracking call comes after
    // sendCustomGame, which may change the match state.
    std::string hint = phrase->getUGCHint() ? phrase->getUGCHint()->getString() : std::string();
    std::string answer = phraseAnswer(phrase);
    int category = phrase->getCatID();
    sendCustomGame();
    track("game_actions", "click", "category",
          category == -1 ? "ugc_phrase_custom" : "ugc_phrase_regular", hint, answer, "1",
          TOVIBridgeCpp::getCurrentUserIdAsStr());
}

// Turns the typed phrase into a round of the game and ends the turn. The round and the closing
// guess must both be in place before sendMove.
void GameController::sendCustomGame() {
    match_.currentMoveData->setGameType(VantorTypeCustomPhrase);
    Phrase* phrase = match_.currentMoveData->getRoundPhrase();
    RoundData* round = RoundData::data();
    round->setPhrase(phrase);
    match_.gameData->getRounds()->addObject(round);
    for (std::size_t i = 0; match_.tileBoard && i < match_.tileBoard->tileCount(); ++i) {
        match_.tileBoard->tileAt(i)->setIsPlayable(true);
    }
    match_.currentMoveData->addGuess(GuessData::GuessDataWithType(GuessEndTurn));
    sendMove();
    if (GameScene* s = scene()) s->showUGCSummaryWithType(CustomSummaryPhraseSent);
}

// Buys a catalogue hint and notes its category on the current move. Returns false, with nothing
// spent or recorded, when the item is not in the catalogue or costs more than the balance; a
// balance of exactly the cost is enough.
bool GameController::buyUGCHint(const std::string& code) {
    UGCHintItem* item = UGCHintItemManager::sharedManager()->getUGCHintItem(code);
    // The catalogue test comes first so that the cost is read only from an item that passed it.
    if (!gamecontroller::inCatalogue(item, "buyUGCHint", code) || getMyCoins() < item->getCost())
        return false;
    TOVIBridgeCpp::purchaseUGCHint(code);
    match_.currentMoveData->getCategoryBought()->addObject(
        stage::Integer::create(item->getCategoryId()));
    gamecontroller::postCoinsChanged();
    return true;
}

bool GameController::buyCustomUGCHint() {
    MiscItem* item = MiscItemManager::sharedManager()->getCustomUGCHint();
    if (!gamecontroller::inCatalogue(item, "buyCustomUGCHint", "custom hint") ||
        getMyCoins() < item->getCost())
        return false;
    TOVIBridgeCpp::purchaseCustomUGCHint();
    // The player's own hint has no catalogue category, so it is recorded as -1, the same id
    // enterCustomPhrase gives such a phrase.
    match_.currentMoveData->getCategoryBought()->addObject(stage::Integer::create(-1));
    gamecontroller::postCoinsChanged();
    return true;
}

bool GameController::shuffleCustomCategory() {
    MiscItem* item = MiscItemManager::sharedManager()->getCustomUGCShuffle();
    if (!gamecontroller::inCatalogue(item, "shuffleCustomCategory", "custom hint swap") ||
        getMyCoins() < item->getCost())
        return false;
    TOVIBridgeCpp::purchaseCustomUGCShuffle();
    // A swap buys no category, so the move keeps a running count instead: two swaps in one turn
    // raise it by 2.
    match_.currentMoveData->setUGCShuffleCount(match_.currentMoveData->getUGCShuffleCount() + 1);
    track("game_actions", "click", "category", "ugc_phrase_custom", "", "hint_swap", "1", "");
    gamecontroller::postCoinsChanged();
    return true;
}
