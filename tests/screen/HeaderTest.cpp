// The score header and the currency bar: initials, counting points, the
// round panel and who may open it, round scores with their marks, the meter,
// coins, the "+" and the guessed-letter row.
#include <gtest/gtest.h>

#include <climits>

#include "ScreenFixture.h"
#include "base/NotificationCenter.h"
#include "core/ProgressTimer.h"
#include "game/GameController.h"
#include "records/Roundscore.h"
#include "screen/CurrencyLayer.h"
#include "screen/GameScene.h"
#include "screen/PlayerLayer.h"
#include "ui/StyledLabelTTF.h"

namespace {

TEST(ScoreHeader, TheInitialIsTheWholeFirstCharacterWithoutBlanks) {
    // The initial is the first character after leading blanks, and a name with nothing but blanks
    // gives "?". Only plain letters are upper-cased. Characters longer than one byte must come out
    // whole, since half of one would not be valid UTF-8.
    struct Case {
        const char* name;
        const char* initial;
    } cases[] = {
        {"", "?"},
        {"   ", "?"},
        {"  alice", "A"},
        {"bob", "B"},
        {"9lives", "9"},
        {"\xC3\xA9mile", "\xC3\xA9"},                  // é: two bytes, not upper-cased
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD"},  // 中: three bytes whole
        {" \xF0\x9F\x98\x80x", "\xF0\x9F\x98\x80"},    // an emoji: four bytes whole
        {"\xC3", "\xEF\xBF\xBD"},                      // a cut byte shows the replacement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerLayer::initialOf(c.name), c.initial);
    }
    GameOnScreen game;
    PlayerLayer* header = game.scene->getPlayerLayer();
    header->setOpponentName("  zoe");
    EXPECT_EQ(header->getOpponentNameFirstLetterLabel()->getString(), "Z");
    // Only the initial skips the blanks; the full name is shown exactly as it was given.
    EXPECT_EQ(header->getOpponentNameLabel()->getString(), "  zoe");
}

TEST(ScoreHeader, PointsCountUpOverHalfASecondWithSeparators) {
    GameOnScreen game;
    PlayerLayer* header = game.scene->getPlayerLayer();
    header->setCurrentPlayerPoints(12000);
    EXPECT_EQ(header->getCurrentPlayerPointsLabel()->getString(), "12,000");
    // The label counts from 12,000 to 13,400 within half a second. At 0.25 s it has to show
    // something in between, and at 0.55 s the exact total with the counting flag cleared.
    header->increaseCurrentPlayerPoints(1400);
    EXPECT_TRUE(header->getIsProgressive());
    game.screen->advanceSeconds(0.25f);
    const std::string halfway = header->getCurrentPlayerPointsLabel()->getString();
    EXPECT_NE(halfway, "12,000");
    EXPECT_NE(halfway, "13,400");
    game.screen->advanceSeconds(0.3f);
    EXPECT_EQ(header->getCurrentPlayerPointsLabel()->getString(), "13,400");
    EXPECT_FALSE(header->getIsProgressive());
    // A count cut short by another side's count still ends on its total.
    header->increaseCurrentPlayerPoints(100);
    // Starting the opponent's count ends the player's at once: no time passes before the next
    // check, yet the label already reads 13,400 + 100. Without this the label would be left at
    // some number on the way.
    header->increaseOpponentPlayerPoints(50);
    EXPECT_EQ(header->getCurrentPlayerPointsLabel()->getString(), "13,500");
    game.screen->advanceSeconds(0.6f);
    EXPECT_EQ(header->getOpponentPointsLabel()->getString(), "50");
}

TEST(ScoreHeader, TotalsSaturateInsteadOfWrapping) {
    GameOnScreen game;
    PlayerLayer* header = game.scene->getPlayerLayer();
    // Only 10 points are left below the largest 64-bit value, so adding 1000 must stop at that
    // value. A plain signed addition would overflow, which C++ leaves undefined.
    header->setCurrentPlayerPoints(INT64_MAX - 10);
    header->increaseCurrentPlayerPoints(1000);
    EXPECT_EQ(header->getCurrentPlayPoints(), INT64_MAX);
}

TEST(ScoreHeader, ATapOpensTheRoundPanelExceptInAReplayTheTutorialOrACustomGame) {
    // The first row is the only one that opens the panel. Each of the others changes a single
    // thing from it, the state, the tutorial flag or the game type, so each is shown to be enough
    // by itself to refuse the tap.
    struct Case {
        const char* what;
        PlayState state;
        bool tutorial;
        VantorType type;
        bool opens;
    } cases[] = {
        {"choosing an action", PlayStateChoosingAction, false, VantorTypeRegular, true},
        {"replay", PlayStateReplaying, false, VantorTypeRegular, false},
        {"tutorial", PlayStateChoosingAction, true, VantorTypeRegular, false},
        {"custom-phrase game", PlayStateChoosingAction, false, VantorTypeCustomPhrase, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameOnScreen game;
        PlayerLayer* header = game.scene->getPlayerLayer();
        gc()->setPlayState(c.state);
        gc()->setInTutorial(c.tutorial);
        gc()->setGameType(c.type);
        // The names' strip shows at the top of the screen while parked.
        stage::Node* initial = header->getCurrentPlayerNameFirstLetterLabel();
        // The tap goes to the place where the initial is on the screen, so the test also covers
        // the header's touch area. The two checks that follow make sure this lies within the top
        // 60 points while the header is parked.
        const stage::Point at = game.screen->worldCentre(initial);
        EXPECT_LT(at.y, game.screen->winSize().height);
        EXPECT_GT(at.y, game.screen->winSize().height - 60);
        game.screen->tap(at);
        game.screen->advanceSeconds(0.6f);
        EXPECT_EQ(header->getScoresDisplayed(), c.opens);
        EXPECT_FLOAT_EQ(header->getTopHeader()->getPositionY(),
                        c.opens ? PlayerLayer::kShownY : PlayerLayer::kHiddenY);
        if (c.opens) {
            // The back button closes it; a second press has nothing to close.
            EXPECT_TRUE(header->canDismissPlayerLayer());
            game.screen->advanceSeconds(0.6f);
            EXPECT_FALSE(header->getScoresDisplayed());
            EXPECT_FALSE(header->canDismissPlayerLayer());
        }
        // The flags live in the controller that gc() returns, not in the header, so they are put
        // back before the next case and the next test.
        gc()->setInTutorial(false);
        gc()->setGameType(VantorTypeRegular);
    }
}

TEST(ScoreHeader, ForceHideStopsTheSlideAndParksTheHeader) {
    GameOnScreen game;
    PlayerLayer* header = game.scene->getPlayerLayer();
    gc()->setPlayState(PlayStateChoosingAction);
    header->toggleScoreDisplay();
    // 0.2 s is in the middle of the slide, the moment when a header that is merely moved could be
    // carried on by an action still running.
    game.screen->advanceSeconds(0.2f);
    EXPECT_TRUE(header->getIsScrolling());
    EXPECT_TRUE(header->canDismissPlayerLayer()) << "while sliding";
    header->forceHideScore();
    EXPECT_FALSE(header->getIsScrolling());
    EXPECT_FLOAT_EQ(header->getTopHeader()->getPositionY(), PlayerLayer::kHiddenY);
    // Waiting longer than a full slide shows that the movement was really stopped. If it had only
    // been overruled once, the header would have left kHiddenY again by now.
    game.screen->advanceSeconds(0.6f);
    EXPECT_FLOAT_EQ(header->getTopHeader()->getPositionY(), PlayerLayer::kHiddenY);
}

// Builds the list that updateRoundScores takes, one record for each round, in order: the player's
// points, the opponent's points and the winner.
stage::Array* rounds(std::initializer_list<std::tuple<int, int, RoundWinner>> list) {
    stage::Array* out = stage::Array::create();
    for (auto [mine, theirs, winner] : list) {
        auto* r = stage::createWithInit<Roundscore>(&Roundscore::init);
        // The ASSERT macros return without a value and so cannot be used in a function that
        // returns an array. ADD_FAILURE marks the test as failed and the list ends early.
        if (!r) {
            ADD_FAILURE() << "no round score";
            break;
        }
        r->setCurrentUserPoints(mine);
        r->setOpponentPoints(theirs);
        r->setWinner(winner);
        out->addObject(r);
    }
    return out;
}

TEST(ScoreHeader, RoundScoresMarkEarlierWinsHighlightTheCurrentRoundAndSum) {
    GameOnScreen game;
    PlayerLayer* header = game.scene->getPlayerLayer();
    // Rounds count from 1 and the arrays from 0, so round 3 is entry 2. It has to be set before
    // the update, because the update reads the current round to decide what to show, sum and mark.
    gc()->setCurrentRound(3);
    header->updateRoundScores(rounds({{1200, 300, RoundWinnerCurrentUser},
                                      {0, 15000, RoundWinnerOpponent},
                                      {700, 0, RoundWinnerNone}}));
    auto label = [&](stage::Array* a, std::size_t i) {
        return a->at<StyledLabelTTF>(i)->getString();
    };
    EXPECT_EQ(label(header->getPlayerRoundPointArray(), 0), "1,200");
    EXPECT_EQ(label(header->getOpponentRoundPointArray(), 1), "15,000");
    // The player's total is 1200 + 0 + 700 = 1,900 and the opponent's is 300 + 15000 + 0 = 15,300,
    // so the round still being played counts too.
    EXPECT_EQ(header->getPlayerTotalLabel()->getString(), "1,900");
    EXPECT_EQ(header->getOpponentTotalLabel()->getString(), "15,300");
    EXPECT_EQ(header->getCheckNode()->getChildrenCount(), 2u) << "one mark per decided round";
    EXPECT_FALSE(header->getPlayerRoundPointArray()->at<StyledLabelTTF>(2)->getColor() ==
                 header->getPlayerRoundPointArray()->at<StyledLabelTTF>(0)->getColor())
        << "the current round stands out";

    // In round 1 the later rounds keep their dashes and nothing is marked.
    gc()->setCurrentRound(1);
    // The second record has points and a winner, but round 2 has not begun. It must show a dash,
    // add nothing to the 500 and get no mark, and the two marks from the update above must be
    // gone.
    header->updateRoundScores(rounds({{500, 0, RoundWinnerNone}, {1, 1, RoundWinnerCurrentUser}}));
    EXPECT_EQ(label(header->getPlayerRoundPointArray(), 1), "-");
    EXPECT_EQ(header->getPlayerTotalLabel()->getString(), "500");
    EXPECT_EQ(header->getCheckNode()->getChildrenCount(), 0u);
}

TEST(CurrencyBar, TheMeterIsPointsOverTheMeterLengthClamped) {
    // The percentage is points times 100 over the length, held between 0 and 100: 2500 of 5000 is
    // 50, 9000 of 5000 stops at 100, and -300 stops at 0. A length of zero or less counts as
    // 10000, which also avoids a division by zero.
    struct Case {
        long long points, length;
        float percent;
    } cases[] = {
        {2500, 0, 25},  // no setting: 10000
        {2500, 10000, 25},
        {2500, -4, 25},
        {2500, 5000, 50},
        {9000, 5000, 100},
        {-300, 5000, 0},
        {LLONG_MAX, 1, 100},
        {LLONG_MAX / 50, 10000, 100},  // the product would overflow 64 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " / " + std::to_string(c.length));
        EXPECT_FLOAT_EQ(CurrencyLayer::meterPercent(c.points, c.length), c.percent);
    }
}

TEST(CurrencyBar, TheMeterMovesOnlyOnceTheGameAndTheHostHaveBothUpdated) {
    GameOnScreen game;
    CurrencyLayer* bar = game.scene->getCurrencyLayer();
    const float before = bar->getPointMeter()->getPercentage();
    game.host.points = 2500;  // the sample meter is 5000 long
    // The notification is just one of the two updates the bar waits for, so the meter stays where
    // it was. The call that follows is the second, and only then does the meter go to 2500 / 5000
    // = 50 percent.
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(
        "UPDATE_PLAYER_POINTS_NOTIFICATION");
    EXPECT_FLOAT_EQ(bar->getPointMeter()->getPercentage(), before);
    bar->updateCurrentPlayerPointsClient();
    EXPECT_FLOAT_EQ(bar->getPointMeter()->getPercentage(), 50);
}

TEST(CurrencyBar, CoinsFollowTheirNotificationWithSeparators) {
    GameOnScreen game;
    CurrencyLayer* bar = game.scene->getCurrencyLayer();
    game.host.coins = 1234567;
    stage::NotificationCenter::sharedNotificationCenter()->postNotification(
        "UPDATE_PLAYER_COINS_NOTIFICATION");
    EXPECT_EQ(bar->getCurrentPlayerCoinsLabel()->getString(), "1,234,567");
    // A long number is scaled down rather than cut, so the width on screen is the content width
    // times the scale. It may be 40 points at most, with a hundredth for rounding.
    EXPECT_LE(bar->getCurrentPlayerCoinsLabel()->getContentSize().width *
                  bar->getCurrentPlayerCoinsLabel()->getScale(),
              40.01f);
}

TEST(CurrencyBar, ThePlusOpensTheStoreExceptInTheTutorialOrWithTheWheelUp) {
    struct Case {
        const char* what;
        PlayState state;
        bool tutorial, opens;
    } cases[] = {
        {"choosing", PlayStateChoosingAction, false, true},
        {"wheel up", PlayStateWheelShown, false, false},
        {"tutorial", PlayStateChoosingAction, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameOnScreen game;
        gc()->setPlayState(c.state);
        gc()->setInTutorial(c.tutorial);
        // Building the game may have left tracking calls of its own, so the list is emptied and
        // whatever is found below comes from this one press.
        game.host.clearCalls();
        game.scene->getCurrencyLayer()->pressedPurchase();
        bool opened = false;
        // An opened store is recognised by its tracking call. The other rows expect that no such
        // call is made at all.
        for (const std::string& t : game.screen->tracking())
            opened |= t.find("iapmenu") != std::string::npos;
        EXPECT_EQ(opened, c.opens);
        gc()->setInTutorial(false);
    }
    GameOnScreen game;
    EXPECT_EQ(game.scene->getCurrencyLayer()->getPurchaseButton()->getTouchPriority(), -3010);
}

TEST(CurrencyBar, GuessedLettersFillTheSlotsAndASpinAgainAddsOne) {
    GameOnScreen game;
    CurrencyLayer* bar = game.scene->getCurrencyLayer();
    gc()->setMaxSpins(5);
    bar->resetGuessNode(true);
    stage::Node* row = bar->getGuessNode();
    EXPECT_EQ(row->getChildrenCount(), 5u);
    // Each slot is 18 points wide, so half a row is 9 points a slot: five slots put the row at -45
    // - 105 = -150.
    EXPECT_FLOAT_EQ(row->getPositionX(), -9 * 5 - 105);
    bar->guessedLetter("B");
    // "XX" stands for a guess without a letter. It uses up slot 1 like any other guess, but shows
    // a mark, recognised here by its scale of 0.18, instead of text.
    bar->guessedLetter("XX");
    EXPECT_NE(game.screen->findText("B", row->getChildByTag(0)), nullptr);
    bool mark = false;
    for (stage::Node* n : row->getChildByTag(1)->getChildren()) mark |= n->getScale() == 0.18f;
    EXPECT_TRUE(mark) << "the no-letter mark";
    EXPECT_EQ(bar->getGuessPosition(), 2);
    // The controller's limit is raised first because the bar takes the number of slots from there.
    // The two guesses already made keep their place, as the final position of 6 shows after more
    // letters come in.
    gc()->setMaxSpins(6);
    bar->increaseMaxGuesses();
    EXPECT_EQ(row->getChildrenCount(), 6u);
    EXPECT_FLOAT_EQ(row->getScale(), 4.0f / 6);
    // With six slots the row is scaled by 4 / 6, so it is 18 * 6 * 4 / 6 = 72 points wide. Half of
    // that is 36, which puts the row at -36 - 105 = -141.
    EXPECT_NEAR(row->getPositionX(), -(18 * 6 * (4.0f / 6)) / 2 - 105, 0.01f);
    // More letters than slots are refused.
    for (int i = 0; i < 8; ++i) bar->guessedLetter("C");
    EXPECT_EQ(bar->getGuessPosition(), 6);
}

TEST(CurrencyBar, AHiddenBarKeepsItsAnimationsForWhenItComesBack) {
    GameOnScreen game;
    CurrencyLayer* bar = game.scene->getCurrencyLayer();
    bar->resetGuessNode(false);
    bar->guessedLetter("D");
    stage::Node* slot = bar->getGuessNode()->getChildByTag(0);
    // The new letter makes its slot grow and shrink back. 0.1 s is in the middle of that, so the
    // slot is larger than normal when the bar is taken away.
    game.screen->advanceSeconds(0.1f);
    game.scene->hideCurrencyBar();
    EXPECT_EQ(bar->getParent(), nullptr);
    // A whole second would let the pop finish if it were still running. The scale stays above 1
    // because the slot's action waits along with the bar, although it belongs to a node two levels
    // down.
    game.screen->advanceSeconds(1.0f);
    const float paused = slot->getScale();
    EXPECT_GT(paused, 1.0f) << "the pop waits";
    game.scene->showCurrencyBarOnZ(30);
    EXPECT_EQ(game.scene->getChildByTag(GameScene::kCurrencyTag), bar);
    EXPECT_EQ(bar->getZOrder(), 30);
    game.screen->advanceSeconds(0.4f);
    EXPECT_FLOAT_EQ(slot->getScale(), 1.0f) << "and finishes";
}

}  // namespace
