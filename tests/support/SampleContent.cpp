/*
 * Loads a directory of JSON content into the fields of an InProcessHost. Four files are handed
 * over as raw text and the phrase files are picked up by name, while the catalogues go through
 * eachObject, which parses a file and passes the elements of one array to a lambda that builds
 * host items. The small readers at the top turn absent or mistyped members into defaults, so a bad
 * member costs one value and not the whole catalogue. JSON errors end in a log line and a false
 * result. The UI texts are a separate step that the SampleContentHost constructor does not take.
 */
#include "SampleContent.h"

#include <dirent.h>

#include <fstream>
#include <sstream>

#include "base/Log.h"
#include "bridge/ProtoDataType.h"
#include "json/cwjson.h"

namespace {

// A file that cannot be opened gives the same empty string as an empty file, so callers cannot
// tell the two apart here. Binary mode keeps the bytes as they are stored.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The type is tested before the conversion; an absent member and one of another type both read as
// an empty string.
std::string str(const cwjson::Object& o, const char* name) {
    const cwjson::Value* v = o.findValue(name);
    return v && v->getType() == cwjson::TypeString ? v->toString().getValue() : std::string();
}

int num(const cwjson::Object& o, const char* name) {
    const cwjson::Value* v = o.findValue(name);
    // The cast drops a fraction: 2.9 would read as 2. A number written as a quoted string fails
    // the type test and reads as 0.
    return v && v->getType() == cwjson::TypeNumber ? static_cast<int>(v->toNumber().getValue()) : 0;
}

bool flag(const cwjson::Object& o, const char* name) {
    const cwjson::Value* v = o.findValue(name);
    return v && v->getType() == cwjson::TypeBoolean && v->toBoolean().getValue();
}

// Elements that are not strings are skipped, so the result can be shorter than the array; the
// order of the rest is kept.
std::vector<std::string> texts(const cwjson::Object& o, const char* name) {
    std::vector<std::string> out;
    const cwjson::Value* v = o.findValue(name);
    if (!v || v->getType() != cwjson::TypeArray) return out;
    for (const cwjson::Value* e = v->getFirstChild(); e; e = e->getNext())
        if (e->getType() == cwjson::TypeString) out.push_back(e->toString().getValue());
    return out;
}

// The member names of the object become the keys, appended in the order the parser lists them.
HostTextMap translations(const cwjson::Object& o) {
    HostTextMap out;
    const cwjson::Value* v = o.findValue("translations");
    if (!v || v->getType() != cwjson::TypeObject) return out;
    for (const cwjson::Value* e = v->getFirstChild(); e; e = e->getNext())
        if (e->getType() == cwjson::TypeString)
            out.emplace_back(e->getName(), e->toString().getValue());
    return out;
}

// Unlike str, this keeps "absent" apart from "empty": a member set to "" gives a value holding an
// empty string, a missing one gives nullopt.
std::optional<std::string> optionalText(const cwjson::Object& o, const char* name) {
    const cwjson::Value* v = o.findValue(name);
    if (!v || v->getType() != cwjson::TypeString) return std::nullopt;
    return v->toString().getValue();
}

// Calls each(element) for every object of the array member `name` of the
// file's root object.
template <class Each>
bool eachObject(const std::string& path, const char* name, Each each) {
    try {
        cwjson::Root root;
        root.parse(readFile(path).c_str());
        const cwjson::Array& list = root.getObject().getValue(name).toArray();
        // Elements are handed over as they are reached. If a JsonError comes at the third of five,
        // the first two are already in the host, and the caller gets false together with that
        // partial list.
        for (const cwjson::Value* e = list.getFirstChild(); e; e = e->getNext())
            each(e->toObject());
        return true;
    } catch (const cwjson::JsonError& e) {
        stage::log("sample content: %s: %s", path.c_str(), e.what());
        return false;
    }
}

HostVantorItem vantor(const cwjson::Object& o) {
    // The values are matched by position, so their order here has to follow the order of the
    // item's fields.
    return HostVantorItem{str(o, "code"), str(o, "name"), num(o, "cost")};
}

HostPrizeCodeItem prizeCode(const cwjson::Object& o) {
    return HostPrizeCodeItem{str(o, "code"), str(o, "name"), str(o, "prize_code"), num(o, "cost")};
}

}  // namespace

std::string sampleContentDir() {
    return std::string(TOVI_SAMPLE_CONTENT_DIR);
}

bool serveSampleContent(InProcessHost& host, const std::string& dir) {
    bool ok = true;
    // These raw files do not take part in the result: a missing one leaves an empty string and ok
    // stays true.
    host.protoData[ProtoTypeGlobal] = readFile(dir + "/global.json");
    host.protoData[ProtoTypeSpinner] = readFile(dir + "/spinners.json");
    host.protoData[ProtoTypeSpinnerBlock] = readFile(dir + "/spinner_blocks.json");
    host.masteryData = readFile(dir + "/mastery.json");
    host.uiLanguage = "en";

    // A directory that cannot be opened just adds no phrase files.
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            // Copied because readdir may reuse the entry at its next call.
            std::string name = entry->d_name;
            // The prefix test comes first and guarantees at least 8 characters, so size() - 5
            // cannot wrap below zero. For "phrases_en.json", 15 characters long, the suffix is
            // compared from position 10.
            if (name.rfind("phrases_", 0) == 0 && name.size() > 5 &&
                name.compare(name.size() - 5, 5, ".json") == 0) {
                std::string file = dir + "/";
                file += name;
                // The key is the bare file name with its extension, not the path.
                host.phraseFiles[name] = readFile(file);
            }
        }
        closedir(d);
    }

    // Creating the empty list before parsing means a failed file leaves an empty catalogue, not an
    // unset one. It also drops the entries of an earlier call, so serving twice does not double
    // them.
    host.categoryGoods.emplace();
    // The &= does not short-circuit: the right side still runs when ok is already false, so a
    // broken categories.json does not keep the prizes from loading.
    ok &= eachObject(dir + "/categories.json", "categories", [&](const cwjson::Object& o) {
        HostCategoryGood c;
        c.code = str(o, "code");
        c.name = str(o, "name");
        c.masteryCategoryCode = optionalText(o, "mastery_category_code");
        c.masteryXP = num(o, "mastery_xp");
        c.categoryID = num(o, "category_id");
        c.publicCategory = flag(o, "public");
        c.translatedDict = translations(o);
        host.categoryGoods->push_back(c);
    });

    host.prizeGoods.emplace();
    ok &= eachObject(dir + "/prizes.json", "prizes", [&](const cwjson::Object& o) {
        HostPrizeGood p;
        p.code = str(o, "code");
        p.name = str(o, "name");
        p.assetNameMulti = optionalText(o, "asset_name_multi");
        p.assetNameSmall = optionalText(o, "asset_name_small");
        p.prizeID = num(o, "prize_id");
        p.wildcard = flag(o, "wildcard");
        p.categoryCodes = texts(o, "category_codes");
        p.translatedDict = translations(o);
        host.prizeGoods->push_back(p);
    });

    // The store file is read and parsed anew for each of its eight lists, so a missing list fails
    // alone and gets its own log line.
    const std::string store = dir + "/store.json";
    host.powerUpItems.emplace();
    ok &= eachObject(store, "powerup_items",
                     [&](const cwjson::Object& o) { host.powerUpItems->push_back(vantor(o)); });
    host.vowelItems.emplace();
    ok &= eachObject(store, "vowel_items",
                     [&](const cwjson::Object& o) { host.vowelItems->push_back(vantor(o)); });
    host.miscItems.emplace();
    ok &= eachObject(store, "misc_items",
                     [&](const cwjson::Object& o) { host.miscItems->push_back(vantor(o)); });
    host.giftItems.emplace();
    ok &= eachObject(store, "gift_items",
                     [&](const cwjson::Object& o) { host.giftItems->push_back(prizeCode(o)); });
    host.prizeItems.emplace();
    ok &= eachObject(store, "prize_items",
                     [&](const cwjson::Object& o) { host.prizeItems->push_back(prizeCode(o)); });
    host.categoryItems.emplace();
    ok &= eachObject(store, "category_items", [&](const cwjson::Object& o) {
        host.categoryItems->push_back(HostCategoryItem{str(o, "code"), str(o, "name"),
                                                       str(o, "description"), num(o, "cost"),
                                                       texts(o, "category_codes")});
    });
    host.coinPackItems.emplace();
    ok &= eachObject(store, "coin_pack_items", [&](const cwjson::Object& o) {
        // Price and coins are read as text. A bare number in the JSON would come out as an empty
        // string.
        host.coinPackItems->push_back(HostCoinPackItem{
            str(o, "code"), str(o, "name"), str(o, "price"), str(o, "icon"), str(o, "coins")});
    });
    host.ugcHintItems.emplace();
    ok &= eachObject(store, "ugc_hint_items", [&](const cwjson::Object& o) {
        host.ugcHintItems->push_back(HostUGCHintItem{str(o, "code"), str(o, "name"), num(o, "cost"),
                                                     num(o, "category_id"), translations(o)});
    });
    return ok;
}

// Entries are added to the host's texts without clearing them first: serving "en" and then "fr"
// leaves the English text for keys that French lacks.
bool serveSampleTexts(InProcessHost& host, const std::string& language,
                      const std::string& contentDir) {
    const std::string path = contentDir + "/texts.json";
    try {
        cwjson::Root root;
        root.parse(readFile(path).c_str());
        const cwjson::Value* texts = root.getObject().findValue(language.c_str());
        if (!texts || texts->getType() != cwjson::TypeObject) {
            stage::log("sample content: %s: no texts in \"%s\"", path.c_str(), language.c_str());
            return false;
        }
        for (const cwjson::Value* e = texts->getFirstChild(); e; e = e->getNext())
            if (e->getType() == cwjson::TypeString)
                host.texts[e->getName()] = e->toString().getValue();
        return true;
    } catch (const cwjson::JsonError& e) {
        stage::log("sample content: %s: %s", path.c_str(), e.what());
        return false;
    }
}

SampleContentHost::SampleContentHost() {
    // A failed load does not throw; it shows only in this flag, which a test has to check itself.
    loaded = serveSampleContent(*this, sampleContentDir());
}
