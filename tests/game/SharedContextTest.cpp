// The shared controllers and catalogues as members of one replaceable context.

#include <functional>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "bridge/RandomSource.h"
#include "bridge/TOVIBridgeCpp.h"
#include "bridge/TOVIContext.h"
#include "content/CategoryItemManager.h"
#include "content/CategoryManager.h"
#include "content/CoinPackItemManager.h"
#include "content/ContentGameLink.h"
#include "content/GiftItemManager.h"
#include "content/GiftingManager.h"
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
#include "game/DisplaySettings.h"
#include "game/ProtoSpinnerManager.h"
#include "game/SceneController.h"
#include "game/StopWatch.h"
#include "screen/ScreenArt.h"

namespace {

// One named shared object: what its sharedX() answers, and what a context
// holds of its kind without making it.
struct Shared {
    // Shown with a failed check, because the pointers themselves do not tell which object was
    // wrong.
    const char* name;
    // Asking may create the object, which is the difference from the lookup below.
    std::function<const void*()> shared;
    std::function<const void*(TOVIContext&)> held;
};

// T is deduced from the accessor, so the accessor and the lookup in the context cannot be given
// different types by mistake. Both results are reduced to plain addresses, which lets unrelated
// classes share one list and be compared.
template <class T>
Shared entry(const char* name, T* (*shared)()) {
    return {name, [shared] { return static_cast<const void*>(shared()); },
            [](TOVIContext& c) { return static_cast<const void*>(c.find<T>()); }};
}

// The order is the same on every call, and the tests rely on it to pair objects by position.
// RandomSource is written out by hand because its accessor returns a reference, which entry() does
// not accept.
std::vector<Shared> everyShared() {
    return {
        entry("GameController", &GameController::sharedGame),
        entry("SceneController", &SceneController::sharedController),
        entry("ProtoSpinnerManager", &ProtoSpinnerManager::sharedManager),
        entry("PhraseManager", &PhraseManager::sharedManager),
        entry("CategoryManager", &CategoryManager::sharedManager),
        entry("PrizeManager", &PrizeManager::sharedManager),
        entry("ProtoGlobalManager", &ProtoGlobalManager::sharedManager),
        entry("MasteryController", &MasteryController::sharedManager),
        entry("ReminderManager", &ReminderManager::sharedManager),
        entry("GiftingManager", &GiftingManager::sharedManager),
        entry("GiftItemManager", &GiftItemManager::sharedManager),
        entry("MiscItemManager", &MiscItemManager::sharedManager),
        entry("PrizeItemManager", &PrizeItemManager::sharedManager),
        entry("VowelItemManager", &VowelItemManager::sharedManager),
        entry("PowerUpItemManager", &PowerUpItemManager::sharedManager),
        entry("UGCHintItemManager", &UGCHintItemManager::sharedManager),
        entry("CategoryItemManager", &CategoryItemManager::sharedManager),
        entry("CoinPackItemManager", &CoinPackItemManager::sharedManager),
        {"RandomSource", [] { return static_cast<const void*>(&RandomSource::shared()); },
         [](TOVIContext& c) { return static_cast<const void*>(c.find<RandomSource>()); }},
    };
}

using SharedContextTest = ControllerFixture;

TEST_F(SharedContextTest, EveryNamedSharedObjectIsTheInstalledContexts) {
    TOVIContext& outer = context->context();
    std::vector<const void*> outerObjects;
    for (const Shared& s : everyShared()) {
        // The accessor has to run before the lookup, as the lookup creates nothing and would find
        // nothing for an object not yet asked for.
        const void* object = s.shared();
        ASSERT_NE(object, nullptr) << s.name;
        EXPECT_EQ(s.held(outer), object) << s.name;
        outerObjects.push_back(object);
    }
    {
        // Another context, installed, answers with its own objects.
        FreshContext inner;
        std::size_t i = 0;
        for (const Shared& s : everyShared()) {
            const void* object = s.shared();
            EXPECT_NE(object, outerObjects[i++]) << s.name;
            EXPECT_EQ(s.held(inner.context()), object) << s.name;
        }
    }
    // And the outer one's are back once it is current again.
    std::size_t i = 0;
    for (const Shared& s : everyShared()) EXPECT_EQ(s.shared(), outerObjects[i++]) << s.name;
}

TEST_F(SharedContextTest, AResetContextReadsEveryCatalogueFromTheHostAgain) {
    ProtoGlobalManager* settings = ProtoGlobalManager::sharedManager();
    // Fixes the starting values. Without them, the unchanged values after open() would prove
    // nothing.
    ASSERT_EQ(settings->getValueWithKey("powerup_bomb_loss_r1"), 1000);
    ASSERT_EQ(PowerUpItemManager::sharedManager()->getCorrect()->getCost(), 20);

    host.protoData[1] = settingsJson({{"powerup_bomb_loss_r1", 750}});
    // Replaces the whole list with a single item. The new price should show up in getCorrect(),
    // and the bomb, no longer listed, should become null.
    host.powerUpItems = {{"com.orvane.tovi.powerups.educate", "Educate", 99}};
    // Opening a game reads the catalogues only the first time.
    open(host.player1);
    EXPECT_EQ(ProtoGlobalManager::sharedManager()->getValueWithKey("powerup_bomb_loss_r1"), 1000);
    EXPECT_EQ(PowerUpItemManager::sharedManager()->getCorrect()->getCost(), 20);

    // Everything the context held goes here, including the object behind `settings`. The checks
    // below therefore ask sharedManager() again and do not use that pointer.
    context->context().reset();
    // Loads the catalogues without opening a game, so the new controller can still report game id
    // 0.
    gc()->tryInitializingMainGameManagers();
    EXPECT_EQ(ProtoGlobalManager::sharedManager()->getValueWithKey("powerup_bomb_loss_r1"), 750);
    EXPECT_EQ(PowerUpItemManager::sharedManager()->getCorrect()->getCost(), 99);
    EXPECT_EQ(PowerUpItemManager::sharedManager()->getBomb(), nullptr);
    EXPECT_EQ(gc()->getCurrentGameId(), 0) << "a fresh controller has no game open";
}

TEST_F(SharedContextTest, AfterAResetTheFacadeAndTheCataloguesReachNoControllerThatWent) {
    // Gives the controller answers that differ from the defaults. The fatal checks below make sure
    // that the link and the bridge really reach it before it is taken away.
    gc()->setIsIphone5(true);
    open(host.player1);
    ASSERT_TRUE(TOVIBridgeCpp::isIphone5());
    ASSERT_EQ(ContentGameLink::currentRound(), 1);
    std::vector<int> ids;
    ASSERT_TRUE(ContentGameLink::availableGameCategoryIds(ids));

    // The hooks and the catalogue link were installed by the controller that
    // goes here; asking them afterwards must neither touch it (the sanitizer
    // build reports any use) nor make another.
    context->context().reset();
    // With no controller, each question falls back to a neutral answer: false, 0 or an empty text.
    EXPECT_FALSE(TOVIBridgeCpp::isIphone5());
    EXPECT_EQ(ContentGameLink::currentRound(), 0);
    EXPECT_EQ(ContentGameLink::currentGameLanguage(), "");
    EXPECT_FALSE(ContentGameLink::availableGameCategoryIds(ids));
    EXPECT_EQ(ContentGameLink::powerUpsUsedInMove(0), 0);
    // These two calls return nothing to compare; they only have to finish without a controller.
    ContentGameLink::tryShowPromoBonus(stage::Array::create());
    TOVIBridgeCpp::dismissTutorial();
    // Counted beforehand, so that only the move sent on the next line makes the difference of one.
    const std::size_t sent = host.callsNamed("sendMove").size();
    EXPECT_TRUE(TOVIBridgeCpp::sendMoveWithData(host.gameId, "{}"));
    EXPECT_EQ(host.callsNamed("sendMove").size(), sent + 1) << "with no controller, no game over";
    // Looked up with find(), because sharedGame() would create the very controller whose absence
    // is being checked.
    EXPECT_EQ(context->context().find<GameController>(), nullptr);
}

// State kept by the current context that is not one of the shared objects:
// `change(k)` leaves the current context in a state that reads as k.
struct KeptState {
    const char* name;
    // Called with 1 and 2, which must read differently from each other, and 1 must also differ
    // from an untouched context.
    std::function<void(int k)> change;
    // Called several times between changes, so it must not alter what it reads.
    std::function<std::string()> read;
};

std::vector<KeptState> everyKeptState() {
    return {
        {"display measures",
         [](int k) {
             // 1 picks the 640 by 960 window and any other k the 1536 by 2048 one, two sizes with
             // different scales.
             DisplaySettings::initWithWindowSize(k == 1 ? 640 : 1536, k == 1 ? 960 : 2048);
         },
         [] {
             return std::to_string(DisplaySettings::ScaleFactor) + " " +
                    std::to_string(DisplaySettings::ScaleFont) + " " +
                    std::to_string(DisplaySettings::TableRowHeight);
         }},
        {"stop-watch tasks",
         [](int k) {
             for (int i = 0; i < k; ++i) {
                 StopWatch::start("ended");
                 StopWatch::end();
             }
             // One task is left running on purpose of the second count: k = 2 reads as "2 ended, 1
             // running".
             StopWatch::start("running");
         },
         [] {
             return std::to_string(StopWatch::recordedCount()) + " ended, " +
                    std::to_string(StopWatch::runningCount()) + " running";
         }},
        {"missing frames logged",
         [](int k) {
             // The names differ within one call, so k = 2 asks for two separate missing frames and
             // not for one frame twice.
             for (int i = 0; i < k; ++i) ScreenArt::sprite("no_such_frame_" + std::to_string(i));
         },
         [] { return std::to_string(ScreenArt::missingFrameCount()); }},
    };
}

// A plain test without the fixture, as it installs two contexts of its own for each kind of state.
TEST(ContextKeptState, TwoContextsInOneProcessDoNotSeeEachOthersState) {
    for (const KeptState& s : everyKeptState()) {
        SCOPED_TRACE(s.name);
        TOVIContext first;
        TOVIContext second;
        // install() returns the context that was current. It has to be put back before the end of
        // the pass, when both local contexts are destroyed, or the current one would point at a
        // dead object.
        TOVIContext* previous = TOVIContext::install(&first);
        const std::string fresh = s.read();
        s.change(1);
        const std::string one = s.read();
        // Makes sure the change is visible at all; otherwise the comparisons below would hold even
        // if nothing were kept.
        EXPECT_NE(one, fresh);

        TOVIContext::install(&second);
        EXPECT_EQ(s.read(), fresh) << "another context starts afresh";
        s.change(2);
        const std::string two = s.read();
        EXPECT_NE(two, one);

        TOVIContext::install(&first);
        EXPECT_EQ(s.read(), one) << "the first keeps its own";
        // Only the installed context is reset. The second one is read again afterwards to show
        // that its own state was not lost with it.
        first.reset();
        EXPECT_EQ(s.read(), fresh) << "a reset forgets it";
        TOVIContext::install(&second);
        EXPECT_EQ(s.read(), two) << "and leaves the other alone";
        TOVIContext::install(previous);
        // Releases whatever the change left in the autorelease pool while the two contexts still
        // exist.
        stage::AutoreleasePool::current().drain();
    }
}

}  // namespace
