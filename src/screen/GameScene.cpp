#include "screen/GameScene.h"

#include "core/Action.h"

GameScene* GameScene::create() {
    return stage::createWithInit<GameScene>(&GameScene::init);
}

GameScene::~GameScene() {
    stage::safeRelease(playerLayer_);
    stage::safeRelease(selectionLayer_);
    stage::safeRelease(currencyLayer_);
    stage::safeRelease(guessingKeyboard_);
    stage::safeRelease(solvingKeyboard_);
    stage::safeRelease(powerupKeyboard_);
}

namespace {
template <class T>
T* makeLayer() {
    T* layer = new T();
    layer->autorelease();
    return layer;
}
}  // namespace

bool GameScene::init() {
    if (!stage::Scene::init()) return false;
    setPlayerLayer(makeLayer<PlayerLayer>());
    setSelectionLayer(makeLayer<SelectionLayer>());
    setCurrencyLayer(makeLayer<CurrencyLayer>());
    setGuessingKeyboardLayer(makeLayer<KeyboardLayer>());
    setSolvingKeyboardLayer(makeLayer<KeyboardLayer>());
    setPowerupKeyboardLayer(makeLayer<KeyboardLayer>());
    isLoaded_ = false;
    return true;
}

void GameScene::reset() {
    isLoaded_ = false;
}

void GameScene::loadWithBoard(TileBoard* board) {
    (void)board;
    isLoaded_ = true;
}

KeyboardLayer* GameScene::keyboardOfType(int keyboardType) const {
    switch (keyboardType) {
        case KeyboardGuessing:
            return guessingKeyboard_;
        case KeyboardSolving:
            return solvingKeyboard_;
        case KeyboardPowerUp:
            return powerupKeyboard_;
        default:
            return nullptr;
    }
}

bool GameScene::isKeyboardVisible(int keyboardType) {
    KeyboardLayer* keyboard = keyboardOfType(keyboardType);
    return keyboard && keyboard->isVisible();
}

void GameScene::setKeyboardTouchEnabled(int keyboardType, bool enabled) {
    if (KeyboardLayer* keyboard = keyboardOfType(keyboardType)) keyboard->setTouchEnabled(enabled);
}

void GameScene::squashSolvingKey(LetterTile* key) {
    if (solvingKeyboard_ && key) solvingKeyboard_->squashKey(key);
}

void GameScene::runAfterDelay(float seconds, std::function<void()> callback) {
    runAction(stage::Sequence::create(stage::DelayTime::create(seconds),
                                      stage::CallFunc::create(std::move(callback))));
}
