#pragma once

#include <functional>
#include <string>

#include "core/Control.h"
#include "core/Layer.h"
#include "core/Sprite.h"

class ReflectionControlButton;

// The summary's row of buttons: Resign, the main button and Send Gift, with
// captions under the two small ones. The main button's caption, pictures and
// action are set by why the summary is shown.
class ActionLayer : public stage::Layer {
public:
    static constexpr float kButtonPadding = 40;
    // Tags: the button menu in the layer, the buttons in the menu.
    static constexpr int kMenuTag = 1;
    static constexpr int kResignTag = 1;
    static constexpr int kMainTag = 2;
    static constexpr int kGiftTag = 3;

    static ActionLayer* node();
    static ActionLayer* create() { return node(); }
    ~ActionLayer() override;
    bool init() override;

    // The caption in the normal and pressed states.
    void setMainCaption(const std::string& text);
    // Pictures of the main button, normal and pressed.
    void setMainPictures(const std::string& up, const std::string& down);
    void setMainAction(std::function<void()> action) { mainAction_ = std::move(action); }
    void setResignAction(std::function<void()> action) { resignAction_ = std::move(action); }
    void setGiftAction(std::function<void()> action) { giftAction_ = std::move(action); }

    stage::Node* getBgImg() const { return bgImg_; }
    void setBgImg(stage::Node* n) { stage::assignRetained(bgImg_, n); }
    stage::ControlButton* getResignButton() const { return resignButton_; }
    void setResignButton(stage::ControlButton* b) { stage::assignRetained(resignButton_, b); }
    ReflectionControlButton* getPlayButton() const { return playButton_; }
    void setPlayButton(ReflectionControlButton* b);
    stage::ControlButton* getHelpButton() const { return helpButton_; }
    void setHelpButton(stage::ControlButton* b) { stage::assignRetained(helpButton_, b); }
    stage::Menu* getMenu() const { return menu_; }

    void pressedResign();
    void pressedMain();
    void pressedGift();

private:
    stage::Node* bgImg_ = nullptr;
    stage::ControlButton* resignButton_ = nullptr;
    ReflectionControlButton* playButton_ = nullptr;
    stage::ControlButton* helpButton_ = nullptr;
    stage::Menu* menu_ = nullptr;  // child
    std::function<void()> mainAction_;
    std::function<void()> resignAction_;
    std::function<void()> giftAction_;
};
