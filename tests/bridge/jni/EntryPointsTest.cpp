// The library's native methods, called with the VM's environment as the host
// calls them, over the in-process host and a recording game scene.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FreshContext.h"
#include "InProcessHost.h"
#include "JvmFixture.h"
#include "base/Dictionary.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "content/GiftItemManager.h"
#include "content/PrizeManager.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/GameLayers.h"
#include "screen/GameScene.h"

// Builds the symbol by which the VM finds a native method of com.orvane.tovi.jni.VantorJNIBridge:
// Java_, the class name with its dots as underscores, then the method name. It has to match the
// host's declaration letter for letter. A method name with an underscore of its own would need the
// JNI escape _1. JNICALL is part of the macro, so the macro goes after the return type.
#define TOVI_ENTRY(name) JNICALL Java_com_orvane_tovi_jni_VantorJNIBridge_##name

extern "C" {
// These declarations must be kept equal to the definitions by hand. Names with C linkage carry no
// parameter types, so a differing signature would still link and then pass wrong arguments.
JNIEXPORT void TOVI_ENTRY(refreshWithGameID)(JNIEnv*, jclass, jlong);
JNIEXPORT void TOVI_ENTRY(setStorageDir)(JNIEnv*, jclass, jstring);
JNIEXPORT jstring TOVI_ENTRY(getStorageDir)(JNIEnv*, jclass);
JNIEXPORT void TOVI_ENTRY(resetMasteryData)(JNIEnv*, jclass);
JNIEXPORT void TOVI_ENTRY(resetLocData)(JNIEnv*, jclass);
JNIEXPORT void TOVI_ENTRY(resetCoinsDisplay)(JNIEnv*, jclass);
JNIEXPORT void TOVI_ENTRY(resetPointsDisplay)(JNIEnv*, jclass);
JNIEXPORT void TOVI_ENTRY(resetUserPrizes)(JNIEnv*, jclass);
JNIEXPORT void TOVI_ENTRY(gameBackButtonPressed)(JNIEnv*, jclass);
JNIEXPORT jboolean TOVI_ENTRY(canHandleBackButton)(JNIEnv*, jclass);
JNIEXPORT void TOVI_ENTRY(showCoinsConvertedAnimation)(JNIEnv*, jclass);
JNIEXPORT void TOVI_ENTRY(openStoreMenu)(JNIEnv*, jclass);
JNIEXPORT jint TOVI_ENTRY(getGiftCostByPrizeID)(JNIEnv*, jclass, jint);
JNIEXPORT jint TOVI_ENTRY(getCurrentGameState)(JNIEnv*, jclass);
JNIEXPORT void TOVI_ENTRY(showSimpleConfirmationWithTitleAndContent)(JNIEnv*, jclass, jstring,
                                                                     jstring);
JNIEXPORT void TOVI_ENTRY(showAcceptedGiftsConfirmation)(JNIEnv*, jclass, jstring);
JNIEXPORT void TOVI_ENTRY(setIsIphone5)(JNIEnv*, jclass, jboolean);
JNIEXPORT jstring TOVI_ENTRY(getPrizeCodeByPrizeID)(JNIEnv*, jclass, jint);
JNIEXPORT jstring TOVI_ENTRY(getPrizeNameByPrizeID)(JNIEnv*, jclass, jint);

// Lets System.loadLibrary("tovi") find the library linked into this process
// (the VM's lookup of statically linked JNI libraries).
JNIEXPORT jint JNICALL JNI_OnLoad_tovi(JavaVM*, void*) {
    // The VM accepts a statically linked library only if its JNI_OnLoad_ function reports version
    // 1.8 or later; with a lower number loading would fail.
    return JNI_VERSION_1_8;
}
}

namespace {

using namespace jvmtest;
using namespace std::string_literals;

// Counts the requests and does not call the base class, so no animation is started.
class RecordingCurrencyLayer : public CurrencyLayer {
public:
    void showCoinsGainedAnimation() override { ++coinsAnimations; }
    int coinsAnimations = 0;
};

// A game scene whose overrides keep what the entry points hand over and do not call the base
// class. No dialog is built, and the tests compare plain strings and maps.
class RecordingGameScene : public GameScene {
public:
    // The caller gets no reference of its own: autorelease leaves the new scene to the pool, so it
    // lives past the pool's next drain only while something else retains it.
    static RecordingGameScene* make() {
        auto* s = new RecordingGameScene();
        s->init();
        s->autorelease();
        return s;
    }

    void displaySimpleConfirmationLayer(const std::string& title, const std::string& message,
                                        std::function<void()> onConfirm) override {
        // Title and message become one text with a bar between them, so a call with two empty
        // texts is recorded as a lone "|". The confirm callback is dropped and never runs.
        confirmations.push_back(title + "|" + message);
        (void)onConfirm;
    }
    void displayAcceptedGiftsConfirmationLayer(stage::IntDictionary* gifts) override {
        // Copied into a plain map, so the record does not depend on how long the dictionary lives.
        // A value that is not a stage::String is kept as "?" and its key still counts.
        std::map<std::int64_t, std::string> shown;
        for (const auto& entry : *gifts) {
            auto* text = dynamic_cast<stage::String*>(entry.second);
            shown[entry.first] = text ? text->getCString() : "?";
        }
        acceptedGifts.push_back(shown);
    }
    bool canDismissPopups() override { return popupToDismiss; }

    std::vector<std::string> confirmations;
    std::vector<std::map<std::int64_t, std::string>> acceptedGifts;
    bool popupToDismiss = false;
};

// NewString takes UTF-16 units and a length, so a NUL or a lone surrogate inside the text reaches
// the host string unchanged. NewStringUTF would stop at a NUL and expects modified UTF-8. The
// length counts units, so an emoji counts as two. The caller deletes the returned local reference.
jstring hostString(JNIEnv* env, const std::u16string& s) {
    return env->NewString(reinterpret_cast<const jchar*>(s.data()), static_cast<jsize>(s.size()));
}

class EntryPoints : public JniTest {
protected:
    void SetUp() override {
        JniTest::SetUp();
        // Has to exist before a test autoreleases a scene, and is deleted in TearDown only after
        // the context has ended.
        pool = new stage::AutoreleasePool();
        cls = e->FindClass(kBridgeClass);
        ASSERT_NE(cls, nullptr);
        // Some tests overwrite the writable path of the shared FileUtils, so TearDown puts this
        // value back.
        savedPath = stage::FileUtils::sharedFileUtils()->getWritablePath();
        for (const char* n : kNotifications) {
            // The callback captures n by value, because it runs long after the loop variable is
            // gone; the text itself is a literal and stays valid. All five registrations share the
            // address of observer, which lets TearDown remove them with one call.
            stage::NotificationCenter::sharedNotificationCenter()->addObserver(
                &observer, n, [this, n](stage::Ref*) { posted.push_back(n); });
        }
    }

    void TearDown() override {
        // Goes first, because the callbacks write to this fixture and later teardown steps must
        // not reach them.
        stage::NotificationCenter::sharedNotificationCenter()->removeAllObservers(&observer);
        stage::FileUtils::sharedFileUtils()->setWritablePath(savedPath);
        stage::Director::sharedDirector()->end();
        // The test's controllers and scenes go, while its pool is there.
        context.end();
        delete pool;
        JniTest::TearDown();
    }

    // A recording scene that is the game scene; `running` also makes the
    // director show it.
    RecordingGameScene* installScene(bool running) {
        RecordingGameScene* s = RecordingGameScene::make();
        SceneController* sc = SceneController::sharedController();
        if (running) {
            sc->setGameSceneFactory([s] { return s; });
            sc->initGameScene();
            // The director needs a step to switch to the scene that initGameScene set up. Without
            // it the scene would be installed but not yet running, which is the other case.
            stage::Director::sharedDirector()->mainLoop(0.0f);
        } else {
            sc->setGameScene(s);
        }
        return s;
    }

    // Takes over the local reference and deletes it, so the argument must not be used afterwards.
    // A null records a failure and yields the visible text "<null>", which lets the test go on to
    // its comparison.
    std::u16string read(jstring s) {
        EXPECT_NE(s, nullptr);
        if (!s) return u"<null>";
        std::u16string out = readString(s);
        e->DeleteLocalRef(s);
        return out;
    }

    // Only names listed here are observed. A notification missing from the list would never reach
    // posted, and a test could not notice it.
    static constexpr const char* kNotifications[] = {
        "UPDATE_PLAYER_MASTERY_NOTIFICATION", "UPDATE_PLAYER_LOC_NOTIFICATION",
        "UPDATE_PLAYER_COINS_NOTIFICATION", "UPDATE_PLAYER_POINTS_NOTIFICATION",
        "UPDATE_PLAYER_PRIZES_NOTIFICATION"};

    // The declaration order matters: use refers to host, so host must be constructed before it and
    // destroyed after it.
    InProcessHost host;
    ScopedHost use{host};
    FreshContext context;
    struct Observer : stage::Ref {
    } observer;
    stage::AutoreleasePool* pool = nullptr;
    jclass cls = nullptr;
    std::string savedPath;
    // Names in the order they were posted, with repeats kept, so a notification posted twice fails
    // an exact comparison.
    std::vector<std::string> posted;
};

TEST_F(EntryPoints, DataChangesPostTheirNotificationOnly) {
    struct Row {
        void (*entry)(JNIEnv*, jclass);
        // The logged text names TOVIJNIInterface although the function belongs to VantorJNIBridge.
        // It is compared as logged, so do not align it with the function name.
        const char* line;
        std::vector<std::string> posts;
    };
    const std::vector<Row> rows = {
        {Java_com_orvane_tovi_jni_VantorJNIBridge_resetMasteryData,
         "Java_com_orvane_tovi_jni_TOVIJNIInterface_resetMasteryData",
         {"UPDATE_PLAYER_MASTERY_NOTIFICATION"}},
        // Posted although nothing in the library listens.
        {Java_com_orvane_tovi_jni_VantorJNIBridge_resetLocData,
         "Java_com_orvane_tovi_jni_TOVIJNIInterface_resetLocData",
         {"UPDATE_PLAYER_LOC_NOTIFICATION"}},
        {Java_com_orvane_tovi_jni_VantorJNIBridge_resetCoinsDisplay,
         "Java_com_orvane_tovi_jni_TOVIJNIInterface_resetCoinsDisplay",
         {"UPDATE_PLAYER_COINS_NOTIFICATION"}},
        {Java_com_orvane_tovi_jni_VantorJNIBridge_resetPointsDisplay,
         "Java_com_orvane_tovi_jni_TOVIJNIInterface_resetPointsDisplay",
         {"UPDATE_PLAYER_POINTS_NOTIFICATION"}},
        {Java_com_orvane_tovi_jni_VantorJNIBridge_resetUserPrizes,
         "Java_com_orvane_tovi_jni_TOVIJNIInterface_resetUserPrizes",
         {"UPDATE_PLAYER_PRIZES_NOTIFICATION"}},
        {Java_com_orvane_tovi_jni_VantorJNIBridge_gameBackButtonPressed,
         "Java_com_orvane_tovi_jni_TOVIJNIInterface_gameBackButtonPressed",
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        posted.clear();
        log.clear();
        host.clearCalls();
        row.entry(e, cls);
        // Compares the whole list: a second post, or one meant for another display, fails as
        // surely as a missing one.
        EXPECT_EQ(posted, row.posts);
        EXPECT_EQ(log.count(row.line), 1u);
        // The back button's entry does nothing else (observers of the others
        // may read from the host).
        if (row.posts.empty()) {
            EXPECT_TRUE(host.calls.empty());
        }
    }
}

TEST_F(EntryPoints, StorageDirRoundTripsEveryText) {
    // The host reads back exactly the text it set.
    struct Row {
        std::u16string dir;
        std::u16string read;
    };
    // The s suffix on the third row keeps the text's full length. Without it the conversion to
    // std::u16string would stop at the NUL and lose both the NUL and the x after it.
    const std::vector<Row> rows = {
        {u"/data/data/app/files", u"/data/data/app/files"},
        {u"/data/cache/", u"/data/cache/"},
        // accents, CJK, an emoji (a surrogate pair) and a NUL
        {u"/sdcard/\u00e9t\u00e9/\u4e2d\u6587/\U0001F600/\0x"s,
         u"/sdcard/\u00e9t\u00e9/\u4e2d\u6587/\U0001F600/\0x"s},
        {u"", u""},
    };
    for (const Row& row : rows) {
        jstring s = hostString(e, row.dir);
        Java_com_orvane_tovi_jni_VantorJNIBridge_setStorageDir(e, cls, s);
        e->DeleteLocalRef(s);
        EXPECT_EQ(read(Java_com_orvane_tovi_jni_VantorJNIBridge_getStorageDir(e, cls)), row.read);
    }
    jstring emoji = hostString(e, u"/x/\U0001F3C6");
    Java_com_orvane_tovi_jni_VantorJNIBridge_setStorageDir(e, cls, emoji);
    e->DeleteLocalRef(emoji);
    // Looks at the stored bytes, because a wrong encoding that is undone the same way would still
    // pass the round trip. U+1F3C6 is the pair D83C DFC6 in UTF-16 and must be stored as the four
    // bytes F0 9F 8F 86; modified UTF-8 would give six.
    EXPECT_EQ(stage::FileUtils::sharedFileUtils()->getWritablePath(), "/x/\xF0\x9F\x8F\x86");
    // A null text is the empty path.
    Java_com_orvane_tovi_jni_VantorJNIBridge_setStorageDir(e, cls, nullptr);
    EXPECT_EQ(stage::FileUtils::sharedFileUtils()->getWritablePath(), "");
    EXPECT_EQ(read(Java_com_orvane_tovi_jni_VantorJNIBridge_getStorageDir(e, cls)), u"");
    // The four rows, the emoji and the null make six calls, each logged once.
    EXPECT_EQ(log.count("Java_com_orvane_tovi_jni_VantorJNIBridge_setStorageDir"), rows.size() + 2);
}

TEST_F(EntryPoints, CanHandleBackButtonAlwaysClearsTheHandlingFlag) {
    struct Row {
        bool alreadyHandling;
        bool scene;
        bool popupToDismiss;
        bool handled;
    };
    const std::vector<Row> rows = {
        {false, false, false, false},  // nothing to go back from
        {false, true, true, true},     // a popup closes; the flag was set on the way
        {true, true, true, false},     // a press still being handled
    };
    GameController* gc = GameController::sharedGame();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.alreadyHandling << row.scene << row.popupToDismiss);
        // Drops the scene left by the previous row, so a row with scene false really has none.
        SceneController::sharedController()->setGameScene(nullptr);
        if (row.scene) installScene(false)->popupToDismiss = row.popupToDismiss;
        gc->setIsHandlingBackButton(row.alreadyHandling);
        log.clear();
        jboolean r = Java_com_orvane_tovi_jni_VantorJNIBridge_canHandleBackButton(e, cls);
        EXPECT_EQ(r == JNI_TRUE, row.handled);
        // Holds for the third row too, where the flag went in as true and the press was refused:
        // the refusal itself clears it, so the next press can be handled.
        EXPECT_FALSE(gc->getIsHandlingBackButton());
        EXPECT_TRUE(log.contains("Java_com_orvane_tovi_jni_TOVIJNIInterface_canHandleBackButton"));
    }
}

TEST_F(EntryPoints, CurrentGameStateIsThePlayState) {
    GameController* gc = GameController::sharedGame();
    PlayState saved = gc->getPlayState();
    // The -1 shows that the state crosses as a signed number, with no clamping or mapping on the
    // way.
    for (PlayState s : {0, 2, 5, 6, -1}) {
        gc->setPlayState(s);
        EXPECT_EQ(Java_com_orvane_tovi_jni_VantorJNIBridge_getCurrentGameState(e, cls), s);
    }
    gc->setPlayState(saved);
    EXPECT_EQ(log.count("Java_com_orvane_tovi_jni_VantorJNIBridge_getCurrentGameState"), 5u);
}

TEST_F(EntryPoints, TallScreenFlagSetsTheDesignResolution) {
    struct Row {
        jboolean flag;
        float height;
    };
    // Going tall, short and tall again shows that the flag works in both directions: the height
    // runs 504, 416, 504 while the width stays 320.
    for (Row row : {Row{JNI_TRUE, 504.0f}, Row{JNI_FALSE, 416.0f}, Row{JNI_TRUE, 504.0f}}) {
        Java_com_orvane_tovi_jni_VantorJNIBridge_setIsIphone5(e, cls, row.flag);
        stage::Size size = stage::Director::sharedDirector()->getDesignResolutionSize();
        EXPECT_EQ(size.width, 320.0f);
        EXPECT_EQ(size.height, row.height);
        EXPECT_EQ(GameController::sharedGame()->getIsIphone5(), row.flag == JNI_TRUE);
    }
    // The last row leaves the tall layout set on shared objects, so the short one is put back.
    Java_com_orvane_tovi_jni_VantorJNIBridge_setIsIphone5(e, cls, JNI_FALSE);
}

TEST_F(EntryPoints, PrizeLookupsForKnownAndUnknownIds) {
    HostPrizeGood wheel;
    wheel.code = "prize_wheel";
    wheel.name = "Wheel";
    wheel.prizeID = 18;
    // Name and translation differ on purpose of the check: id 18 must give the "en" text with its
    // emoji, not the plain "Wheel".
    wheel.translatedDict = {{"en", "Wheel \xF0\x9F\x8E\xA1"}, {"fr", "Roue"}};
    host.prizeGoods = std::vector<HostPrizeGood>{wheel};
    // The gift holds no prize id, only the code "prize_wheel" that it shares with the prize above.
    // The cost of 120 for id 18 therefore has to be found through that code.
    host.giftItems = std::vector<HostPrizeCodeItem>{{"gift.wheel", "Wheel", "prize_wheel", 120}};
    // The managers are shared, so they are reset once the host's lists are filled, and again at
    // the end to keep these goods out of later tests.
    PrizeManager::sharedManager()->reset();
    GiftItemManager::sharedManager()->reset();

    struct Row {
        jint id;
        std::u16string code;
        std::u16string name;
        jint cost;
    };
    for (const Row& row : {Row{18, u"prize_wheel", u"Wheel \U0001F3A1", 120}, Row{99, u"", u"", 0},
                           Row{-1, u"", u"", 0}}) {
        SCOPED_TRACE(row.id);
        log.clear();
        // read() fails on a null reference, so for the ids 99 and -1 this demands a real, empty
        // string.
        EXPECT_EQ(
            read(Java_com_orvane_tovi_jni_VantorJNIBridge_getPrizeCodeByPrizeID(e, cls, row.id)),
            row.code);
        EXPECT_EQ(
            read(Java_com_orvane_tovi_jni_VantorJNIBridge_getPrizeNameByPrizeID(e, cls, row.id)),
            row.name);
        EXPECT_EQ(Java_com_orvane_tovi_jni_VantorJNIBridge_getGiftCostByPrizeID(e, cls, row.id),
                  row.cost);
        std::string id = std::to_string(row.id);
        EXPECT_TRUE(
            log.contains("Java_com_orvane_tovi_jni_VantorJNIBridge_getPrizeCodeByPrizeID : " + id));
        EXPECT_TRUE(
            log.contains("Java_com_orvane_tovi_jni_VantorJNIBridge_getPrizeNameByPrizeID : " + id));
        // This entry logs a different class name and has no space before the colon, unlike the two
        // above.
        EXPECT_TRUE(
            log.contains("Java_com_orvane_tovi_jni_TOVIJNIInterface_getGiftCostByPrizeID: " + id));
    }
    PrizeManager::sharedManager()->reset();
    GiftItemManager::sharedManager()->reset();
}

TEST_F(EntryPoints, SimpleConfirmationOnlyOnTheRunningGameScene) {
    jstring title = hostString(e, u"Gift \U0001F381");
    jstring content = hostString(e, u"Sent to \u00c9lodie");
    const char* line =
        "Java_com_orvane_tovi_jni_TOVIJNIInterface_showSimpleConfirmationWithTitleAndContent";

    // No game scene at all, then a game scene the director is not showing.
    Java_com_orvane_tovi_jni_VantorJNIBridge_showSimpleConfirmationWithTitleAndContent(
        e, cls, title, content);
    RecordingGameScene* hidden = installScene(false);
    // Makes a plain scene the running one. A game scene is then registered but not shown, and the
    // message must be dropped.
    stage::Director::sharedDirector()->runWithScene(stage::Scene::create());
    stage::Director::sharedDirector()->mainLoop(0.0f);
    Java_com_orvane_tovi_jni_VantorJNIBridge_showSimpleConfirmationWithTitleAndContent(
        e, cls, title, content);
    EXPECT_TRUE(hidden->confirmations.empty());

    RecordingGameScene* shown = installScene(true);
    // Without this check, an empty list below could come from a scene that never started rather
    // than from the entry point.
    ASSERT_TRUE(SceneController::sharedController()->isGameSceneRunning());
    Java_com_orvane_tovi_jni_VantorJNIBridge_showSimpleConfirmationWithTitleAndContent(
        e, cls, title, content);
    Java_com_orvane_tovi_jni_VantorJNIBridge_showSimpleConfirmationWithTitleAndContent(
        e, cls, nullptr, nullptr);
    // A lone surrogate from the host becomes U+FFFD.
    jstring broken = hostString(e,
                                u"a\xD800"
                                u"b");
    Java_com_orvane_tovi_jni_VantorJNIBridge_showSimpleConfirmationWithTitleAndContent(
        e, cls, broken, content);
    e->DeleteLocalRef(broken);
    // Null title and content arrive as empty texts, hence the lone "|". The literals are split
    // before the b because b is a hex digit: "\xBDb" would be read as a single escape. The broken
    // title above is split for the same reason.
    EXPECT_EQ(shown->confirmations,
              (std::vector<std::string>{"Gift \xF0\x9F\x8E\x81|Sent to \xC3\x89lodie", "|",
                                        "a\xEF\xBF\xBD"
                                        "b|Sent to \xC3\x89lodie"}));
    // Five calls but three confirmations: the two dropped calls are logged as well.
    EXPECT_EQ(log.count(line), 5u);
    e->DeleteLocalRef(title);
    e->DeleteLocalRef(content);
}

TEST_F(EntryPoints, CoinsConvertedAnimationNeedsAGameSceneWithItsBar) {
    Java_com_orvane_tovi_jni_VantorJNIBridge_showCoinsConvertedAnimation(e, cls);  // no scene
    RecordingGameScene* s = installScene(false);
    Java_com_orvane_tovi_jni_VantorJNIBridge_showCoinsConvertedAnimation(e, cls);  // no bar
    auto* bar = new RecordingCurrencyLayer();
    s->setCurrencyLayer(bar);
    // Gives up the reference from new. From here on bar is valid only because the scene holds it.
    bar->release();
    Java_com_orvane_tovi_jni_VantorJNIBridge_showCoinsConvertedAnimation(e, cls);
    // Only the third call may count; the log below still shows all three.
    EXPECT_EQ(bar->coinsAnimations, 1);
    EXPECT_EQ(log.count("Java_com_orvane_tovi_jni_TOVIJNIInterface_showCoinsConvertedAnimation"),
              3u);
}

TEST_F(EntryPoints, AcceptedGiftsShownWhenTheyParseOnAGameScene) {
    SceneController* sc = SceneController::sharedController();
    auto show = [&](const char16_t* json) {
        // A null pointer passes a null reference to the entry, which is a separate case from the
        // empty text.
        jstring s = json ? hostString(e, json) : nullptr;
        Java_com_orvane_tovi_jni_VantorJNIBridge_showAcceptedGiftsConfirmation(e, cls, s);
        if (s) e->DeleteLocalRef(s);
    };
    show(u"{\"17\":2}");
    EXPECT_TRUE(log.contains("NO GAME SCENE, ABORTED"));
    EXPECT_FALSE(sc->getIsShowingAcceptedGiftsConfirmationPopup());

    RecordingGameScene* s = installScene(false);
    // The cast gives the null the same type as the literals; a bare nullptr in the braced list
    // would keep its element type from being deduced.
    for (const char16_t* bad : {u"not json", u"{}", u"", static_cast<const char16_t*>(nullptr)}) {
        show(bad);
    }
    EXPECT_TRUE(s->acceptedGifts.empty());
    // The flag must stay false when nothing was shown, otherwise the controller would report a
    // popup that does not exist.
    EXPECT_FALSE(sc->getIsShowingAcceptedGiftsConfirmationPopup());

    show(u"{\"17\":2,\"40\":1}");
    ASSERT_EQ(s->acceptedGifts.size(), 1u);
    EXPECT_EQ(s->acceptedGifts[0].size(), 2u);
    // The JSON keys are texts, "17" and "40", and reach the scene as integer keys.
    EXPECT_EQ(s->acceptedGifts[0].count(17), 1u);
    EXPECT_EQ(s->acceptedGifts[0].count(40), 1u);
    EXPECT_TRUE(sc->getIsShowingAcceptedGiftsConfirmationPopup());
    // One call without a scene, four with unusable text and one that is shown make six.
    EXPECT_EQ(log.count("Java_com_orvane_tovi_jni_TOVIJNIInterface_showAcceptedGiftsConfirmation"),
              6u);
}

TEST_F(EntryPoints, OpenStoreMenuOpensTheCoinsTabAndPlaysItsSound) {
    Java_com_orvane_tovi_jni_VantorJNIBridge_openStoreMenu(e, cls);
    EXPECT_TRUE(log.contains("Java_com_orvane_tovi_jni_TOVIJNIInterface_openStoreMenu"));
    EXPECT_TRUE(log.contains("SceneController::openIAPMenuInGame tab 1"));
    // last() can give null, so this is checked before the arguments are read through it.
    ASSERT_NE(host.last("playSound"), nullptr);
    EXPECT_EQ(host.last("playSound")->args, std::vector<std::string>{"41"});
    // The sound comes after the store opened.
    std::vector<std::string> names = host.names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "playSound");
}

TEST_F(EntryPoints, RefreshTakesTheWhole64BitGameId) {
    // 0x123456789A is 78187493530 and needs 37 bits. Cut to 32 bits it would become 0x3456789A,
    // and both the decimal text in the log and the stored id would differ.
    const jlong id = 0x123456789ALL;
    Java_com_orvane_tovi_jni_VantorJNIBridge_refreshWithGameID(e, cls, id);
    EXPECT_TRUE(log.contains("Java_com_orvane_tovi_jni_TOVIJNIInterface_refreshWithGameID"));
    EXPECT_TRUE(log.contains("Refresh with game " + std::to_string(id)));
    EXPECT_EQ(GameController::sharedGame()->getCurrentGameId(), id);
}

// The host's declarations bind to the exported functions through the VM's
// own lookup, with the parameter and result types the host uses.
TEST_F(EntryPoints, HostDeclarationsBindThroughTheVm) {
    jmethodID bind = e->GetStaticMethodID(cls, "bind", "(Ljava/lang/String;)V");
    ASSERT_NE(bind, nullptr);
    // The name must equal the suffix of JNI_OnLoad_tovi above, by which the VM finds the library
    // inside this process.
    jstring lib = e->NewStringUTF("tovi");
    e->CallStaticVoidMethod(cls, bind, lib);
    e->DeleteLocalRef(lib);
    // A pending exception has to be cleared before most other JNI calls are allowed, also those in
    // TearDown.
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        FAIL() << "the library did not bind";
    }
    // The signature takes part in the lookup, so a changed parameter or result type on the host's
    // side gives null here. The failed lookup also leaves an exception pending, which is cleared.
    auto method = [&](const char* name, const char* sig) {
        jmethodID m = e->GetStaticMethodID(cls, name, sig);
        EXPECT_NE(m, nullptr) << name << sig;
        if (!m) e->ExceptionClear();
        return m;
    };
    // Looking up a method id finds only the Java declaration. The VM looks for the native function
    // at the first call, so an unbound one shows up here as a pending exception. Clearing it and
    // using ADD_FAILURE lets the remaining methods be tried in the same run.
    auto noPending = [&](const char* name) {
        if (e->ExceptionCheck()) {
            e->ExceptionDescribe();
            e->ExceptionClear();
            ADD_FAILURE() << name << " did not bind";
        }
    };

    jstring dir = hostString(e, u"/files/\U0001F600");
    e->CallStaticVoidMethod(cls, method("setStorageDir", "(Ljava/lang/String;)V"), dir);
    noPending("setStorageDir");
    e->DeleteLocalRef(dir);
    auto got = static_cast<jstring>(
        e->CallStaticObjectMethod(cls, method("getStorageDir", "()Ljava/lang/String;")));
    noPending("getStorageDir");
    EXPECT_EQ(read(got), u"/files/\U0001F600");

    struct VoidRow {
        const char* name;
        const char* line;
    };
    for (VoidRow row :
         {VoidRow{"resetMasteryData", "resetMasteryData"}, VoidRow{"resetLocData", "resetLocData"},
          VoidRow{"resetCoinsDisplay", "resetCoinsDisplay"},
          VoidRow{"resetPointsDisplay", "resetPointsDisplay"},
          VoidRow{"resetUserPrizes", "resetUserPrizes"},
          VoidRow{"gameBackButtonPressed", "gameBackButtonPressed"},
          VoidRow{"showCoinsConvertedAnimation", "showCoinsConvertedAnimation"},
          VoidRow{"openStoreMenu", "openStoreMenu"}}) {
        e->CallStaticVoidMethod(cls, method(row.name, "()V"));
        noPending(row.name);
        EXPECT_TRUE(
            log.contains(std::string("Java_com_orvane_tovi_jni_TOVIJNIInterface_") + row.line))
            << row.name;
    }
    // The five data changes, and the coins the store's Coins tab posts on opening.
    EXPECT_EQ(posted.size(), 6u);

    // The cast is needed: the arguments travel as C varargs, and a plain int would be read back as
    // a 64-bit jlong.
    e->CallStaticVoidMethod(cls, method("refreshWithGameID", "(J)V"), static_cast<jlong>(77));
    noPending("refreshWithGameID");
    EXPECT_EQ(GameController::sharedGame()->getCurrentGameId(), 77);
    EXPECT_EQ(e->CallStaticBooleanMethod(cls, method("canHandleBackButton", "()Z")), JNI_FALSE);
    noPending("canHandleBackButton");
    GameController::sharedGame()->setPlayState(PlayStateChoosingAction);
    EXPECT_EQ(e->CallStaticIntMethod(cls, method("getCurrentGameState", "()I")),
              PlayStateChoosingAction);
    noPending("getCurrentGameState");
    e->CallStaticVoidMethod(cls, method("setIsIphone5", "(Z)V"), JNI_TRUE);
    noPending("setIsIphone5");
    EXPECT_EQ(stage::Director::sharedDirector()->getDesignResolutionSize().height, 504.0f);
    e->CallStaticVoidMethod(cls, method("setIsIphone5", "(Z)V"), JNI_FALSE);
    noPending("setIsIphone5");
    // This test gives the host no prizes, so id 5 is unknown: the cost is 0 and both texts below
    // are empty.
    EXPECT_EQ(e->CallStaticIntMethod(cls, method("getGiftCostByPrizeID", "(I)I"), 5), 0);
    noPending("getGiftCostByPrizeID");
    for (const char* name : {"getPrizeCodeByPrizeID", "getPrizeNameByPrizeID"}) {
        auto text = static_cast<jstring>(
            e->CallStaticObjectMethod(cls, method(name, "(I)Ljava/lang/String;"), 5));
        noPending(name);
        EXPECT_EQ(read(text), u"") << name;
    }
    // Null references are enough here, because this call only has to bind and return without an
    // exception.
    e->CallStaticVoidMethod(cls,
                            method("showSimpleConfirmationWithTitleAndContent",
                                   "(Ljava/lang/String;Ljava/lang/String;)V"),
                            nullptr, nullptr);
    noPending("showSimpleConfirmationWithTitleAndContent");
    e->CallStaticVoidMethod(cls, method("showAcceptedGiftsConfirmation", "(Ljava/lang/String;)V"),
                            nullptr);
    noPending("showAcceptedGiftsConfirmation");
    EXPECT_TRUE(
        log.contains("Java_com_orvane_tovi_jni_TOVIJNIInterface_showAcceptedGiftsConfirmation"));
}

}  // namespace
