// The power-up picker over the game and what each power-up shows once bought:
// bombs placed on keys, an educated letter revealed worth nothing, wrong
// letters struck off the keyboard one by one.
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Value.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/ParticleSystem.h"
#include "game/GameController.h"
#include "game/TileBoard.h"
#include "records/MoveData.h"
#include "screen/GameScene.h"
#include "screen/PowerupLayer.h"
#include "screen/ScreenArt.h"
#include "screen/TileBoardLayer.h"

namespace {

constexpr int kSoundEducate = 62;
constexpr int kSoundEliminate = 61;
constexpr int kNoSpinValue = -99;
// The picker pops in past full size and settles; it leaves the same way.
constexpr float kPopOvershoot = 1.2f;
constexpr float kPopGrowSeconds = 0.1f;
constexpr float kPopSettleSeconds = 0.05f;
// Bombs placed from the action bar: the bar comes back after this.
constexpr float kBombsBackToBarSeconds = 1.0f;
// The educated letter's tiles turn one a second; then this much more.
constexpr float kEducateExtraSeconds = 0.5f;
// Eliminated letters go one after another, the first after a wait that is
// longer when the keyboard must first come up from the action bar.
constexpr float kEliminateFirstWait = 0.6f;
constexpr float kEliminateFirstWaitFromBar = 1.1f;
constexpr float kEliminateStep = 0.5f;

GameController* gc() {
    return GameController::sharedGame();
}

}  // namespace

// --- the picker ---

PowerupLayer* GameScene::getPowerupLayer() const {
    return static_cast<PowerupLayer*>(powerupLayer_.get());
}

bool GameScene::isPowerupLayerVisible() {
    return powerupLayer_ && powerupLayer_->isVisible();
}

void GameScene::displayPowerupLayer(int origin) {
    if (!hasScreen()) return;
    GameController* game = gc();
    if (game->getPlayState() == PlayStateIdle) return;
    game->updateBackButtonToArrow(true);
    if (playerLayer_) playerLayer_->forceHideScore();
    if (!powerupLayer_) {
        PowerupLayer* picker = PowerupLayer::node();
        if (!picker) {
            stage::log("GameScene: the power-up picker could not be made");
            game->updateBackButtonToArrow(false);
            return;
        }
        powerupLayer_ = picker;
        picker->setPosition(0, tall() ? 44.0f : 0.0f);
        addChild(picker, kPowerupZ, kPowerupTag);
    }
    PowerupLayer* picker = getPowerupLayer();
    picker->disablePowerupButtons();
    picker->setTouchEnabled(true);
    picker->resetDescription();
    originPowerupMenu_ = origin;
    // The picker takes the type codes as int.
    for (PowerUpType type : {PowerUpBomb, PowerUpEducate, PowerUpEliminate, PowerUpSpinAgain})
        picker->enableButtonType(static_cast<int>(type));
    picker->updateCurrentPlayerCoins();
    picker->setVisible(true);
    picker->updateCostLabels();
    picker->stopAllActions();
    picker->setScale(0);
    picker->runAction(
        stage::Sequence::create(stage::ScaleTo::create(kPopGrowSeconds, kPopOvershoot),
                                stage::ScaleTo::create(kPopSettleSeconds, 1.0f)));
    setIAPButtonEnabled(false);
}

void GameScene::dismissPowerupLayer() {
    PowerupLayer* picker = getPowerupLayer();
    // A picker already leaving keeps its pop-out.
    if (!picker || !picker->isVisible() || !picker->isTouchEnabled()) return;
    gc()->updateBackButtonToArrow(false);
    picker->setTouchEnabled(false);
    picker->stopAllActions();
    picker->runAction(
        stage::Sequence::create(stage::ScaleTo::create(kPopSettleSeconds, kPopOvershoot),
                                stage::ScaleTo::create(kPopGrowSeconds, 0.0f),
                                stage::CallFunc::create([this] { hidePowerupLayer(); })));
}

void GameScene::hidePowerupLayer() {
    if (PowerupLayer* picker = getPowerupLayer()) {
        picker->setVisible(false);
        picker->setScale(0);
    }
    setIAPButtonEnabled(true);
}

void GameScene::setIAPButtonEnabled(bool enabled) {
    if (currencyLayer_) currencyLayer_->setIAPButtonEnabled(enabled);
}

// --- bombs ---

void GameScene::startPlacingBombs() {
    if (!hasScreen()) return;
    if (guessingKeyboard_) guessingKeyboard_->enablePowerupKey(false);
    // A turn restored with bombs still to place has no origin and its
    // keyboard down: it places them as if from the bar, and goes back there.
    if (originPowerupMenu_ == PowerupOriginNone) originPowerupMenu_ = PowerupOriginActionBar;
    if (originPowerupMenu_ == PowerupOriginActionBar) scrollInKeyboard(KeyboardGuessing);
}

void GameScene::setBombOnLetter(const std::string& letter) {
    if (!hasScreen()) return;
    LetterTile* key = guessingKeyboard_ ? guessingKeyboard_->getLetterTileByChar(letter) : nullptr;
    if (!key) {
        stage::log("GameScene: no guessing key to mark the bomb on %s",
                   ScreenArt::validUtf8(letter).c_str());
        return;
    }
    key->showBombSetOnTile();
}

void GameScene::finishedPlacingBombs() {
    if (!hasScreen()) return;
    if (guessingKeyboard_) guessingKeyboard_->enablePowerupKey(true);
    if (originPowerupMenu_ == PowerupOriginKeyboard) {
        originPowerupMenu_ = PowerupOriginNone;
        gc()->setPlayState(PlayStateGuessingConsonant);
        return;
    }
    runAfterDelay(kBombsBackToBarSeconds, [this] { scrollInSelection(); });
}

// --- educate ---

void GameScene::educateCorrectTile(const std::string& letter) {
    if (!hasScreen()) return;
    GameController* game = gc();
    lastValueHolder_ = game->getLastValue();
    game->setLastValue(0);
    int tiles = 0;
    if (LetterTile* key =
            guessingKeyboard_ ? guessingKeyboard_->getLetterTileByChar(letter) : nullptr) {
        // No second key while the letter turns.
        setKeyboardTouchEnabled(KeyboardGuessing, false);
        stage::RefPtr<LetterTile> keep(key);
        game->pressedKey(key);
        tiles = boardLayer_ ? boardLayer_->getCountOfLetter(letter) : 0;
    } else {
        // Nothing to press: the effect still ends as it would.
        stage::log("GameScene: no guessing key for the educate letter %s",
                   ScreenArt::validUtf8(letter).c_str());
    }
    game->playSound(kSoundEducate);
    hideUI();
    runAfterDelay(static_cast<float>(tiles) + kEducateExtraSeconds, [this] {
        GameController* g = gc();
        if (g->checkWin() != WinNone) return;
        if (originPowerupMenu_ != PowerupOriginKeyboard) {
            scrollInSelection();
            return;
        }
        if (guessingKeyboard_ && guessingKeyboard_->hasEnabledLetterTile()) {
            finishEducateScrollKeyboard();
            return;
        }
        // No consonant left to guess with the spin: the spin is spent.
        if (MoveData* move = g->getCurrentMoveData()) move->setLastSpinValue(kNoSpinValue);
        if (selectionLayer_) selectionLayer_->setSpinEnabled(false);
        scrollInSelection();
    });
}

void GameScene::finishEducateScrollKeyboard() {
    if (!hasScreen()) return;
    GameController* game = gc();
    game->setLastValue(lastValueHolder_);
    lastValueHolder_ = 0;
    // Keys mean nothing while the keyboard slides in (a key pressed in the
    // educate state would educate a second letter for free); it is guessing
    // once the keyboard is up.
    if (game->getPlayState() == PlayStateEducateChoosing) game->setPlayState(PlayStateIdle);
    showMessageWithSpinValue();
    scrollInKeyboard(KeyboardGuessing);
}

// --- eliminate ---

void GameScene::eliminateIncorrectTiles(stage::Array* letters) {
    if (!hasScreen() || !letters) return;
    std::vector<std::string> list;
    for (stage::Ref* item : *letters) {
        if (auto* text = dynamic_cast<stage::String*>(item)) list.push_back(text->getString());
    }
    const bool fromBar = originPowerupMenu_ == PowerupOriginActionBar;
    float first = kEliminateFirstWait;
    if (fromBar) {
        first = kEliminateFirstWaitFromBar;
        scrollInKeyboard(KeyboardGuessing);
        setKeyboardTouchEnabled(KeyboardGuessing, false);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        runAfterDelay(first + kEliminateStep * static_cast<float>(i),
                      [this, letter = list[i]] { eliminateTile(letter); });
    }
    if (fromBar) {
        originPowerupMenu_ = PowerupOriginNone;
        runAfterDelay(first + kEliminateStep * static_cast<float>(list.size()),
                      [this] { scrollInSelection(); });
    }
}

void GameScene::eliminateTile(const std::string& letter) {
    if (!hasScreen()) return;
    disableKeyboardLetter(letter);
    // The board knows the letter is gone even when no key shows it, so the
    // next power-up does not pick it again.
    if (TileBoard* board = gc()->getTileBoard()) board->markLetterUsed(letter);
    LetterTile* key = guessingKeyboard_ ? guessingKeyboard_->getLetterTileByChar(letter) : nullptr;
    if (!key) {
        stage::log("GameScene: no guessing key for the eliminated letter %s",
                   ScreenArt::validUtf8(letter).c_str());
        return;
    }
    if (stage::ParticleSystem* burst = ScreenArt::particles("particle_tile_reveal.plist")) {
        const stage::Size size = key->getContentSize();
        burst->setPosition(size.width / 2, size.height / 2);
        key->addChild(burst, 1);
    }
    gc()->playSound(kSoundEliminate);
}
