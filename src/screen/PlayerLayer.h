#pragma once

#include <cstdint>
#include <string>

#include "base/Array.h"
#include "core/Layer.h"
#include "screen/LabelCount.h"

namespace stage {
class Menu;
class Sprite;
}  // namespace stage
class StyledLabelTTF;

// The score header: both players' pictures, names and points of the round;
// a tap slides it down to the per-round scores with check marks and totals.
// Only displays: the scores are the scoreboard's, through the controller.
class PlayerLayer : public stage::Layer {
public:
    // Where the header rests, scores hidden or shown.
    static constexpr float kHiddenY = 75;
    static constexpr float kShownY = -82;

    static PlayerLayer* create();
    static PlayerLayer* node() { return create(); }
    bool init() override;
    ~PlayerLayer() override;

    // The initial a name shows: its first character once blanks are gone,
    // whole, upper-cased when it is an ASCII letter; "?" when there is none.
    static std::string initialOf(const std::string& name);

    virtual void setPlayerName(const std::string& name);
    virtual void setOpponentName(const std::string& name);
    virtual void setCurrentPlayerPoints(std::int64_t points);
    virtual void setOpponentPoints(std::int64_t points);
    // Adds and counts the side's label up to the new total over 0.5 s.
    virtual void increaseCurrentPlayerPoints(int points);
    virtual void increaseOpponentPlayerPoints(int points);
    void increaseOpponentPoints(int points) { increaseOpponentPlayerPoints(points); }
    void progressPlayerAmount(std::int64_t target, float seconds);
    void progressOpponentAmount(std::int64_t target, float seconds);
    // The count's per-frame step.
    void progress(float dt);

    // The scoreboard's rounds through the controller.
    void updateRoundScores();
    // The list of Roundscore records, round 1 first.
    virtual void updateRoundScores(stage::Array* roundScores);
    void setRoundNumber(int round) { roundNumber_ = round; }
    int getRoundNumber() const { return roundNumber_; }

    void toggleScoreDisplay();
    // The back button: true while sliding; false with the scores hidden;
    // otherwise slides them away and answers true.
    bool canDismissPlayerLayer();
    // Closes the round panel at once.
    virtual void forceHideScore();

    stage::Sprite* getTopHeader() const { return topHeader_; }
    StyledLabelTTF* getCurrentPlayerNameLabel() const { return playerName_; }
    StyledLabelTTF* getOpponentNameLabel() const { return opponentName_; }
    StyledLabelTTF* getCurrentPlayerNameFirstLetterLabel() const { return playerInitial_; }
    StyledLabelTTF* getOpponentNameFirstLetterLabel() const { return opponentInitial_; }
    StyledLabelTTF* getCurrentPlayerPointsLabel() const { return playerPoints_; }
    StyledLabelTTF* getOpponentPointsLabel() const { return opponentPoints_; }
    stage::Node* getCurrentPlayerPic() const { return playerPic_; }
    stage::Node* getCurrentOpponentPic() const { return opponentPic_; }
    StyledLabelTTF* getPlayerTotalLabel() const { return playerTotal_; }
    StyledLabelTTF* getOpponentTotalLabel() const { return opponentTotal_; }
    stage::Array* getPlayerRoundPointArray() const { return playerRounds_; }
    stage::Array* getOpponentRoundPointArray() const { return opponentRounds_; }
    stage::Node* getCheckNode() const { return checkNode_; }
    std::int64_t getCurrentPlayPoints() const { return currentPlayPoints_; }
    std::int64_t getOpponentPlayPoints() const { return opponentPlayPoints_; }
    bool getIsScrolling() const { return isScrolling_; }
    bool getScoresDisplayed() const { return scoresDisplayed_; }
    bool getIsProgressive() const { return count_.running; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;

private:
    void placePicture(stage::Node* picture, float x, StyledLabelTTF* initial);
    // One side's name and initial; the player's side or the opponent's.
    void setName(bool player, const std::string& name);
    // One side's new total, shown at once or counted up to.
    void changePoints(bool player, std::int64_t points, bool count);
    void progressAmount(bool player, std::int64_t target, float seconds);
    void restack(bool player);
    void finishedScrolling();
    void finishCount();

    stage::Sprite* topHeader_ = nullptr;  // child
    stage::Menu* playerMenu_ = nullptr;   // child of the header
    stage::Menu* opponentMenu_ = nullptr;
    StyledLabelTTF* playerName_ = nullptr;
    StyledLabelTTF* opponentName_ = nullptr;
    StyledLabelTTF* playerInitial_ = nullptr;
    StyledLabelTTF* opponentInitial_ = nullptr;
    StyledLabelTTF* playerPoints_ = nullptr;
    StyledLabelTTF* opponentPoints_ = nullptr;
    stage::Node* playerPic_ = nullptr;
    stage::Node* opponentPic_ = nullptr;
    stage::Menu* playerPointsMenu_ = nullptr;
    stage::Menu* opponentPointsMenu_ = nullptr;
    StyledLabelTTF* playerTotal_ = nullptr;
    StyledLabelTTF* opponentTotal_ = nullptr;
    stage::Array* playerRounds_ = nullptr;    // retained
    stage::Array* opponentRounds_ = nullptr;  // retained
    stage::Node* checkNode_ = nullptr;
    std::int64_t currentPlayPoints_ = 0;
    std::int64_t opponentPlayPoints_ = 0;
    std::int64_t prevCurrentPlayPoints_ = 0;
    std::int64_t prevOpponentPlayPoints_ = 0;
    bool isScrolling_ = false;
    bool scoresDisplayed_ = false;
    int roundNumber_ = 1;
    LabelCount count_;  // on one of the points labels
};
