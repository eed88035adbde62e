/*
 * Shows one bonus vault from its locked, wiggling picture to its opened contents. A press goes to
 * the BonusLayer delegate, and the vault is opened through openSelectedLock or openLock. Opening
 * adds the unlocked picture first, since the prize or coins shown next are placed relative to it.
 * The chosen vault gets rays, while another one is dimmed and shrinks away.
 */
#include "screen/LockNode.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/ContentPath.h"
#include "content/PrizeManager.h"
#include "content/TextFormat.h"
#include "core/Action.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "core/Texture.h"
#include "game/GameController.h"
#include "screen/BonusLayer.h"
#include "screen/MessageNode.h"
#include "screen/ScreenArt.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

namespace {

constexpr float kPictureScale = 2;
constexpr float kWiggleDegrees = 2.5f;
constexpr float kWiggleSeconds = 0.2f;
constexpr float kCoinIconScale = 2;
constexpr float kRewardScale = 1.75f;
const stage::Point kCaptionOffset(0, -70);
const stage::Point kCoinIconOffset(-30, -10);
const stage::Point kRewardOffset(12, -10);
constexpr int kButtonZ = 1;
constexpr int kPictureZ = 1;
constexpr int kContentZ = 2;
constexpr int kCaptionZ = 3;
constexpr int kParticlesZ = 10;
const char* const kPrizeFallback = "prize_item_temp_sm.png";

// The prize's small picture: a sheet frame, else a downloaded file the host
// has, else the stand-in prize (itself a placeholder when missing).
stage::Sprite* prizePicture(Prize* prize) {
    stage::String* asset = prize->getAssetNameSmall();
    const std::string name = asset ? asset->getString() : std::string();
    if (!name.empty()) {
        // The sheet is asked before the disk, so a frame in the sheet wins over a downloaded file
        // of the same name.
        if (stage::SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name)) {
            if (stage::Sprite* s = stage::Sprite::createWithSpriteFrameName(name)) return s;
        }
        const std::string path =
            ContentPath::join(stage::FileUtils::sharedFileUtils()->getWritablePath(), name);
        if (!path.empty() && TOVIBridgeCpp::checkFileAvailable(path)) {
            if (stage::Texture2D* t = stage::TextureCache::sharedTextureCache()->addImage(path)) {
                if (stage::Sprite* s = stage::Sprite::createWithTexture(t)) return s;
            }
            stage::log("LockNode: prize picture %s did not load", name.c_str());
        }
    }
    return ScreenArt::sprite(kPrizeFallback);
}

}  // namespace

LockNode* LockNode::nodeWithID(BonusLayer* layer, int id) {
    return stage::createWithInit<LockNode>(&LockNode::initWithID, layer, id);
}

bool LockNode::initWithID(BonusLayer* layer, int id) {
    if (!stage::Node::init()) return false;
    setDelegate(layer);
    setNodeID(id);
    stage::Scale9Sprite* picture =
        stage::Scale9Sprite::createWithSpriteFrameName("bonus_vault_locked.png");
    stage::ControlButton* button = addLockButton(picture, kButtonZ, [this] { pressedButton(); });
    // Without a button the vault could not be pressed, so the init fails instead of leaving a dead
    // one.
    if (!button) {
        stage::log("LockNode: no vault picture");
        return false;
    }
    button->setScale(kPictureScale);

    char number[32];
    // Ids count from 0 and pictures from 1: id 0 loads bonus_number_01.png. The 0 before the digit
    // is fixed, so the two-digit names hold for ids 0 to 8.
    std::snprintf(number, sizeof number, "bonus_number_0%d.png", id + 1);
    stage::Sprite* digit = ScreenArt::sprite(number);
    const stage::Size box = button->getContentSize();
    digit->setPosition(box.width / 2, box.height / 2);
    // As a child of the button the digit takes on its scale of 2, which is why it is centred in
    // the button's unscaled size.
    button->addChild(digit, 1);

    setCoins(0);
    setIsOpen(false);
    wiggle();
    return true;
}

void LockNode::pressedButton() {
    if (delegate_) delegate_->revealReward(this);
}

void LockNode::wiggle() {
    // 0.15 to 0.25 s, so the vaults do not rock in step.
    const int spread =
        static_cast<int>(static_cast<std::uint32_t>(TOVIBridgeCpp::getRandomInt()) % 51) - 25;
    // The unsigned cast keeps the remainder within 0 to 50 even for a negative random number, so
    // spread runs from -25 to 25. A spread of 10 gives 1.1 * 0.2 = 0.22 s.
    wiggleHalfPeriod_ = (static_cast<float>(spread) / 100.0f + 1.0f) * kWiggleSeconds;
    // RotateTo aims at absolute angles, so the rocking does not drift however long it repeats.
    // After the first swing from rest, a half-period covers 5 degrees, from one side to the other.
    runAction(stage::RepeatForever::create(
        stage::Sequence::create(stage::RotateTo::create(wiggleHalfPeriod_, kWiggleDegrees),
                                stage::RotateTo::create(wiggleHalfPeriod_, -kWiggleDegrees))));
}

void LockNode::showParticles(float duration) {
    addBurst(duration, false, kParticlesZ, kParticlesTag);
}

void LockNode::openSelectedLock() {
    openLock(true);
    GameController::sharedGame()->playSound(BonusLayer::kRevealSound);
}

void LockNode::openLock(bool selected) {
    // Has to come before anything is added: a refused opening leaves the vault's children as they
    // are.
    if (!beginOpening()) return;
    stage::Sprite* open = ScreenArt::sprite("bonus_vault_unlocked.png");
    open->setScale(kPictureScale);
    // The tag matters: showPrize and showCoins find this picture by it to get their position.
    addChild(open, kPictureZ, kOpenPictureTag);
    if (selected) {
        addRays(open->getPosition(), 1, kPictureZ, kRaysTag);
    } else {
        // The action runs on the vault itself, so the picture, contents and caption shrink
        // together. The vault is at scale 0 two seconds after it opens.
        runAction(stage::Sequence::create(stage::DelayTime::create(1.0f),
                                          stage::ScaleTo::create(1.0f, 0)));
        open->setOpacity(kDimmedOpacity);
    }
    // A prize takes precedence: coins_ is not looked at when one is set.
    if (getPrize()) {
        showPrize(selected);
    } else {
        showCoins();
    }
}

void LockNode::showPrize(bool selected) {
    // The lookup is not checked for null, so this may be called only after openLock has added the
    // open picture.
    const stage::Point at = getChildByTag(kOpenPictureTag)->getPosition();
    Prize* prize = getPrize();
    stage::Sprite* picture = prizePicture(prize);
    picture->setScale(kPictureScale);
    picture->setPosition(at);
    addChild(picture, kContentZ, kContentTag);
    // The prize's name in the current interface language fills the localized OneXPrize pattern.
    const std::string name = prize->locFor(TOVIBridgeCpp::getCurrUILanguageID());
    const std::string text =
        TextFormat::format(TOVIBridgeCpp::getLocalizationOverrideFor("OneXPrize"), {name});
    StyledLabelTTF* caption =
        StyledLabelTTF::labelWithString(text, Styles::fontStyle(StyleRole::BonusPrize));
    if (caption) {
        caption->setPosition(at + kCaptionOffset);
        addChild(caption, kCaptionZ, kCaptionTag);
    }
    // Picture and caption are siblings of the open picture, so they are dimmed here one by one.
    if (!selected) {
        picture->setOpacity(kDimmedOpacity);
        if (caption) caption->setOpacity(kDimmedOpacity);
    }
}

void LockNode::showCoins() {
    const stage::Point at = getChildByTag(kOpenPictureTag)->getPosition();
    stage::Sprite* coin = ScreenArt::sprite(Styles::kCoinIcon);
    coin->setScale(kCoinIconScale);
    // The icon goes 30 points left of the vault's centre and the amount 12 right, both 10 down, so
    // they read as one line.
    coin->setPosition(at + kCoinIconOffset);
    addChild(coin, kContentZ, kContentTag);
    if (RewardNode* amount = RewardNode::nodeWithAmount(coins_)) {
        // This multiplies with the scale RewardNode gives its own label: on a scale-1 display the
        // digits end at 1.75 * 0.5 = 0.875.
        amount->setScale(kRewardScale);
        amount->setPosition(at + kRewardOffset);
        addChild(amount, kCaptionZ, kCaptionTag);
    }
}
