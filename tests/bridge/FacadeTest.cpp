// The facade's own logic, on the in-process host.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "InProcessHost.h"
#include "base/Array.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "bridge/TOVIBridgeCpp.h"

namespace {

using Args = std::vector<std::string>;

// Base for the tests that need a host. Its members are built before SetUp and destroyed after
// TearDown, in reverse order, so the host outlives both the scope that installs it and the pool. A
// test sets fields on the host, calls the static facade, then compares the answer and the calls
// the host recorded.
class FacadeTest : public ::testing::Test {
protected:
    // The hooks are static state of the facade, not of the fixture, so an empty set is installed
    // on both sides of each test. Otherwise a hook left by one test would still steer the next,
    // and a lambda holding this fixture's address would outlive the fixture.
    void SetUp() override { TOVIBridgeCpp::setGameHooks(TOVIGameHooks()); }
    void TearDown() override { TOVIBridgeCpp::setGameHooks(TOVIGameHooks()); }

    // Replaces the whole hook set, so the other hooks are empty after this call. The answer is
    // fixed by the argument and doesn't depend on the game id.
    void setGameOverState(GameOverState state) {
        TOVIGameHooks hooks;
        // Captures this to note which game the facade asked about. The pointer stays valid because
        // TearDown drops the hook before the fixture goes away.
        hooks.readyToSendGameOverState = [state, this](long long gameId) {
            askedGameId = gameId;
            return state;
        };
        TOVIBridgeCpp::setGameHooks(hooks);
    }

    // Declared before the scope that refers to it. Swapping the two would hand the scope a host
    // that isn't constructed yet.
    InProcessHost host;
    ScopedHost use{host};
    // Declared after the host and its scope, so it is destroyed before them and its objects are
    // let go while the host is still in place.
    stage::AutoreleasePool pool;
    // Starts at 0, which differs from the id 55 used in the test, so a hook that was never asked
    // can be told apart.
    long long askedGameId = 0;
};

// One finished or running game and the move that must follow from it. Player 1 is the creator, so
// the winner's id depends on state and creator together: with creator 2002, a win of player 1
// names 2002 and a win of player 2 names 1001.
struct SendCase {
    const char* label;
    // A plain int, so that a case can hold a value such as 7 that is none of the four states used
    // in the other cases.
    int state;
    long long creator;  // the current user is 1001, the opponent 2002
    const char* hostMethod;
    // The arguments as the host records them, in text form. For sendGameOverMove the first one is
    // the winner's id.
    Args args;
};

// The state hook decides which of three host methods is used. A state that isn't known counts as
// not over, so a 7 still sends the ordinary move with its data. Draw and game over moves carry
// empty texts where the ordinary move carries the data.
TEST_F(FacadeTest, SendMoveWithDataChoosesTheMoveByGameOverState) {
    const std::vector<SendCase> cases = {
        {"not over", GameOverNone, 1001, "sendMove", {"{\"m\":1}", ""}},
        {"unknown state", 7, 1001, "sendMove", {"{\"m\":1}", ""}},
        {"draw", GameOverDraw, 1001, "sendDrawMove", {"", ""}},
        {"creator won, I created", GameOverPlayer1Won, 1001, "sendGameOverMove", {"1001", "", ""}},
        {"creator won, opponent created",
         GameOverPlayer1Won,
         2002,
         "sendGameOverMove",
         {"2002", "", ""}},
        {"other won, I created", GameOverPlayer2Won, 1001, "sendGameOverMove", {"2002", "", ""}},
        {"other won, opponent created",
         GameOverPlayer2Won,
         2002,
         "sendGameOverMove",
         {"1001", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        host.clearCalls();
        // Kept apart from the call record, so it needs its own clearing. Without it the check for
        // exactly one sent move would fail from the second case on.
        host.sentMoves.clear();
        // Must be set before the send, as the facade turns "player 1 won" or "player 2 won" into a
        // user id with the help of the creator.
        host.creatorId = c.creator;
        setGameOverState(c.state);
        EXPECT_TRUE(TOVIBridgeCpp::sendMoveWithData(55, "{\"m\":1}"));
        EXPECT_EQ(askedGameId, 55);
        // A fatal check, because the next line dereferences the pointer, which is null when the
        // method wasn't called.
        ASSERT_NE(host.last(c.hostMethod), nullptr);
        EXPECT_EQ(host.last(c.hostMethod)->args, c.args);
        // Exactly one move reaches the host; the move data only with an ordinary move.
        EXPECT_EQ(
            host.count("sendMove") + host.count("sendDrawMove") + host.count("sendGameOverMove"),
            1u);
        // A second count, taken from the moves the host accepted rather than from the method
        // names.
        ASSERT_EQ(host.sentMoves.size(), 1u);
    }
}

// The host's refusal has to come back as false on each of the three send paths, so the four states
// are run through with the same refusing host. For the two wins this holds whoever the winner is.
TEST_F(FacadeTest, SendMoveWithDataReportsAMoveTheHostDidNotTake) {
    host.sendResult = false;
    for (GameOverState state :
         {GameOverNone, GameOverDraw, GameOverPlayer1Won, GameOverPlayer2Won}) {
        SCOPED_TRACE(state);
        setGameOverState(state);
        EXPECT_FALSE(TOVIBridgeCpp::sendMoveWithData(1, "{}"));
    }
}

// SetUp left the hooks empty and this test sets none, so there is nobody to ask for a state. The
// facade must then neither fail nor hold the move back, but treat the game as not over. The text
// "data" isn't JSON and still arrives unchanged.
TEST_F(FacadeTest, SendMoveWithDataWithoutControllerSendsAnOrdinaryMove) {
    EXPECT_TRUE(TOVIBridgeCpp::sendMoveWithData(1, "data"));
    ASSERT_NE(host.last("sendMove"), nullptr);
    EXPECT_EQ(host.last("sendMove")->args, (Args{"data", ""}));
}

// Uses no fixture, since formatting needs neither host nor hooks. The cases sit on the edges of
// the groups: 999 has no comma and 1000 has one. The minus sign must not count as a digit, or
// -100000 would become "-,100,000". LLONG_MIN has no positive counterpart in long long, so plain
// negation would overflow there.
TEST(FacadeFormat, FormatNumberWithCommas) {
    const std::vector<std::pair<long long, std::string>> cases = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {-1, "-1"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {-100000, "-100,000"},
        {LLONG_MAX, "9,223,372,036,854,775,807"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(TOVIBridgeCpp::formatNumberWithCommas(c.first), c.second);
}

// The result is the low 15 bits of the host's number divided by 32768. So 0x7FFF gives
// 32767/32768, the largest possible value, and 0x8000 gives 0 again. These fractions are exact in
// a float, which is why the cases can be compared with plain equality.
TEST_F(FacadeTest, RandomFloatStaysBelowOneInSteps) {
    const std::vector<std::pair<std::uint32_t, float>> cases = {
        {0u, 0.0f},
        {1u, 1.0f / 32768.0f},
        {0x7FFFu, 32767.0f / 32768.0f},
        {0x8000u, 0.0f},  // only the low 15 bits count
        {0xFFFFFFFFu, 32767.0f / 32768.0f},
    };
    for (const auto& c : cases) {
        // One number is queued for one call. The expected values hold only if that call uses up
        // the number, as a leftover would shift the results of the cases after it.
        host.randomValues.push_back(c.first);
        EXPECT_EQ(TOVIBridgeCpp::getRandomFloat(), c.second) << c.first;
    }
    // No chosen numbers are queued for this loop, so it can check only the range and not exact
    // values. The checks are fatal to stop at the first bad value instead of reporting up to
    // 100000 of them.
    for (int i = 0; i < 100000; ++i) {
        float f = TOVIBridgeCpp::getRandomFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}

// Both sources are replaced by the host's fields, which makes the results predictable.
TEST_F(FacadeTest, RandomIntAndTimeComeFromTheHost) {
    // The host's numbers are unsigned and the facade's are signed with the same 32 bits, so
    // 0x80000000 comes out as INT_MIN, and 42 stays 42. They are handed out in the order listed.
    host.randomValues = {0x80000000u, 42u};
    EXPECT_EQ(TOVIBridgeCpp::getRandomInt(), INT_MIN);
    EXPECT_EQ(TOVIBridgeCpp::getRandomInt(), 42);
    host.nowSeconds = 1234567890;
    // A whole number of this size is exact in a double, so equality is a fair check.
    EXPECT_EQ(TOVIBridgeCpp::getTimeIntervalSince1970(), 1234567890.0);
}

// A plain TEST, so there is no fixture that would install a host, and the range check runs against
// real random numbers.
TEST(FacadeSystem, JniHostRandomFloatStaysBelowOne) {
    // No host installed: the system's source.
    for (int i = 0; i < 100000; ++i) {
        float f = TOVIBridgeCpp::getRandomFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    double now = TOVIBridgeCpp::getTimeIntervalSince1970();
    // Only a lower bound, because the real clock can't be predicted. A result of zero or a
    // negative error value would fail here.
    EXPECT_GT(now, 1.6e9);
    // The trip through long long drops any fraction, so the two sides are equal only if the time
    // is in whole seconds.
    EXPECT_EQ(now, static_cast<double>(static_cast<long long>(now)));
}

// The wrapped methods return different types or nothing at all, so each lambda turns its outcome
// into text and one loop can check them all.
struct PlaceholderCase {
    // More than a label: it is pasted into the expected log line, so it must be spelled exactly
    // like the facade's method.
    const char* name;
    std::function<std::string()> call;  // the fixed result as text ("" for none)
    std::string result;
};

// These methods have a fixed answer, a log line and no effect on the host. When one of them gets a
// real implementation, its row has to move to the forwarding table, since the log line and the
// empty call record will no longer hold.
TEST_F(FacadeTest, PlaceholdersLogOnEveryCallAndAnswerFixedValues) {
    const std::vector<PlaceholderCase> cases = {
        {"getAvailableUserServerID", [] { return TOVIBridgeCpp::getAvailableUserServerID(); }, ""},
        {"isBackButtonEnabled",
         [] { return std::string(TOVIBridgeCpp::isBackButtonEnabled() ? "true" : "false"); },
         "true"},
        {"playSoundWithLoop", [] { return std::to_string(TOVIBridgeCpp::playSoundWithLoop(12)); },
         "0"},
        {"stopSound",
         [] {
             TOVIBridgeCpp::stopSound(12);
             return std::string();
         },
         ""},
        {"stopAllSounds",
         [] {
             TOVIBridgeCpp::stopAllSounds();
             return std::string();
         },
         ""},
        {"getIgnoreArrayStr", [] { return TOVIBridgeCpp::getIgnoreArrayStr(); }, ""},
        {"addIgnorePhrase",
         [] {
             TOVIBridgeCpp::addIgnorePhrase(3);
             return std::string();
         },
         ""},
        {"registerForEconomyUpdates",
         [] {
             TOVIBridgeCpp::registerForEconomyUpdates();
             return std::string();
         },
         ""},
        {"addBonusCoins", [] { return std::to_string(TOVIBridgeCpp::addBonusCoins()); }, "0"},
        {"getNumberOfPrizeInPendingCache",
         [] { return std::to_string(TOVIBridgeCpp::getNumberOfPrizeInPendingCache(4)); }, "0"},
        {"showSharePost",
         [] {
             // The null node and the one passed to captureNode are enough, as a placeholder
             // doesn't use its arguments for the result.
             TOVIBridgeCpp::showSharePost(nullptr, true);
             return std::string();
         },
         ""},
        {"captureNode",
         [] { return std::string(TOVIBridgeCpp::captureNode(nullptr) ? "node" : "none"); }, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created inside the loop, so the count below covers this case alone.
        stage::LogCapture log;
        host.clearCalls();
        const std::string line =
            std::string("TOVIBridgeCpp::") + c.name + " requires implementation";
        EXPECT_EQ(c.call(), c.result);
        // The second call is deliberate: together with the count of 2 it shows that the line is
        // written on every call and not just the first time.
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(log.count(line), 2u);
        EXPECT_TRUE(host.calls.empty());
    }
}

// These methods answer from the facade itself, mostly with constants. Reaching the host from any
// of them would fail the last check.
TEST_F(FacadeTest, LocalAnswersMakeNoHostCall) {
    // Gives -1 without asking, unlike getHostUserIdForMoveInGame, which forwards to the host's
    // getMoveUserId.
    EXPECT_EQ(TOVIBridgeCpp::getUserIdForMoveInGame(1, 0), -1);
    EXPECT_TRUE(TOVIBridgeCpp::displaySubmittingView());
    EXPECT_TRUE(TOVIBridgeCpp::dismissSubmittingView());
    TOVIBridgeCpp::updateBackButtonToArrow(true);
    TOVIBridgeCpp::updateTitleImageAsCustomGame(true);
    // False because no hook is installed. With the isIphone5 hook set, the hook's answer is
    // returned, as the dismissTutorial test shows.
    EXPECT_FALSE(TOVIBridgeCpp::isIphone5());
    EXPECT_TRUE(host.calls.empty());
}

// One facade call, its answer as text and the trace it must leave in the host. The arguments are
// compared for the last call only, while the names are compared for the whole sequence.
struct ForwardCase {
    const char* label;
    std::function<std::string()> call;
    std::string result;
    const char* hostMethod;  // the last host call
    Args args;
    // Empty by default, so only the rows where the facade looks something up first have to fill it
    // in, such as the current user's id before the display name.
    Args before = {};  // host calls made first
};

// Gives the same "true" and "false" texts that the host records for boolean arguments.
std::string flag(bool b) {
    return b ? "true" : "false";
}

// The host is filled once and shared by all rows, so a row that changes the host is visible to the
// rows after it. Keep this in mind when adding or moving rows.
TEST_F(FacadeTest, ForwardsToTheHostWithArgumentsInOrder) {
    // Cut to 32 bits, this id would turn into 705032704, so a narrowing anywhere on the way
    // changes the result. The opponent's id and the coins are large for the same reason.
    host.userId = 5000000000LL;  // above 2^32
    host.opponentId = 6000000001LL;
    host.creatorId = 77;
    host.displayNames = {{5000000000LL, "Me \xF0\x9F\x98\x80"}, {6000000001LL, "Them"}};
    host.gameData = "{\"game_lang\":\"en\"}";
    host.gameOver = true;
    // Set apart from the other two flags, which are true, so that an answer read from the wrong
    // one is noticed.
    host.usersTurn = false;
    host.sendingMove = true;
    host.resignedUser = 6000000001LL;
    // Pairs of move data and user id. The rows use index 1, where "m1" and 2 differ from the first
    // move's "m0" and 1, so an ignored index shows up.
    host.moves = {{"m0", 1}, {"m1", 2}};
    // Stored under game id 9, the id the rows pass. The row that reads it has to stay ahead of the
    // save and reset rows, because those change the same entry.
    host.clientGameData[9] = "pending";
    host.protoData = {{1, "settings"}, {2, "wheels"}};
    host.masteryData = "mastery";
    host.locData = "loc";
    host.phraseFiles = {{"phrases_en.json", "[1]"}};
    // The second text has a slot for a value: "Beat" with "Ann" gives "Beat Ann!". The first is
    // returned as it stands.
    host.texts = {{"You", "Du"}, {"Beat", "Beat %s!"}};
    host.uiLanguage = "de";
    host.coins = 9000000000LL;
    host.points = 321;
    host.inventory = {{"bomb", 3}};
    host.offeredForPurchase = {"vowel"};
    host.playSoundResult = 17;
    host.pendingGifts = {{8, 2}};
    // Only the current user gets a path. The opponent has none, which is why the same question
    // answers true for one and false for the other.
    host.currentUserImagePath = "/img/me.png";

    const std::vector<ForwardCase> cases = {
        {"current user",
         [] { return std::to_string(TOVIBridgeCpp::getCurrentUserId()); },
         "5000000000",
         "getUserId",
         {}},
        {"current user text",
         [] { return TOVIBridgeCpp::getCurrentUserIdAsStr(); },
         "5000000000",
         "getUserId",
         {}},
        {"player 1",
         [] { return std::to_string(TOVIBridgeCpp::getPlayer1UserId(9)); },
         "77",
         "getCreatedByUserId",
         {"9"}},
        {"opponent",
         [] { return std::to_string(TOVIBridgeCpp::getOpponentServerIDForGame(9)); },
         "6000000001",
         "getOpponentServerIDForGame",
         {"9"}},
        {"display name",
         [] { return TOVIBridgeCpp::getUserDisplayNameForGame(6000000001LL, 9); },
         "Them",
         "getUserDisplayName",
         {"6000000001"}},
        {"my name",
         [] { return TOVIBridgeCpp::getCurrentUserDisplayNameForGame(9); },
         "Me \xF0\x9F\x98\x80",
         "getUserDisplayName",
         {"5000000000"},
         {"getUserId"}},
        {"opponent name",
         [] { return TOVIBridgeCpp::getOpponentDisplayNameForGame(9); },
         "Them",
         "getUserDisplayName",
         {"6000000001"},
         {"getOpponentServerIDForGame"}},
        {"users turn",
         [] { return flag(TOVIBridgeCpp::isUsersTurn(9)); },
         "false",
         "isUsersTurn",
         {"9"}},
        {"game over", [] { return flag(TOVIBridgeCpp::isGameOver(9)); }, "true", "isGameOver", {}},
        {"move count",
         [] { return std::to_string(TOVIBridgeCpp::getNumberOfMovesInGame(9)); },
         "2",
         "getMoveCount",
         {}},
        {"move data",
         [] { return TOVIBridgeCpp::getDataForMoveInGame(9, 1); },
         "m1",
         "getMoveData",
         {"1"}},
        {"move user",
         [] { return std::to_string(TOVIBridgeCpp::getHostUserIdForMoveInGame(9, 1)); },
         "2",
         "getMoveUserId",
         {"1"}},
        {"resigned",
         [] { return std::to_string(TOVIBridgeCpp::resignedUserInGame(9)); },
         "6000000001",
         "resignedUserInGame",
         {"9"}},
        {"sending",
         [] { return flag(TOVIBridgeCpp::getIsSendingMove(9)); },
         "true",
         "isSendingMove",
         {"9"}},
        {"game data",
         [] { return TOVIBridgeCpp::getGameData(9); },
         "{\"game_lang\":\"en\"}",
         "getGameData",
         {}},
        {"client data",
         [] { return TOVIBridgeCpp::getClientGameData(9); },
         "pending",
         "getClientGameData",
         {"9"}},
        {"save",
         [] { return flag(TOVIBridgeCpp::saveGameStateLocally(9, "state")); },
         "true",
         "saveGameStateLocally",
         {"9", "state"}},
        {"reset",
         [] { return flag(TOVIBridgeCpp::resetClientGameData(9)); },
         "true",
         "resetClientGameData",
         {"9"}},
        {"resign",
         [] {
             // The id 9 isn't passed on: the host records no arguments. The same goes for the
             // rematch, game over, move count and game data rows.
             TOVIBridgeCpp::resignGame(9);
             return std::string();
         },
         "",
         "resignGame",
         {}},
        {"rematch",
         [] {
             TOVIBridgeCpp::rematchGame(9);
             return std::string();
         },
         "",
         "rematch",
         {}},
        {"back finished turn",
         [] {
             TOVIBridgeCpp::backButtonPressedFinishedTurn();
             return std::string();
         },
         "",
         "returnToGameList",
         {}},
        {"chat button",
         [] {
             TOVIBridgeCpp::hideTopBarChatButton(true);
             return std::string();
         },
         "",
         "hideTopBarChatButton",
         {"true"}},
        {"back button",
         [] {
             TOVIBridgeCpp::setBackButtonEnabled(false);
             return std::string();
         },
         "",
         "setBackButtonEnabled",
         {"false"}},
        {"ad",
         [] {
             // Takes no argument, yet the host receives "true", so the value is supplied by the
             // facade.
             TOVIBridgeCpp::showAd();
             return std::string();
         },
         "",
         "showAd",
         {"true"}},
        {"sound",
         [] { return std::to_string(TOVIBridgeCpp::playSound(41)); },
         "17",
         "playSound",
         {"41"}},
        {"music",
         [] {
             TOVIBridgeCpp::playMusic("solving_loop.mp3");
             return std::string();
         },
         "",
         "playMusic",
         {"solving_loop.mp3"}},
        {"stop music",
         [] {
             TOVIBridgeCpp::stopMusic();
             return std::string();
         },
         "",
         "stopMusic",
         {}},
        {"intro",
         [] {
             TOVIBridgeCpp::playIntroMovie();
             return std::string();
         },
         "",
         "playIntroMovie",
         {}},
        {"proto",
         [] { return TOVIBridgeCpp::getProtoDataForType(2); },
         "wheels",
         "getProtoDataForType",
         {"2"}},
        {"mastery",
         [] { return TOVIBridgeCpp::getMasteryData(); },
         "mastery",
         "getMasteryData",
         {}},
        {"loc", [] { return TOVIBridgeCpp::getLocData(); }, "loc", "getLocData", {}},
        {"phrases",
         [] { return TOVIBridgeCpp::getPhrasesFromFile("phrases_en.json"); },
         "[1]",
         "getPhrasesFromFile",
         {"phrases_en.json"}},
        {"language",
         [] { return TOVIBridgeCpp::getCurrUILanguageID(); },
         "de",
         "getCurrUILanguageID",
         {}},
        {"text",
         [] { return TOVIBridgeCpp::getLocalizationOverrideFor("You"); },
         "Du",
         "getLocalizationOverrideFor",
         {"You"}},
        {"text with value",
         [] { return TOVIBridgeCpp::getLocalizationOverrideFor("Beat", "Ann"); },
         "Beat Ann!",
         "getLocalizationOverrideFor",
         {"Beat", "Ann"}},
        {"file",
         [] { return flag(TOVIBridgeCpp::checkFileAvailable("/a/b.png")); },
         "true",
         "checkFileAvailable",
         {"/a/b.png"}},
        {"coins",
         [] { return std::to_string(TOVIBridgeCpp::getCoins()); },
         "9000000000",
         "getUserCoins",
         {}},
        {"points",
         [] { return std::to_string(TOVIBridgeCpp::getPoints()); },
         "321",
         "getUserPoints",
         {}},
        {"in inventory",
         [] { return flag(TOVIBridgeCpp::isGoodInInventory("bomb")); },
         "true",
         "isGoodInInventory",
         {"bomb"}},
        {"quantity",
         [] { return std::to_string(TOVIBridgeCpp::quantityOfGoodInInventory("bomb")); },
         "3",
         "getQuantityOfGoodInInventory",
         {"bomb"}},
        {"offer",
         [] { return flag(TOVIBridgeCpp::shouldOfferItemForPurchase("vowel")); },
         "true",
         "shouldOfferItemForPurchase",
         {"vowel"}},
        {"grant mastery",
         [] {
             TOVIBridgeCpp::grantCategoryByMastery("cat");
             return std::string();
         },
         "",
         "grantCategoryByMastery",
         {"cat"}},
        {"grant public",
         [] {
             TOVIBridgeCpp::grantPublicCategories();
             return std::string();
         },
         "",
         "grantPublicCategories",
         {}},
        {"buy prize",
         [] {
             TOVIBridgeCpp::purchasePrize("p");
             return std::string();
         },
         "",
         "purchasePrize",
         {"p"}},
        {"buy power-up",
         [] {
             TOVIBridgeCpp::purchasePowerUp("bomb");
             return std::string();
         },
         "",
         "purchasePowerUp",
         {"bomb"}},
        {"buy vowel",
         [] {
             TOVIBridgeCpp::purchaseVowel("vowel");
             return std::string();
         },
         "",
         "purchaseVowel",
         {"vowel"}},
        {"buy category",
         [] {
             TOVIBridgeCpp::purchaseCategory("c");
             return std::string();
         },
         "",
         "purchaseCategory",
         {"c"}},
        {"buy hint",
         [] {
             TOVIBridgeCpp::purchaseUGCHint("h");
             return std::string();
         },
         "",
         "purchaseUGCHint",
         {"h"}},
        {"buy coins",
         [] {
             TOVIBridgeCpp::purchaseCoinPack("pack");
             return std::string();
         },
         "",
         "purchaseCoinPack",
         {"pack"}},
        {"buy shuffle",
         [] {
             TOVIBridgeCpp::purchaseCategoryShuffle();
             return std::string();
         },
         "",
         "purchaseCategoryShuffle",
         {}},
        {"buy custom hint",
         [] {
             TOVIBridgeCpp::purchaseCustomUGCHint();
             return std::string();
         },
         "",
         "purchaseCustomUGCHint",
         {}},
        {"buy custom shuffle",
         [] {
             TOVIBridgeCpp::purchaseCustomUGCShuffle();
             return std::string();
         },
         "",
         "purchaseCustomUGCShuffle",
         {}},
        {"accept gifts",
         [] {
             // The next row still expects 2 gifts from sender 8, so this call must leave the
             // host's count alone.
             TOVIBridgeCpp::acceptGiftsFromSender(8);
             return std::string();
         },
         "",
         "acceptGiftsFromSender",
         {"8"}},
        {"pending gifts",
         [] { return std::to_string(TOVIBridgeCpp::getNumberOfPendingGiftsFromUser(8)); },
         "2",
         "getNumberOfPendingGiftsFromUser",
         {"8"}},
        {"my picture",
         [] { return flag(TOVIBridgeCpp::isCurrentUserFacebookImageAvailable(9)); },
         "true",
         "getCurrentUserFacebookImageForGame",
         {"9"}},
        {"their picture",
         [] { return flag(TOVIBridgeCpp::isOpponentFacebookImageAvailable(9)); },
         "false",
         "getOpponentFacebookImageForGame",
         {"9"}},
        {"event",
         [] {
             // The event name and the flag both go through unchanged, with the flag recorded as
             // text.
             TOVIBridgeCpp::fireEvent("refreshWithGame", true);
             return std::string();
         },
         "",
         "fireNativeEvent",
         {"refreshWithGame", "true"}},
        {"track",
         [] {
             // Different letters reveal swapped arguments. The empty third and eighth texts must
             // keep their places, because dropping one would move everything after it.
             TOVIBridgeCpp::tallyoCount("a", "b", "", "d", "e", "f", "g", "", true, 3);
             return std::string();
         },
         "",
         "trackCount",
         {"a", "b", "", "d", "e", "f", "g", "", "true", "3"}},
        {"track tutorial",
         [] {
             TOVIBridgeCpp::tallyoFinishTutorial();
             return std::string();
         },
         "",
         "trackFinishTutorial",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Needed because the whole list of names is compared below, not just its end.
        host.clearCalls();
        EXPECT_EQ(c.call(), c.result);
        // Builds the complete expected sequence. For "my name" it is getUserId followed by
        // getUserDisplayName, so an extra or repeated lookup fails as well.
        Args expectedNames = c.before;
        expectedNames.push_back(c.hostMethod);
        // Fatal, since the next line uses back(), which is undefined on an empty list. Equal lists
        // mean at least one call.
        ASSERT_EQ(host.names(), expectedNames);
        EXPECT_EQ(host.calls.back().args, c.args);
    }
}

// Checks the exact wording of the log lines, which hold the file's content for phrases and the
// path with 0 or 1 for the file check.
TEST_F(FacadeTest, TextLogLines) {
    stage::LogCapture log;
    host.phraseFiles = {{"phrases_en_2.json", "{\"p\":[]}"}};
    host.missingFiles = {"/missing.png"};
    TOVIBridgeCpp::getPhrasesFromFile("phrases_en_2.json");
    EXPECT_FALSE(TOVIBridgeCpp::checkFileAvailable("/missing.png"));
    EXPECT_TRUE(TOVIBridgeCpp::checkFileAvailable("/here.png"));
    EXPECT_TRUE(log.contains("Phrases: {\"p\":[]}"));
    EXPECT_TRUE(log.contains("TOVIBridgeCpp::checkFileAvailable, /missing.png, 0"));
    EXPECT_TRUE(log.contains("TOVIBridgeCpp::checkFileAvailable, /here.png, 1"));

    // A whole phrase file would be one line of megabytes: only its start is logged, cut
    // at a character boundary, while the caller still gets every byte.
    std::string big = std::string(511, 'A') + "\xC3\x89" + std::string(100000, 'B');
    // The two bytes of \xC3\x89 sit at offsets 511 and 512, so a cut after 512 bytes would split
    // the character. The logged part therefore ends after the 511 letters, followed by three dots.
    host.phraseFiles = {{"phrases_en.json", big}};
    log.clear();
    EXPECT_EQ(TOVIBridgeCpp::getPhrasesFromFile("phrases_en.json"), big);
    EXPECT_TRUE(log.contains("Phrases: " + std::string(511, 'A') + "..."));
}

// Derives from Ref because it is registered as the observer, and its address is also the key for
// removing it again.
struct CoinsObserver : stage::Ref {
    int posts = 0;
    // The balance as read from inside the notification, not after the grant has returned.
    long long coinsSeen = 0;
};

// Reading the coins inside the callback proves the order. Starting from 10, a grant of 5 must
// already show 15 when the notification arrives, and a further 7 must show 22. A post before the
// grant would show 10 and 15.
TEST_F(FacadeTest, GrantsPostTheCoinsNotificationAfterTheHostGranted) {
    CoinsObserver observer;
    auto* center = stage::NotificationCenter::sharedNotificationCenter();
    center->addObserver(&observer, "UPDATE_PLAYER_COINS_NOTIFICATION", [&](stage::Ref*) {
        ++observer.posts;
        observer.coinsSeen = TOVIBridgeCpp::getCoins();
    });
    host.coins = 10;
    TOVIBridgeCpp::grantBonusRoundCoins(5);
    // Exactly one post for each grant, also for the one that includes a prize.
    EXPECT_EQ(observer.posts, 1);
    EXPECT_EQ(observer.coinsSeen, 15);
    TOVIBridgeCpp::grantBonusRoundCoinsAndPrize(7, "prize_a");
    EXPECT_EQ(observer.posts, 2);
    EXPECT_EQ(observer.coinsSeen, 22);
    ASSERT_NE(host.last("grantBonusRoundCoinsAndPrize"), nullptr);
    EXPECT_EQ(host.last("grantBonusRoundCoinsAndPrize")->args, (Args{"7", "prize_a"}));
    // The center is shared and the callback refers to a local object, so the registration has to
    // end before that object does.
    center->removeAllObservers(&observer);
}

// The entries are read in order until one isn't a String. The Integer in third place ends the
// list, so "p4" is left out although it is a valid text.
TEST_F(FacadeTest, UnlockCategoryPassesTheTextsUpToTheFirstMissingEntry) {
    stage::Array* codes = stage::Array::create();
    codes->addObject(stage::String::create("p1"));
    codes->addObject(stage::String::create("p2"));
    codes->addObject(stage::Integer::create(3));
    codes->addObject(stage::String::create("p4"));
    TOVIBridgeCpp::unlockCategory("cat", codes);
    // A null array is allowed and means no texts: the host still gets the call, with the category
    // alone.
    TOVIBridgeCpp::unlockCategory("cat2", nullptr);
    auto calls = host.callsNamed("unlockCategory");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (Args{"cat", "p1", "p2"}));
    EXPECT_EQ(calls[1].args, (Args{"cat2"}));
}

// Null and empty mean different things: a category the host doesn't know gives null, and a known
// one without prizes gives an array of count 0. Order and duplicates are kept, so "b", "a", "b"
// stays three entries.
TEST_F(FacadeTest, PrizesToConsume) {
    EXPECT_EQ(TOVIBridgeCpp::getPrizesToConsume("none"), nullptr);
    host.prizesToConsume = {{"empty", {}}, {"cat", {"b", "a", "b"}}};
    stage::Array* empty = TOVIBridgeCpp::getPrizesToConsume("empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->count(), 0u);
    stage::Array* prizes = TOVIBridgeCpp::getPrizesToConsume("cat");
    ASSERT_NE(prizes, nullptr);
    ASSERT_EQ(prizes->count(), 3u);
    EXPECT_EQ(prizes->at<stage::String>(0)->getString(), "b");
    EXPECT_EQ(prizes->at<stage::String>(1)->getString(), "a");
    EXPECT_EQ(prizes->at<stage::String>(2)->getString(), "b");
}

// Two effects are expected from one call: the host is told to go back to the list, and the game's
// tutorial hook is called once with false.
TEST_F(FacadeTest, DismissTutorialReturnsToTheListAndLeavesTheTutorial) {
    std::vector<bool> tutorialFlags;
    TOVIGameHooks hooks;
    // Refers to a local vector, which is fine as long as the hook is called only within this test.
    // TearDown then replaces the hook without calling it.
    hooks.setInTutorial = [&](bool v) { tutorialFlags.push_back(v); };
    hooks.isIphone5 = [] { return true; };
    TOVIBridgeCpp::setGameHooks(hooks);
    TOVIBridgeCpp::dismissTutorial();
    EXPECT_EQ(host.names(), (Args{"returnToGameList"}));
    EXPECT_EQ(tutorialFlags, (std::vector<bool>{false}));
    EXPECT_TRUE(TOVIBridgeCpp::isIphone5());
}

// What is saved through the facade is read back through it, per game id. A game without saved
// data, or one that was reset, gives an empty text and no error.
TEST_F(FacadeTest, SavedPendingMoveLivesInTheHost) {
    EXPECT_EQ(TOVIBridgeCpp::getClientGameData(4), "");
    EXPECT_TRUE(TOVIBridgeCpp::saveGameStateLocally(4, "{\"turn\":1}"));
    EXPECT_EQ(TOVIBridgeCpp::getClientGameData(4), "{\"turn\":1}");
    EXPECT_TRUE(TOVIBridgeCpp::resetClientGameData(4));
    EXPECT_EQ(TOVIBridgeCpp::getClientGameData(4), "");
    // A failed save must report false and store nothing. The entry was reset just before, so the
    // empty text below shows that "lost" didn't get in.
    host.saveResult = false;
    EXPECT_FALSE(TOVIBridgeCpp::saveGameStateLocally(4, "lost"));
    EXPECT_EQ(TOVIBridgeCpp::getClientGameData(4), "");
}

}  // namespace
