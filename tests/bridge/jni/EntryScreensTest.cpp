// The host's calls through the VM, as the app makes them, reaching the real
// screens: the game's scene, its dialogs, the store, the currency bar and the
// power-up picker, with the director stepped between calls.
#ifdef TOVI_ENTRY_SCREENS

#include <memory>
#include <string>

#include "JvmFixture.h"
#include "SampleContent.h"
#include "ScreenDriver.h"
#include "base/NotificationCenter.h"
#include "content/PrizeManager.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/CurrencyLayer.h"
#include "screen/GameScene.h"
#include "screen/PowerupLayer.h"
#include "screens/AcceptedGiftsConfirmationLayer.h"
#include "screens/PrizeLayer.h"
#include "screens/PrizesScene.h"
#include "screens/SimpleConfirmationLayer.h"
#include "ui/StyledLabelTTF.h"

namespace {

using namespace jvmtest;

class EntryScreens : public JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        serveSampleTexts(host, "en", sampleContentDir());
        screen = std::make_unique<ScreenDriver>(host);
        cls = e->FindClass(kBridgeClass);
        ASSERT_NE(cls, nullptr);
        jmethodID bind = e->GetStaticMethodID(cls, "bind", "(Ljava/lang/String;)V");
        ASSERT_NE(bind, nullptr);
        jstring lib = e->NewStringUTF("tovi");
        e->CallStaticVoidMethod(cls, bind, lib);
        e->DeleteLocalRef(lib);
        ASSERT_FALSE(e->ExceptionCheck()) << "the library did not bind";
    }

    void TearDown() override {
        // The driver's context takes the game with it.
        screen.reset();
        if (cls) e->DeleteLocalRef(cls);
        JniTest::TearDown();
    }

    // A static void method of the host class, with no pending exception after.
    template <class... A>
    void call(const char* name, const char* signature, A... args) {
        jmethodID m = e->GetStaticMethodID(cls, name, signature);
        ASSERT_NE(m, nullptr) << name;
        e->CallStaticVoidMethod(cls, m, args...);
        ASSERT_FALSE(e->ExceptionCheck()) << name;
        screen->advance();
    }
    void callWithTexts(const char* name, const char* signature, const char* a,
                       const char* b = nullptr) {
        jstring first = e->NewStringUTF(a);
        jstring second = b ? e->NewStringUTF(b) : nullptr;
        if (second) {
            call(name, signature, first, second);
            e->DeleteLocalRef(second);
        } else {
            call(name, signature, first);
        }
        e->DeleteLocalRef(first);
    }
    bool back() {
        jmethodID m = e->GetStaticMethodID(cls, "canHandleBackButton", "()Z");
        EXPECT_NE(m, nullptr);
        const bool handled = e->CallStaticBooleanMethod(cls, m) == JNI_TRUE;
        EXPECT_FALSE(e->ExceptionCheck());
        screen->advance(15);
        return handled;
    }
    GameScene* game() const { return SceneController::sharedController()->getGameScene(); }
    stage::Scene* running() const { return stage::Director::sharedDirector()->getRunningScene(); }

    SampleContentHost host;
    std::unique_ptr<ScreenDriver> screen;
    jclass cls = nullptr;
};

TEST_F(EntryScreens, TheHostsCallsReachTheRealScreens) {
    // A game opened by its id is what the screen shows.
    call("refreshWithGameID", "(J)V", static_cast<jlong>(42));
    ASSERT_NE(game(), nullptr);
    EXPECT_TRUE(game()->hasScreen());
    EXPECT_EQ(running(), game());
    EXPECT_EQ(GameController::sharedGame()->getCurrentGameId(), 42);

    // A titled message and accepted gifts put up their dialogs; the back
    // button closes them, the gifts first.
    callWithTexts("showSimpleConfirmationWithTitleAndContent",
                  "(Ljava/lang/String;Ljava/lang/String;)V", "Hello", "From the host");
    screen->advance(15);
    ASSERT_NE(game()->getSimpleConfirmationLayer(), nullptr);
    EXPECT_EQ(game()->getSimpleConfirmationLayer()->getTitleLabel()->getString(), "Hello");
    callWithTexts("showAcceptedGiftsConfirmation", "(Ljava/lang/String;)V", "{\"17\":2}");
    screen->advance(15);
    EXPECT_TRUE(game()->isAcceptedGiftsConfirmationShowing());
    EXPECT_TRUE(SceneController::sharedController()->getIsShowingAcceptedGiftsConfirmationPopup());
    EXPECT_TRUE(back());
    EXPECT_FALSE(game()->isAcceptedGiftsConfirmationShowing());
    EXPECT_TRUE(game()->isSimpleConfirmationShowing());
    EXPECT_TRUE(back());
    EXPECT_FALSE(game()->isSimpleConfirmationShowing());

    // New coins reach the currency bar and an open picker.
    GameController::sharedGame()->setPlayState(PlayStateChoosingAction);
    game()->displayPowerupLayer(PowerupOriginActionBar);
    screen->advance(15);
    ASSERT_NE(game()->getPowerupLayer(), nullptr);
    host.coins = 4321;
    call("resetCoinsDisplay", "()V");
    EXPECT_EQ(screen->text(game()->getCurrencyLayer()->getCurrentPlayerCoinsLabel()), "4,321");
    EXPECT_EQ(screen->text(game()->getPowerupLayer()->getCurrentPlayerCoinsLabel()), "4321");
    game()->dismissPowerupLayer();
    screen->advance(15);

    // The store opens on its Coins tab, over the game.
    host.clearCalls();
    call("openStoreMenu", "()V");
    PrizesScene* store = PrizesScene::current();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(running(), store);
    EXPECT_EQ(store->getSelectedTab(), IAPTypeCoins);
    ASSERT_NE(host.last("playSound"), nullptr);
    EXPECT_EQ(host.last("playSound")->args, std::vector<std::string>{"41"});

    // The prizes the host reports reload the prize list while the store runs...
    store->gotoIAPTypeTab(IAPTypePrizes);
    screen->advance();
    PrizeTableLayerController* list = store->getPrizeLayer()->getTableController();
    stage::RefPtr<stage::Array> before(list->getPrizeArray());
    call("resetUserPrizes", "()V");
    EXPECT_NE(list->getPrizeArray(), before.get());
    // ...and not once it is gone.
    EXPECT_TRUE(back());
    EXPECT_EQ(running(), game());
    before = list->getPrizeArray();
    call("resetUserPrizes", "()V");
    EXPECT_EQ(list->getPrizeArray(), before.get());

    // Without a game scene the coins animation has nothing to run on.
    SceneController::sharedController()->setGameScene(nullptr);
    call("showCoinsConvertedAnimation", "()V");
    EXPECT_TRUE(
        log.contains("Java_com_orvane_tovi_jni_TOVIJNIInterface_showCoinsConvertedAnimation"));
}

}  // namespace

#endif  // TOVI_ENTRY_SCREENS
