/*
 * Lays out the lobby from top to bottom: background, heading, status lines, then one button per
 * table entry, placed according to how many lines came before. A press passes the entry's choice
 * number to the function given to create; the scene neither stores the choice nor leaves the
 * screen itself.
 */
#include "LobbyScene.h"

#include "Desktop.h"
#include "core/Control.h"
#include "core/Director.h"
#include "core/Label.h"
#include "core/Scale9Sprite.h"

namespace desktop {

namespace {

const char* kFont = "GothamRnd-Bold.ttf";
const char* kTextFont = "GothamNarrow-Medium.ttf";

struct Entry {
    int choice;
    const char* title;
};

const Entry kEntries[] = {
    {kLobbyNewGame, "NEW GAME"},
    {kLobbyResume, "RESUME"},
    {kLobbyCustomPhrase, "CUSTOM PHRASE CHALLENGE"},
    {kLobbyTutorial, "TUTORIAL"},
    {kLobbySwitchPlayer, "SWITCH PLAYER"},
};

}  // namespace

LobbyScene* LobbyScene::create(const std::string& title, const std::vector<std::string>& lines,
                               std::function<void(int)> chosen) {
    LobbyScene* scene = new LobbyScene();
    if (scene->initWithLines(title, lines, std::move(chosen))) {
        // The caller gets an autoreleased scene and must retain it, or hand it to something that
        // does, to keep it. A scene whose init failed was never autoreleased, so it is deleted
        // directly.
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool LobbyScene::initWithLines(const std::string& title, const std::vector<std::string>& lines,
                               std::function<void(int)> chosen) {
    if (!Scene::init()) return false;
    chosen_ = std::move(chosen);
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    addChild(stage::LayerColor::create(stage::Color4B{34, 51, 107, 255}), -1);

    stage::LabelTTF* heading = stage::LabelTTF::create(title, kFont, 26);
    heading->setPosition(win.width / 2, win.height - 40);
    addChild(heading);

    stage::Node* status = stage::Node::create();
    addChild(status, 0, kStatusTag);
    float y = win.height - 78;
    for (const std::string& line : lines) {
        stage::LabelTTF* label = stage::LabelTTF::create(line, kTextFont, 12);
        label->setAnchorPoint(stage::Point(0, 0.5f));
        label->setPosition(20, y);
        status->addChild(label);
        y -= 17;
    }

    // Buttons start 36 below the next free line position but never above 260. At height 416, three
    // lines leave y at 287, so the buttons sit at 251, 203, 155, 107 and 59; with two lines, 268
    // is capped to 260.
    float buttonY = std::min(y - 36, 260.0f);
    for (const Entry& e : kEntries) {
        stage::Scale9Sprite* up =
            stage::Scale9Sprite::createWithSpriteFrameName("menu_button_long_green_up.png");
        stage::LabelTTF* text = stage::LabelTTF::create(e.title, kFont, 15);
        // Without the green sprite frame the button is made from its title alone, so the lobby
        // stays usable when that art is missing.
        stage::ControlButton* button = up ? stage::ControlButton::create(text, up)
                                          : stage::ControlButton::create(e.title, kFont, 15);
        if (stage::Scale9Sprite* down =
                stage::Scale9Sprite::createWithSpriteFrameName("menu_button_long_green_down.png"))
            button->setBackgroundSpriteForState(down, stage::kControlStateHighlighted);
        button->setPreferredSize(stage::Size(260, 40));
        button->setPosition(win.width / 2, buttonY);
        const int choice = e.choice;
        button->addHandlerForControlEvents(
            [this, choice](stage::Control*, unsigned int) {
                if (chosen_) chosen_(choice);
            },
            stage::kControlEventTouchUpInside);
        // New game gets tag 9101 and switch player 9105, so renumbering LobbyChoice moves the tags
        // too.
        addChild(button, 1, kButtonTagBase + choice);
        buttonY -= 48;
    }
    return true;
}

}  // namespace desktop
