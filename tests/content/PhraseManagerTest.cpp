/*
 * Drives the phrase library through a scripted host that hands out JSON files by name, and checks
 * what ends up stored, which files were asked for and what is logged. A load takes the seed file
 * of a language first and then its numbered add-ons until one is missing, each file changing what
 * the earlier ones stored. Phrases are kept by category and then by id, and draws pick from one
 * category. The manager is shared and remembers its language and progress between loads, so tests
 * reset it when they need a clean start and clear the host's recorded calls before counting new
 * ones.
 */
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ContentFixture.h"
#include "base/Value.h"
#include "bridge/RandomSource.h"
#include "content/PhraseManager.h"

namespace {

// Elements go in as raw text joined by commas, so a test can slip in one that is not a valid
// phrase.
std::string phraseDoc(const std::vector<std::string>& elements) {
    std::string out = "{\"protos\":[";
    for (std::size_t i = 0; i < elements.size(); ++i) out += (i ? "," : "") + elements[i];
    return out + "]}";
}

// The text is not escaped, so it must hold no quote or backslash. Passing 0 as enabled writes a
// phrase that is switched off.
std::string phrase(int id, int cat, const std::string& text, int enabled = 1) {
    return "{\"p\":\"" + text + "\",\"id\":" + std::to_string(id) +
           ",\"c\":" + std::to_string(cat) + ",\"e\":" + std::to_string(enabled) + "}";
}

class PhraseManagerTest : public ScriptedHostTest {
protected:
    PhraseManagerTest() {
        manager = PhraseManager::sharedManager();
        manager->reset();
    }

    // Gives the file names in the order they were asked for, counted from the last clearCalls,
    // whether or not the host had the file.
    std::vector<std::string> filesAsked() const {
        std::vector<std::string> out;
        for (const auto& c : host.callsNamed("getPhrasesFromFile")) out.push_back(c.args.at(0));
        return out;
    }

    // Looks up the category first and the phrase second. Null means that either the category or
    // the id is absent, so tests can check for a removed phrase without drawing one.
    Phrase* stored(int cat, int id) const {
        auto* catDict = manager->getPhraseDict()->get<stage::IntDictionary>(cat);
        return catDict ? catDict->get<Phrase>(id) : nullptr;
    }

    PhraseManager* manager = nullptr;
};

TEST_F(PhraseManagerTest, AddOnFilesReplaceAndSwitchOffPhrases) {
    host.phraseFiles["phrases_en.json"] =
        phraseDoc({phrase(1, 5, "FIRST"), phrase(2, 5, "SECOND"), phrase(3, 5, "THIRD"),
                   phrase(4, 5, "NEVER SHOWN", 0)});
    host.phraseFiles["phrases_en_0.json"] =
        phraseDoc({phrase(2, 5, "SECOND", 0), phrase(3, 5, "THIRD, RENEWED")});
    manager->loadPhrasesFor("en");

    // The seed leaves 1, 2 and 3, since 4 comes switched off. The add-on then removes 2 and
    // replaces 3, so 1 and 3 remain.
    EXPECT_EQ(manager->countForCategory(5), 2u);
    ASSERT_NE(stored(5, 3), nullptr);
    EXPECT_EQ(stored(5, 3)->getAnswer()->getString(), "THIRD, RENEWED");
    EXPECT_EQ(stored(5, 2), nullptr);
    EXPECT_EQ(stored(5, 4), nullptr);
    // Only phrases_en_0.json was found. The count covers add-ons that loaded, not the seed and not
    // the missing file that ended the search.
    EXPECT_EQ(manager->getAddonNum(), 1);
    EXPECT_TRUE(manager->getIsSeedLoaded());
    EXPECT_EQ(manager->getCurrGameLanguageDict(), "en");
}

TEST_F(PhraseManagerTest, APhraseSwitchedOffEverywhereIsNeverAvailable) {
    host.phraseFiles["phrases_en.json"] = phraseDoc({phrase(7, 9, "HIDDEN", 0)});
    EXPECT_FALSE(manager->checkPhraseIfAvailableForCategory(9, "en"));
    // With nothing to draw the answer is a phrase with id 0 rather than null, so it can be read
    // without a check.
    EXPECT_EQ(manager->getPhraseForCategory(9, "en")->getPhraseID(), 0);
}

TEST_F(PhraseManagerTest, LanguageSwitchStartsOverFromTheSeed) {
    host.phraseFiles["phrases_en.json"] = phraseDoc({phrase(1, 1, "HELLO")});
    host.phraseFiles["phrases_en_0.json"] = phraseDoc({phrase(2, 1, "GOODBYE")});
    host.phraseFiles["phrases_fr.json"] = phraseDoc({phrase(1, 1, "BONJOUR")});
    host.phraseFiles["phrases_fr_0.json"] = phraseDoc({phrase(2, 1, "AU REVOIR")});
    host.phraseFiles["phrases_fr_1.json"] = phraseDoc({phrase(3, 1, "SALUT")});
    manager->loadPhrasesFor("en");
    // Forgets the requests of the English load, so that the list below holds the French ones
    // alone.
    host.clearCalls();

    manager->loadPhrasesFor("fr");
    // The numbering starts again at 0 for the new language. The last name has no file behind it,
    // and asking for it is how the load learns that the add-ons are over.
    EXPECT_EQ(filesAsked(), (std::vector<std::string>{"phrases_fr.json", "phrases_fr_0.json",
                                                      "phrases_fr_1.json", "phrases_fr_2.json"}));
    EXPECT_EQ(manager->getAddonNum(), 2);
    EXPECT_EQ(manager->countForCategory(1), 3u);
    // Id 1 exists in both languages, so this shows that the English phrase is gone. The count of 3
    // above shows the same for id 2, which would otherwise hide behind its French namesake.
    EXPECT_EQ(stored(1, 1)->getAnswer()->getString(), "BONJOUR");
}

TEST_F(PhraseManagerTest, SameLanguageAsksOnlyForAddOnsNotSeenYet) {
    host.phraseFiles["phrases_en.json"] = phraseDoc({phrase(1, 1, "HELLO")});
    host.phraseFiles["phrases_en_0.json"] = phraseDoc({phrase(2, 1, "GOODBYE")});
    manager->loadPhrasesFor("en");
    host.phraseFiles["phrases_en_1.json"] = phraseDoc({phrase(3, 1, "LATER")});
    // The first load already asked for phrases_en_1.json in vain, so its request must be cleared
    // to tell it from the one below.
    host.clearCalls();

    manager->loadPhrasesFor("en");
    // One add-on was loaded before, so the search goes on at number 1 and leaves out the seed and
    // number 0. A file that was missing earlier is therefore picked up once the host has it.
    EXPECT_EQ(filesAsked(), (std::vector<std::string>{"phrases_en_1.json", "phrases_en_2.json"}));
    EXPECT_EQ(manager->countForCategory(1), 3u);
}

TEST_F(PhraseManagerTest, MissingSeedIsAskedForAgainAndAddOnsStillLoad) {
    host.phraseFiles["phrases_en_0.json"] = phraseDoc({phrase(2, 1, "GOODBYE")});
    manager->loadPhrasesFor("en");
    // An add-on that loads does not make up for the seed: the flag stays false, and that is what
    // makes the next load ask for the seed again.
    EXPECT_FALSE(manager->getIsSeedLoaded());
    EXPECT_EQ(manager->countForCategory(1), 1u);

    host.phraseFiles["phrases_en.json"] = phraseDoc({phrase(1, 1, "HELLO")});
    host.clearCalls();
    manager->loadPhrasesFor("en");
    ASSERT_FALSE(filesAsked().empty());
    // The seed has to come before the add-ons, because a later file overrides phrases with the
    // same id.
    EXPECT_EQ(filesAsked().front(), "phrases_en.json");
    EXPECT_TRUE(manager->getIsSeedLoaded());
}

TEST_F(PhraseManagerTest, LanguageCodesThatAreNotTwoLettersLoadEnglish) {
    host.phraseFiles["phrases_en.json"] = phraseDoc({phrase(1, 1, "HELLO")});
    // Covers an empty code, a path, capitals, three letters and a two-character code with a slash.
    // The code becomes part of a file name, so such text must not reach the host.
    for (const char* code : {"", "../../shared_prefs/x", "EN", "eng", "e/"}) {
        manager->reset();
        host.clearCalls();
        manager->loadPhrasesFor(code);
        ASSERT_FALSE(filesAsked().empty()) << code;
        EXPECT_EQ(filesAsked().front(), "phrases_en.json") << code;
        for (const std::string& f : filesAsked()) EXPECT_EQ(f.find('/'), std::string::npos) << f;
        EXPECT_EQ(manager->countForCategory(1), 1u) << code;
        // Asking again with the same odd code does not reload.
        host.clearCalls();
        // This check may load by itself, so the odd code has to be matched to the English library
        // already in place. Comparing it as given would start a new load on every call.
        EXPECT_TRUE(manager->checkPhraseIfAvailableForCategory(1, code));
        EXPECT_EQ(host.count("getPhrasesFromFile"), 0u) << code;
    }
}

TEST_F(PhraseManagerTest, AHostThatNeverRunsOutOfAddOnsIsCutOff) {
    host.phraseFiles["phrases_en.json"] = phraseDoc({phrase(1, 1, "HELLO")});
    // The hook adds the file under the requested name before the host looks it up, so no name
    // comes back missing and only the manager's own limit can end the loop.
    host.onCall = [this](const HostCall& call) {
        // Answers every add-on name, as a misbehaving host would.
        if (call.name == "getPhrasesFromFile")
            host.phraseFiles[call.args.at(0)] = phraseDoc({phrase(1, 1, "HELLO")});
    };
    stage::LogCapture log;
    manager->loadPhrasesFor("en");
    // One request for the seed plus one for each permitted add-on, which makes 101 with the limit
    // of 100 named in the log.
    EXPECT_EQ(host.count("getPhrasesFromFile"), 1u + PhraseManager::kMaxAddonFiles);
    EXPECT_TRUE(log.containsSubstring("stopped after 100 add-on files"));
}

TEST_F(PhraseManagerTest, MalformedFilesKeepWhatWasReadBeforeTheFault) {
    const std::string good = phrase(1, 4, "KEPT");
    struct Case {
        const char* what;
        std::string json;
        std::size_t kept;
    };
    // Text that does not parse as a whole keeps nothing, not even the complete phrase at its
    // start. In a valid document the elements before the faulty one stay and those after it are
    // dropped, so LOST is not stored. The 200000 open brackets must end as an ordinary parse error
    // and not exhaust the stack.
    const Case cases[] = {
        {"not JSON", "{\"protos\":[" + good + ",", 0},
        {"protos not an array", "{\"protos\":5}", 0},
        {"root not an object", "[1,2,3]", 0},
        {"element not an object", phraseDoc({good, "17", phrase(2, 4, "LOST")}), 1},
        {"missing p", phraseDoc({good, "{\"id\":2,\"c\":4,\"e\":1}"}), 1},
        {"p not a string", phraseDoc({good, "{\"p\":12,\"id\":2,\"c\":4,\"e\":1}"}), 1},
        {"id a string", phraseDoc({good, "{\"p\":\"X\",\"id\":\"2\",\"c\":4,\"e\":1}"}), 1},
        {"id too large", phraseDoc({good, "{\"p\":\"X\",\"id\":1e300,\"c\":4,\"e\":1}"}), 1},
        {"missing e", phraseDoc({good, "{\"p\":\"X\",\"id\":2,\"c\":4}"}), 1},
        {"deep nesting", std::string(200000, '['), 0},
    };
    for (const auto& c : cases) {
        manager->reset();
        stage::LogCapture log;
        // The result is true even for a faulty file, and the language is taken over as well. The
        // fault shows only in the log, so callers cannot tell from the result that phrases are
        // missing.
        EXPECT_TRUE(manager->loadPhraseDict(c.json, "en")) << c.what;
        EXPECT_TRUE(log.contains("parsing error!!!!!")) << c.what;
        EXPECT_EQ(manager->countForCategory(4), c.kept) << c.what;
        EXPECT_EQ(manager->getCurrGameLanguageDict(), "en") << c.what;
    }
    // Empty text is the case that answers false, which sets it apart from a file that was there
    // but could not be read.
    EXPECT_FALSE(manager->loadPhraseDict("", "en"));
}

TEST_F(PhraseManagerTest, EachElementIsReadByItsFirstMembersAndOnlyTheFirstProtosCounts) {
    // What a file holds beside the phrases, and members given twice: the
    // first of each name decides, at its own level only.
    struct Case {
        const char* what;
        std::string json;
        std::vector<std::pair<int, std::string>> stored;  // id and answer, in category 1
        bool error;
    };
    const std::string a = phrase(1, 1, "ALPHA");
    // In the nested case the phrase gets id 2, not the 9 or 8 found deeper down. An e of
    // 5000000000 still counts as enabled because it is only compared with zero, while an id of
    // 3000000000 does not fit an int and is an error. A NUL byte cuts the text off before the x,
    // but a plain x after the document spoils all of it.
    const Case cases[] = {
        {"first p of two",
         phraseDoc({"{\"p\":\"FIRST\",\"p\":\"SECOND\",\"id\":2,\"c\":1,\"e\":1}"}),
         {{2, "FIRST"}},
         false},
        {"first p not a string",
         phraseDoc({a, "{\"p\":5,\"p\":\"X\",\"id\":2,\"c\":1,\"e\":1}"}),
         {{1, "ALPHA"}},
         true},
        {"members of nested values",
         phraseDoc({"{\"x\":{\"p\":\"NESTED\",\"id\":9,\"c\":1,\"e\":1},\"p\":\"TOP\",\"id\":2,"
                    "\"y\":[{\"id\":8}],\"c\":1,\"e\":1}"}),
         {{2, "TOP"}},
         false},
        {"a field that is a container",
         phraseDoc({a, "{\"p\":\"X\",\"id\":{\"id\":3},\"c\":1,\"e\":1}"}),
         {{1, "ALPHA"}},
         true},
        {"a second protos",
         "{\"protos\":[" + a + "],\"protos\":[" + phrase(2, 1, "BETA") + "]}",
         {{1, "ALPHA"}},
         false},
        {"members before protos",
         "{\"meta\":[" + phrase(7, 1, "META") + "],\"n\":{\"protos\":[]},\"protos\":[" + a + "]}",
         {{1, "ALPHA"}},
         false},
        {"first protos not an array",
         "{\"protos\":{\"x\":[" + a + "]},\"protos\":[" + a + "]}",
         {},
         true},
        {"enabled by any non-zero number",
         phraseDoc({phrase(1, 1, "ALPHA"), "{\"p\":\"HALF\",\"id\":2,\"c\":1,\"e\":0.5}",
                    "{\"p\":\"OFF\",\"id\":3,\"c\":1,\"e\":0.0}",
                    "{\"p\":\"BIG\",\"id\":4,\"c\":1,\"e\":5000000000}"}),
         {{1, "ALPHA"}, {2, "HALF"}, {4, "BIG"}},
         false},
        {"e not a number",
         phraseDoc({a, "{\"p\":\"X\",\"id\":2,\"c\":1,\"e\":true}"}),
         {{1, "ALPHA"}},
         true},
        {"id past int",
         phraseDoc({a, "{\"p\":\"X\",\"id\":3000000000,\"c\":1,\"e\":1}"}),
         {{1, "ALPHA"}},
         true},
        {"negative id",
         phraseDoc({"{\"p\":\"NEG\",\"id\":-5,\"c\":1,\"e\":1}"}),
         {{-5, "NEG"}},
         false},
        {"null element", phraseDoc({a, "null", phrase(2, 1, "LOST")}), {{1, "ALPHA"}}, true},
        {"escaped answer",
         phraseDoc({"{\"p\":\"A\\u00c9\\\"B\",\"id\":1,\"c\":1,\"e\":1}"}),
         {{1, "A\xC3\x89\"B"}},
         false},
        {"byte order mark", "\xEF\xBB\xBF" + phraseDoc({a}), {{1, "ALPHA"}}, false},
        {"part of a byte order mark", "\xBB" + phraseDoc({a}), {{1, "ALPHA"}}, false},
        {"a NUL byte ends the text",
         phraseDoc({a}) + std::string(1, '\0') + "x",
         {{1, "ALPHA"}},
         false},
        {"text after the document", phraseDoc({a}) + " x", {}, true},
    };
    for (const auto& c : cases) {
        manager->reset();
        stage::LogCapture log;
        EXPECT_TRUE(manager->loadPhraseDict(c.json, "en")) << c.what;
        // Compares both ways: a case without a fault must also leave the log free of the parsing
        // error.
        EXPECT_EQ(log.contains("parsing error!!!!!"), c.error) << c.what;
        std::vector<std::pair<int, std::string>> got;
        // When no phrase was stored the category itself may be absent. The list then stays empty,
        // which is what the cases without phrases expect.
        if (auto* cat = manager->getPhraseDict()->get<stage::IntDictionary>(1)) {
            for (const auto& e : *cat) {
                auto* p = dynamic_cast<Phrase*>(e.second);
                ASSERT_NE(p, nullptr) << c.what;
                // The dictionary key and the id inside the phrase are set separately, so they are
                // checked against each other.
                EXPECT_EQ(p->getPhraseID(), e.first) << c.what;
                EXPECT_EQ(p->getCatID(), 1) << c.what;
                got.emplace_back(static_cast<int>(e.first), p->getAnswer()->getString());
            }
        }
        EXPECT_EQ(got, c.stored) << c.what;
    }
}

TEST_F(PhraseManagerTest, FractionalIdsAreTruncated) {
    // The fraction is cut off, not rounded: 12.7 becomes id 12 and 3.2 becomes category 3.
    EXPECT_TRUE(manager->loadPhraseDict(
        "{\"protos\":[{\"p\":\"A\",\"id\":12.7,\"c\":3.2,\"e\":1}]}", "en"));
    ASSERT_NE(stored(3, 12), nullptr);
}

TEST_F(PhraseManagerTest, DrawReturnsAStoredPhraseAndReportsIt) {
    host.phraseFiles["phrases_en.json"] =
        phraseDoc({phrase(1, 2, "ONE"), phrase(2, 2, "TWO"), phrase(3, 2, "THREE")});
    // A fixed seed makes the draws below the same on each run.
    RandomSource::shared().seed(42);
    stage::LogCapture log;
    Phrase* drawn = manager->getPhraseForCategory(2, "en");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn, stored(2, drawn->getPhraseID()));  // the stored object, not a copy
    EXPECT_TRUE(log.contains("TOVIBridgeCpp::addIgnorePhrase requires implementation"));

    // Every phrase is reachable.
    std::set<int> seen;
    // With three phrases and 200 draws, missing one by chance is practically impossible, so a gap
    // would mean that the draw cannot reach it.
    for (int i = 0; i < 200; ++i)
        seen.insert(manager->getPhraseForCategory(2, "en")->getPhraseID());
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));

    Phrase* none = manager->getPhraseForCategory(99, "en");
    EXPECT_EQ(none->getPhraseID(), 0);
    EXPECT_EQ(none->getAnswer(), nullptr);
}

TEST_F(PhraseManagerTest, IgnoreListFromTheFacadeIsEmpty) {
    stage::LogCapture log;
    stage::Array* ignored = manager->getLocalIgnorePhraseArray();
    EXPECT_EQ(ignored->count(), 0u);
    // The facade supplies no usable list, which is logged as a parse failure but still gives an
    // empty array rather than null.
    EXPECT_TRUE(log.contains("failed to parse ignore array!!!!!!!!!!!"));
}

TEST(PhraseIgnoreList, ParsesIdsAndKeepsThoseBeforeAFault) {
    struct Case {
        std::string text;
        std::vector<int> ids;
        bool error;
    };
    // Ids are taken in order up to the first entry that is not a number, so [4,"x",15] gives just
    // 4. An empty array is valid and logs nothing, unlike a missing one.
    const Case cases[] = {
        {"{\"ignoreArray\":[4,8,15]}", {4, 8, 15}, false},
        {"{\"ignoreArray\":[]}", {}, false},
        {"{\"ignoreArray\":[4,\"x\",15]}", {4}, true},
        {"{\"other\":[1]}", {}, true},
        {"", {}, true},
        {"[4,8]", {}, true},
    };
    for (const auto& c : cases) {
        stage::LogCapture log;
        EXPECT_EQ(PhraseManager::ignoreIdsFromText(c.text, nullptr), c.ids) << c.text;
        EXPECT_EQ(log.contains("failed to parse ignore array!!!!!!!!!!!"), c.error) << c.text;
    }
}

}  // namespace
