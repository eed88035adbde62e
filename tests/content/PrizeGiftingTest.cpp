/*
 * Checks prizes and gifts from the host's records up to the requests sent back to it. The fixture
 * fills the host with three prizes and two gift items before the catalogues are first used, since
 * they are built from the host at that moment. A gift item names a prize by its code, and the
 * prize leads to the id that the host expects. User ids are 64 bits wide here while the host's
 * gift calls take 32, so several tests check that larger ids are refused.
 */
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"
#include "content/GiftingManager.h"
#include "content/PrizeManager.h"

namespace {

// Names and translations are derived from the code, so a test can tell which source a name came
// from: "Name wheel" is the plain one, "FR wheel" the French one.
HostPrizeGood prize(int id, const std::string& code, std::vector<std::string> cats,
                    bool wildcard = false) {
    HostPrizeGood p;
    p.code = code;
    p.name = "Name " + code;
    p.prizeID = id;
    p.wildcard = wildcard;
    p.categoryCodes = std::move(cats);
    p.translatedDict = {{"en", "EN " + code}, {"fr", "FR " + code}};
    return p;
}

class PrizeGiftingTest : public ScriptedHostTest {
protected:
    PrizeGiftingTest() {
        // Star is a wildcard without categories, and C2 is shared by wheel and globe, so the
        // category tests can tell the two ways of matching apart.
        host.prizeGoods = std::vector<HostPrizeGood>{prize(17, "star", {}, true),
                                                     prize(18, "wheel", {"C1", "C2"}),
                                                     prize(19, "globe", {"C2"})};
        // No prize has the code "nowhere", so gift.lost is a known gift that leads to no prize.
        host.giftItems = std::vector<HostPrizeCodeItem>{{"gift.wheel", "Wheel", "wheel", 100},
                                                        {"gift.lost", "Lost", "nowhere", 5}};
    }

    // The cast is unchecked, so the array must hold prizes only. Their order is kept and is part
    // of what the tests compare.
    static std::vector<int> ids(stage::Array* prizes) {
        std::vector<int> out;
        for (stage::Ref* r : *prizes) out.push_back(static_cast<Prize*>(r)->getPrizeId());
        return out;
    }
};

TEST_F(PrizeGiftingTest, PrizesThatCountForACategory) {
    PrizeManager* m = PrizeManager::sharedManager();
    EXPECT_EQ(ids(m->getPrizesThatCanUnlockCategory("C1")), (std::vector<int>{17, 18}));
    EXPECT_EQ(ids(m->getPrizesThatCanUnlockCategory("C2")), (std::vector<int>{17, 18, 19}));
    // No prize lists C9, so only the wildcard is left.
    EXPECT_EQ(ids(m->getPrizesThatCanUnlockCategory("C9")), (std::vector<int>{17}));
}

TEST_F(PrizeGiftingTest, APrizeUnlocksWhenOneOfItsCategoriesIsNotOwned) {
    PrizeManager* m = PrizeManager::sharedManager();
    host.inventory = {{"C1", 1}};
    // Wheel counts for C1 and C2, and C2 is still missing from the inventory.
    EXPECT_TRUE(m->canBeUsedToUnlockCategory(m->getPrize("wheel")));
    // The inventory is changed after the catalogue was built, and the answer follows it, so
    // ownership is asked for at each call and must not be cached with the prize.
    host.inventory = {{"C1", 1}, {"C2", 2}};
    EXPECT_FALSE(m->canBeUsedToUnlockCategory(m->getPrize("wheel")));
    // Being a wildcard does not help here: without codes there is no category left to own.
    EXPECT_FALSE(m->canBeUsedToUnlockCategory(m->getPrize("star")));  // no codes at all
    EXPECT_FALSE(m->canBeUsedToUnlockCategory(nullptr));
}

TEST_F(PrizeGiftingTest, LookupsByPrizeIdForTheHost) {
    PrizeManager* m = PrizeManager::sharedManager();
    host.uiLanguage = "fr";
    stage::LogCapture log;
    EXPECT_EQ(m->getPrizeCodeByPrizeID(18), "wheel");
    EXPECT_TRUE(log.contains("get prizeCode wheel by prizeID: 18"));
    EXPECT_EQ(m->getPrizeNameByPrizeID(18), "FR wheel");
    // The cost is held by the gift item, so the lookup goes from id 18 to the code wheel and on to
    // gift.wheel, which costs 100.
    EXPECT_EQ(m->getGiftingCostByPrizeID(18), 100);
    // Unknown prizes and prizes without a gift item answer nothing.
    EXPECT_EQ(m->getPrizeCodeByPrizeID(99), "");
    EXPECT_EQ(m->getPrizeNameByPrizeID(99), "");
    EXPECT_EQ(m->getGiftingCostByPrizeID(99), 0);
    // Globe is a known prize, but no gift item names it.
    EXPECT_EQ(m->getGiftingCostByPrizeID(19), 0);
    EXPECT_EQ(m->getPrize(99), nullptr);
    EXPECT_EQ(m->getPrize(18)->getAssetNameSmall(), nullptr);  // the host gave none
}

TEST_F(PrizeGiftingTest, AcceptedGiftsParser) {
    GiftingManager* g = GiftingManager::sharedManager();
    stage::IntDictionary* gifts = g->acceptedGiftsJsonParserAndroid(R"({"17":2,"40":1})");
    ASSERT_NE(gifts, nullptr);
    // The JSON names are text and become integer keys, in the order of the document.
    EXPECT_EQ(gifts->keys(), (std::vector<std::int64_t>{17, 40}));
    stage::Integer* first = gifts->get<stage::Integer>(17);
    stage::Integer* second = gifts->get<stage::Integer>(40);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getValue(), 2);
    EXPECT_EQ(second->getValue(), 1);

    for (const char* bad : {"not json", "", "[1,2]"}) {
        stage::LogCapture log;
        // Null marks text that could not be read as an object, so callers must check for it before
        // walking the gifts.
        EXPECT_EQ(g->acceptedGiftsJsonParserAndroid(bad), nullptr) << bad;
        EXPECT_TRUE(log.contains("Pending gifts parsing error!!!!!")) << bad;
    }
    // An id nobody has is simply an entry the confirmation finds no prize for.
    gifts = g->acceptedGiftsJsonParserAndroid(R"({"12345":1})");
    ASSERT_NE(gifts, nullptr);
    EXPECT_EQ(PrizeManager::sharedManager()->getPrize(12345), nullptr);
}

TEST_F(PrizeGiftingTest, AcceptedGiftsWhoseNamesReadToOneIdCountTheLaterOneInItsPlace) {
    GiftingManager* g = GiftingManager::sharedManager();
    struct Case {
        const char* json;
        std::vector<std::int64_t> ids;
        std::vector<int> counts;
    };
    // Names are read like atoi, so "017", "17abc" and " 5" become 17, 17 and 5. The later entry
    // replaces the count instead of adding to it, and the key moves to the later position: in the
    // first case 17 ends up behind 40 with a count of 5.
    const Case cases[] = {
        {R"({"17":2,"40":1,"017":5})", {40, 17}, {1, 5}},
        {R"({"17":2,"17abc":3,"40":1})", {17, 40}, {3, 1}},
        {R"({"5":1,"6":1,"7":1," 5":4})", {6, 7, 5}, {1, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        stage::IntDictionary* gifts = g->acceptedGiftsJsonParserAndroid(c.json);
        ASSERT_NE(gifts, nullptr);
        EXPECT_EQ(gifts->keys(), c.ids);
        std::vector<int> counts;
        for (const auto& entry : *gifts)
            counts.push_back(static_cast<stage::Integer*>(entry.second)->getValue());
        EXPECT_EQ(counts, c.counts);
    }
}

TEST_F(PrizeGiftingTest, PendingGiftsAreAcceptedOnlyWhenThereAreSome) {
    GiftingManager* g = GiftingManager::sharedManager();
    struct Case {
        int pending;
        std::size_t accepts;
    };
    for (const Case c : {Case{0, 0}, Case{3, 1}}) {
        host.pendingGifts = {{2002, c.pending}};
        host.clearCalls();
        // The number of pending gifts is asked for first, and the accept call goes out once for
        // the whole lot, not once per gift.
        g->tryAcceptingPendingGiftsFromUser(2002);
        EXPECT_EQ(host.count("acceptGiftsFromSender"), c.accepts) << c.pending;
    }
    host.clearCalls();
    g->tryAcceptingPendingGiftsFromUser(5000000000LL);  // does not fit the host's 32 bits
    // The id is refused before the first host call, so not even the question about pending gifts
    // goes out under a shortened id.
    EXPECT_EQ(host.count("getNumberOfPendingGiftsFromUser"), 0u);
    EXPECT_EQ(host.count("acceptGiftsFromSender"), 0u);
}

TEST_F(PrizeGiftingTest, GiftRequestsSendThePrizeIdOrNothing) {
    GiftingManager* g = GiftingManager::sharedManager();
    g->setCurrentOpponentIDAndGameID(2002, 77);
    // Without a receiver the request goes to the current opponent set above.
    g->sendGiftingRequest("gift.wheel");
    ASSERT_EQ(host.count("sendGiftingRequest"), 1u);
    // The host gets the prize id 18 that gift.wheel leads to, not the gift code, followed by the
    // receiver.
    EXPECT_EQ(host.last("sendGiftingRequest")->args, (std::vector<std::string>{"18", "2002"}));

    struct Case {
        const char* what;
        std::string code;
        std::int64_t receiver;
    };
    // The last receiver has 2002 in its lower 32 bits, so cutting it down would send the gift to a
    // different, existing user.
    const Case refused[] = {
        {"unknown gift", "gift.none", 2002},
        {"gift of an unknown prize", "gift.lost", 2002},
        {"64-bit receiver", "gift.wheel", 4294967296LL + 2002},
    };
    for (const auto& c : refused) {
        host.clearCalls();
        stage::LogCapture log;
        g->sendGiftingRequest(c.code, c.receiver);
        EXPECT_EQ(host.count("sendGiftingRequest"), 0u) << c.what;
        // A refusal has no return value to show it, so it must at least leave a line in the log.
        EXPECT_FALSE(log.texts().empty()) << c.what;
    }
    g->setCurrentOpponentIDAndGameID(4294967296LL + 5, 78);
    // The wide id is stored whole. Only sending is refused, because that is where 32 bits are
    // needed.
    EXPECT_EQ(g->getCurrentOpponentID(), 4294967296LL + 5);
    host.clearCalls();
    g->sendGiftingRequest("gift.wheel");
    EXPECT_EQ(host.count("sendGiftingRequest"), 0u);
}

TEST_F(PrizeGiftingTest, OpponentNameComesFromTheGame) {
    GiftingManager* g = GiftingManager::sharedManager();
    // The id is wider than 32 bits, so the name is found only if the id is passed on uncut.
    host.opponentId = 4294967296LL + 9;
    host.displayNames[4294967296LL + 9] = "Zoé";
    g->setCurrentOpponentIDAndGameID(4294967296LL + 9, 31);
    EXPECT_EQ(g->getCurrentOpponentName(), "Zoé");
}

TEST_F(PrizeGiftingTest, FacadeLoadersMapHostRecords) {
    host.prizeGoods = std::vector<HostPrizeGood>{prize(1, "dup", {"C1"}), prize(2, "dup", {"C2"})};
    HostPrizeGood art = prize(3, "art", {});
    art.assetNameMulti = "multi.png";
    host.prizeGoods->push_back(art);
    stage::Dictionary* prizes = TOVIBridgeCpp::loadPrizeGoods();
    // Prizes are keyed by code, so the three records give two entries.
    ASSERT_EQ(prizes->count(), 2u);
    Prize* dup = prizes->get<Prize>("dup");
    Prize* withArt = prizes->get<Prize>("art");
    ASSERT_NE(dup, nullptr);
    ASSERT_NE(withArt, nullptr);
    EXPECT_EQ(dup->getPrizeId(), 2);  // the later record wins
    ASSERT_NE(withArt->getAssetNameMulti(), nullptr);
    EXPECT_EQ(withArt->getAssetNameMulti()->getString(), "multi.png");
    EXPECT_EQ(withArt->getTranslatedDict()->count(), 2u);

    // A host without any prize list gives an empty dictionary, not null.
    host.prizeGoods.reset();
    EXPECT_EQ(TOVIBridgeCpp::loadPrizeGoods()->count(), 0u);
}

}  // namespace
