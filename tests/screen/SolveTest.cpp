// Solving on screen: the two sliders dragged by a finger, the answer typed
// on the solving keyboard over a partly shown phrase, the footer, and what
// Submit and Cancel lead to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "game/TilePiece.h"
#include "records/MoveData.h"
#include "records/Scoreboard.h"
#include "screen/ActionLayer.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/LetterTile.h"
#include "screen/SelectionLayer.h"
#include "screen/SolveConfirmationLayer.h"
#include "screen/SolveSlider.h"
#include "screen/SummaryLayer.h"
#include "screen/TileBoardLayer.h"
#include "ui/StyledLabelTTF.h"

namespace {

// The real scene, telling when the turn's endings are asked for.
class WatchedScene : public GameScene {
public:
    // Names of the endings in the order they were asked for. Each override logs first and then
    // runs the real ending, so the game goes on as usual.
    std::vector<std::string> endings;
    void showWinRound() override {
        endings.push_back("showWinRound");
        GameScene::showWinRound();
    }
    void showEndTurnSummary() override {
        endings.push_back("showEndTurnSummary");
        GameScene::showEndTurnSummary();
    }
};

// The two screens most tests run on; `tall` also decides the frame height, 1008 or 832.
struct Kind {
    bool tall;
    const char* name;
};
const Kind kKinds[] = {{true, "tall"}, {false, "short"}};

// A game on the watched scene, its board up and the action bar shown.
struct SolveGame {
    // Owns the screen and the host; `scene` and `screen` below are borrowed from it and last no
    // longer than it does.
    std::unique_ptr<GameOnScreen> game;
    WatchedScene* scene = nullptr;
    ScreenDriver* screen = nullptr;

    SolveGame(bool tall, const std::string& answer) {
        game = std::make_unique<GameOnScreen>(
            ScreenDriver::Options{{640, tall ? 1008.0f : 832.0f}, tall}, []() -> GameScene* {
                // A scene that fails to initialise is deleted here and null is returned; a good
                // one is handed to the autorelease pool, so the caller must not delete it.
                auto* s = new WatchedScene();
                if (!s->initWithScreen()) {
                    delete s;
                    return nullptr;
                }
                s->autorelease();
                return s;
            });
        scene = dynamic_cast<WatchedScene*>(game->scene);
        screen = game->screen.get();
        gc()->setInTutorial(false);
        gc()->setCurrentRound(1);
        game->useBoard(answer);
        // Starts from an empty attempt, since the tests compare the whole attempt string with what
        // they typed.
        gc()->getCurrentMoveData()->setSolveAttempt("");
        scene->showSelection();
        screen->advance();
    }

    SolveSlider* barSlider() const { return scene->getSelectionLayer()->getSolveSlider(); }
    // Null on the short screen, so tests that run on both kinds must leave solving some other way.
    SolveSlider* cancelSlider() const { return scene->getSolvingKeyboardLayer()->getSolveSlider(); }
    // Measured from the middle of the track, which runs from -86 to 86. The bar's knob rests at
    // -86 and the cancel slider's at 86.
    float knobX(SolveSlider* s) const { return s->getSliderImage()->getPositionX(); }
    int labelOpacity(SolveSlider* s) const { return screen->opacity(s->getSolveSliderLabel()); }

    // A finger on the knob, moved along x in even steps; still down.
    int pull(SolveSlider* s, float dx, int steps = 10) {
        // The caller must release the returned finger. With dx = 172 and ten steps, the knob gets
        // ten moves of 17.2.
        const int finger = screen->press(screen->worldCentre(s->getSliderImage()));
        for (int i = 0; i < steps; ++i) screen->moveBy(finger, stage::Point(dx / float(steps), 0));
        return finger;
    }

    // Reveals a letter as a guess would have, before solving starts.
    void reveal(const std::string& letter) {
        // The controller has to know the letter as well as the board: checkKey tells the game,
        // displayLetterOnBoard turns the tiles.
        gc()->checkKey(letter);
        scene->displayLetterOnBoard(letter, true);
    }

    // The board's nodes in tile order. The indexes from typedCells and openCells refer to this
    // list, so they can be compared with each other and used with wiggles.
    std::vector<TileNode*> cells() const {
        std::vector<TileNode*> out;
        stage::Array* nodes = scene->getBoardLayer()->getTileNodes();
        for (std::size_t i = 0; i < nodes->count(); ++i) out.push_back(nodes->at<TileNode>(i));
        return out;
    }

    // The letters the board shows as typed, in tile order.
    std::string typedOnBoard() const {
        std::string typed;
        for (TileNode* c : cells())
            if (c->getIsSolveAttempt()) typed += c->getDisplayedCharAsString();
        return typed;
    }
    std::vector<std::size_t> typedCells() const {
        std::vector<std::size_t> at;
        const auto all = cells();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i]->getIsSolveAttempt()) at.push_back(i);
        return at;
    }
    // Cells still to be filled in: playable tiles whose letter is not shown. Spaces and
    // punctuation do not count, so "DON'T GO, BO!" with O shown has five, for D, N, T, G and B.
    std::vector<std::size_t> openCells() const {
        std::vector<std::size_t> at;
        const auto all = cells();
        for (std::size_t i = 0; i < all.size(); ++i) {
            TilePiece* t = all[i]->getTile();
            if (t->getIsPlayable() && !t->getIsDisplayed()) at.push_back(i);
        }
        return at;
    }
    // The attempt as the move records it. It is kept apart from the tiles' own marks, which is why
    // tests check it together with typedOnBoard.
    std::string attempt() const { return gc()->getCurrentMoveData()->getSolveAttempt(); }

    void tapKey(const std::string& letter) {
        screen->tap(scene->getSolvingKeyboardLayer()->getLetterTileByChar(letter));
    }
    void tapDelete() {
        // The delete key is found by its label, searched for under the solving keyboard alone. A
        // failed assertion here ends this helper, not the test that called it.
        stage::Node* label =
            screen->findText("BackspaceBtnUpper", scene->getSolvingKeyboardLayer());
        ASSERT_NE(label, nullptr);
        screen->tap(label);
    }
    // A rocking tile passes through 0 and would read as still at that moment, so callers let some
    // time pass after the rocking starts before they expect true.
    bool wiggles(std::size_t cell) const {
        const float r = cells()[cell]->getRotation();
        return r != 0 && r >= -12 && r <= 12;
    }
    // The answer submitted: the keyboard, the bar and the footer are gone, so
    // nothing can be typed or sent twice.
    void expectControlsAway() const {
        EXPECT_FALSE(scene->isKeyboardNodeVisible());
        EXPECT_FALSE(screen->isShown(scene->getSelectionLayer()));
        EXPECT_FALSE(scene->getConfirmSolveLayer()->isVisible());
        // -40 is the footer's parked height; when it is up it stands at 60.
        EXPECT_FLOAT_EQ(scene->getConfirmSolveLayer()->getPositionY(), -40.0f);
    }
    // Types the keys and sends them with the footer's Submit.
    void submit(const std::vector<const char*>& keys) {
        for (const char* key : keys) tapKey(key);
        // Waits until the footer has finished sliding up, so that the tap meets the button at its
        // resting place.
        screen->advanceSeconds(0.51f);
        screen->tap(scene->getConfirmSolveLayer()->getSubmitButton());
    }
    std::string summaryCaption() const {
        SummaryLayer* summary = scene->getSummaryLayer();
        return summary ? summary->getActionLayer()->getPlayButton()->getTitleForState(
                             stage::kControlStateNormal)
                       : std::string("(no summary)");
    }
    // Solving from the bar's slider, the keys live.
    void startSolving() {
        // 172 is the full track, from -86 to 86, which is past the 84 needed to start. The bar's
        // knob must be at rest at -86 when this is called.
        screen->release(pull(barSlider(), 172));
        screen->advance();
    }
};

// The knob starts at -86, so a drag of 169 ends at 83 and one of 170 at 84, the first place where
// a release starts solving. Each case gets its own game because a start changes the whole screen.
TEST(SolveSlider, ReleasesAroundTheEndOfTheTrackStartOrSnapBack) {
    struct Case {
        const char* what;
        float dx;
        bool solving;
    } cases[] = {{"83 from the centre snaps back", 169, false},
                 {"84 starts solving", 170, true},
                 {"a drag past the end stops at it and starts", 300, true},
                 {"a drag back to the start", -20, false}};
    for (const Kind& k : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.what);
            SolveGame g(k.tall, "BIG BAD WOLF");
            // Drops what was recorded while the game opened, so the sounds and music checked below
            // come from this drag.
            g.game->host.clearCalls();
            const int finger = g.pull(g.barSlider(), c.dx);
            // The knob follows the finger but stops at the ends: 300 would give 214 and is held at
            // 86, -20 would give -106 and is held at -86.
            EXPECT_NEAR(g.knobX(g.barSlider()), std::clamp(-86 + c.dx, -86.0f, 86.0f), 0.01f);
            g.screen->release(finger);
            if (c.solving) {
                // Checked without advancing the clock: the release itself switches the state,
                // swaps the bar for the keyboard and starts the music.
                EXPECT_EQ(gc()->getPlayState(), PlayStateSolving);
                EXPECT_TRUE(g.screen->isShown(g.scene->getSolvingKeyboardLayer()));
                EXPECT_FALSE(g.screen->isShown(g.scene->getSelectionLayer()));
                EXPECT_EQ(g.screen->sounds(), (std::vector<int>{69}));
                ASSERT_NE(g.game->host.last("playMusic"), nullptr);
                EXPECT_EQ(g.game->host.last("playMusic")->args[0], "solving_loop.mp3");
            } else {
                EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
                // The way back takes about a tenth of a second: after 0.05 s the knob is still
                // travelling, and after 0.11 s it must be home.
                g.screen->advanceSeconds(0.05f);
                const float x = g.knobX(g.barSlider());
                // In the backward drag the knob never left -86, so there is no way back to
                // observe.
                if (c.dx > 0) {
                    EXPECT_GT(x, -86.0f) << "on its way back";
                    EXPECT_LT(x, -86 + c.dx);
                }
                g.screen->advanceSeconds(0.06f);
                EXPECT_FLOAT_EQ(g.knobX(g.barSlider()), -86.0f);
                EXPECT_EQ(g.labelOpacity(g.barSlider()), 155);
                EXPECT_TRUE(g.game->host.callsNamed("playMusic").empty());
            }
        }
    }
}

// The opacity falls in a straight line from 155 to 0 over 86 points, half of the 172 point track,
// with the fraction dropped. A travel of 20 gives 155 * (1 - 20 / 86) = 118.9, so 118; beyond 86
// it stays at 0.
TEST(SolveSlider, TheLabelFadesOverTheFirstHalfOfTheWay) {
    struct Case {
        float travel;
        int opacity;
    } cases[] = {{0, 155}, {20, 118}, {43, 77}, {80, 10}, {86, 0}, {140, 0}};
    for (const Kind& k : kKinds) {
        SolveGame g(k.tall, "BIG BAD WOLF");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + " travel " + std::to_string(c.travel));
            const int finger = g.pull(g.barSlider(), c.travel, 4);
            EXPECT_EQ(g.labelOpacity(g.barSlider()), c.opacity);
            // Back to the start before letting go: nothing starts.
            g.screen->moveBy(finger, stage::Point(-c.travel, 0));
            // The label follows the knob both ways. Going back also leaves the knob at its start
            // for the next case, which uses the same game.
            EXPECT_EQ(g.labelOpacity(g.barSlider()), 155);
            g.screen->release(finger);
            EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
        }
    }
}

// A press must land in the knob's square and the state must be PlayStateChoosingAction, or the
// moves that follow are ignored.
TEST(SolveSlider, OnlyADragFromTheKnobInTheRightStateMovesIt) {
    SolveGame g(true, "BIG BAD WOLF");
    SolveSlider* slider = g.barSlider();
    // Taken once while the knob is at rest. The cases share these points, so the knob has to be
    // home again before each press.
    const stage::Point knob = g.screen->worldCentre(slider->getSliderImage());
    const float side = g.screen->worldBox(slider->getSliderImage()).size.width;
    struct Case {
        const char* what;
        stage::Point from;
        int state;
        bool moves;
    } cases[] = {
        {"on the knob", knob, PlayStateChoosingAction, true},
        {"just inside the knob's square",
         {knob.x + side / 2 - 1, knob.y - side / 2 + 1},
         PlayStateChoosingAction,
         true},
        {"beside the knob on the track", {knob.x + side, knob.y}, PlayStateChoosingAction, false},
        {"above the knob", {knob.x, knob.y + side}, PlayStateChoosingAction, false},
        {"on the knob between actions", knob, PlayStateIdle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gc()->setPlayState(c.state);
        const int finger = g.screen->press(c.from);
        g.screen->moveBy(finger, stage::Point(60, 0));
        // A drag of 60 that counts takes the knob from -86 to -26.
        EXPECT_FLOAT_EQ(g.knobX(slider), c.moves ? -26.0f : -86.0f);
        g.screen->release(finger);
        // Longer than the snap back, so the next case starts from a knob at rest.
        g.screen->advanceSeconds(0.2f);
        EXPECT_FLOAT_EQ(g.knobX(slider), -86.0f);
    }
}

// The mirror image of the bar's slider: the knob starts at 86 and is pulled left, so -169 ends at
// -83 and snaps back, while -170 ends at -84 and cancels.
TEST(SolveSlider, TheKeyboardsCancelSliderGivesTheAttemptUpAtMinus84) {
    struct Case {
        float dx;
        bool cancels;
    } cases[] = {{-169, false}, {-170, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        SolveGame g(true, "BIG BAD WOLF");
        g.startSolving();
        ASSERT_NE(g.cancelSlider(), nullptr);
        EXPECT_FLOAT_EQ(g.knobX(g.cancelSlider()), 86.0f);
        // Gives the attempt something to lose, so that clearing it and keeping it can be told
        // apart.
        g.tapKey("B");
        ASSERT_EQ(g.attempt(), "B");
        g.game->host.clearCalls();
        g.screen->release(g.pull(g.cancelSlider(), c.dx));
        if (c.cancels) {
            EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
            EXPECT_TRUE(g.screen->isShown(g.scene->getSelectionLayer()));
            EXPECT_EQ(g.attempt(), "");
            EXPECT_EQ(g.typedOnBoard(), "");
            EXPECT_EQ(g.screen->sounds(), (std::vector<int>{69}));
            EXPECT_NE(g.game->host.last("stopMusic"), nullptr);
            // This knob was let go at the far end when solving began. It has to be reset, or the
            // next startSolving would press where a used knob no longer fits a full pull.
            EXPECT_FLOAT_EQ(g.knobX(g.barSlider()), -86.0f) << "the bar's knob is back";
            // Solving again: the keyboard's knob is back at its end.
            g.startSolving();
            EXPECT_FLOAT_EQ(g.knobX(g.cancelSlider()), 86.0f);
        } else {
            EXPECT_EQ(gc()->getPlayState(), PlayStateSolving);
            EXPECT_EQ(g.attempt(), "B");
            g.screen->advanceSeconds(0.11f);
            // As on the bar, a release short of the end sends the knob home in about a tenth of a
            // second.
            EXPECT_FLOAT_EQ(g.knobX(g.cancelSlider()), 86.0f);
        }
    }
}

TEST(SolveSlider, TheShortScreenHasNoCancelSlider) {
    SolveGame g(false, "BIG BAD WOLF");
    EXPECT_EQ(g.cancelSlider(), nullptr);
    EXPECT_NE(g.barSlider(), nullptr);
}

// The third letter fills "ZOO" and brings the footer up. From then on the footer's own buttons
// decide, and the slider must not clear the attempt behind it.
TEST(SolveSlider, TheCancelSliderIsIgnoredWhileTheFooterIsUp) {
    SolveGame g(true, "ZOO");
    g.startSolving();
    for (const char* key : {"Z", "O", "O"}) g.tapKey(key);
    ASSERT_TRUE(g.scene->getConfirmSolveLayer()->isVisible());
    // Lets the footer finish its slide, so the pull is tried against the settled screen.
    g.screen->advanceSeconds(0.6f);
    // A pull of -172 would end at -86, beyond the -84 that cancels, so an unchanged attempt shows
    // that the drag was refused rather than too short.
    g.screen->release(g.pull(g.cancelSlider(), -172));
    EXPECT_FLOAT_EQ(g.knobX(g.cancelSlider()), 86.0f);
    EXPECT_EQ(gc()->getPlayState(), PlayStateSolving);
    EXPECT_EQ(g.attempt(), "ZOO");
}

TEST(Solving, TypingOverAPartlyShownPhraseFillsTheSameSlotsAsTheAttempt) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        // "DON'T GO, BO!" with O shown: the typed keys go to D N T G B.
        SolveGame g(k.tall, "DON'T GO, BO!");
        g.reveal("O");
        g.startSolving();
        // Taken before any key is typed, so it stays the fixed measure for where each typed letter
        // must land.
        const std::vector<std::size_t> slots = g.openCells();
        ASSERT_EQ(slots.size(), 5u);
        // Gives the rocking a frame to leave 0, without which wiggles would read the target as
        // still.
        g.screen->advance();
        EXPECT_TRUE(g.wiggles(slots[0])) << "the first open tile is the target";

        // Checks that the attempt, the letters on the board and the cells they occupy agree. For
        // "DN" the typed cells must be exactly the first two slots, so a letter that skips a slot
        // or lands on a shown O fails.
        auto expectInStep = [&](const std::string& typed) {
            EXPECT_EQ(g.attempt(), typed);
            EXPECT_EQ(g.typedOnBoard(), typed);
            const auto at = g.typedCells();
            EXPECT_EQ(at, std::vector<std::size_t>(slots.begin(),
                                                   slots.begin() + std::ptrdiff_t(at.size())));
        };
        // Delete with nothing typed (the target is past a shown O): nothing.
        g.tapDelete();
        expectInStep("");
        g.tapKey("D");
        expectInStep("D");
        g.tapKey("N");
        expectInStep("DN");
        // The solving keyboard does not judge letters outside the tutorial; a wrong one takes its
        // slot and waits for Submit or delete.
        g.tapKey("X");  // wrong, kept as typed
        expectInStep("DNX");
        g.tapDelete();
        expectInStep("DN");
        g.screen->advanceSeconds(0.1f);
        EXPECT_TRUE(g.wiggles(slots[2])) << "the cleared tile is the target again";
        for (const char* key : {"T", "G"}) {
            g.tapKey(key);
            // Passing the attempt itself checks just that the board keeps step with it; the
            // letters are pinned by the comparison after the loop.
            expectInStep(g.attempt());
        }
        expectInStep("DNTG");
        // Four of five slots are filled, so the footer must still be down; the fifth letter brings
        // it up.
        EXPECT_FALSE(g.scene->getConfirmSolveLayer()->isVisible());
        g.tapKey("B");
        expectInStep("DNTGB");

        // The footer slides up; the keys are off.
        SolveConfirmationLayer* footer = g.scene->getConfirmSolveLayer();
        EXPECT_TRUE(footer->isVisible());
        g.screen->advanceSeconds(0.51f);
        EXPECT_FLOAT_EQ(footer->getPositionY(), 60.0f);
        EXPECT_FLOAT_EQ(footer->getPositionX(), 160.0f);
        // With every slot filled a further key has nowhere to go and must change neither the
        // attempt nor the board.
        g.tapKey("Q");
        expectInStep("DNTGB");
        for (std::size_t i = 0; i < g.cells().size(); ++i) EXPECT_FALSE(g.wiggles(i)) << i;
    }
}

// A swing takes 12 frames, a fifth of a second. The first goes from 0 to 12 degrees, and each
// later one crosses from one side to the other.
TEST(Solving, TheTargetTileRocksToTwelveDegreesAndBackEveryFifthOfASecond) {
    SolveGame g(true, "ZOO");
    g.startSolving();
    TileNode* target = g.cells()[0];
    // The rocking began in the frame of the release, one frame ago.
    g.screen->advance(11);
    EXPECT_NEAR(target->getRotation(), 12, 0.01f);
    for (float degrees : {-12.0f, 12.0f, -12.0f}) {
        g.screen->advance(12);
        EXPECT_NEAR(target->getRotation(), degrees, 0.01f);
    }
    g.tapKey("Z");
    // Read right after the key: the rotation is set back at once, not eased out.
    EXPECT_EQ(target->getRotation(), 0.0f) << "a filled tile stands still";
    g.screen->advanceSeconds(0.2f);
    EXPECT_NEAR(g.cells()[1]->getRotation(), 12, 0.5f) << "the next one rocks";
    EXPECT_EQ(target->getRotation(), 0.0f);
}

// The solving index runs from 0, the first tile, to the tile count, 3 for "ZOO", which means that
// the board is full. Delete has to work at both ends without leaving that range.
TEST(Solving, DeleteNeverWalksOutsideTheBoard) {
    SolveGame g(true, "ZOO");
    g.startSolving();
    // At the first tile: nothing to delete, the index stays at 0.
    g.scene->pressedBackKey();
    EXPECT_EQ(g.scene->getSolvingIndex(), 0u);
    for (const char* key : {"Z", "O", "O"}) g.tapKey(key);
    ASSERT_EQ(g.scene->getSolvingIndex(), 3u) << "past the end";
    // Past the end, delete takes the last typed letter.
    gc()->pressedBackKey();
    EXPECT_EQ(g.scene->getSolvingIndex(), 2u);
    EXPECT_EQ(g.typedOnBoard(), "ZO");
    EXPECT_EQ(g.attempt(), "ZO");
    // Two letters are left but four deletes are sent, so the last two meet an empty board and must
    // leave the index at 0.
    for (int i = 0; i < 4; ++i) gc()->pressedBackKey();
    EXPECT_EQ(g.scene->getSolvingIndex(), 0u);
    EXPECT_EQ(g.typedOnBoard(), "");
    EXPECT_EQ(g.attempt(), "");
    // The index points at a real tile again: the letter wanted there is the Z of "ZOO".
    EXPECT_EQ(g.scene->getLetterForCurrentSolvingIndex(), "Z");
}

// The result pops up for 0.15 s and then stays for a second, so the ending is due about 1.15 s
// after the tap. The steps below add up to 1.10 s, still without an ending, and then to 1.20 s,
// with it.
TEST(Solving, SubmitRightShowsTheCorrectResultThenTheWonRound) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        SolveGame g(k.tall, "DON'T GO, BO!");
        g.reveal("O");
        g.startSolving();
        for (const char* key : {"D", "N", "T", "G", "B"}) g.tapKey(key);
        g.screen->advanceSeconds(0.51f);
        g.game->host.clearCalls();
        g.screen->tap(g.scene->getConfirmSolveLayer()->getSubmitButton());
        g.expectControlsAway();
        const std::vector<int> sounds = g.screen->sounds();
        // Further sounds may follow the first two, so the count is a lower bound; it also keeps
        // the indexing below in range.
        ASSERT_GE(sounds.size(), 2u);
        EXPECT_EQ(sounds[0], 41);
        EXPECT_EQ(sounds[1], 52);
        EXPECT_NE(g.game->host.last("stopMusic"), nullptr);
        stage::Node* stageNode = g.scene->getReplayNode();
        EXPECT_TRUE(g.screen->isShown(stageNode));
        EXPECT_NE(g.screen->findText("ResultCorrect", stageNode), nullptr);
        // The result stands lower on the short screen.
        EXPECT_FLOAT_EQ(stageNode->getPositionY(), k.tall ? 170.0f : 135.0f);
        g.screen->advanceSeconds(0.1f);
        // The pop overshoots to 1.1 at a tenth of a second and settles at 1.0 by 0.15 s.
        EXPECT_NEAR(stageNode->getScale(), 1.1f, 0.02f);
        g.screen->advanceSeconds(0.05f);
        EXPECT_FLOAT_EQ(stageNode->getScale(), 1.0f);
        g.screen->advanceSeconds(0.95f);
        EXPECT_TRUE(g.scene->endings.empty()) << "a second with the result first";
        g.screen->advanceSeconds(0.1f);
        EXPECT_EQ(g.scene->endings, (std::vector<std::string>{"showWinRound"}));
        EXPECT_EQ(g.screen->findText("ResultCorrect", stageNode), nullptr);
    }
}

// The typing differs from the right answer in its last key alone, P for B. Unlike a right solve
// there is no extra second: the ending follows as soon as the 0.15 s pop is over.
TEST(Solving, SubmitWrongShowsTheWrongResultThenTheTurnsEnd) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        SolveGame g(k.tall, "DON'T GO, BO!");
        g.reveal("O");
        g.startSolving();
        for (const char* key : {"D", "N", "T", "G", "P"}) g.tapKey(key);
        g.screen->advanceSeconds(0.51f);
        g.game->host.clearCalls();
        g.screen->tap(g.scene->getConfirmSolveLayer()->getSubmitButton());
        g.expectControlsAway();
        EXPECT_EQ(g.screen->sounds(), (std::vector<int>{41, 57}));
        EXPECT_NE(g.screen->findText("ResultWrong", g.scene->getReplayNode()), nullptr);
        EXPECT_TRUE(g.scene->endings.empty());
        g.screen->advanceSeconds(0.16f);
        EXPECT_EQ(g.scene->endings, (std::vector<std::string>{"showEndTurnSummary"}));
        EXPECT_EQ(g.game->host.sentMoves.size(), 1u) << "the turn is sent";
    }
}

// The summary's button depends on the round and the score: an earlier round gives the same caption
// whatever the screen, while in round 3 of 3 it depends on who leads.
TEST(Solving, ARightSolveEndsInTheWonRoundsSummaryWithTheMainButtonOfTheMatch) {
    struct Case {
        const char* what;
        bool tall;
        unsigned round;
        int mine, theirs;
        const char* caption;
    } cases[] = {
        {"the first round", true, 1, 0, 0, "FinishedBtnUpper"},
        {"the first round, short screen", false, 1, 0, 0, "FinishedBtnUpper"},
        {"the last round, the match won", true, 3, 900, 100, "BonusBtnUpper"},
        {"the last round, the match lost", false, 3, 100, 900, "PlayAgainUpper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolveGame g(c.tall, "DON'T GO, BO!");
        // The scoreboard is filled before solving starts, and the round set here replaces the
        // round 1 that SolveGame chose.
        Scoreboard* board = Scoreboard::scoreboard(3);
        board->addPointsToCurrentUserTotal(c.mine);
        board->addPointsToOpponentTotal(c.theirs);
        gc()->setScoreboard(board);
        gc()->setCurrentRound(c.round);
        g.reveal("O");
        g.startSolving();
        g.submit({"D", "N", "T", "G", "B"});
        ASSERT_NE(g.screen->findText("ResultCorrect", g.scene->getReplayNode()), nullptr);
        // Past the 1.15 s of pop and pause, so the won round has just begun. Its five seconds end
        // near 6.15 s: the next check falls at 6.10 s and the last at 6.25 s.
        g.screen->advanceSeconds(1.2f);
        ASSERT_EQ(g.scene->endings, (std::vector<std::string>{"showWinRound"}));
        EXPECT_NE(g.screen->findText("MessageYouWon2", g.scene->getReplayNode()), nullptr);
        g.screen->advanceSeconds(4.9f);
        EXPECT_EQ(g.scene->getSummaryLayer(), nullptr) << "five seconds of the won round";
        g.screen->advanceSeconds(0.15f);
        ASSERT_NE(g.scene->getSummaryLayer(), nullptr);
        EXPECT_EQ(g.summaryCaption(), c.caption);
    }
}

// The turn's end begins when the pop is over at 0.15 s and its summary is due two seconds later,
// at 2.15 s. The checks fall on either side, at 2.10 s and 2.20 s.
TEST(Solving, AWrongSolveEndsInTheTurnsSummaryTwoSecondsAfterThePop) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        SolveGame g(k.tall, "DON'T GO, BO!");
        g.reveal("O");
        g.startSolving();
        g.submit({"D", "N", "T", "G", "P"});
        ASSERT_NE(g.screen->findText("ResultWrong", g.scene->getReplayNode()), nullptr);
        g.screen->advanceSeconds(0.15f + 1.95f);
        EXPECT_EQ(g.scene->getSummaryLayer(), nullptr);
        g.screen->advanceSeconds(0.1f);
        ASSERT_NE(g.scene->getSummaryLayer(), nullptr);
        EXPECT_EQ(g.summaryCaption(), "FinishedBtnUpper");
    }
}

TEST(Solving, CancelOnTheFooterClearsTheTilesAndBringsTheBarBackButNotInTheTutorial) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "regular");
        SolveGame g(true, "ZOO");
        g.startSolving();
        for (const char* key : {"Z", "O", "O"}) g.tapKey(key);
        g.screen->advanceSeconds(0.51f);
        // Switched on after the typing, because in the tutorial the keyboard refuses wrong letters
        // and completes the answer by itself.
        gc()->setInTutorial(tutorial);
        g.game->host.clearCalls();
        g.screen->tap(g.scene->getConfirmSolveLayer()->getCancelButton());
        // The tap has been dealt with by now. The flag sits on the shared controller, so it is put
        // back before either branch goes on.
        gc()->setInTutorial(false);
        if (tutorial) {
            EXPECT_TRUE(g.screen->sounds().empty());
            EXPECT_EQ(gc()->getPlayState(), PlayStateSolving);
            EXPECT_EQ(g.attempt(), "ZOO");
            EXPECT_TRUE(g.scene->getConfirmSolveLayer()->isVisible());
            // In the tutorial the tap must do nothing at all: no sound, the attempt kept and the
            // footer still up.
            continue;
        }
        EXPECT_EQ(g.screen->sounds(), (std::vector<int>{41}));
        EXPECT_FALSE(g.scene->getConfirmSolveLayer()->isVisible());
        EXPECT_FLOAT_EQ(g.scene->getConfirmSolveLayer()->getPositionY(), -40.0f);
        EXPECT_EQ(g.attempt(), "");
        EXPECT_EQ(g.typedOnBoard(), "");
        EXPECT_EQ(g.scene->getSolvingIndex(), 0u);
        // Solving is over, so no tile may go on rocking as a target.
        for (std::size_t i = 0; i < g.cells().size(); ++i) EXPECT_FALSE(g.wiggles(i)) << i;
        // The attempt is cleared at once, but the state is checked after the bar has had time to
        // slide back in.
        g.screen->advanceSeconds(0.51f);
        EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
        EXPECT_TRUE(g.screen->isShown(g.scene->getSelectionLayer()));
    }
}

// Pressed with the footer up, back must undo as much as the footer's Cancel does. It is also a way
// out on the short screen, which has no cancel slider.
TEST(Solving, TheBackButtonWhileSolvingGivesTheAttemptUp) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        SolveGame g(k.tall, "ZOO");
        g.startSolving();
        for (const char* key : {"Z", "O", "O"}) g.tapKey(key);
        EXPECT_TRUE(g.screen->back()) << "the back button is taken";
        EXPECT_EQ(g.attempt(), "");
        EXPECT_EQ(g.typedOnBoard(), "");
        EXPECT_FALSE(g.scene->getConfirmSolveLayer()->isVisible());
        g.screen->advanceSeconds(0.51f);
        EXPECT_EQ(gc()->getPlayState(), PlayStateChoosingAction);
        EXPECT_TRUE(g.screen->isShown(g.scene->getSelectionLayer()));
    }
}

// This game type offers no action bar to return to, so Cancel has to empty the attempt and keep
// the player in PlayStateSolving.
TEST(Solving, ACustomPhraseGuesserWhoCancelsTypesAgain) {
    SolveGame g(true, "ZOO");
    gc()->setGameType(VantorTypeCustomPhrase);
    // SolveGame loaded its board before the type was changed; loading it again sets the scene up
    // with the new type in force.
    g.game->useBoard("ZOO");
    // Solving starts from the controller here, without a slider, so the keyboard needs time to
    // scroll in.
    gc()->solvePuzzle();
    g.screen->advanceSeconds(0.51f);
    ASSERT_TRUE(g.screen->isShown(g.scene->getSolvingKeyboardLayer())) << "scrolled in";
    for (const char* key : {"Z", "O", "X"}) g.tapKey(key);
    ASSERT_EQ(g.attempt(), "ZOX");
    g.screen->advanceSeconds(0.51f);
    g.screen->tap(g.scene->getConfirmSolveLayer()->getCancelButton());
    EXPECT_EQ(g.attempt(), "");
    EXPECT_EQ(g.typedOnBoard(), "");
    EXPECT_EQ(gc()->getPlayState(), PlayStateSolving);
    EXPECT_FALSE(g.scene->getConfirmSolveLayer()->isVisible());
    g.screen->advanceSeconds(0.51f);
    EXPECT_TRUE(g.wiggles(0)) << "the first tile is the target again";
    // The bar must stay away even after the time it would need to slide in.
    EXPECT_FALSE(g.screen->isShown(g.scene->getSelectionLayer()));
    g.tapKey("Z");
    EXPECT_EQ(g.attempt(), "Z");
    EXPECT_EQ(g.typedOnBoard(), "Z");
    gc()->setGameType(VantorTypeRegular);
}

TEST(Solving, TheTutorialTypesTheRestAfterTheFirstRightKeyAndPointsAtSubmit) {
    SolveGame g(true, "DON'T GO, BO!");
    g.reveal("O");
    // Has to come after SolveGame is built, since its constructor turns the tutorial off.
    gc()->setInTutorial(true);
    // Any id other than -1 would do; it makes the later change to -1 visible.
    gc()->setFTUEMusicId(7);
    g.game->host.clearCalls();
    g.startSolving();
    // Looks for the complete event text anywhere in what has been tracked so far, so a false
    // answer means not sent yet.
    auto tracked = [&](const std::string& event) {
        const std::vector<std::string> all = g.screen->tracking();
        return std::find(all.begin(), all.end(), event) != all.end();
    };
    EXPECT_TRUE(tracked("ftue|9_FTUE_Solve|||||1|"));
    EXPECT_EQ(gc()->getFTUEMusicId(), -1) << "the tutorial's music gives way";
    g.tapKey("N");  // not the target's letter: refused
    EXPECT_EQ(g.attempt(), "");
    EXPECT_EQ(g.typedOnBoard(), "");
    // One right key is enough: the scene types N, T, G and B itself, which is why the wait below
    // allows up to 600 frames.
    g.tapKey("D");
    EXPECT_EQ(g.attempt(), "D");
    ASSERT_TRUE(g.screen->advanceUntil([&] { return g.scene->getConfirmSolveLayer()->isVisible(); },
                                       10 * 60));
    EXPECT_EQ(g.attempt(), "DNTGB");
    EXPECT_EQ(g.typedOnBoard(), "DNTGB");
    // The footer counts as visible from the start of its slide, but the event is sent when the
    // slide is over, so it must be missing here and present half a second later.
    EXPECT_FALSE(tracked("ftue|11_FTUE_SolveSubmit|||||1|")) << "once the footer is up";
    g.screen->advanceSeconds(0.51f);
    EXPECT_TRUE(tracked("ftue|11_FTUE_SolveSubmit|||||1|"));
    gc()->setInTutorial(false);
}

}  // namespace
