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
const stage::Point kSpotlight(0, 50);
const stage::Point kMessage(0, 5);
const stage::Point kTitle(0, 60);
const stage::Point kHeader(0, 110);
constexpr float kSpotlightScale = 2;
constexpr float kVaultSpacingX = 100;
constexpr float kVaultSpacingY = 110;
constexpr float kVaultRowY = -80;
constexpr int kVaultsPerRow = 3;
constexpr int kBackgroundZ = 0;
constexpr int kMessageZ = 2;
constexpr int kVaultZ = 2;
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
    stage::safeRelease(lockArray_);
    stage::safeRelease(messageNode_);
    stage::safeRelease(titleLabel_);
    stage::safeRelease(messageLabel_);
    stage::safeRelease(customSpinnerBlock_);
    stage::safeRelease(spotLightSprite_);
}

void PromoPickLayer::setTitleLabel(StyledLabelTTF* label) {
    stage::assignRetained(titleLabel_, label);
}

void PromoPickLayer::setMessageLabel(StyledLabelTTF* label) {
    stage::assignRetained(messageLabel_, label);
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
    frames->removeSpriteFramesFromFile(map);
    frames->addSpriteFramesWithFile(map, image);
}

bool PromoPickLayer::init() {
    if (!stage::Layer::init()) return false;
    setAnchorPoint(stage::Point(0.5f, 0.5f));
    setTouchEnabled(true);
    setCustomSpinnerBlock(GameController::sharedGame()->getLastValueCustomBlock());
    reloadPromotionSheet();

    const bool promoArt =
        customSpinnerBlock_ &&
        stage::SpriteFrameCache::sharedSpriteFrameCache()->hasSpriteFrame(kPromoBackground);
    stage::Sprite* background = ScreenArt::sprite(promoArt ? kPromoBackground : "gameboard_bg.png");
    background->setPosition(promoArt || TOVIBridgeCpp::isIphone5() ? kBackgroundTall
                                                                   : kBackgroundShort);
    addChild(background, kBackgroundZ, kBackgroundTag);

    stage::Sprite* spotlight = ScreenArt::sprite("bonus_spotlights.png");
    spotlight->setScale(kSpotlightScale);
    spotlight->setPosition(kSpotlight);
    addChild(spotlight, kBackgroundZ, kSpotlightTag);
    setSpotLightSprite(spotlight);

    stage::Node* message = stage::Node::create();
    message->setPosition(kMessage);
    addChild(message, kMessageZ, kMessageTag);
    setMessageNode(message);
    const std::string text = customSpinnerBlock_
                                 ? ScreenArt::validUtf8(customSpinnerBlock_->getCustomText())
                                 : std::string();
    StyledLabelTTF* title =
        StyledLabelTTF::labelWithString(text, Styles::fontStyle(StyleRole::PromotionTitle));
    if (title) {
        title->setPosition(kTitle);
        message->addChild(title, 1);
    }
    setTitleLabel(title);
    message->setScale(0);
    message->runAction(stage::Sequence::create(stage::DelayTime::create(0.25f),
                                               stage::ScaleTo::create(0.3f, 1.1f),
                                               stage::ScaleTo::create(0.1f, 1.0f)));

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
    for (stage::Ref* r : *lockArray_) {
        if (auto* old = dynamic_cast<PromoLockNode*>(r)) old->removeFromParentAndCleanup(true);
    }
    lockArray_->removeAllObjects();
    for (int i = 0; i < kVaultCount; ++i) {
        PromoLockNode* lock = PromoLockNode::nodeWithID(this, i);
        if (!lock) continue;
        lock->setPosition(float(i % kVaultsPerRow) * kVaultSpacingX - kVaultSpacingX,
                          float(i / kVaultsPerRow) * kVaultSpacingY + kVaultRowY);
        lockArray_->addObject(lock);
        addChild(lock, kVaultZ, kVaultTag + i);
    }
}

PromoLockNode* PromoPickLayer::lockAt(int index) const {
    if (!lockArray_ || index < 0 || index >= static_cast<int>(lockArray_->count())) return nullptr;
    return dynamic_cast<PromoLockNode*>(lockArray_->objectAtIndex(std::size_t(index)));
}

std::vector<int> PromoPickLayer::candidateValues(int max) {
    std::vector<int> values(std::begin(kBaseValues), std::end(kBaseValues));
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
        const auto draw = static_cast<std::uint32_t>(TOVIBridgeCpp::getRandomInt());
        lock->setPoints(values[draw % values.size()]);
    }
}

void PromoPickLayer::openLock(PromoLockNode* lock) {
    if (openedLock_ || !lock) return;
    setOpenedLock(true);
    if (spotLightSprite_) spotLightSprite_->setVisible(false);
    if (stage::Node* header = getChildByTag(kHeaderTag)) header->setVisible(true);
    if (messageNode_) messageNode_->setVisible(false);
    for (stage::Ref* r : *lockArray_) {
        auto* vault = dynamic_cast<PromoLockNode*>(r);
        if (!vault) continue;
        vault->stopWiggle();
        if (vault != lock) vault->runAction(stage::ScaleTo::create(0.5f, 0));
    }
    const stage::Point centred(0, lock->getPositionY());
    lock->runAction(stage::Sequence::create(
        stage::DelayTime::create(0.5f),
        stage::Spawn::create(stage::MoveTo::create(0.5f, centred),
                             stage::ScaleBy::create(0.5f, 2.0f)),
        stage::CallFunc::create([this, lock] { onSelectedLockCentered(lock); })));
}

void PromoPickLayer::onSelectedLockCentered(PromoLockNode* lock) {
    lock->showParticles(0.1f);
    runAction(
        stage::Sequence::create(stage::DelayTime::create(0.1f),
                                stage::CallFunc::create([lock] { lock->openSelectedLock(); }),
                                stage::DelayTime::create(3.0f),
                                stage::CallFunc::create([this, lock] { finishPick(this, lock); })));
}

void PromoPickLayer::finishPick(PromoPickLayer* layer, PromoLockNode* lock) {
    if (picked_ || layer != this || !lock) return;
    picked_ = true;
    const int points = lock->getPoints();
    // The controller takes this layer off the scene.
    stage::RefPtr<PromoPickLayer> keep(this);
    GameController::sharedGame()->pickedPointsForSpin(points);
}

bool PromoPickLayer::onTouchBegan(stage::Touch*) {
    return true;
}

void PromoPickLayer::registerWithTouchDispatcher() {
    touchPriority_ = TouchPriority::PromoPickLayer;
    swallowsTouches_ = true;
    Layer::registerWithTouchDispatcher();
}
