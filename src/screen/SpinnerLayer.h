/*
 * Declares the wheel layer that a SpinnerController works through the SpinnerView interface. The
 * controller obtains its strip from it and can have it show the finished state or a bonus; the
 * layer handles touches and strip notifications itself and asks the controller for values and
 * prizes. Two flags describe a spin: both false while waiting, isSpinning_ during it,
 * finishedSpinning_ once the result stands.
 */
#pragma once

#include <array>

#include "core/Layer.h"
#include "game/SpinnerController.h"
#include "ui/TouchPriority.h"

namespace stage {
class ControlButton;
class ParticleSystem;
class Sprite;
class Control;
}  // namespace stage
class SpinnerTableLayer;
class StyledLabelTTF;

// The wheel on screen: the strip behind its cover, the clicker flaps, the
// particles, the fast-forward button and the bonus busters' pictures. The
// game scene makes one for every spin and removes it afterwards.
class SpinnerLayer : public stage::Layer, public SpinnerView {
public:
    static constexpr int kTouchPriority = TouchPriority::SpinnerLayer;
    static constexpr int kFlickSound = 54;
    // Tags of the children, for the screens' tests.
    static constexpr int kStripTag = 1;
    static constexpr int kCoverTag = 2;
    static constexpr int kLeftFlapTag = 3;
    static constexpr int kRightFlapTag = 4;
    static constexpr int kFastForwardStageTag = 5;
    static constexpr int kFastForwardButtonTag = 6;
    static constexpr int kBusterPictureTag = 7;
    static constexpr int kSpinsLeftTag = 8;
    static constexpr int kFreeSpinTotalTag = 9;
    static constexpr int kFirstCardTag = 20;  // four cards: 20 to 23
    static constexpr int kRewardTag = 30;

    static SpinnerLayer* node();
    ~SpinnerLayer() override;
    bool init() override;

    // --- SpinnerView ---
    stage::Node* getViewNode() override { return this; }
    // Called while init is still creating the controller, so an implementation must not count on
    // controller_ or on the children.
    SpinnerStrip* createStrip(SpinnerTableLayerProtocol* delegate,
                              const stage::Size& size) override;
    // Makes the layer accept touches again for another spin; the fast-forward art and particles
    // are left alone.
    void clearSpinFlags() override;
    void showFinishedValue() override;
    void updateFreeSpinValues() override;
    void loadFreeSpinsBuster() override;
    void loadHighRollerBuster() override;
    void loadPickABuster() override;

    // Gives 0 while there is no controller.
    int getHighestValue() const;
    void startedSpinning();
    // `object` holds the strip's speed as text.
    void flickPointer(stage::Ref* object);
    // Meant for a running spin only; onTouchEnded checks that before calling.
    void skipAheadSpinner();
    void pickedABuster(stage::Control* card);

    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    // Empty on purpose: a touch taken away by the system must not skip the spin as a release does.
    void onTouchCancelled(stage::Touch*) override {}
    void onEnter() override;
    void onExit() override;

    // The pointers returned from here on are borrowed; a caller that may outlive the layer has to
    // retain them.
    SpinnerController* getTableController() const { return controller_; }
    SpinnerTableLayer* getStrip() const { return strip_; }
    bool getIsSpinning() const { return isSpinning_; }
    bool getFinishedSpinning() const { return finishedSpinning_; }
    bool getPickedBuster() const { return pickedBuster_; }
    stage::Node* getLeftFlap() const { return leftFlap_; }
    stage::Node* getRightFlap() const { return rightFlap_; }
    stage::Node* getFastForwardButton() const { return fastForwardButton_; }
    stage::Node* getFastForwardStage() const { return fastForwardStage_; }
    stage::ParticleSystem* getSparkle() const { return sparkle_; }
    stage::ParticleSystem* getStarExplosion() const { return starExplosion_; }

    SpinnerLayer() = default;

private:
    void reloadBusterSheet();
    void observe();

    SpinnerController* controller_ = nullptr;         // retained
    SpinnerTableLayer* strip_ = nullptr;              // child, made by createStrip
    stage::ParticleSystem* sparkle_ = nullptr;        // retained
    stage::ParticleSystem* starExplosion_ = nullptr;  // retained
    stage::Node* leftFlap_ = nullptr;                 // children from here on
    stage::Node* rightFlap_ = nullptr;
    stage::Node* fastForwardStage_ = nullptr;
    stage::Node* fastForwardButton_ = nullptr;
    // Both labels stay null unless the free-spins buster is loaded.
    StyledLabelTTF* spinsLeftLabel_ = nullptr;
    StyledLabelTTF* freeSpinTotalLabel_ = nullptr;
    stage::Node* cover_ = nullptr;
    bool isSpinning_ = false;
    bool finishedSpinning_ = false;
    // Set by the first card picked, and cleared only when new cards are dealt.
    bool pickedBuster_ = false;
};
