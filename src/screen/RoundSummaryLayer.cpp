#include "screen/RoundSummaryLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/ProtoGlobalManager.h"
#include "content/TextFormat.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/ParticleSystem.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/CurrencyLayer.h"
#include "screen/GameScene.h"
#include "screen/ScreenArt.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

constexpr const char* kCoinsNotification = "UPDATE_PLAYER_COINS_NOTIFICATION";
constexpr const char* kPointsNotification = "UPDATE_PLAYER_POINTS_NOTIFICATION";
constexpr const char* kTurnFont = "bitmapfont_pusab_40.fnt";
constexpr float kRoundPadding = 7;
constexpr float kColumnShare = 0.3f;
constexpr float kColumnY = 30;
constexpr float kTotalY = -58;
constexpr float kTurnY = 99;
constexpr float kMeterY = -66;
constexpr float kCoinsX = 119;
constexpr float kPointsLeftY = -102;
constexpr float kMarkScale = 0.25f;
const stage::Point kPlayerMarkOffset(48, 2);
const stage::Point kOpponentMarkOffset(-48, 2);
constexpr float kZeroWait = 0.1f;
constexpr float kZeroGrow = 0.3f;
constexpr float kZeroShrink = 0.15f;
constexpr float kZeroScale = 1.1f;
constexpr float kCoinsPopScale = 1.2f;
constexpr float kCoinsPopUp = 0.2f;
constexpr float kCoinsPopDown = 0.1f;
constexpr int kMeterZ = 1;
constexpr int kColumnZ = 1;
constexpr int kTextZ = 3;

GameController* gc() {
    return GameController::sharedGame();
}

GameScene* gameScene() {
    return SceneController::sharedController()->getGameScene();
}

std::int64_t meterLength() {
    return ProtoGlobalManager::sharedManager()->getValueWithKey("point_meter_length");
}

Roundscore* currentRoundScore() {
    Scoreboard* board = gc()->getScoreboard();
    return board ? board->getRoundscoreForRoundNumber(static_cast<int>(gc()->getCurrentRound()))
                 : nullptr;
}

using Points::saturatingAdd;
using Points::withCommas;

}  // namespace

RoundSummaryLayer* RoundSummaryLayer::RoundSummaryLayerWithNumOfRounds(int rounds) {
    return stage::createWithInit<RoundSummaryLayer>(&RoundSummaryLayer::initWithNumOfRounds,
                                                    rounds);
}

RoundSummaryLayer::~RoundSummaryLayer() {
    if (observing_) {
        stage::NotificationCenter* centre = stage::NotificationCenter::sharedNotificationCenter();
        centre->removeObserver(this, kCoinsNotification);
        centre->removeObserver(this, kPointsNotification);
    }
    stage::safeRelease(playerRounds_);
    stage::safeRelease(opponentRounds_);
}

stage::Node* RoundSummaryLayer::createFillerNode() {
    stage::Node* filler = stage::Node::create();
    filler->setContentSize(stage::Size(20, 20));
    return filler;
}

bool RoundSummaryLayer::initWithNumOfRounds(int rounds) {
    if (!stage::Layer::init()) return false;
    rounds_ = std::max(rounds, 0);
    bgImg_ = ScreenArt::sprite("round_score_bg.png");
    addChild(bgImg_, -1);
    setContentSize(bgImg_->getContentSize());
    const float W = bgImg_->getContentSize().width;

    whosTurnLabel_ = stage::LabelBMFont::create("", kTurnFont);
    if (!whosTurnLabel_) return false;
    if (stage::Director::sharedDirector()->getContentScaleFactor() == 1.0f)
        whosTurnLabel_->setScale(0.5f);
    whosTurnLabel_->setPosition(0, kTurnY);
    addChild(whosTurnLabel_, kTextZ);

    const unsigned int current = gc()->getCurrentRound();
    stage::assignRetained(playerRounds_, stage::Array::create());
    stage::assignRetained(opponentRounds_, stage::Array::create());
    for (int side = 0; side < 2; ++side) {
        const bool player = side == 0;
        stage::Menu* column = stage::Menu::create();
        stage::Array* labels = player ? playerRounds_ : opponentRounds_;
        for (int r = 1; r <= rounds_; ++r) {
            const StyleRole role = static_cast<unsigned int>(r) <= current ? StyleRole::PlayedRound
                                                                           : StyleRole::FutureRound;
            StyledLabelTTF* l = StyledLabelTTF::labelWithString("-", Styles::fontStyle(role));
            if (!l) return false;
            column->addChild(l);
            labels->addObject(l);
        }
        column->alignItemsVerticallyWithPadding(kRoundPadding);
        StyledLabelTTF* total = StyledLabelTTF::labelWithString(
            player ? "p1tot" : "p2tot",
            Styles::fontStyle(player ? StyleRole::PlayerTotal : StyleRole::OpponentTotal));
        if (!total) return false;
        total->setPosition(0, kTotalY);
        column->addChild(total);
        column->setPosition((player ? -kColumnShare : kColumnShare) * W, kColumnY);
        addChild(column, kColumnZ);
        (player ? playerMenu_ : opponentMenu_) = column;
        (player ? playerTotal_ : opponentTotal_) = total;
    }
    checkNode_ = stage::Node::create();
    addChild(checkNode_, kMarkZ);

    // The meter: a container the size of the fill, the frame under the bar.
    stage::Sprite* fill = ScreenArt::sprite("results_coins_fill.png");
    const stage::Size fillSize = fill->getContentSize();
    stage::Node* meter = stage::Node::create();
    meter->setContentSize(fillSize);
    meter->setAnchorPoint(stage::Point(0.5f, 0.5f));
    meter->setPosition(0, kMeterY);
    stage::Node* frame = ScreenArt::mirrorImage("results_coins_bg.png");
    frame->setPosition(fillSize.width / 2, fillSize.height / 2);
    meter->addChild(frame, 0);
    pointMeter_ = stage::ProgressTimer::create(fill);
    if (!pointMeter_) return false;
    pointMeter_->setType(stage::ProgressTimerType::Bar);
    pointMeter_->setMidpoint(stage::Point(0, 0.5f));
    pointMeter_->setBarChangeRate(stage::Point(1, 0));
    pointMeter_->setPosition(fillSize.width / 2, fillSize.height / 2);
    pointMeter_->setPercentage(
        CurrencyLayer::meterPercent(gc()->getCurrentPoints(), meterLength()));
    meter->addChild(pointMeter_, 1);
    addChild(meter, kMeterZ);

    coinsLabel_ =
        StyledLabelTTFWithIcon::labelWithString("0", Styles::iconStyle(StyleRole::SummaryCoins));
    if (!coinsLabel_) return false;
    coinsLabel_->setAnchorPoint(stage::Point(1, 0.5f));
    coinsLabel_->setPosition(kCoinsX, kMeterY);
    addChild(coinsLabel_, kTextZ);
    setCurrentPlayerCoins(gc()->getMyCoins());

    pointsLeftLabel_ =
        StyledLabelTTF::labelWithString("", Styles::fontStyle(StyleRole::PointsLeft));
    if (!pointsLeftLabel_) return false;
    pointsLeftLabel_->setPosition(0, kPointsLeftY);
    addChild(pointsLeftLabel_, kTextZ);
    updatePointsLeftLabel();

    observing_ = true;
    stage::NotificationCenter* centre = stage::NotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, kCoinsNotification,
                        [this](stage::Ref*) { updateCurrentPlayerCoins(); });
    centre->addObserver(this, kPointsNotification,
                        [this](stage::Ref*) { updateCurrentPlayerPoints(); });
    return true;
}

// --- the round table ---

StyledLabelTTF* RoundSummaryLayer::currentRoundLabel(bool player) const {
    const unsigned int r = gc()->getCurrentRound();
    stage::Array* labels = player ? playerRounds_ : opponentRounds_;
    if (r < 1 || !labels || r > labels->count()) return nullptr;
    return labels->at<StyledLabelTTF>(r - 1);
}

void RoundSummaryLayer::placeMark(int round, int winner) {
    if (winner != RoundWinnerCurrentUser && winner != RoundWinnerOpponent) return;
    if (round < 1 || static_cast<std::size_t>(round) > playerRounds_->count()) return;
    const bool player = winner == RoundWinnerCurrentUser;
    stage::Node* column = player ? playerMenu_ : opponentMenu_;
    stage::Node* label =
        (player ? playerRounds_ : opponentRounds_)->at<StyledLabelTTF>(std::size_t(round - 1));
    if (!column || !label) return;
    stage::Sprite* mark = ScreenArt::sprite("result_yes.png");
    mark->setScale(kMarkScale);
    mark->setPosition(column->getPosition() + label->getPosition() +
                      (player ? kPlayerMarkOffset : kOpponentMarkOffset));
    checkNode_->addChild(mark, kMarkZ);
}

void RoundSummaryLayer::updateRoundScores(stage::Array* rounds, bool hideCurrentOpponentScore) {
    checkNode_->removeAllChildren();
    const unsigned int current = gc()->getCurrentRound();
    std::int64_t playerSum = 0, opponentSum = 0;
    const std::size_t n = rounds ? std::min(rounds->count(), playerRounds_->count()) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned int round = static_cast<unsigned int>(i + 1);
        if (round > current) break;
        auto* score = rounds->at<Roundscore>(i);
        auto* mine = playerRounds_->at<StyledLabelTTF>(i);
        auto* theirs = opponentRounds_->at<StyledLabelTTF>(i);
        if (!score || !mine || !theirs) {
            stage::log("RoundSummaryLayer: round %u has no score", round);
            continue;
        }
        mine->setString(withCommas(score->getCurrentUserPoints()));
        playerSum = saturatingAdd(playerSum, score->getCurrentUserPoints());
        if (hideCurrentOpponentScore && round == current) {
            theirs->setString("???");
        } else {
            theirs->setString(withCommas(score->getOpponentPoints()));
            opponentSum = saturatingAdd(opponentSum, score->getOpponentPoints());
        }
        if (round < current) placeMark(static_cast<int>(round), score->getWinner());
    }
    if (!gameScene()) return;
    playerTotal_->setString(withCommas(playerSum));
    opponentTotal_->setString(withCommas(opponentSum));
}

void RoundSummaryLayer::markCurrentRoundWinner() {
    if (Roundscore* score = currentRoundScore())
        placeMark(static_cast<int>(gc()->getCurrentRound()), score->getWinner());
}

void RoundSummaryLayer::zeroOutPoints(StyledLabelTTF* label) {
    if (label) label->setString("0");
}

void RoundSummaryLayer::zeroOutCurrentRoundScore(bool opponentSide) {
    StyledLabelTTF* label = currentRoundLabel(!opponentSide);
    Roundscore* score = currentRoundScore();
    if (!label || !score) return;
    label->setString(withCommas(opponentSide ? score->getWouldBeOpponentPoints()
                                             : score->getWouldBeUserPoints()));
    label->stopAllActions();
    label->setScale(1);
    label->runAction(stage::Sequence::create(
        stage::DelayTime::create(kZeroWait), stage::ScaleTo::create(kZeroGrow, kZeroScale),
        stage::CallFunc::create([this, label] { zeroOutPoints(label); }),
        stage::ScaleTo::create(kZeroShrink, 1)));
}

// --- the current round's count ---

void RoundSummaryLayer::startCount(double begin, double end) {
    StyledLabelTTF* label = currentRoundLabel(true);
    if (!label || begin == end) return;
    finishCount();
    count_.start(label, begin, end, kCountSeconds);
    // The count starts where it starts, not on the points the table shows.
    label->setString(withCommas(static_cast<std::int64_t>(begin)));
    schedule(schedule_selector(RoundSummaryLayer::progress));
}

void RoundSummaryLayer::finishCount() {
    if (count_.finish()) unschedule(schedule_selector(RoundSummaryLayer::progress));
}

void RoundSummaryLayer::progressCurrentRoundScore() {
    if (Roundscore* score = currentRoundScore())
        startCount(score->getWouldBeUserPoints(), score->getCurrentUserPoints());
}

void RoundSummaryLayer::progressDownCurrentRoundScore() {
    if (Roundscore* score = currentRoundScore()) startCount(score->getWouldBeUserPoints(), 0);
}

void RoundSummaryLayer::progress(float dt) {
    switch (count_.step(dt)) {
        case LabelCount::Step::Shown:
            gc()->playSound(kSoundCount);
            break;
        case LabelCount::Step::Ended:
            finishCount();
            break;
        case LabelCount::Step::Idle:
            break;
    }
}

// --- points into coins ---

CurrencyLayer* RoundSummaryLayer::currencyBar() const {
    GameScene* scene = gameScene();
    return scene ? scene->getCurrencyLayer() : nullptr;
}

float RoundSummaryLayer::fullBarFillSeconds(float from, float to) {
    const float toFull = 100 - from;
    const float travel = toFull + to;
    // Nothing left to fill (a full meter going to 0) takes no time.
    if (!(travel > 0) || !(toFull > 0)) return 0;
    return std::clamp(toFull * kFillSeconds / travel, 0.0f, kFillSeconds);
}

std::string RoundSummaryLayer::pointsLeftText(std::int64_t pointsLeft) {
    // The host's text takes the count as a number or as a text; the count
    // is shown with separators either way.
    std::string format = TOVIBridgeCpp::getLocalizationOverrideFor("XPtsUntilBonusCoins");
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') continue;
        const char c = format[i + 1];
        if (c == '%') {
            ++i;
            continue;
        }
        if (c == 'd' || c == 'i') format[i + 1] = 's';
        break;
    }
    return ScreenArt::validUtf8(TextFormat::format(format, {withCommas(pointsLeft)}));
}

void RoundSummaryLayer::updatePointsLeftLabel() {
    if (!pointsLeftLabel_) return;
    if (gc()->getInTutorial()) {
        pointsLeftLabel_->setString("");
        return;
    }
    std::int64_t length = meterLength();
    if (length <= 0) length = 10000;
    pointsLeftLabel_->setString(
        pointsLeftText(std::max<std::int64_t>(length - gc()->getCurrentPoints(), 0)));
}

void RoundSummaryLayer::updatePointMeterWithPercent(float percent) {
    if (!gameScene() || !pointMeter_) return;
    const float to = std::clamp(std::isfinite(percent) ? percent : 0.0f, 0.0f, 100.0f);
    const float from = pointMeter_->getPercentage();
    pointMeter_->stopAllActions();
    CurrencyLayer* bar = currencyBar();
    if (bar && bar->getPointBarFull()) {
        const float toFull = fullBarFillSeconds(from, to);
        pointMeter_->runAction(
            stage::Sequence::create(stage::ProgressFromTo::create(toFull, from, 100),
                                    stage::CallFunc::create([this] { animatePointsBarFull(); }),
                                    stage::ProgressFromTo::create(kFillSeconds - toFull, 0, to)));
    } else {
        pointMeter_->runAction(stage::ProgressFromTo::create(kFillSeconds, from, to));
    }
}

void RoundSummaryLayer::animatePointsBarFull() {
    if (pointMeter_) pointMeter_->setPercentage(0);
    CurrencyLayer* bar = currencyBar();
    if (!bar || !bar->getPointBarFull()) return;
    gc()->playSound(kSoundBurst);
    if (stage::ParticleSystem* burst = ScreenArt::particles("particle_bonusmeter_gain.plist")) {
        const stage::Size size = coinsLabel_->getContentSize();
        burst->setPosition(size.width / 2, size.height / 2);
        coinsLabel_->addChild(burst, 1);
    }
    coinsLabel_->stopAllActions();
    coinsLabel_->setScale(1);
    coinsLabel_->runAction(
        stage::Sequence::create(stage::ScaleTo::create(kCoinsPopUp, kCoinsPopScale),
                                stage::ScaleTo::create(kCoinsPopDown, 1)));
    // Every coin display, this one included, shows the converted balance.
    stage::RefPtr<RoundSummaryLayer> keep(this);
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(kCoinsNotification);
    bar->setPointBarFull(false);
}

void RoundSummaryLayer::animateCurrentPlayerPoints() {
    if (!gameScene()) return;
    CurrencyLayer* bar = currencyBar();
    if (bar) {
        bar->clearPointUpdates();
        // Until the burst, the coins before the conversion.
        if (bar->getPointBarFull())
            setCurrentPlayerCoins(saturatingAdd(
                gc()->getMyCoins(),
                -static_cast<std::int64_t>(
                    ProtoGlobalManager::sharedManager()->getValueWithKey("coin_conversion_rate"))));
    }
    const std::int64_t points = gc()->getMyPoints();
    updatePointMeterWithPercent(CurrencyLayer::meterPercent(points, meterLength()));
    gc()->setCurrentPoints(static_cast<int>(std::clamp<std::int64_t>(points, INT_MIN, INT_MAX)));
    updatePointsLeftLabel();
}

void RoundSummaryLayer::updateCurrentPlayerPointsClient() {
    CurrencyLayer* bar = currencyBar();
    if (bar && bar->getPointUpdatedServer()) animateCurrentPlayerPoints();
}

void RoundSummaryLayer::updateCurrentPlayerPoints() {
    CurrencyLayer* bar = currencyBar();
    if (bar && bar->getPointUpdatedClient()) animateCurrentPlayerPoints();
}

void RoundSummaryLayer::setCurrentPlayerCoins(std::int64_t coins) {
    coins = std::max<std::int64_t>(coins, 0);
    if (!coinsLabel_ || coins == shownCoins_) return;
    shownCoins_ = coins;
    coinsLabel_->setString(withCommas(coins));
    coinsLabel_->setScale(1);
}

void RoundSummaryLayer::updateCurrentPlayerCoins() {
    setCurrentPlayerCoins(gc()->getMyCoins());
}
