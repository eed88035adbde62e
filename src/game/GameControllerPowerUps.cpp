// Power-ups and vowels bought with coins.
#include <vector>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "bridge/RandomSource.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/PowerUpItemManager.h"
#include "content/ProtoGlobalManager.h"
#include "content/VowelItemManager.h"
#include "game/GameController.h"
#include "game/GameControllerUtil.h"
#include "game/LetterRules.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "records/MoveData.h"
#include "screen/GameScene.h"
#include "screen/LetterTile.h"

namespace {

constexpr PowerUpType kVowel = PowerUpVowel;
constexpr PowerUpType kEducate = PowerUpEducate;
constexpr PowerUpType kEliminate = PowerUpEliminate;
constexpr PowerUpType kBomb = PowerUpBomb;
constexpr PowerUpType kSpinAgain = PowerUpSpinAgain;
constexpr int kCoinsTab = 1;

PowerUpItem* storeItemForType(PowerUpType type) {
    PowerUpItemManager* items = PowerUpItemManager::sharedManager();
    switch (type) {
        case kEducate:
            return items->getCorrect();
        case kEliminate:
            return items->getEliminate();
        case kBomb:
            return items->getBomb();
        case kSpinAgain:
            return items->getSpinAgain();
        default:
            return nullptr;
    }
}

const char* baseCodeForType(PowerUpType type) {
    switch (type) {
        case kEducate:
            return "educate";
        case kEliminate:
            return "eliminate";
        case kBomb:
            return "bomb";
        case kSpinAgain:
            return "spin_again";
        default:
            return "";
    }
}

}  // namespace

int GameController::getPowerUpCostForType(PowerUpType type, const std::string& letter) {
    if (type == kVowel) {
        VowelItem* item =
            match_.inTutorial ? nullptr : VowelItemManager::sharedManager()->getByLetter(letter);
        return item ? item->getCost() : 10;
    }
    PowerUpItem* item = storeItemForType(type);
    return item ? item->getCost() : 0;
}

bool GameController::isPowerUpForSale(PowerUpType type) {
    if (type == kVowel) return true;
    return storeItemForType(type) != nullptr;
}

// Shared purchase: the k-th purchase of a kind in one turn charges the item
// numbered k (or the highest numbered one below it).
void GameController::purchaseStep(PowerUpType type, const char* baseCode) {
    int k = match_.currentMoveData->getPowerUpData()->getPowerUpsCountForType(type);
    if (k == 0) {
        TOVIBridgeCpp::purchasePowerUp(baseCode);
    } else {
        for (int m = k + 1; m >= 2; --m) {
            std::string productId =
                std::string("com.orvane.tovi.powerups.") + baseCode + std::to_string(m);
            if (PowerUpItemManager::sharedManager()->getPowerUpItem(productId)) {
                TOVIBridgeCpp::purchasePowerUp(baseCode + std::to_string(m));
                break;
            }
        }
    }
    gamecontroller::postCoinsChanged();
    match_.powerUps->addPowerUp(type);
    match_.currentMoveData->getPowerUpData()->addPowerUp(type);
}

namespace {
bool refuseUnsellable(GameController* c, PowerUpType type) {
    if (!c->isPowerUpForSale(type)) {
        stage::log("GameController power-up %u is not for sale", type);
        return true;
    }
    if (!c->getPowerUps()->isPowerUpAvailable(type)) {
        stage::log("EXCEEDED POWERUP LIMIT");
        return true;
    }
    return false;
}
}  // namespace

void GameController::usePowerCorrectTile() {
    if (!match_.tileBoard) return;
    std::vector<std::string> candidates;
    for (const auto& c : LetterRules::consonants()) {
        if (!match_.tileBoard->isLetterUsed(c) && match_.tileBoard->phraseHasLetter(c))
            candidates.push_back(c);
    }
    if (candidates.empty()) {
        if (GameScene* s = scene()) s->showNoMoreMessage(false);
        return;
    }
    if (refuseUnsellable(this, kEducate)) return;
    purchaseStep(kEducate, baseCodeForType(kEducate));
    const std::string letter = candidates[RandomSource::shared().pick(candidates.size())];
    match_.playState = PlayStateEducateChoosing;
    if (GameScene* s = scene()) s->educateCorrectTile(letter);
}

void GameController::usePowerEliminateTile() {
    if (!match_.tileBoard) return;
    if (match_.noMoreConsonants) {
        if (GameScene* s = scene()) s->showNoMoreMessage(false);
        return;
    }
    // Find what can be removed before charging for it. The board does not
    // hold this player's earlier picks as played (a rebuilt round does not
    // replay them onto it), so they are left out by the round's record.
    std::vector<std::string> candidates;
    for (const auto& c : LetterRules::consonants()) {
        if (!match_.tileBoard->isLetterUsed(c) && !match_.tileBoard->phraseHasLetter(c) &&
            !(match_.powerUpInfo && match_.powerUpInfo->isEliminated(c)))
            candidates.push_back(c);
    }
    if (candidates.empty()) {
        if (GameScene* s = scene()) s->showNoMoreMessage(false);
        return;
    }
    if (refuseUnsellable(this, kEliminate)) return;
    purchaseStep(kEliminate, baseCodeForType(kEliminate));
    stage::Array* picked = stage::Array::create();
    while (picked->count() < 3 && !candidates.empty()) {
        std::size_t i = RandomSource::shared().pick(candidates.size());
        addEliminateMove(candidates[i]);
        picked->addObject(stage::String::create(candidates[i]));
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (GameScene* s = scene()) s->eliminateIncorrectTiles(picked);
}

std::vector<std::string> GameController::lettersForBombs() {
    std::vector<std::string> letters;
    if (!match_.tileBoard || !match_.powerUpInfo || !match_.currentMoveData) return letters;
    for (const std::string& c : LetterRules::consonants()) {
        if (match_.tileBoard->isLetterUsed(c) || match_.powerUpInfo->isEliminated(c) ||
            match_.powerUpInfo->hasBombOnLetter(false, c))
            continue;
        bool placed = false;
        for (stage::Ref* item : *match_.currentMoveData->getGuesses()) {
            auto* guess = dynamic_cast<GuessData*>(item);
            placed =
                placed || (guess && guess->getGuessType() == GuessBomb && guess->getLetter() == c);
        }
        if (!placed) letters.push_back(c);
    }
    return letters;
}

bool GameController::canPlaceBombs() {
    return static_cast<int>(lettersForBombs().size()) >= gamecontroller::kBombsPerPowerUp;
}

void GameController::usePowerBomb() {
    if (match_.noMoreConsonants) {
        if (GameScene* s = scene()) s->showNoMoreMessage(false);
        return;
    }
    if (refuseUnsellable(this, kBomb)) return;
    // With no key left to take a bomb the turn would wait for bombs that can
    // never be placed. (The picker offers bombs only while three keys are left.)
    if (lettersForBombs().empty()) {
        stage::log("GameController::usePowerBomb no letter left for a bomb; nothing bought");
        return;
    }
    purchaseStep(kBomb, baseCodeForType(kBomb));
    match_.bombsSet = 0;
    match_.playState = PlayStatePlacingBombs;
    if (GameScene* s = scene()) s->startPlacingBombs();
}

void GameController::placeBombOnKey(LetterTile* tile) {
    // A copy: the scene may rebuild its keys while it answers.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::string letter = tile->getLetterValue();
    bool already = tile->getHasBomb();
    for (stage::Ref* item : *match_.currentMoveData->getGuesses()) {
        auto* guess = dynamic_cast<GuessData*>(item);
        if (guess && guess->getGuessType() == GuessBomb && guess->getLetter() == letter)
            already = true;
    }
    if (already) return;
    ++match_.bombsSet;
    GameScene* s = scene();
    if (s) s->setBombOnLetter(letter);
    playSound(64);
    addBombMove(letter);
    // The placing also ends when no key is left to take the next bomb (a
    // turn restored with fewer letters than bombs owed).
    const bool keysLeft = !lettersForBombs().empty();
    if (match_.bombsSet >= gamecontroller::kBombsPerPowerUp || !keysLeft) {
        if (!keysLeft && match_.bombsSet < gamecontroller::kBombsPerPowerUp)
            stage::log("GameController::placeBombOnKey no letter left for bomb %d of %d",
                       match_.bombsSet + 1, gamecontroller::kBombsPerPowerUp);
        match_.playState = PlayStateIdle;
        if (s) s->finishedPlacingBombs();
    }
}

void GameController::usePowerSpinAgain() {
    if (refuseUnsellable(this, kSpinAgain)) return;
    purchaseStep(kSpinAgain, baseCodeForType(kSpinAgain));
    ++match_.maxSpins;
    updateSpinLeftInScene();
    GameScene* s = scene();
    if (s && s->getCurrencyLayer()) s->getCurrencyLayer()->increaseMaxGuesses();
    playSound(69);
}

void GameController::addEducateMove(const std::string& letter) {
    // The revealed letter scored the wheel value in play; the move carries it
    // so that the other device scores it the same.
    const int value = match_.lastValue >= 1 ? match_.lastValue : 0;
    match_.currentMoveData->addGuess(GuessData::GuessDataWithData(letter, value, GuessEducate));
    if (checkWin() != WinNone) endRoundWon();
}

void GameController::addEliminateMove(const std::string& letter) {
    match_.currentMoveData->addGuess(GuessData::GuessDataWithData(letter, 0, GuessEliminate));
    match_.powerUpInfo->addEliminatedTile(letter);
}

void GameController::addBombMove(const std::string& letter) {
    match_.currentMoveData->addGuess(GuessData::GuessDataWithData(letter, 0, GuessBomb));
}

void GameController::showVowelPowerup() {
    updateBackButtonToArrow(true);
    match_.playState = PlayStateBuyingVowel;
    if (GameScene* s = scene()) {
        s->scrollInKeyboard(KeyboardPowerUp);
        s->tryShowReminder("FTUE_Vowels2");
    }
    if (match_.inTutorial) track("ftue", "6_FTUE_Vowels2", "", "", "", "", "1", "");
}

void GameController::hideVowelPowerup() {
    updateBackButtonToArrow(false);
    if (!match_.inTutorial) {
        if (GameScene* s = scene()) s->scrollInSelection();
    }
}

void GameController::usePowerUpLetter(PowerLetterTile* tile) {
    if (!tile) return;
    const std::string letter = tile->getLetterValue();
    // A key of the vowel keyboard sliding away after Cancel buys nothing:
    // the action bar is on its way and a guess would play out behind it.
    if (match_.gameType == VantorTypeRegular && match_.playState != PlayStateBuyingVowel) {
        stage::log("GameController::usePowerUpLetter %s refused in play state %d", letter.c_str(),
                   static_cast<int>(match_.playState));
        return;
    }
    if (match_.gameType == VantorTypeRegular) {
        int cost = getPowerUpCostForType(kVowel, letter);
        if (match_.inTutorial) {
            match_.tutorialCoins -= cost;
        } else if (!match_.powerUps->isPowerUpAvailable(kVowel)) {
            stage::log("EXCEEDED POWERUP LIMIT");
            return;
        } else if (getMyCoins() < cost) {
            stage::log("DO NOT HAVE ENOUGH COINS!!!! THROW POPUP TO PURCHASE");
            if (GameScene* s = scene()) {
                s->displaySimpleConfirmationLayer(
                    TOVIBridgeCpp::getLocalizationOverrideFor("InsufficientCoins"),
                    TOVIBridgeCpp::getLocalizationOverrideFor("OutOfCoinsForPowerup"),
                    [this] { tryJumpingToIAP(); });
            }
            return;
        } else {
            TOVIBridgeCpp::purchaseVowel(letter);
        }
        gamecontroller::postCoinsChanged();
    }
    updateBackButtonToArrow(false);
    match_.powerUps->addPowerUp(kVowel);
    match_.currentMoveData->getPowerUpData()->addPowerUp(kVowel);
    updateLastValue(ProtoGlobalManager::sharedManager()->getValueWithKey("vowel_points"));
    match_.playState = PlayStateBuyingVowel;
    pressedKey(tile);
}

void GameController::tryJumpingToIAP() {
    match_.buttonWasArrow = match_.isBackButtonArrow;
    updateBackButtonToArrow(true);
    if (GameScene* s = scene()) {
        s->runAfterDelay(0.2f,
                         [] { SceneController::sharedController()->openIAPMenuInGame(kCoinsTab); });
    }
    track("game_actions", "view", "store", "", "iapmenu", "insufficient_coins", "1", "");
}
