/*
 * Feeds small JSON texts to the settings catalogue and reads the values back as ints. Each test
 * loads documents through generateProtosWithJson and then looks keys up with getValueWithKey,
 * where 0 answers both for a key that was not stored and for text that does not begin with a
 * number.
 */
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "base/Value.h"
#include "content/ProtoGlobalManager.h"

namespace {

// Key and value are pasted in unescaped, so neither may hold a quote or a backslash.
std::string setting(const std::string& key, const std::string& value) {
    return R"({"proto_global_id":"1","key":")" + key + R"(","value":")" + value + R"("})";
}

class GlobalSettingsTest : public ScriptedHostTest {
protected:
    GlobalSettingsTest() {
        manager = ProtoGlobalManager::sharedManager();
        // Loads add to what this map holds, so each test starts from an empty one.
        manager->setProtoKeyMap(stage::Dictionary::create());
    }
    ProtoGlobalManager* manager = nullptr;
};

TEST_F(GlobalSettingsTest, ValuesReadLikeAtoiAndLaterKeysWin) {
    manager->generateProtosWithJson("{\"protos\":[" + setting("vowel_points", "250") + "," +
                                    setting("a", "12abc") + "," + setting("b", "abc") + "," +
                                    setting("c", "-7") + "," + setting("d", "99999999999") + "," +
                                    setting("a", "13") + "]}");
    // "12abc" under a gives way to the later 13, 99999999999 is held at the largest int, and
    // point_meter_length was not loaded at all.
    const std::pair<const char*, int> cases[] = {
        {"vowel_points", 250}, {"point_meter_length", 0}, {"a", 13}, {"b", 0}, {"c", -7},
        {"d", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(manager->getValueWithKey(c.first), c.second) << c.first;
}

TEST_F(GlobalSettingsTest, AnElementWithoutKeyEndsTheLoadKeepingEarlierOnes) {
    stage::LogCapture log;
    manager->generateProtosWithJson("{\"protos\":[" + setting("vowel_points", "250") +
                                    R"(,{"proto_global_id":"2","value":"5"},)" +
                                    setting("coin_conversion_rate", "50") + "]}");
    EXPECT_TRUE(log.contains("protoPrizeManager parsing error!!!!!"));
    EXPECT_EQ(manager->getValueWithKey("vowel_points"), 250);
    // This setting stands after the faulty element, so it was not reached.
    EXPECT_EQ(manager->getValueWithKey("coin_conversion_rate"), 0);
}

TEST_F(GlobalSettingsTest, ASecondLoadAddsToTheFirst) {
    manager->generateProtosWithJson("{\"protos\":[" + setting("a", "1") + "]}");
    manager->generateProtosWithJson("{\"protos\":[" + setting("b", "2") + "]}");
    EXPECT_EQ(manager->getValueWithKey("a"), 1);
    EXPECT_EQ(manager->getValueWithKey("b"), 2);
    EXPECT_EQ(manager->getProtos()->count(), 0u);  // the key map holds them, not the list
}

}  // namespace
