#pragma once

#include <functional>
#include <string>

#include "core/Layer.h"

class ReflectionControlButton;
class StyledLabelTTF;

// The yes/no pop-up of the game: a title, a message and one or two buttons,
// with an optional action on confirmation; or its purchase variant (a
// picture, a message, a price with coin, Cancel and OK). It claims every
// touch while shown, so nothing under it can be touched. The scene that owns
// it shows it, pops it in and out and removes it.
class SimpleConfirmationLayer : public stage::Layer {
public:
    using Callback = std::function<void()>;

    // Where the dialog's parts sit, in window points (w is the window width).
    static constexpr float kBackgroundY = 250;
    static constexpr float kTitleY = 324;
    static constexpr float kTextY = 230;
    static constexpr float kButtonY = 176;
    static constexpr float kButtonOffset = 56;  // either side of w / 2 with two buttons
    static constexpr float kPurchaseNodeY = 330;
    static constexpr float kPurchaseTextY = 250;
    static constexpr float kPriceY = 235;
    // The message wraps in this box.
    static constexpr float kTextBoxWidth = 240;
    static constexpr float kTextBoxHeight = 80;
    // Host sounds of the buttons.
    static constexpr int kYesSound = 40;
    static constexpr int kCancelSound = 41;

    static constexpr const char* kBackground = "gifting_popup_bg.png";

    static SimpleConfirmationLayer* node();
    static SimpleConfirmationLayer* simpleConfirmationLayerWithTitleAndContent(
        const std::string& title, const std::string& text);
    static SimpleConfirmationLayer* simpleConfirmationLayerWithTitleAndContent(
        const std::string& title, const std::string& text, Callback callback);
    static SimpleConfirmationLayer* simpleConfirmationLayerWithTitleAndContent(
        const std::string& title, const std::string& text, Callback callback, bool twoButtons);
    // The purchase variant: `node` above the message, the cost with a coin
    // under it, Cancel and OK.
    static SimpleConfirmationLayer* simpleConfirmationLayerConfirmPurchase(stage::Node* node,
                                                                           const std::string& text,
                                                                           Callback callback,
                                                                           int cost);
    ~SimpleConfirmationLayer() override;

    bool init() override;
    virtual bool initAsConfirmPurchase(stage::Node* node, const std::string& text,
                                       Callback callback, int cost);

    // A two-button dialog gets its Cancel and OK; a one-button one is left.
    void tryUpdatingButtons();
    void pressedYes();
    void pressedCancel();

    virtual StyledLabelTTF* getTitleLabel() const { return titleLabel_; }
    virtual StyledLabelTTF* getDescriptionLabel() const { return descriptionLabel_; }
    virtual const Callback& getCallback() const { return callback_; }
    virtual void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual ReflectionControlButton* getYesButton() const { return yesButton_; }
    virtual ReflectionControlButton* getCancelButton() const { return cancelButton_; }
    // The dialog belongs to the store scene, else to the game scene.
    virtual bool getIsPrizesScene() const { return isPrizesScene_; }
    virtual void setIsPrizesScene(bool on) { isPrizesScene_ = on; }
    virtual bool getWithTwoButtons() const { return withTwoButtons_; }
    virtual void setWithTwoButtons(bool on) { withTwoButtons_ = on; }

    // Every touch is the dialog's.
    bool onTouchBegan(stage::Touch* touch) override;
    void registerWithTouchDispatcher() override;

    SimpleConfirmationLayer() = default;

private:
    bool initBase();
    ReflectionControlButton* makeButton(const std::string& titleKey, const std::string& up,
                                        const std::string& down, float x,
                                        void (SimpleConfirmationLayer::*action)());
    void restyleButton(ReflectionControlButton* button, const std::string& titleKey,
                       const std::string& up, const std::string& down);
    // Asks the owning scene to pop the dialog out.
    void dismissByScene();
    // Runs the call-back once, from a copy, with the dialog kept alive: the
    // call-back may replace this dialog or leave the scene.
    void runCallback();

    StyledLabelTTF* titleLabel_ = nullptr;        // child
    StyledLabelTTF* descriptionLabel_ = nullptr;  // child
    Callback callback_;
    ReflectionControlButton* yesButton_ = nullptr;     // child
    ReflectionControlButton* cancelButton_ = nullptr;  // child
    bool isPrizesScene_ = false;
    bool withTwoButtons_ = false;
    bool buttonsUpdated_ = false;
};
