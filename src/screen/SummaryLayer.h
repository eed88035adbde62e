#pragma once

#include "base/Array.h"
#include "core/Control.h"
#include "core/Label.h"
#include "core/Layer.h"

class ActionLayer;
class PlayersInfoLayer;
class RoundSummaryLayer;

// The round and game summary over the board: the players, the round panel
// and the buttons, stacked in one passive menu. It claims every touch at
// its own priority, so the board below is blocked while its buttons, which
// sit before it, keep theirs.
class SummaryLayer : public stage::Layer {
public:
    static constexpr float kTurnLabelMaxWidth = 240;
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr float kPulseScale = 1.1f;
    // Tags: the main menu in the summary, the three parts in the menu.
    static constexpr int kMainMenuTag = 1;
    static constexpr int kPlayersInfoTag = 1;
    static constexpr int kRoundSummaryTag = 2;
    static constexpr int kActionLayerTag = 3;

    static SummaryLayer* node();
    static SummaryLayer* create() { return node(); }
    ~SummaryLayer() override;
    bool init() override;

    // Whose turn it is, or who won; the label pulses about its resting scale.
    void updateTurnText(bool usersTurn);
    void updateRoundScores(stage::Array* rounds);
    // The opponent's current-round score popped to 0, or the player's.
    void zeroOutCurrentRoundScore(bool opponentSide);
    // The player's current-round score counts up; with the flag set the
    // opponent's would-be points pop to 0 as well.
    void progressCurrentRoundScore(bool zeroOpponent);
    void progressDownCurrentRoundScore();
    stage::LabelBMFont* getWhosTurnLabel() const;
    // The turn label's resting scale.
    float getTurnLabelScale() const { return turnLabelScale_; }

    PlayersInfoLayer* getPlayersInfoLayer() const { return playersInfoLayer_; }
    void setPlayersInfoLayer(PlayersInfoLayer* layer);
    stage::Menu* getMainMenu() const { return mainMenu_; }
    void setMainMenu(stage::Menu* menu) { stage::assignRetained(mainMenu_, menu); }
    RoundSummaryLayer* getRoundSummaryLayer() const { return roundSummaryLayer_; }
    void setRoundSummaryLayer(RoundSummaryLayer* layer);
    ActionLayer* getActionLayer() const { return actionLayer_; }
    void setActionLayer(ActionLayer* layer);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onExit() override;

private:
    PlayersInfoLayer* playersInfoLayer_ = nullptr;
    stage::Menu* mainMenu_ = nullptr;
    RoundSummaryLayer* roundSummaryLayer_ = nullptr;
    ActionLayer* actionLayer_ = nullptr;
    float turnLabelScale_ = 1;
};
