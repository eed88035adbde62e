/*
 * Builds the on-screen keyboards for guessing, solving, picking a vowel power-up and typing a
 * custom phrase, and passes their key presses on to the game controller or the game scene. The
 * tile dictionary and the key container must exist before populateAllLettersList, which adds the
 * letter keys, lays them out by child order and then adds the extra keys. Letter keys are held in
 * the container, in the dictionary by letter and in tiles_. Extra keys are in the container alone,
 * so enabling by letter and resetting pass them over, while switching touches goes through the
 * container and reaches them too.
 */
#include "screen/KeyboardLayer.h"

#include <algorithm>

#include "bridge/TOVIBridgeCpp.h"
#include "core/Action.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/GameScene.h"
#include "screen/LetterTile.h"
#include "screen/ScreenArt.h"
#include "screen/SolveSlider.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The typing layout depends on this order: the first 10 letters make the top row, the next 9 the
// middle one and the last 7 the bottom one.
constexpr const char* kQwerty = "QWERTYUIOPASDFGHJKLZXCVBNM";
constexpr int kSoundKey = 41;
constexpr int kSoundPowerup = 65;
constexpr std::uint8_t kShadowOpacity = 102;
// Titles of the labelled keys sit this much above the centre.
constexpr float kTitleRaise = 2;

GameController* gc() {
    return GameController::sharedGame();
}

// Plain capitals only. Y counts as a consonant, so it gets a key on the guessing keyboard and none
// on the power-up one.
bool isVowel(char c) {
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

bool tallScreen() {
    return stage::Director::sharedDirector()->getWinSize().height > 416.0f;
}

void moveBy(stage::Node* node, float dy) {
    node->setPosition(node->getPositionX(), node->getPositionY() + dy);
}

// Takes 0.3 seconds and ends on an absolute scale of 1, so repeated presses do not leave a key
// stretched.
void squash(stage::Node* node) {
    node->runAction(stage::Sequence::create(stage::ScaleTo::create(0.1f, 1.05f, 0.95f),
                                            stage::ScaleTo::create(0.1f, 0.95f, 1.05f),
                                            stage::ScaleTo::create(0.1f, 1.0f, 1.0f)));
}

}  // namespace

// --- container ---

KeyboardMenuPNode* KeyboardMenuPNode::create() {
    // A node that fails init is deleted directly, since it has not been autoreleased yet. On
    // success the caller must retain it, as setKeyboardNode does.
    auto* node = new KeyboardMenuPNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Places children in the order they were added, rows[r] of them to each row, with the whole block
// centred on the container's origin. Children beyond the sum of the counts keep their positions,
// and too few children simply leave the later places empty.
void KeyboardMenuPNode::alignItemsInColumnsWithPadding(const std::vector<int>& rows) {
    if (rows.empty()) return;
    const float g = rowGap_;
    auto height = [](stage::Node* n) { return n->getContentSize().height * n->getScaleY(); };
    // Tallest item of each row.
    std::vector<float> tallest(rows.size(), 0.0f);
    std::size_t index = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int j = 0; j < rows[r] && index < children_.size(); ++j, ++index) {
            tallest[r] = std::max(tallest[r], height(children_[index]));
        }
    }
    // Starting at minus one gap makes up for the gap added after the last row. Three rows 40 high
    // with a gap of -1 give 1 + 3 * 39 = 118, that is 120 less two overlaps.
    float total = -g;
    for (float t : tallest) total += t + g;
    const float width = 1.1f * stage::Director::sharedDirector()->getWinSize().width - 20;
    // The first row sets the column pitch for all rows, so a shorter row lines up under its first
    // columns instead of being centred. In a window 320 wide, width is 332 and 7 columns give a
    // pitch of 41.5: the first key sits at -124.5, the seventh at 124.5.
    const float pitch = width / static_cast<float>(rows[0] + 1);
    float y = total / 2;
    index = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int j = 0; j < rows[r] && index < children_.size(); ++j, ++index) {
            stage::Node* item = children_[index];
            // y is the top edge of the row, so keys of different heights in one row line up along
            // their tops.
            item->setPosition(pitch * static_cast<float>(j + 1) - width / 2, y - height(item) / 2);
        }
        y -= tallest[r] + g;
    }
}

// --- keyboard ---

KeyboardLayer* KeyboardLayer::keyboardWithType(int keyboardType) {
    return stage::createWithInit<KeyboardLayer>(&KeyboardLayer::initWithType, keyboardType);
}

KeyboardLayer::~KeyboardLayer() {
    stage::safeRelease(keyboardNode_);
    stage::safeRelease(tileDictionary_);
    stage::safeRelease(solveSlider_);
}

void KeyboardLayer::setSolveSlider(SolveSlider* slider) {
    stage::assignRetained(solveSlider_, slider);
}

// Unlike the other setters this one also keeps the layer's children in step. The check for the
// same node matters, since going on would remove it with cleanup only to add it again. The old
// node is removed while the member still retains it.
void KeyboardLayer::setKeyboardNode(KeyboardMenuPNode* node) {
    if (node == keyboardNode_) return;
    if (keyboardNode_) removeChild(keyboardNode_, true);
    stage::assignRetained(keyboardNode_, node);
    if (keyboardNode_) addChild(keyboardNode_);
}

void KeyboardLayer::setTileDictionary(stage::Dictionary* dictionary) {
    stage::assignRetained(tileDictionary_, dictionary);
}

// The dictionary and the container come first because addLetterKey uses both unchecked. An unknown
// type is not an error: it gives a keyboard without keys.
bool KeyboardLayer::initWithType(int keyboardType) {
    if (!stage::Layer::init()) return false;
    keyboardType_ = keyboardType;
    setPosition(0, 20);
    setTileDictionary(stage::Dictionary::create());
    setKeyboardNode(KeyboardMenuPNode::create());
    if (!keyboardNode_) return false;
    populateAllLettersList(keyboardType);
    return true;
}

// The one way a key becomes a letter key. A key added straight to the container is not found by
// getLetterTileByChar and is not touched by reset or disableLetterTilesNotInString.
void KeyboardLayer::addLetterKey(LetterTile* key, int z) {
    if (!key) return;
    keyboardNode_->addChild(key, z);
    tileDictionary_->setObject(key, key->getLetterValue());
    tiles_.push_back(key);
}

// Makes a key with a localized title, or null if its label or button cannot be made, so callers
// check. Position, tag and handler are left to the caller. A maxLabelWidth of 0 means no limit.
stage::ControlButton* KeyboardLayer::labelledButton(const std::string& textKey,
                                                    const std::string& normal,
                                                    const std::string& pressed,
                                                    float maxLabelWidth) {
    const std::string text =
        ScreenArt::validUtf8(TOVIBridgeCpp::getLocalizationOverrideFor(textKey));
    StyledLabelTTF* label =
        StyledLabelTTF::labelWithString(text, Styles::fontStyle(StyleRole::ButtonLabel));
    if (!label) return nullptr;
    if (TextShadow* shadow = label->getTextShadow()) shadow->setOpacity(kShadowOpacity);
    if (maxLabelWidth > 0) {
        const float w = label->getContentSize().width;
        // Shrinks only, never enlarges: a title 48 wide with a limit of 36 is scaled to 0.75.
        if (w > maxLabelWidth) label->setScale(maxLabelWidth / w);
    }
    ReflectionControlButton* button = ReflectionControlButton::create(label, keyPicture(normal));
    if (!button) return nullptr;
    button->setAdjustBackgroundImage(false);
    button->setZoomOnTouchDown(false);
    button->setBackgroundSpriteForState(keyPicture(pressed), stage::kControlStateHighlighted);
    button->setTitleColorForState(Styles::fontStyle(StyleRole::ButtonLabel).textColor,
                                  stage::kControlStateNormal);
    button->setTitleOffset(stage::Point(0, kTitleRaise));
    return button;
}

// Meant for a fresh container: the letters go in first because the rows are filled by child order,
// and the labelled keys are then placed by hand. The container's shifts add up, so their sum
// decides where the keyboard ends. Custom phrase games get no vowel costs, no power-up key and no
// cancel key.
void KeyboardLayer::populateAllLettersList(int keyboardType) {
    const bool custom = gc()->getGameType() == VantorTypeCustomPhrase;
    const bool tall = tallScreen();
    for (int i = 0; i < 26; ++i) {
        const char c = keyboardType == KeyboardTyping ? kQwerty[i] : kAlphabet[i];
        const std::string letter(1, c);
        LetterTile* key = nullptr;
        switch (keyboardType) {
            case KeyboardGuessing:
                if (!isVowel(c)) key = LetterTile::letterWithValue(letter);
                break;
            case KeyboardSolving:
                key = LetterTile::letterWithValue(letter);
                break;
            case KeyboardPowerUp:
                if (isVowel(c)) {
                    PowerLetterTile* vowel = PowerLetterTile::letterWithValue(letter);
                    if (vowel && !custom) {
                        vowel->addCostLabel(
                            std::to_string(gc()->getPowerUpCostForType(PowerUpVowel, letter)));
                    }
                    key = vowel;
                }
                break;
            case KeyboardTyping:
                key = LetterTile::letterWithValue(letter, true);
                break;
            default:
                break;
        }
        // A letter without a key leaves no hole, because rows are counted by children. Guessing
        // skips the 5 vowels, and the 21 keys left fill three rows of 7.
        if (!key) continue;
        addLetterKey(key, i);
        // Choosing the handler by getIsPowerUp is what makes the static_cast in it valid. The
        // handlers hold the layer by plain pointer, so a key must not be pressed once its keyboard
        // is gone.
        if (key->getIsPowerUp()) {
            key->addHandlerForControlEvents(
                [this](stage::Control* sender, unsigned int) {
                    pressedPowerKey(static_cast<PowerLetterTile*>(sender));
                },
                stage::kControlEventTouchUpInside);
        } else {
            key->addHandlerForControlEvents(
                [this](stage::Control* sender, unsigned int) {
                    pressedKey(static_cast<LetterTile*>(sender));
                },
                stage::kControlEventTouchUpInside);
        }
    }

    KeyboardMenuPNode* node = keyboardNode_;
    // For keys whose action does not need the sender. A null button is ignored.
    auto wire = [](stage::ControlButton* button, std::function<void()> action) {
        if (!button) return;
        button->addHandlerForControlEvents(
            [action = std::move(action)](stage::Control*, unsigned int) { action(); },
            stage::kControlEventTouchUpInside);
    };
    switch (keyboardType) {
        case KeyboardGuessing: {
            node->setRowGap(0);
            node->alignItemsInColumnsWithPadding(7, 7, 7, 0);
            if (custom) break;
            moveBy(node, tall ? 10.0f : 3.0f);
            ReflectionControlButton* power =
                ReflectionControlButton::create(keyPicture("powerup_button_down_up.png"));
            if (power) {
                power->setAdjustBackgroundImage(false);
                power->setZoomOnTouchDown(false);
                power->setBackgroundSpriteForState(keyPicture("powerup_button_done_down.png"),
                                                   stage::kControlStateHighlighted);
                power->setPosition(0, tall ? -87.0f : -81.0f);
                // The tag is also the z order; enablePowerupKey finds the key by it.
                node->addChild(power, kPowerupKeyTag, kPowerupKeyTag);
                wire(power, [this] { pressedPowerup(); });
            }
            break;
        }
        case KeyboardSolving: {
            node->setRowGap(-1);
            // The 26 letters take 7, 7, 7 and 5 places. In a window 320 wide the fifth column is
            // at 41.5, so the last two columns of the fourth row stay free for the labelled keys,
            // placed from 83 to 123.
            node->alignItemsInColumnsWithPadding(7, 7, 7, 5, 0);
            // The shifts add up with the later ones. A custom phrase keyboard ends at -20, or 0 on
            // a tall screen; otherwise it is -20 + 3 = -17, or -17 + 34 + 20 = 37 on a tall
            // screen.
            moveBy(node, -20);
            if (custom) {
                stage::ControlButton* back =
                    labelledButton("BackBtnUpper", "keyboard_button_yellow_up.png",
                                   "keyboard_button_yellow_down.png", 36);
                if (back) {
                    back->setPosition(83, -63);
                    node->addChild(back, 27, kBackKeyTag);
                    wire(back, [this] { backKey(); });
                }
                stage::ControlButton* resign =
                    labelledButton("ResignBtnUpper", "keyboard_button_yellow_up.png",
                                   "keyboard_button_yellow_down.png", 36);
                if (resign) {
                    resign->setPosition(123, -63);
                    node->addChild(resign, 27, kResignKeyTag);
                    wire(resign, [this] { pressedResignKey(); });
                }
            } else {
                moveBy(node, 3);
                stage::ControlButton* del =
                    labelledButton("BackspaceBtnUpper", "keyboard_yellow_double_up.png",
                                   "keyboard_yellow_double_down.png", 0);
                if (del) {
                    del->setPosition(103, -61);
                    node->addChild(del, 27, kDeleteKeyTag);
                    wire(del, [this] { backKey(); });
                }
                if (tall) {
                    moveBy(node, 34);
                    // Made only for a tall screen outside custom phrase games, so users of the
                    // solve slider must expect none.
                    setSolveSlider(SolveSlider::sliderAsSolve(false));
                    if (solveSlider_) {
                        const stage::Size win = stage::Director::sharedDirector()->getWinSize();
                        // The slider is a child of the layer, not of the key container, so the
                        // container's shifts do not move it and enableKeyboardTouch does not reach
                        // it.
                        solveSlider_->setPosition(win.width / 2, win.height / 2 - 71);
                        addChild(solveSlider_, 2);
                    }
                }
            }
            break;
        }
        case KeyboardPowerUp: {
            node->alignItemsHorizontallyWithPadding(20);
            moveBy(node, tall ? 14.0f : 8.0f);
            if (custom) break;
            const std::string text =
                ScreenArt::validUtf8(TOVIBridgeCpp::getLocalizationOverrideFor("CancelBtnUpper"));
            StyledLabelTTF* label =
                StyledLabelTTF::labelWithString(text, Styles::fontStyle(StyleRole::CancelButton));
            if (!label) break;
            ReflectionControlButton* cancel =
                ReflectionControlButton::create(label, keyPicture("footer_button_red_up.png"));
            if (!cancel) break;
            cancel->setAdjustBackgroundImage(false);
            cancel->setZoomOnTouchDown(false);
            cancel->setBackgroundSpriteForState(keyPicture("footer_button_red_down.png"),
                                                stage::kControlStateHighlighted);
            cancel->setTitleColorForState(stage::Color3B{255, 255, 255},
                                          stage::kControlStateNormal);
            cancel->setPosition(0, -78);
            // The tutorial state is read once, while the keyboard is being built.
            cancel->setEnabled(!gc()->getInTutorial());
            node->addChild(cancel, 31, kCancelKeyTag);
            wire(cancel, [] { gc()->hideVowelPowerup(); });
            break;
        }
        case KeyboardTyping: {
            // Taken before the extra keys are added, so the list holds letter keys only and an
            // index matches a place in kQwerty.
            const std::vector<stage::Node*> keys(node->getChildren().begin(),
                                                 node->getChildren().end());
            const float pitch = 31.11f;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const float n = static_cast<float>(i);
                if (i <= 9) {
                    keys[i]->setPosition(pitch * n - 140, 61);
                } else if (i <= 18) {
                    keys[i]->setPosition(pitch * (n - 10) - 124.44f, 20);
                } else {
                    // The bottom row runs from -93.33 (i = 19) to 93.33 (i = 25), one full pitch
                    // in from the middle row on each side. That leaves room at -132.22 for the
                    // hyphen and at 132.22 for Delete.
                    keys[i]->setPosition(pitch * (n - 19) - 93.33f, -21);
                }
            }
            moveBy(node, -20);
            if (stage::ControlButton* space =
                    labelledButton("SpaceBtnUpper", "ugc_keyboard_letter_04_up.png",
                                   "ugc_keyboard_letter_04_down.png", 0)) {
                space->setPosition(0, -62);
                node->addChild(space, 27, kSpaceKeyTag);
                wire(space, [this] { pressedSpaceKey(); });
            }
            // Punctuation keys type their sign but are not letters.
            struct Sign {
                const char* letter;
                float x, y;
                int z;
            } signs[] = {
                {"'", -124.44f, -62, 28}, {".", -93.33f, -62, 28}, {"-", -132.22f, -21, 29}};
            for (const Sign& s : signs) {
                LetterTile* key = LetterTile::letterWithValue(s.letter, true);
                if (!key) continue;
                // The hyphen wears the same picture as the Delete key, its counterpart at the
                // other end of the row.
                if (std::string(s.letter) == "-") {
                    key->setBackgroundSpriteForState(keyPicture("ugc_keyboard_letter_02_up.png"),
                                                     stage::kControlStateNormal);
                    key->setBackgroundSpriteForState(keyPicture("ugc_keyboard_letter_02_down.png"),
                                                     stage::kControlStateHighlighted);
                    key->setBackgroundSpriteForState(keyPicture("ugc_keyboard_letter_02_down.png"),
                                                     stage::kControlStateSelected);
                }
                key->setPosition(s.x, s.y);
                // Added without addLetterKey, so signs stay enabled when letters are switched off
                // by text, yet a press takes the same path as a letter.
                node->addChild(key, s.z);
                key->addHandlerForControlEvents(
                    [this](stage::Control* sender, unsigned int) {
                        pressedKey(static_cast<LetterTile*>(sender));
                    },
                    stage::kControlEventTouchUpInside);
            }
            if (stage::ControlButton* del =
                    labelledButton("DeleteBtnUpper", "ugc_keyboard_letter_02_up.png",
                                   "ugc_keyboard_letter_02_down.png", 40)) {
                del->setPosition(132.22f, -21);
                node->addChild(del, 30, kDeleteKeyTag);
                wire(del, [this] { backKey(); });
            }
            if (stage::ControlButton* submit =
                    labelledButton("SubmitBtnUpper", "ugc_keyboard_letter_03_up.png",
                                   "ugc_keyboard_letter_03_down.png", 0)) {
                submit->setPosition(118, -62);
                // HintEditLayer looks this key up by its tag to change the title between hint and
                // phrase.
                node->addChild(submit, 31, kSubmitKeyTag);
                wire(submit, [this] { pressedTypingEnterKey(); });
            }
            break;
        }
        default:
            break;
    }
    // Comes on top of the shift of each type: the guessing keyboard with its power-up key ends at
    // 10 + 20 = 30 on a tall screen and at 3 on a short one.
    if (tall) moveBy(node, 20);
}

void KeyboardLayer::enableKeyboard(bool enabled) {
    setVisible(enabled);
    setTouchEnabled(enabled);
}

// The layer's own switch does not cover the keys, which are buttons with a touch switch of their
// own, so both are set together.
void KeyboardLayer::setTouchEnabled(bool enabled) {
    stage::Layer::setTouchEnabled(enabled);
    enableKeyboardTouch(enabled);
}

void KeyboardLayer::enableKeyboardTouch(bool enabled) {
    if (!keyboardNode_) return;
    for (stage::Node* child : keyboardNode_->getChildren()) {
        // Switches touches, not the enabled state, so a key disabled for its letter is still
        // disabled when touches come back.
        if (auto* button = dynamic_cast<stage::ControlButton*>(child))
            button->setTouchEnabled(enabled);
    }
}

// Tries the letter as given, then the base letter the game controller names for it, which lets an
// accented letter find its plain key. Null when neither has a key here.
LetterTile* KeyboardLayer::getLetterTileByChar(const std::string& letter) {
    if (!tileDictionary_) return nullptr;
    if (auto* key = tileDictionary_->get<LetterTile>(letter)) return key;
    const std::string base = GameController::getRealLetter(letter);
    if (base.empty()) return nullptr;
    return tileDictionary_->get<LetterTile>(base);
}

void KeyboardLayer::disableLetterTilesNotInString(const std::string& text) {
    // All keys go off first, then those in the text come on, so repeated letters do no harm and
    // characters without a key are ignored.
    for (LetterTile* key : tiles_) key->setEnabled(false);
    // Whole characters, so that an accented letter finds its key.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        // UTF-8 continuation bytes have the top bits 10. For the bytes C3 89 the second gives 89 &
        // C0 = 80, so len becomes 2 and both are looked up as one letter. As len is at least 1,
        // the outer loop moves on even over malformed text.
        while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80)
            ++len;
        if (LetterTile* key = getLetterTileByChar(text.substr(i, len))) key->setEnabled(true);
        i += len;
    }
}

// Looks at letter keys only, so signs and labelled keys do not count. A keyboard without letter
// keys gives false.
bool KeyboardLayer::hasEnabledLetterTile() const {
    return std::any_of(tiles_.begin(), tiles_.end(),
                       [](LetterTile* key) { return key->isEnabled(); });
}

void KeyboardLayer::reset() {
    for (LetterTile* key : tiles_) key->reset();
}

void KeyboardLayer::resetHighlights() {
    for (LetterTile* key : tiles_) {
        if (key->getIsHighlight()) key->highlightTile(false);
    }
}

void KeyboardLayer::enablePowerupKey(bool enabled) {
    if (!keyboardNode_) return;
    // Does nothing on a keyboard without the power-up key, as the cast of a missing child gives
    // null.
    if (auto* key = dynamic_cast<stage::Control*>(keyboardNode_->getChildByTag(kPowerupKeyTag)))
        key->setEnabled(enabled);
}

void KeyboardLayer::fadeInKeyboardNode() {
    if (!keyboardNode_) return;
    for (stage::Node* child : keyboardNode_->getChildren()) {
        if (auto* button = dynamic_cast<ReflectionControlButton*>(child)) button->fadeIn(0.2f);
    }
}

void KeyboardLayer::squashKey(LetterTile* key) {
    if (key) squash(key);
}

void KeyboardLayer::pressedKey(LetterTile* tile) {
    if (!tile) return;
    // Holds the tile until the method ends, even if handling the press takes it off the keyboard.
    stage::RefPtr<LetterTile> keep(tile);
    squashKey(tile);
    gc()->pressedKey(tile);
}

void KeyboardLayer::pressedPowerKey(PowerLetterTile* tile) {
    if (!tile) return;
    stage::RefPtr<PowerLetterTile> keep(tile);
    squashKey(tile);
    gc()->playSound(kSoundKey);
    gc()->usePowerUpLetter(tile);
}

// Ignored in the tutorial, so the player cannot leave the guided steps through this key.
void KeyboardLayer::pressedPowerup() {
    if (gc()->getInTutorial()) return;
    gc()->playSound(kSoundPowerup);
    if (GameScene* scene = SceneController::sharedController()->getGameScene())
        scene->displayPowerupLayer(PowerupOriginKeyboard);
}

// Shared by the Back key of the custom phrase solving keyboard and the Delete keys of the others.
// The tutorial ignores it.
void KeyboardLayer::backKey() {
    if (gc()->getInTutorial()) return;
    gc()->playSound(kSoundKey);
    gc()->pressedBackKey();
}

// Nothing is given up here: the press only brings in the scene's confirm step.
void KeyboardLayer::pressedResignKey() {
    if (GameScene* scene = SceneController::sharedController()->getGameScene())
        scene->scrollInSolveConfirm();
}

void KeyboardLayer::pressedSpaceKey() {
    // The controller takes tiles, not characters, so a tile is made just to carry the space. It
    // never joins the keyboard, so nothing is squashed.
    if (LetterTile* space = LetterTile::letterWithValue(" ")) gc()->pressedKey(space);
}

// The key may read "OK" or the submit title, but the call is the same; HintEditLayer sets the play
// state that goes with each title.
void KeyboardLayer::pressedTypingEnterKey() {
    gc()->customEnterKeyPressed();
}
