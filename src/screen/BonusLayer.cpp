/*
 * Runs a pick-one-vault bonus round from setup to payout. init draws the scene and populateLocks
 * hides a prize or a coin amount in each vault. revealReward accepts the first chosen vault,
 * shrinks the rest and centres it; onSelectedLockCentered then opens it, has finishBonusRound
 * report the win to the GameController and brings in the footer after a pause. The steps are
 * chained by timed actions, and the flags openedLock_ and granted_ keep a repeated call from
 * choosing or paying twice.
 */
#include "screen/BonusLayer.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "base/Log.h"
#include "bridge/RandomSource.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/PrizeManager.h"
#include "content/ProtoGlobalManager.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/ParticleSystem.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/BonusConfirmNode.h"
#include "screen/CurrencyLayer.h"
#include "screen/GameScene.h"
#include "screen/LockNode.h"
#include "screen/ScreenArt.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TouchPriority.h"

namespace {

// Positions relative to the window centre.
const stage::Point kBackgroundTall(0, 0);
const stage::Point kBackgroundShort(0, -76);
const stage::Point kMessage(0, 35);
const stage::Point kSign(0, 140);
// The footer starts 100 below its resting place and slides up: -294 to -194 on tall screens, -250
// to -150 on short ones.
const stage::Point kFooterStartTall(0, -294);
const stage::Point kFooterStartShort(0, -250);
const stage::Point kFooterTall(0, -194);
const stage::Point kFooterShort(0, -150);
constexpr float kVaultScale = 0.5f;
constexpr float kVaultRowY = -50;
constexpr float kChosenRise = 20;
constexpr int kChosenZ = 4;
constexpr int kFooterZ = 5;

const char* const kPrizeAmountKey = "bonus_prize_amount";
const char* const kCoinMinimumKey = "bonus_coin_minimum";
const char* const kCoinMaximumKey = "bonus_coin_maximum";

bool tallScreen() {
    return TOVIBridgeCpp::isIphone5();
}

}  // namespace

BonusLayer* BonusLayer::node() {
    return stage::createWithInit<BonusLayer>(&BonusLayer::init);
}

bool BonusLayer::init() {
    if (!stage::Layer::init()) return false;
    setAnchorPoint(stage::Point(0.5f, 0.5f));
    setTouchEnabled(true);

    stage::Sprite* background = ScreenArt::sprite("gameboard_bg.png");
    background->setPosition(tallScreen() ? kBackgroundTall : kBackgroundShort);
    addChild(background, kBackgroundZ, kBackgroundTag);

    // Comes before the title is made, because the title is attached to the message node. As its
    // child, the title also shrinks away with the message in revealReward.
    addSpotlightAndMessage(kMessage, kMessageTag);
    stage::Sprite* sign = ScreenArt::sprite("bonus_sign_bg.png");
    sign->setPosition(kSign);
    addChild(sign, kBackgroundZ, kSignTag);

    StyledLabelTTF* title =
        StyledLabelTTF::labelWithString(TOVIBridgeCpp::getLocalizationOverrideFor("ChooseSafe"),
                                        Styles::fontStyle(StyleRole::BonusTitle));
    if (title) getMessageNode()->addChild(title, 1);
    setTitleLabel(title);

    setLockArray(stage::Array::create());
    populateLocks();
    setOpenedLock(false);
    return true;
}

// Turns any random draw into an amount from minimum up to, but not including, maximum, then rounds
// it down to a multiple of kCoinStep. For 100, 500 and a draw of -450, the range is 400, 450 % 400
// is 50, and 150 is what gets rounded.
int BonusLayer::coinAmount(int minimum, int maximum, long draw) {
    const int low = std::max(minimum, 0);
    // An empty or reversed range returns the rounded minimum, which also keeps the modulo below
    // from dividing by zero.
    if (maximum <= low) return kCoinStep * (low / kCoinStep);
    const long range = static_cast<long>(maximum) - low;
    const long amount = low + (draw < 0 ? -draw : draw) % range;
    return kCoinStep * static_cast<int>(amount / kCoinStep);
}

void BonusLayer::populateLocks() {
    RandomSource& random = RandomSource::shared();
    ProtoGlobalManager* settings = ProtoGlobalManager::sharedManager();
    stage::Array* catalogue = PrizeManager::sharedManager()->getObjects();
    const int prizeCount = catalogue ? static_cast<int>(catalogue->count()) : 0;
    int prizeVaults = std::max(settings->getValueWithKey(kPrizeAmountKey), 0);
    // A small catalogue fills as many vaults as it has prizes, whatever the
    // setting says.
    if (prizeCount <= 2) prizeVaults = prizeCount;
    const int minimum = settings->getValueWithKey(kCoinMinimumKey);
    const int maximum = settings->getValueWithKey(kCoinMaximumKey);

    // Holds the catalogue indexes not yet handed out; a drawn index is erased, so no catalogue
    // entry is used for two vaults.
    std::vector<int> pool(static_cast<std::size_t>(std::max(prizeCount, 0)));
    std::iota(pool.begin(), pool.end(), 0);
    int slots[kVaultCount] = {0, 1, 2};
    // Swapping keeps slots a permutation of 0, 1 and 2, so exactly prizeVaults vaults (three at
    // most) pass the test below, at random places. With slots {2, 0, 1} and one prize vault, only
    // vault 1 qualifies.
    for (int i = 0; i < kVaultCount; ++i) std::swap(slots[i], slots[random.pick(kVaultCount)]);

    removeLocks();
    for (int i = 0; i < kVaultCount; ++i) {
        LockNode* lock = LockNode::nodeWithID(this, i);
        if (!lock) {
            stage::log("BonusLayer: vault %d could not be made", i);
            // The remaining vaults are still built; the round goes on with fewer.
            continue;
        }
        lock->setScale(kVaultScale);
        if (slots[i] < prizeVaults && !pool.empty()) {
            const std::size_t at = random.pick(pool.size());
            lock->setPrize(dynamic_cast<Prize*>(catalogue->objectAtIndex(std::size_t(pool[at]))));
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // Also covers a vault that was due a prize but ended up without one, so no vault is left
        // empty.
        if (!lock->getPrize()) lock->setCoins(coinAmount(minimum, maximum, random.nextLong()));
        addLock(lock, i, kVaultRowY);
    }
}

LockNode* BonusLayer::lockAt(int index) const {
    return lockOfType<LockNode>(index);
}

BonusConfirmNode* BonusLayer::getConfirmNode() const {
    // Gives none until the footer has been added, which is how showConfirmationMessage tells
    // whether it has already run.
    return dynamic_cast<BonusConfirmNode*>(getChildByTag(kConfirmTag));
}

void BonusLayer::revealReward(LockNode* lock) {
    if (openedLock_ || !lock) return;
    // Set before any animation starts, so a tap on another vault during the reveal is ignored.
    setOpenedLock(true);
    if (stage::Sprite* spotlight = getSpotLightSprite()) spotlight->setVisible(false);
    if (stage::Node* message = getMessageNode())
        message->runAction(stage::ScaleTo::create(0.5f, 0));
    for (stage::Ref* r : *lockArray_) {
        auto* vault = dynamic_cast<LockNode*>(r);
        if (!vault) continue;
        vault->stopWiggle();
        // The losing vaults are gone after 1.0 second, just before the chosen one finishes
        // centring at 0.6 + 0.5 = 1.1 seconds.
        if (vault != lock) vault->runAction(stage::ScaleTo::create(1.0f, 0));
    }
    // Raised above the other vaults, which are still shrinking while this one moves across and
    // grows.
    reorderChild(lock, kChosenZ);
    const stage::Point centred(0, lock->getPositionY() + kChosenRise);
    lock->runAction(stage::Sequence::create(
        stage::DelayTime::create(0.6f),
        stage::Spawn::create(stage::MoveTo::create(0.5f, centred),
                             stage::ScaleBy::create(0.5f, 2.0f)),
        stage::CallFunc::create([this, lock] { onSelectedLockCentered(lock); })));
}

void BonusLayer::onSelectedLockCentered(LockNode* lock) {
    lock->showParticles(0.1f);
    // Runs on the layer but keeps a plain pointer to the vault, so the vaults must not be rebuilt
    // before the payout step. The win is reported right after opening, 3 seconds before the footer
    // appears, so the player cannot leave through the footer unpaid.
    runAction(
        stage::Sequence::create(stage::DelayTime::create(0.1f),
                                stage::CallFunc::create([lock] { lock->openSelectedLock(); }),
                                stage::CallFunc::create([this, lock] { finishBonusRound(lock); }),
                                stage::DelayTime::create(3.0f),
                                stage::CallFunc::create([this] { showConfirmationMessage(); })));
}

void BonusLayer::finishBonusRound(LockNode* lock) {
    if (granted_ || !lock) return;
    // Set before the controller is called, so a call that comes back here during the payout does
    // not pay again.
    granted_ = true;
    GameController* gc = GameController::sharedGame();
    if (Prize* prize = lock->getPrize()) {
        gc->wonBonusRound(lock->getCoins(), prize->getCode());
        return;
    }
    gc->wonBonusRound(lock->getCoins());
    SceneController* scenes = SceneController::sharedController();
    // What follows is just the sparkle on the coin counter. The win is already reported, so a
    // missing scene, bar, label or effect merely skips it.
    if (!scenes->isGameSceneRunning()) return;
    CurrencyLayer* bar = scenes->getGameScene()->getCurrencyLayer();
    stage::Node* coins = bar ? bar->getCurrentPlayerCoinsLabel() : nullptr;
    if (!coins) return;
    if (stage::ParticleSystem* gain = ScreenArt::particles("particle_bonusmeter_gain.plist"))
        coins->addChild(gain);
}

void BonusLayer::showConfirmationMessage() {
    // A second footer would bring a fresh pair of enabled buttons and so allow another press.
    if (getConfirmNode()) return;
    BonusConfirmNode* footer = BonusConfirmNode::node();
    if (!footer) {
        stage::log("BonusLayer: the footer could not be made");
        return;
    }
    const bool tall = tallScreen();
    footer->setPosition(tall ? kFooterStartTall : kFooterStartShort);
    addChild(footer, kFooterZ, kConfirmTag);
    footer->runAction(stage::MoveTo::create(0.5f, tall ? kFooterTall : kFooterShort));
}

void BonusLayer::registerWithTouchDispatcher() {
    // The footer's buttons register at their own priority, BonusButton; how the two values compare
    // decides whether the buttons or this layer is offered a touch first.
    registerSwallowing(TouchPriority::BonusLayer);
}
