/*
 * Builds a row of three buttons inside one menu, hangs captions under the outer two and forwards
 * each press to a callback supplied from outside. init makes the buttons first, sizes the layer
 * from the main button's picture, wires the handlers from a small table, aligns the row and places
 * the captions last, since each step needs the results of the one before. The setters for the main
 * button can then change its caption, pictures and action at any time without rebuilding the row.
 */
#include "screen/ActionLayer.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Director.h"
#include "core/Scale9Sprite.h"
#include "screen/ScreenArt.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TouchPriority.h"

namespace {

constexpr std::uint8_t kMainShadowOpacity = 102;
constexpr float kMenuY = -10;
constexpr int kCaptionZ = 1;
const stage::Color3B kWhite{255, 255, 255};

// The summary's button pictures are whole; an empty nine-patch (logged once
// by ScreenArt) stands in for a missing one.
stage::Scale9Sprite* wholePicture(const std::string& frame) {
    // Asks for the frame before creating the sprite; a frame that is known but yields no sprite
    // also ends in the empty nine-patch, so callers can pass the result straight to a button.
    if (ScreenArt::hasFrame(frame)) {
        if (auto* p = stage::Scale9Sprite::createWithSpriteFrameName(frame)) return p;
    }
    return stage::Scale9Sprite::create();
}

stage::ControlButton* smallButton(const char* up, const char* down) {
    stage::ControlButton* button = stage::ControlButton::create(wholePicture(up));
    if (!button) return nullptr;
    button->setBackgroundSpriteForState(wholePicture(down), stage::kControlStateHighlighted);
    return button;
}

}  // namespace

ActionLayer* ActionLayer::node() {
    return stage::createWithInit<ActionLayer>(&ActionLayer::init);
}

// menu_ is not released here, because it is held just as a child; the four members below were
// retained by their setters.
ActionLayer::~ActionLayer() {
    stage::safeRelease(bgImg_);
    stage::safeRelease(resignButton_);
    stage::safeRelease(playButton_);
    stage::safeRelease(helpButton_);
}

// Defined here and not inline like the other setters, because the header only forward-declares
// ReflectionControlButton and retaining it needs the full type.
void ActionLayer::setPlayButton(ReflectionControlButton* b) {
    stage::assignRetained(playButton_, b);
}

bool ActionLayer::init() {
    if (!stage::Layer::init()) return false;
    const float w = stage::Director::sharedDirector()->getWinSize().width;

    setResignButton(smallButton("header_button_resign_up.png", "header_button_resign_down.png"));
    setHelpButton(smallButton("header_button_gift_up.png", "header_button_gift_down.png"));
    StyleType::FontStyle mainStyle = Styles::fontStyle(StyleRole::MainButton);
    mainStyle.textColor = kWhite;
    StyledLabelTTF* title = StyledLabelTTF::labelWithString(
        ScreenArt::validUtf8(TOVIBridgeCpp::getLocalizationOverrideFor("PlayBtnUpper")), mainStyle);
    // An opacity of 102 out of 255 draws the shadow at 40 percent.
    if (title && title->getTextShadow()) title->getTextShadow()->setOpacity(kMainShadowOpacity);
    stage::Scale9Sprite* mainUp = wholePicture("round_footer_button_up.png");
    if (title) setPlayButton(ReflectionControlButton::create(title, mainUp));
    // Everything below uses the three buttons unchecked, so a single missing one makes init fail.
    if (!resignButton_ || !helpButton_ || !playButton_) {
        stage::log("ActionLayer: the summary buttons could not be made");
        return false;
    }
    playButton_->setBackgroundSpriteForState(wholePicture("round_footer_button_down.png"),
                                             stage::kControlStateHighlighted);
    playButton_->setTitleColorForState(kWhite, stage::kControlStateNormal);
    playButton_->setTitleColorForState(kWhite, stage::kControlStateHighlighted);

    // The preferred size is used when it has a width, otherwise the sprite's own content size. The
    // picture's height becomes the height of both the layer and the menu, while their width is the
    // window's.
    const stage::Size picture = mainUp->getPreferredSize().width > 0 ? mainUp->getPreferredSize()
                                                                     : mainUp->getContentSize();
    setContentSize(stage::Size(w, picture.height));

    // One row per button, in the order they appear from left to right. A further button needs its
    // tag and handler here to get the same touch settings as the others.
    struct Wire {
        stage::ControlButton* button;
        int tag;
        void (ActionLayer::*pressed)();
    } wires[] = {
        {resignButton_, kResignTag, &ActionLayer::pressedResign},
        {playButton_, kMainTag, &ActionLayer::pressedMain},
        {helpButton_, kGiftTag, &ActionLayer::pressedGift},
    };
    menu_ = stage::Menu::create();
    for (const Wire& wire : wires) {
        wire.button->setAdjustBackgroundImage(false);
        wire.button->setZoomOnTouchDown(false);
        // Before the summary's own claim on every touch.
        wire.button->setTouchPriority(TouchPriority::SummaryButton);
        // Copied into a local so the handler captures the method pointer by value; wires is gone
        // once init returns.
        auto pressed = wire.pressed;
        wire.button->addHandlerForControlEvents(
            [this, pressed](stage::Control*, unsigned int) { (this->*pressed)(); },
            stage::kControlEventTouchUpInside);
        menu_->addChild(wire.button, 0, wire.tag);
    }
    // Has to run before the captions are added: they take their place from the aligned buttons,
    // and as children of the same menu they would otherwise be laid out as items of the row.
    menu_->alignItemsHorizontallyWithPadding(kButtonPadding);
    menu_->setContentSize(stage::Size(w, picture.height));
    menu_->setPosition(0, kMenuY);
    // kMenuTag and kResignTag are both 1 but do not clash, since the menu is a child of the layer
    // and the buttons are children of the menu.
    addChild(menu_, 0, kMenuTag);

    const std::pair<stage::ControlButton*, const char*> captions[] = {
        {resignButton_, "ResignBtnUpper"}, {helpButton_, "SendGiftBtnUpper"}};
    for (const auto& [button, key] : captions) {
        StyledLabelTTF* caption = StyledLabelTTF::labelWithString(
            ScreenArt::validUtf8(TOVIBridgeCpp::getLocalizationOverrideFor(key)),
            Styles::fontStyle(StyleRole::SummaryButtonCaption));
        // A caption that cannot be made is left out, and its button still works.
        if (!caption) continue;
        // Content size ignores scale, so the drawn height is worked out here. A button 60 high
        // puts its caption at 2 - 66 = -64, that is 64 below the button's position.
        const float h = button->getContentSize().height * button->getScaleY();
        caption->setPosition(button->getPosition() + stage::Point(0, 2 - 1.1f * h));
        menu_->addChild(caption, kCaptionZ);
    }
    return true;
}

void ActionLayer::setMainCaption(const std::string& text) {
    if (!playButton_) return;
    const std::string shown = ScreenArt::validUtf8(text);
    // Both states get the text, or the button would show its previous caption while held down.
    playButton_->setTitleForState(shown, stage::kControlStateNormal);
    playButton_->setTitleForState(shown, stage::kControlStateHighlighted);
}

void ActionLayer::setMainPictures(const std::string& up, const std::string& down) {
    if (!playButton_) return;
    // Only the button's backgrounds change; the layer and menu keep the size init took from the
    // first picture.
    playButton_->setBackgroundSpriteForState(wholePicture(up), stage::kControlStateNormal);
    playButton_->setBackgroundSpriteForState(wholePicture(down), stage::kControlStateHighlighted);
}

void ActionLayer::pressedResign() {
    if (resignAction_) resignAction_();
}

void ActionLayer::pressedMain() {
    // The action may take the summary, and this layer with it, off the scene.
    stage::RefPtr<ActionLayer> keep(this);
    if (mainAction_) {
        // Runs a copy, because the action may call setMainAction, which would replace the stored
        // function while it is still executing.
        auto action = mainAction_;
        action();
    } else {
        stage::log("ActionLayer: the main button has no action");
    }
}

void ActionLayer::pressedGift() {
    // Holds the layer until the gift action returns, for the same reason as in pressedMain.
    stage::RefPtr<ActionLayer> keep(this);
    if (giftAction_) giftAction_();
}
