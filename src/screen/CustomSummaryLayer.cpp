/*
 * Builds a summary screen over the whole window: two player names, a title, a panel with picture
 * and text, and a row of three buttons. screenFor turns the type into a small record of picture,
 * text, caption and resign state, and initWithType lays out the screen from it. addButton ties
 * each button to the address of one of the layer's action members, so a tap runs what that member
 * holds at that moment. While visible, the layer claims the touches that reach it.
 */
#include "screen/CustomSummaryLayer.h"

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/TextFormat.h"
#include "core/Director.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "screen/GameScene.h"
#include "screen/ScreenArt.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TouchPriority.h"

namespace {

constexpr const char* kTitleFont = "bitmapfont_pusab_40.fnt";
constexpr float kMaxNameWidth = 100;
constexpr float kShortScreenDrop = 52;
constexpr std::uint8_t kShadowOpacity = 102;

bool tallScreen() {
    // A window exactly 416 high still counts as short.
    return stage::Director::sharedDirector()->getWinSize().height > 416.0f;
}

std::string localized(const std::string& key) {
    return ScreenArt::validUtf8(TOVIBridgeCpp::getLocalizationOverrideFor(key));
}

// Tall-screen heights; the short screen has everything 52 points lower.
float y(float tall) {
    // For example, the button row asks for 96 and gets 96 - 52 = 44 on a short screen.
    return tallScreen() ? tall : tall - kShortScreenDrop;
}

StyledLabelTTF* label(const std::string& text, StyleRole role) {
    // The result can be null, so each caller tests it before use and goes on without that text or
    // button.
    StyledLabelTTF* l = StyledLabelTTF::labelWithString(text, Styles::fontStyle(role));
    if (l && l->getTextShadow()) l->getTextShadow()->setOpacity(kShadowOpacity);
    return l;
}

std::string initialOf(const std::string& name) {
    const std::string first = ScreenArt::firstCharacter(name);
    // An empty name still gets a mark in its place in the header.
    return first.empty() ? std::string("?") : first;
}

}  // namespace

// Picture 0 means no picture and a null text key means no text; initWithType tests for both. The
// caption key must be set in every row, since it is turned into a string without a test. Resign is
// off in exactly the rows captioned to play again.
CustomSummaryLayer::Screen CustomSummaryLayer::screenFor(int type) {
    switch (type) {
        case CustomSummaryPhraseSent:
            return {1, "CustomPhraseSent", "FinishedBtnUpper", true};
        case CustomSummaryPhraseFromOpponent:
            return {2, "CustomPhraseSentFromOpponent", "PlayBtnUpper", true};
        case CustomSummaryCorrectGuess:
            return {2, "CustomCorrectGuess", "PlayAgainUpper", false};
        case CustomSummaryIncorrectGuess:
            return {1, "CustomIncorrectGuess", "PlayAgainUpper", false};
        case CustomSummaryWatchOpponentGuess:
            return {1, "CustomWatchOpponentGuess", "PlayBtnUpper", true};
        case CustomSummaryOpponentGuessCorrect:
            return {2, "OpponentGuessCorrect", "FinishedBtnUpper", true};
        case CustomSummaryOpponentGuessIncorrect:
            return {1, "OpponentGuessIncorrect", "FinishedBtnUpper", true};
        case CustomSummaryTheirMove:
            return {1, "CustomTheirMove", "FinishedBtnUpper", true};
        case CustomSummaryGameOver:
            return {2, "CustomGameOver", "PlayAgainUpper", false};
        default:
            return {0, nullptr, "FinishedBtnUpper", true};
    }
}

CustomSummaryLayer* CustomSummaryLayer::layerWithType(int type, const std::string& playerName,
                                                      const std::string& opponentName,
                                                      const std::string& answer) {
    return stage::createWithInit<CustomSummaryLayer>(&CustomSummaryLayer::initWithType, type,
                                                     playerName, opponentName, answer);
}

bool CustomSummaryLayer::initWithType(int type, const std::string& playerName,
                                      const std::string& opponentName, const std::string& answer) {
    if (!stage::Layer::init()) return false;
    type_ = type;
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    setContentSize(win);
    const float mid = win.width / 2;
    const Screen screen = screenFor(type);
    // An unknown type is not a failure: the default row has neither picture nor text, but the
    // names, title, panel and buttons are still built, so the player has a way on.
    if (type < CustomSummaryPhraseSent || type > CustomSummaryGameOver)
        stage::log("CustomSummaryLayer: no screen %d; only its button is shown", type);

    stage::Sprite* background = ScreenArt::sprite("gameboard_bg.png");
    background->setAnchorPoint(stage::Point(0, 0));
    // Anchored at its bottom left corner, the background moves down by 152 on a short screen, not
    // by the 52 that y applies to the rest.
    background->setPosition(0, tallScreen() ? 0.0f : -152.0f);
    addChild(background, -1);

    // The two players, as the score header names them.
    stage::Node* players = stage::Node::create();
    // The header's parts are placed relative to this node, so the names at -96 and 96 lie evenly
    // about the window's middle.
    players->setPosition(mid, y(420));
    players->addChild(ScreenArt::sprite("round_header_bg.png"), -1);
    // Holds references to the caller's strings, not copies, which is enough as the array is used
    // only within this call.
    const struct {
        const std::string& name;
        float x;
    } sides[] = {{playerName, -96}, {opponentName, 96}};
    for (const auto& side : sides) {
        if (StyledLabelTTF* name = label(ScreenArt::validUtf8(side.name), StyleRole::SummaryName)) {
            name->setPosition(side.x, -26);
            // The names' centres are 192 apart, so two names of the full 100 still leave 92
            // between them.
            ScreenArt::fitWidth(name, kMaxNameWidth);
            players->addChild(name, 1);
        }
        if (StyledLabelTTF* initial = label(initialOf(side.name), StyleRole::SummaryInitial)) {
            initial->setPosition(side.x, 5);
            players->addChild(initial, 1);
        }
    }
    addChild(players, 1, kPlayersTag);

    if (stage::LabelBMFont* title =
            stage::LabelBMFont::create(localized("CustomPhrase"), kTitleFont)) {
        title->setPosition(mid, y(337));
        if (stage::Director::sharedDirector()->getContentScaleFactor() == 1.0f)
            title->setScale(0.5f);
        addChild(title, 2, kTitleTag);
    }
    stage::Node* panel = ScreenArt::mirrorImage("result_ugc_bg.png");
    panel->setPosition(mid, y(242));
    addChild(panel, 1, kPanelTag);

    // The x positions here are fixed, not taken from mid: 80 and 240 lie evenly about 160, the
    // middle of a window 320 wide. The first picture is mirrored.
    if (screen.picture == 1) {
        stage::Sprite* picture = ScreenArt::sprite("buster_customphrase_01.png");
        picture->setFlipX(true);
        picture->setPosition(80, y(192));
        addChild(picture, 3, kPictureTag);
    } else if (screen.picture == 2) {
        stage::Sprite* picture = ScreenArt::sprite("buster_customphrase_02.png");
        picture->setPosition(240, y(192));
        addChild(picture, 3, kPictureTag);
    }
    if (screen.textKey) {
        std::string text = localized(screen.textKey);
        // A host text used as a format, filled with the other player's phrase.
        if (type == CustomSummaryWatchOpponentGuess)
            text = ScreenArt::validUtf8(TextFormat::format(text, {ScreenArt::validUtf8(answer)}));
        // The text goes above the panel, at z-order 2 over 1, and below the pictures at 3.
        if (StyledLabelTTF* shown = label(text, StyleRole::CustomSummaryText)) {
            shown->setPosition(mid, y(265));
            addChild(shown, 2, kTextTag);
        }
    }

    const float row = y(96);
    // The address of the action is passed, not its present value, so actions may be set or changed
    // after the screen is built.
    stage::ControlButton* resign =
        addButton(stage::Scale9Sprite::createWithSpriteFrameName("header_button_resign_up.png"),
                  stage::Scale9Sprite::createWithSpriteFrameName("header_button_resign_down.png"),
                  "", mid - 100, kResignTag, &resignAction_);
    // addButton returns null when the picture or title is lacking, so the state is set only on a
    // button that exists.
    if (resign) resign->setEnabled(screen.resignEnabled);
    addButton(stage::Scale9Sprite::createWithSpriteFrameName("round_footer_button_up.png"),
              stage::Scale9Sprite::createWithSpriteFrameName("round_footer_button_down.png"),
              localized(screen.captionKey), mid, kMainButtonTag, &mainAction_);
    addButton(stage::Scale9Sprite::createWithSpriteFrameName("header_button_gift_up.png"),
              stage::Scale9Sprite::createWithSpriteFrameName("header_button_gift_down.png"), "",
              mid + 100, kGiftTag, &giftAction_);
    // The two outer buttons have pictures only, so their captions are separate labels 34 below the
    // row: at 96 - 34 = 62 on a tall screen and 10 on a short one.
    for (const auto& caption : {std::make_pair("ResignBtnUpper", mid - 100.0f),
                                std::make_pair("SendGiftBtnUpper", mid + 100.0f)}) {
        if (StyledLabelTTF* text =
                label(localized(caption.first), StyleRole::SummaryButtonCaption)) {
            text->setPosition(caption.second, row - 34);
            addChild(text, 2);
        }
    }
    // addButton leaves its buttons at height 0, and this lifts them to the row. A button that
    // could not be made is passed over.
    for (int tag : {kResignTag, kMainButtonTag, kGiftTag}) {
        if (stage::Node* button = getChildByTag(tag)) button->setPositionY(row);
    }
    setTouchEnabled(true);
    return true;
}

// action must point to a member of this layer, because the handler reads it at each tap for as
// long as the button lives. Returns null, with nothing added, if the up picture, the title or the
// button is lacking; without a down picture the button just gets no pressed look of its own.
stage::ControlButton* CustomSummaryLayer::addButton(stage::Scale9Sprite* up,
                                                    stage::Scale9Sprite* down,
                                                    const std::string& caption, float x, int tag,
                                                    std::function<void()>* action) {
    if (!up) {
        stage::log("CustomSummaryLayer: no picture for button %d", tag);
        return nullptr;
    }
    StyledLabelTTF* title = label(caption, StyleRole::MainButton);
    if (!title) return nullptr;
    ReflectionControlButton* button = ReflectionControlButton::create(title, up);
    if (!button) return nullptr;
    if (down) button->setBackgroundSpriteForState(down, stage::kControlStateHighlighted);
    button->setAdjustBackgroundImage(false);
    button->setZoomOnTouchDown(false);
    button->setTitleColorForState(stage::Color3B{255, 255, 255}, stage::kControlStateNormal);
    button->setTouchPriority(TouchPriority::SummaryButton);
    button->setPosition(x, 0);
    button->addHandlerForControlEvents(
        [this, action](stage::Control*, unsigned int) {
            // The action may take this summary off the scene.
            stage::RefPtr<CustomSummaryLayer> keep(this);
            // A tap with no action set does nothing.
            if (*action) {
                // Runs a copy, since the action may replace or clear the member it was called
                // from, which would destroy the function while it is running.
                std::function<void()> run = *action;
                run();
            }
        },
        stage::kControlEventTouchUpInside);
    addChild(button, 4, tag);
    return button;
}

// Looked up by tag at each call, so it gives null if the button was never made or has been
// removed. The other getters work the same way.
stage::ControlButton* CustomSummaryLayer::getMainButton() const {
    return dynamic_cast<stage::ControlButton*>(getChildByTag(kMainButtonTag));
}

stage::ControlButton* CustomSummaryLayer::getResignButton() const {
    return dynamic_cast<stage::ControlButton*>(getChildByTag(kResignTag));
}

stage::ControlButton* CustomSummaryLayer::getGiftButton() const {
    return dynamic_cast<stage::ControlButton*>(getChildByTag(kGiftTag));
}

StyledLabelTTF* CustomSummaryLayer::getText() const {
    return dynamic_cast<StyledLabelTTF*>(getChildByTag(kTextTag));
}

bool CustomSummaryLayer::onTouchBegan(stage::Touch*) {
    // A hidden summary refuses the touch, leaving it to whatever lies beneath; a visible one
    // claims it and does nothing more with it here.
    return isVisible();
}

void CustomSummaryLayer::registerWithTouchDispatcher() {
    // Priority and swallowing are set first so that they are in place when the base class
    // registers the layer. Swallowing keeps a claimed touch from reaching the targets that come
    // after this one.
    touchPriority_ = TouchPriority::SummaryLayer;
    swallowsTouches_ = true;
    Layer::registerWithTouchDispatcher();
}
