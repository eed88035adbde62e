// The tutorial game on screen: its intro, the reminder rules and the prompts
// the reminder node draws, on both screen kinds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "ScreenFixture.h"
#include "base/Value.h"
#include "content/ReminderManager.h"
#include "core/Action.h"
#include "core/ActionManager.h"
#include "core/Control.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "core/Texture.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "records/MoveData.h"
#include "screen/ActionLayer.h"
#include "screen/GameControls.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"
#include "screen/ReminderNode.h"
#include "screen/SelectionLayer.h"
#include "screen/SolveConfirmationLayer.h"
#include "screen/SolveSlider.h"
#include "screen/SpinnerLayer.h"
#include "screen/SpinnerTableLayer.h"
#include "screen/SummaryLayer.h"
#include "screens/CategorySelectLayer.h"
#include "screens/TutorialIntroLayer.h"
#include "ui/HoverIndicator.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"
#include "ui/TableLayer.h"
#include "ui/TouchPriority.h"

namespace {

// The manager is one shared object, so the reminder data and the shown marks a test leaves in it
// are still there when the next test starts. The fixture below reloads the data and opens a new
// tutorial game for that reason.
ReminderManager* reminders() {
    return ReminderManager::sharedManager();
}

// Built during static initialisation, so sampleContentDir() has to work before any test or fixture
// has run.
const std::string kSampleReminders = sampleContentDir() + "/ReminderProtoData.plist";

struct ScreenKind {
    bool tall;
    const char* name;
};
const ScreenKind kScreenKinds[] = {{true, "tall"}, {false, "short"}};

// The size is in pixels, twice the points the tests reckon in: 640 x 1008 is a window of 320 x 504
// points, and 640 x 832 one of 320 x 416.
ScreenDriver::Options optionsFor(bool tall) {
    return ScreenDriver::Options{{640, tall ? 1008.0f : 832.0f}, tall};
}

// The tutorial game opened by the host (game id -1) on a started screen, with
// the sample texts and reminders.
struct TutorialOnScreen {
    // Declared before the screen because the driver is built on it and must not outlive it.
    SampleContentHost host;
    std::unique_ptr<ScreenDriver> screen;
    // A plain pointer that the fixture does not own. It goes stale when a game is opened again, so
    // a test that does so has to fetch the scene anew and store it here, as the full run does for
    // its second round.
    GameScene* scene = nullptr;
    explicit TutorialOnScreen(bool tall = true) {
        // The texts are set up before the driver exists, and the reminder data is loaded before
        // the game opens, so both are in place when the tutorial scene is built.
        serveSampleTexts(host, "en", sampleContentDir());
        screen = std::make_unique<ScreenDriver>(host, optionsFor(tall));
        reminders()->loadFromFile(kSampleReminders);
        // Starts from game id 0 whatever an earlier test left behind, then opens the tutorial as a
        // change of game.
        gc()->setCurrentGameId(0);
        gc()->refreshWithGame(-1);
        screen->advance();
        scene = SceneController::sharedController()->getGameScene();
        // Drops what opening the game recorded, so the calls and tracking events a test checks
        // begin with its own first touch.
        host.clearCalls();
    }
    ~TutorialOnScreen() {
        // The game controller, scene controller and reminder manager outlive the fixture, so each
        // is put back by hand. The scene controller lets go of the scene before the driver is torn
        // down; the other way round it would hold a pointer to a scene that may be gone.
        gc()->setCurrentGameId(0);
        gc()->setInTutorial(false);
        SceneController::sharedController()->setGameScene(nullptr);
        screen.reset();
        // Some tests load their own arrow file into the shared manager; this puts the sample data
        // back for the next one.
        reminders()->loadFromFile(kSampleReminders);
    }
    // Null once the intro has been removed, so tests use it both to reach the buttons and to check
    // that the intro is gone.
    TutorialIntroLayer* intro() const {
        return dynamic_cast<TutorialIntroLayer*>(
            scene->getChildByTag(GameScene::kTutorialIntroTag));
    }
    ReminderNode* node() const { return scene->getReminderNode(); }
    // Looks only at direct children of the reminder node. The hand and body sit one level deeper,
    // under the mascot, and have to be asked for there. Null when the node or the part is absent,
    // which tests use to check that a step draws no such part.
    stage::Node* part(int tag) const { return node() ? node()->getChildByTag(tag) : nullptr; }
};

// One tracking event as the driver records it: the step "accept" gives "ftue|accept|||||1|". The
// empty fields matter, since events are compared as whole strings.
std::string ftue(const std::string& step) {
    return "ftue|" + step + "|||||1|";
}

// The tutorial's own tracking events, in order.
std::vector<std::string> ftueEvents(const ScreenDriver& screen) {
    std::vector<std::string> out;
    // rfind with start position 0 can match only at the very beginning, so this keeps events that
    // begin with the prefix and drops those that merely contain it.
    for (const std::string& e : screen.tracking())
        if (e.rfind("ftue|", 0) == 0) out.push_back(e);
    return out;
}

// --- the intro ---

TEST(TutorialIntro, CoversTheGameAndOnlyItsTwoButtonsAnswer) {
    TutorialOnScreen t;
    TutorialIntroLayer* intro = t.intro();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getZOrder(), GameScene::kTutorialIntroZ);
    EXPECT_EQ(intro->getTouchPriority(), TouchPriority::TutorialIntroLayer);
    EXPECT_EQ(intro->getContinueButton()->getTouchPriority(), TouchPriority::TutorialIntroButton);
    EXPECT_EQ(intro->getSkipButton()->getTouchPriority(), TouchPriority::TutorialIntroButton);
    EXPECT_EQ(t.screen->text(intro->getChildByTag(TutorialIntroLayer::kTextTag)),
              "Welcome! Let's learn to play.");

    // Taps elsewhere, even over the category menu's rows, reach nothing.
    const stage::Size win = t.screen->winSize();
    // The window centre is (160, 252) in points. Ten frames follow each tap so that a reaction
    // that comes a little late is caught as well.
    for (stage::Point at : {stage::Point(win.width / 2, win.height / 2), stage::Point(160, 300),
                            stage::Point(20, 20)}) {
        t.screen->tap(at);
        t.screen->advance(10);
    }
    EXPECT_EQ(t.intro(), intro);
    // Silence and an empty tracking list show that no control under the intro took a tap, which
    // the unchanged intro alone would not prove.
    EXPECT_TRUE(t.screen->sounds().empty());
    EXPECT_TRUE(t.screen->tracking().empty());
    EXPECT_TRUE(t.scene->getCurrentReminderDisplayName().empty());
}

TEST(TutorialIntro, ContinueShowsTheCategoryStepAndTracksIt) {
    TutorialOnScreen t;
    t.screen->tap(t.intro()->getContinueButton());
    t.screen->advance();
    EXPECT_EQ(t.intro(), nullptr);
    EXPECT_EQ(t.scene->getCurrentReminderDisplayName(), "FTUE_Category");
    EXPECT_TRUE(reminders()->hasShownReminder("FTUE_Category"));
    EXPECT_TRUE(t.screen->isShown(t.part(ReminderNode::kMascotTag)));
    // The whole list is compared, so the order counts: the button's own event comes first, then
    // the step's, which carries a running number before its name.
    EXPECT_EQ(t.screen->tracking(),
              (std::vector<std::string>{ftue("accept"), ftue("1_FTUE_Category")}));
    EXPECT_TRUE(SceneController::sharedController()->isGameSceneRunning());
}

TEST(TutorialIntro, SkipEndsTheTutorialKeepingTheLastSceneSwitch) {
    TutorialOnScreen t;
    stage::Director* director = t.screen->director();
    stage::TextureCache* textures = stage::TextureCache::sharedTextureCache();
    // Makes sure the sheet was loaded to begin with; without this the null check after Skip could
    // pass for the wrong reason.
    ASSERT_NE(textures->textureForKey("atlas_ftue_01.png"), nullptr);

    t.screen->tap(t.intro()->getSkipButton());
    EXPECT_EQ(t.host.count("returnToGameList"), 1u);
    EXPECT_FALSE(gc()->getInTutorial());
    EXPECT_EQ(t.screen->tracking(), (std::vector<std::string>{ftue("skip")}));
    // Compared as a bool so that a failure prints no scene pointers. The count of 1 below shows
    // that the tutorial scene was replaced and is not waiting underneath another one.
    EXPECT_EQ(director->getRunningScene() == t.scene, false);
    EXPECT_EQ(director->getSceneCount(), 1u) << "the tutorial's own switch was replaced";
    EXPECT_FALSE(SceneController::sharedController()->isGameSceneRunning());
    EXPECT_FALSE(t.scene->getIsLoaded());
    EXPECT_EQ(textures->textureForKey("atlas_ftue_01.png"), nullptr);
    EXPECT_FALSE(stage::SpriteFrameCache::sharedSpriteFrameCache()->hasSpriteFrame(
        "ftue_asset_Buster_full.png"));
    // Half a second more, in case a switch still under way brings the game scene back after the
    // tutorial has ended.
    t.screen->advance(30);
    EXPECT_FALSE(SceneController::sharedController()->isGameSceneRunning());
    EXPECT_TRUE(t.host.sentMoves.empty());

    // The next game opened is the running game scene again.
    gc()->refreshWithGame(42);
    t.screen->advance();
    EXPECT_TRUE(SceneController::sharedController()->isGameSceneRunning());
}

TEST(TutorialIntro, EndingTheTutorialUnderAShownStepLeavesItsPicturesDrawable) {
    TutorialOnScreen t;
    t.screen->tap(t.intro()->getContinueButton());
    t.screen->advanceSeconds(0.5f);
    // Holds a reference of its own, so the mascot outlives the step's teardown and can still be
    // drawn at the end of the test.
    stage::RefPtr<stage::Node> mascot(t.part(ReminderNode::kMascotTag));
    ASSERT_NE(mascot.get(), nullptr);

    gc()->endTutorial();
    // The null check that follows shows the cache has let the sheet go. The picture taken later
    // therefore depends on the sprites' own hold on the texture.
    t.screen->advance();
    EXPECT_EQ(stage::TextureCache::sharedTextureCache()->textureForKey("atlas_ftue_01.png"),
              nullptr);
    t.screen->director()->purgeCachedData();
    // The step's sprites still hold the sheet's texture (the sanitizer build
    // sees any read of freed pixels).
    const stage::ImageData picture = t.screen->captureNode(mascot.get(), 2);
    std::size_t opaque = 0;
    // Four bytes a pixel with alpha last, so the walk starts at index 3 and steps by 4, counting
    // pixels that are not fully transparent.
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) opaque += picture.rgba[i] > 0;
    // A tenth of the pixels must be drawn: 100 x 100 pixels are 40000 bytes, and 40000 / 40 is
    // 1000 of the 10000 pixels. An empty picture fails this.
    EXPECT_GT(opaque, picture.rgba.size() / 40);
}

// --- the reminder rules ---

TEST(TutorialReminders, ShownOnlyInTheTutorialOncePerKeyAfterTheirDependencies) {
    // The expected result depends on three things together: whether the tutorial is on, which keys
    // were shown before, and the key asked for.
    struct Case {
        const char* name;
        bool inTutorial;
        std::vector<std::string> shownBefore;
        std::string key;
        bool shows;
    } cases[] = {
        {"outside the tutorial", false, {}, "FTUE_Category", false},
        {"already shown", true, {"FTUE_Category"}, "FTUE_Category", false},
        {"dependency not shown", true, {}, "FTUE_TapSpin", false},
        {"dependency shown", true, {"FTUE_Category"}, "FTUE_TapSpin", true},
        {"first step", true, {}, "FTUE_Category", true},
        // Not in the data: nothing to draw, and the steps after it go on.
        {"key missing from the data", true, {}, "FTUE_NoSuchStep", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew inside the loop, so marks set for one case are gone before the next. "first
        // step" relies on this, because the case before "dependency shown" and that case itself
        // deal with the same keys.
        TutorialOnScreen t;
        t.scene->removeTutorialIntro();
        for (const std::string& k : c.shownBefore) reminders()->markReminderAsShown(k);
        // Opening game -1 has already turned the tutorial on, so this line matters for the case
        // outside it. It comes after the marks are set and just before the request under test.
        gc()->setInTutorial(c.inTutorial);
        EXPECT_EQ(t.scene->tryShowReminder(c.key), c.shows);
        t.screen->advanceSeconds(0.5f);
        // A refused request leaves the display name empty, even for a key that was shown before;
        // the shown mark and the current prompt are separate things.
        EXPECT_EQ(t.scene->getCurrentReminderDisplayName(), c.shows ? c.key : "");
        EXPECT_EQ(t.node()->isVisible(), c.shows);
        // A key counts as shown if this request showed it or the case had marked it beforehand.
        // For "already shown" the request fails, yet the mark stays: false || 1 > 0 is true.
        EXPECT_EQ(reminders()->hasShownReminder(c.key),
                  c.shows || std::count(c.shownBefore.begin(), c.shownBefore.end(), c.key) > 0);
        // An unknown key is still accepted, named as current and marked as shown, but it adds no
        // children to the node. Its dependencies count as met, since it has none to wait for.
        if (c.key == "FTUE_NoSuchStep") {
            EXPECT_TRUE(t.node()->getChildren().empty());
            EXPECT_TRUE(reminders()->hasMetReminderDependencies("FTUE_NoSuchStep"));
        }
    }
}

TEST(TutorialReminders, ANewReminderReplacesTheShownOneAndHidingClearsIt) {
    TutorialOnScreen t;
    t.scene->removeTutorialIntro();
    // The category step has to come first: the next request depends on it and would be refused
    // otherwise. No frame runs between the two, so the second replaces the first while its
    // entrance has barely begun.
    ASSERT_TRUE(t.scene->tryShowReminder("FTUE_Category"));
    ASSERT_TRUE(t.scene->tryShowReminder("FTUE_TapSpin"));
    t.screen->advanceSeconds(0.5f);
    EXPECT_EQ(t.scene->getCurrentReminderDisplayName(), "FTUE_TapSpin");
    // One mascot and one bubble: the category step's are gone.
    int mascots = 0;
    // Counted by walking the children, because getChildByTag returns a single match and would hide
    // a leftover mascot with the same tag.
    for (stage::Node* child : t.node()->getChildren())
        mascots += child->getTag() == ReminderNode::kMascotTag;
    EXPECT_EQ(mascots, 1);
    // The hand tells which step the mascot belongs to: the spin step has one and the category step
    // does not.
    EXPECT_NE(t.part(ReminderNode::kMascotTag)->getChildByTag(ReminderNode::kHandTag), nullptr);

    t.scene->hideReminder();
    EXPECT_TRUE(t.scene->getCurrentReminderDisplayName().empty());
    EXPECT_FALSE(t.node()->isVisible());
    EXPECT_TRUE(t.node()->getChildren().empty());
    // Hiding clears the display but not the shown mark, so asking for the same key again is
    // refused.
    EXPECT_FALSE(t.scene->tryShowReminder("FTUE_TapSpin")) << "shown once";
}

TEST(TutorialReminders, ATapHidesAPromptThatAllowsItUntilTheSolvingStep) {
    // Two conditions decide whether a tap hides a prompt: the prompt has to allow it, and
    // FTUE_SelectSolve must not have been shown yet. The third case differs from the first in the
    // second condition.
    struct Case {
        const char* name;
        std::string key;
        bool solvingStepShown;
        bool hidden;
    } cases[] = {
        {"a prompt that allows it", "FTUE_Category", false, true},
        {"a prompt that does not", "FTUE_TapSpin", false, false},
        {"a prompt that allows it, after the solving step", "FTUE_YouWin", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialOnScreen t;
        t.scene->removeTutorialIntro();
        if (c.solvingStepShown) reminders()->markReminderAsShown("FTUE_SelectSolve");
        // Calls showReminder and not tryShowReminder, because the rules would refuse FTUE_TapSpin
        // here: the category step it depends on has not been shown.
        t.scene->showReminder(c.key);
        t.screen->advanceSeconds(0.5f);
        t.screen->tap(stage::Point(30, 30));
        EXPECT_EQ(t.scene->getCurrentReminderDisplayName().empty(), c.hidden);
        EXPECT_EQ(t.node()->isVisible(), !c.hidden);
    }
}

TEST(TutorialReminders, AfterTheSolvingStepAPromptLetsTapsThroughToTheButtonsUnderIt) {
    TutorialOnScreen t;
    t.scene->removeTutorialIntro();
    // Puts the action bar in place directly instead of choosing a category, so the Spin button is
    // free of the menu before the prompt goes up.
    t.scene->removeChildByTag(GameScene::kCategoryMenuTag, true);
    t.scene->showSelection();
    t.screen->advance();
    reminders()->markReminderAsShown("FTUE_SelectSolve");
    t.scene->showReminder("FTUE_YouWin");  // one a tap could hide before
    t.screen->advanceSeconds(0.5f);
    // The wheel is created by the Spin button's action, so finding it afterwards proves that the
    // tap went past the prompt to the button.
    t.screen->tap(t.scene->getSelectionLayer()->getSpinButton());
    EXPECT_NE(t.scene->getChildByTag(GameScene::kWheelTag), nullptr) << "Spin took the tap";
}

TEST(TutorialReminders, TheTapThatHidesAPromptReachesNothingUnderIt) {
    TutorialOnScreen t;
    t.screen->tap(t.intro()->getContinueButton());
    t.screen->advanceSeconds(1);
    ASSERT_EQ(t.scene->getCurrentReminderDisplayName(), "FTUE_Category");
    TableLayer* list = t.scene->getCategoryLayer()->getTableController()->getTableLayer();
    // Row 1 is the first category; row 0 of the section is the header. The point is worked out
    // once and used for both taps.
    const stage::Point first = t.screen->worldCentre(
        list->blockForRow(CategorySelectTableLayerController::kListSection, 1));
    t.screen->tap(first);
    t.screen->advanceSeconds(0.5f);
    EXPECT_TRUE(t.scene->getCurrentReminderDisplayName().empty());
    EXPECT_NE(t.scene->getCategoryLayer(), nullptr) << "no category chosen";
    // The same point again, now without the prompt. That it works this time shows the first tap
    // was well aimed and that the prompt alone stopped it. The limit of 120 frames is two seconds.
    t.screen->tap(first);
    EXPECT_TRUE(t.screen->advanceUntil([&] { return !t.scene->getCategoryLayer(); }, 120));
}

// --- arrows from the data ---

// A reminder file of arrows only.
std::string writeArrowReminders() {
    // The process id in the name keeps test processes that run at the same time from writing over
    // each other's file. Within one process a later call rewrites the same file.
    std::string path =
        ::testing::TempDir() + "arrow_reminders_" + std::to_string(::getpid()) + ".plist";
    // Nothing closes the stream by hand: it is flushed and closed as the function returns, so the
    // file is complete before a caller loads it.
    std::ofstream out(path);
    // A null position or flag leaves its key out altogether, which is how the entries for a
    // missing position and for no arrow are made.
    auto entry = [&](const char* name, const char* position, const char* flag) {
        out << "<dict><key>Name</key><string>" << name << "</string><key>UserData</key><dict>";
        if (position) out << "<key>Position</key><string>" << position << "</string>";
        if (flag) out << "<key>" << flag << "</key><string>true</string>";
        out << "</dict></dict>";
    };
    out << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
        << "<key>Reminders</key><array>";
    entry("Pointer", "{100,110}", "ShowArrow");
    entry("Flick", "{160,200}", "ShowSpinArrow");
    entry("BadPosition", "{160,oops}", "ShowArrow");
    entry("NoPosition", nullptr, "ShowSpinArrow");
    entry("NoArrow", "{10,10}", nullptr);
    out << "</array></dict></plist>";
    return path;
}

TEST(TutorialReminders, ArrowsFromTheDataWhereItPlacesThem) {
    TutorialOnScreen t;
    t.scene->removeTutorialIntro();
    // Replaces the sample data, so the keys below are the arrow entries. None of them names a
    // dependency, so each may be shown straight away.
    reminders()->loadFromFile(writeArrowReminders());
    struct Case {
        // The flick arrow stands one point left of its data position, so 160 is expected at 159
        // and a missing position at -1. For "{160,oops}" the valid half is dropped too: the arrow
        // is expected at (0, 0) and not at (160, 0).
        const char* key;
        int shownTag;  // -1: nothing shown
        stage::Point at;
    } cases[] = {
        {"Pointer", ReminderNode::kHoverIndicatorTag, {100, 110}},
        {"Flick", ReminderNode::kSpinImageTag, {159, 200}},
        // A malformed or missing position reads (0, 0).
        {"BadPosition", ReminderNode::kHoverIndicatorTag, {0, 0}},
        {"NoPosition", ReminderNode::kSpinImageTag, {-1, 0}},
        {"NoArrow", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(t.scene->tryShowReminder(c.key));
        t.screen->advance();
        if (c.shownTag < 0) {
            EXPECT_TRUE(t.node()->getChildren().empty());
            continue;
        }
        // Exactly one child also shows that the arrow of the case before has been taken away.
        ASSERT_EQ(t.node()->getChildren().size(), 1u);
        stage::Node* arrow = t.part(c.shownTag);
        ASSERT_NE(arrow, nullptr);
        EXPECT_NEAR(arrow->getPositionX(), c.at.x, 0.01f);
        // The frame just run has already moved the arrow a little. The flick arrow covers 60
        // points in 1.5 s, about 0.67 points a frame, so a tolerance of 1 leaves room for it; the
        // horizontal check needs none.
        EXPECT_NEAR(arrow->getPositionY(), c.at.y, 1.0f);  // one frame of motion
        EXPECT_TRUE(t.screen->isShown(arrow));
    }
}

TEST(TutorialReminders, TheFlickArrowGoesUpAndBackForeverWithItsFlippedTwin) {
    TutorialOnScreen t;
    t.scene->removeTutorialIntro();
    reminders()->loadFromFile(writeArrowReminders());
    ASSERT_TRUE(t.scene->tryShowReminder("Flick"));
    stage::Node* spin = t.part(ReminderNode::kSpinImageTag);
    ASSERT_NE(spin, nullptr);
    auto* up = dynamic_cast<stage::Sprite*>(spin->getChildByTag(ReminderNode::kSpinArrowUpTag));
    auto* down = dynamic_cast<stage::Sprite*>(spin->getChildByTag(ReminderNode::kSpinArrowDownTag));
    // The casts give null both for a missing child and for one that is not a sprite, so one check
    // covers both before the pointers are used.
    ASSERT_TRUE(up && down);
    // These are positions in the parent's own space. At the parent's scale of 0.5, checked below,
    // the two arrows stand 87.5 points above and below it on screen.
    EXPECT_EQ(up->getPosition(), stage::Point(0, 175));
    EXPECT_EQ(down->getPosition(), stage::Point(0, -175));
    EXPECT_FALSE(up->isFlipY());
    EXPECT_TRUE(down->isFlipY());
    EXPECT_FLOAT_EQ(spin->getScale(), 0.5f);

    // Up 60 in 1.5 s, 0.25 s still, down 60 in 1.5 s, 0.25 s still; twice.
    const float y0 = 200;
    // One round lasts 1.5 + 0.25 + 1.5 + 0.25 = 3.5 s. The sample at 2.5 s is 0.75 s into the way
    // down, so 60 - 30 = 30; the one at 4.25 s is 0.75 s into the second round, so 30 again; 7.0 s
    // is the end of the second round, back at the start.
    struct Sample {
        float at;
        float y;
    } samples[] = {{0.75f, y0 + 30}, {1.5f, y0 + 60},  {1.7f, y0 + 60}, {2.5f, y0 + 30},
                   {3.5f, y0},       {4.25f, y0 + 30}, {7.0f, y0 + 0}};
    float now = 0;
    for (const Sample& s : samples) {
        // Sample times count from the start, so only the difference is advanced: 0.75 s, then
        // another 0.75 s to reach 1.5 s. The samples must stay in rising order.
        t.screen->advanceSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(spin->getPositionY(), s.y, 1.1f) << "at " << s.at << " s";
    }
}

TEST(TutorialReminders, ArrowMotionsStartAfreshWhenAReminderIsShownAgain) {
    TutorialOnScreen t;
    t.scene->removeTutorialIntro();
    reminders()->loadFromFile(writeArrowReminders());
    ReminderNode* node = t.node();
    stage::ActionManager* actions = t.screen->director()->getActionManager();
    // Both kinds of arrow are tried, since each has its own tag and its own motion.
    for (const char* key : {"Flick", "Pointer"}) {
        SCOPED_TRACE(key);
        const int tag = std::string(key) == "Flick" ? ReminderNode::kSpinImageTag
                                                    : ReminderNode::kHoverIndicatorTag;
        // Goes straight to the node, past the rule that a key shows once; through tryShowReminder
        // the repeats below would be refused.
        node->showReminder(key);
        stage::Node* arrow = t.part(tag);
        ASSERT_NE(arrow, nullptr);
        const stage::Point start = arrow->getPosition();
        // Hidden in mid-motion, then shown again twice.
        for (int round = 0; round < 3; ++round) {
            // Well inside the motion: after 0.6 s the flick arrow is about 24 of its 60 points up.
            // Hiding it here leaves it away from its start, which the next showing must undo.
            t.screen->advanceSeconds(0.6f);
            EXPECT_NE(arrow->getPosition(), start);
            t.scene->hideReminder();
            // The arrow is detached but still alive, because the reminder node keeps it for the
            // next showing. This test's plain pointer relies on that.
            EXPECT_EQ(arrow->getParent(), nullptr);
            // A motion left behind would run together with the one started by the next showing and
            // carry the arrow off its path, hence none now and exactly one after each showing.
            EXPECT_EQ(actions->numberOfRunningActionsInTarget(arrow), 0u);
            // Hiding made the node invisible. The scene shows it again when it is the one asked
            // for a reminder; a direct call to the node does not rely on that, so the test does it
            // by hand.
            node->setVisible(true);
            node->showReminder(key);
            EXPECT_EQ(t.part(tag), arrow) << "the same arrow";
            EXPECT_EQ(arrow->getPosition(), start) << "no drift";
            EXPECT_EQ(actions->numberOfRunningActionsInTarget(arrow), 1u);
        }
    }
}

// --- the steps drawn by code ---

struct Placement {
    // In the steps with a hand, the mascot node comes to rest at (0, 0) and the hand and body
    // inside it carry the placement; in the others the mascot node itself does. Some heights keep
    // their share of the window, as 219.130 / 504 and 180.870 / 416 are both about 0.4348. Others
    // do not, as with 75 and 52, so both screens are written out.
    const char* key;
    // Window points after the entrance; tall then short screen.
    stage::Point mascotTall, mascotShort;
    stage::Point bubbleTall, bubbleShort;  // (-1, -1): no bubble
    // A pop-in mascot's hand and body, inside the mascot node.
    stage::Point handTall, handShort;  // (-1, -1): no hand
    stage::Point bodyTall, bodyShort;
};

// Marks a part the step does not have. It is compared exactly, so no real placement in the table
// may be (-1, -1).
const stage::Point kNone(-1, -1);

// w = 320, h = 504 (tall) or 416 (short). Hand placed by its lower-left
// corner for "FTUE_TapSpin", "FTUE_Vowels1", "FTUE_SolveSubmit"; the hand
// picture is 80 x 80 points.
const Placement kPlacements[] = {
    {"FTUE_Category",
     {238.806f, 219.130f},
     {238.806f, 180.870f},
     {160, 96.923f},
     {160, 80},
     kNone,
     kNone,
     kNone,
     kNone},
    {"FTUE_TapSpin",
     {0, 0},
     {0, 0},
     {160, 75},
     {160, 52},
     {20.844f, 184.646f},
     {20.844f, 144.646f},
     {42.667f, 280},
     {42.667f, 231.111f}},
    {"FTUE_GotLetter1",
     {238.806f, 219.130f},
     {238.806f, 180.870f},
     {160, 96.923f},
     {160, 80},
     kNone,
     kNone,
     kNone,
     kNone},
    {"FTUE_Vowels1",
     {0, 0},
     {0, 0},
     {160, 82.623f},
     {160, 68.197f},
     {20.844f, 184.646f},
     {20.844f, 144.646f},
     {42.667f, 280},
     {42.667f, 231.111f}},
    {"FTUE_Vowels2",
     {0, 0},
     {0, 0},
     {160, 82.623f},
     {160, 68.197f},
     {51.613f, 229.091f},
     {51.613f, 189.091f},
     {42.667f, 280},
     {42.667f, 231.111f}},
    {"FTUE_SelectSolve",
     {238.806f, 164.231f},
     {238.806f, 161.667f},
     {160, 282},
     {160, 273},
     kNone,
     kNone,
     kNone,
     kNone},
    {"FTUE_Solving",
     {238.806f, 219.130f},
     {238.806f, 180.870f},
     {160, 96.923f},
     {160, 80},
     kNone,
     kNone,
     kNone,
     kNone},
    {"FTUE_SolveSubmit",
     {0, 0},
     {0, 0},
     kNone,
     kNone,
     {254.295f, 67.209f},
     {254.295f, 46.744f},
     {278.261f, 168},
     {278.261f, 138.667f}},
    {"FTUE_YouWin",
     {0, 0},
     {0, 0},
     {160, 288},
     {160, 237.714f},
     {266.667f, 126},
     {266.667f, 104},
     {278.261f, 168},
     {278.261f, 138.667f}},
};

// A failed ASSERT leaves this helper only, not the test that called it, so it guards the reads
// below while the caller carries on. The text names the part in the failure message. The tolerance
// of 0.01 covers table values rounded to three decimals.
void expectAt(const stage::Node* node, const stage::Point& at, const char* what) {
    ASSERT_NE(node, nullptr) << what;
    EXPECT_NEAR(node->getPositionX(), at.x, 0.01f) << what;
    EXPECT_NEAR(node->getPositionY(), at.y, 0.01f) << what;
}

TEST(TutorialSteps, HardCodedStepsPlaceMascotHandAndBubbleOnBothScreenKinds) {
    for (const ScreenKind& kind : kScreenKinds) {
        SCOPED_TRACE(kind.name);
        // One fixture serves all steps of a screen kind, so every step after the first also has to
        // replace the parts of the one before it correctly.
        TutorialOnScreen t(kind.tall);
        t.scene->removeTutorialIntro();
        for (const Placement& p : kPlacements) {
            SCOPED_TRACE(p.key);
            t.node()->setVisible(true);
            // Shown directly on the node, so the order and dependency rules do not decide which
            // rows of the table get checked.
            t.node()->showReminder(p.key);
            stage::Node* mascot = t.part(ReminderNode::kMascotTag);
            ASSERT_NE(mascot, nullptr);
            // Hand and body are placed inside the mascot node before any
            // motion starts.
            stage::Node* hand = mascot->getChildByTag(ReminderNode::kHandTag);
            const stage::Point handAt = kind.tall ? p.handTall : p.handShort;
            // Without a hand there is no separate body placement to compare, so only the absence
            // of the hand is checked.
            if (handAt == kNone) {
                EXPECT_EQ(hand, nullptr);
            } else {
                expectAt(hand, handAt, "hand");
                expectAt(mascot->getChildByTag(ReminderNode::kBodyTag),
                         kind.tall ? p.bodyTall : p.bodyShort, "body");
            }
            // The mascot node and the bubble once the entrance is over.
            t.screen->advanceSeconds(0.26f);
            // The mascot fetched before the wait is still the one on screen, as no other step has
            // been shown in between.
            expectAt(mascot, kind.tall ? p.mascotTall : p.mascotShort, "mascot");
            // Fetched after the entrance, since the table gives the bubble's final place.
            stage::Node* bubble = t.part(ReminderNode::kBubbleTag);
            const stage::Point bubbleAt = kind.tall ? p.bubbleTall : p.bubbleShort;
            if (bubbleAt == kNone) {
                EXPECT_EQ(bubble, nullptr);
            } else {
                expectAt(bubble, bubbleAt, "bubble");
            }
        }
    }
}

TEST(TutorialSteps, TheSolveStepReadsTheTallScreensOwnText) {
    for (const ScreenKind& kind : kScreenKinds) {
        SCOPED_TRACE(kind.name);
        TutorialOnScreen t(kind.tall);
        // The node need not be made visible here, because only the label's text is read. The two
        // screen kinds get different texts for the same key.
        t.node()->showReminder("FTUE_SelectSolve");
        EXPECT_EQ(t.screen->text(t.node()->getTextLabel()),
                  kind.tall ? "Tap letters to solve" : "Ready? Tap solve");
    }
}

TEST(TutorialSteps, EntranceSlidesInThenPopsTheBubbleWithTheStepSound) {
    TutorialOnScreen t;
    t.scene->removeTutorialIntro();
    ASSERT_TRUE(t.scene->tryShowReminder("FTUE_Category"));
    stage::Node* mascot = t.part(ReminderNode::kMascotTag);
    stage::Node* bubble = t.part(ReminderNode::kBubbleTag);
    // One sound, played as soon as the step is shown and not when the bubble pops.
    EXPECT_EQ(t.screen->sounds(), (std::vector<int>{69}));
    // From a third of the window to the right, bubble hidden meanwhile.
    EXPECT_NEAR(mascot->getPositionX(), 238.806f + 320.0f / 3, 0.01f);
    EXPECT_FALSE(bubble->isVisible());
    // Part of the way in. The bounds below stay a point clear of either end, so they require
    // motion without fixing its curve. The start is 238.806 + 106.667 = 345.47, to the right of
    // the 320-point window.
    t.screen->advanceSeconds(0.125f);
    EXPECT_GT(mascot->getPositionX(), 238.806f + 1);
    EXPECT_LT(mascot->getPositionX(), 238.806f + 320.0f / 3 - 1);
    EXPECT_FALSE(bubble->isVisible());
    // 0.275 s in all: the mascot has arrived, and the bubble has become visible but is still
    // growing to its full size.
    t.screen->advanceSeconds(0.15f);
    EXPECT_NEAR(mascot->getPositionX(), 238.806f, 0.01f);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_LT(bubble->getScale(), 1.0f);
    t.screen->advanceSeconds(0.15f);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1.0f);
    // Long enough to tell this step from those whose bubble goes away by itself, such as the spin
    // step, where it is gone within 2.76 s.
    t.screen->advanceSeconds(5);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1.0f) << "the category bubble stays";
    EXPECT_EQ(t.screen->text(t.node()->getTextLabel()), "Pick a category to start");
}

TEST(TutorialSteps, TapSpinHoversPointsAndDropsItsBubbleAfterTwoSeconds) {
    TutorialOnScreen t;
    t.node()->setVisible(true);
    t.node()->showReminder("FTUE_TapSpin");
    stage::Node* mascot = t.part(ReminderNode::kMascotTag);
    stage::Node* body = mascot->getChildByTag(ReminderNode::kBodyTag);
    stage::Node* hand = mascot->getChildByTag(ReminderNode::kHandTag);
    stage::Node* bubble = t.part(ReminderNode::kBubbleTag);
    // The opposite side from the category step: the node starts a third of the window, 106.67
    // points, to the left of its resting place at 0.
    EXPECT_NEAR(mascot->getPositionX(), -320.0f / 3, 0.01f) << "from the left";
    t.screen->advanceSeconds(0.26f);
    // Resting places read after the entrance, as the motions checked next are measured from them.
    // The hundredth of a second or so of motion already run fits within the tolerance of 0.2.
    const stage::Point bodyAt = body->getPosition(), handAt = hand->getPosition();
    // Hover: down 5 in 1 s; point: (+5, -5) in 0.5 s.
    t.screen->advanceSeconds(0.5f);
    // Halfway through the one-second move down, so half of the 5 points; the hand's move takes 0.5
    // s and is therefore at its far end.
    EXPECT_NEAR(body->getPositionY(), bodyAt.y - 2.5f, 0.2f);
    EXPECT_NEAR(hand->getPositionX(), handAt.x + 5, 0.2f);
    EXPECT_NEAR(hand->getPositionY(), handAt.y - 5, 0.2f);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_FLOAT_EQ(bubble->getScale(), 1.0f);
    // 2.76 s since the step was shown: the entrance, the two seconds the bubble stays and the time
    // it takes to shrink are all over.
    t.screen->advanceSeconds(2.0f);
    EXPECT_FLOAT_EQ(bubble->getScale(), 0.0f) << "gone 2 s after it popped";
}

TEST(TutorialSteps, GuessLetterDropsFromTheTopAndGoesBackUp) {
    TutorialOnScreen t;
    t.node()->setVisible(true);
    t.node()->showReminder("FTUE_GuessLetter");
    stage::Node* mascot = t.part(ReminderNode::kMascotTag);
    stage::Node* bubble = t.part(ReminderNode::kBubbleTag);
    expectAt(bubble, {160, 168}, "bubble");
    // The height as drawn, scale included; the mascot starts and ends this far above its hanging
    // place.
    const float height = mascot->getContentSize().height * mascot->getScaleY();
    // With a height of 0 the raised and the hanging position would be the same, and the checks
    // below would say nothing.
    ASSERT_GT(height, 0);
    EXPECT_NEAR(mascot->getPositionX(), 320.0f * 2 / 3, 0.01f);
    EXPECT_NEAR(mascot->getPositionY(), 504 + height, 0.01f);
    t.screen->advanceSeconds(0.26f);
    EXPECT_NEAR(mascot->getPositionY(), 504, 0.01f) << "hanging from the top";
    EXPECT_TRUE(bubble->isVisible());
    // 2.11 s in all, just after the mascot has begun to leave, so the check asks only that it is
    // above 504. Half a second later it has to be all the way up.
    t.screen->advanceSeconds(1.85f);
    EXPECT_GT(mascot->getPositionY(), 504) << "back up 1.75 s after landing";
    t.screen->advanceSeconds(0.5f);
    EXPECT_NEAR(mascot->getPositionY(), 504 + height, 0.01f);
    EXPECT_FLOAT_EQ(bubble->getScale(), 0.0f);
}

// --- pictures ---

TEST(TutorialPictures, TheIntroOnATallScreen) {
    TutorialOnScreen t;
    // Gives the intro half a second to settle, so that the picture does not depend on the first
    // frames.
    t.screen->advanceSeconds(0.5f);
    EXPECT_TRUE(t.screen->matchesReference(t.screen->capture(), "tutorial_intro"));
}

TEST(TutorialPictures, TheSolveStepOnAShortScreen) {
    TutorialOnScreen t(false);
    t.scene->removeTutorialIntro();
    t.node()->setVisible(true);
    t.node()->showReminder("FTUE_SelectSolve");
    t.screen->advanceSeconds(0.5f);
    // The mascot's idle motions do not run in this step: the picture is still.
    EXPECT_TRUE(t.screen->matchesReference(t.screen->capture(), "tutorial_select_solve"));
}

}  // namespace

// --- the tutorial by touches ---

namespace {

// Flicks the wheel strip as a finger would and waits for the guessing state.
bool flickTheWheel(ScreenDriver& screen, GameScene* scene) {
    auto* wheel = dynamic_cast<SpinnerLayer*>(scene->getChildByTag(GameScene::kWheelTag));
    if (!wheel) return false;
    // The strip ignores fingers while it is locked, so a flick made too early would be lost. A
    // wheel that is missing or does not unlock within a second gives false, which the caller's
    // assertion reports.
    if (!screen.advanceUntil([&] { return !wheel->getStrip()->getLockTouch(); }, 60)) return false;
    const int finger = screen.press(screen.worldCentre(wheel->getStrip()));
    // Fourteen moves of 43.33 points, some 607 in all. At one move a frame that is 2600 points a
    // second downwards, and letting go at that speed is what sets the wheel turning.
    for (int i = 0; i < 14; ++i) screen.moveBy(finger, stage::Point(0, -2600 / 60.0f));
    screen.release(finger);
    // The limit is in frames: 70 * 60 is 70 seconds at 60 frames a second, which leaves room for
    // the wheel to run down.
    return screen.advanceUntil([&] { return gc()->getPlayState() == PlayStateGuessingConsonant; },
                               70 * 60);
}

}  // namespace

// Scripts find the tutorial's controls by name; while a prompt that a tap
// hides is up, that prompt is the only thing that takes a tap.
TEST(TutorialByTouches, NamedControlsWaitForThePromptThatATapHides) {
    TutorialOnScreen t;
    ScreenDriver& screen = *t.screen;
    GameScene* scene = t.scene;
    // The name has to lead to the very same object the intro hands out, not to a second control
    // like it.
    EXPECT_EQ(findGameControl(scene, "tutorial_intro.continue"), t.intro()->getContinueButton());
    EXPECT_EQ(findGameControl(scene, "tutorial_intro.skip"), t.intro()->getSkipButton());
    EXPECT_EQ(findGameControl(scene, "category_menu.custom"), nullptr) << "no challenge here";
    screen.tap(findGameControl(scene, "tutorial_intro.continue"));
    screen.advanceSeconds(1);
    ASSERT_EQ(scene->getCurrentReminderDisplayName(), "FTUE_Category");
    stage::Node* prompt = findGameControl(scene, "tutorial.prompt");
    ASSERT_NE(prompt, nullptr);
    // The row can be found by name while the prompt covers it; whether a touch would reach it is a
    // separate question, put to gameControlTakesTouches.
    stage::Node* row = findGameControl(scene, "category_menu.category_1");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(gameControlTakesTouches(scene, row)) << "the tap would only hide the prompt";
    EXPECT_TRUE(gameControlTakesTouches(scene, prompt));
    screen.tap(prompt);
    EXPECT_TRUE(scene->getCurrentReminderDisplayName().empty());
    // The name stands for a prompt that is up, so it leads nowhere once the prompt is hidden, and
    // the row found earlier becomes free to tap.
    EXPECT_EQ(findGameControl(scene, "tutorial.prompt"), nullptr);
    EXPECT_TRUE(gameControlTakesTouches(scene, row));
    screen.tap(row);
    ASSERT_TRUE(screen.advanceUntil([&] { return !scene->getCategoryLayer(); }, 120))
        << "the row took the tap";
}

TEST(TutorialByTouches, FromTheIntroToItsEndWithItsStepsInOrderAndNoMoveSent) {
    for (const ScreenKind& kind : kScreenKinds) {
        SCOPED_TRACE(kind.name);
        // Each screen kind plays the whole tutorial from its own fixture, so game state and shown
        // marks start fresh for the second one.
        TutorialOnScreen t(kind.tall);
        ScreenDriver& screen = *t.screen;
        GameScene* scene = t.scene;

        screen.tap(t.intro()->getContinueButton());
        EXPECT_EQ(scene->getCurrentReminderDisplayName(), "FTUE_Category");

        // The category menu (a header, then five rows): the fourth and fifth
        // take no tap.
        CategorySelectLayer* menu = scene->getCategoryLayer();
        ASSERT_NE(menu, nullptr);
        TableLayer* list = menu->getTableController()->getTableLayer();
        const unsigned section = CategorySelectTableLayerController::kListSection;
        // Lets the prompt's entrance and the menu settle before rows are looked up by position.
        screen.advanceSeconds(1);
        for (unsigned row : {4u, 5u}) {
            TableContent* block = list->blockForRow(section, row);
            ASSERT_NE(block, nullptr) << row;
            screen.tap(screen.worldCentre(block));
            screen.advanceSeconds(0.5f);
            EXPECT_EQ(scene->getCategoryLayer(), menu) << "row " << row << " does nothing";
        }
        // The taps on the lower rows have already hidden the category prompt, which would
        // otherwise take this one.
        screen.tap(screen.worldCentre(list->blockForRow(section, 1)));
        ASSERT_TRUE(screen.advanceUntil([&] { return !scene->getCategoryLayer(); }, 120));
        EXPECT_EQ(scene->getCurrentReminderDisplayName(), "FTUE_TapSpin");
        // Closing the menu and being ready for an action are two separate moments; the bar is used
        // only after the second.
        ASSERT_TRUE(screen.advanceUntil(
            [&] { return gc()->getPlayState() == PlayStateChoosingAction; }, 120));

        // Spin, then the fixed wheel flicked.
        SelectionLayer* bar = scene->getSelectionLayer();
        EXPECT_FALSE(bar->getVowelButton()->isEnabled()) << "one action at a time";
        screen.tap(bar->getSpinButton());
        EXPECT_EQ(scene->getCurrentReminderDisplayName(), "FTUE_SpinWheel");
        EXPECT_TRUE(screen.isShown(t.part(ReminderNode::kSpinImageTag)));
        ASSERT_TRUE(flickTheWheel(screen, scene));
        EXPECT_EQ(scene->getCurrentReminderDisplayName(), "FTUE_GuessLetter");

        // Only the answer's letters ("ROCK AND ROLL") can be pressed.
        KeyboardLayer* keys = scene->getGuessingKeyboardLayer();
        screen.advanceSeconds(0.5f);
        EXPECT_FALSE(keys->getLetterTileByChar("T")->isEnabled());
        // Tapped although disabled, to show that the press has no effect: T is not in the answer,
        // and the game goes on waiting for a consonant.
        screen.tap(keys->getLetterTileByChar("T"));
        EXPECT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant);
        screen.tap(keys->getLetterTileByChar("R"));
        EXPECT_EQ(scene->getCurrentReminderDisplayName(), "FTUE_GotLetter1");
        // Up to ten seconds, as the guessed letter has to be put on the board before the next
        // choice of action opens.
        ASSERT_TRUE(screen.advanceUntil(
            [&] { return gc()->getPlayState() == PlayStateChoosingAction; }, 10 * 60));
        EXPECT_EQ(scene->getCurrentReminderDisplayName(), "FTUE_Vowels1");
        EXPECT_TRUE(bar->getVowelButton()->isEnabled());

        // A vowel from the lent coins.
        EXPECT_EQ(gc()->getMyCoins(), 310);
        screen.advanceSeconds(0.5f);
        screen.tap(bar->getVowelButton());
        EXPECT_EQ(scene->getCurrentReminderDisplayName(), "FTUE_Vowels2");
        screen.advanceSeconds(0.6f);
        KeyboardLayer* vowels = scene->getPowerupKeyboardLayer();
        EXPECT_FALSE(vowels->getLetterTileByChar("E")->isEnabled());
        screen.tap(vowels->getLetterTileByChar("O"));
        // The coins go from 310 to 300 as the key is pressed, so the vowel costs 10 and is paid
        // before its letters are placed.
        EXPECT_EQ(gc()->getMyCoins(), 300);
        ASSERT_TRUE(screen.advanceUntil(
            [&] { return gc()->getPlayState() == PlayStateChoosingAction; }, 10 * 60));
        EXPECT_EQ(scene->getCurrentReminderDisplayName(), "FTUE_SelectSolve");

        // The pointer slides along the solve knob the way the finger goes.
        SolveSlider* slider = bar->getSolveSlider();
        // Taken while the knob is at rest. It is both the reference for the pointer's path and the
        // point where the finger is put down later.
        const stage::Point knob = screen.worldCentre(slider->getSliderImage());
        HoverIndicator* pointer = t.node()->getHoverIndicator();
        ASSERT_TRUE(screen.isShown(pointer));
        screen.advance();
        EXPECT_NEAR(screen.worldPosition(pointer).x, knob.x, 1.0f);
        EXPECT_GT(screen.worldPosition(pointer).y, knob.y);
        // By now the pointer is 160 points to the right of the knob at its height of travel, which
        // gives the direction of the drag.
        screen.advanceSeconds(0.85f);
        EXPECT_NEAR(screen.worldPosition(pointer).x, knob.x + 160, 1.0f);

        // Drag the knob all the way: solving, the pointer over the key of the
        // next letter (R and O are on the board: C).
        const int finger = screen.press(knob);
        // Ten moves of 18 points make 180, a little further than the 160 points the pointer shows.
        for (int i = 0; i < 10; ++i) screen.moveBy(finger, stage::Point(18, 0));
        screen.release(finger);
        ASSERT_EQ(gc()->getPlayState(), PlayStateSolving);
        EXPECT_EQ(scene->getCurrentReminderDisplayName(), "FTUE_Solve");
        screen.advanceSeconds(0.6f);
        // The pointer checked here is the same object as in the step before; the step moves it to
        // the key instead of making a new one.
        KeyboardLayer* solving = scene->getSolvingKeyboardLayer();
        LetterTile* c = solving->getLetterTileByChar("C");
        ASSERT_TRUE(screen.isShown(pointer));
        EXPECT_NEAR(screen.worldPosition(pointer).x, screen.worldPosition(c).x, 1.0f);
        // The pointer stands higher above the key on the tall screen, 70 points against 15. The
        // wider tolerance in height allows for its own up and down motion.
        EXPECT_NEAR(screen.worldPosition(pointer).y,
                    screen.worldPosition(c).y + (kind.tall ? 70 : 15), 6.0f);

        // Only the next letter is taken; then the game types the rest, 1 s
        // after the first and every 0.5 s after that.
        MoveData* move = gc()->getCurrentMoveData();
        // K is in the answer, but C comes before it, so the attempt must stay empty. This shows
        // that the order is enforced, not just the set of letters.
        screen.tap(solving->getLetterTileByChar("K"));
        EXPECT_EQ(move->getSolveAttempt(), "");
        screen.tap(c);
        EXPECT_EQ(move->getSolveAttempt(), "C");
        EXPECT_EQ(scene->getCurrentReminderDisplayName(), "FTUE_Solving");
        screen.tap(solving->getLetterTileByChar("K"));
        EXPECT_EQ(move->getSolveAttempt(), "C") << "keys are the game's now";
        // With R and O on the board, ROCK AND ROLL lacks C, K, A, N, D, L and L. K is due at 1.0
        // s, A at 1.5 s, N at 2.0 s, D at 2.5 s and the two Ls at 3.0 and 3.5 s, so the attempt is
        // complete at 3.6 s. The samples lie around these moments, not on them.
        struct Typed {
            float at;  // seconds after the first letter
            const char* attempt;
        } typed[] = {{0.9f, "C"},   {1.1f, "CK"},   {1.45f, "CK"},
                     {1.6f, "CKA"}, {2.1f, "CKAN"}, {3.6f, "CKANDLL"}};
        float now = 1.0f / 30;  // the two taps' frames
        for (const Typed& when : typed) {
            screen.advanceSeconds(when.at - now);
            now = when.at;
            EXPECT_EQ(move->getSolveAttempt(), when.attempt) << when.at << " s";
        }

        // The footer: Submit wins the round without a move.
        SolveConfirmationLayer* footer = scene->getConfirmSolveLayer();
        // The submit prompt comes after the last letter is typed, not together with it, so it is
        // waited for.
        ASSERT_TRUE(screen.advanceUntil(
            [&] { return scene->getCurrentReminderDisplayName() == "FTUE_SolveSubmit"; }, 60));
        screen.advanceSeconds(0.5f);
        screen.tap(footer->getSubmitButton());
        EXPECT_TRUE(scene->getCurrentReminderDisplayName().empty());
        EXPECT_TRUE(gc()->getTileBoard()->isSolved());

        // The winning summary, then Continue ends the tutorial.
        ASSERT_TRUE(
            screen.advanceUntil([&] { return scene->getSummaryLayer() != nullptr; }, 10 * 60));
        SummaryLayer* summary = scene->getSummaryLayer();
        EXPECT_EQ(scene->getCurrentReminderDisplayName(), "FTUE_YouWin");
        EXPECT_EQ(t.host.count("trackFinishTutorial"), 1u);
        ReflectionControlButton* next = summary->getActionLayer()->getPlayButton();
        ASSERT_NE(next, nullptr);
        // The button exists before it can be seen, so the test first waits for it to be on screen
        // and then a second more for it to come to rest.
        ASSERT_TRUE(screen.advanceUntil([&] { return screen.isShown(next); }, 5 * 60));
        screen.advanceSeconds(1);
        screen.tap(next);
        EXPECT_GE(t.host.count("returnToGameList"), 1u) << "the tutorial dismissed";
        EXPECT_FALSE(gc()->getInTutorial());
        screen.advance();
        EXPECT_FALSE(SceneController::sharedController()->isGameSceneRunning());
        EXPECT_EQ(stage::TextureCache::sharedTextureCache()->textureForKey("atlas_ftue_01.png"),
                  nullptr)
            << "the tutorial's sheet unloaded";
        EXPECT_FALSE(stage::SpriteFrameCache::sharedSpriteFrameCache()->hasSpriteFrame(
            "ftue_asset_Buster_popin.png"));

        // The numbers run from 1 to 12 without a gap, but the names are not quite those of the
        // prompts: FTUE_GuessLetter was shown and has no event, while the fourth event is
        // FTUE_GotConsonant and not FTUE_GotLetter1.
        EXPECT_EQ(ftueEvents(screen),
                  (std::vector<std::string>{
                      ftue("accept"), ftue("1_FTUE_Category"), ftue("2_FTUE_TapSpin"),
                      ftue("3_FTUE_SpinWheel"), ftue("4_FTUE_GotConsonant"), ftue("5_FTUE_Vowels1"),
                      ftue("6_FTUE_Vowels2"), ftue("7_FTUE_GotVowel"), ftue("8_FTUE_SelectSolve"),
                      ftue("9_FTUE_Solve"), ftue("10_FTUE_Solving"), ftue("11_FTUE_SolveSubmit"),
                      ftue("12_FTUE_YouWin")}));
        EXPECT_TRUE(screen.purchases().empty());
        EXPECT_TRUE(screen.sentMoves().empty());

        // A second run, skipped at its intro: every prompt may show again,
        // and the tutorial ends at once.
        gc()->refreshWithGame(-1);
        screen.advance();
        // Opening the game again may build a new scene, so the old pointer is not used any more.
        // The fixture's copy is updated too, because intro() and part() go through it.
        scene = SceneController::sharedController()->getGameScene();
        // The reminder data has not been reloaded since the first run, so it is ending or opening
        // the tutorial that clears the marks.
        EXPECT_FALSE(reminders()->hasShownReminder("FTUE_Category"));
        t.scene = scene;
        ASSERT_NE(t.intro(), nullptr);
        // Forgets the events of the first run; without this the list compared below would still
        // hold all thirteen of them.
        t.host.clearCalls();
        screen.tap(t.intro()->getSkipButton());
        EXPECT_EQ(ftueEvents(screen), (std::vector<std::string>{ftue("skip")}));
        EXPECT_FALSE(gc()->getInTutorial());
        EXPECT_FALSE(SceneController::sharedController()->isGameSceneRunning());
        EXPECT_EQ(stage::TextureCache::sharedTextureCache()->textureForKey("atlas_ftue_01.png"),
                  nullptr);
        EXPECT_TRUE(screen.sentMoves().empty());
    }
}
