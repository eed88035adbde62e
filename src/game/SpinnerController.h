#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "base/Array.h"
#include "base/Ref.h"
#include "game/ProtoSpinnerBlock.h"
#include "game/SpinnerTableLayerProtocol.h"
#include "game/WheelBlockData.h"

namespace stage {
class Node;
}
class SpinnerController;

// What a bonus block started.
enum BonusBusterType : std::int32_t {
    BusterNone = 0,         // a normal spin
    BusterFreeSpins = 1,    // 2 or 3 free spins whose positive values add up
    BusterHighRoller = 2,   // one re-spin on the high-roller wheel
    BusterPickABuster = 3,  // one of four cards for 0 to 4000 points
};

// The wheel layer as its controller sees it. The layer is a screen class; it
// owns the controller and makes the strip for it.
class SpinnerView {
public:
    virtual ~SpinnerView() = default;
    // The layer as a node: the controller's delayed steps run as actions on
    // it, so removing the layer cancels them.
    virtual stage::Node* getViewNode() = 0;
    // A strip of `size` whose data source is `delegate`.
    virtual SpinnerStrip* createStrip(SpinnerTableLayerProtocol* delegate,
                                      const stage::Size& size) = 0;
    // Not spinning, not finished: a new flick may start.
    virtual void clearSpinFlags() = 0;
    virtual void showFinishedValue() = 0;
    virtual void updateFreeSpinValues() = 0;
    virtual void loadFreeSpinsBuster() = 0;
    virtual void loadHighRollerBuster() = 0;
    virtual void loadPickABuster() = 0;
};

// Turns the round's wheel into the strip's rows, answers the strip, and
// decides what a finished spin means for the match.
class SpinnerController : public stage::Ref, public SpinnerTableLayerProtocol {
public:
    static constexpr int kHighRollerRound = 99;
    static constexpr const char* kRowIdentifier = "TableBlockSimple";
    static constexpr const char* kFinishedSpinning = "FINISHED_SPINNING";
    // Sounds after landing.
    static constexpr int kSoundUpTo300 = 51;
    static constexpr int kSoundUpTo700 = 49;
    static constexpr int kSoundUpTo1000 = 39;
    static constexpr int kSoundHigh = 46;
    static constexpr int kSoundLoss = 48;
    // Shown values of the blocks that are not amounts.
    static constexpr int kShownBusted = -1;
    static constexpr int kShownLoseSpin = -2;
    static constexpr int kShownBonus = -4;

    static SpinnerController* controllerWithLayer(SpinnerView* layer);
    ~SpinnerController() override;
    bool initWithLayer(SpinnerView* layer);

    // Whether the current round's wheel (or the tutorial's) would show at
    // least one block; the scene puts up no empty wheel.
    static bool isWheelAvailable();

    // --- the strip's questions ---
    float widthForScrollBar() override { return 0; }
    RefreshBlock* refreshBlock() override { return nullptr; }
    float heightForRefreshArea() override { return 0; }
    void refreshRequest(ScrollableLayer*) override {}
    float heightForRow(SpinnerStrip* table, unsigned section, unsigned row) override;
    unsigned numberOfRowsInSection(SpinnerStrip* table, unsigned section) override;
    unsigned numberOfSections(SpinnerStrip*) override { return 1; }
    TableContent* blockForRow(SpinnerStrip* table, unsigned section, unsigned row) override;
    TableContent* borderForPath(SpinnerStrip*, unsigned, unsigned, BoxEdgePosition) override {
        return nullptr;
    }
    float heightForHorizontalBorder(SpinnerStrip*, unsigned, unsigned, BoxEdgePosition) override {
        return 0;
    }
    float widthForSideBorder(SpinnerStrip*, BoxEdgePosition) override { return 0; }
    float sideMargin(SpinnerStrip*, BoxEdgePosition) override { return 0; }
    float marginForPath(SpinnerStrip*, unsigned, BoxEdgePosition) override { return 0; }
    void willSelectRow(SpinnerStrip*, unsigned, unsigned, const stage::Point&) override {}
    void selectRowCanceled(SpinnerStrip*, unsigned, unsigned, const stage::Point&) override {}
    void didSelectRow(SpinnerStrip*, unsigned, unsigned, const stage::Point&) override {}
    void didSwipeRow(SpinnerStrip*, unsigned, unsigned, const stage::Point&) override {}

    // --- the wheel ---
    // The rows, in strip order (WheelBlockData).
    stage::Array* getWheelBlocks() const { return wheelBlocks_; }
    void buildWheelBlocks();
    // The wheel of the high-roller round without custom and bonus blocks;
    // false (rows unchanged) when that leaves nothing.
    bool buildHighRollerWheelBlocks();
    const std::string& getValueAssetCCString(int value);
    const std::string& getBlockColorAssetCCString(SpinnerBlockColor color);
    static bool areAssetsAvailableForCustomSpinnerBlock(ProtoSpinnerBlock* block);

    // --- a spin ends ---
    void finishedSpinning(stage::Ref* sender);
    void handleFinishSpinning(WheelBlockData* landed);
    void playAfterSpinSound(WheelBlockData* landed);
    bool isPromoOnScreen(WheelBlockData* landed) const;

    // --- called by the wheel layer ---
    void allowSpinnerTouch();
    // Hands back to the game scene after 1.5 s.
    void hideSpinner();
    void startBonusBuster();
    void loadFreeSpinsBuster();
    void loadHighRollerBuster();
    void loadPickABuster();
    // A card was picked: only the first counts. The prize, or -1 when ignored.
    int pickedABuster();

    SpinnerView* getDelegate() const { return delegate_; }
    void setDelegate(SpinnerView* d) { delegate_ = d; }
    SpinnerStrip* getTableLayer() const { return tableLayer_; }
    int getHighestValue() const { return highestValue_; }
    void setHighestValue(int v) { highestValue_ = v; }
    BonusBusterType getBonusBusterType() const { return bonusBusterType_; }
    void setBonusBusterType(BonusBusterType t) { bonusBusterType_ = t; }
    int getFreeSpins() const { return freeSpins_; }
    void setFreeSpins(int n) { freeSpins_ = n; }
    std::int64_t getFreeSpinsTotal() const { return freeSpinsTotal_; }
    void setFreeSpinsTotal(std::int64_t total) { freeSpinsTotal_ = total; }
    bool getPickedBuster() const { return pickedBuster_; }

private:
    // Runs `step` after `seconds` as an action on the wheel layer.
    void runAfterDelay(float seconds, std::function<void()> step);
    // The common ending: the value reaches the match, then the wheel goes.
    void reportValue(int value, ProtoSpinnerBlock* custom);
    WheelBlockData* addBlock(stage::Array* rows, ProtoSpinnerBlock* block, int shownValue);
    void blinkRow(int row);
    void raiseRow(int row);

    SpinnerView* delegate_ = nullptr;  // owns this controller
    SpinnerStrip* tableLayer_ = nullptr;
    stage::Node* stripNode_ = nullptr;  // retained: the strip lives as long as this
    stage::Array* wheelBlocks_ = nullptr;
    std::map<int, std::string> valueAssetMap_;
    std::map<int, std::string> blockColorAssetMap_;
    int highestValue_ = 0;
    BonusBusterType bonusBusterType_ = BusterNone;
    int freeSpins_ = 0;
    std::int64_t freeSpinsTotal_ = 0;
    bool pickedBuster_ = false;
    // One result per spin: set when a spin may end, cleared by its result.
    bool awaitingResult_ = true;
};
