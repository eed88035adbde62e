// The game scene's part of a spin: the wheel slides in over a shrunk board,
// and after the result the turn goes on to guessing, to the promotional pick,
// or, for a losing spin, through the buster's wait back to the action bar.
#include <string>

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/Layer.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/SpinnerController.h"
#include "records/MoveData.h"
#include "screen/GameLayers.h"
#include "screen/GameScene.h"
#include "screen/MessageNode.h"
#include "screen/ScreenArt.h"
#include "screen/SelectionLayer.h"
#include "screen/SpinnerLayer.h"
#include "screen/SpinnerTableLayer.h"
#include "screen/TileBoardLayer.h"

namespace {

constexpr float kSlideSeconds = 0.3f;
constexpr float kLosingWait = 2.0f;
// The wheel starts 300 points below its final place at (0, 0) and rises from there in
// kSlideSeconds.
const stage::Point kWheelParked(0, -300);

GameController* gc() {
    return GameController::sharedGame();
}

bool tallScreen() {
    return stage::Director::sharedDirector()->getWinSize().height > 416.0f;
}

// Repeats until no child carries the tag, so duplicates go as well, and a tag that is not in use
// is simply ignored.
void removeTag(stage::Node* parent, int tag) {
    while (stage::Node* child = parent->getChildByTag(tag)) child->removeFromParentAndCleanup(true);
}

}  // namespace

// Clears the lower part of the screen, slides the wheel up and moves the header and board out of
// its way. continueAfterLosingSpin puts the header and board back, so positions changed here have
// to be matched there.
void GameScene::scrollInSpinner() {
    if (!hasScreen()) return;
    GameController* c = gc();
    // Checked before anything is hidden or moved, so this way out leaves the board and header
    // where they were.
    if (!SpinnerController::isWheelAvailable()) {
        // No wheel to land on: the player may still buy a vowel or solve.
        stage::log("GameScene::scrollInSpinner: no wheel for round %u, Spin is off",
                   c->getCurrentRound());
        showSelection();
        if (SelectionLayer* bar = getSelectionLayer()) bar->setSpinEnabled(false);
        return;
    }
    if (c->getInTutorial()) {
        tryShowReminder("FTUE_SpinWheel");
        TOVIBridgeCpp::tallyoCount("ftue", "3_FTUE_SpinWheel", "", "", "", "", "1", "", false, 0);
    }
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    const bool tall = tallScreen();
    getKeyboardNode()->setVisible(false);
    getKeyboardNode()->setPosition(parkedPosition());
    if (SelectionLayer* bar = getSelectionLayer()) {
        bar->setVisible(false);
        bar->setPosition(parkedPosition());
    }
    if (getHint()) getHint()->setVisible(false);
    if (PlayerLayer* header = getPlayerLayer()) header->forceHideScore();

    // Removing an earlier wheel first keeps a single node under kWheelTag, which is how the other
    // methods find it.
    removeTag(this, kWheelTag);
    SpinnerLayer* wheel = SpinnerLayer::node();
    if (!wheel) {
        stage::log("GameScene::scrollInSpinner: the wheel could not be made");
        // The action bar was already hidden above, so it has to be brought back or the player
        // would have nothing to press.
        showSelection();
        return;
    }
    wheel->setPosition(kWheelParked);
    addChild(wheel, kWheelTag, kWheelTag);
    SpinnerTableLayer* strip = wheel->getStrip();
    // The strip's lock is released when the slide has finished, not when it starts, so the wheel
    // is in place by then.
    wheel->runAction(
        stage::Sequence::create(stage::MoveTo::create(kSlideSeconds, stage::Point(0, 0)),
                                stage::CallFunc::create([strip] { strip->releaseLock(); })));

    if (PlayerLayer* header = getPlayerLayer()) {
        // The header rises 58 points on both screen sizes: from 480 to 538 on a tall one and from
        // 392 to 450 on a short one.
        header->runAction(
            stage::MoveTo::create(kSlideSeconds, stage::Point(win.width / 2, tall ? 538 : 450)));
    }
    if (stage::Node* board = getBoardLayer()) {
        // Earlier movement is dropped so that it does not compete with the new move and scale.
        board->stopAllActions();
        // Shrunk about its lower-left corner: about the layer's centre the
        // tall screen's place would put the board above the top edge rather
        // than in its frame (0.24 w + 0.52 w / 2 = w / 2). At scale 1 the
        // pivot changes nothing.
        board->setAnchorPoint(stage::Point(0, 0));
        if (tall) {
            board->runAction(stage::Spawn::create(
                stage::MoveTo::create(kSlideSeconds, stage::Point(0.24f * win.width, 281)),
                stage::ScaleTo::create(kSlideSeconds, 0.52f)));
        } else {
            // On a short screen the board shrinks away to scale 0, which is why the picture frame
            // below is added for tall screens only.
            board->runAction(stage::Spawn::create(
                stage::MoveTo::create(kSlideSeconds, stage::Point(win.width / 2, 370)),
                stage::ScaleTo::create(kSlideSeconds, 0)));
        }
    }
    if (tall) {
        removeTag(this, kWheelFrameTag);
        stage::Sprite* frame = ScreenArt::sprite("spinner_gameboard_frame.png");
        frame->setPosition(stage::Point(win.width / 2, 458));
        frame->setOpacity(0);
        addChild(frame, 0, kWheelFrameTag);
        // The frame starts transparent and waits 0.5 s, longer than the 0.3 s slide, so it appears
        // around a board that has already arrived. It is fully visible after 0.75 s.
        frame->runAction(
            stage::Sequence::create(stage::DelayTime::create(0.5f), stage::FadeIn::create(0.25f)));
    }
    // Leaving and chatting are switched off for the spin; continueAfterLosingSpin and the
    // turn-ended summary switch them back on.
    TOVIBridgeCpp::setBackButtonEnabled(false);
    TOVIBridgeCpp::hideTopBarChatButton(true);
}

// Chooses what follows the spin from the last value. Apart from the two losing codes, a value
// leads to the promotional pick if it is marked custom, or else straight to guessing.
void GameScene::hideSpinner() {
    if (!hasScreen()) return;
    GameController* c = gc();
    const int value = c->getLastValue();
    if (value != kWheelBankrupt && value != kWheelLoseTurn) {
        if (tallScreen()) removeTag(this, kWheelFrameTag);
        if (c->getLastValueIsCustom()) {
            // The mark is used up here, so a later call for the same value goes on to guessing
            // instead of opening the pick again.
            c->setLastValueIsCustom(false);
            showPickPointsLayer();
            return;
        }
        if (c->getInTutorial()) hideReminder();
        setToGuessingStateAfterGotPoints();
        return;
    }
    // While the buster plays, the scene's touch layer takes every touch and
    // a tap ends the wait (endLosingSpinEarly).
    const float wait = c->getDidWarnMemory() ? 0.0f : kLosingWait;
    if (!c->getDidWarnMemory()) {
        isBusterLosing_ = true;
        playBusterAnimation(value);
    }
    // The wait runs on a small node of its own, so endLosingSpinEarly can stop it by tag without
    // stopping other actions of the scene. The node stays and is used again by the next losing
    // spin.
    stage::Node* timer = getChildByTag(kLoseTurnTag);
    if (!timer) {
        timer = stage::Node::create();
        addChild(timer, -9, kLoseTurnTag);
    }
    // A wait left from an earlier spin is cancelled, so the turn is continued once.
    timer->stopAllActions();
    timer->runAction(
        stage::Sequence::create(stage::DelayTime::create(wait),
                                stage::CallFunc::create([this] { continueAfterLosingSpin(); })));
}

bool GameScene::isBusterLosing() {
    return isBusterLosing_;
}

// Brings the screen back from the spin to the action bar. It is reached when the timer runs out or
// when a tap ends the wait through endLosingSpinEarly, and it sets positions directly instead of
// sliding.
void GameScene::continueAfterLosingSpin() {
    if (!hasScreen()) return;
    // The wait is over even when no animation played to say so (a missing
    // sheet), or the touch layer would keep every touch from the bar.
    isBusterLosing_ = false;
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    const bool tall = tallScreen();
    if (tall) removeTag(this, kWheelFrameTag);
    removeTag(this, kWheelTag);
    if (getHint()) getHint()->setVisible(true);
    if (PlayerLayer* header = getPlayerLayer())
        header->setPosition(stage::Point(win.width / 2, tall ? 480 : 392));
    if (stage::Node* board = getBoardLayer()) {
        // The shrinking actions from scrollInSpinner must be gone first, or an unfinished one
        // would overwrite the position and scale set here.
        board->stopAllActions();
        board->setPosition(stage::Point(0, tall ? 28 : -42));
        board->setScale(1);
    }
    scrollInSelection();
    TOVIBridgeCpp::setBackButtonEnabled(true);
    TOVIBridgeCpp::hideTopBarChatButton(false);
}

// Takes up a turn whose spin was made earlier: the value is copied from the stored move to the
// controller. Without a current move the controller's last value stays as it is.
void GameScene::resumeAfterSpin() {
    if (!hasScreen()) return;
    scrollInKeyboard(KeyboardGuessing);
    GameController* c = gc();
    if (MoveData* move = c->getCurrentMoveData()) c->setLastValue(move->getLastSpinValue());
    setToGuessingStateAfterGotPoints();
}

// --- buster animations ---

namespace {

// Describes one animation: the number of its picture sheet, its place on tall and short screens,
// the time for each frame and the sound to play with it.
struct BusterKind {
    int sheet;
    stage::Point tall;
    stage::Point shortScreen;
    float frameSeconds;
    int sound;  // 0: none
};

BusterKind busterKind(int kind) {
    switch (kind) {
        case kWheelBankrupt:
            return {1, {180, 80}, {180, 80}, 0.04f, 72};
        case kWheelLoseTurn:
            return {2, {160, 175}, {160, 185}, 0.04f, 71};
        case GameScene::kBusterWin:
            return {3, {160, 280}, {160, 280}, 0.05f, 0};
        case GameScene::kBusterTheyWon:
            return {8, {100, 385}, {100, 360}, 0.05f, 70};
        default:
            // A kind not listed above borrows sheet 1 with slower frames, another place and no
            // sound.
            return {1, {200, 450}, {200, 450}, 0.1f, 0};
    }
}

// Sheet 3 with "plist" gives "atlas_buster_03.plist". The 0 is fixed text, so the names fit sheet
// numbers of one digit.
std::string sheetName(int sheet, const char* ext) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "atlas_buster_0%d.%s", sheet, ext);
    return buf;
}

}  // namespace

// Loads the sheet, gathers its frames in order and plays them once; cleanupBusterAnimation then
// removes the sprite and unloads the sheet.
void GameScene::playBusterAnimation(int kind) {
    if (!hasScreen()) return;
    const BusterKind k = busterKind(kind);
    stage::SpriteFrameCache* frames = stage::SpriteFrameCache::sharedSpriteFrameCache();
    // A sheet still loaded from an earlier picture is read again.
    frames->removeSpriteFramesFromFile(sheetName(k.sheet, "plist"));
    frames->addSpriteFramesWithFile(sheetName(k.sheet, "plist"), sheetName(k.sheet, "png"));
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "buster_0%d_0", k.sheet);
    stage::Array* sequence = stage::Array::create();
    // Frames are counted until a name is missing, so a gap in the numbering ends the animation
    // early. For sheet 3 the prefix is "buster_03_0", which gives "buster_03_001.png" for frame 1
    // and "buster_03_010.png" for frame 10.
    for (int i = 1;; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, i <= 9 ? "%s0%d.png" : "%s%d.png", prefix, i);
        stage::SpriteFrame* frame = frames->spriteFrameByName(name);
        if (!frame) break;
        sequence->addObject(frame);
    }
    // With no frames there is no sprite, no sound and no cleanup callback. On a losing spin the
    // timer in hideSpinner still moves the turn on.
    if (sequence->empty()) {
        stage::log("GameScene: no frames for buster animation %d", kind);
        return;
    }
    removeTag(this, kBusterTag);
    stage::Sprite* sprite =
        stage::Sprite::createWithSpriteFrame(sequence->at<stage::SpriteFrame>(0));
    // At a content scale of 2 a picture measures half its pixel size in points, so doubling the
    // sprite restores one point for each pixel.
    if (stage::Director::sharedDirector()->getContentScaleFactor() == 2) sprite->setScale(2);
    sprite->setPosition(tallScreen() ? k.tall : k.shortScreen);
    addChild(sprite, 33, kBusterTag);
    const int sheet = k.sheet;
    sprite->runAction(stage::Sequence::create(
        stage::Animate::create(stage::Animation::createWithSpriteFrames(sequence, k.frameSeconds)),
        stage::CallFunc::create([this, sheet] { cleanupBusterAnimation(sheet); })));
    if (k.sound) gc()->playSound(k.sound);
}

// Runs at the end of an animation and also from purgeAllBusterAnimation, possibly for a sheet that
// was not loaded, hence the check on the texture. The sprite is removed before its frames and
// texture are dropped.
void GameScene::cleanupBusterAnimation(int sheet) {
    // The mark falls when the pictures end, even if the 2 s wait of the losing spin is still
    // running.
    isBusterLosing_ = false;
    removeTag(this, kBusterTag);
    const std::string texture = sheetName(sheet, "png");
    if (stage::TextureCache::sharedTextureCache()->textureForKey(texture)) {
        stage::SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(
            sheetName(sheet, "plist"));
        stage::TextureCache::sharedTextureCache()->removeTextureForKey(texture);
    }
}

// Covers sheets 1 and 2, the ones busterKind gives for the two losing results; the sheets of the
// win animations are left to their own callbacks.
void GameScene::purgeAllBusterAnimation() {
    cleanupBusterAnimation(1);
    cleanupBusterAnimation(2);
}
