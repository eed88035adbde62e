#pragma once

#include <string>

#include "core/Control.h"
#include "core/Layer.h"
#include "core/Sprite.h"

class StyledLabelTTF;

// The summary's top strip: both players' pictures and names. A default
// picture carries the player's initial; a loaded photo stands alone.
class PlayersInfoLayer : public stage::Layer {
public:
    static constexpr float kNameWidth = 100;

    static PlayersInfoLayer* node();
    static PlayersInfoLayer* create() { return node(); }
    ~PlayersInfoLayer() override;
    bool init() override;

    // The name, shrunk to at most kNameWidth points.
    void setPlayerName(const std::string& name);
    void setOpponentName(const std::string& name);
    void setPlayerInitial(const std::string& initial);
    void setOpponentInitial(const std::string& initial);

    stage::Sprite* getPlayersBGImg() const { return playersBGImg_; }
    void setPlayersBGImg(stage::Sprite* s) { stage::assignRetained(playersBGImg_, s); }
    stage::Node* getCurrentPlayerImg() const { return currentPlayerImg_; }
    void setCurrentPlayerImg(stage::Node* n) { stage::assignRetained(currentPlayerImg_, n); }
    StyledLabelTTF* getCurrentPlayerNameFirstLetterLabel() const { return playerInitial_; }
    void setCurrentPlayerNameFirstLetterLabel(StyledLabelTTF* l);
    StyledLabelTTF* getCurrentPlayerNameLabel() const { return playerName_; }
    void setCurrentPlayerNameLabel(StyledLabelTTF* l);
    stage::Node* getOpponentImg() const { return opponentImg_; }
    void setOpponentImg(stage::Node* n) { stage::assignRetained(opponentImg_, n); }
    StyledLabelTTF* getOpponentNameLabel() const { return opponentName_; }
    void setOpponentNameLabel(StyledLabelTTF* l);
    StyledLabelTTF* getOpponentNameFirstLetterLabel() const { return opponentInitial_; }
    void setOpponentNameFirstLetterLabel(StyledLabelTTF* l);

private:
    // Adds the picture at `at`, its initial 3 points lower; a default picture
    // at 1.5 with the initial shown, a photo at 0.5 without.
    void placePicture(stage::Node* picture, const stage::Point& at, StyledLabelTTF* initial);

    stage::Sprite* playersBGImg_ = nullptr;
    stage::Node* currentPlayerImg_ = nullptr;
    StyledLabelTTF* playerInitial_ = nullptr;
    StyledLabelTTF* playerName_ = nullptr;
    stage::Node* opponentImg_ = nullptr;
    StyledLabelTTF* opponentName_ = nullptr;
    StyledLabelTTF* opponentInitial_ = nullptr;
};
