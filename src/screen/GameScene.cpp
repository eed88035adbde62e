/*
 * Presents a match: it builds the scene's standing nodes once, puts in a board and fresh keyboards
 * for each round, and plays guesses, banners and rewards over them. The action bar and the
 * keyboard node take turns in one place, sliding between a parked and a shown position, and a
 * slide that is not overtaken ends in showSelection or showKeyboard. A guessed key enters at
 * guessingWithKey, may pass through the big letter in revealingWithKey, and ends in resultWithKey,
 * which turns the tiles and usually brings the bar back. The play state and the last value live in
 * the shared GameController, so the moment they are set or cleared matters. Many entry points test
 * hasScreen_ and do nothing before buildScreen has run.
 */
#include "screen/GameScene.h"

#include <algorithm>

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/CategoryManager.h"
#include "content/Phrase.h"
#include "content/UGCHintItemManager.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/ParticleSystem.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/PowerUps.h"
#include "game/TileBoard.h"
#include "records/GameData.h"
#include "records/MoveData.h"
#include "screen/LetterTile.h"
#include "screen/MessageNode.h"
#include "screen/ReminderTouchLayer.h"
#include "screen/ScreenArt.h"
#include "screen/SolveConfirmationLayer.h"
#include "screen/SolveSlider.h"
#include "screen/TileBoardLayer.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

constexpr int kSoundNo = 57;
constexpr int kSoundYes = 43;
constexpr int kSoundBigLetter = 60;

// A value of this much or more is worth the big letter first.
constexpr int kBigLetterValue = 1000;

GameController* gc() {
    return GameController::sharedGame();
}

stage::FiniteTimeAction* call(std::function<void()> fn) {
    return stage::CallFunc::create(std::move(fn));
}

stage::FiniteTimeAction* wait(float seconds) {
    return stage::DelayTime::create(seconds);
}

// The wedge behind the banner's value, by value.
const char* wedgeFor(int value) {
    // The first limit above the value wins, so a value equal to a limit belongs to the next wedge:
    // 399 is light blue, 400 blue, 1000 orange and 5000 white.
    if (value < 400) return "spinner_item_bg_lightblue.png";
    if (value < 700) return "spinner_item_bg_blue.png";
    if (value < 1000) return "spinner_item_bg_purple.png";
    if (value < 5000) return "spinner_item_bg_orange.png";
    return "spinner_item_bg_white.png";
}

// Removes the child of that tag when there is one (the engine logs a miss,
// and a missing banner part or wheel is normal here).
void removeTagged(stage::Node* parent, int tag) {
    if (stage::Node* child = parent->getChildByTag(tag)) parent->removeChild(child, true);
}

// The action bar's and the keyboard's slides carry one tag, so a later slide
// stops the moves of one still under way instead of racing it.
constexpr int kSlideActionTag = 0x51DE;

// Stops only the earlier slide and leaves the node's other actions running. The node stays where
// the old move had brought it, and the new move starts from there.
void slideNode(stage::Node* node, stage::Action* move) {
    node->stopActionByTag(kSlideActionTag);
    move->setTag(kSlideActionTag);
    node->runAction(move);
}

}  // namespace

// Goes through initWithScreen, so a scene made here has its nodes at once; init alone leaves it
// without them.
GameScene* GameScene::create() {
    return stage::createWithInit<GameScene>(&GameScene::initWithScreen);
}

GameScene::~GameScene() {
    // The board may outlive the scene for a moment (held by the pool).
    if (boardLayer_) boardLayer_->setRevealHandler(nullptr);
    // Gives back the reference taken in resetGameWithBoard. Nodes such as keyboardNode_ and
    // messageNode_ are held only as children of the scene, so they are not released here.
    stage::safeRelease(boardLayer_);
    stage::safeRelease(playerLayer_);
    stage::safeRelease(selectionLayer_);
    stage::safeRelease(currencyLayer_);
    stage::safeRelease(guessingKeyboard_);
    stage::safeRelease(solvingKeyboard_);
    stage::safeRelease(powerupKeyboard_);
    stage::safeRelease(typingKeyboard_);
    stage::safeRelease(confirmSolveLayer_);
    stage::safeRelease(touchLayer_);
}

bool GameScene::init() {
    if (!stage::Scene::init()) return false;
    isLoaded_ = false;
    return true;
}

bool GameScene::initWithScreen() {
    if (!init()) return false;
    buildScreen();
    return true;
}

// Chooses between the two sets of positions used throughout the scene. A height of exactly 416
// still gets the short layout.
bool GameScene::tall() const {
    return stage::Director::sharedDirector()->getWinSize().height > 416.0f;
}

stage::Point GameScene::parkedPosition() const {
    return stage::Point(0, tall() ? -369.0f : -325.0f);
}

// Lies 240 points above the parked position in both layouts: -129 against -369, and -85 against
// -325. The touch check for the sliders' knobs compares against this same point, so slides have to
// end exactly here.
stage::Point GameScene::shownPosition() const {
    return stage::Point(0, tall() ? -129.0f : -85.0f);
}

void GameScene::buildScreen() {
    if (hasScreen_) return;
    // Set before the work, so a second call returns at once and cannot add the nodes twice.
    hasScreen_ = true;
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    const float w = win.width, h = win.height;
    const bool isTall = tall();

    background_ = ScreenArt::sprite("gameboard_bg.png");
    background_->setPosition(w / 2, h / 2 + (isTall ? 0.0f : -76.0f));
    addChild(background_, 0);

    // Starts without keyboards; resetGameWithBoard fills it for each board.
    keyboardNode_ = stage::Node::create();
    keyboardNode_->setPosition(parkedPosition());
    keyboardNode_->setVisible(false);
    addChild(keyboardNode_, 3);

    // The real bar unless a test installed its own.
    if (!selectionLayer_) setSelectionLayer(SelectionLayer::create());
    selectionLayer_->setPosition(parkedPosition());
    selectionLayer_->setVisible(false);
    addChild(selectionLayer_, 2);

    // The real header and bar unless a test installed its own.
    if (!playerLayer_) setPlayerLayer(PlayerLayer::create());
    if (!currencyLayer_) setCurrencyLayer(CurrencyLayer::create());
    playerLayer_->setPosition(w / 2, isTall ? 480.0f : 392.0f);
    addChild(playerLayer_, 6);

    currencyLayer_->setPosition(w / 2, currencyLayer_->getContentSize().height / 2);
    addChild(currencyLayer_, 12, kCurrencyTag);

    // The hint, like the message label below, may come back null, so later code tests both before
    // using them.
    hint_ = HintNode::node();
    if (hint_) {
        hint_->setPosition(w / 2,
                           208 + hint_->getContentSize().height / 2 + 2 + (isTall ? 60.0f : 0.0f));
        addChild(hint_, 4);
    }

    replayNode_ = stage::Node::create();
    replayNode_->setPosition(w / 2, isTall ? 305.0f : 235.0f);
    replayNode_->setVisible(false);
    addChild(replayNode_, 5);

    rewardLayer_ = stage::Node::create();
    rewardLayer_->setPosition(0, 0);
    addChild(rewardLayer_, 7);

    messageNode_ = stage::Node::create();
    // The banner waits 100 points above its shown height: 578 against 478 on a tall screen, 490
    // against 390 on a short one.
    messageNode_->setPosition(160, isTall ? 578.0f : 490.0f);
    messageNode_->setVisible(false);
    addChild(messageNode_, 8);
    message_ = StyledLabelTTF::labelWithString("", Styles::fontStyle(StyleRole::BannerLabel));
    if (message_) {
        message_->setAnchorPoint(stage::Point(0, 0.5f));
        message_->setPosition(-115, 0);
        messageNode_->addChild(message_, 1);
    }

    // Solving: the footer and the touch layer of the sliders.
    buildSolveControls();

    isLoaded_ = true;
}

// Only the flag changes; the nodes and the board stay until the next board replaces them.
void GameScene::reset() {
    isLoaded_ = false;
}

void GameScene::loadWithBoard(TileBoard* board) {
    isLoaded_ = true;
    resetGameWithBoard(board);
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

// Each call runs its own timer on the scene and returns no handle to cancel it. Callbacks that a
// later slide may overtake therefore compare their ticket with slideTicket_ when they fire.
void GameScene::runAfterDelay(float seconds, std::function<void()> callback) {
    runAction(stage::Sequence::create(stage::DelayTime::create(seconds),
                                      stage::CallFunc::create(std::move(callback))));
}

// --- board ---

void GameScene::placeBoard() {
    if (!boardLayer_) return;
    // Position and scale are set together, so the same call serves a new board and showKeyboard,
    // which puts the board back in place.
    boardLayer_->setPosition(0, tall() ? 28.0f : -42.0f);
    boardLayer_->setScale(1);
}

void GameScene::resetGameWithBoard(TileBoard* board) {
    if (!hasScreen_ || !board) return;
    if (boardLayer_) {
        boardLayer_->setRevealHandler(nullptr);
        // The scene's own reference keeps the layer alive through the removal, so the release has
        // to come after it.
        removeChild(boardLayer_, true);
        stage::safeRelease(boardLayer_);
        boardLayer_ = nullptr;
    }
    // Clears a child that carries the board's tag without being boardLayer_, so that the tag finds
    // the new board.
    removeTagged(this, kBoardTag);
    boardLayer_ = TileBoardLayer::layerWithBoard(board);
    // On failure boardLayer_ is null, and the board methods then answer 0 or false or do nothing.
    if (!boardLayer_) return;
    // Matched by the release at the next reset or in the destructor.
    boardLayer_->retain();
    // The callback holds a bare pointer to the scene, which is why it is taken off wherever the
    // scene lets go of the board. Each reported point leads to a reward and to points for a
    // player.
    boardLayer_->setRevealHandler([this](const stage::Point& p) { displayRewardFromPoint(p); });
    placeBoard();

    // This also removes the background picture, a child of the same node, so the picture has to be
    // added again below.
    keyboardNode_->removeAllChildren();
    stage::Node* picture = ScreenArt::mirrorImage("actions_main_bg.png");
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    picture->setPosition(win.width / 2, win.height / 2 + (tall() ? 30.0f : -27.0f));
    keyboardNode_->addChild(picture, -2);
    buildKeyboards();

    addChild(boardLayer_, 1, kBoardTag);
    clearMessage();

    // The hint: "Hint" and the category, a promotional slogan, a custom hint.
    std::string text = TOVIBridgeCpp::getLocalizationOverrideFor("Hint") + " ";
    Phrase* phrase = board->getPhrase();
    GameData* data = gc()->getGameData();
    // Falls back to "en" both when there is no game data and when the data names no language.
    const std::string language =
        data && data->getCurrGameLang() ? data->getCurrGameLang()->getString() : std::string("en");
    if (phrase) {
        const int id = phrase->getCatID();
        Category* category = id != -1 ? CategoryManager::sharedManager()->getCategory(id) : nullptr;
        // Looked up only when the id names no category, so a category wins over a hint item of the
        // same id. With an id of -1 both lookups are skipped and only the phrase's own hint is
        // left.
        UGCHintItem* custom = id != -1 && !category
                                  ? UGCHintItemManager::sharedManager()->getUGCHintItem(id)
                                  : nullptr;
        if (category && category->isPromo()) {
            // The slogan replaces the whole text, prefix included, while the other cases add to
            // the prefix. With "Hint " and a category called "Food" the line reads "Hint Food".
            text = category->getPromoSlogan(language);
        } else if (category) {
            text += category->locFor(language);
        } else if (custom) {
            text += custom->locFor(language);
        } else if (phrase->getUGCHint()) {
            text += phrase->getUGCHint()->getString();
        }
    }
    if (hint_) {
        hint_->setString(text);
        hint_->setVisible(true);
    }
    solvingIndex_ = 0;
    isBusterLosing_ = false;
    originPowerupMenu_ = PowerupOriginNone;
    resetKeyboard();
}

// Passes the board's result through. resultWithKey reads 0 as a miss and any other number as the
// seconds to wait before it goes on.
int GameScene::revealLetterOnBoard(const std::string& letter, bool instant) {
    if (!hasScreen_ || !boardLayer_) return 0;
    return boardLayer_->displayLetter(letter, instant);
}

void GameScene::refreshTileBoardFaceUp() {
    if (boardLayer_) boardLayer_->refreshBoard(true);
}

bool GameScene::getHitMaxLength() {
    return boardLayer_ && boardLayer_->getHitMaxLength();
}

void GameScene::updateGuessedLetter(const std::string& letter) {
    if (currencyLayer_) currencyLayer_->guessedLetter(letter);
}

// --- action bar and keyboards ---

void GameScene::showSelection() {
    if (!hasScreen_) return;
    // Positions are set outright, not animated, so this works both as the end of scrollInSelection
    // and when called on its own.
    keyboardNode_->setVisible(false);
    keyboardNode_->setPosition(parkedPosition());
    selectionLayer_->setVisible(true);
    selectionLayer_->setTouchEnabled(true);
    selectionLayer_->setPosition(shownPosition());
    // The bar's solve knob counts as draggable only in this state, so it is set as soon as the bar
    // stands in place.
    gc()->setPlayState(PlayStateChoosingAction);
    if (SolveSlider* slider = selectionLayer_->getSolveSlider()) slider->resetSlider(true);
    if (gc()->getInTutorial()) showActionBarTutorialSteps();
}

void GameScene::scrollInSelection() {
    if (!hasScreen_) return;
    selectionLayer_->setVisible(true);
    // Touches stay off and the state stays idle while the bar is moving; showSelection turns both
    // back when it has arrived.
    selectionLayer_->setTouchEnabled(false);
    selectionLayer_->setPosition(parkedPosition());
    gc()->setPlayState(PlayStateIdle);
    slideNode(keyboardNode_, stage::MoveTo::create(0.25f, parkedPosition()));
    // The wait equals the keyboard's way out, so the two do not cross: keyboard gone at 0.25
    // seconds, bar in place at 0.5, just when the timer below fires.
    slideNode(selectionLayer_,
              stage::Sequence::create(wait(0.25f), stage::MoveTo::create(0.25f, shownPosition())));
    // A slide in either direction raises the counter. If slide 4 is waiting when slide 5 starts,
    // the callback of 4 finds 5 and leaves the screen to the newer one.
    const unsigned ticket = ++slideTicket_;
    runAfterDelay(0.5f, [this, ticket] {
        if (ticket == slideTicket_) showSelection();
    });
}

void GameScene::enableGuessKeyboard() {
    if (guessingKeyboard_) guessingKeyboard_->setTouchEnabled(true);
}

void GameScene::showKeyboard() {
    if (!hasScreen_) return;
    keyboardNode_->setVisible(true);
    keyboardNode_->setPosition(shownPosition());
    selectionLayer_->setVisible(false);
    selectionLayer_->setPosition(parkedPosition());
    // The knob goes back to its start only when the keyboard is opened for solving; guessing does
    // not touch it.
    if (gc()->getPlayState() == PlayStateSolving && solvingKeyboard_ &&
        solvingKeyboard_->getSolveSlider())
        solvingKeyboard_->getSolveSlider()->resetSlider(true);
    // In a custom-phrase game the header keeps whatever visibility it had.
    if (gc()->getGameType() != VantorTypeCustomPhrase) playerLayer_->setVisible(true);
    placeBoard();
    const int state = gc()->getPlayState();
    // Only these two states turn into guessing. Others, such as solving, were set by the caller
    // and must survive the keyboard's arrival.
    if (state == PlayStateIdle || state == PlayStateEducateChoosing)
        gc()->setPlayState(PlayStateGuessingConsonant);
}

void GameScene::scrollInKeyboard(int keyboardType) {
    if (!hasScreen_) return;
    keyboardNode_->setVisible(true);
    // The node is put back to the parked place first, so the slide runs its full way even if the
    // keyboard was already up.
    keyboardNode_->setPosition(parkedPosition());
    selectionLayer_->setTouchEnabled(false);
    enableKeyboard(keyboardType);
    // No guess is open while the keys are moving. showKeyboard turns idle back into guessing once
    // they have arrived.
    if (gc()->getPlayState() == PlayStateGuessingConsonant) gc()->setPlayState(PlayStateIdle);
    float lead = 0;
    // For solving the bar is not moved out here, so there is nothing to wait for: the keyboard
    // starts at once and arrives at 0.25 seconds. The callback still comes at 0.5 seconds for
    // every type.
    if (keyboardType != KeyboardSolving) {
        slideNode(selectionLayer_, stage::MoveTo::create(0.25f, parkedPosition()));
        lead = 0.25f;
    }
    slideNode(keyboardNode_,
              stage::Sequence::create(wait(lead), stage::MoveTo::create(0.25f, shownPosition())));
    const unsigned ticket = ++slideTicket_;
    runAfterDelay(0.5f, [this, ticket] {
        // An overtaken slide skips onKeyboardScrolledIn as well, so that hook runs only for a
        // keyboard that really settled.
        if (ticket != slideTicket_) return;
        showKeyboard();
        onKeyboardScrolledIn();
    });
}

void GameScene::setToGuessingStateAfterGotPoints() {
    if (!hasScreen_) return;
    // Set ahead of showKeyboard, which reads the state to decide about the solve slider and the
    // change to guessing.
    gc()->setPlayState(PlayStateGuessingConsonant);
    removeTagged(this, kWheelTag);
    enableKeyboard(KeyboardGuessing);
    // The keys stay dead until the timer below enables them 0.4 seconds later, so a tap in between
    // picks no letter.
    if (guessingKeyboard_) guessingKeyboard_->setTouchEnabled(false);
    showKeyboard();
    showMessageWithSpinValue();
    if (gc()->getInTutorial()) tryShowReminder("FTUE_GuessLetter");
    if (hint_) hint_->setVisible(true);
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    playerLayer_->setPosition(win.width / 2, tall() ? 480.0f : 392.0f);
    runAfterDelay(0.4f, [this] { enableGuessKeyboard(); });
    TOVIBridgeCpp::setBackButtonEnabled(true);
    TOVIBridgeCpp::hideTopBarChatButton(false);
}

// --- the banner ---

void GameScene::prepareBanner(const std::string& background, bool centred) {
    removeTagged(messageNode_, kBannerBackgroundTag);
    messageNode_->addChild(ScreenArt::mirrorImage(background), 0, kBannerBackgroundTag);
    // Drops the previous banner's queued scroll-out, which would otherwise carry the new banner
    // away too early.
    messageNode_->stopAllActions();
    messageNode_->setVisible(true);
    // Back to the height above the screen, so that the slide down starts from the top even when a
    // banner was already showing.
    messageNode_->setPosition(messageNode_->getPositionX(), tall() ? 578.0f : 490.0f);
    if (!message_) return;
    if (centred) {
        message_->setAnchorPoint(stage::Point(0.5f, 0.5f));
        message_->setPosition(0, 0);
    } else {
        // Text that starts at the left edge leaves the right side free for the wedge, which
        // showMessageWithSpinValue puts at x = 75.
        message_->setAnchorPoint(stage::Point(0, 0.5f));
        message_->setPosition(-115, 0);
    }
}

void GameScene::slideBannerDown() {
    messageNode_->runAction(stage::MoveTo::create(
        0.5f, stage::Point(messageNode_->getPositionX(), tall() ? 478.0f : 390.0f)));
}

void GameScene::showMessageWithSpinValue() {
    if (!hasScreen_) return;
    const int value = gc()->getLastValue();
    // Without a value nothing is prepared, and a banner already on screen stays as it is.
    if (value <= 0) return;
    prepareBanner("ugc_subheader_bg_02.png", false);
    removeTagged(messageNode_, kBannerWedgeTag);
    if (message_) {
        message_->setString(
            ScreenArt::validUtf8(TOVIBridgeCpp::getLocalizationOverrideFor("MessageLetterAmount")));
        message_->setScale(1);
    }
    stage::Sprite* wedge = ScreenArt::sprite(wedgeFor(value));
    wedge->setPosition(75, 0);
    // Tied to the amount's scale below: 0.35 times 2.857143 is about 1. Change one and the other
    // must follow.
    wedge->setScale(0.35f);
    if (StyledLabelTTF* amount = StyledLabelTTF::labelWithString(
            std::to_string(value), Styles::fontStyle(StyleRole::SpinValue))) {
        const stage::Size size = wedge->getContentSize();
        amount->setPosition(size.width / 2, size.height / 2);
        // Reads at full size inside the shrunk wedge.
        amount->setScale(2.857143f);
        wedge->addChild(amount, 1);
    }
    messageNode_->addChild(wedge, 2, kBannerWedgeTag);
    // Half a second down, four seconds of rest, then half a second out: the banner is gone about
    // five seconds after it started.
    messageNode_->runAction(stage::Sequence::create(
        stage::MoveTo::create(0.5f,
                              stage::Point(messageNode_->getPositionX(), tall() ? 478.0f : 390.0f)),
        wait(4.0f), call([this] { scrollOutMessage(); })));
}

void GameScene::showMessageWithText(const std::string& text) {
    if (!hasScreen_) return;
    prepareBanner("ugc_subheader_bg_02.png", true);
    if (message_) {
        message_->setString(ScreenArt::validUtf8(text));
        const float width = message_->getContentSize().width;
        // Shrinks long text to 300 points and never enlarges short text: a width of 400 gives
        // 0.75, a width of 200 stays at 1. It must follow setString, since the width depends on
        // the text.
        message_->setScale(width > 300 ? 300 / width : 1.0f);
    }
    // No scroll-out is queued here, so this text stays until another call replaces or clears it.
    slideBannerDown();
}

void GameScene::showNoMoreMessage(bool vowels) {
    if (!hasScreen_) return;
    prepareBanner("ugc_subheader_bg_01.png", true);
    if (message_) {
        message_->setString(ScreenArt::validUtf8(TOVIBridgeCpp::getLocalizationOverrideFor(
            vowels ? "NoMoreVowels" : "NoMoreConsonants")));
        message_->setScale(1);
    }
    messageNode_->runAction(stage::Sequence::create(
        stage::MoveTo::create(0.5f,
                              stage::Point(messageNode_->getPositionX(), tall() ? 478.0f : 390.0f)),
        wait(3.5f), call([this] { scrollOutMessage(); })));
}

void GameScene::scrollOutMessage() {
    if (!hasScreen_) return;
    // Clearing comes as the last step, so the text and background do not vanish while the banner
    // is still sliding away.
    messageNode_->runAction(stage::Sequence::create(
        stage::MoveTo::create(0.5f,
                              stage::Point(messageNode_->getPositionX(), tall() ? 578.0f : 490.0f)),
        call([this] { clearMessage(); })));
}

void GameScene::clearMessage() {
    if (!hasScreen_) return;
    // Stops a scroll-out that is still queued, which could otherwise fire later. Calling this with
    // no banner up does no harm, as the parts are removed only if present.
    messageNode_->stopAllActions();
    messageNode_->setPosition(messageNode_->getPositionX(), tall() ? 578.0f : 490.0f);
    messageNode_->setVisible(false);
    if (message_) {
        message_->setString("");
        message_->setScale(1);
    }
    removeTagged(messageNode_, kBannerBackgroundTag);
    removeTagged(messageNode_, kBannerWedgeTag);
}

// --- guessing a letter ---

void GameScene::guessingWithKey(LetterTile* tile) {
    if (!hasScreen_ || !tile) return;
    // The delayed steps below use the key up to two seconds later, so they hold a counted
    // reference and the key outlives a keyboard that is cleared in the meantime.
    stage::RefPtr<LetterTile> key(tile);
    const std::string letter = tile->getLetterValue();
    playerLayer_->forceHideScore();
    clearMessage();
    // Disabled before any animation starts, so the same letter cannot be picked again while the
    // result is pending.
    disableKeyboardLetter(letter);
    PowerUpInfo* powerUps = gc()->getPowerUpInfo();
    const bool bomb = powerUps && powerUps->hasBombOnLetter(true, letter);
    if (bomb) {
        if (stage::ParticleSystem* blast = ScreenArt::particles("particle_bomb.plist")) {
            const stage::Size win = stage::Director::sharedDirector()->getWinSize();
            blast->setPosition(win.width / 2, win.height / 2);
            addChild(blast, 5);
        }
        // A bombed letter goes straight to its result after the blast, and the big letter is left
        // out even for a high value.
        runAfterDelay(1.2f, [this, key] { resultWithKey(key.get()); });
        return;
    }
    // A value of 999 goes straight to the result and 1000 shows the big letter first. The tutorial
    // takes the short way whatever the value.
    if (gc()->getLastValue() < kBigLetterValue || gc()->getInTutorial()) {
        resultWithKey(tile);
        return;
    }
    // The big letter first.
    replayNode_->removeAllChildren();
    replayNode_->addChild(ScreenArt::sprite("tile_yellow_big.png"), 1);
    stage::Sprite* rays = ScreenArt::sprite("tile_yellow_big_rays.png");
    rays->runAction(stage::RepeatForever::create(stage::RotateBy::create(1.0f, 45)));
    // Tagged so that revealingWithKey can take the rays away when the letter turns out to be a
    // miss.
    replayNode_->addChild(rays, 0, kRaysTag);
    if (StyledLabelTTF* big = StyledLabelTTF::labelWithString(
            ScreenArt::firstCharacter(letter), Styles::fontStyle(StyleRole::BigLetter))) {
        replayNode_->addChild(big, 1);
    }
    replayNode_->setVisible(true);
    // Pops up from nothing, a little past full size and back to it, in 0.15 seconds.
    replayNode_->setScale(0);
    replayNode_->runAction(stage::Sequence::create(stage::ScaleTo::create(0.1f, 1.1f),
                                                   stage::ScaleTo::create(0.05f, 1)));
    gc()->playSound(kSoundBigLetter);
    runAfterDelay(2.0f, [this, key] { revealingWithKey(key.get()); });
}

void GameScene::revealingWithKey(LetterTile* tile) {
    if (!hasScreen_ || !tile) return;
    stage::RefPtr<LetterTile> key(tile);
    // Only asks the board how often the letter occurs; the tiles are turned later, in
    // resultWithKey.
    const bool found = boardLayer_ && boardLayer_->getCountOfLetter(tile->getLetterValue()) > 0;
    if (!found) removeTagged(replayNode_, kRaysTag);
    gc()->playSound(found ? kSoundYes : kSoundNo);
    stage::Sprite* mark = ScreenArt::sprite(found ? "result_yes.png" : "result_no.png");
    mark->setPosition(40, 40);
    mark->setScale(0.5f);
    replayNode_->addChild(mark, 2);
    // The letter is gone after 0.5 seconds and the result follows at 0.8, so the board is clear
    // when its tiles turn.
    replayNode_->runAction(stage::Sequence::create(wait(0.4f), stage::ScaleTo::create(0.1f, 0),
                                                   call([this] { removeReplayNode(); })));
    runAfterDelay(0.8f, [this, key] { resultWithKey(key.get()); });
}

void GameScene::resultWithKey(LetterTile* tile) {
    if (!hasScreen_ || !tile) return;
    const std::string letter = tile->getLetterValue();
    // Read once before the tiles turn, so the decisions below rest on the state in which the
    // letter was chosen.
    const int state = gc()->getPlayState();
    // A letter turned up by the educate power-up is not passed to the currency bar as a guess.
    if (state != PlayStateEducateChoosing) updateGuessedLetter(letter);
    const int n = revealLetterOnBoard(letter, false);
    updateSelectIfOutOfLetters();
    if (n == 0) {
        // From 1000 up, a miss that came by way of the big letter has already had its mark and
        // sound in revealingWithKey, so they are not repeated here.
        if (gc()->getLastValue() < kBigLetterValue) {
            gc()->playSound(kSoundNo);
            replayNode_->removeAllChildren();
            replayNode_->addChild(ScreenArt::sprite("result_no.png"), 1);
            replayNode_->setVisible(true);
            replayNode_->setScale(0);
            replayNode_->runAction(stage::Sequence::create(
                stage::ScaleTo::create(0.1f, 2.2f), stage::ScaleTo::create(0.05f, 2), wait(1.0f),
                call([this] { removeReplayNode(); })));
        }
        // The bar starts to slide in after one second, while the miss mark, which lasts 1.15
        // seconds, is about to go.
        runAfterDelay(1.0f, [this] {
            scrollInSelection();
            gc()->resetLastValue();
        });
        return;
    }
    MoveData* move = gc()->getCurrentMoveData();
    // These two cases end here with the bar still away and the last value still set. A missing
    // move counts as one that does not end the round.
    if (state == PlayStateEducateChoosing || (move && move->getEndsRound())) return;
    // A result of 3 waits three seconds. The value must not be cleared sooner, because
    // displayRewardFromPoint reads it for each point the board reports.
    runAfterDelay(static_cast<float>(n), [this] {
        // After a win only the value is cleared; the action bar stays away because no further
        // action is to be chosen.
        if (gc()->checkWin() != WinNone) {
            gc()->resetLastValue();
        } else {
            scrollInSelection();
            gc()->resetLastValue();
        }
    });
}

void GameScene::removeReplayNode() {
    if (!hasScreen_) return;
    replayNode_->removeAllChildren();
    replayNode_->setVisible(false);
    // The scale is not restored here, since each way of showing this node sets it to 0 first and
    // then grows it.
    replayNode_->setPosition(160, tall() ? 305.0f : 235.0f);
}

// --- rewards ---

void GameScene::displayRewardFromPoint(const stage::Point& boardPoint) {
    if (!hasScreen_) return;
    const int value = gc()->getLastValue();
    // With the value already cleared, a revealed tile brings neither a reward nor points.
    if (value <= 0) return;
    if (RewardNode* reward = RewardNode::nodeWithAmount(value)) {
        stage::Point origin = boardLayer_ ? boardLayer_->getPosition() : stage::Point();
        // Moves the board's own point into the scene and lifts it by 15. On a tall screen the
        // board stands at y = 28, so the point (10, 100) becomes (10, 143).
        stage::Point at(origin.x + boardPoint.x, origin.y + boardPoint.y + 15);
        // Keeps rewards from the outer columns on the screen: an x of 10 is moved to 30.
        at.x = std::clamp(at.x, 30.0f, 290.0f);
        reward->setPosition(at);
        rewardLayer_->addChild(reward, 9);
        // The reward takes itself off when its animation ends, so several can float at once. The
        // points below are added right away, without waiting for it.
        reward->animateWithCallback([this](RewardNode* done) { removeRewardNode(done); });
    }
    // A replay credits the side whose move it is.
    if (gc()->getPlayState() == PlayStateReplaying && !gc()->getIsCurrentUserReplay()) {
        increaseOpponentPlayerPoints(value);
    } else {
        increaseCurrentPlayerPoints(value);
    }
}

void GameScene::removeRewardNode(RewardNode* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void GameScene::showCurrencyBarOnZ(int z) {
    if (!hasScreen_ || !currencyLayer_) return;
    // Under the scene the bar only changes its depth, and a detached one is added again. A bar
    // that sits under some other parent is left there.
    if (currencyLayer_->getParent() == this) {
        reorderChild(currencyLayer_, z);
    } else if (!currencyLayer_->getParent()) {
        addChild(currencyLayer_, z, kCurrencyTag);
    }
}

void GameScene::hideCurrencyBar() {
    // Only a bar that sits directly in the scene is taken out. The reference given back in the
    // destructor keeps it alive while it is off the screen.
    if (!hasScreen_ || !currencyLayer_ || currencyLayer_->getParent() != this) return;
    // Without cleanup: its actions pause, and resume when it is back.
    removeChild(currencyLayer_, false);
}

void GameScene::increaseCurrentPlayerPoints(int points) {
    if (playerLayer_) playerLayer_->increaseCurrentPlayerPoints(points);
}

void GameScene::increaseOpponentPlayerPoints(int points) {
    if (playerLayer_) playerLayer_->increaseOpponentPlayerPoints(points);
}

// --- what the back button and sharing ask ---

bool GameScene::isKeyboardNodeVisible() {
    // May be asked before the screen is built, so a missing node counts as hidden.
    return keyboardNode_ && keyboardNode_->isVisible();
}

// The wheel counts as present from the moment it is added until it is removed, whether or not it
// is spinning.
bool GameScene::hasSpinnerLayer() {
    return getChildByTag(kWheelTag) != nullptr;
}

stage::Ref* GameScene::getGameBoardImg() {
    if (!hasScreen_) return nullptr;
    return TOVIBridgeCpp::captureNode(this);
}
