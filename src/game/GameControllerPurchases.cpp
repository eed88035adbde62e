// Coin purchases outside a turn's power-ups, and the promotional bonus.
#include <cstdio>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/CategoryItemManager.h"
#include "content/CategoryManager.h"
#include "content/MasteryController.h"
#include "content/MiscItemManager.h"
#include "content/PrizeItemManager.h"
#include "content/TextFormat.h"
#include "game/GameController.h"
#include "game/GameControllerUtil.h"
#include "game/SceneController.h"
#include "records/MoveData.h"
#include "screen/GameScene.h"

namespace {
constexpr int kCoinsTab = 1;
}  // namespace

bool GameController::buyCategoryItem(const std::string& code) {
    CategoryItem* item = CategoryItemManager::sharedManager()->getCategoryItem(code);
    if (!gamecontroller::inCatalogue(item, "buyCategoryItem", code)) return false;
    if (getMyCoins() < item->getCost()) return false;
    if (SceneController::sharedController()->isGameSceneRunning() && match_.currentMoveData) {
        for (stage::Ref* ref : *item->getCategoryCodes()) {
            auto* categoryCode = dynamic_cast<stage::String*>(ref);
            Category* category =
                categoryCode
                    ? CategoryManager::sharedManager()->getCategory(categoryCode->getString())
                    : nullptr;
            if (category) {
                match_.currentMoveData->getCategoryBought()->addObject(
                    stage::Integer::create(category->getCategoryID()));
            }
        }
    }
    TOVIBridgeCpp::purchaseCategory(code);
    gamecontroller::postCoinsChanged();
    return true;
}

bool GameController::shuffleCategory() {
    MiscItem* item = MiscItemManager::sharedManager()->getCategoryShuffle();
    if (!gamecontroller::inCatalogue(item, "shuffleCategory", "category swap") ||
        getMyCoins() < item->getCost())
        return false;
    if (match_.currentMoveData)
        match_.currentMoveData->setShuffleCount(match_.currentMoveData->getShuffleCount() + 1);
    TOVIBridgeCpp::purchaseCategoryShuffle();
    track("game_actions", "click", "category", roundLabel(), "", "swap", "1", "");
    gamecontroller::postCoinsChanged();
    return true;
}

bool GameController::hasEnoughForPrizeItem(const std::string& code) {
    PrizeItem* item = PrizeItemManager::sharedManager()->getPrizeItem(code);
    return gamecontroller::inCatalogue(item, "hasEnoughForPrizeItem", code) &&
           getMyCoins() >= item->getCost();
}

bool GameController::buyPrizeItem(const std::string& code) {
    if (!hasEnoughForPrizeItem(code)) return false;
    TOVIBridgeCpp::purchasePrize(code);
    gamecontroller::postCoinsChanged();
    return true;
}

void GameController::unlockCategory(const std::string& code, stage::Array* prizeCodes) {
    TOVIBridgeCpp::unlockCategory(code, prizeCodes);
}

void GameController::openIAPStore() {
    match_.buttonWasArrow = match_.isBackButtonArrow;
    SceneController::sharedController()->openIAPMenuInGame(kCoinsTab);
    updateBackButtonToArrow(true);
    track("game_actions", "view", "store", "", "iapmenu", "currency_bar", "1", "");
}

void GameController::tryShowPromoBonus(stage::Array* categoryIds) {
    if (!categoryIds) return;
    for (stage::Ref* ref : *categoryIds) {
        auto* id = dynamic_cast<stage::Integer*>(ref);
        if (!id) {
            stage::log(
                "GameController::tryShowPromoBonus skips a category id that is not a number");
            continue;
        }
        Category* category = CategoryManager::sharedManager()->getCategory(id->getValue());
        if (!category || !category->isPromo()) continue;
        if (!MasteryController::sharedManager()->canAwardBonusCoins(id->getValue())) continue;
        int coins = TOVIBridgeCpp::addBonusCoins();
        std::string format = category->getPromoBonusText(TOVIBridgeCpp::getCurrUILanguageID());
        if (format.empty()) format = "More coins %d";
        // The text comes from the host: filled safely, never used as a printf format.
        std::string text = TextFormat::format(format, {coins});
        if (SceneController::sharedController()->isGameSceneRunning()) {
            stage::RefPtr<Category> held(category);
            scene()->displaySimpleConfirmationLayer(
                "WTP!", text, [this, held] { confirmPromoBonus(held.get()); });
        }
        return;
    }
}

bool GameController::confirmPromoBonus(Category* category) {
    if (!SceneController::sharedController()->isGameSceneRunning()) return false;
    GameScene* s = scene();
    if (!s->isSimpleConfirmationShowing()) return false;
    track("game_actions", "click", "sponsor_cat", roundLabel(), category ? category->getName() : "",
          "coin_accept", "1", "");
    s->dismissSimpleConfirmationLayer();
    return true;
}
