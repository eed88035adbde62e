#include "content/PhraseManager.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_set>

#include "base/Log.h"
#include "base/Value.h"
#include "bridge/RandomSource.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/ContentPath.h"
#include "content/TextFormat.h"
#include "json/cwjson.h"

namespace {

// Phrase files: the language code becomes part of a file name, and it can come
// from the other player's game data.
std::string normalisedLanguage(const std::string& language) {
    return ContentPath::safeLanguageCode(language);
}

// An integer member read without trusting its kind: whole numbers as they are,
// fractions truncated, anything that does not fit an int is an error.
bool readInt(const rapidjson::Value& v, int& out) {
    if (v.IsInt()) {
        out = v.GetInt();
        return true;
    }
    if (!v.IsNumber()) return false;
    double d = v.GetDouble();
    if (!std::isfinite(d)) return false;
    d = std::trunc(d);
    if (d < static_cast<double>(std::numeric_limits<int>::min()) ||
        d > static_cast<double>(std::numeric_limits<int>::max()))
        return false;
    out = static_cast<int>(d);
    return true;
}

bool readEnabled(const rapidjson::Value& v, bool& out) {
    if (v.IsInt()) {
        out = v.GetInt() != 0;
        return true;
    }
    if (!v.IsNumber()) return false;
    out = v.GetDouble() != 0.0;
    return true;
}

}  // namespace

PhraseManager* PhraseManager::sharedManager() {
    static PhraseManager* instance = [] {
        auto* m = new PhraseManager();
        m->init();
        return m;
    }();
    return instance;
}

PhraseManager::~PhraseManager() {
    stage::safeRelease(phraseDict_);
    stage::safeRelease(ignorePhraseArray_);
}

bool PhraseManager::init() {
    setPhraseDict(stage::IntDictionary::create());
    currGameLanguage_.clear();
    isIgnoreArrayDirty_ = true;
    return true;
}

void PhraseManager::reset() {
    setPhraseDict(stage::IntDictionary::create());
    currGameLanguage_.clear();
    addonNum_ = 0;
    isSeedLoaded_ = false;
}

void PhraseManager::loadPhrasesFor(const std::string& requested) {
    stage::log("PhraseManager::loadPhrasesFor for %s", requested.c_str());
    const std::string language = normalisedLanguage(requested);
    if (currGameLanguage_ != language) reset();

    if (!isSeedLoaded_) {
        std::string name = TextFormat::format("phrases_%s.json", {language});
        bool loaded = loadPhraseDict(TOVIBridgeCpp::getPhrasesFromFile(name), language);
        stage::log("PhrasesManager seed not loaded");
        isSeedLoaded_ = loaded;
        stage::log("PhrasesManager seed loaded");
    }

    while (true) {
        if (addonNum_ >= kMaxAddonFiles) {
            stage::log("PhraseManager: stopped after %d add-on files for %s", kMaxAddonFiles,
                       language.c_str());
            break;
        }
        std::string name = TextFormat::format("phrases_%s_%d.json", {language, addonNum_});
        if (!loadPhraseDict(TOVIBridgeCpp::getPhrasesFromFile(name), language)) break;
        ++addonNum_;
    }
}

bool PhraseManager::loadPhraseDict(const std::string& json, const std::string& language) {
    stage::log("PhraseManager::loadPhraseDict for language: %s, rawJson: %s", language.c_str(),
               TextFormat::excerpt(json).c_str());
    if (json.empty()) return false;

    rapidjson::Document doc;
    // Iterative parsing: a deeply nested hostile file cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    const rapidjson::Value* protos = nullptr;
    if (!doc.HasParseError() && doc.IsObject()) {
        auto it = doc.FindMember("protos");
        if (it != doc.MemberEnd() && it->value.IsArray()) protos = &it->value;
    }
    if (!protos) {
        stage::log("parsing error!!!!!");
    } else {
        int lastCat = 0;
        stage::IntDictionary* catDict = nullptr;
        for (const rapidjson::Value& e : protos->GetArray()) {
            if (!e.IsObject()) {
                stage::log("parsing error!!!!!");
                break;
            }
            auto p = e.FindMember("p");
            auto id = e.FindMember("id");
            auto c = e.FindMember("c");
            auto en = e.FindMember("e");
            int phraseId = 0, catId = 0;
            bool enabled = false;
            if (p == e.MemberEnd() || !p->value.IsString() || id == e.MemberEnd() ||
                !readInt(id->value, phraseId) || c == e.MemberEnd() || !readInt(c->value, catId) ||
                en == e.MemberEnd() || !readEnabled(en->value, enabled)) {
                stage::log("parsing error!!!!!");
                break;
            }
            if (!catDict || catId != lastCat) {
                catDict = phraseDict_->get<stage::IntDictionary>(catId);
                if (!catDict) {
                    catDict = stage::IntDictionary::create();
                    phraseDict_->setObject(catDict, catId);
                }
                lastCat = catId;
            }
            catDict->removeObjectForKey(phraseId);
            if (enabled) {
                auto* phrase = new Phrase();
                phrase->setAnswer(stage::String::create(
                    std::string(p->value.GetString(), p->value.GetStringLength())));
                phrase->setPhraseID(phraseId);
                phrase->setCatID(catId);
                phrase->setIsEnabled(true);
                catDict->setObject(phrase, phraseId);
                phrase->release();
            }
        }
    }
    currGameLanguage_ = language;
    return true;
}

std::vector<int> PhraseManager::ignoreIdsFromText(const std::string& text, stage::Array* collect) {
    std::vector<int> ids;
    try {
        cwjson::Root root;
        root.parse(text.c_str());
        const cwjson::Array& list = root.getObject().getValue("ignoreArray").toArray();
        for (const cwjson::Value* v = list.getFirstChild(); v; v = v->getNext()) {
            int id = cwjson::toInteger<int>(*v);
            stage::log("Found value %d", id);
            ids.push_back(id);
            if (collect) collect->addObject(stage::Integer::create(id));
        }
    } catch (const cwjson::JsonError&) {
        stage::log("failed to parse ignore array!!!!!!!!!!!");
    }
    return ids;
}

stage::Array* PhraseManager::getLocalIgnorePhraseArray() {
    stage::Array* out = stage::Array::create();
    ignoreIdsFromText(TOVIBridgeCpp::getIgnoreArrayStr(), out);
    return out;
}

bool PhraseManager::checkPhraseIfAvailableForCategory(int catID, const std::string& requested) {
    stage::log("PhraseManager::checkPhraseIfAvailableForCategory for %d,%s", catID,
               requested.c_str());
    const std::string language = normalisedLanguage(requested);
    if (currGameLanguage_ != language) loadPhrasesFor(language);

    std::vector<int> ignored = ignoreIdsFromText(TOVIBridgeCpp::getIgnoreArrayStr(), nullptr);
    auto* catDict = phraseDict_->get<stage::IntDictionary>(catID);
    if (!catDict) return false;
    for (int id : ignored) catDict->removeObjectForKey(id);
    stage::log("catID: %d Count of counterArray is %d", catID, static_cast<int>(catDict->count()));
    return catDict->count() > 0;
}

Phrase* PhraseManager::getPhraseForCategory(int catID, const std::string& requested) {
    stage::log("PhraseManager::getPhraseForCategory for %d,%s", catID, requested.c_str());
    const std::string language = normalisedLanguage(requested);
    if (currGameLanguage_ != language) loadPhrasesFor(language);

    auto* catDict = phraseDict_->get<stage::IntDictionary>(catID);
    if (!catDict || catDict->empty()) return Phrase::phrase();

    // One copy of the category's ids per draw.
    std::vector<std::int64_t> ids = catDict->keys();
    std::vector<int> ignored = ignoreIdsFromText(TOVIBridgeCpp::getIgnoreArrayStr(), nullptr);
    if (!ignored.empty()) {
        std::unordered_set<std::int64_t> skip(ignored.begin(), ignored.end());
        ids.erase(std::remove_if(ids.begin(), ids.end(),
                                 [&](std::int64_t id) { return skip.count(id) != 0; }),
                  ids.end());
    }
    if (ids.empty()) return Phrase::phrase();

    std::size_t index = RandomSource::shared().pick(ids.size());
    auto* phrase = catDict->get<Phrase>(ids[index]);
    if (!phrase) return Phrase::phrase();
    TOVIBridgeCpp::addIgnorePhrase(phrase->getPhraseID());
    return phrase;
}

std::size_t PhraseManager::countForCategory(int catID) const {
    auto* catDict = phraseDict_ ? phraseDict_->get<stage::IntDictionary>(catID) : nullptr;
    return catDict ? catDict->count() : 0;
}
