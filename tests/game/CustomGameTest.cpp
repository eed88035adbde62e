// Custom-phrase games between two devices, the tutorial game and coin
// purchases outside a turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "MoveText.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "bridge/PlayerNotifications.h"
#include "content/CategoryManager.h"
#include "content/MasteryController.h"
#include "core/Director.h"
#include "core/Sprite.h"
#include "core/Texture.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/MoveData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/LetterTile.h"

namespace {

// Both devices share one fixture host: open(1) and open(2) load the game for one player or the
// other, and the moves kept in host.moves carry the challenge and then the guess between them. The
// helpers below form the usual sequence: createChallenge, pickLetters, an optional typed solve,
// creatorCloses.
class CustomGameTest : public ControllerFixture {
protected:
    void serveCatalogues() override {
        // The 7 is the id that enterCustomPhrase(7) looks up and that later travels as the move's
        // category id; 25 is the price the purchase tests count with.
        host.ugcHintItems = {{"com.orvane.tovi.ugc.hint7", "Movies", 25, 7, {{"en", "A MOVIE"}}}};
        // The prices 15, 40 and 35 are what the balance checks further down are built on, so
        // changing one shifts the coin amounts those tests set.
        host.miscItems = {{"com.orvane.tovi.misc.category_shuffle", "Shuffle", 15},
                          {"com.orvane.tovi.misc.custom_ugc", "Own hint", 40},
                          {"com.orvane.tovi.misc.custom_ugc_shuffle", "Swap", 35}};
        host.prizeItems = {{"com.orvane.tovi.prizes.cup", "Cup", "cup", 300}};
    }
    void press(const std::string& letter) { gc()->pressedKey(LetterTile::letterWithValue(letter)); }
    // Vowels take the power-up route with a PowerLetterTile instead of pressedKey, so the play
    // state has to be PlayStateBuyingVowel first; pickLetters sets it.
    void pressVowel(const std::string& letter) {
        gc()->usePowerUpLetter(PowerLetterTile::letterWithValue(letter));
    }

    // Player 1 writes `answer` under the catalogue hint and sends it.
    void createChallenge(const std::string& answer) {
        newMatch();
        open(1);
        gc()->enterCustomPhrase(7);
        EXPECT_EQ(gc()->getPlayState(), PlayStateTypingCustomPhrase);
        // Each char becomes its own key press, so the answer must be plain ASCII. A two-byte
        // letter such as É would be cut in half here; tests that need one pass whole strings to
        // press.
        for (char c : answer) press(std::string(1, c));
        gc()->customEnterKeyPressed();
        ASSERT_EQ(host.moves.size(), 1u);
    }
    // Player 2 opens the challenge and picks seven letters.
    void pickLetters(const std::vector<std::string>& consonants,
                     const std::vector<std::string>& vowels) {
        // Also used to come back to a challenge that was left halfway, because it opens the match
        // anew and expects the summary and the quick round again.
        open(2);
        ASSERT_TRUE(scene->called("showUGCSummaryWithType(1)"));
        // The challenge summary runs as a replay, and only its end starts the lightning round, so
        // no letter can be picked before this call.
        scene->endReplay();  // the challenge screen hands over
        ASSERT_TRUE(scene->called("startLightningRound"));
        for (const auto& c : consonants) press(c);
        // The consonants are done at this point. The state is set by hand so that the vowel
        // presses that follow are taken as vowel picks.
        gc()->setPlayState(PlayStateBuyingVowel);
        for (const auto& v : vowels) pressVowel(v);
    }
    // The creator's device watches the guess and closes the match.
    void creatorCloses() {
        open(1);
        // The guess arrives as a move to replay. Without it there is nothing to watch, and
        // playReplay could not bring the match to its end.
        ASSERT_TRUE(scene->replayMove);
        playReplay();
        EXPECT_TRUE(scene->called("finishLightningMessage"));
        // The host learns that the match is over from the creator's device, after the replay, and
        // not from the guesser's send.
        EXPECT_TRUE(host.gameOver);
    }
};

TEST_F(CustomGameTest, ChallengeTravelsWithItsPhraseAndHint) {
    createChallenge("GO HOME");
    // Parsing the sent text back checks what the other device will read, not just what this device
    // holds in memory.
    auto* sent = MoveData::moveDataWithJson(host.moves[0].data);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->getGameType(), VantorTypeCustomPhrase);
    ASSERT_NE(sent->getRoundPhrase(), nullptr);
    EXPECT_EQ(sent->getRoundPhrase()->getAnswer()->getString(), "GO HOME");
    EXPECT_EQ(sent->getRoundPhrase()->getUGCHint()->getString(), "A MOVIE");
    // The hint travels both as text and as its catalogue id, so the 7 given to enterCustomPhrase
    // must come out again here.
    EXPECT_EQ(sent->getRoundPhrase()->getCatID(), 7);
    EXPECT_TRUE(scene->called("showUGCSummaryWithType(0)"));
    EXPECT_TRUE(scene->called("createCustomPhraseWithHint(item)"));
    // The catalogue hint is tracked as ugc_phrase_regular, followed by the hint text and the
    // answer; a typed hint is tracked as ugc_phrase_custom instead.
    EXPECT_EQ(tracking().back(),
              "game_actions|click|category|ugc_phrase_regular|A MOVIE|GO HOME|1|1");
}

TEST_F(CustomGameTest, TypedHintAndTheDeleteKey) {
    newMatch();
    open(1);
    gc()->enterCustomPhrase(-5);  // no such hint item: a typed hint
    EXPECT_TRUE(scene->called("createCustomPhraseWithHint(typed)"));
    // Four letters and one delete leave CAT, which is why three revealed characters are expected
    // and CAT is the answer sent at the end.
    for (const char* l : {"C", "A", "T", "S"}) press(l);
    gc()->pressedBackKey();
    EXPECT_EQ(revealed().size(), 3u);
    // From here letter keys go to the hint and no longer to the phrase, so the P must not turn up
    // in the answer CAT.
    gc()->setPlayState(PlayStateTypingCustomHint);
    press("P");
    EXPECT_TRUE(scene->called("addLetterToHint(P)"));
    // The scene double records addLetterToHint but the finished text is set by hand, so the hint
    // sent is PETS although only P was pressed.
    scene->typedHint = "PETS";
    gc()->customEnterKeyPressed();  // finishes the hint only
    EXPECT_EQ(gc()->getPlayState(), PlayStateTypingCustomPhrase);
    EXPECT_TRUE(host.moves.empty());
    // Enter depends on the state: the first press closed the hint and went back to the phrase, and
    // this second one sends the move.
    gc()->customEnterKeyPressed();
    ASSERT_EQ(host.moves.size(), 1u);
    auto* sent = MoveData::moveDataWithJson(host.moves[0].data);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->getRoundPhrase()->getAnswer()->getString(), "CAT");
    EXPECT_EQ(sent->getRoundPhrase()->getUGCHint()->getString(), "PETS");
    // A typed hint has no catalogue item, so the id sent is -1 and not the -5 that was passed in.
    EXPECT_EQ(sent->getRoundPhrase()->getCatID(), -1);
    EXPECT_EQ(tracking().back(), "game_actions|click|category|ugc_phrase_custom|PETS|CAT|1|1");
}

TEST_F(CustomGameTest, DeleteKeyRemovesWholeCharacters) {
    // The keys are whole UTF-8 characters, and É and Ñ take two bytes each. Removing one byte per
    // delete would turn C A F É into CAF plus a stray lead byte, where the expected result is CAF.
    struct Case {
        std::vector<std::string> keys;
        int deletes;
        std::string left;
    } cases[] = {
        {{"C", "A", "T", "S"}, 1, "CAT"},
        {{"C", "A", "F", "\xC3\x89"}, 1, "CAF"},  // É
        {{"N", "\xC3\x91", "O"}, 2, "N"},         // Ñ
        {{"\xC3\x89", "\xC3\x89"}, 1, "\xC3\x89"},
        {{"A"}, 3, ""},  // deleting past the start is harmless
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // Each case needs its own match, since the check below expects exactly one move on the
        // host.
        newMatch();
        open(1);
        gc()->enterCustomPhrase(7);
        for (const auto& k : c.keys) press(k);
        for (int i = 0; i < c.deletes; ++i) gc()->pressedBackKey();
        EXPECT_EQ(gc()->getTileBoard()->getPhrase()->getAnswer()->getString(), c.left);
        gc()->customEnterKeyPressed();
        // This holds for the last case as well: one letter and three deletes leave an empty
        // phrase, and Enter still sends a move that carries it.
        ASSERT_EQ(host.moves.size(), 1u);
        // The other device reads exactly what is left.
        auto* sent = MoveData::moveDataWithJson(host.moves[0].data);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->getRoundPhrase()->getAnswer()->getString(), c.left);
    }
}

TEST_F(CustomGameTest, PhraseLongerThanTheBoardIsRefused) {
    newMatch();
    open(1);
    gc()->enterCustomPhrase(7);
    // The scene reports that it has no room, so the letter must be refused before it reaches the
    // phrase; otherwise the phrase would hold a letter without a tile.
    scene->boardFull = true;
    press("A");
    EXPECT_EQ(revealed(), "");
    scene->boardFull = false;
    // With room on the scene the byte limit is what stops the typing. B is a single byte, so 100
    // presses end with as many tiles as kMaxPhraseBytes allows bytes.
    for (int i = 0; i < 100; ++i) press("B");
    EXPECT_EQ(gc()->getTileBoard()->tileCount(), MoveData::kMaxPhraseBytes);
}

TEST_F(CustomGameTest, GuesserWhoTypesThePhraseWins) {
    loadSettings({{"vowel_points", 0}});
    createChallenge("BIG BAD WOLF");
    pickLetters({"B", "G", "D", "W", "L"}, {"I", "A"});
    EXPECT_TRUE(scene->called("updateMessageWithLetter(L,true,2)"));
    EXPECT_TRUE(scene->called("scrollInKeyboard(2)"));
    EXPECT_TRUE(scene->called("revealLightningPicks"));
    EXPECT_EQ(revealed(), "BIG BAD W_L_");
    std::vector<std::string> messages;
    for (const auto& call : scene->calls) {
        if (call.rfind("updateMessageWithLetter", 0) == 0) messages.push_back(call);
    }
    // The flag tells whether a vowel is wanted next, and the number counts the picks left of that
    // kind. Consonants count down 4, 3, 2, 1; the fifth, L, flips the flag and starts the vowels
    // at 2, which then go to 1 and 0.
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "updateMessageWithLetter(B,false,4)", "updateMessageWithLetter(G,false,3)",
                  "updateMessageWithLetter(D,false,2)", "updateMessageWithLetter(W,false,1)",
                  "updateMessageWithLetter(L,true,2)", "updateMessageWithLetter(I,true,1)",
                  "updateMessageWithLetter(A,true,0)"}));
    // Each pick is counted for tracking as a consonant or a vowel.
    const std::vector<std::string> tracked = tracking();
    // Only the prefix is compared, because the letter that follows differs from pick to pick; the
    // five matches stand for B, G, D, W and L.
    EXPECT_EQ(std::count_if(tracked.begin(), tracked.end(),
                            [](const std::string& t) {
                                return t.rfind("game_actions|click|consonants|round_1|custom_game|",
                                               0) == 0;
                            }),
              5);
    EXPECT_TRUE(std::find(tracked.begin(), tracked.end(),
                          "game_actions|click|vowels|round_1|custom_game|A|1|") != tracked.end());
    EXPECT_EQ(gc()->getPlayState(), PlayStateSolving);  // the solve opened
    EXPECT_TRUE(host.me().purchases.empty());           // the quick round's vowels are free
    EXPECT_EQ(host.me().coins, 1000);
    // The solve fills open tiles only, so OF completes BIG BAD WOLF without retyping the letters
    // already shown.
    typeSolve("OF");
    gc()->sendSolveAttempt();
    // Move one is the challenge and move two the guess. The match stays open after the guess until
    // the creator has watched it.
    ASSERT_EQ(host.moves.size(), 2u);
    EXPECT_FALSE(host.gameOver);
    creatorCloses();
    EXPECT_EQ(host.result, MatchHost::Result::GameOver);
    EXPECT_EQ(host.winner, 2);
}

TEST_F(CustomGameTest, WaitingAndEndedChallengesShowTheirSummaries) {
    loadSettings({{"vowel_points", 0}});
    createChallenge("TOO");
    open(1);  // the creator waits for the guess
    EXPECT_TRUE(scene->called("showUGCSummaryWithType(7)"));
    // T and O uncover all of TOO, so this guess goes out without a typed solve and the creator can
    // close the match right away.
    pickLetters({"T", "B", "C", "D", "F"}, {"O", "E"});
    creatorCloses();
    // The same player who guessed now gets summary 8, for an ended match, where the first opening
    // showed summary 1.
    open(2);
    EXPECT_TRUE(scene->called("showUGCSummaryWithType(8)"));
}

TEST_F(CustomGameTest, GuesserWhoMissesLoses) {
    loadSettings({{"vowel_points", 0}});
    createChallenge("BIG BAD WOLF");
    pickLetters({"B", "G", "D", "W", "L"}, {"I", "A"});
    // U goes into the open O tile and F into its own, giving WULF: the attempt is complete but
    // wrong.
    typeSolve("UF");
    gc()->sendSolveAttempt();
    EXPECT_TRUE(scene->called("displayAnswerAndSend"));
    // A failed solve is sent like a correct one. The creator's device needs the move to replay the
    // miss and to name player 1 the winner.
    ASSERT_EQ(host.moves.size(), 2u);
    creatorCloses();
    EXPECT_EQ(host.winner, 1);
}

TEST_F(CustomGameTest, GuesserWhoLeftMidSolveStartsTheQuickRoundAfresh) {
    loadSettings({{"vowel_points", 0}});
    createChallenge("BIG BAD WOLF");
    pickLetters({"B", "G", "D", "W", "L"}, {"I", "A"});
    typeSolve("U");
    // At this point seven picks and a half-typed solve are stored. They must not be added to the
    // new round when the match is opened again.
    gc()->applicationDidEnterBackground();  // the turn in progress is saved
    pickLetters({"B", "G", "D", "W", "L"}, {"I", "A"});
    typeSolve("OF");
    gc()->sendSolveAttempt();
    ASSERT_EQ(host.moves.size(), 2u);
    auto* sent = MoveData::moveDataWithJson(host.moves[1].data);
    ASSERT_NE(sent, nullptr);
    // The abandoned U is gone: a leftover would show as UOF here, and as fourteen guesses instead
    // of seven in the next check.
    EXPECT_EQ(sent->getSolveAttempt(), "OF");
    EXPECT_EQ(sent->getGuesses()->count(), 7u);
    creatorCloses();
    EXPECT_EQ(host.winner, 2);
}

TEST_F(CustomGameTest, PicksThatRevealEverythingWinWithoutTyping) {
    loadSettings({{"vowel_points", 0}});
    createChallenge("TOO");
    pickLetters({"T", "B", "C", "D", "F"}, {"O", "E"});
    // With T and O both picked, no tile of TOO is open, so the solve is skipped and the move goes
    // out without sendSolveAttempt.
    EXPECT_NE(gc()->getPlayState(), PlayStateSolving);
    ASSERT_EQ(host.moves.size(), 2u);
    auto* sent = MoveData::moveDataWithJson(host.moves[1].data);
    ASSERT_NE(sent, nullptr);
    EXPECT_TRUE(sent->getEndsRound());
    // The E picked after the phrase was already complete still counts: the quick round takes its
    // full five consonants and two vowels.
    EXPECT_EQ(sent->getGuesses()->count(), 7u);
    creatorCloses();
    EXPECT_EQ(host.winner, 2);
}

TEST_F(CustomGameTest, BadChallengeTextsDoNotBreakTheRebuild) {
    // These are texts a well-behaved device would not produce: one far too long, one with an
    // emoji, digits, symbols and UTF-8 sequences cut off in both answer and hint, and one made of
    // blanks with an empty hint.
    struct Case {
        std::string answer;
        std::string hint;
    } cases[] = {{[] {  // 10,000 bytes; the 80 the board keeps fill its four rows
                      std::string a;
                      for (int i = 0; i < 5000; ++i) a += "\xC3\x89";
                      return a;
                  }(),
                  std::string(10000, 'H')},
                 {"\xF0\x9F\x98\x80 42 #?! \xC3\x89T\xC3", "\xE2\x82\xAC\xE2"},
                 {"   ", ""}};
    for (const auto& c : cases) {
        newMatch();
        MoveText m;
        m.userID = "1";
        m.gameType = 1;
        m.phrase = c.answer;
        m.guesses = {{"", -1, 4}};
        std::string json = m.json();
        // The hint is spliced into the finished JSON as raw bytes. The 13 is the length of the
        // empty field being replaced: 10 characters for the quoted name, 1 for the colon and 2 for
        // the empty quotes.
        json.replace(json.find("\"ugc_hint\":\"\""), 13, "\"ugc_hint\":\"" + c.hint + "\"");
        host.addMoveText(json, 1);
        // addMoveText puts player 1's move on the host directly, with no creator device involved,
        // so the turn is handed to player 2 by hand.
        host.turn = 2;
        open(2);
        ASSERT_NE(gc()->getTileBoard(), nullptr);
        EXPECT_LE(gc()->getTileBoard()->tileCount(), MoveData::kMaxPhraseBytes);
        scene->endReplay();
        EXPECT_TRUE(scene->called("startLightningRound"));
        // The quick round and the solve play on that board to the end.
        for (const char* l : {"T", "H", "\xC3\x89", "#", "B"}) press(l);
        gc()->setPlayState(PlayStateBuyingVowel);
        for (const char* l : {"A", "\xC3\xA9"}) pressVowel(l);
        // Whether a solve opens depends on what the picks left uncovered, which differs between
        // the three texts; when it does not open, the move must already have been sent.
        if (gc()->getPlayState() == PlayStateSolving) {
            for (const char* l : {"\xC3\x89", "T", "Z"}) press(l);
            gc()->sendSolveAttempt();
        }
        // Either way there must be exactly two moves, the challenge and one guess, or
        // creatorCloses would have nothing to replay.
        ASSERT_EQ(host.moves.size(), 2u);
        creatorCloses();
    }
}

// The limit here is the rows of the board and not the bytes. Forty times "A " is 80 bytes, which
// the board would keep, but the words need more rows than it has. Five ten-letter words are only
// 54 bytes and are refused too, while four of them fit.
TEST_F(CustomGameTest, PeerPhraseTheBoardCannotHoldIsRefused) {
    struct Case {
        const char* name;
        std::string answer;
        bool refused;
    } cases[] = {
        {"forty one-letter words",
         [] {
             std::string a;
             for (int i = 0; i < 40; ++i) a += "A ";
             return a;
         }(),
         true},
        {"a long run of letters", std::string(10000, 'A'), true},
        {"five ten-letter words", "ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ", true},
        {"four ten-letter words", "ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newMatch();
        MoveText m;
        m.userID = "1";
        m.gameType = 1;
        m.phrase = c.answer;
        m.guesses = {{"", -1, 4}};
        host.addMoveText(m.json(), 1);
        host.turn = 2;
        // The capture has to exist before open(2), since the refusal is logged while the match
        // loads. It lives for one case, so a refusal from an earlier case cannot satisfy this one.
        stage::LogCapture logs;
        open(2);
        EXPECT_EQ(logs.containsSubstring("its custom phrase needs"), c.refused);
        // The log line and the summary exclude each other: a phrase is either refused with a
        // message or offered to the guesser.
        EXPECT_EQ(scene->called("showUGCSummaryWithType(1)"), !c.refused);
        if (c.refused) {
            // As any unreadable move: nothing of it is built or offered.
            EXPECT_EQ(gc()->getTileBoard(), nullptr);
            // The move said game type 1, so the regular type shows that not even the type was
            // taken over from the refused move.
            EXPECT_EQ(gc()->getGameType(), VantorTypeRegular);
        }
    }
}

TEST_F(CustomGameTest, HintAndSwapPurchases) {
    open(1);
    // 30 coins cover the hint at 25 and leave 5, too few for the own hint at 40.
    host.me().coins = 30;
    EXPECT_TRUE(gc()->buyUGCHint("com.orvane.tovi.ugc.hint7"));
    EXPECT_FALSE(gc()->buyCustomUGCHint());  // 40 > 5 left
    // 100 coins pay for the own hint at 40, and the remaining 60 cover the swap at 35.
    host.me().coins = 100;
    EXPECT_TRUE(gc()->buyCustomUGCHint());
    EXPECT_TRUE(gc()->shuffleCustomCategory());
    // The refused attempt must leave no trace, so customHint appears once although it was tried
    // twice.
    EXPECT_EQ(host.me().purchases, (std::vector<std::string>{"hint:com.orvane.tovi.ugc.hint7",
                                                             "customHint", "customShuffle"}));
    MoveData* move = gc()->getCurrentMoveData();
    // Three purchases leave two entries in the move: the catalogue hint's id 7 and a -1, which is
    // not a catalogue id.
    ASSERT_EQ(move->getCategoryBought()->count(), 2u);
    stage::Integer* bought = move->getCategoryBought()->at<stage::Integer>(0);
    stage::Integer* shuffled = move->getCategoryBought()->at<stage::Integer>(1);
    ASSERT_NE(bought, nullptr);
    ASSERT_NE(shuffled, nullptr);
    EXPECT_EQ(bought->getValue(), 7);
    EXPECT_EQ(shuffled->getValue(), -1);
    EXPECT_EQ(move->getUGCShuffleCount(), 1);
}

TEST_F(CustomGameTest, PurchasesCheckTheBalanceFirst) {
    open(1);
    // 10 coins are below the shuffle's 15 as well as the cup's 300, so each call has to refuse
    // before it touches the host or the move's shuffle count.
    host.me().coins = 10;
    EXPECT_FALSE(gc()->shuffleCategory());
    EXPECT_FALSE(gc()->buyPrizeItem("com.orvane.tovi.prizes.cup"));
    EXPECT_FALSE(gc()->hasEnoughForPrizeItem("com.orvane.tovi.prizes.cup"));
    EXPECT_TRUE(host.me().purchases.empty());
    EXPECT_EQ(gc()->getCurrentMoveData()->getShuffleCount(), 0);
    host.me().coins = 1000;
    // 1000 coins leave 985 after the shuffle, still enough for the cup at 300.
    EXPECT_TRUE(gc()->shuffleCategory());
    EXPECT_TRUE(gc()->buyPrizeItem("com.orvane.tovi.prizes.cup"));
    EXPECT_EQ(gc()->getCurrentMoveData()->getShuffleCount(), 1);
    EXPECT_EQ(host.me().purchases,
              (std::vector<std::string>{"shuffle", "prize:com.orvane.tovi.prizes.cup"}));
    // An unknown code is refused for its own sake here: 685 coins are left, so the balance is not
    // the reason.
    EXPECT_FALSE(gc()->buyPrizeItem("no.such.item"));
}

TEST_F(CustomGameTest, OnlyAPurchaseThatGoesThroughTellsTheCoinBar) {
    struct Case {
        const char* name;
        std::function<bool()> buy;
    } cases[] = {
        {"buyUGCHint", [this] { return gc()->buyUGCHint("com.orvane.tovi.ugc.hint7"); }},
        {"buyCustomUGCHint", [this] { return gc()->buyCustomUGCHint(); }},
        {"shuffleCustomCategory", [this] { return gc()->shuffleCustomCategory(); }},
        {"shuffleCategory", [this] { return gc()->shuffleCategory(); }},
        {"buyPrizeItem", [this] { return gc()->buyPrizeItem("com.orvane.tovi.prizes.cup"); }},
    };
    open(1);
    // The string serves only as the observer's identity, the key by which the notification is
    // registered and later removed.
    stage::RefPtr<stage::Ref> observer(stage::String::create("coin bar"));
    int posts = 0;
    stage::NotificationCenter::sharedNotificationCenter()->addObserver(
        observer.get(), playernotifications::kCoins, [&posts](stage::Ref*) { ++posts; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One coin is below the cheapest price, the shuffle's 15, and 1000 is above the dearest,
        // the cup's 300, so the same two amounts fit the whole table.
        host.me().coins = 1;
        posts = 0;
        EXPECT_FALSE(c.buy());
        EXPECT_EQ(posts, 0);
        host.me().coins = 1000;
        EXPECT_TRUE(c.buy());
        EXPECT_EQ(posts, 1);
    }
    // The callback refers to the local posts counter. Left registered, it would write to a dead
    // variable when a later test posts a coin change.
    stage::NotificationCenter::sharedNotificationCenter()->removeAllObservers(observer.get());
    // One purchase per table row: the five refused attempts must not have reached the host.
    EXPECT_EQ(host.me().purchases.size(), 5u);
}

TEST_F(CustomGameTest, OpeningTheStoreFromTheCurrencyBar) {
    open(1);
    // Opening the match makes calls of its own; clearing them lets front() below mean the first
    // event that openIAPStore fires.
    host.clearCalls();
    gc()->openIAPStore();
    EXPECT_TRUE(gc()->getIsBackButtonArrow());
    EXPECT_EQ(events().front(), "fireEvent(iapStoreView,true)");
    ASSERT_FALSE(tracking().empty());
    // The source currency_bar separates this way into the store from insufficient_coins, which the
    // next test expects.
    EXPECT_EQ(tracking().back(), "game_actions|view|store||iapmenu|currency_bar|1|");
}

TEST_F(CustomGameTest, OutOfCoinsOpensTheStoreAfterTheDialogCloses) {
    open(1);
    // Both starting states are needed, because the game must remember whether the back button was
    // an arrow before the store turned it into one.
    for (bool wasArrow : {false, true}) {
        SCOPED_TRACE(wasArrow);
        gc()->updateBackButtonToArrow(wasArrow);
        host.clearCalls();
        gc()->tryJumpingToIAP();
        EXPECT_EQ(gc()->getButtonWasArrow(), wasArrow);
        EXPECT_TRUE(gc()->getIsBackButtonArrow());
        ASSERT_FALSE(tracking().empty());
        EXPECT_EQ(tracking().back(), "game_actions|view|store||iapmenu|insufficient_coins|1|");
        // Reads events() anew on every call, so the same check can run before and after the delay
        // has passed.
        auto storeOpened = [&] {
            const std::vector<std::string> seen = events();
            return std::find(seen.begin(), seen.end(), "fireEvent(iapStoreView,true)") !=
                   seen.end();
        };
        // The store waits for the dialog to close: it must still be shut after 0.1 s and open by
        // 0.25 s, so the delay lies between the two.
        RecordingScene::advance(0.1f);
        EXPECT_FALSE(storeOpened());
        RecordingScene::advance(0.15f);
        EXPECT_TRUE(storeOpened());
        // The store covers the game and holds its actions: back to the game.
        SceneController::sharedController()->popPrizesScene();
        // A short step lets the scene change take hold before the next pass starts.
        RecordingScene::advance(0.02f);
    }
}

// A store catalogue that lacks the items (the fixture's host serves none of
// them): nothing can be priced or bought.
using EmptyStoreTest = ControllerFixture;

TEST_F(EmptyStoreTest, ItemsMissingFromTheCatalogueAreRefusedAndLogged) {
    struct Case {
        const char* name;
        std::function<bool()> buy;
    } cases[] = {
        {"buyUGCHint", [this] { return gc()->buyUGCHint("com.orvane.tovi.ugc.hint7"); }},
        {"buyCustomUGCHint", [this] { return gc()->buyCustomUGCHint(); }},
        {"shuffleCustomCategory", [this] { return gc()->shuffleCustomCategory(); }},
        {"shuffleCategory", [this] { return gc()->shuffleCategory(); }},
        {"hasEnoughForPrizeItem", [this] { return gc()->hasEnoughForPrizeItem("prize.cup"); }},
        {"buyPrizeItem", [this] { return gc()->buyPrizeItem("prize.cup"); }},
        {"buyCategoryItem", [this] { return gc()->buyCategoryItem("pack.three"); }},
    };
    open(1);
    // Ample coins rule out a low balance, so a refusal can only come from the missing item.
    host.me().coins = 1000000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each row makes every method log its own message.
        stage::LogCapture logs;
        EXPECT_FALSE(c.buy());
        EXPECT_TRUE(logs.containsSubstring("no store item"));
    }
    EXPECT_TRUE(host.me().purchases.empty());
    // A refusal must also leave the current move alone, or the next send would report purchases
    // and shuffles that never happened.
    MoveData* move = gc()->getCurrentMoveData();
    EXPECT_EQ(move->getCategoryBought()->count(), 0u);
    EXPECT_EQ(move->getShuffleCount(), 0);
    EXPECT_EQ(move->getUGCShuffleCount(), 0);
    EXPECT_EQ(host.me().coins, 1000000);
}

// Three category goods, 11 to 13, with packages and mastery data on top. The gaps are deliberate
// inputs for the tests: pack.bad names a code that does not exist, and category 13 has no mastery
// entry.
class StoreTest : public ControllerFixture {
protected:
    void serveCatalogues() override {
        for (int id : {11, 12, 13}) {
            HostCategoryGood good;
            good.code = "cat." + std::to_string(id);
            good.name = "Category " + std::to_string(id);
            good.categoryID = id;
            host.categoryGoods->push_back(good);
        }
        host.categoryItems = {{"pack.three", "Three", "", 100, {"cat.11", "cat.12", "cat.13"}},
                              {"pack.bad", "Bad", "", 10, {"cat.11", "no.such"}}};
        host.masteryData = R"({"11":{"mastery_xp":0},"12":{"mastery_xp":0}})";
    }
    // Asks the controller for the current move each time, so a check never looks at the list of an
    // earlier move.
    stage::Array* bought() { return gc()->getCurrentMoveData()->getCategoryBought(); }
};

TEST_F(StoreTest, PackageBoughtInTheGameTravelsWithTheMove) {
    open(1);
    // 50 coins are short of the package's 100; the 500 set below cover both packages and the
    // second purchase of pack.three.
    host.me().coins = 50;
    EXPECT_FALSE(gc()->buyCategoryItem("pack.three"));
    EXPECT_TRUE(host.me().purchases.empty());
    EXPECT_EQ(bought()->count(), 0u);
    host.me().coins = 500;
    EXPECT_TRUE(gc()->buyCategoryItem("pack.three"));
    ASSERT_EQ(bought()->count(), 3u);
    // The ids are stored in the order of the package, so index 2 is cat.13.
    stage::Integer* third = bought()->at<stage::Integer>(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getValue(), 13);
    EXPECT_TRUE(gc()->buyCategoryItem("pack.bad"));  // the unknown code is left out
    // pack.bad adds just its one known category, 11. That id is already in the list from
    // pack.three, so duplicates are kept: three entries become four.
    EXPECT_EQ(bought()->count(), 4u);

    // Bought from the store screen, outside the game scene, nothing is recorded.
    SceneController::sharedController()->leaveGameScene();
    // One pass of the main loop carries out the scene change; the assertion after it makes sure
    // that the game scene really has stopped.
    stage::Director::sharedDirector()->mainLoop(0.0f);
    ASSERT_FALSE(SceneController::sharedController()->isGameSceneRunning());
    EXPECT_TRUE(gc()->buyCategoryItem("pack.three"));
    // The purchase itself goes through and reaches the host, as the list below shows; only the
    // record in the move is left out.
    EXPECT_EQ(bought()->count(), 4u);
    EXPECT_EQ(host.me().purchases,
              (std::vector<std::string>{"category:pack.three", "category:pack.bad",
                                        "category:pack.three"}));
}

TEST_F(StoreTest, UnlockingPassesThePrizesOn) {
    open(1);
    stage::Array* prizes = stage::Array::create();
    prizes->addObject(stage::String::create("cup"));
    prizes->addObject(stage::String::create("hat"));
    gc()->unlockCategory("cat.12", prizes);
    // The prize names reach the host joined with commas, in the order of the array.
    EXPECT_EQ(host.me().purchases, std::vector<std::string>{"unlock:cat.12:cup,hat"});
}

TEST_F(StoreTest, OnlyTheFirstPromotionalCategoryAwards) {
    // Only 11 and 12 are promotional. Category 13, which heads the numeric ids below, has no
    // promotion and must be passed over.
    for (int id : {11, 12}) {
        CategoryManager::sharedManager()->getCategory(id)->setPromoDict(
            stage::Dictionary::create());
    }
    open(1);
    stage::Array* ids = stage::Array::create();
    ids->addObject(stage::String::create("12"));  // not an id: skipped
    for (int id : {13, 11, 12}) ids->addObject(stage::Integer::create(id));
    stage::LogCapture logs;
    gc()->tryShowPromoBonus(ids);
    EXPECT_TRUE(logs.containsSubstring("not a number"));
    // The bridge call just logs this line here, so counting the line counts the awards: one for
    // category 11 and none for 12 after it.
    EXPECT_EQ(logs.count("TOVIBridgeCpp::addBonusCoins requires implementation"), 1u);
    EXPECT_EQ(scene->countPrefix("displaySimpleConfirmationLayer"), 1u);
    EXPECT_TRUE(scene->called("displaySimpleConfirmationLayer(WTP!,More coins 0)"));
    ASSERT_TRUE(scene->lastConfirmAction);
    // Runs the dialog's confirm button as the player would: it closes the dialog and tracks the
    // acceptance under the category's name.
    scene->lastConfirmAction();
    EXPECT_TRUE(scene->called("dismissSimpleConfirmationLayer"));
    EXPECT_EQ(tracking().back(),
              "game_actions|click|sponsor_cat|round_1|Category 11|coin_accept|1|");
    // Without the dialog showing there is nothing to confirm.
    EXPECT_FALSE(gc()->confirmPromoBonus(CategoryManager::sharedManager()->getCategory(11)));
}

TEST_F(StoreTest, BonusGoesToTheFirstCategoryThatCanAwardIt) {
    // The ids are offered in the order 13, 11, 12 each time. With no XP in 11 it gets the award;
    // with 5 XP there, or with no mastery entry for it, the award moves on to 12; with XP in both,
    // nobody gets it.
    struct Case {
        const char* mastery;  // XP earned per category; each may earn 0
        std::string awarded;  // "" when none can award
    } cases[] = {
        {R"({"11":{"mastery_xp":0},"12":{"mastery_xp":0}})", "Category 11"},
        {R"({"11":{"mastery_xp":5},"12":{"mastery_xp":0}})", "Category 12"},
        {R"({"12":{"mastery_xp":0}})", "Category 12"},
        {R"({"11":{"mastery_xp":5},"12":{"mastery_xp":9}})", ""},
    };
    for (int id : {11, 12}) {
        CategoryManager::sharedManager()->getCategory(id)->setPromoDict(
            stage::Dictionary::create());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mastery);
        host.masteryData = c.mastery;
        // The mastery data was changed on the host only; the controller has to be reset so that
        // the case is not judged by the XP of the one before.
        MasteryController::sharedManager()->reset(nullptr);
        open(1);
        stage::Array* ids = stage::Array::create();
        for (int id : {13, 11, 12}) ids->addObject(stage::Integer::create(id));
        stage::LogCapture logs;
        gc()->tryShowPromoBonus(ids);
        const std::size_t awards = c.awarded.empty() ? 0u : 1u;
        EXPECT_EQ(logs.count("TOVIBridgeCpp::addBonusCoins requires implementation"), awards);
        EXPECT_EQ(scene->countPrefix("displaySimpleConfirmationLayer"), awards);
        // Without an award no dialog was shown, so there is no confirm action to run and no new
        // tracking line to compare.
        if (!awards) continue;
        ASSERT_TRUE(scene->lastConfirmAction);
        scene->lastConfirmAction();
        EXPECT_EQ(tracking().back(),
                  "game_actions|click|sponsor_cat|round_1|" + c.awarded + "|coin_accept|1|");
    }
}

TEST_F(StoreTest, PromotionalBonusTextFollowsTheInterfaceLanguage) {
    // The lookup goes from the interface language to English and then to the built-in text: de has
    // no entry and shows the English caption, while a promotion without texts shows "More coins
    // 0".
    struct Case {
        const char* language;
        std::map<std::string, std::string> bonusTexts;  // none: no bonus text at all
        std::string shown;
    } cases[] = {
        {"fr", {{"en", "Bonus %d coins"}, {"fr", "Prime de %d pieces"}}, "Prime de 0 pieces"},
        {"en", {{"en", "Bonus %d coins"}, {"fr", "Prime de %d pieces"}}, "Bonus 0 coins"},
        {"de", {{"en", "Bonus %d coins"}, {"fr", "Prime de %d pieces"}}, "Bonus 0 coins"},
        {"fr", {}, "More coins 0"},
        // A caption from the host is filled, never run as a printf format.
        {"fr", {{"fr", "%n%s%s %d"}}, "%n0%s %d"},
    };
    // In the last case the amount replaces the first %s and nothing else: %n, the second %s and %d
    // remain as plain characters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + std::string(" ") + c.shown);
        auto* promo = stage::Dictionary::create();
        if (!c.bonusTexts.empty()) {
            auto* texts = stage::Dictionary::create();
            for (const auto& t : c.bonusTexts)
                texts->setObject(stage::String::create(t.second), t.first);
            promo->setObject(texts, "bonus_text");
        }
        // The promotion is replaced on the same category in each case, before the match is opened
        // and the bonus requested.
        CategoryManager::sharedManager()->getCategory(11)->setPromoDict(promo);
        host.uiLanguage = c.language;
        open(1);
        stage::Array* ids = stage::Array::create();
        ids->addObject(stage::Integer::create(11));
        gc()->tryShowPromoBonus(ids);
        EXPECT_EQ(scene->countPrefix("displaySimpleConfirmationLayer"), 1u);
        EXPECT_TRUE(scene->called("displaySimpleConfirmationLayer(WTP!," + c.shown + ")"))
            << (scene->calls.empty() ? std::string() : scene->calls.back());
    }
}

class TutorialTest : public ControllerFixture {
protected:
    void press(const std::string& letter) { gc()->pressedKey(LetterTile::letterWithValue(letter)); }
};

TEST_F(TutorialTest, PlaysThroughToTheAutomaticSolveWithoutTheHost) {
    // The game id -1 selects the tutorial, whose phrase and category come from the host's texts
    // and not from a move.
    host.gameId = -1;
    host.texts["FTUEPhrase1"] = "GOOD LUCK";
    host.texts["FTUECategory1"] = "WISHES";
    open(1);
    gc()->loadPhraseWithCategoryID(-1);
    EXPECT_EQ(tracking().back(), "ftue|2_FTUE_TapSpin|||||1|");
    spin(300);
    guess("D");
    // GOOD LUCK has one D, so a spin of 300 earns exactly 300. It also fills one tile, leaving G,
    // O, O, L, U, C and K for the solve.
    EXPECT_EQ(roundUser(1), 300);
    gc()->solvePuzzle();
    // Only the letter of the first open tile, G, is accepted. The O is refused too although the
    // phrase contains it, because its turn has not come.
    press("X");  // not the letter of the first open tile
    press("O");
    EXPECT_EQ(gc()->getCurrentMoveData()->getSolveAttempt(), "");
    press("G");
    EXPECT_TRUE(gc()->getTutorialSolveStarted());
    EXPECT_EQ(gc()->getCurrentMoveData()->getSolveAttempt(), "G");
    press("O");  // keys are refused once the solve types itself
    EXPECT_EQ(gc()->getCurrentMoveData()->getSolveAttempt(), "G");

    // The automatic solve waits about a second: nothing new after 0.9 s, the first O by 1.1 s and
    // the next one by 1.6 s.
    RecordingScene::advance(0.9f);
    EXPECT_EQ(gc()->getCurrentMoveData()->getSolveAttempt(), "G");
    RecordingScene::advance(0.2f);
    EXPECT_EQ(gc()->getCurrentMoveData()->getSolveAttempt(), "GO");
    RecordingScene::advance(0.5f);
    EXPECT_EQ(gc()->getCurrentMoveData()->getSolveAttempt(), "GOO");
    RecordingScene::advance(5.0f);
    // The attempt holds open tiles only, so the D guessed earlier and the space are missing from
    // GOOLUCK.
    EXPECT_EQ(gc()->getCurrentMoveData()->getSolveAttempt(), "GOOLUCK");
    gc()->sendSolveAttempt();
    EXPECT_TRUE(scene->called("showCorrectSolve"));
    EXPECT_EQ(gc()->getScoreboard()->getCurrentUserPointTotal(), 300);
    // The tutorial is scored on the device alone: the host is neither asked for move data nor sent
    // a move, even after a correct solve.
    EXPECT_EQ(host.count("sendMove") + host.count("sendDrawMove"), 0u);
    EXPECT_EQ(host.count("getMoveData"), 0u);
    EXPECT_TRUE(host.moves.empty());

    gc()->hideTutorialIntro();
    EXPECT_TRUE(scene->called("removeTutorialIntro"));
    gc()->endTutorial();
    EXPECT_FALSE(gc()->getInTutorial());
    EXPECT_EQ(events().back(), "returnToGameList");
    EXPECT_TRUE(scene->called("reset"));
}

TEST_F(TutorialTest, ASecondTutorialStartsItsSolveAgain) {
    // The second pass opens the tutorial while the first solve is still under way. If the started
    // flag or the typed letter survived, the G would be refused as a key pressed during the
    // automatic solve, or be added to the old attempt.
    host.gameId = -1;
    host.texts["FTUEPhrase1"] = "GO";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        open(1);
        gc()->loadPhraseWithCategoryID(-1);
        gc()->solvePuzzle();
        press("G");  // the player left before the solve finished
        EXPECT_EQ(gc()->getCurrentMoveData()->getSolveAttempt(), "G");
        EXPECT_TRUE(gc()->getTutorialSolveStarted());
    }
}

TEST_F(TutorialTest, LeavingDropsTheTutorialArt) {
    host.gameId = -1;
    open(1);
    stage::ImageData image;
    image.width = 4;
    image.height = 4;
    // Four bytes for each of the 16 pixels, which gives the 64 bytes an RGBA image of this size
    // needs.
    image.rgba.assign(4 * 4 * 4, 255);
    stage::Texture2D* texture =
        stage::TextureCache::sharedTextureCache()->addImageData(image, "atlas_ftue_01.png");
    ASSERT_NE(texture, nullptr);
    // A frame cut from the tutorial texture outside its sheet goes as well.
    stage::SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        stage::SpriteFrame::createWithTexture(texture, stage::Rect(0, 0, 2, 2)), "ftue_extra.png");
    gc()->endTutorial();
    EXPECT_EQ(stage::TextureCache::sharedTextureCache()->textureForKey("atlas_ftue_01.png"),
              nullptr);
    // The frame refers to the texture, so leaving it in the cache would hold on to the art that
    // endTutorial is meant to drop.
    EXPECT_FALSE(
        stage::SpriteFrameCache::sharedSpriteFrameCache()->hasSpriteFrame("ftue_extra.png"));
}

// The player types the first letter and the timer does the rest by pressing keys of the solving
// keyboard, which the recording keyboard notes as squashKey calls.
TEST_F(TutorialTest, AutomaticSolveTypesWithTheSolvingKeys) {
    struct Case {
        std::string phrase;
        std::set<std::string> missingKeys;
        std::string typed;         // the attempt once the timer has run out
        std::string lastSquashed;  // "" when no key was pressed for the player
    } cases[] = {
        {"GO", {}, "GO", "O"},
        // An accented letter is typed with its plain letter's key.
        {"CAF\xC3\x89", {}, "CAFE", "E"},
        // Without a key the solve stops instead of repeating the letter.
        {"GOOD", {"O"}, "G", ""},
    };
    host.gameId = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase);
        host.texts["FTUEPhrase1"] = c.phrase;
        open(1);
        auto* solving = static_cast<RecordingKeyboard*>(scene->getSolvingKeyboardLayer());
        // The keys have to be removed before the solve starts, because the timer looks up the key
        // for each letter as it types.
        solving->missingKeys = c.missingKeys;
        gc()->loadPhraseWithCategoryID(1);
        gc()->solvePuzzle();
        press(c.phrase.substr(0, 1));
        stage::LogCapture logs;
        // Ten seconds are more than these short phrases need, so whatever is missing afterwards
        // was not merely late.
        RecordingScene::advance(10.0f);
        EXPECT_EQ(gc()->getCurrentMoveData()->getSolveAttempt(), c.typed);
        if (c.lastSquashed.empty()) {
            EXPECT_FALSE(scene->calledPrefix("solving.squashKey"));
            // The O of GOOD has no key, so the attempt stays at the player's own G, and the reason
            // is logged.
            EXPECT_TRUE(logs.containsSubstring("no key for O"));
        } else {
            // The player's own first letter is not squashed by the timer: CAFE takes three
            // automatic presses and GO takes one.
            EXPECT_EQ(scene->countPrefix("solving.squashKey"), c.typed.size() - 1);
            EXPECT_TRUE(scene->called("solving.squashKey(" + c.lastSquashed + ")"));
        }
        // Nothing is left scheduled: more time types nothing more.
        RecordingScene::advance(2.0f);
        EXPECT_EQ(gc()->getCurrentMoveData()->getSolveAttempt(), c.typed);
        gc()->endTutorial();
    }
}

}  // namespace
