// The game scene's layers: keyboards built for a board and enabled one at a
// time, the guessed letters and the header's points.
#include "game/GameController.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"

// Keeps the scene's four keyboards, found by type code, and passes round and points on to the
// player layer if there is one. The lookup gives null for an unknown code and for a keyboard that
// was not made, so callers test what they get. buildKeyboards fills the members that the other
// methods act on. Letters are then struck off key by key, and once a keyboard has no enabled key
// left, the matching choice in the selection layer is switched off.
KeyboardLayer* GameScene::keyboardOfType(int keyboardType) const {
    switch (keyboardType) {
        case KeyboardGuessing:
            return guessingKeyboard_;
        case KeyboardSolving:
            return solvingKeyboard_;
        case KeyboardPowerUp:
            return powerupKeyboard_;
        case KeyboardTyping:
            return typingKeyboard_;
        default:
            return nullptr;
    }
}

void GameScene::buildKeyboards() {
    if (!keyboardNode_) return;
    // The old keyboards must leave the scene before the setters below replace the members, or they
    // would stay on screen under the new ones.
    for (KeyboardLayer* old :
         {guessingKeyboard_, solvingKeyboard_, powerupKeyboard_, typingKeyboard_})
        if (old && old->getParent()) old->removeFromParentAndCleanup(true);
    setGuessingKeyboardLayer(KeyboardLayer::keyboardWithType(KeyboardGuessing));
    setSolvingKeyboardLayer(KeyboardLayer::keyboardWithType(KeyboardSolving));
    setPowerupKeyboardLayer(KeyboardLayer::keyboardWithType(KeyboardPowerUp));
    setTypingKeyboardLayer(KeyboardLayer::keyboardWithType(KeyboardTyping));
    for (KeyboardLayer* k :
         {guessingKeyboard_, solvingKeyboard_, powerupKeyboard_, typingKeyboard_}) {
        if (!k) continue;
        // None starts enabled; enableKeyboard has to pick one.
        k->enableKeyboard(false);
        keyboardNode_->addChild(k, 1);
    }
}

void GameScene::enableKeyboard(int keyboardType) {
    for (int kind : {KeyboardGuessing, KeyboardSolving, KeyboardPowerUp, KeyboardTyping}) {
        // The comparison is true for at most one kind, so enabling one keyboard disables the other
        // three. A code that matches none disables all four.
        if (KeyboardLayer* k = keyboardOfType(kind)) k->enableKeyboard(kind == keyboardType);
    }
}

void GameScene::resetKeyboard() {
    for (int kind : {KeyboardGuessing, KeyboardSolving, KeyboardPowerUp}) {
        if (KeyboardLayer* k = keyboardOfType(kind)) k->reset();
    }
}

void GameScene::disableKeyboardLetter(const std::string& letter) {
    // A letter no keyboard has (a vowel here, punctuation, a peer's letter)
    // is skipped on that keyboard.
    if (guessingKeyboard_) {
        if (LetterTile* key = guessingKeyboard_->getLetterTileByChar(letter)) {
            key->setEnabled(false);
            if (key->getHasBomb()) key->removeBombOnTile();
        }
    }
    for (KeyboardLayer* k : {solvingKeyboard_, powerupKeyboard_}) {
        if (!k) continue;
        // These two keyboards only lose the key; the bomb marker is taken off the guessing
        // keyboard alone.
        if (LetterTile* key = k->getLetterTileByChar(letter)) key->setEnabled(false);
    }
}

void GameScene::updateSelectIfOutOfLetters() {
    // Both checks only switch things off, so calling this again changes nothing more.
    if (guessingKeyboard_ && !guessingKeyboard_->hasEnabledLetterTile()) {
        GameController::sharedGame()->setNoMoreConsonants(true);
        if (selectionLayer_) selectionLayer_->setSpinEnabled(false);
    }
    if (powerupKeyboard_ && !powerupKeyboard_->hasEnabledLetterTile()) {
        if (selectionLayer_) selectionLayer_->setVowelEnabled(false);
    }
}

// --- header and bar ---

void GameScene::setRoundNumber(int round) {
    if (playerLayer_) playerLayer_->setRoundNumber(round);
}

void GameScene::setCurrentPlayerPoints(int points) {
    if (playerLayer_) playerLayer_->setCurrentPlayerPoints(points);
}

void GameScene::setOpponentPoints(int points) {
    if (playerLayer_) playerLayer_->setOpponentPoints(points);
}
