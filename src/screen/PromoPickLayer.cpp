/*
 * Runs the promotional pick: a row of vaults with hidden point values, of which the player opens
 * one. init loads the promotion's sheet, builds the background, message and vaults, and
 * setMaxValue then draws the values; until it is called the vaults hold 0. A press arrives in
 * openLock, which starts a timed chain through onSelectedLockCentered to finishPick, where the
 * points go to the controller. openedLock_ blocks a second choice and picked_ a second payout.
 */
#include "screen/PromoPickLayer.h"

#include <algorithm>
#include <cstdint>

#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "core/Action.h"
#include "game/GameController.h"
#include "game/ProtoSpinnerBlock.h"
#include "screen/PromoLockNode.h"
#include "screen/ScreenArt.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TouchPriority.h"

namespace {

// Positions relative to the window centre.
const stage::Point kBackgroundTall(0, 0);
const stage::Point kBackgroundShort(0, -76);
const stage::Point kMessage(0, 5);
const stage::Point kTitle(0, 60);
const stage::Point kHeader(0, 110);
constexpr float kVaultRowY = -80;
const char* const kPromoBackground = "promo_bonus_bg.png";

// Every vault holds one of these; big wheels add their big values.
constexpr int kBaseValues[] = {800, 900, 1000};
constexpr int kHighValue = 2500;
constexpr int kTopValue = 5000;

}  // namespace

PromoPickLayer* PromoPickLayer::node() {
    return stage::createWithInit<PromoPickLayer>(&PromoPickLayer::init);
}

PromoPickLayer::~PromoPickLayer() {
    // Gives back the reference that setCustomSpinnerBlock took through assignRetained.
    stage::safeRelease(customSpinnerBlock_);
}

void PromoPickLayer::setCustomSpinnerBlock(ProtoSpinnerBlock* block) {
    stage::assignRetained(customSpinnerBlock_, block);
}

void PromoPickLayer::reloadPromotionSheet() {
    if (!customSpinnerBlock_) return;
    const std::string map = customSpinnerBlock_->getFullPathForAtlasMap();
    const std::string image = customSpinnerBlock_->getFullPathForAtlasImage();
    if (map.empty() || image.empty()) {
        stage::log("PromoPickLayer: the promotion names no usable sheet");
        return;
    }
    stage::SpriteFrameCache* frames = stage::SpriteFrameCache::sharedSpriteFrameCache();
    // The file's old frames are dropped before the sheet is added again, so the new load does not
    // meet leftovers from an earlier one.
    frames->removeSpriteFramesFromFile(map);
    frames->addSpriteFramesWithFile(map, image);
}

bool PromoPickLayer::init() {
    if (!stage::Layer::init()) return false;
    setAnchorPoint(stage::Point(0.5f, 0.5f));
    setTouchEnabled(true);
    setCustomSpinnerBlock(GameController::sharedGame()->getLastValueCustomBlock());
    // Has to run before the background and the vaults are made, since both look up the promotion's
    // frames by name.
    reloadPromotionSheet();

    const bool promoArt =
        customSpinnerBlock_ &&
        stage::SpriteFrameCache::sharedSpriteFrameCache()->hasSpriteFrame(kPromoBackground);
    stage::Sprite* background = ScreenArt::sprite(promoArt ? kPromoBackground : "gameboard_bg.png");
    // The plain game board is shifted down by 76 unless the screen is tall; the promotion's own
    // background is centred on both.
    background->setPosition(promoArt || TOVIBridgeCpp::isIphone5() ? kBackgroundTall
                                                                   : kBackgroundShort);
    addChild(background, kBackgroundZ, kBackgroundTag);

    addSpotlightAndMessage(kMessage, kMessageTag);
    const std::string text = customSpinnerBlock_
                                 ? ScreenArt::validUtf8(customSpinnerBlock_->getCustomText())
                                 : std::string();
    StyledLabelTTF* title =
        StyledLabelTTF::labelWithString(text, Styles::fontStyle(StyleRole::PromotionTitle));
    if (title) {
        title->setPosition(kTitle);
        // The title hangs under the message node, so openLock hides it along with the message.
        getMessageNode()->addChild(title, 1);
    }
    setTitleLabel(title);

    stage::Sprite* header = ScreenArt::sprite("promo_bonus_header.png");
    header->setPosition(kHeader);
    header->setVisible(false);
    addChild(header, kBackgroundZ, kHeaderTag);

    setLockArray(stage::Array::create());
    populateLocks();
    setOpenedLock(false);
    return true;
}

void PromoPickLayer::populateLocks() {
    removeLocks();
    for (int i = 0; i < kVaultCount; ++i) {
        PromoLockNode* lock = PromoLockNode::nodeWithID(this, i);
        // A vault that could not be made is skipped and the others keep their own index and place
        // in the row.
        if (!lock) continue;
        addLock(lock, i, kVaultRowY);
    }
}

PromoLockNode* PromoPickLayer::lockAt(int index) const {
    return lockOfType<PromoLockNode>(index);
}

std::vector<int> PromoPickLayer::candidateValues(int max) {
    std::vector<int> values(std::begin(kBaseValues), std::end(kBaseValues));
    // The maximum is raised to at least 1000. With 0 the result is the three base values, with
    // 3000 it also has 2500, and with 5000 it has 2500 and 5000.
    const int highest = std::max(max, kBaseValues[2]);
    if (highest >= kHighValue) values.push_back(kHighValue);
    if (highest >= kTopValue) values.push_back(kTopValue);
    return values;
}

void PromoPickLayer::setMaxValue(int max) {
    const std::vector<int> values = candidateValues(max);
    for (stage::Ref* r : *lockArray_) {
        auto* lock = dynamic_cast<PromoLockNode*>(r);
        if (!lock) continue;
        // The random number is made unsigned because a negative one would give a negative
        // remainder and index outside the list. Vaults draw independently, so two may hold the
        // same value.
        const auto draw = static_cast<std::uint32_t>(TOVIBridgeCpp::getRandomInt());
        lock->setPoints(values[draw % values.size()]);
    }
}

void PromoPickLayer::openLock(PromoLockNode* lock) {
    // The first press wins: later ones are ignored while the animation runs.
    if (openedLock_ || !lock) return;
    setOpenedLock(true);
    if (stage::Sprite* spotlight = getSpotLightSprite()) spotlight->setVisible(false);
    if (stage::Node* header = getChildByTag(kHeaderTag)) header->setVisible(true);
    if (stage::Node* message = getMessageNode()) message->setVisible(false);
    for (stage::Ref* r : *lockArray_) {
        auto* vault = dynamic_cast<PromoLockNode*>(r);
        if (!vault) continue;
        vault->stopWiggle();
        if (vault != lock) vault->runAction(stage::ScaleTo::create(0.5f, 0));
    }
    const stage::Point centred(0, lock->getPositionY());
    // The chosen vault waits 0.5 seconds while the others shrink away, then takes 0.5 seconds to
    // slide to the centre and double its size, so the callback comes about 1 second after the
    // press.
    lock->runAction(stage::Sequence::create(
        stage::DelayTime::create(0.5f),
        stage::Spawn::create(stage::MoveTo::create(0.5f, centred),
                             stage::ScaleBy::create(0.5f, 2.0f)),
        stage::CallFunc::create([this, lock] { onSelectedLockCentered(lock); })));
}

void PromoPickLayer::onSelectedLockCentered(PromoLockNode* lock) {
    lock->showParticles(0.1f);
    // The vault opens 0.1 seconds after the particles start, and its value stays on view for 3
    // seconds before the pick is finished.
    runAction(
        stage::Sequence::create(stage::DelayTime::create(0.1f),
                                stage::CallFunc::create([lock] { lock->openSelectedLock(); }),
                                stage::DelayTime::create(3.0f),
                                stage::CallFunc::create([this, lock] { finishPick(this, lock); })));
}

void PromoPickLayer::finishPick(PromoPickLayer* layer, PromoLockNode* lock) {
    // Setting picked_ before calling the controller means that a repeated call cannot hand over
    // the points twice.
    if (picked_ || layer != this || !lock) return;
    picked_ = true;
    const int points = lock->getPoints();
    // The controller takes this layer off the scene.
    stage::RefPtr<PromoPickLayer> keep(this);
    GameController::sharedGame()->pickedPointsForSpin(points);
}

void PromoPickLayer::registerWithTouchDispatcher() {
    registerSwallowing(TouchPriority::PromoPickLayer);
}
