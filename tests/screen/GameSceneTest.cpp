// The game scene on both screen kinds: its children, the banner, a guessed
// letter revealed, rewards.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "base/Log.h"
#include "core/Action.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "game/GameController.h"
#include "game/PowerUps.h"
#include "screen/GameScene.h"
#include "screen/LetterTile.h"
#include "screen/MessageNode.h"
#include "screen/TileBoardLayer.h"
#include "ui/StyledLabelTTF.h"

namespace {

using stage::Point;

// ASSERT_NE returns from this helper only, so a missing node is reported under its name and the
// calling test goes on to its next check. The hundredth of a point leaves room for float rounding
// in positions that the scene works out.
void expectAt(stage::Node* node, Point at, const char* what) {
    ASSERT_NE(node, nullptr) << what;
    EXPECT_NEAR(node->getPositionX(), at.x, 0.01f) << what;
    EXPECT_NEAR(node->getPositionY(), at.y, 0.01f) << what;
}

TEST(GameScene, ControllerBuildsTheRealSceneWithItsChildrenPlacedForEachScreenKind) {
    // The two rows hold what differs between the screen kinds. The sizes passed below are twice
    // the scale of these positions: 640 wide puts the centre at x 160. parkedY is the keyboard's
    // resting place out of view, 240 points under the place where it is shown.
    struct Case {
        bool tall;
        float bgY, headerY, replayY, bannerY, parkedY, hintExtra;
    } cases[] = {
        {true, 252, 480, 305, 578, -369, 60},
        {false, 208 - 76, 392, 235, 490, -325, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tall ? "tall" : "short");
        // A fresh game for each kind, since these places are the ones the scene has straight after
        // it is built and given a board. A scene reused from the tall case would keep its tall
        // places.
        GameOnScreen game({{640, c.tall ? 1008.0f : 832.0f}, c.tall});
        GameScene* s = game.scene;
        ASSERT_NE(s, nullptr);
        game.useBoard("A B");
        ASSERT_TRUE(s->hasScreen());
        EXPECT_EQ(game.screen->runningScene(), s);
        expectAt(s->getBackground(), {160, c.bgY}, "background");
        EXPECT_EQ(s->getBackground()->getZOrder(), 0);
        expectAt(s->getKeyboardNode(), {0, c.parkedY}, "keyboard node");
        EXPECT_EQ(s->getKeyboardNode()->getZOrder(), 3);
        EXPECT_EQ(s->getSelectionLayer()->getZOrder(), 2);
        expectAt(s->getPlayerLayer(), {160, c.headerY}, "header");
        EXPECT_EQ(s->getPlayerLayer()->getZOrder(), 6);
        EXPECT_EQ(s->getChildByTag(GameScene::kCurrencyTag), s->getCurrencyLayer());
        EXPECT_EQ(s->getCurrencyLayer()->getZOrder(), 12);
        expectAt(s->getReplayNode(), {160, c.replayY}, "centre stage");
        // The centre stage and the banner exist from the start but hidden. Later calls only show
        // and fill them, so both have to be found here while invisible.
        EXPECT_FALSE(s->getReplayNode()->isVisible());
        EXPECT_EQ(s->getRewardLayer()->getZOrder(), 7);
        expectAt(s->getMessageNode(), {160, c.bannerY}, "banner");
        EXPECT_EQ(s->getMessageNode()->getZOrder(), 8);
        EXPECT_FALSE(s->getMessageNode()->isVisible());
        expectAt(s->getMessage(), {-115, 0}, "banner label");
        // The hint's place depends on the height of its art, so it is worked out rather than
        // listed. A hint 30 points high would stand at 208 + 15 + 2 = 225 on the short screen and,
        // with the extra 60, at 285 on the tall one.
        float hintY = 208 + s->getHint()->getContentSize().height / 2 + 2 + c.hintExtra;
        expectAt(s->getHint(), {160, hintY}, "hint");
        // The round's board is tag 1, placed for the screen kind.
        ASSERT_NE(s->getBoardLayer(), nullptr);
        EXPECT_EQ(s->getChildByTag(GameScene::kBoardTag), s->getBoardLayer());
        expectAt(s->getBoardLayer(), {0, c.tall ? 28.0f : -42.0f}, "board");
        // The art fits the places: the hint sits below the board's last row.
        stage::Rect hintBox = game.screen->worldBox(s->getHint()->getHintBackground());
        // The hint and the cells have different parents, so their boxes are compared in world
        // coordinates. Row 3 is the last row and y grows upwards, so the hint's top edge may touch
        // the row's bottom edge but not pass it.
        stage::Rect lastRow = game.screen->worldBox(cellAt(s->getBoardLayer(), 0, 3));
        EXPECT_LE(hintBox.getMaxY(), lastRow.getMinY());
    }
}

// The cases sit on both sides of each border: blue runs from 400 to 699, purple from 700 to 999,
// orange from 1000 to 4999, and white starts at 5000. A border moved by one point fails one of the
// pairs.
TEST(GameScene, BannerWedgeFollowsTheSpinValue) {
    // One scene serves all the cases, so every call has to replace the wedge of the call before. A
    // wedge left behind under the same tag could be found instead of the new one and would show
    // the wrong frame.
    GameOnScreen game;
    struct Case {
        int value;
        const char* wedge;
    } cases[] = {
        {399, "spinner_item_bg_lightblue.png"}, {400, "spinner_item_bg_blue.png"},
        {699, "spinner_item_bg_blue.png"},      {700, "spinner_item_bg_purple.png"},
        {999, "spinner_item_bg_purple.png"},    {1000, "spinner_item_bg_orange.png"},
        {4999, "spinner_item_bg_orange.png"},   {5000, "spinner_item_bg_white.png"},
    };
    auto* frames = stage::SpriteFrameCache::sharedSpriteFrameCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        gc()->setLastValue(c.value);
        game.scene->showMessageWithSpinValue();
        auto* wedge = dynamic_cast<stage::Sprite*>(
            game.scene->getMessageNode()->getChildByTag(GameScene::kBannerWedgeTag));
        ASSERT_NE(wedge, nullptr);
        EXPECT_TRUE(wedge->isFrameDisplayed(frames->spriteFrameByName(c.wedge)));
        EXPECT_FLOAT_EQ(wedge->getScale(), 0.35f);
        // The search starts at the wedge, so the number has to be a descendant of the wedge
        // itself; the same digits elsewhere on the screen would not count.
        EXPECT_NE(game.screen->findText(std::to_string(c.value), wedge), nullptr);
    }
}

TEST(GameScene, SpinBannerSlidesInStaysFourSecondsAndLeaves) {
    GameOnScreen game({{640, 832}, false});
    stage::Node* banner = game.scene->getMessageNode();
    // A value of 0 must leave the banner hidden. This comes first, while the banner has not been
    // shown yet, so that the visible banner further down can only come from the second call.
    gc()->setLastValue(0);
    game.scene->showMessageWithSpinValue();
    EXPECT_FALSE(banner->isVisible()) << "no banner without points";

    gc()->setLastValue(700);
    game.scene->showMessageWithSpinValue();
    EXPECT_TRUE(banner->isVisible());
    // The short screen parks the banner at 490, and 390 is its place 100 points lower. After 0.55
    // s the slide in has to be over.
    game.screen->advanceSeconds(0.55f);
    EXPECT_NEAR(banner->getPositionY(), 390, 0.01f);
    game.screen->advanceSeconds(3.9f);
    EXPECT_NEAR(banner->getPositionY(), 390, 0.01f) << "still down before 4 s";
    // The clock now stands at 0.55 + 3.9 + 0.7 = 5.15 s. The banner was still down at 4.45 s and
    // must now be on its way up, but it need not have arrived, so only the direction is checked.
    game.screen->advanceSeconds(0.7f);
    EXPECT_GT(banner->getPositionY(), 390);
    // At 5.65 s the banner is hidden again. It must also have dropped its wedge and its text, so
    // that the next message does not start with the leftovers of this one.
    game.screen->advanceSeconds(0.5f);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(banner->getChildByTag(GameScene::kBannerWedgeTag), nullptr);
    EXPECT_EQ(game.scene->getMessage()->getString(), "");
}

TEST(GameScene, TextBannerFitsThreeHundredPointsAndStays) {
    GameOnScreen game;
    stage::Node* banner = game.scene->getMessageNode();
    // A label wider than 300 points is scaled down to exactly 300: one 600 wide would get scale
    // 0.5. In the last text the byte C3 opens a two-byte character but a space follows, so the
    // text is not valid UTF-8.
    struct Case {
        std::string text;
        bool shrunk;
    } cases[] = {{"TYPE YOUR PHRASE", false},
                 {"A MESSAGE FROM THE HOST THAT IS MUCH TOO LONG FOR THE BANNER", true},
                 {"BROKEN \xC3 TEXT", false}};
    // The order matters: the short text after the long one shows that the scale goes back to 1 and
    // does not stay shrunk from the message before.
    for (const Case& c : cases) {
        game.scene->showMessageWithText(c.text);
        StyledLabelTTF* label = game.scene->getMessage();
        const float width = label->getContentSize().width;
        if (c.shrunk) {
            EXPECT_NEAR(width * label->getScale(), 300, 0.01f) << c.text;
        } else {
            EXPECT_FLOAT_EQ(label->getScale(), 1) << c.text;
        }
        // A text banner has no wedge beside it, so its label sits in the middle. In the newly
        // built scene the same label stands at -115.
        EXPECT_FLOAT_EQ(label->getPositionX(), 0);
        // Six seconds is longer than the whole life of a spin banner, which is gone after 5.65 s,
        // so a text banner that shared its timing would be hidden by now.
        game.screen->advanceSeconds(6);
        EXPECT_TRUE(banner->isVisible()) << "stays";
        EXPECT_NEAR(banner->getPositionY(), 478, 0.01f);
    }
    // The broken byte became U+FFFD, which is EF BF BD in UTF-8, and the characters around it are
    // kept.
    EXPECT_EQ(game.scene->getMessage()->getString(), "BROKEN \xEF\xBF\xBD TEXT");
}

TEST(GameScene, NoMoreBannerLeavesAfterThreeAndAHalfSeconds) {
    GameOnScreen game;
    stage::Node* banner = game.scene->getMessageNode();
    // The argument true picks the vowel text. Unlike the plain text banner this one leaves by
    // itself: it is still down at 3.9 s and hidden at 4.6 s, which is earlier than a spin banner
    // would go.
    game.scene->showNoMoreMessage(true);
    EXPECT_EQ(game.scene->getMessage()->getString(), "NoMoreVowels");
    game.screen->advanceSeconds(3.9f);
    EXPECT_NEAR(banner->getPositionY(), 478, 0.01f);
    game.screen->advanceSeconds(0.7f);
    EXPECT_FALSE(banner->isVisible());
}

// The fixture for guesses: a known board, a controller waiting for a consonant, and a header that
// records the points handed to it. Tests press a letter, move the clock and look at the tiles,
// rewards, sounds and state.
struct Reveal : public ::testing::Test {
    GameOnScreen game;
    stage::RefPtr<CountingPlayerLayer> header;
    void SetUp() override {
        header = new CountingPlayerLayer();
        // The new object starts with one reference of its own and the RefPtr holds another.
        // Dropping the first leaves the RefPtr as the owner on this side, so the header stays
        // valid for the checks in the tests.
        header->release();
        // The counting header has to be in place before the first guess, as only rewards given
        // after this call reach its lists.
        game.scene->setPlayerLayer(header.get());
        game.useBoard("BIG BAD WOLF");
        gc()->setPlayState(PlayStateGuessingConsonant);
        // Cleared last, so that the sounds made while the scene and the board were set up are not
        // counted with those of the guess.
        game.host.clearCalls();
    }
    // Hands the controller a tile made for the letter, without a tap on the keyboard. The guess
    // therefore does not depend on the keyboard being shown or its touches being live; the state
    // set in SetUp is what lets it through.
    void press(const std::string& letter) { gc()->pressedKey(LetterTile::letterWithValue(letter)); }
    TileNode* cell(int c, int r) { return cellAt(game.scene->getBoardLayer(), c, r); }
    int countSound(int id) {
        int n = 0;
        for (int s : game.screen->sounds()) n += s == id;
        return n;
    }
};

TEST_F(Reveal, ConsonantPresentTwiceRevealsOneTileASecondWithRewardsAndComesBackToTheBar) {
    // "BIG BAD WOLF": two lines, BIG BAD on row 1 from column 1, WOLF on row 2.
    gc()->setLastValue(700);
    press("B");
    TileNode* first = cell(1, 1);
    // BIG fills columns 1 to 3 and column 4 is the blank, so BAD starts at column 5 and its B is
    // the second tile to turn.
    TileNode* second = cell(5, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    game.screen->advanceSeconds(0.1f);
    EXPECT_EQ(first->getDisplayedCharAsString(), "B");
    EXPECT_EQ(second->getDisplayedCharAsString(), "") << "the second waits a second";
    EXPECT_EQ(game.scene->getRewardLayer()->getChildrenCount(), 1u);
    game.screen->advanceSeconds(1.0f);
    EXPECT_EQ(second->getDisplayedCharAsString(), "B");
    EXPECT_EQ(game.scene->getRewardLayer()->getChildrenCount(), 2u);
    game.screen->advanceSeconds(0.5f);
    // At 1.6 s both tiles have finished their turn. Rotation and scale must be back at rest, or
    // the letters would stay tilted or enlarged on the board.
    for (TileNode* t : {first, second}) {
        EXPECT_FLOAT_EQ(t->getRotation(), 0);
        EXPECT_FLOAT_EQ(t->getScale(), 1);
    }
    EXPECT_EQ(countSound(47), 2);
    // The full spin value is paid for every tile, not once for the letter: two B tiles at 700 give
    // two entries and 1400 points together.
    EXPECT_EQ(header->mine, (std::vector<int>{700, 700}));
    EXPECT_TRUE(header->theirs.empty());
    game.screen->advanceSeconds(1.0f);  // 2.6 s after the key
    EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
    EXPECT_TRUE(game.scene->getSelectionLayer()->isVisible());
    EXPECT_EQ(game.scene->getRewardLayer()->getChildrenCount(), 0u) << "rewards removed";
}

// Here the 1000 points put the big letter on the centre stage before the board changes. With 700
// in the test above, the first tile already turns within 0.1 s.
TEST_F(Reveal, ABigValueShowsTheBigLetterForTwoSecondsFirst) {
    gc()->setLastValue(1000);
    press("W");
    stage::Node* stage = game.scene->getReplayNode();
    EXPECT_TRUE(stage->isVisible());
    EXPECT_NE(stage->getChildByTag(GameScene::kRaysTag), nullptr);
    EXPECT_EQ(countSound(60), 1);
    // Counted from the key: at 1.9 s the board is untouched, at 2.1 s the mark's sound has played,
    // and at 3.0 s the W is on its tile and the centre stage is hidden. WOLF starts at column 3 of
    // row 2.
    game.screen->advanceSeconds(1.9f);
    EXPECT_EQ(cell(3, 2)->getDisplayedCharAsString(), "") << "not yet on the board";
    EXPECT_EQ(countSound(43), 0);
    game.screen->advanceSeconds(0.2f);
    EXPECT_EQ(countSound(43), 1) << "the yes mark";
    game.screen->advanceSeconds(0.9f);
    EXPECT_EQ(cell(3, 2)->getDisplayedCharAsString(), "W");
    EXPECT_FALSE(stage->isVisible());
}

TEST_F(Reveal, ABombedLetterShowsParticlesAndWaitsBeforeTheResult) {
    gc()->setLastValue(500);
    // Bombs are set for both sides. The check two lines down makes sure that one really lies on D,
    // since without it the letter would be shown at once and the delays below would mean nothing.
    gc()->getPowerUpInfo()->addOpponentBombTile("D");
    gc()->getPowerUpInfo()->addBombTile("D");
    ASSERT_TRUE(gc()->getPowerUpInfo()->hasBombOnLetter(true, "D"));
    // The particles are expected as a direct child of the scene, added by the key press itself
    // before any time passes. Counting from here makes the check independent of how many children
    // the scene has.
    std::size_t before = game.scene->getChildrenCount();
    press("D");
    EXPECT_EQ(game.scene->getChildrenCount(), before + 1) << "the bomb particles";
    // The D of BAD is in column 7. It is still blank at 1.1 s and shown at 1.3 s, whereas a letter
    // without a bomb appears within the first 0.1 s.
    game.screen->advanceSeconds(1.1f);
    EXPECT_EQ(cell(7, 1)->getDisplayedCharAsString(), "");
    game.screen->advanceSeconds(0.2f);
    EXPECT_EQ(cell(7, 1)->getDisplayedCharAsString(), "D");
}

TEST_F(Reveal, ALetterNotOnTheBoardShowsNoAndReturnsAfterASecond) {
    gc()->setLastValue(300);
    press("T");
    EXPECT_TRUE(game.scene->getReplayNode()->isVisible());
    EXPECT_EQ(countSound(57), 1);
    // The refusal is shown first and the turn goes on afterwards: at 0.9 s the player cannot
    // choose yet, at 1.6 s the bar's state is back and the centre stage is hidden.
    game.screen->advanceSeconds(0.9f);
    EXPECT_NE(gc()->getPlayState(), PlayStateChoosingAction);
    game.screen->advanceSeconds(0.7f);
    EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
    EXPECT_FALSE(game.scene->getReplayNode()->isVisible());
}

TEST_F(Reveal, RewardsStayOnScreenAndGoToTheOpponentInAReplay) {
    gc()->setLastValue(250);
    // The x of a reward is held between 30 and 290, which is 30 points from either edge of a
    // screen 320 wide. So -100 and 10 both become 30, 500 becomes 290, and 289 is left alone.
    struct Case {
        float x, expected;
    } cases[] = {{-100, 30}, {10, 30}, {160, 160}, {289, 289}, {500, 290}};
    for (const Case& c : cases) {
        game.scene->displayRewardFromPoint(Point(c.x, 100));
        // The newest reward is the last child, because the earlier ones are still on the layer
        // while no time passes in this loop.
        stage::Node* reward = game.scene->getRewardLayer()->getChildren().back();
        EXPECT_FLOAT_EQ(reward->getPositionX(), c.expected) << c.x;
        // Only x is clamped. The height is the given point plus a fixed lift, here 100 + 28 + 15 =
        // 143.
        EXPECT_FLOAT_EQ(reward->getPositionY(), 100 + 28 + 15);
    }
    gc()->setPlayState(PlayStateReplaying);
    game.scene->displayRewardFromPoint(Point(100, 100));
    // The five cases above each paid the player. The reward given while replaying must leave that
    // list at five and go to the opponent's list instead.
    EXPECT_EQ(header->mine.size(), 5u);
    EXPECT_EQ(header->theirs, (std::vector<int>{250}));
    gc()->setLastValue(-1);
    std::size_t shown = game.scene->getRewardLayer()->getChildrenCount();
    game.scene->displayRewardFromPoint(Point(100, 100));
    EXPECT_EQ(game.scene->getRewardLayer()->getChildrenCount(), shown) << "no points, no reward";
}

TEST_F(Reveal, GuessingStateAfterASpinShowsTheKeyboardAndBannerAndLetsKeysLiveLater) {
    // Recording keyboards take the place of the real ones, so that the test sees each call in
    // order and not just the last state. As in SetUp, release gives up the first reference and the
    // RefPtr keeps the object alive.
    stage::RefPtr<TouchRecordingKeyboard> keys(new TouchRecordingKeyboard());
    keys->release();
    stage::RefPtr<TouchRecordingKeyboard> vowels(new TouchRecordingKeyboard());
    vowels->release();
    game.scene->setGuessingKeyboardLayer(keys.get());
    game.scene->setPowerupKeyboardLayer(vowels.get());
    gc()->setPlayState(PlayStateWheelShown);
    // The wheel's promotional pick hands its points to the controller.
    gc()->pickedPointsForSpin(450);
    EXPECT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant);
    EXPECT_TRUE(game.scene->getKeyboardNode()->isVisible());
    // No time has passed since the points were picked, so the keyboard stands at its shown place
    // at once. The slide from -369 belongs to scrollInKeyboard.
    EXPECT_FLOAT_EQ(game.scene->getKeyboardNode()->getPositionY(), -129);
    EXPECT_FALSE(game.scene->getSelectionLayer()->isVisible());
    EXPECT_TRUE(game.scene->getMessageNode()->isVisible());
    EXPECT_EQ(game.scene->getMessage()->getString(), "MessageLetterAmount");
    EXPECT_EQ(keys->enabled, (std::vector<bool>{true}));
    EXPECT_EQ(vowels->enabled, (std::vector<bool>{false}));
    // Touches are switched off first and on again later. The lists hold every call, so a keyboard
    // that became live too early, or was switched twice, would show as an extra entry.
    EXPECT_EQ(keys->touches, (std::vector<bool>{false}));
    game.screen->advanceSeconds(0.38f);
    EXPECT_EQ(keys->touches, (std::vector<bool>{false}));
    game.screen->advanceSeconds(0.05f);
    EXPECT_EQ(keys->touches, (std::vector<bool>{false, true})) << "live after 0.4 s";
}

}  // namespace

namespace {

TEST(GameScene, TheHintNamesTheCategoryOrTheCustomHint) {
    GameOnScreen game;
    // A category number with a name shows that name, and category -1 comes with the custom text,
    // in which the invalid byte FF turns into U+FFFD. A number without a name, 12345, leaves the
    // part after "Hint " empty instead of failing.
    struct Case {
        int category;
        const char* custom;
        const char* shown;
    } cases[] = {
        {2, "", "Hint Places"},
        {-1, "A \xFF name", "Hint A \xEF\xBF\xBD name"},
        {12345, "", "Hint "},
    };
    for (const Case& c : cases) {
        game.useBoard("QUIZ", c.category, c.custom);
        EXPECT_EQ(game.scene->getHint()->getHintLabel()->getString(), c.shown) << c.category;
        EXPECT_TRUE(game.scene->getHint()->isVisible());
    }
}

TEST(GameScene, TheBarAndTheKeyboardSlideInHalfASecond) {
    struct Case {
        bool tall;
        float parked, shown;
    } cases[] = {{true, -369, -129}, {false, -325, -85}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tall ? "tall" : "short");
        GameOnScreen game({{640, c.tall ? 1008.0f : 832.0f}, c.tall});
        game.useBoard("QUIZ");
        GameScene* s = game.scene;
        // While the bar slides the state is idle and the bar takes no touches, so a tap cannot
        // choose an action halfway. Both come back when the bar has arrived.
        s->scrollInSelection();
        EXPECT_EQ(gc()->getPlayState(), PlayStateIdle);
        EXPECT_FALSE(s->getSelectionLayer()->isTouchEnabled());
        // At 0.23 s the bar has not moved yet; at 0.55 s it has covered the 240 points from parked
        // to shown. Keeping the first step under the quarter second is what proves the wait.
        game.screen->advanceSeconds(0.23f);
        EXPECT_NEAR(s->getSelectionLayer()->getPositionY(), c.parked, 0.01f) << "waits 0.25 s";
        game.screen->advanceSeconds(0.32f);
        EXPECT_NEAR(s->getSelectionLayer()->getPositionY(), c.shown, 0.01f);
        EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
        EXPECT_TRUE(s->getSelectionLayer()->isTouchEnabled());
        EXPECT_FALSE(s->getKeyboardNode()->isVisible());

        // The state is set by hand because scrollInKeyboard does not choose it. The last check of
        // the loop shows that the slide leaves it alone, unlike scrollInSelection, which ends by
        // setting PlayStateChoosingAction.
        gc()->setPlayState(PlayStateBuyingVowel);
        s->scrollInKeyboard(KeyboardPowerUp);
        EXPECT_TRUE(s->getKeyboardNode()->isVisible());
        // The bar leaves during the first quarter second while the keyboard is still parked, and
        // only then does the keyboard rise. The two share the same places, so moving them together
        // would make them overlap.
        game.screen->advanceSeconds(0.23f);
        EXPECT_NEAR(s->getKeyboardNode()->getPositionY(), c.parked, 0.01f) << "after the bar";
        game.screen->advanceSeconds(0.32f);
        EXPECT_NEAR(s->getKeyboardNode()->getPositionY(), c.shown, 0.01f);
        EXPECT_NEAR(s->getSelectionLayer()->getPositionY(), c.parked, 0.01f);
        EXPECT_FALSE(s->getSelectionLayer()->isVisible());
        EXPECT_EQ(gc()->getPlayState(), PlayStateBuyingVowel);
    }
}

}  // namespace

namespace {

TEST_F(Reveal, AGuessThatWinsTheRoundDoesNotBringTheBarBack) {
    // Both tiles are B, so this one guess fills the whole board. The state is set again
    // afterwards, so that the press meets a controller waiting for a consonant on the new board.
    game.useBoard("BB");
    gc()->setPlayState(PlayStateGuessingConsonant);
    gc()->setLastValue(300);
    press("B");
    game.screen->advanceSeconds(1.2f);
    EXPECT_EQ(countSound(47), 2);
    // This is 3.2 s after the key. With two tiles and an unfinished phrase the bar is back by 2.6
    // s, so by now it would have appeared if the win had not held it back.
    game.screen->advanceSeconds(2.0f);
    EXPECT_NE(gc()->getPlayState(), PlayStateChoosingAction);
    EXPECT_FALSE(game.scene->getSelectionLayer()->isVisible());
}

TEST_F(Reveal, TheBackButtonSeesTheKeyboardAndTheWheel) {
    EXPECT_FALSE(game.scene->isKeyboardNodeVisible());
    game.scene->showKeyboard();
    EXPECT_TRUE(game.scene->isKeyboardNodeVisible());
    EXPECT_FALSE(game.scene->hasSpinnerLayer());
    // hasSpinnerLayer goes by the tag alone, so an empty node under kWheelTag is enough to stand
    // for the wheel.
    game.scene->addChild(stage::Node::create(), 13, GameScene::kWheelTag);
    EXPECT_TRUE(game.scene->hasSpinnerLayer());
    game.scene->setToGuessingStateAfterGotPoints();
    EXPECT_FALSE(game.scene->hasSpinnerLayer()) << "the wheel goes once points are won";
}

}  // namespace

namespace {

TEST(GameScene, TheCurrencyBarLeavesAndComesBackWithItsAnimationsWaiting) {
    GameOnScreen game;
    GameScene* s = game.scene;
    CurrencyLayer* bar = s->getCurrencyLayer();
    // The move covers 100 points in one second and serves as a clock: the bar's x tells how much
    // of that second has run.
    bar->runAction(stage::MoveBy::create(1.0f, Point(100, 0)));
    const float x0 = bar->getPositionX();
    game.screen->advanceSeconds(0.5f);
    const float halfway = bar->getPositionX();
    EXPECT_GT(halfway, x0);
    s->hideCurrencyBar();
    EXPECT_EQ(s->getChildByTag(GameScene::kCurrencyTag), nullptr);
    // Two seconds away would be more than enough to finish the move if it kept running. The
    // tolerance of 2 points equals 0.02 s of movement.
    game.screen->advanceSeconds(2.0f);
    EXPECT_NEAR(bar->getPositionX(), halfway, 2.0f) << "paused while away";
    s->showCurrencyBarOnZ(100);
    EXPECT_EQ(s->getChildByTag(GameScene::kCurrencyTag), bar);
    EXPECT_EQ(bar->getZOrder(), 100);
    // Half a second ran before the bar left and 0.6 s runs now, 1.1 s together, so the move ends
    // exactly 100 points from its start. The time spent away is neither lost nor caught up.
    game.screen->advanceSeconds(0.6f);
    EXPECT_NEAR(bar->getPositionX(), x0 + 100, 0.01f) << "resumed and finished";
    s->showCurrencyBarOnZ(12);
    EXPECT_EQ(bar->getZOrder(), 12);
}

}  // namespace

namespace {

// The whole turn through the real parts: the picked points open the keyboard, a tap on its B
// reaches the controller, and the tiles, rewards and sounds follow until the bar returns. The
// Reveal tests call the controller directly and so skip the keyboard.
TEST(GameScene, ATurnFromThePickedPointsToARevealedLetterByATap) {
    GameOnScreen game({{640, 832}, false});
    game.useBoard("BIG BAD WOLF");
    gc()->setPlayState(PlayStateWheelShown);
    gc()->pickedPointsForSpin(700);
    // The keys take touches only 0.4 s after the points are picked, so a tap sent earlier would
    // not be heard.
    game.screen->advanceSeconds(0.5f);
    LetterTile* b = game.scene->getGuessingKeyboardLayer()->getLetterTileByChar("B");
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(game.screen->isShown(b));
    game.host.clearCalls();
    game.screen->tap(b);
    TileNode* first = cellAt(game.scene->getBoardLayer(), 1, 1);
    TileNode* second = cellAt(game.scene->getBoardLayer(), 5, 1);
    EXPECT_EQ(first->getDisplayedCharAsString(), "B");
    EXPECT_EQ(second->getDisplayedCharAsString(), "");
    game.screen->advanceSeconds(1.05f);
    EXPECT_EQ(second->getDisplayedCharAsString(), "B");
    EXPECT_EQ(game.scene->getRewardLayer()->getChildrenCount(), 2u);
    // The whole list is compared, so one tile sound for each B is all that may play between the
    // tap and this point.
    EXPECT_EQ(game.screen->sounds(), (std::vector<int>{47, 47}));
    // The two steps close in on the return of the bar: not yet at 2.45 s, but there at 2.55 s.
    game.screen->advanceSeconds(1.4f);  // 2.45 s after the tap
    EXPECT_NE(gc()->getPlayState(), PlayStateChoosingAction);
    game.screen->advanceSeconds(0.1f);
    EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
    EXPECT_TRUE(game.screen->isShown(game.scene->getSelectionLayer()));
    EXPECT_FALSE(game.screen->isShown(game.scene->getKeyboardNode()));
}

}  // namespace
