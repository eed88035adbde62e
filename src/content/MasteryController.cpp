/*
 * Keeps a table of earned XP by category id, filled from the host's JSON, and uses it to decide
 * which categories a player is offered. A mastery notification rebuilds the table and then posts a
 * menu refresh. Listing the available categories is not a pure query, as it can also grant
 * categories through the host. A random offer draws from that list, led by a promo category when
 * one is eligible.
 */
#include "content/MasteryController.h"

#include <limits>
#include <vector>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "bridge/PlayerNotifications.h"
#include "bridge/RandomSource.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIContext.h"
#include "content/CategoryManager.h"
#include "content/ContentGameLink.h"
#include "content/DictionaryUtil.h"
#include "content/PhraseManager.h"
#include "json/cwjson.h"

namespace {
const char* const kMasteryNotification = playernotifications::kMastery;
const char* const kRefreshMenu = "REFRESH_CATEGORY_ALL_MENU";

// A null value fails both casts and gives 0, as does any other type. A negative Integer such as -5
// is clamped to 0 rather than wrapping to a huge unsigned figure.
std::uint32_t xpFrom(stage::Ref* value) {
    if (auto* i = dynamic_cast<stage::Integer*>(value))
        return i->getValue() < 0 ? 0 : static_cast<std::uint32_t>(i->getValue());
    if (auto* s = dynamic_cast<stage::String*>(value)) return stage::textToUInt(s->getCString());
    return 0;
}

void trackPromoInOffer(Category* category) {
    TOVIBridgeCpp::tallyoCount("game_actions", "view", "sponsor_cat",
                               "round_" + std::to_string(ContentGameLink::currentRound()),
                               category->getName(), ContentGameLink::currentGameLanguage(), "1", "",
                               false, 0);
    TOVIBridgeCpp::tallyoCount("game_actions", "view", "sponsor_cat", "category_view",
                               category->getCode(), TOVIBridgeCpp::getCurrUILanguageID(), "1", "",
                               false, 0);
}
}  // namespace

Mastery* Mastery::mastery(stage::Dictionary* data, std::uint32_t categoryId) {
    return stage::createWithInit<Mastery>(&Mastery::initWithDictionary, data, categoryId);
}

bool Mastery::initWithDictionary(stage::Dictionary* data, std::uint32_t categoryId) {
    categoryID_ = categoryId;
    masteryXP_ = data ? xpFrom(data->objectForKey("mastery_xp")) : 0;
    return true;
}

MasteryController* MasteryController::sharedManager() {
    return TOVIContext::current().get<MasteryController>([] {
        auto* m = new MasteryController();
        m->init();
        return m;
    });
}

MasteryController::~MasteryController() {
    // init registered this object with the center, so it must be withdrawn here, or a later
    // notification would call reset on a destroyed object.
    stage::NotificationCenter::sharedNotificationCenter()->removeObserver(this,
                                                                          kMasteryNotification);
    stage::safeRelease(masteryDict_);
}

bool MasteryController::init() {
    // The table must exist before loading, since loadMasteryDict writes through masteryDict_
    // without a null check.
    setMasteryDict(stage::IntDictionary::create());
    loadMasteryDict(TOVIBridgeCpp::getMasteryData());
    stage::NotificationCenter::sharedNotificationCenter()->addObserver(
        this, static_cast<stage::SEL_CallFuncO>(&MasteryController::reset), kMasteryNotification);
    return true;
}

// Starts from an empty table so that categories absent from the new data do not linger. The
// refresh is posted last so that its observers read the new figures.
void MasteryController::reset(stage::Ref* object) {
    setMasteryDict(stage::IntDictionary::create());
    loadMasteryDict(TOVIBridgeCpp::getMasteryData());
    if (auto* categories = dynamic_cast<stage::Array*>(object))
        ContentGameLink::tryShowPromoBonus(categories);
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(kRefreshMenu);
}

void MasteryController::loadMasteryDict(const std::string& json) {
    // Parsing fills a temporary dictionary, so text that fails to parse adds no entries; after
    // reset the table then stays empty.
    stage::Dictionary* loaded = stage::Dictionary::create();
    try {
        cwjson::Root root;
        root.parse(json.c_str());
        DictionaryUtil::loadMultiLevelDictionary(&root.getObject(), loaded);
    } catch (const cwjson::JsonError&) {
        stage::log("parsing error!!!!!");
        return;
    }
    for (const auto& entry : loaded->keys()) {
        int id = stage::textToInt(entry.c_str());
        auto* data = loaded->get<stage::Dictionary>(entry);
        masteryDict_->setObject(Mastery::mastery(data, static_cast<std::uint32_t>(id)), id);
    }
}

stage::Array* MasteryController::allAvailableCategories() {
    stage::Array* out = stage::Array::create();
    std::vector<int> ids;
    if (!ContentGameLink::availableGameCategoryIds(ids)) return out;
    const std::string language = ContentGameLink::currentGameLanguage();
    CategoryManager* categories = CategoryManager::sharedManager();
    PhraseManager* phrases = PhraseManager::sharedManager();
    bool foundUnownedPublic = false;

    for (int id : ids) {
        Category* category = categories->getCategory(id);
        if (!category || category->isPromo()) continue;
        bool candidate = false;
        // A public category is a candidate whether owned or not, one with a mastery code must be
        // owned or earned, and any other must be owned.
        if (category->isPublicCategory()) {
            candidate = true;
            if (!foundUnownedPublic && !TOVIBridgeCpp::isGoodInInventory(category->getCode()))
                foundUnownedPublic = true;
        } else if (category->getMasteryCategoryCode()) {
            if (TOVIBridgeCpp::isGoodInInventory(category->getCode())) {
                candidate = true;
            } else {
                // XP is keyed by numeric id but the link is a code, so the master category is
                // looked up first. With 500 XP earned there and 400 required here, this category
                // is granted and becomes a candidate in the same pass.
                Category* master =
                    categories->getCategory(category->getMasteryCategoryCode()->getString());
                auto* earned =
                    master ? masteryDict_->get<Mastery>(master->getCategoryID()) : nullptr;
                if (earned && earned->getMasteryXP() >= category->getMasteryXP()) {
                    TOVIBridgeCpp::grantCategoryByMastery(category->getCode());
                    candidate = true;
                }
            }
        } else {
            candidate = TOVIBridgeCpp::isGoodInInventory(category->getCode());
        }
        // Tested last because it may load the language's phrases, and it also removes ignored
        // phrases from the library.
        if (candidate &&
            phrases->checkPhraseIfAvailableForCategory(category->getCategoryID(), language))
            out->addObject(category);
    }
    if (foundUnownedPublic) TOVIBridgeCpp::grantPublicCategories();
    return out;
}

// Passing exclude, even an empty array, rules out a promo. With n = 3 and a promo found, two more
// are drawn from the pool.
stage::Array* MasteryController::randomAvailableCategories(int n, stage::Array* exclude) {
    stage::Array* pool = allAvailableCategories();
    stage::Array* offer = stage::Array::create();
    int wanted = n;
    if (exclude) {
        for (stage::Ref* r : *exclude) pool->removeObject(r);
    } else if (Category* promo = n > 0 ? getPromoCategoryIfAvailable() : nullptr) {
        offer->addObject(promo);
        pool->removeObject(promo);
        trackPromoInOffer(promo);
        stage::log("promo seen");
        --wanted;
    }
    for (int i = 0; i < wanted && !pool->empty(); ++i) {
        // The unsigned cast keeps a negative random value from giving a negative index, and the
        // loop condition keeps count() above zero. Removing each pick stops it being drawn again;
        // a short pool yields fewer than n.
        std::size_t index =
            static_cast<std::uint32_t>(TOVIBridgeCpp::getRandomInt()) % pool->count();
        offer->addObject(pool->objectAtIndex(index));
        pool->removeObjectAtIndex(index);
    }
    return offer;
}

int MasteryController::getXPPercentCompleteForCatID(int categoryId) {
    auto* earned = masteryDict_->get<Mastery>(categoryId);
    if (!earned) return 0;
    Category* category = CategoryManager::sharedManager()->getCategory(categoryId);
    if (!category) return 0;
    // Handled apart to avoid dividing by zero: any earned XP then counts as complete.
    if (category->getMasteryXP() == 0) return earned->getMasteryXP() > 0 ? 100 : 0;
    // The result is truncated and not capped at 100: 1 of 3 gives 33, and 300 of 200 gives 150.
    float percent = static_cast<float>(earned->getMasteryXP()) /
                    static_cast<float>(category->getMasteryXP()) * 100.0f;
    // Converting a float beyond the range of int is undefined behaviour, so large ratios are
    // clamped first.
    if (percent >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(percent);
}

bool MasteryController::canAwardBonusCoins(int categoryId) {
    auto* earned = masteryDict_->get<Mastery>(categoryId);
    if (!earned) return false;
    Category* category = CategoryManager::sharedManager()->getCategory(categoryId);
    if (!category || !category->isPromo()) return false;
    return earned->getMasteryXP() <= category->getMasteryXP();
}

Category* MasteryController::getPromoCategoryIfAvailable() {
    // One draw serves the whole loop, so list order matters. If r % 100 is 40, a category with
    // frequency 30 is passed over and a later one with 50 is returned.
    long r = RandomSource::shared().nextLong();
    std::vector<int> ids;
    if (!ContentGameLink::availableGameCategoryIds(ids)) return nullptr;
    const std::string language = ContentGameLink::currentGameLanguage();
    for (int id : ids) {
        Category* category = CategoryManager::sharedManager()->getCategory(id);
        if (!category || !category->isPromo() || !category->areAssetsAvailableForCustomCategory())
            continue;
        if (!PhraseManager::sharedManager()->checkPhraseIfAvailableForCategory(id, language))
            continue;
        if (r % 100 <= category->getPromoFrequency()) return category;
    }
    return nullptr;
}
