/*
 * Keeps the rounds and language of one match and works out which categories can still be offered
 * for it. The language comes from JSON text, while the rounds start as an empty array and are
 * supplied through setRounds. Both queries ask the shared managers again on each call and store no
 * result here, so their answers follow the managers' state.
 */
#include "records/GameData.h"

#include "base/Log.h"
#include "content/CategoryItemManager.h"
#include "content/CategoryManager.h"
#include "content/DictionaryUtil.h"
#include "json/cwjson.h"
#include "records/RoundData.h"

GameData* GameData::data() {
    return stage::createWithInit(&GameData::init);
}

GameData* GameData::dataFromJsonString(std::int64_t gameId, const std::string& text) {
    (void)gameId;
    return stage::createWithInit(&GameData::initWithJsonString, text);
}

GameData::~GameData() {
    stage::safeRelease(rounds_);
    stage::safeRelease(currGameLang_);
}

bool GameData::init() {
    setRounds(stage::Array::create());
    return true;
}

bool GameData::initWithJsonString(const std::string& text) {
    // init runs before the parse so that rounds_ is a valid array even when the text cannot be
    // read.
    init();
    try {
        cwjson::Root root;
        root.parse(text.c_str());
        DictionaryUtil::loadMultiLevelDictionary(&root, stage::Dictionary::create());
        const std::string& language = root.getObject().getString("game_lang").getValue();
        setCurrGameLang(stage::String::create(language));
    } catch (const cwjson::JsonError&) {
        stage::log("failed to parse GameData!!!!!!!!!!!");
    }
    // True is returned after a parse error too; the language then stays null.
    return true;
}

void GameData::setRounds(stage::Array* rounds) {
    // Null becomes an empty array because getAvailableGameCategoryIds walks rounds_ without a null
    // check.
    stage::assignRetained(rounds_, rounds ? rounds : stage::Array::create());
}

void GameData::setCurrGameLang(stage::String* language) {
    stage::assignRetained(currGameLang_, language);
}

stage::Array* GameData::getAvailableGameCategoryIds() const {
    // Ids 1, 2 and 3 with rounds played in 2 and 3 leave 1. The removal works on this very array,
    // so it relies on the array being free to change.
    stage::Array* ids = CategoryManager::sharedManager()->getAllCategoryIds();
    for (stage::Ref* ref : *rounds_) {
        auto* round = dynamic_cast<RoundData*>(ref);
        if (!round || !round->getPhrase()) continue;
        int played = round->getPhrase()->getCatID();
        for (std::size_t i = 0; i < ids->count(); ++i) {
            auto* id = ids->at<stage::Integer>(i);
            if (id && id->getValue() == played) {
                ids->removeObjectAtIndex(i);
                break;
            }
        }
    }
    return ids;
}

stage::Array* GameData::getAvailableGameCategoryPackages() const {
    stage::Array* packages = stage::Array::create();
    CategoryManager* categories = CategoryManager::sharedManager();
    stage::Array* allIds = categories->getAllCategoryIds();
    auto isListed = [allIds](int categoryId) {
        for (stage::Ref* ref : *allIds) {
            auto* id = dynamic_cast<stage::Integer*>(ref);
            if (id && id->getValue() == categoryId) return true;
        }
        return false;
    };
    stage::Array* items = CategoryItemManager::sharedManager()->getObjects();
    if (!items) return packages;
    for (stage::Ref* ref : *items) {
        auto* item = dynamic_cast<CategoryItem*>(ref);
        if (!item || !item->getCategoryCodes() || item->getCategoryCodes()->count() <= 1) continue;
        if (!item->shouldOfferItemForPurchase()) continue;
        bool allKnown = true;
        for (stage::Ref* codeRef : *item->getCategoryCodes()) {
            auto* code = dynamic_cast<stage::String*>(codeRef);
            Category* category = code ? categories->getCategory(code->getString()) : nullptr;
            // One code that has no category, or whose category id is not listed, rules out the
            // whole package.
            if (!category || !isListed(category->getCategoryID())) {
                allKnown = false;
                break;
            }
        }
        if (allKnown) packages->addObject(item);
    }
    return packages;
}
