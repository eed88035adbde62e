/*
 * Builds one vault of the promotional pick and turns it from closed to open. A press does not open
 * it directly: pressedButton reports to the delegate layer, which animates the vault and later
 * calls openSelectedLock. openLock then swaps the picture and adds rays and the value held in
 * points_, so setPoints has to be called before that moment or the vault shows 0.
 */
#include "screen/PromoLockNode.h"

#include <cstdio>
#include <string>

#include "base/Log.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/Label.h"
#include "core/Scale9Sprite.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "screen/PromoPickLayer.h"
#include "screen/ScreenArt.h"

namespace {

constexpr int kButtonZ = 1;
constexpr int kRaysZ = 0;
constexpr int kPictureZ = 1;
constexpr int kValueZ = 3;
constexpr int kParticlesZ = 10;
const char* const kValueFont = "bitmapfont_pusab_40.fnt";

// The file names count from 1 and the ids from 0, so id 0 with "closed" gives
// promo_bonus_vault_01_closed.png.
std::string vaultFrame(int id, const char* state) {
    char name[48];
    std::snprintf(name, sizeof name, "promo_bonus_vault_0%d_%s.png", id + 1, state);
    return name;
}

// The promotion's closed vault; a promotion sheet without it still gives a
// vault to press, on the placeholder.
stage::Scale9Sprite* closedPicture(const std::string& name) {
    if (ScreenArt::hasFrame(name)) {
        if (stage::Scale9Sprite* s = stage::Scale9Sprite::createWithSpriteFrameName(name)) return s;
    }
    stage::Sprite* stand = ScreenArt::sprite(name);
    stage::SpriteFrame* frame =
        stage::SpriteFrame::createWithTexture(stand->getTexture(), stand->getTextureRect());
    return frame ? stage::Scale9Sprite::createWithSpriteFrame(frame) : nullptr;
}

}  // namespace

PromoLockNode* PromoLockNode::nodeWithID(PromoPickLayer* delegate, int id) {
    return stage::createWithInit<PromoLockNode>(&PromoLockNode::initWithID, delegate, id);
}

bool PromoLockNode::initWithID(PromoPickLayer* delegate, int id) {
    if (!stage::Node::init()) return false;
    setDelegate(delegate);
    setNodeID(id);
    stage::Scale9Sprite* picture = closedPicture(vaultFrame(id, "closed"));
    if (!addLockButton(picture, kButtonZ, [this] { pressedButton(); })) {
        stage::log("PromoLockNode: vault %d could not be made", id);
        return false;
    }
    setPoints(0);
    setIsOpen(false);
    return true;
}

void PromoLockNode::pressedButton() {
    // The delegate is a plain pointer that may be null, in which case the press does nothing.
    if (delegate_) delegate_->openLock(this);
}

void PromoLockNode::showParticles(float duration) {
    addBurst(duration, true, kParticlesZ, kParticlesTag);
}

void PromoLockNode::openSelectedLock() {
    openLock(true);
    GameController::sharedGame()->playSound(PromoPickLayer::kRevealSound);
}

// The flag has no effect: both values open the vault in the same way.
void PromoLockNode::openLock(bool selected) {
    (void)selected;
    if (!beginOpening()) return;
    while (stage::Node* old = getChildByTag(kPictureTag)) old->removeFromParentAndCleanup(true);
    stage::Sprite* open = ScreenArt::sprite(vaultFrame(getNodeID(), "open"));
    addChild(open, kPictureZ, kPictureTag);

    // Counter the vault's own scale, so rays and value keep their size.
    const float unscale = getScale() != 0 ? 1 / getScale() : 1;
    addRays(open->getPosition(), unscale, kRaysZ, kRaysTag);

    stage::LabelBMFont* value = stage::LabelBMFont::create(std::to_string(points_), kValueFont);
    if (!value) {
        stage::log("PromoLockNode: no value font");
        return;
    }
    // The font's pixels are one size at every content scale.
    const bool sd = stage::Director::sharedDirector()->getContentScaleFactor() == 1;
    // On a vault grown to scale 2, unscale is 0.5. The label gets 0.5 at content scale 1 and 1
    // otherwise, which shows as 1 and 2 on screen.
    value->setScale((sd ? 1 : 2) * unscale);
    value->setPosition(open->getPosition());
    addChild(value, kValueZ, kValueTag);
}
