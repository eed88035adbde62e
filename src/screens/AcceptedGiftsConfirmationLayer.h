#pragma once

#include "base/Dictionary.h"
#include "core/Layer.h"

class ReflectionControlButton;
class StyledLabelTTF;

// The prizes an opponent sent: up to three pictures with their counts,
// "and more" past three, and Collect. The game scene makes it once and
// refills it for every report.
class AcceptedGiftsConfirmationLayer : public stage::Layer {
public:
    static constexpr int kShownAtMost = 3;
    static constexpr int kPictureTag = 201;  // + i
    static constexpr int kCountTag = 301;    // + i
    static constexpr int kAndMoreTag = 401;
    static constexpr float kPictureY = 260;
    static constexpr float kCountY = 230;
    static constexpr float kAndMoreY = 170;
    static constexpr float kTitleY = 340;
    static constexpr float kMessageY = 275;
    static constexpr float kButtonX = 160;
    static constexpr float kButtonY = 160;
    static constexpr float kTitleShare = 0.8f;
    static constexpr int kCollectSound = 40;

    static AcceptedGiftsConfirmationLayer* node();
    bool init() override;

    // Prize id -> count received; shows them.
    void setPrizeIDs(stage::IntDictionary* prizes);
    void refreshAssets();
    void pressedCancel();

    virtual stage::IntDictionary* getShowingPrizes() const { return showingPrizes_.get(); }
    virtual void setShowingPrizes(stage::IntDictionary* prizes) { showingPrizes_ = prizes; }
    StyledLabelTTF* getTitleLabel() const { return title_; }
    StyledLabelTTF* getMessageLabel() const { return message_; }
    ReflectionControlButton* getCollectButton() const { return collect_; }
    // Where the i-th picture sits (i < 3).
    static float pictureX(int i);

    bool onTouchBegan(stage::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    AcceptedGiftsConfirmationLayer() = default;

private:
    stage::RefPtr<stage::IntDictionary> showingPrizes_;
    StyledLabelTTF* title_ = nullptr;             // child
    StyledLabelTTF* message_ = nullptr;           // child
    ReflectionControlButton* collect_ = nullptr;  // child
};
