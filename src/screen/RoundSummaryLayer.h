#pragma once

#include <cstdint>
#include <string>

#include "base/Array.h"
#include "core/Control.h"
#include "core/Label.h"
#include "core/Layer.h"
#include "core/ProgressTimer.h"
#include "core/Sprite.h"
#include "screen/LabelCount.h"

class CurrencyLayer;
class StyledLabelTTF;
class StyledLabelTTFWithIcon;

// The summary's round panel: a column of round scores and a total per
// player with check marks for won rounds, whose turn it is or who won, and
// the points meter that turns points into bonus coins. It only displays:
// scores are the scoreboard's, coins and points the host's.
class RoundSummaryLayer : public stage::Layer {
public:
    static constexpr float kCountSeconds = 1.5f;
    static constexpr float kFillSeconds = 1.5f;
    static constexpr int kSoundCount = 54;
    static constexpr int kSoundBurst = 42;
    static constexpr int kMarkZ = 2;

    static RoundSummaryLayer* RoundSummaryLayerWithNumOfRounds(int rounds);
    static RoundSummaryLayer* create(int rounds) {
        return RoundSummaryLayerWithNumOfRounds(rounds);
    }
    ~RoundSummaryLayer() override;
    bool initWithNumOfRounds(int rounds);

    // The list of Roundscore records, round 1 first. Hiding leaves the
    // current round's opponent score out ("???").
    void updateRoundScores(stage::Array* rounds) { updateRoundScores(rounds, false); }
    void updateRoundScores(stage::Array* rounds, bool hideCurrentOpponentScore);
    void markCurrentRoundWinner();
    // The current round's would-be points shown, then popped down to "0":
    // the opponent's side, or the player's when false.
    void zeroOutCurrentRoundScore(bool opponentSide = true);
    void zeroOutPoints(StyledLabelTTF* label);
    // The player's current-round score counts from its would-be points up to
    // the points (or down to 0) over kCountSeconds.
    void progressCurrentRoundScore();
    void progressDownCurrentRoundScore();
    void progress(float dt);

    // Points into coins: the meter moves once the game and the host agree.
    void updatePointMeterWithPercent(float percent);
    void animateCurrentPlayerPoints();
    void animatePointsBarFull();
    void updatePointsLeftLabel();
    void updateCurrentPlayerPointsClient();
    void updateCurrentPlayerPoints();
    void setCurrentPlayerCoins(std::int64_t coins);
    void updateCurrentPlayerCoins();
    // An empty 20 x 20 node.
    static stage::Node* createFillerNode();

    // The fill time to 100 when the bar is full, from a to 100 then 0 to p.
    static float fullBarFillSeconds(float from, float to);
    // The text of "XPtsUntilBonusCoins" for that many points left.
    static std::string pointsLeftText(std::int64_t pointsLeft);

    stage::Sprite* getBgImg() const { return bgImg_; }
    stage::Array* getCurrentPlayerRoundPoint() const { return playerRounds_; }
    stage::Array* getOpponentRoundPoint() const { return opponentRounds_; }
    stage::Menu* getCurrentPlayerMenu() const { return playerMenu_; }
    stage::Menu* getOpponentMenu() const { return opponentMenu_; }
    StyledLabelTTF* getCurrentPlayerTotalLabel() const { return playerTotal_; }
    StyledLabelTTF* getOpponentTotalLabel() const { return opponentTotal_; }
    stage::LabelBMFont* getWhosTurnLabel() const { return whosTurnLabel_; }
    stage::ProgressTimer* getPointMeter() const { return pointMeter_; }
    StyledLabelTTFWithIcon* getCurrentPlayerCoinsLabel() const { return coinsLabel_; }
    StyledLabelTTF* getPointsLeftLabel() const { return pointsLeftLabel_; }
    stage::Node* getCheckNode() const { return checkNode_; }
    bool getIsProgressive() const { return count_.running; }
    float getProgressiveTimer() const { return count_.timer; }
    float getProgressiveDuration() const { return count_.duration; }
    double getProgressiveBeginValue() const { return count_.begin; }
    double getProgressiveEndValue() const { return count_.end; }
    StyledLabelTTF* getProgressiveLabel() const { return count_.label; }

private:
    // Both columns' labels of the current round (none outside the table).
    StyledLabelTTF* currentRoundLabel(bool player) const;
    void placeMark(int round, int winner);
    void startCount(double begin, double end);
    void finishCount();
    CurrencyLayer* currencyBar() const;

    int rounds_ = 0;
    stage::Sprite* bgImg_ = nullptr;        // child
    stage::Array* playerRounds_ = nullptr;  // retained
    stage::Array* opponentRounds_ = nullptr;
    stage::Menu* playerMenu_ = nullptr;  // child
    stage::Menu* opponentMenu_ = nullptr;
    StyledLabelTTF* playerTotal_ = nullptr;
    StyledLabelTTF* opponentTotal_ = nullptr;
    stage::LabelBMFont* whosTurnLabel_ = nullptr;
    stage::ProgressTimer* pointMeter_ = nullptr;
    StyledLabelTTFWithIcon* coinsLabel_ = nullptr;
    StyledLabelTTF* pointsLeftLabel_ = nullptr;
    stage::Node* checkNode_ = nullptr;
    LabelCount count_;  // the current round's points
    std::int64_t shownCoins_ = -1;
    bool observing_ = false;
};
