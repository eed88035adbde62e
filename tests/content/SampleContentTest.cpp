// The shipped sample content set, loaded whole through the in-process host,
// must be consistent with itself and with what the game looks up.

#include <set>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "base/Value.h"
#include "bridge/ProtoDataType.h"
#include "content/CategoryItemManager.h"
#include "content/CategoryManager.h"
#include "content/CoinPackItemManager.h"
#include "content/GiftItemManager.h"
#include "content/MasteryController.h"
#include "content/MiscItemManager.h"
#include "content/PhraseManager.h"
#include "content/PowerUpItemManager.h"
#include "content/PrizeItemManager.h"
#include "content/PrizeManager.h"
#include "content/ProtoGlobalManager.h"
#include "content/ReminderManager.h"
#include "content/UGCHintItemManager.h"
#include "content/VowelItemManager.h"
#include "game/LetterRules.h"
#include "game/ProtoSpinnerManager.h"
#include "records/PowerUpData.h"

namespace {

// Holds the sample content in the host and reloads the shared managers from it, so that each test
// can check links between the lists they serve.
class SampleContentTest : public SampleHostTest {
protected:
    SampleContentTest() {
        EXPECT_TRUE(host.loaded);
        // These managers are shared between tests, so each is reset to read this host's data.
        // Phrases, reminders, wheels, global settings and mastery are not in the list; the tests
        // that use them prepare them on their own. The element type is spelled out because the
        // pointers are of different classes and could not be deduced to a common one.
        for (BaseManager* m : std::initializer_list<BaseManager*>{
                 CategoryManager::sharedManager(), CategoryItemManager::sharedManager(),
                 CoinPackItemManager::sharedManager(), GiftItemManager::sharedManager(),
                 MiscItemManager::sharedManager(), PowerUpItemManager::sharedManager(),
                 PrizeItemManager::sharedManager(), PrizeManager::sharedManager(),
                 UGCHintItemManager::sharedManager(), VowelItemManager::sharedManager()})
            m->reset();
    }

    // Copies a manager's list into a typed vector. T has to be the record type of that manager,
    // since the cast gives null for another type and the callers use the pointers unchecked. The
    // pointers own nothing, so do not reset the manager while using them.
    template <class T>
    static std::vector<T*> all(BaseManager* m) {
        std::vector<T*> out;
        for (stage::Ref* r : *m->getObjects()) out.push_back(dynamic_cast<T*>(r));
        return out;
    }
};

TEST_F(SampleContentTest, EveryGlobalSettingTheGameReadsIsSet) {
    ProtoGlobalManager* globals = ProtoGlobalManager::sharedManager();
    // Starting from an empty map means that the values checked below can only come from the sample
    // data.
    globals->setProtoKeyMap(stage::Dictionary::create());
    // The capture has to exist before the parsing starts, or its messages would be missed.
    stage::LogCapture log;
    globals->generateProtosWithJson(host.protoData[ProtoTypeGlobal]);
    EXPECT_FALSE(log.contains("protoPrizeManager parsing error!!!!!"));
    for (const char* key :
         {"point_meter_length", "powerup_bomb_rules", "powerup_correct_rules",
          "powerup_eliminate_rules", "powerup_spin_again_rules", "powerup_bomb_loss_r1",
          "powerup_bomb_loss_r2", "powerup_bomb_loss_r3", "vowel_points", "bonus_prize_amount",
          "bonus_coin_minimum", "bonus_coin_maximum", "share_impressive_post_percent",
          "coin_conversion_rate"})
        EXPECT_GT(globals->getValueWithKey(key), 0) << key;
    EXPECT_LT(globals->getValueWithKey("bonus_coin_minimum"),
              globals->getValueWithKey("bonus_coin_maximum"));
}

TEST_F(SampleContentTest, WheelsForEveryRoundWithKnownBlocks) {
    ProtoSpinnerManager* wheels = ProtoSpinnerManager::sharedManager();
    wheels->init();
    stage::LogCapture log;
    wheels->generateProtoSpinnersWithJson(host.protoData[ProtoTypeSpinner]);
    wheels->generateProtoSpinnerBlocksWithJson(host.protoData[ProtoTypeSpinnerBlock]);
    // Joins the two lists parsed above, so it has to come after both: a wheel names its blocks by
    // id, and the ids can be resolved only once the blocks are known.
    wheels->addBlocksToSpinners();
    EXPECT_FALSE(log.containsSubstring("parsing error"));
    EXPECT_FALSE(log.containsSubstring("unknown block"));
    // Round 99 is held to different rules: it may lack lose-spin and bonus blocks, but its highest
    // value has to beat that of round 1.
    for (int round : {1, 2, 3, 99}) {
        ProtoSpinner* wheel = wheels->getSpinnerByRound(round);
        ASSERT_NE(wheel, nullptr) << round;
        // Equal counts mean that each id on the wheel found its block.
        EXPECT_EQ(wheel->getBlocks()->count(), wheel->getBlockIDs()->count()) << round;
        // Collects the types seen, so that the checks after the loop ask only whether a type
        // occurs at least once.
        std::set<int> kinds;
        for (stage::Ref* r : *wheel->getBlocks()) {
            auto* b = static_cast<ProtoSpinnerBlock*>(r);
            kinds.insert(b->getBlockType());
            // Busted and lose-spin blocks carry the fixed markers -1 and -2 instead of an amount,
            // so only number blocks have to be positive.
            if (b->getBlockType() == SpinnerBlockBusted) {
                EXPECT_EQ(b->getValue(), -1);
            }
            if (b->getBlockType() == SpinnerBlockLoseSpin) {
                EXPECT_EQ(b->getValue(), -2);
            }
            if (b->getBlockType() == SpinnerBlockNumber) {
                EXPECT_GT(b->getValue(), 0);
            }
            // A custom block brings its own art and therefore has to name an atlas map.
            if (b->isCustom()) {
                EXPECT_FALSE(b->getFullPathForAtlasMap().empty());
            }
        }
        EXPECT_TRUE(kinds.count(SpinnerBlockNumber)) << round;
        EXPECT_TRUE(kinds.count(SpinnerBlockBusted)) << round;
        if (round != 99) {
            EXPECT_TRUE(kinds.count(SpinnerBlockLoseSpin)) << round;
            EXPECT_TRUE(kinds.count(SpinnerBlockBonus)) << round;
        }
        EXPECT_GT(wheel->getHighestValue(), 0);
    }
    EXPECT_GT(wheels->getHighestValueByRound(99), wheels->getHighestValueByRound(1));
}

TEST_F(SampleContentTest, EveryCategoryHasPhrasesInEachLanguage) {
    std::vector<Category*> categories = all<Category>(CategoryManager::sharedManager());
    // This is an assertion that stops the test, because with an empty list the loops below would
    // pass without checking a category.
    ASSERT_GE(categories.size(), 8u);
    PhraseManager* phrases = PhraseManager::sharedManager();
    for (const char* lang : {"en", "fr"}) {
        // Resetting first keeps the English phrases out of the French counts.
        phrases->reset();
        phrases->loadPhrasesFor(lang);
        for (Category* c : categories) {
            EXPECT_GE(phrases->countForCategory(c->getCategoryID()), 40u)
                << lang << " " << c->getCode();
            EXPECT_NE(c->getTranslatedDict()->get<stage::String>(lang), nullptr)
                << lang << " " << c->getCode();
        }
        // Every answer is upper case, made of letters the board knows and
        // the allowed punctuation.
        for (const auto& cat : *phrases->getPhraseDict()) {
            // The phrase dictionary has two levels: the outer one holds a dictionary per category,
            // and the inner one holds the phrases.
            for (const auto& entry : *static_cast<stage::IntDictionary*>(cat.second)) {
                const std::string& answer =
                    static_cast<Phrase*>(entry.second)->getAnswer()->getString();
                // The step is made at the end of the body, because symbols differ in length. "ÉTÉ"
                // is five bytes and takes three passes, with i at 0, 2 and 3.
                for (std::size_t i = 0; i < answer.size();) {
                    // In UTF-8 a byte with the high bit set belongs to a longer character. Two
                    // bytes are enough for accented letters such as É (C3 89), but a character of
                    // three bytes, such as a curly apostrophe, would be cut in the wrong place.
                    std::size_t len = (static_cast<unsigned char>(answer[i]) & 0x80) ? 2 : 1;
                    std::string ch = answer.substr(i, len);
                    // For one-byte letters the range from A to Z is what keeps out lower case; for
                    // two-byte letters isAlpha alone decides.
                    bool ok = ch == " " || LetterRules::isValidSymbol(ch) ||
                              (LetterRules::isAlpha(ch, false) &&
                               (len == 2 || (ch[0] >= 'A' && ch[0] <= 'Z')));
                    EXPECT_TRUE(ok) << lang << ": '" << ch << "' in " << answer;
                    i += len;
                }
            }
        }
    }
    // The English add-on file was read: its replacement and its new phrase.
    phrases->reset();
    // The loop ended with French, so English has to be loaded again before its add-on count is
    // read.
    phrases->loadPhrasesFor("en");
    EXPECT_EQ(phrases->getAddonNum(), 1);
}

TEST_F(SampleContentTest, CategoryCodesAndMasteryLinksResolve) {
    CategoryManager* cats = CategoryManager::sharedManager();
    std::set<int> ids;
    for (Category* c : all<Category>(cats)) {
        // insert reports false in second when the id is already in the set, which is how a
        // duplicate is noticed.
        EXPECT_TRUE(ids.insert(c->getCategoryID()).second) << "duplicate id " << c->getCategoryID();
        // The mastery link is optional, but once given it has to name an existing category and ask
        // for some XP; a cost of zero fails.
        if (c->getMasteryCategoryCode()) {
            EXPECT_NE(cats->getCategory(c->getMasteryCategoryCode()->getString()), nullptr)
                << c->getCode();
            EXPECT_GT(c->getMasteryXP(), 0u);
        }
        // A category that is neither public nor earned through mastery must be on sale by itself.
        // The lookup passes over packages, so being part of a package is not enough here.
        if (!c->isPublicCategory() && !c->getMasteryCategoryCode()) {
            EXPECT_NE(
                CategoryItemManager::sharedManager()->getCategoryItemByCategoryCode(c->getCode()),
                nullptr)
                << c->getCode() << " cannot be obtained";
        }
    }
    // The fixture does not reset this controller, so its table is rebuilt here before it is
    // counted.
    MasteryController::sharedManager()->reset(nullptr);
    EXPECT_GT(MasteryController::sharedManager()->getMasteryDict()->count(), 0u);
    // Unlike the lookup above, this goes through every code of every item, packages included, so a
    // single misspelt code in a package is found.
    for (CategoryItem* item : all<CategoryItem>(CategoryItemManager::sharedManager()))
        for (stage::Ref* code : *item->getCategoryCodes())
            EXPECT_NE(cats->getCategory(static_cast<stage::String*>(code)->getString()), nullptr)
                << item->getCode();
}

TEST_F(SampleContentTest, EveryProductIdTheGameLooksUpExists) {
    PowerUpItemManager* powerUps = PowerUpItemManager::sharedManager();
    // The first use of a power-up is charged to the plain id and the second to the id with 2
    // appended, so both must be on sale.
    for (const char* base :
         {"com.orvane.tovi.powerups.educate", "com.orvane.tovi.powerups.eliminate",
          "com.orvane.tovi.powerups.bomb", "com.orvane.tovi.powerups.spin_again"}) {
        EXPECT_NE(powerUps->getPowerUpItem(base), nullptr) << base;
        EXPECT_NE(powerUps->getPowerUpItem(std::string(base) + "2"), nullptr) << base;
    }
    for (PowerUpType type : {PowerUpEducate, PowerUpEliminate, PowerUpBomb, PowerUpSpinAgain}) {
        // Covers use counts 0 to 4. The item number follows the count, and a count beyond the last
        // numbered item must still find something to charge.
        for (int used = 0; used < 5; ++used) {
            game.used[type] = used;
            // The getter for PowerUpEducate is getCorrect, although its product ids say educate.
            PowerUpItem* item = type == PowerUpEducate     ? powerUps->getCorrect()
                                : type == PowerUpEliminate ? powerUps->getEliminate()
                                : type == PowerUpBomb      ? powerUps->getBomb()
                                                           : powerUps->getSpinAgain();
            EXPECT_NE(item, nullptr) << type << " " << used;
        }
    }
    for (const char* v : {"A", "E", "I", "O", "U"})
        EXPECT_NE(VowelItemManager::sharedManager()->getByLetter(v), nullptr) << v;
    MiscItemManager* misc = MiscItemManager::sharedManager();
    EXPECT_NE(misc->getCategoryShuffle(), nullptr);
    EXPECT_NE(misc->getCustomUGCHint(), nullptr);
    EXPECT_NE(misc->getCustomUGCShuffle(), nullptr);
    EXPECT_GE(UGCHintItemManager::sharedManager()->getAllUGCHintItems()->count(), 3u);
    // Differing texts show that the hint has French wording of its own. A hint that reads the same
    // in both languages would fail, even if that were correct.
    for (UGCHintItem* hint : all<UGCHintItem>(UGCHintItemManager::sharedManager()))
        EXPECT_NE(hint->locFor("fr"), hint->locFor("en")) << hint->getCode();
}

TEST_F(SampleContentTest, PrizesGiftsAndCoinPacksAreLinked) {
    PrizeManager* prizes = PrizeManager::sharedManager();
    ASSERT_GE(prizes->getObjects()->count(), 3u);
    std::set<int> prizeIds;
    for (Prize* p : all<Prize>(prizes)) {
        EXPECT_TRUE(prizeIds.insert(p->getPrizeId()).second) << p->getCode();
        // The gifting cost is looked up by prize id and the store item by prize code, so both keys
        // of a prize have to resolve.
        EXPECT_GT(prizes->getGiftingCostByPrizeID(p->getPrizeId()), 0) << p->getCode();
        EXPECT_NE(PrizeItemManager::sharedManager()->getPrizeItemByPrizeCode(p->getCode()),
                  nullptr);
        for (stage::Ref* code : *p->getCategoryCodes())
            EXPECT_NE(CategoryManager::sharedManager()->getCategory(
                          static_cast<stage::String*>(code)->getString()),
                      nullptr)
                << p->getCode();
    }
    // A gift refers to its prize by code, and a code without a prize would leave nothing to give.
    for (GiftItem* g : all<GiftItem>(GiftItemManager::sharedManager()))
        EXPECT_NE(prizes->getPrize(g->getPrizeCode()), nullptr) << g->getCode();
    std::vector<CoinPackItem*> packs = all<CoinPackItem>(CoinPackItemManager::sharedManager());
    ASSERT_FALSE(packs.empty());
    for (CoinPackItem* p : packs) {
        // Price and coins arrive as text, and text without digits reads as zero. A positive number
        // therefore shows that the text could be parsed.
        EXPECT_GT(p->getPriceDouble(), 0.0) << p->getCode();
        EXPECT_GT(p->getCoinsInt(), 0u) << p->getCode();
    }
}

TEST_F(SampleContentTest, RemindersNameOnlyKnownRemindersWithoutCycles) {
    ReminderManager* reminders = ReminderManager::sharedManager();
    reminders->loadFromFile(std::string(TOVI_ASSETS) + "/content/ReminderProtoData.plist");
    for (const char* name : {"FTUE_TapSpin", "FTUE_SpinWheel", "FTUE_GotLetter1", "FTUE_Vowels1",
                             "FTUE_Vowels2", "FTUE_SelectSolve", "FTUE_Solving", "FTUE_Category",
                             "FTUE_GuessLetter", "FTUE_Solve", "FTUE_SolveSubmit", "FTUE_YouWin"})
        EXPECT_NE(reminders->getReminderData(name), nullptr) << name;
    // Showing every reminder whose dependencies are met, repeatedly, shows all.
    std::size_t total = reminders->getReminderProtoData()->count();
    std::size_t shown = 0;
    // Each pass shows whatever has become unlocked, and the loop ends after a pass that shows
    // nothing new. As every other pass shows at least one reminder, it cannot run forever. If A
    // needs B and B needs A, neither is ever shown.
    for (bool progress = true; progress;) {
        progress = false;
        for (stage::Ref* r : *reminders->getReminderProtoData()) {
            auto* d = static_cast<stage::Dictionary*>(r);
            std::string name = static_cast<stage::String*>(d->objectForKey("Name"))->getString();
            if (!reminders->hasShownReminder(name) && reminders->hasMetReminderDependencies(name)) {
                reminders->markReminderAsShown(name);
                ++shown;
                progress = true;
            }
        }
    }
    // The total falls short on a cycle or on a dependency that has no description. Two
    // descriptions with the same name also fail, because the second already counts as shown and is
    // skipped.
    EXPECT_EQ(shown, total);
    // The manager is shared, so the records made here are dropped before another test can see
    // them.
    reminders->purgeReminderInstanceData();
}

}  // namespace
