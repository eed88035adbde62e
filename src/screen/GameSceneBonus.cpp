// The game scene's side screens after a match and after a custom wedge: the
// bonus round of vaults, and the promotional pick of points.
#include "base/Log.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/ProtoSpinnerManager.h"
#include "screen/BonusLayer.h"
#include "screen/GameScene.h"
#include "screen/PromoPickLayer.h"
#include "screen/TileBoardLayer.h"

namespace {

// The currency bar stays above the bonus round.
constexpr int kCurrencyOverBonusZ = 30;

stage::Point windowCentre() {
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    return stage::Point(win.width / 2, win.height / 2);
}

void removeTag(stage::Node* parent, int tag) {
    while (stage::Node* child = parent->getChildByTag(tag)) child->removeFromParentAndCleanup(true);
}

}  // namespace

void GameScene::showBonusRound() {
    if (!hasScreen()) return;
    if (boardLayer_) {
        boardLayer_->removeFromParentAndCleanup(true);
        stage::safeRelease(boardLayer_);
    }
    // The summary's own button may be what called: it stays alive until the
    // frame ends.
    while (stage::Node* summary = getChildByTag(kSummaryTag)) {
        summary->retain();
        summary->autorelease();
        summary->removeFromParentAndCleanup(true);
    }
    hideUI();
    removeTag(this, kBonusTag);
    BonusLayer* bonus = BonusLayer::node();
    if (!bonus) {
        stage::log("GameScene::showBonusRound: the bonus round could not be made");
        return;
    }
    bonus->setPosition(windowCentre());
    addChild(bonus, kBonusZ, kBonusTag);
    showCurrencyBarOnZ(kCurrencyOverBonusZ);
}

void GameScene::showPickPointsLayer() {
    if (!hasScreen()) return;
    removeTag(this, kPickPointsTag);
    PromoPickLayer* pick = PromoPickLayer::node();
    if (!pick) {
        // The wedge still plays, at its own value.
        stage::log("GameScene::showPickPointsLayer: the pick could not be made, guessing goes on");
        setToGuessingStateAfterGotPoints();
        return;
    }
    const unsigned round = GameController::sharedGame()->getCurrentRound();
    pick->setMaxValue(
        ProtoSpinnerManager::sharedManager()->getHighestValueByRound(static_cast<int>(round)));
    pick->setPosition(windowCentre());
    addChild(pick, kPickPointsZ, kPickPointsTag);
}

void GameScene::hidePickPointsLayer() {
    removeTag(this, kPickPointsTag);
}
