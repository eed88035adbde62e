#pragma once

#include <functional>
#include <string>

#include "core/Control.h"
#include "core/Label.h"
#include "core/Layer.h"

class StyledLabelTTF;

// A summary screen of a custom-phrase game (a CustomSummaryScreenType): the
// two players, the "custom phrase" title on its panel, the mascot picture
// and the screen's text, and the row of Resign, the main button and Send
// Gift. It covers the board and takes every touch but its buttons'; what
// the buttons do is the scene's.
class CustomSummaryLayer : public stage::Layer {
public:
    // Tags of the parts.
    static constexpr int kTitleTag = 1;
    static constexpr int kPanelTag = 2;
    static constexpr int kPictureTag = 3;
    static constexpr int kTextTag = 4;
    static constexpr int kResignTag = 5;
    static constexpr int kMainButtonTag = 6;
    static constexpr int kGiftTag = 7;
    static constexpr int kPlayersTag = 8;

    // What a screen shows: the picture (1 or 2, 0 none), the text's key and
    // the main button's caption key.
    struct Screen {
        int picture;
        const char* textKey;
        const char* captionKey;
        bool resignEnabled;
    };
    // The screen of a type; an unknown type shows no picture and no text,
    // and the main button of screen 5.
    static Screen screenFor(int type);

    // `answer` fills the watch screen's text (the other player's phrase).
    static CustomSummaryLayer* layerWithType(int type, const std::string& playerName,
                                             const std::string& opponentName,
                                             const std::string& answer);
    bool initWithType(int type, const std::string& playerName, const std::string& opponentName,
                      const std::string& answer);

    int getType() const { return type_; }
    stage::ControlButton* getMainButton() const;
    stage::ControlButton* getResignButton() const;
    stage::ControlButton* getGiftButton() const;
    StyledLabelTTF* getText() const;
    // What the buttons do (none: nothing).
    void setMainAction(std::function<void()> action) { mainAction_ = std::move(action); }
    void setResignAction(std::function<void()> action) { resignAction_ = std::move(action); }
    void setGiftAction(std::function<void()> action) { giftAction_ = std::move(action); }

    bool onTouchBegan(stage::Touch* touch) override;
    void registerWithTouchDispatcher() override;

private:
    stage::ControlButton* addButton(stage::Scale9Sprite* up, stage::Scale9Sprite* down,
                                    const std::string& caption, float x, int tag,
                                    std::function<void()>* action);

    int type_ = -1;
    std::function<void()> mainAction_;
    std::function<void()> resignAction_;
    std::function<void()> giftAction_;
};
