/*
 * Loads the category goods through the bridge, keeps them in display order and answers what the
 * player owns and what can be listed. A category picks its texts by language and, when it is a
 * promotion, reads its settings from one dictionary whose atlas entry leads to an image and a
 * frame map in the writable folder. Promotional sprites are built from those frames, so
 * areAssetsAvailableForCustomCategory has to succeed before they are created. Ownership is asked
 * of the bridge each time, while sorting rearranges in place the same list that
 * getAllAvailableCategories hands out.
 */
#include "content/CategoryManager.h"

#include <algorithm>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIContext.h"
#include "content/ContentPath.h"
#include "content/Translations.h"
#include "core/Sprite.h"
#include "core/Texture.h"

Category* Category::create() {
    return stage::createWithInit(&Category::init);
}

Category::~Category() {
    stage::safeRelease(masteryCategoryCode_);
    stage::safeRelease(newUntilTextDict_);
    stage::safeRelease(translatedDict_);
    stage::safeRelease(promoDict_);
}

void Category::setMasteryCategoryCode(stage::String* code) {
    stage::assignRetained(masteryCategoryCode_, code);
}
void Category::setNewUntilTextDict(stage::Dictionary* dict) {
    stage::assignRetained(newUntilTextDict_, dict);
}
void Category::setTranslatedDict(stage::Dictionary* dict) {
    stage::assignRetained(translatedDict_, dict);
}
void Category::setPromoDict(stage::Dictionary* dict) {
    stage::assignRetained(promoDict_, dict);
}

bool Category::isNew() const {
    // Zero means there is no such period, and the end is exclusive: with an end of 1000 the
    // category is new at 999 and no longer at 1000.
    return newUntilTime_ != 0 && std::time(nullptr) < newUntilTime_;
}

std::string Category::locFor(const std::string& language) const {
    return locFromTranslations(translatedDict_, language, name_);
}

std::string Category::locForNewUntilTextDict(const std::string& language) const {
    if (!isNew()) return std::string();
    return locFromTranslations(newUntilTextDict_, language, std::string());
}

stage::Ref* Category::getCCObjectForName(const std::string& name) const {
    if (!promoDict_) return nullptr;
    stage::Ref* value = promoDict_->objectForKey(name);
    auto* text = dynamic_cast<stage::String*>(value);
    // An empty text counts as missing, so callers use their defaults: an empty "show_name" still
    // shows the name and an empty "frequency" gives -1. Values of other types pass through
    // unchanged.
    if (text && text->length() == 0) return nullptr;
    return value;
}

namespace {
std::string textOf(stage::Ref* value) {
    auto* text = dynamic_cast<stage::String*>(value);
    return text ? text->getString() : std::string();
}
}  // namespace

std::string Category::getAtlasName() const {
    return textOf(getCCObjectForName("atlas"));
}

int Category::getPromoFrequency() const {
    // The value may be a text or a number, so "3" and 3 both give 3; a missing value or another
    // type gives -1.
    stage::Ref* value = getCCObjectForName("frequency");
    if (auto* text = dynamic_cast<stage::String*>(value)) return text->intValue();
    if (auto* number = dynamic_cast<stage::Integer*>(value)) return number->getValue();
    return -1;
}

bool Category::getShowName() const {
    stage::Ref* value = getCCObjectForName("show_name");
    if (!value) return true;
    if (auto* text = dynamic_cast<stage::String*>(value)) return text->boolValue();
    if (auto* number = dynamic_cast<stage::Integer*>(value)) return number->getValue() != 0;
    return true;
}

std::string Category::getPromoSubMsg(const std::string& language) const {
    return locFromTranslations(dynamic_cast<stage::Dictionary*>(getCCObjectForName("sub_msg")),
                               language, std::string());
}

std::string Category::getPromoSlogan(const std::string& language) const {
    return locFromTranslations(dynamic_cast<stage::Dictionary*>(getCCObjectForName("slogan")),
                               language, std::string());
}

std::string Category::getPromoBonusText(const std::string& language) const {
    return locFromTranslations(dynamic_cast<stage::Dictionary*>(getCCObjectForName("bonus_text")),
                               language, std::string());
}

std::string Category::getAtlasMapPath() const {
    std::string atlas = getAtlasName();
    // The name comes from the promotion's data, so it is checked before it becomes part of a path.
    // An accepted "spring" gives "spring.plist" in the writable folder; a refused name gives the
    // empty path, which the asset check treats as unavailable.
    if (!ContentPath::isPlainFileName(atlas)) return std::string();
    return ContentPath::join(stage::FileUtils::sharedFileUtils()->getWritablePath(),
                             atlas + ".plist");
}

std::string Category::getAtlasImagePath() const {
    std::string atlas = getAtlasName();
    if (!ContentPath::isPlainFileName(atlas)) return std::string();
    return ContentPath::join(stage::FileUtils::sharedFileUtils()->getWritablePath(),
                             atlas + ".png");
}

bool Category::areAssetsAvailableForCustomCategory() {
    if (!isPromo()) return false;
    // Only success is remembered. A failure leaves the flag unset, so a later call tries again,
    // for instance once the files have arrived.
    if (areAssetsLoaded_) return true;
    std::string map = getAtlasMapPath();
    std::string image = getAtlasImagePath();
    if (map.empty() || image.empty()) {
        stage::log("Category %s: promotional atlas name is not a plain file name", code_.c_str());
        return false;
    }
    if (!TOVIBridgeCpp::checkFileAvailable(map) || !TOVIBridgeCpp::checkFileAvailable(image))
        return false;
    // The texture is the one next to the map, never the one the downloaded
    // map's metadata names (that name could point anywhere).
    stage::Texture2D* texture = stage::TextureCache::sharedTextureCache()->addImage(image);
    if (!texture) return false;
    stage::SpriteFrameCache* frames = stage::SpriteFrameCache::sharedSpriteFrameCache();
    // The frames have to be registered before the loop below looks them up by name.
    frames->addSpriteFramesWithFile(map, texture);
    for (const auto& entry : *promoDict_) {
        // A text value containing "png" is taken for a frame name and must be in the cache; one
        // missing frame makes the whole promotion unavailable. Dictionaries, such as the one under
        // "slogan", are not texts and are passed over.
        auto* name = dynamic_cast<stage::String*>(entry.second);
        if (name && name->getString().find("png") != std::string::npos &&
            !frames->hasSpriteFrame(name->getString()))
            return false;
    }
    areAssetsLoaded_ = true;
    return true;
}

// Looks the frame up by the name stored under the member, so the atlas must already be loaded. The
// result is null when the entry is missing, empty or not a text.
stage::Sprite* Category::promoSprite(const char* member) const {
    auto* name = dynamic_cast<stage::String*>(getCCObjectForName(member));
    if (!name) return nullptr;
    return stage::Sprite::createWithSpriteFrameName(name->getString());
}

stage::Sprite* Category::getPromoCenterImg() const {
    return promoSprite("center_img");
}
stage::Sprite* Category::getPromoBGImg() const {
    return promoSprite("bg");
}
stage::Sprite* Category::getPromoFillImg() const {
    return promoSprite("fill");
}
stage::Sprite* Category::getPromoFillBGImg() const {
    return promoSprite("fill_bg");
}

CategoryManager* CategoryManager::sharedManager() {
    // The factory runs init before it returns the manager, so the first caller already gets a
    // loaded and sorted catalogue.
    return TOVIContext::current().get<CategoryManager>([] {
        auto* m = new CategoryManager();
        m->init();
        return m;
    });
}

Category* CategoryManager::getCategory(const std::string& code) {
    return dynamic_cast<Category*>(get(code));
}

// The map is keyed by code only, so an id needs a walk through the list; the first match in the
// current order wins.
Category* CategoryManager::getCategory(int categoryId) {
    stage::Array* list = getObjects();
    if (!list) return nullptr;
    for (stage::Ref* ref : *list) {
        auto* category = dynamic_cast<Category*>(ref);
        if (category && category->getCategoryID() == categoryId) return category;
    }
    return nullptr;
}

std::size_t CategoryManager::getNumberOfCategories() const {
    return getObjects() ? getObjects()->count() : 0;
}

bool CategoryManager::isOwned(Category* category) {
    return category && TOVIBridgeCpp::isGoodInInventory(category->getCode());
}

int CategoryManager::getNumberOfUnlockedCategories() {
    int owned = 0;
    stage::Array* list = getObjects();
    if (!list) return 0;
    for (stage::Ref* ref : *list) {
        auto* category = dynamic_cast<Category*>(ref);
        // This asks the bridge once per category, so the count is always current but its cost
        // grows with the catalogue.
        if (category && isOwned(category)) ++owned;
    }
    return owned;
}

namespace {
// What the order looks at, read once per category: the host's answers may
// change while sorting, and a comparison that changes its mind breaks the sort.
struct SortKey {
    Category* category;
    bool promo;
    bool isNew;
    bool owned;
    int type;
    int id;
};

// Promotions come first, then new categories, both by ascending id alone; among the rest, unowned
// precede owned, then the lower type and the lower id decide. A promotion with id 9 thus precedes
// a new category with id 3, and an unowned type 2 precedes an owned type 1. Equal keys compare
// false both ways, as std::sort requires.
bool sortsBefore(const SortKey& a, const SortKey& b) {
    if (a.promo != b.promo) return a.promo;
    if (a.promo) return a.id < b.id;
    if (a.isNew != b.isNew) return a.isNew;
    if (a.isNew) return a.id < b.id;
    if (a.owned != b.owned) return !a.owned;
    if (a.type != b.type) return a.type < b.type;
    return a.id < b.id;
}
}  // namespace

void CategoryManager::sortCategoryIds() {
    stage::Array* list = getObjects();
    if (!list || list->count() < 2) return;
    std::vector<SortKey> keys;
    keys.reserve(list->count());
    for (stage::Ref* ref : *list) {
        auto* category = dynamic_cast<Category*>(ref);
        if (!category) return;  // foreign records: leave the order
        keys.push_back({category, category->isPromo(), category->isNew(), isOwned(category),
                        category->getCategoryType(), category->getCategoryID()});
    }
    std::sort(keys.begin(), keys.end(), sortsBefore);
    // In place: whoever holds the list (the store screen) sees the new order
    // and never a released array. Each category is held while it moves.
    for (const SortKey& key : keys) key.category->retain();
    // When [A, B] becomes [B, A], writing B into the first slot drops the list's hold on A before
    // the second slot takes it. The map may not hold A either if its code was added again, hence
    // the extra retain.
    for (std::size_t i = 0; i < keys.size(); ++i) list->replaceObjectAtIndex(i, keys[i].category);
    for (const SortKey& key : keys) key.category->release();
}

stage::Array* CategoryManager::getAllAvailableCategories() {
    // The order of the last load or id listing: the store list does not
    // reshuffle while the player buys from it.
    stage::Array* list = getObjects();
    if (!list) return stage::Array::create();
    Category* lastPromo = nullptr;
    bool foundUnownedPublic = false;
    for (stage::Ref* ref : *list) {
        auto* category = dynamic_cast<Category*>(ref);
        if (!category) continue;
        // The check may load the promotion's texture and frames as a side effect. Later promotions
        // overwrite earlier ones, so a single view is counted however many are usable; in sorted
        // order it is the one with the highest id.
        if (category->isPromo() && category->areAssetsAvailableForCustomCategory())
            lastPromo = category;
        // The flag is tested before isOwned, so the bridge is not asked again for public
        // categories once an unowned one is found. One is enough, because the grant call names no
        // category.
        if (category->isPublicCategory() && !foundUnownedPublic && !isOwned(category))
            foundUnownedPublic = true;
    }
    if (lastPromo) {
        TOVIBridgeCpp::tallyoCount("game_actions", "view", "sponsor_cat", "category_view",
                                   lastPromo->getCode(), TOVIBridgeCpp::getCurrUILanguageID(), "1",
                                   "", false, 0);
        stage::log("promo seen");
    }
    if (foundUnownedPublic) TOVIBridgeCpp::grantPublicCategories();
    return list;
}

stage::Array* CategoryManager::getAllCategoryIds() {
    // This reorders the shared list too: an ordinary category bought since the last sort moves
    // behind the unowned ones.
    sortCategoryIds();
    stage::Array* ids = stage::Array::create();
    stage::Array* list = getObjects();
    if (!list) return ids;
    for (stage::Ref* ref : *list) {
        auto* category = dynamic_cast<Category*>(ref);
        if (!category) continue;
        // An ordinary category with id 0 is left out, while a promotion is judged by its assets
        // alone, whatever its id.
        bool listable = category->isPromo() ? category->areAssetsAvailableForCustomCategory()
                                            : category->getCategoryID() != 0;
        if (listable) ids->addObject(stage::Integer::create(category->getCategoryID()));
    }
    return ids;
}

void CategoryManager::loadData() {
    // add appends to the list, so loading again without clearing would list the records twice. The
    // sort comes last because it needs the complete list.
    clear();
    addAll(TOVIBridgeCpp::loadCategoryGoods());
    sortCategoryIds();
}
