/*
 * Builds a header sprite with both players' names, points and pictures and a panel of three rounds
 * with totals, and keeps it in step with the scores. A new total goes through changePoints, which
 * stores it, writes or counts the label, realigns the name block and refills the round panel from
 * the scoreboard. Both sides share one running count, so starting a count for one side ends the
 * other's. A touch on the header starts a slide, and isScrolling_ blocks a second one until the
 * move has ended.
 */
#include "screen/PlayerLayer.h"

#include <algorithm>

#include "bridge/TOVIBridgeCpp.h"
#include "content/TextFormat.h"
#include "core/Action.h"
#include "core/Control.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/GameScene.h"
#include "screen/PlayerPictures.h"
#include "screen/ScreenArt.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

constexpr float kNameWidth = 90;
constexpr float kSlideSeconds = 0.5f;
constexpr float kCountSeconds = 0.5f;
// The current round's scores stand out in this colour.
constexpr stage::Color3B kCurrentRound{255, 221, 51};
// For loaded photos; a default picture keeps scale 1.
constexpr float kPhotoScale = 0.32f;

GameController* gc() {
    return GameController::sharedGame();
}

using PlayerPictures::label;
using Points::saturatingAdd;
using Points::withCommas;

}  // namespace

PlayerLayer* PlayerLayer::create() {
    return stage::createWithInit<PlayerLayer>(&PlayerLayer::init);
}

// Only the two arrays are released here, because no parent node holds them. The other nodes are
// kept alive as children of the header or of this layer.
PlayerLayer::~PlayerLayer() {
    stage::safeRelease(playerRounds_);
    stage::safeRelease(opponentRounds_);
}

// Only the space character is dropped, so " bob" gives "B" through 'b' - 'a' + 'A'. A character of
// several bytes is returned as it is, without upper-casing.
std::string PlayerLayer::initialOf(const std::string& name) {
    std::string compact;
    for (char c : name) {
        if (c != ' ') compact += c;
    }
    std::string first = ScreenArt::firstCharacter(compact);
    if (first.empty()) return "?";
    if (first.size() == 1 && first[0] >= 'a' && first[0] <= 'z') first[0] = first[0] - 'a' + 'A';
    return first;
}

bool PlayerLayer::init() {
    if (!stage::Layer::init()) return false;
    setAnchorPoint(stage::Point(0.5f, 0.5f));
    const float w = stage::Director::sharedDirector()->getWinSize().width;

    topHeader_ = ScreenArt::sprite("subheader_score_bg.png");
    topHeader_->setAnchorPoint(stage::Point(0.5f, 0.5f));
    topHeader_->setPosition(0, kHiddenY);
    addChild(topHeader_, 0);

    playerInitial_ = label("?", StyleRole::ScoreInitial);
    opponentInitial_ = label("?", StyleRole::ScoreInitial);
    playerName_ = label("", StyleRole::ScoreName);
    opponentName_ = label("", StyleRole::ScoreName);
    playerPoints_ = label("0", StyleRole::ScorePoints);
    opponentPoints_ = label("0", StyleRole::ScorePoints);
    // One missing label fails init, so the steps below can use all six unchecked.
    for (StyledLabelTTF* l : {playerInitial_, opponentInitial_, playerName_, opponentName_,
                              playerPoints_, opponentPoints_}) {
        if (!l) return false;
    }
    playerInitial_->setPosition(25, 26);
    opponentInitial_->setPosition(296, 26);
    topHeader_->addChild(playerInitial_, 1000);
    topHeader_->addChild(opponentInitial_, 1000);

    const PlayerPictures::Pair pictures = PlayerPictures::forCurrentGame();
    playerPic_ = pictures.player;
    opponentPic_ = pictures.opponent;
    // The initials are placed first because fitting a picture also shows or hides its initial.
    // With no picture the initial simply stays visible. Initials lie at depth 1000, just above the
    // pictures at 999.
    placePicture(playerPic_, 25, playerInitial_);
    placePicture(opponentPic_, 296, opponentInitial_);

    for (bool player : {true, false}) {
        StyledLabelTTF* name = player ? playerName_ : opponentName_;
        StyledLabelTTF* points = player ? playerPoints_ : opponentPoints_;
        // The player's texts are anchored at their left edge and the opponent's at their right, so
        // longer ones grow towards the middle of the header.
        const stage::Point anchor(player ? 0.0f : 1.0f, 0.5f);
        name->setAnchorPoint(anchor);
        points->setAnchorPoint(anchor);
        stage::Menu* menu = stage::Menu::create(name, points);
        menu->setAnchorPoint(anchor);
        menu->setPosition(player ? 45.0f : 276.0f, 28);
        topHeader_->addChild(menu, 0);
        (player ? playerMenu_ : opponentMenu_) = menu;
        restack(player);
    }

    // The round panel: a column of rounds and total per player, captions
    // between them.
    setRoundNumber(1);
    stage::Array* rounds[2] = {stage::Array::create(), stage::Array::create()};
    for (int side = 0; side < 2; ++side) {
        const StyleRole role = side == 0 ? StyleRole::PlayerScore : StyleRole::OpponentScore;
        stage::Menu* column = stage::Menu::create();
        for (int r = 0; r < 3; ++r) {
            StyledLabelTTF* l = label("-", role);
            if (!l) return false;
            column->addChild(l);
            rounds[side]->addObject(l);
        }
        // The total is added after the alignment, so it keeps its fixed place at -60 and does not
        // shift the three round rows. The captions below follow the same order, which keeps their
        // rows level with the scores.
        column->alignItemsVertically();
        StyledLabelTTF* total =
            label("-", side == 0 ? StyleRole::PlayerTotal : StyleRole::OpponentTotal);
        if (!total) return false;
        total->setPosition(0, -60);
        column->addChild(total);
        // For a window 320 wide the columns stand at x 70 and 246, with the captions between them
        // at 158.
        column->setPosition(side == 0 ? w / 2 - 90 : w / 2 + 86, 140);
        topHeader_->addChild(column, 2);
        (side == 0 ? playerPointsMenu_ : opponentPointsMenu_) = column;
        (side == 0 ? playerTotal_ : opponentTotal_) = total;
    }
    // Retained because the arrays have no parent node; updateRoundScores later finds the row
    // labels through them.
    stage::assignRetained(playerRounds_, rounds[0]);
    stage::assignRetained(opponentRounds_, rounds[1]);
    stage::Menu* captions = stage::Menu::create();
    for (int r = 1; r <= 3; ++r) {
        captions->addChild(label(ScreenArt::validUtf8(TextFormat::format(
                                     TOVIBridgeCpp::getLocalizationOverrideFor("RoundX"), {r})),
                                 StyleRole::ScoreCaption));
    }
    captions->alignItemsVertically();
    if (StyledLabelTTF* total = label(TOVIBridgeCpp::getLocalizationOverrideFor("ResultTotal"),
                                      StyleRole::ScoreCaption)) {
        total->setPosition(0, -60);
        captions->addChild(total);
    }
    captions->setPosition(w / 2 - 2, 140);
    topHeader_->addChild(captions, 2);

    // Holds just the check marks, so a refresh can clear them all without touching the labels. It
    // is created last: once it is set, the row arrays and total labels exist too, which
    // updateRoundScores relies on.
    checkNode_ = stage::Node::create();
    topHeader_->addChild(checkNode_, 5);

    setTouchEnabled(true);
    return true;
}

void PlayerLayer::placePicture(stage::Node* picture, float x, StyledLabelTTF* initial) {
    if (!picture || !topHeader_) return;
    picture->setPosition(x, 28);
    PlayerPictures::fit(picture, 1.0f, kPhotoScale, initial);
    topHeader_->addChild(picture, 999);
}

// The alignment places both labels afresh, so the name's extra 2 points down do not add up over
// repeated calls.
void PlayerLayer::restack(bool player) {
    stage::Menu* menu = player ? playerMenu_ : opponentMenu_;
    StyledLabelTTF* name = player ? playerName_ : opponentName_;
    if (!menu || !name) return;
    menu->alignItemsVerticallyWithPadding(-3);
    name->setPosition(name->getPositionX(), name->getPositionY() - 2);
}

void PlayerLayer::setName(bool player, const std::string& name) {
    StyledLabelTTF* label = player ? playerName_ : opponentName_;
    if (!label) return;
    // The initial comes from the full name, not from the text fitted to the label.
    PlayerPictures::showName(label, name, kNameWidth);
    (player ? playerInitial_ : opponentInitial_)->setString(initialOf(name));
}

void PlayerLayer::setPlayerName(const std::string& name) {
    setName(true, name);
}

void PlayerLayer::setOpponentName(const std::string& name) {
    setName(false, name);
}

// The old total must be saved before it is overwritten, since a count starts from it. With 120
// shown and 30 added, the saved value is 120, the new one 150, and the label runs from 120 to 150.
void PlayerLayer::changePoints(bool player, std::int64_t points, bool count) {
    std::int64_t& shown = player ? currentPlayPoints_ : opponentPlayPoints_;
    (player ? prevCurrentPlayPoints_ : prevOpponentPlayPoints_) = shown;
    shown = points;
    StyledLabelTTF* label = player ? playerPoints_ : opponentPoints_;
    if (!label) return;
    if (count) {
        progressAmount(player, points, kCountSeconds);
    } else {
        // A count on this same label has to end before the text is set, or its later steps would
        // compete with the direct value. A count on the other side's label goes on.
        if (count_.label == label) finishCount();
        label->setString(withCommas(points));
    }
    restack(player);
    // The rows are read from the scoreboard, not from `points`, so the board must already hold the
    // new score for the panel to match.
    updateRoundScores();
}

void PlayerLayer::setCurrentPlayerPoints(std::int64_t points) {
    changePoints(true, points, false);
}

void PlayerLayer::setOpponentPoints(std::int64_t points) {
    changePoints(false, points, false);
}

void PlayerLayer::increaseCurrentPlayerPoints(int points) {
    // The sum saturates, so a total near the limit stays there instead of wrapping round.
    changePoints(true, saturatingAdd(currentPlayPoints_, points), true);
}

void PlayerLayer::increaseOpponentPlayerPoints(int points) {
    changePoints(false, saturatingAdd(opponentPlayPoints_, points), true);
}

// The per-frame step is unscheduled only when there was a count to finish.
void PlayerLayer::finishCount() {
    if (count_.finish()) unschedule(schedule_selector(PlayerLayer::progress));
}

// Starts from the total before the last change and leaves the stored totals alone. If a second
// increase of 20 arrives while 120 is counting to 150, that count is ended and the new one runs
// from 150 to 170. An increase of 0 returns early and leaves a running count undisturbed.
void PlayerLayer::progressAmount(bool player, std::int64_t target, float seconds) {
    const std::int64_t from = player ? prevCurrentPlayPoints_ : prevOpponentPlayPoints_;
    StyledLabelTTF* label = player ? playerPoints_ : opponentPoints_;
    if (from == target || !label) return;
    finishCount();
    count_.start(label, static_cast<double>(from), static_cast<double>(target), seconds);
    schedule(schedule_selector(PlayerLayer::progress));
}

void PlayerLayer::progressPlayerAmount(std::int64_t target, float seconds) {
    progressAmount(true, target, seconds);
}

void PlayerLayer::progressOpponentAmount(std::int64_t target, float seconds) {
    progressAmount(false, target, seconds);
}

void PlayerLayer::progress(float dt) {
    if (count_.step(dt) == LabelCount::Step::Ended) finishCount();
}

void PlayerLayer::updateRoundScores() {
    Scoreboard* board = gc()->getScoreboard();
    // Without a scoreboard the panel keeps what it last showed.
    if (board) updateRoundScores(board->getRoundScores());
}

// Rows after the current round show dashes and stay out of the totals. In round 2 with 300 and 200
// points, the third row is "-" and the total 500. A row whose record is missing is skipped and
// keeps its old text; with no list at all, the marks are cleared and both totals become 0.
void PlayerLayer::updateRoundScores(stage::Array* roundScores) {
    if (!checkNode_) return;
    checkNode_->removeAllChildren();
    const unsigned int current = gc()->getCurrentRound();
    const stage::Color3B playerColour = Styles::fontStyle(StyleRole::PlayerScore).textColor;
    const stage::Color3B opponentColour = Styles::fontStyle(StyleRole::OpponentScore).textColor;
    std::int64_t playerSum = 0, opponentSum = 0;
    const std::size_t n = roundScores ? roundScores->count() : 0;
    for (std::size_t i = 0; i < n && i < playerRounds_->count(); ++i) {
        auto* score = roundScores->at<Roundscore>(i);
        auto* mine = playerRounds_->at<StyledLabelTTF>(i);
        auto* theirs = opponentRounds_->at<StyledLabelTTF>(i);
        if (!score || !mine || !theirs) continue;
        const unsigned int round = static_cast<unsigned int>(i + 1);
        if (round > current) {
            mine->setString("-");
            theirs->setString("-");
            mine->setColor(playerColour);
            theirs->setColor(opponentColour);
            continue;
        }
        mine->setString(withCommas(score->getCurrentUserPoints()));
        theirs->setString(withCommas(score->getOpponentPoints()));
        playerSum = saturatingAdd(playerSum, score->getCurrentUserPoints());
        opponentSum = saturatingAdd(opponentSum, score->getOpponentPoints());
        // The running round counts towards the totals but gets no check mark yet.
        if (round == current) {
            mine->setColor(kCurrentRound);
            theirs->setColor(kCurrentRound);
            continue;
        }
        mine->setColor(playerColour);
        theirs->setColor(opponentColour);
        const int winner = score->getWinner();
        // Any other winner value, such as a draw would need, leaves the round unmarked.
        if (winner != RoundWinnerCurrentUser && winner != RoundWinnerOpponent) continue;
        const bool player = winner == RoundWinnerCurrentUser;
        stage::Node* column = player ? playerPointsMenu_ : opponentPointsMenu_;
        stage::Node* at = player ? mine : theirs;
        stage::Sprite* mark = ScreenArt::sprite("result_yes.png");
        mark->setScale(0.2f);
        // The row label's position is relative to its column, so the column's is added to get
        // header coordinates. The 39 points lead inwards: for a label at x 0 in its column, the
        // marks stand at w / 2 - 51 and w / 2 + 47, either side of the captions.
        mark->setPosition(column->getPosition() + at->getPosition() +
                          stage::Point(player ? 39.0f : -39.0f, 1));
        checkNode_->addChild(mark, 5);
    }
    playerTotal_->setString(withCommas(playerSum));
    opponentTotal_->setString(withCommas(opponentSum));
}

// scoresDisplayed_ changes only when the slide ends, so during it the flag still tells the old
// state. Opening moves the header from 75 to -82, which is 157 points down in half a second.
void PlayerLayer::toggleScoreDisplay() {
    if (!topHeader_ || gc()->getInTutorial() || isScrolling_) return;
    isScrolling_ = true;
    topHeader_->runAction(stage::Sequence::create(
        stage::MoveTo::create(kSlideSeconds,
                              stage::Point(0, scoresDisplayed_ ? kHiddenY : kShownY)),
        stage::CallFunc::create([this] { finishedScrolling(); })));
}

void PlayerLayer::finishedScrolling() {
    isScrolling_ = false;
    scoresDisplayed_ = !scoresDisplayed_;
}

bool PlayerLayer::canDismissPlayerLayer() {
    if (isScrolling_) return true;
    if (!scoresDisplayed_) return false;
    isScrolling_ = false;
    toggleScoreDisplay();
    return true;
}

// Stopping the actions also drops the pending call to finishedScrolling, which would otherwise
// flip scoresDisplayed_ after it was reset here.
void PlayerLayer::forceHideScore() {
    if (!topHeader_) return;
    topHeader_->stopAllActions();
    topHeader_->setPosition(0, kHiddenY);
    isScrolling_ = false;
    scoresDisplayed_ = false;
}

void PlayerLayer::registerWithTouchDispatcher() {
    stage::Layer::registerWithTouchDispatcher();
}

// Taps are refused for custom phrase games, during a replay and while the centre message is
// visible. Returning true claims the touch, which then leads to onTouchEnded.
bool PlayerLayer::onTouchBegan(stage::Touch* touch) {
    if (!topHeader_ || !touch || !isVisible()) return false;
    GameController* game = gc();
    if (game->getGameType() == VantorTypeCustomPhrase) return false;
    if (game->getPlayState() == PlayStateReplaying) return false;
    GameScene* scene = SceneController::sharedController()->getGameScene();
    if (scene && scene->getMessageNode() && scene->getMessageNode()->isVisible()) return false;
    // The header's bounding box is in its parent's coordinates, so the touch is converted to this
    // layer's space and not to the header's.
    const stage::Point p = convertTouchToNodeSpace(touch);
    return topHeader_->boundingBox().containsPoint(p);
}

void PlayerLayer::onTouchEnded(stage::Touch* touch) {
    (void)touch;
    toggleScoreDisplay();
}
