/*
 * Exercises the reminder manager and the ReminderUtil lookups that read its descriptions. The
 * fixture loads the shipped sample file before each test into the shared manager. Marking a
 * reminder as shown stores a record under its name, dependencies are judged by those records, and
 * a purge drops them again.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ContentFixture.h"
#include "content/DictionaryUtil.h"
#include "content/ReminderManager.h"

namespace {

const std::string kSamplePlist = std::string(TOVI_ASSETS) + "/content/ReminderProtoData.plist";

class ReminderTest : public ScriptedHostTest {
protected:
    ReminderTest() {
        manager = ReminderManager::sharedManager();
        manager->loadFromFile(kSamplePlist);
    }
    ReminderManager* manager = nullptr;
};

// Proves that the twelve steps form a chain. With i = 0 only FTUE_Category is unlocked and the
// other eleven are blocked; marking it unlocks FTUE_TapSpin and nothing later, and so on to the
// end.
TEST_F(ReminderTest, SampleRemindersUnlockInTheirOrder) {
    // The tutorial's steps in the order a game meets them.
    const char* order[] = {"FTUE_Category",    "FTUE_TapSpin",     "FTUE_SpinWheel",
                           "FTUE_GuessLetter", "FTUE_GotLetter1",  "FTUE_Vowels1",
                           "FTUE_Vowels2",     "FTUE_SelectSolve", "FTUE_Solve",
                           "FTUE_Solving",     "FTUE_SolveSubmit", "FTUE_YouWin"};
    // An unknown name counts as having its dependencies met, so a missing description could be
    // mistaken for a fault in the order.
    for (const char* name : order) ASSERT_NE(manager->getReminderData(name), nullptr) << name;
    for (std::size_t i = 0; i < std::size(order); ++i) {
        for (std::size_t j = i + 1; j < std::size(order); ++j)
            EXPECT_FALSE(manager->hasMetReminderDependencies(order[j]))
                << order[j] << " before " << order[i];
        EXPECT_TRUE(manager->hasMetReminderDependencies(order[i])) << order[i];
        EXPECT_FALSE(manager->hasShownReminder(order[i]));
        manager->markReminderAsShown(order[i]);
        EXPECT_TRUE(manager->hasShownReminder(order[i]));
    }
    manager->purgeReminderInstanceData();
    EXPECT_FALSE(manager->hasShownReminder("FTUE_TapSpin"));
    // The record of the step before it went with the purge, so FTUE_TapSpin is blocked again.
    EXPECT_FALSE(manager->hasMetReminderDependencies("FTUE_TapSpin"));
}

TEST_F(ReminderTest, ShownTimeComesFromTheHostClock) {
    host.nowSeconds = 1700000123;
    manager->markReminderAsShown("FTUE_TapSpin");
    auto* record = manager->getReminderInstanceData()->get<stage::Dictionary>("FTUE_TapSpin");
    // The time is kept as text with six decimals, so code that reads it back has to parse it.
    EXPECT_EQ(DictionaryUtil::stringFromString(record, "LastShownTime"), "1700000123.000000");
}

TEST_F(ReminderTest, PresentationValuesAndDefaults) {
    EXPECT_EQ(ReminderUtil::getPosition("FTUE_TapSpin"), stage::Point(160, 120));
    EXPECT_TRUE(ReminderUtil::getShowArrow("FTUE_TapSpin"));
    EXPECT_FALSE(ReminderUtil::getCanTapToDismiss("FTUE_TapSpin"));
    EXPECT_TRUE(ReminderUtil::getShowSpinArrow("FTUE_SpinWheel"));
    EXPECT_TRUE(ReminderUtil::getIsHardCoded("FTUE_SelectSolve"));
    EXPECT_FALSE(ReminderUtil::getIsHardCoded("FTUE_SpinWheel"));  // key missing

    host.texts["FTUE_TapSpin"] = "Tap SPIN!";
    EXPECT_EQ(ReminderUtil::getText("FTUE_TapSpin"), "Tap SPIN!");

    // A name with no description: no values, dependencies met, host not asked.
    host.clearCalls();
    EXPECT_EQ(ReminderUtil::getText("Nope"), "");
    EXPECT_EQ(host.count("getLocalizationOverrideFor"), 0u);
    EXPECT_EQ(ReminderUtil::getPosition("Nope"), stage::Point(0, 0));
    // An unknown reminder is unblocked, whereas a known reminder that depends on an unknown name
    // stays blocked, as the next test shows with Ghost.
    EXPECT_TRUE(manager->hasMetReminderDependencies("Nope"));
    EXPECT_FALSE(manager->hasShownReminder("Nope"));
}

TEST_F(ReminderTest, FixtureWithANeverShownDependencyAndNoText) {
    // The process id keeps test programs running side by side from sharing the file.
    const std::string path =
        ::testing::TempDir() + "reminders_fixture_" + std::to_string(::getpid()) + ".plist";
    {
        // The inner block closes the stream, so the text is on disk before loadFromFile opens it.
        std::ofstream out(path);
        out << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
<key>Reminders</key><array>
<dict><key>Name</key><string>Blocked</string>
<key>ReminderDependencies</key><array><string>Ghost</string></array>
<key>UserData</key><dict><key>TapToDismiss</key><true/></dict></dict>
<dict><key>Name</key><string>Free</string>
<key>ReminderDependencies</key><array/></dict>
</array></dict></plist>)";
    }
    manager->loadFromFile(path);
    EXPECT_FALSE(manager->hasMetReminderDependencies("Blocked"));
    manager->markReminderAsShown("Free");
    // Showing some other reminder does not help: only a record for Ghost itself would unlock this
    // one.
    EXPECT_FALSE(manager->hasMetReminderDependencies("Blocked"));
    EXPECT_TRUE(manager->hasMetReminderDependencies("Free"));
    EXPECT_TRUE(ReminderUtil::getCanTapToDismiss("Blocked"));
    host.clearCalls();
    // Blocked has a description but no text in it, and then the host is not asked for a localized
    // one.
    EXPECT_EQ(ReminderUtil::getText("Blocked"), "");
    EXPECT_EQ(host.count("getLocalizationOverrideFor"), 0u);
    std::remove(path.c_str());

    // A missing file leaves no descriptions and nothing shown.
    manager->loadFromFile(::testing::TempDir() + "no_such_file.plist");
    EXPECT_EQ(manager->getReminderProtoData()->count(), 0u);
    // Its description is gone, so Blocked is now an unknown name and changes from blocked to met.
    EXPECT_TRUE(manager->hasMetReminderDependencies("Blocked"));
    EXPECT_FALSE(manager->hasShownReminder("Free"));
}

}  // namespace
