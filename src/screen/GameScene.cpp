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

void GameScene::runAfterDelay(float seconds, std::function<void()> callback) {
    runAction(stage::Sequence::create(stage::DelayTime::create(seconds),
                                      stage::CallFunc::create(std::move(callback))));
}
