#include "content/PhraseManager.h"

#include <rapidjson/reader.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "base/Log.h"
#include "base/Value.h"
#include "bridge/RandomSource.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIContext.h"
#include "content/ContentPath.h"
#include "content/TextFormat.h"
#include "json/cwjson.h"

namespace {

// Phrase files: the language code becomes part of a file name, and it can come
// from the other player's game data.
std::string normalisedLanguage(const std::string& language) {
    return ContentPath::safeLanguageCode(language);
}

// A number as the phrase file gave it: integers exactly, others as doubles.
struct FileNumber {
    bool isInt = false;
    int whole = 0;
    double value = 0;

    // An integer member read without trusting its kind: whole numbers as they
    // are, fractions truncated, anything that does not fit an int is an error.
    bool readInt(int& out) const {
        if (isInt) {
            out = whole;
            return true;
        }
        if (!std::isfinite(value)) return false;
        double d = std::trunc(value);
        if (d < static_cast<double>(std::numeric_limits<int>::min()) ||
            d > static_cast<double>(std::numeric_limits<int>::max()))
            return false;
        out = static_cast<int>(d);
        return true;
    }
    bool enabled() const { return isInt ? whole != 0 : value != 0.0; }
};

// One element of "protos" as read, before it reaches the library.
struct FileEntry {
    int phraseId;
    int catId;
    Phrase* phrase;  // one reference; null when the entry switches a phrase off
};

// Reads a phrase file in one pass, without building a document: the first
// "protos" member of the top object, and in each of its elements the first
// "p", "id", "c" and "e" (anything else is skipped, at any depth). Entries are
// staged, so a text that turns out not to be JSON changes nothing, and the
// first element that lacks a member ends the entries taken.
class PhraseFileReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, PhraseFileReader> {
public:
    enum class Protos { Absent, NotAnArray, Array };

    ~PhraseFileReader() {
        for (const FileEntry& e : entries_) {
            if (e.phrase) e.phrase->release();
        }
    }

    Protos protos = Protos::Absent;
    bool badElement = false;
    bool rootIsObject = false;
    std::vector<FileEntry>& entries() { return entries_; }

    bool Null() { return scalar(Kind::Other); }
    bool Bool(bool) { return scalar(Kind::Other); }
    bool Int(int i) { return integer(i); }
    bool Uint(unsigned u) {
        return u <= static_cast<unsigned>(std::numeric_limits<int>::max())
                   ? integer(static_cast<int>(u))
                   : real(u);
    }
    bool Int64(std::int64_t i) {
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()
                   ? integer(static_cast<int>(i))
                   : real(static_cast<double>(i));
    }
    bool Uint64(std::uint64_t u) {
        return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? integer(static_cast<int>(u))
                   : real(static_cast<double>(u));
    }
    bool Double(double d) { return real(d); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (atField()) {
            Field& f = fields_[key_];
            if (!f.seen) {
                f.seen = true;
                f.kind = Kind::String;
                if (key_ == kP) answer_.assign(text, length);
            }
        } else {
            atTop();
        }
        return true;
    }
    bool StartObject() {
        opened(true);
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        key_ = kNone;
        if (depth_ == 1) {
            topKeyIsProtos_ = length == 6 && std::memcmp(text, "protos", 6) == 0;
        } else if (depth_ == 3 && inProtos_) {
            if (length == 1 && text[0] == 'p') key_ = kP;
            if (length == 1 && text[0] == 'c') key_ = kC;
            if (length == 1 && text[0] == 'e') key_ = kE;
            if (length == 2 && text[0] == 'i' && text[1] == 'd') key_ = kId;
        }
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        if (depth_ == 3 && inProtos_) endElement();
        --depth_;
        return true;
    }
    bool StartArray() {
        opened(false);
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        if (depth_ == 2 && inProtos_) inProtos_ = false;
        --depth_;
        return true;
    }

private:
    enum class Kind { Other, String, Number };
    enum FieldKey { kP, kId, kC, kE, kFields, kNone = kFields };
    struct Field {
        bool seen = false;
        Kind kind = Kind::Other;
        FileNumber number;
    };

    // A value directly in an element of "protos", under one of its keys.
    bool atField() const { return depth_ == 3 && inProtos_ && key_ != kNone && !badElement; }

    // A scalar in "protos" itself: an element that is not an object.
    void atTop() {
        if (depth_ == 1 && topKeyIsProtos_ && protos == Protos::Absent) protos = Protos::NotAnArray;
        if (depth_ == 2 && inProtos_) badElement = true;
    }

    bool scalar(Kind kind) {
        if (atField()) {
            Field& f = fields_[key_];
            if (!f.seen) {
                f.seen = true;
                f.kind = kind;
            }
        } else {
            atTop();
        }
        return true;
    }
    bool integer(int i) {
        FileNumber n;
        n.isInt = true;
        n.whole = i;
        n.value = i;
        return number(n);
    }
    bool real(double d) {
        FileNumber n;
        n.value = d;
        return number(n);
    }
    bool number(const FileNumber& n) {
        if (atField() && !fields_[key_].seen) {
            fields_[key_].seen = true;
            fields_[key_].kind = Kind::Number;
            fields_[key_].number = n;
            return true;
        }
        return scalar(Kind::Number);
    }

    void opened(bool object) {
        if (depth_ == 0) rootIsObject = object;
        if (depth_ == 1 && topKeyIsProtos_ && protos == Protos::Absent) {
            protos = object ? Protos::NotAnArray : Protos::Array;
            inProtos_ = !object;
        } else if (depth_ == 2 && inProtos_) {
            if (!object) badElement = true;
            for (Field& f : fields_) f = Field();
        } else if (atField() && !fields_[key_].seen) {
            fields_[key_].seen = true;  // a container where a field belongs
            fields_[key_].kind = Kind::Other;
        }
        ++depth_;
    }

    void endElement() {
        if (badElement) return;
        const Field& p = fields_[kP];
        int phraseId = 0, catId = 0;
        if (!p.seen || p.kind != Kind::String || !readNumber(kId, phraseId) ||
            !readNumber(kC, catId) || fields_[kE].kind != Kind::Number || !fields_[kE].seen) {
            badElement = true;
            return;
        }
        Phrase* phrase = nullptr;
        if (fields_[kE].number.enabled()) {
            phrase = Phrase::withAnswerText(answer_.data(), answer_.size());
            phrase->setPhraseID(phraseId);
            phrase->setCatID(catId);
            phrase->setIsEnabled(true);
        }
        entries_.push_back({phraseId, catId, phrase});
    }

    bool readNumber(FieldKey key, int& out) const {
        const Field& f = fields_[key];
        return f.seen && f.kind == Kind::Number && f.number.readInt(out);
    }

    int depth_ = 0;
    bool topKeyIsProtos_ = false;
    bool inProtos_ = false;
    FieldKey key_ = kNone;
    Field fields_[kFields];
    std::string answer_;
    std::vector<FileEntry> entries_;
};

}  // namespace

PhraseManager* PhraseManager::sharedManager() {
    return TOVIContext::current().get<PhraseManager>([] {
        auto* m = new PhraseManager();
        m->init();
        return m;
    });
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

    PhraseFileReader file;
    file.entries().reserve(json.size() / 32);  // elements are rarely shorter
    rapidjson::Reader reader;
    // Strings are decoded in place, in a copy of the text. As when reading
    // the text by its length, the bytes of a byte order mark are skipped
    // (each one that is there) and a NUL byte ends the text.
    std::string text = json;
    char* start = &text[0];
    for (unsigned mark : {0xEFu, 0xBBu, 0xBFu}) {
        if (static_cast<unsigned char>(*start) == mark) ++start;
    }
    rapidjson::InsituStringStream stream(start);
    // Iterative parsing: a deeply nested hostile file cannot exhaust the stack.
    bool parsed =
        !reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag>(stream, file)
             .IsError();
    if (!parsed || !file.rootIsObject || file.protos != PhraseFileReader::Protos::Array) {
        stage::log("parsing error!!!!!");
    } else {
        int lastCat = 0;
        stage::IntDictionary* catDict = nullptr;
        // Files interleave categories; each one's dictionary is looked up once.
        std::unordered_map<int, stage::IntDictionary*> catDicts;
        for (FileEntry& e : file.entries()) {
            if (!catDict || e.catId != lastCat) {
                auto known = catDicts.find(e.catId);
                if (known != catDicts.end()) {
                    catDict = known->second;
                } else {
                    catDict = phraseDict_->get<stage::IntDictionary>(e.catId);
                    if (!catDict) {
                        catDict = stage::IntDictionary::create();
                        phraseDict_->setObject(catDict, e.catId);
                    }
                    catDicts.emplace(e.catId, catDict);
                }
                lastCat = e.catId;
            }
            // Setting a key again replaces its phrase and moves it last, as
            // removing it first would.
            if (e.phrase) {
                catDict->setObject(e.phrase, e.phraseId);
            } else {
                catDict->removeObjectForKey(e.phraseId);
            }
        }
        if (file.badElement) stage::log("parsing error!!!!!");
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
