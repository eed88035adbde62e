/*
 * Shows the wheel and turns the strip's notifications and the player's taps into animation. init
 * creates the SpinnerController, which has to call createStrip before it returns, then stacks
 * strip, flaps, cover, particles and fast-forward art by z order. While on the scene the layer
 * listens to the strip: a started spin raises isSpinning_, and a row passing the middle kicks the
 * flaps. A spin ends through showFinishedValue, or through skipAheadSpinner when the player taps
 * during it; both set finishedSpinning_, and touches are then refused until clearSpinFlags. The
 * busters add their pictures, labels or cards on top.
 */
#include "screen/SpinnerLayer.h"

#include <cmath>
#include <cstdlib>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/TextFormat.h"
#include "core/Action.h"
#include "core/Control.h"
#include "core/ParticleSystem.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/GameScene.h"
#include "screen/MessageNode.h"
#include "screen/ScreenArt.h"
#include "screen/SpinnerTableLayer.h"
#include "ui/Create.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

using namespace stage;

namespace {

const Point kStageHidden(360, -40);
const Point kStageShown(282, 39);
constexpr float kStageSeconds = 0.2f;
constexpr const char* kBusterSheet = "atlas_buster_01.plist";
constexpr const char* kBusterTexture = "atlas_buster_01.png";
constexpr const char* kBusterPicture = "buster_01_010.png";

void hideTutorialReminder() {
    // The game scene is asked for only once it is known to be running, so the call does nothing
    // elsewhere.
    if (!GameController::sharedGame()->getInTutorial()) return;
    SceneController* sc = SceneController::sharedController();
    if (sc->isGameSceneRunning()) sc->getGameScene()->hideReminder();
}

void restart(ParticleSystem* p, Node* parent, int z) {
    if (!p) return;
    // A finished effect takes itself off; the next burst puts it back.
    if (!p->getParent()) parent->addChild(p, z);
    p->resetSystem();
}

}  // namespace

SpinnerLayer* SpinnerLayer::node() {
    return createWithInit<SpinnerLayer>(&SpinnerLayer::init);
}

SpinnerLayer::~SpinnerLayer() {
    // The observers' lambdas capture this, so none may outlive the layer, even if onExit has
    // already removed them.
    NotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    safeRelease(controller_);
    safeRelease(sparkle_);
    safeRelease(starExplosion_);
}

SpinnerStrip* SpinnerLayer::createStrip(SpinnerTableLayerProtocol* delegate, const Size& size) {
    // Not retained here: the strip becomes owned when init adds it as a child, so init must do so
    // before the current autorelease pool is drained.
    strip_ = SpinnerTableLayer::tableWithDelegateAndSize(delegate, size, false);
    return strip_;
}

bool SpinnerLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    isSpinning_ = false;
    finishedSpinning_ = false;

    controller_ = SpinnerController::controllerWithLayer(this);
    if (!controller_ || !strip_) return false;
    // Held until the destructor. The free-spin loaders and the delayed hide in pickedABuster use
    // the pointer without a null check and rely on this.
    controller_->retain();
    strip_->setShouldDispatchTouch(true);
    strip_->setPosition(Point(0, 0));
    strip_->setShouldScissor(true);
    addChild(strip_, 0, kStripTag);

    // The sheet holds the cover's left half; the mirror image draws it whole.
    Node* cover = ScreenArt::mirrorImage("spinner_cover_bg.png");
    cover->setPosition(
        Point(cover->getContentSize().width / 2, cover->getContentSize().height / 2));
    addChild(cover, 10, kCoverTag);
    cover_ = cover;

    sparkle_ = ScreenArt::particles("particle_spinner_sparkle.plist");
    starExplosion_ = ScreenArt::particles("particle_spinner_starexplosion.plist");
    if (sparkle_) {
        // The extra reference keeps the effect alive after it has finished and left its parent, so
        // that restart can add it again. It is stopped at once because nothing should sparkle
        // before a spin.
        sparkle_->retain();
        sparkle_->stopSystem();
        addChild(sparkle_, 2);
    }
    if (starExplosion_) {
        starExplosion_->retain();
        starExplosion_->stopSystem();
        addChild(starExplosion_, 11);
    }

    leftFlap_ = ScreenArt::sprite("spinner_clicker_left.png");
    leftFlap_->setPosition(Point(35, 209));
    addChild(leftFlap_, 6, kLeftFlapTag);
    rightFlap_ = ScreenArt::sprite("spinner_clicker_right.png");
    rightFlap_->setPosition(Point(285, 209));
    addChild(rightFlap_, 6, kRightFlapTag);

    fastForwardStage_ = ScreenArt::sprite("button_fastforward_stage.png");
    // Waits at its hidden place until startedSpinning slides it in.
    fastForwardStage_->setPosition(kStageHidden);
    addChild(fastForwardStage_, 11, kFastForwardStageTag);
    // Only a picture with no handler of its own: onTouchEnded takes a release anywhere on the
    // layer as the tap.
    fastForwardButton_ = ScreenArt::sprite("button_fastforward_up.png");
    fastForwardButton_->setPosition(Point(290, 30));
    fastForwardButton_->setVisible(false);
    addChild(fastForwardButton_, 12, kFastForwardButtonTag);
    return true;
}

void SpinnerLayer::onEnter() {
    Layer::onEnter();
    // Pairs with the removal in onExit, so leaving and entering again does not register the
    // observers twice.
    observe();
}

void SpinnerLayer::onExit() {
    // Off the scene, this wheel hears nothing more.
    NotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    Layer::onExit();
}

void SpinnerLayer::observe() {
    NotificationCenter* nc = NotificationCenter::sharedNotificationCenter();
    // The last argument limits this to our own strip, which posts itself as the object. The flick
    // below cannot be limited that way, because its object is the speed text.
    nc->addObserver(
        this, SpinnerTableLayer::kStartedSpinning, [this](Ref*) { startedSpinning(); }, strip_);
    nc->addObserver(this, SpinnerTableLayer::kFlickPointer,
                    [this](Ref* object) { flickPointer(object); });
}

int SpinnerLayer::getHighestValue() const {
    return controller_ ? controller_->getHighestValue() : 0;
}

void SpinnerLayer::clearSpinFlags() {
    isSpinning_ = false;
    finishedSpinning_ = false;
}

void SpinnerLayer::startedSpinning() {
    GameController* gc = GameController::sharedGame();
    TOVIBridgeCpp::tallyoCount("game_actions", "click", "wheel",
                               "round_" + std::to_string(gc->getCurrentRound()), "", "spin", "1",
                               "", false, 0);
    isSpinning_ = true;
    restart(sparkle_, this, 2);
    if (starExplosion_) starExplosion_->stopSystem();
    // Cancels a slide-out that may still be running from the spin before; two moves on one node
    // would fight over its position.
    fastForwardStage_->stopAllActions();
    // The button appears only once its stage has arrived, 0.2 s later. A plain pointer will do, as
    // button and stage are both children of this layer.
    Node* button = fastForwardButton_;
    fastForwardStage_->runAction(
        Sequence::create(MoveTo::create(kStageSeconds, kStageShown),
                         CallFunc::create([button] { button->setVisible(true); })));
}

void SpinnerLayer::flickPointer(Ref* object) {
    if (!running_) return;
    float v = 0;
    if (auto* text = dynamic_cast<String*>(object)) v = std::strtof(text->getCString(), nullptr);
    // No speed to read: the slowest flick.
    float t = 0.3f;
    // The flick is quicker the faster the strip: 250 gives 0.1 s, 1000 would give 0.025 and is
    // held at 0.05, and 50 would give 0.5 and is held at 0.3. Zero is kept out of the division.
    if (std::isfinite(v) && v != 0) t = std::fmin(0.3f, std::fmax(0.05f, std::fabs(25.0f / v)));
    // The flaps turn in opposite directions, and the sign of the speed decides which way: at a
    // positive speed the left goes to -45 degrees and the right to 45. Zero or unreadable text
    // counts as negative.
    const float a = v > 0 ? -45.0f : 45.0f;
    for (Node* flap : {leftFlap_, rightFlap_}) {
        const float angle = flap == leftFlap_ ? a : -a;
        // Rows can pass faster than a flick lasts, so each new one replaces the last. The way back
        // takes a fifth of the way out, 0.02 s after a flick of 0.1 s.
        flap->stopAllActions();
        flap->runAction(Sequence::create(RotateTo::create(t, angle), DelayTime::create(0.05f),
                                         RotateTo::create(t / 5, 0)));
    }
    GameController::sharedGame()->playSound(kFlickSound);
}

void SpinnerLayer::showFinishedValue() {
    log("I'm in SpinnerLayer::showFinishedValue");
    isSpinning_ = false;
    finishedSpinning_ = true;
    if (sparkle_) sparkle_->stopSystem();
    restart(starExplosion_, this, 11);
    fastForwardButton_->setVisible(false);
    // Also drops the pending call that would show the button, in case the spin ends before the
    // stage has slid in.
    fastForwardStage_->stopAllActions();
    fastForwardStage_->runAction(MoveTo::create(kStageSeconds, kStageHidden));
}

// Ends a running spin at once: the layer is first brought to its finished look, then the strip
// plays the rest of the spin inside one call. The flags change before that call because the finish
// notification goes out during it, and a further tap must not start a second skip.
void SpinnerLayer::skipAheadSpinner() {
    isSpinning_ = false;
    finishedSpinning_ = true;
    if (sparkle_) sparkle_->stopSystem();
    for (Node* flap : {leftFlap_, rightFlap_}) {
        // A flap caught in the middle of a flick would otherwise stay tilted once its actions are
        // gone.
        flap->stopAllActions();
        flap->setRotation(0);
    }
    fastForwardStage_->stopAllActions();
    fastForwardButton_->setVisible(false);
    fastForwardStage_->runAction(MoveTo::create(kStageSeconds, kStageHidden));
    // Keeps this layer alive while the result may take it off the scene.
    RefPtr<SpinnerLayer> keep(this);
    strip_->skipToSpinDestination();
    hideTutorialReminder();
}

bool SpinnerLayer::onTouchBegan(Touch*) {
    // Claims touches before and during a spin; after the result they are left to other handlers.
    return !finishedSpinning_;
}

void SpinnerLayer::onTouchEnded(Touch*) {
    // A tap before the strip has started does nothing.
    if (isSpinning_) skipAheadSpinner();
}

// --- busters ---

void SpinnerLayer::reloadBusterSheet() {
    // Adding a sheet that is already loaded changes nothing: drop it first.
    SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kBusterSheet);
    SceneController::addSpriteFrames(kBusterSheet, kBusterTexture);
}

void SpinnerLayer::loadFreeSpinsBuster() {
    reloadBusterSheet();
    Sprite* picture = ScreenArt::sprite(kBusterPicture);
    picture->setPosition(Point(160, 209));
    addChild(picture, 20, kBusterPictureTag);
    const std::string spins = TextFormat::format(
        TOVIBridgeCpp::getLocalizationOverrideFor("FreeSpinX"), {controller_->getFreeSpins()});
    spinsLeftLabel_ = StyledLabelTTF::create(spins, Styles::fontStyle(StyleRole::FreeSpinText));
    spinsLeftLabel_->setPosition(Point(80, 40));
    addChild(spinsLeftLabel_, 21, kSpinsLeftTag);
    freeSpinTotalLabel_ = StyledLabelTTF::create("0", Styles::fontStyle(StyleRole::FreeSpinTotal));
    // Anchored at its right edge, so a growing total spreads to the left and its last digit stays
    // at x = 280.
    freeSpinTotalLabel_->setAnchorPoint(Point(1, 0.5f));
    freeSpinTotalLabel_->setPosition(Point(280, 30));
    addChild(freeSpinTotalLabel_, 22, kFreeSpinTotalTag);
}

void SpinnerLayer::updateFreeSpinValues() {
    // The labels exist only after loadFreeSpinsBuster; before that, an update changes nothing.
    if (spinsLeftLabel_) {
        spinsLeftLabel_->setString(TextFormat::format(
            TOVIBridgeCpp::getLocalizationOverrideFor("FreeSpinX"), {controller_->getFreeSpins()}));
    }
    if (freeSpinTotalLabel_)
        freeSpinTotalLabel_->setString(std::to_string(controller_->getFreeSpinsTotal()));
}

void SpinnerLayer::loadHighRollerBuster() {
    reloadBusterSheet();
    Sprite* picture = ScreenArt::sprite(kBusterPicture);
    picture->setPosition(Point(130, 420));
    picture->setRotation(-35);
    addChild(picture, 20, kBusterPictureTag);
}

void SpinnerLayer::loadPickABuster() {
    reloadBusterSheet();
    pickedBuster_ = false;
    // Frames go up in twos, from buster_01_010 to buster_01_016. The cards fill two columns from
    // the bottom up: i = 0 lands at (70, 100), 1 at (70, 290), 2 at (220, 100) and 3 at (220,
    // 290).
    for (int i = 0; i < 4; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "buster_01_0%d.png", 10 + 2 * i);
        Scale9Sprite* background = Scale9Sprite::createWithSpriteFrameName(frame);
        if (!background) {
            log("SpinnerLayer: no card frame %s", frame);
            // An empty sprite stands in for a missing frame, so the button still gets a background
            // and the four tags stay complete.
            background = Scale9Sprite::create();
        }
        ControlButton* card = ControlButton::create(background);
        card->setZoomOnTouchDown(false);
        card->setDefaultTouchPriority(TouchPriority::BusterCard);
        card->setAdjustBackgroundImage(false);
        card->addHandlerForControlEvents([this](Control* c, unsigned) { pickedABuster(c); },
                                         kControlEventTouchUpInside);
        card->setPosition(Point(float(70 + 150 * (i / 2)), i % 2 ? 290 : 100));
        card->setScale(0.75f);
        addChild(card, 20, kFirstCardTag + i);
    }
}

void SpinnerLayer::pickedABuster(Control* card) {
    // Only the first pick counts; the flag is set before the controller is asked, so a second card
    // cannot draw another prize.
    if (pickedBuster_ || !controller_) return;
    pickedBuster_ = true;
    const int prize = controller_->pickedABuster();
    // A negative prize shows no reward and schedules no hiding; the flag stays set.
    if (prize < 0) return;
    RewardNode* reward = RewardNode::nodeWithAmount(prize);
    if (reward) {
        reward->setPosition(card->getPosition());
        reward->setScale(0);
        addChild(reward, 21, kRewardTag);
        reward->runAction(
            Sequence::create(ScaleTo::create(0.2f, 0.6f), ScaleTo::create(0.1f, 0.5f)));
    }
    SpinnerController* controller = controller_;
    // Starts together with the reward's 0.3 s pop, so the settled reward is seen for about 0.2 s
    // before the wheel goes. The action runs on this layer, which keeps the controller retained.
    runAction(Sequence::create(DelayTime::create(0.5f),
                               CallFunc::create([controller] { controller->hideSpinner(); })));
}
