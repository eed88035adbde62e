// The UI toolkit's nodes on the placeholder art: `screenshot --scene ui:toolkit`.
#include "DemoScenes.h"
#include "core/Stage.h"
#include "ui/HoverIndicator.h"
#include "ui/ReflectionControlButton.h"
#include "ui/ReflectionImageNode.h"
#include "ui/ReflectionScaleSprite.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

using stage::Point;

// Draw order comes from the z values given to addChild: background -1, bar 0, texts and button 1,
// arrow 2.
stage::Scene* toolkitScene() {
    stage::Scene* scene = stage::Scene::create();
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    scene->addChild(stage::LayerColor::create(stage::Color4B{34, 51, 107, 255}), -1);
    // Texts are placed down from the top edge, the bar, button and arrow up from the bottom, so
    // the gap between the groups changes with the design height. At 320 x 504 the title sits at
    // (160, 474) and the scores at x 80 and 240.
    const float w = win.width, top = win.height;

    struct Text {
        StyleRole role;
        const char* text;
        float x, y;
    };
    const Text texts[] = {
        {StyleRole::DialogTitle, "STYLED LABELS", w / 2, top - 30},
        {StyleRole::DialogText, "A dialog text wraps inside its box of 240 by 80 points.", w / 2,
         top - 110},
        {StyleRole::Slider, "SLIDE ALL THE WAY TO SOLVE", w / 2, top - 130},
        {StyleRole::PlayerScore, "1,250", w * 0.25f, top - 165},
        {StyleRole::OpponentScore, "980", w * 0.75f, top - 165},
        {StyleRole::WheelFont, "500", w / 2, top - 215},
    };
    // A label that can't be created is skipped, so the rest of the sheet still shows.
    for (const Text& t : texts) {
        if (StyledLabelTTF* label =
                StyledLabelTTF::labelWithString(t.text, Styles::fontStyle(t.role))) {
            label->setPosition(t.x, t.y);
            scene->addChild(label, 1);
        }
    }
    if (auto* price = StyledLabelTTFWithIcon::labelWithString(
            "2,500", Styles::iconStyle(StyleRole::DialogPrice))) {
        // Centres the icon and text on the position set next, in line with the labels above.
        price->setAnchorPoint(Point(0.5f, 0.5f));
        price->setPosition(w / 2, top - 260);
        scene->addChild(price, 1);
    }
    if (auto* bar = ReflectionImageNode::createWithSpriteFrameName("subheader_bg_01.png")) {
        bar->setPosition(w / 2, 120);
        scene->addChild(bar, 0);
    }
    auto* title =
        StyledLabelTTF::labelWithString("PLAY", Styles::fontStyle(StyleRole::FooterButton));
    auto* background = ReflectionScaleSprite::createWithSpriteFrameName("lobby_sub_left_bg.png");
    // The button needs both parts; if either is null it is left out and the scene goes on without
    // it.
    if (title && background) {
        if (auto* button = ReflectionControlButton::create(title, background)) {
            button->setAdjustBackgroundImage(false);
            button->setTitleOffset(Point(0, 2));
            button->setPosition(w / 2, 60);
            scene->addChild(button, 1);
        }
    }
    if (auto* arrow = stage::Sprite::createWithSpriteFrameName("UIAtlas/arrow.png")) {
        auto* hover = HoverIndicator::createWithSprite(arrow, kHoverVertical);
        // Level with the button and 80 points right of its centre.
        hover->setPosition(w / 2 + 80, 60);
        scene->addChild(hover, 2);
    }
    return scene;
}

// Registers the builder while globals are initialised; the scene itself is built only when asked
// for, once the display and sheets are ready.
const bool registered = [] {
    demo::registerScene("ui:toolkit", toolkitScene);
    return true;
}();

}  // namespace
