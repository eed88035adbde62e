/*
 * Builds the tutorial's opening screen and carries out the choice made on it. init places the
 * pictures and the text, then has makeButton build the two buttons, each wired to one of the
 * pressed methods. Those methods pass the choice to the game and scene controllers, have the
 * screen taken down and count the step. A part that can't be made is left out, and the screen
 * still comes up without it.
 */
#include "screens/TutorialIntroLayer.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/GameScene.h"
#include "ui/ReflectionControlButton.h"
#include "ui/ReflectionScaleSprite.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TouchPriority.h"

namespace {

constexpr const char* kTitlePicture = "title_screen.png";
constexpr const char* kMascot = "ftue_asset_Buster_full.png";
constexpr const char* kBubble = "ftue_asset_talkBubble_right_top.png";
constexpr const char* kGreenUp = "footer_button_green_up.png";
constexpr const char* kGreenDown = "footer_button_green_down.png";
constexpr const char* kRedUp = "footer_button_red_up.png";
constexpr const char* kRedDown = "footer_button_red_down.png";
constexpr float kArtScale = 0.5f;
constexpr float kButtonWidth = 150;
constexpr float kButtonHeight = 44;
constexpr float kButtonMargin = 10;
constexpr int kBackZ = 0;
constexpr int kPartsZ = 1;
const stage::Color3B kWhite{255, 255, 255};

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

void track(const std::string& step) {
    TOVIBridgeCpp::tallyoCount("ftue", step, "", "", "", "", "1", "", false, 0);
}

}  // namespace

TutorialIntroLayer* TutorialIntroLayer::node() {
    return stage::createWithInit<TutorialIntroLayer>(&TutorialIntroLayer::init);
}

// Fails only when the base does. Heights other than the title's are fixed distances from the
// bottom edge, in two sets picked by isIphone5; in both, the bubble sits 120 above the mascot and
// the text 40 below the bubble's position.
bool TutorialIntroLayer::init() {
    if (!Layer::init()) return false;
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    const float w = win.width;
    const bool tall = TOVIBridgeCpp::isIphone5();

    if (stage::Sprite* title = stage::Sprite::create(kTitlePicture)) {
        title->setAnchorPoint(stage::Point(0.5f, 0.5f));
        title->setPosition(w / 2, win.height / 2);
        addChild(title, kBackZ, kTitleTag);
    } else {
        stage::log("TutorialIntroLayer: no picture %s", kTitlePicture);
    }
    // The title is loaded as a picture file, but these parts are sprite frames, so their frames
    // must be loaded before the layer is made.
    auto frame = [this](const char* name, const stage::Point& at, int tag) {
        stage::Sprite* sprite = stage::Sprite::createWithSpriteFrameName(name);
        if (!sprite) {
            stage::log("TutorialIntroLayer: no picture %s", name);
            return;
        }
        sprite->setAnchorPoint(stage::Point(0.5f, 0.5f));
        sprite->setScale(kArtScale);
        sprite->setPosition(at);
        addChild(sprite, kPartsZ, tag);
    };
    frame(kMascot, stage::Point(w / 2, tall ? 170 : 150), kMascotTag);
    frame(kBubble, stage::Point(w / 2, tall ? 290 : 270), kBubbleTag);
    if (StyledLabelTTF* text = StyledLabelTTF::labelWithString(
            localized("FTUEIntro"), Styles::fontStyle(StyleRole::IntroText))) {
        text->setPosition(w / 2, tall ? 250 : 230);
        // One step above the other parts, so that the bubble can't cover its own text.
        addChild(text, kPartsZ + 1, kTextTag);
    }
    const float buttonY = tall ? 60 : 50;
    // The buttons stand half a window apart: at a width of 320 that is 160, which leaves 10 points
    // between two buttons 150 wide. Either member stays null when its button can't be made, so
    // callers of the getters must check.
    continueButton_ =
        makeButton("FTUEKnowHowToPlay", kGreenUp, kGreenDown, stage::Point(3 * w / 4, buttonY),
                   kContinueTag, &TutorialIntroLayer::pressedContinue);
    skipButton_ = makeButton("FTUESkipBtn", kRedUp, kRedDown, stage::Point(w / 4, buttonY),
                             kSkipTag, &TutorialIntroLayer::pressedSkip);
    setTouchEnabled(true);
    return true;
}

// Returns a button already added to the layer under `tag`, or null with nothing added. The label
// and the normal background are required; the pressed picture is optional.
ReflectionControlButton* TutorialIntroLayer::makeButton(const char* titleKey, const char* up,
                                                        const char* down, const stage::Point& at,
                                                        int tag,
                                                        void (TutorialIntroLayer::*action)()) {
    // A copy, so the colour and size set below stay with this button.
    StyleType::FontStyle style = Styles::fontStyle(StyleRole::ButtonText);
    style.textColor = kWhite;
    StyledLabelTTF* label = StyledLabelTTF::labelWithString(localized(titleKey), style);
    // Two buttons share the footer: a long title is set smaller to fit its
    // button.
    const float room = kButtonWidth - 2 * kButtonMargin;
    if (label && label->getContentSize().width > room) {
        // Scales the font by the room over the measured width: with 130 points of room, a title
        // 200 wide gets 0.65 of its size. The label is then made anew, and the check below covers
        // this second one too.
        style.fontSize *= room / label->getContentSize().width;
        label = StyledLabelTTF::labelWithString(localized(titleKey), style);
    }
    ReflectionScaleSprite* background = ReflectionScaleSprite::createWithSpriteFrameName(up);
    if (!label || !background) {
        stage::log("TutorialIntroLayer: no button %s", titleKey);
        return nullptr;
    }
    ReflectionControlButton* button = ReflectionControlButton::create(label, background);
    if (!button) return nullptr;
    if (ReflectionScaleSprite* pressed = ReflectionScaleSprite::createWithSpriteFrameName(down))
        button->setBackgroundSpriteForState(pressed, stage::kControlStateHighlighted);
    button->setAdjustBackgroundImage(false);
    // The picture is the left half of a symmetric one: its size is the half's.
    button->setPreferredSize(stage::Size(kButtonWidth / 2, kButtonHeight));
    button->setTitleColorForState(kWhite, stage::kControlStateNormal);
    button->setTitleColorForState(kWhite, stage::kControlStateHighlighted);
    // The layer swallows the touches it claims, so the buttons need a priority that is served
    // before the layer's.
    button->setTouchPriority(TouchPriority::TutorialIntroButton);
    button->setPosition(at);
    // The handler holds the layer by a plain pointer, which relies on the button, its child, not
    // being used after the layer is gone.
    button->addHandlerForControlEvents(
        [this, action](stage::Control*, unsigned int) { (this->*action)(); },
        stage::kControlEventTouchUpInside);
    addChild(button, kPartsZ, tag);
    return button;
}

void TutorialIntroLayer::pressedContinue() {
    // Closing the intro takes this layer off the scene.
    stage::RefPtr<TutorialIntroLayer> keep(this);
    // The reminder is optional: with no game scene the intro still closes and both steps are
    // counted.
    if (GameScene* scene = SceneController::sharedController()->getGameScene())
        scene->tryShowReminder("FTUE_Category");
    GameController::sharedGame()->hideTutorialIntro();
    track("accept");
    track("1_FTUE_Category");
}

void TutorialIntroLayer::pressedSkip() {
    // As in pressedContinue, this reference lasts to the end of the method, because
    // hideTutorialIntro may drop the last other one while the button's handler is still running.
    stage::RefPtr<TutorialIntroLayer> keep(this);
    GameController* gc = GameController::sharedGame();
    gc->endTutorial();
    gc->hideTutorialIntro();
    if (GameScene* scene = SceneController::sharedController()->getGameScene()) scene->reset();
    // The tutorial's end already asked for an empty scene; this switch is the
    // one kept.
    stage::Director::sharedDirector()->replaceScene(stage::Scene::create());
    track("skip");
}

bool TutorialIntroLayer::onTouchBegan(stage::Touch*) {
    return true;
}

void TutorialIntroLayer::registerWithTouchDispatcher() {
    // Priority and swallowing are set before the base call, since the base registers the layer
    // with them.
    touchPriority_ = TouchPriority::TutorialIntroLayer;
    swallowsTouches_ = true;
    Layer::registerWithTouchDispatcher();
}
