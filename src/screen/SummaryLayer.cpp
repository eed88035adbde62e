/*
 * Builds the summary screen that lies over the board: a background and one menu column holding the
 * player info, the round scores and the action buttons. Construction makes the three sub-layers
 * first, then writes the turn text, then stacks and shifts the column, because the turn label
 * belongs to the round summary and not to this layer. Later calls either rewrite that label from
 * the game's state or pass score changes on to the round summary. Those later calls do nothing
 * while the round summary is absent.
 */
#include "screen/SummaryLayer.h"

#include "bridge/TOVIBridgeCpp.h"
#include "content/TextFormat.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "records/GameData.h"
#include "records/Scoreboard.h"
#include "screen/ActionLayer.h"
#include "screen/PlayersInfoLayer.h"
#include "screen/RoundSummaryLayer.h"
#include "screen/ScreenArt.h"
#include "ui/TouchPriority.h"

namespace {

const stage::Point kMenuAt(160, 223);
constexpr float kMenuPadding = 1;
constexpr float kShortBackgroundY = -152;
constexpr float kTurnLabelDrop = 3;
constexpr float kTallPlayersLift = 88;
constexpr float kTallRoundsLift = 50;
constexpr float kTallActionsLift = 20;

GameController* gc() {
    return GameController::sharedGame();
}

bool tallScreen() {
    // The comparison is strict, so a window exactly 416 high still gets the short layout.
    return stage::Director::sharedDirector()->getWinSize().height > 416.0f;
}

std::string localized(const std::string& key) {
    return TOVIBridgeCpp::getLocalizationOverrideFor(key);
}

// A host text with one name in it; the text is only ever a format of ours.
std::string withName(const std::string& key, const std::string& name) {
    return TextFormat::format(localized(key), {name});
}

void lift(stage::Node* node, float by) {
    if (node) node->setPosition(node->getPosition() + stage::Point(0, by));
}

}  // namespace

SummaryLayer* SummaryLayer::node() {
    return stage::createWithInit<SummaryLayer>(&SummaryLayer::init);
}

SummaryLayer::~SummaryLayer() {
    stage::safeRelease(playersInfoLayer_);
    stage::safeRelease(mainMenu_);
    stage::safeRelease(roundSummaryLayer_);
    stage::safeRelease(actionLayer_);
}

// The layer keeps its own reference beside the menu's child reference; the destructor gives it up.
void SummaryLayer::setPlayersInfoLayer(PlayersInfoLayer* layer) {
    stage::assignRetained(playersInfoLayer_, layer);
}

void SummaryLayer::setRoundSummaryLayer(RoundSummaryLayer* layer) {
    stage::assignRetained(roundSummaryLayer_, layer);
}

void SummaryLayer::setActionLayer(ActionLayer* layer) {
    stage::assignRetained(actionLayer_, layer);
}

bool SummaryLayer::init() {
    if (!stage::Layer::init()) return false;
    const bool tall = tallScreen();
    stage::Sprite* background = ScreenArt::sprite("gameboard_bg.png");
    background->setAnchorPoint(stage::Point(0, 0));
    // The anchor is the bottom left corner, so on a short screen the lowest 152 units of the
    // picture fall below the window.
    background->setPosition(0, tall ? 0.0f : kShortBackgroundY);
    addChild(background, -1);

    setPlayersInfoLayer(PlayersInfoLayer::node());
    setRoundSummaryLayer(
        RoundSummaryLayer::RoundSummaryLayerWithNumOfRounds(GameData::getMaxRounds()));
    setActionLayer(ActionLayer::node());
    if (!playersInfoLayer_ || !roundSummaryLayer_ || !actionLayer_) return false;

    // Must come after the round summary is set: without it there is no label and the call returns
    // with nothing written.
    updateTurnText(TOVIBridgeCpp::isUsersTurn(static_cast<long long>(gc()->getCurrentGameId())));

    // An empty item in the column: its height of 1 and the extra padding of 1 push the action
    // buttons further from the round scores.
    stage::Node* gap = stage::Node::create();
    gap->setContentSize(stage::Size(0, 1));
    setMainMenu(stage::Menu::create());
    mainMenu_->addChild(playersInfoLayer_, 0, kPlayersInfoTag);
    mainMenu_->addChild(roundSummaryLayer_, 0, kRoundSummaryTag);
    mainMenu_->addChild(gap, 0);
    mainMenu_->addChild(actionLayer_, 0, kActionLayerTag);
    mainMenu_->alignItemsVerticallyWithPadding(kMenuPadding);
    mainMenu_->setPosition(kMenuAt);
    addChild(mainMenu_, 0, kMainMenuTag);
    lift(getWhosTurnLabel(), -kTurnLabelDrop);
    // Aligning the menu sets its items' positions, so these shifts have to follow it or they would
    // be lost. The unequal lifts also spread the column: players move 38 further than rounds,
    // rounds 30 further than actions.
    if (tall) {
        lift(playersInfoLayer_, kTallPlayersLift);
        lift(roundSummaryLayer_, kTallRoundsLift);
        lift(actionLayer_, kTallActionsLift);
    }

    // Over the board: every touch is the summary's unless a button takes it.
    setTouchPriority(TouchPriority::SummaryLayer);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void SummaryLayer::registerWithTouchDispatcher() {
    stage::Layer::registerWithTouchDispatcher();
}

// Refusing touches while hidden lets them go on to whatever lies below.
bool SummaryLayer::onTouchBegan(stage::Touch* touch) {
    return touch && isVisible();
}

void SummaryLayer::onExit() {
    // The pulse repeats forever and would not end by itself.
    if (stage::LabelBMFont* label = getWhosTurnLabel()) label->stopAllActions();
    stage::Layer::onExit();
}

stage::LabelBMFont* SummaryLayer::getWhosTurnLabel() const {
    return roundSummaryLayer_ ? roundSummaryLayer_->getWhosTurnLabel() : nullptr;
}

void SummaryLayer::updateTurnText(bool usersTurn) {
    stage::LabelBMFont* label = getWhosTurnLabel();
    if (!label) return;
    GameController* c = gc();
    const long long gameId = static_cast<long long>(c->getCurrentGameId());
    const std::string opponent = c->getInTutorial()
                                     ? localized("Computer")
                                     : TOVIBridgeCpp::getOpponentDisplayNameForGame(gameId);
    std::string text;
    // Once the game has ended, usersTurn no longer matters.
    if (c->getGameEnded()) {
        const long long resigned = TOVIBridgeCpp::resignedUserInGame(gameId);
        Scoreboard* board = c->getScoreboard();
        const int mine = board ? board->getCurrentUserPointTotal() : 0;
        const int theirs = board ? board->getOpponentPointTotal() : 0;
        // A resignation decides the text only before the last round number; from there on the
        // points do. With a missing scoreboard both totals are 0, which reads as a draw.
        if (c->getCurrentRound() < static_cast<unsigned int>(GameData::getMaxRounds()) &&
            resigned > 0) {
            text = resigned != TOVIBridgeCpp::getCurrentUserId() ? withName("XResigned", opponent)
                                                                 : localized("YouResigned");
        } else if (theirs < mine) {
            text = localized("YouWon");
        } else if (mine < theirs) {
            text = withName("XWon", opponent);
        } else {
            text = localized("DrawGame");
        }
    } else if (usersTurn) {
        text = localized("ItsYourTurn");
    } else {
        text = withName("ItsPlayerNameTurn", opponent);
    }
    label->setString(ScreenArt::validUtf8(text));

    float scale = stage::Director::sharedDirector()->getContentScaleFactor() == 1.0f ? 0.5f : 1.0f;
    const float width = label->getContentSize().width;
    // The content width ignores the label's current scale, so repeated calls don't compound. If
    // the limit were 200, a text 500 wide at 0.5 would take 250 and be scaled to 200 / 500 = 0.4.
    if (width * scale > kTurnLabelMaxWidth) scale = kTurnLabelMaxWidth / width;
    turnLabelScale_ = scale;
    // The old pulse has to stop first, or two would fight over the scale; setting the scale then
    // resets a label caught in mid-pulse.
    label->stopAllActions();
    label->setScale(scale);
    label->runAction(stage::RepeatForever::create(
        stage::Sequence::create(stage::ScaleTo::create(kPulseSeconds, kPulseScale * scale),
                                stage::ScaleTo::create(kPulseSeconds, scale))));
}

void SummaryLayer::updateRoundScores(stage::Array* rounds) {
    if (roundSummaryLayer_) roundSummaryLayer_->updateRoundScores(rounds);
}

void SummaryLayer::zeroOutCurrentRoundScore(bool opponentSide) {
    if (roundSummaryLayer_) roundSummaryLayer_->zeroOutCurrentRoundScore(opponentSide);
}

// With zeroOpponent set, the opponent's score for the round is cleared after the progress step.
void SummaryLayer::progressCurrentRoundScore(bool zeroOpponent) {
    if (!roundSummaryLayer_) return;
    roundSummaryLayer_->progressCurrentRoundScore();
    if (zeroOpponent) roundSummaryLayer_->zeroOutCurrentRoundScore(true);
}

void SummaryLayer::progressDownCurrentRoundScore() {
    if (roundSummaryLayer_) roundSummaryLayer_->progressDownCurrentRoundScore();
}
