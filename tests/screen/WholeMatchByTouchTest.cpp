// Two devices play whole matches by touches alone on one shared move list:
// every control is found by its stable name and touched only when it takes
// touches; the wheel lands where its own landing rule puts a fixed flick,
// the wedge chosen through the host's rotation draw. After every move both
// screens show the same round points, totals and tiles, and the controllers'
// scoreboards hold what the screens show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "MatchOnScreen.h"
#include "ScreenFixture.h"
#include "bridge/TOVIBridgeCpp.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "game/LetterRules.h"
#include "game/ProtoSpinnerBlock.h"
#include "game/SpinnerController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "game/WheelBlockData.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"
#include "screen/BonusConfirmNode.h"
#include "screen/BonusLayer.h"
#include "screen/CurrencyLayer.h"
#include "screen/GameControls.h"
#include "screen/GameScene.h"
#include "screen/KeyboardLayer.h"
#include "screen/LockNode.h"
#include "screen/PlayerLayer.h"
#include "screen/RoundSummaryLayer.h"
#include "screen/SelectionLayer.h"
#include "screen/SpinnerLayer.h"
#include "screen/SpinnerTableLayer.h"
#include "screen/SummaryLayer.h"
#include "screen/TileBoardLayer.h"
#include "ui/ReflectionControlButton.h"
#include "ui/StyledLabelTTF.h"

// A named namespace: test_screen may be built as one unit, and the other
// match tests have helpers of the same plain names.
namespace wholematch {

// What one screen says about the match, with the controller's scoreboard
// for the round the header shows beside it.
struct Seen {
    std::string mine, theirs;            // the header's round points
    std::string mineTotal, theirsTotal;  // the header's match totals
    std::vector<std::string> board;
    int round = 0;

    Seen mirrored() const { return {theirs, mine, theirsTotal, mineTotal, board, round}; }
    bool operator==(const Seen& o) const {
        return mine == o.mine && theirs == o.theirs && mineTotal == o.mineTotal &&
               theirsTotal == o.theirsTotal && board == o.board && round == o.round;
    }
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    out << "round " << s.round << " points " << s.mine << ":" << s.theirs << " totals "
        << s.mineTotal << ":" << s.theirsTotal << " board";
    for (const std::string& row : s.board) out << " |" << row;
    return out;
}

Seen seenOn(GameScene* scene) {
    Seen s;
    PlayerLayer* header = scene->getPlayerLayer();
    s.mine = header->getCurrentPlayerPointsLabel()->getString();
    s.theirs = header->getOpponentPointsLabel()->getString();
    s.mineTotal = header->getPlayerTotalLabel()->getString();
    s.theirsTotal = header->getOpponentTotalLabel()->getString();
    s.round = header->getRoundNumber();
    if (scene->getBoardLayer()) s.board = boardPicture(scene->getBoardLayer());
    return s;
}

// The header's numbers as this device's scoreboard holds them.
Seen heldBy(const Seen& shown) {
    Seen s = shown;
    Scoreboard* board = gc()->getScoreboard();
    Roundscore* round = board->getRoundscoreForRoundNumber(shown.round);
    if (!round) return s;
    auto text = [](long long n) { return TOVIBridgeCpp::formatNumberWithCommas(n); };
    s.mine = text(round->getCurrentUserPoints());
    s.theirs = text(round->getOpponentPoints());
    // The header's totals are its rows added up: the banked rounds and the
    // one being played.
    long long mine = 0, theirs = 0;
    for (unsigned r = 1; r <= gc()->getCurrentRound(); ++r) {
        if (Roundscore* score = board->getRoundscoreForRoundNumber(static_cast<int>(r))) {
            mine += score->getCurrentUserPoints();
            theirs += score->getOpponentPoints();
        }
    }
    s.mineTotal = text(mine);
    s.theirsTotal = text(theirs);
    return s;
}

// A summary's round table: the points of the rounds decided so far and
// the totals, this user's first. (The round being started shows 0 or "-"
// as the device has moved on to it or not.)
struct Panel {
    std::vector<std::string> mine, theirs;
    std::string mineTotal, theirsTotal;

    Panel mirrored() const { return {theirs, mine, theirsTotal, mineTotal}; }
    bool operator==(const Panel& o) const {
        return mine == o.mine && theirs == o.theirs && mineTotal == o.mineTotal &&
               theirsTotal == o.theirsTotal;
    }
};

std::ostream& operator<<(std::ostream& out, const Panel& p) {
    for (std::size_t i = 0; i < p.mine.size(); ++i)
        out << "[" << p.mine[i] << ":" << (i < p.theirs.size() ? p.theirs[i] : "") << "] ";
    return out << "totals " << p.mineTotal << ":" << p.theirsTotal;
}

int decidedRounds() {
    int n = 0;
    for (int r = 1; r <= 3; ++r) {
        Roundscore* score = gc()->getScoreboard()->getRoundscoreForRoundNumber(r);
        n += score && score->getWinner() != RoundWinnerNone;
    }
    return n;
}

Panel panelOn(GameScene* scene, int rounds) {
    Panel p;
    SummaryLayer* summary = scene->getSummaryLayer();
    if (!summary) return p;
    RoundSummaryLayer* table = summary->getRoundSummaryLayer();
    for (int r = 0; r < rounds; ++r) {
        const auto i = static_cast<std::size_t>(r);
        p.mine.push_back(table->getCurrentPlayerRoundPoint()->at<StyledLabelTTF>(i)->getString());
        p.theirs.push_back(table->getOpponentRoundPoint()->at<StyledLabelTTF>(i)->getString());
    }
    p.mineTotal = table->getCurrentPlayerTotalLabel()->getString();
    p.theirsTotal = table->getOpponentTotalLabel()->getString();
    return p;
}

// The table as this device's scoreboard holds it, once the summary's
// counters have run: the rounds awarded and the banked totals.
Panel panelHeld(int rounds) {
    Panel p;
    Scoreboard* board = gc()->getScoreboard();
    auto text = [](long long n) { return TOVIBridgeCpp::formatNumberWithCommas(n); };
    for (int r = 1; r <= rounds; ++r) {
        Roundscore* score = board->getRoundscoreForRoundNumber(r);
        p.mine.push_back(text(score->getCurrentUserPoints()));
        p.theirs.push_back(text(score->getOpponentPoints()));
    }
    p.mineTotal = text(board->getCurrentUserPointTotal());
    p.theirsTotal = text(board->getOpponentPointTotal());
    return p;
}

std::vector<GuessType> guessTypes(const std::string& moveText) {
    std::vector<GuessType> out;
    stage::RefPtr<MoveData> move(MoveData::moveDataWithJson(moveText));
    if (!move) return out;
    for (stage::Ref* item : *move->getGuesses()) {
        if (auto* guess = dynamic_cast<GuessData*>(item)) out.push_back(guess->getGuessType());
    }
    return out;
}

bool contains(const std::vector<GuessType>& types, GuessType t) {
    for (GuessType x : types) {
        if (x == t) return true;
    }
    return false;
}

// The flick every spin uses: fourteen fast frames upwards, then the finger
// up. The engine's time is stepped, so the strip always travels as far.
void flickStrip(ScreenDriver& screen, SpinnerTableLayer* strip) {
    const int finger = screen.press(screen.worldCentre(strip));
    for (int i = 0; i < 14; ++i) screen.moveBy(finger, stage::Point(0, -2600 / 60.0f));
    screen.release(finger);
}

// The row, counted from the wheel's first, that flick lands on, measured
// once on a game of its own: the row at rest under the window's centre
// plus the rows travelled (negative: the row numbers count down). The
// wheel's rows are all as high and the strip starts each spin at rest on
// the same row, so every spin of that flick lands this far on.
int flickLanding() {
    static const int travel = [] {
        GameOnScreen game;
        game.useBoard("BIG BAD WOLF");
        gc()->setCurrentRound(1);
        game.scene->scrollInSelection();
        game.screen->advanceSeconds(0.6f);
        game.screen->tap(game.scene->getSelectionLayer()->getSpinButton());
        auto* wheel = dynamic_cast<SpinnerLayer*>(game.scene->getChildByTag(GameScene::kWheelTag));
        if (!wheel) return 0;
        SpinnerTableLayer* strip = wheel->getStrip();
        game.screen->advanceUntil([&] { return !strip->getLockTouch(); }, 60);
        const int rows = static_cast<int>(strip->getNumBlocks());
        const int from = strip->landedRow();
        const float y = strip->getPositionY();
        flickStrip(*game.screen, strip);
        game.screen->advanceUntil([&] { return strip->getIsFinishSpinning(); }, 60 * 60);
        const int to = strip->landedRow();
        // The travel in whole rows is the one within a row of the distance
        // that ends on the landed row.
        const int about = static_cast<int>(
            std::lround((strip->getPositionY() - y) / DisplaySettings::SpinnerBlockHeight));
        for (int d = about - 1; d <= about + 1; ++d) {
            if (((from + d) % rows + rows) % rows == to) return from + d;
        }
        return 0;
    }();
    return travel;
}

using Rows = std::vector<int>;

// The rows the wheel would show now, unturned: a wheel built off screen
// with a rotation draw of 0.
Rows wheelRowsNow(MatchHost& host) {
    host.randomValues = {0};
    stage::RefPtr<SpinnerLayer> probe(SpinnerLayer::node());
    host.randomValues.clear();
    Rows rows;
    if (!probe) return rows;
    for (stage::Ref* r : *probe->getTableController()->getWheelBlocks()) {
        ProtoSpinnerBlock* block = static_cast<WheelBlockData*>(r)->getSpinnerBlock();
        rows.push_back(block ? block->getValue() : kWheelNone);
    }
    return rows;
}

// The wedges a spin can be aimed at.
enum class Wedge { Points, Bankrupt, LoseTurn };

bool isWedge(int value, Wedge w) {
    switch (w) {
        case Wedge::Points:
            return value > 0;
        case Wedge::Bankrupt:
            return value == kWheelBankrupt;
        case Wedge::LoseTurn:
            return value == kWheelLoseTurn;
    }
    return false;
}

// One device of the match: the screen it shows and the player's touches.
struct Player {
    MatchOnScreen& match;
    // Seconds the finger waits after a plain tap; below zero it waits for
    // the screen to settle instead.
    float touchGap = -1;

    GameScene* scene() const { return match.scene; }
    ScreenDriver& screen() const { return *match.screen; }

    stage::Node* control(const std::string& name) const { return findGameControl(scene(), name); }
    bool takesTouches(const std::string& name) const {
        stage::Node* node = control(name);
        if (!node || !screen().isShown(node) || !gameControlTakesTouches(scene(), node))
            return false;
        // A finger waits for a dialog popping in to settle.
        for (stage::Node* n = node; n; n = n->getParent()) {
            if (n->numberOfRunningActions() > 0 && (n->getScaleX() != 1 || n->getScaleY() != 1))
                return false;
        }
        return true;
    }
    // A control a tap on its centre reaches: inside the window (a keyboard
    // parked below it still has its keys), and not under the currency bar's
    // store button (a key sliding past it; the tap would open the store,
    // which this player does not play).
    bool reachable(const std::string& name) const {
        if (!takesTouches(name)) return false;
        const stage::Point at = screen().worldCentre(control(name));
        const stage::Size win = screen().winSize();
        if (at.x < 0 || at.y < 0 || at.x > win.width || at.y > win.height) return false;
        CurrencyLayer* bar = scene()->getCurrencyLayer();
        stage::ControlButton* store = bar ? bar->getPurchaseButton() : nullptr;
        return !(store && screen().isShown(store) && gameControlTakesTouches(store) &&
                 screen().worldBox(store).containsPoint(at));
    }
    bool waitFor(const std::function<bool()>& done, float seconds) {
        return screen().advanceUntil(done, static_cast<int>(seconds * 60));
    }
    bool waitForState(PlayState state, float seconds) {
        return waitFor([&] { return gc()->getPlayState() == state; }, seconds);
    }
    // This player's finger waits for what a touch started to play out: the
    // scene's delayed steps done and the action bar and keyboard at rest.
    // (Touching sooner races those steps; see the slide tests.)
    void settle() {
        waitFor(
            [&] {
                GameScene* s = scene();
                return s->numberOfRunningActions() == 0 &&
                       s->getKeyboardNode()->numberOfRunningActions() == 0 &&
                       (!s->getSelectionLayer() ||
                        s->getSelectionLayer()->numberOfRunningActions() == 0);
            },
            10);
    }
    bool waitForControl(const std::string& name, float seconds) {
        return waitFor([&] { return takesTouches(name); }, seconds);
    }
    // A tap on the named control once it takes touches.
    void touch(const std::string& name, float within = 3) {
        ASSERT_TRUE(waitForControl(name, within)) << name << " never takes a touch";
        screen().tap(screen().worldCentre(control(name)));
    }

    // --- what the board asks for ---
    bool hidden(const std::string& letter) const {
        TileBoard* board = gc()->getTileBoard();
        for (std::size_t i = 0; i < board->tileCount(); ++i) {
            TilePiece* t = board->tileAt(i);
            if (!t->getIsDisplayed() && LetterRules::matches(letter, t->getLetter())) return true;
        }
        return false;
    }
    std::string consonant(bool onBoard) const {
        TileBoard* board = gc()->getTileBoard();
        for (const std::string& c : LetterRules::consonants()) {
            if (board->isLetterUsed(c)) continue;
            bool present = false;
            for (std::size_t i = 0; i < board->tileCount(); ++i)
                present = present || LetterRules::matches(c, board->tileAt(i)->getLetter());
            if (onBoard ? hidden(c) : !present) return c;
        }
        return std::string();
    }
    std::string hiddenVowel() const {
        for (const char* v : {"A", "E", "I", "O", "U"}) {
            if (hidden(v)) return v;
        }
        return std::string();
    }
    int hiddenLetters() const {
        TileBoard* board = gc()->getTileBoard();
        int n = 0;
        for (std::size_t i = 0; i < board->tileCount(); ++i) {
            TilePiece* t = board->tileAt(i);
            n += t->getIsPlayable() && !t->getIsDisplayed();
        }
        return n;
    }
    bool spinsLeft() const { return gc()->getTimesSpin() < gc()->getMaxSpins(); }

    // --- a turn's touches ---
    void chooseCategory(int n) {
        ASSERT_NE(scene()->getCategoryLayer(), nullptr) << "the round asks for its category";
        screen().advance(30);
        touch("category_menu.category_" + std::to_string(n));
        ASSERT_TRUE(waitForState(PlayStateChoosingAction, 3)) << "the action bar after the menu";
    }

    // Spin aimed at a wedge: the rotation draw is chosen so that the flick
    // lands on one of its rows. True when the wheel gave points to guess with.
    bool spin(Wedge wedge) {
        const Rows rows = wheelRowsNow(match.host);
        const int n = static_cast<int>(rows.size());
        EXPECT_GT(n, 0) << "a wheel to spin";
        if (n == 0) return false;
        const int landing = flickLanding();
        int rotation = -1;
        for (int r = 0; r < n && rotation < 0; ++r) {
            if (isWedge(rows[static_cast<std::size_t>(((landing + r) % n + n) % n)], wedge))
                rotation = r;
        }
        EXPECT_GE(rotation, 0) << "the wheel has the wedge";
        if (rotation < 0) return false;
        match.host.randomValues = {static_cast<std::uint32_t>(rotation)};
        [&] { touch("action_bar.spin"); }();
        if (::testing::Test::HasFatalFailure()) return false;
        [&] { touch("wheel.strip", 2); }();
        if (::testing::Test::HasFatalFailure()) return false;
        flickStrip(screen(), static_cast<SpinnerTableLayer*>(control("wheel.strip")));
        EXPECT_TRUE(waitFor(
            [&] {
                const PlayState s = gc()->getPlayState();
                return s == PlayStateGuessingConsonant ||
                       (s == PlayStateChoosingAction && !control("wheel.strip"));
            },
            60))
            << "the spin ends";
        EXPECT_TRUE(isWedge(gc()->getLastValue(), wedge))
            << "landed on " << gc()->getLastValue() << ", aimed elsewhere";
        return gc()->getPlayState() == PlayStateGuessingConsonant;
    }

    // The key of a letter; the turn goes on unless the move went out.
    void key(const std::string& letter) {
        const std::size_t sent = match.host.moves.size();
        screen().advanceSeconds(0.5f);
        touch("keyboard.key_" + letter);
        ASSERT_TRUE(waitFor(
            [&] {
                return gc()->getPlayState() == PlayStateChoosingAction ||
                       match.host.moves.size() > sent;
            },
            8))
            << "after " << letter << ": play state " << gc()->getPlayState();
    }

    void buyVowel() {
        const std::string v = hiddenVowel();
        ASSERT_FALSE(v.empty()) << "a vowel left to buy";
        touch("action_bar.buy_vowel");
        screen().advanceSeconds(0.6f);
        key(v);
    }

    // A power-up from the keyboard's key while guessing: Educate, Use. One
    // letter turns for nothing and the spin is kept for a consonant.
    void educate() {
        ASSERT_EQ(gc()->getPlayState(), PlayStateGuessingConsonant);
        screen().advanceSeconds(0.5f);
        touch("keyboard.power_up");
        touch("power_up_picker.educate");
        touch("power_up_picker.use");
        ASSERT_TRUE(waitForState(PlayStateEducateChoosing, 1)) << "Educate picks its letter";
        ASSERT_TRUE(waitForState(PlayStateGuessingConsonant, 8)) << "back to guessing";
    }

    // End sends the move; "their turn" pops up.
    void endTurn() {
        const std::size_t before = match.host.moves.size();
        touch("action_bar.pass");
        ASSERT_EQ(match.host.moves.size(), before + 1) << "the move joins the shared list";
        screen().advanceSeconds(3);
    }

    // Vowels first, then the consonants left, one spin each, until the
    // spins are used up or a letter revealed the last tile and the move
    // went out. True when the round was won.
    bool revealUpToTheLast() {
        const std::size_t before = match.host.moves.size();
        auto sent = [&] { return match.host.moves.size() > before; };
        while (spinsLeft() && !sent() && !::testing::Test::HasFatalFailure()) {
            if (!hiddenVowel().empty() && !consonant(true).empty()) {
                buyVowel();
            } else if (spin(Wedge::Points)) {
                const std::string c = consonant(true);
                key(c.empty() ? hiddenVowel() : c);
            }
        }
        return sent();
    }

    // The solving slider, the answer's keys, Submit.
    void solveByTyping() {
        ASSERT_TRUE(waitForControl("action_bar.solve_knob", 3));
        const int finger = screen().press(screen().worldCentre(control("action_bar.solve_knob")));
        for (int i = 0; i < 10; ++i) screen().moveBy(finger, stage::Point(17.2f, 0));
        screen().release(finger);
        ASSERT_TRUE(waitForState(PlayStateSolving, 1)) << "the slider opens the solving keys";
        TileBoard* board = gc()->getTileBoard();
        for (std::size_t i = 0; i < board->tileCount(); ++i) {
            TilePiece* t = board->tileAt(i);
            if (!t->getIsPlayable() || t->getIsDisplayed()) continue;
            const std::string plain = LetterRules::realLetter(t->getLetter());
            touch("solve_keyboard.key_" + (plain.empty() ? t->getLetter() : plain));
        }
        const std::size_t sent = match.host.moves.size();
        touch("solve_footer.submit");
        ASSERT_TRUE(waitFor([&] { return match.host.moves.size() > sent; }, 10))
            << "the solved round's move is sent";
    }

    // The summary before the replay ("???" for the opponent's points), Play,
    // and the replay watched to its end.
    void watchReplay() {
        ASSERT_NE(scene()->getReplayData(), nullptr) << "the opponent's turn is handed over";
        SummaryLayer* summary = scene()->getSummaryLayer();
        ASSERT_NE(summary, nullptr) << "the summary before the replay";
        const unsigned round = gc()->getCurrentRound();
        stage::Array* theirs = summary->getRoundSummaryLayer()->getOpponentRoundPoint();
        auto* points = theirs->at<StyledLabelTTF>(round - 1);
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->getString(), "???");
        touch("summary.main", 1);
        ASSERT_NE(scene()->getReplayTouchLayer(), nullptr) << "Play starts the replay";
        ASSERT_TRUE(waitFor([&] { return !scene()->getReplayTouchLayer(); }, 90))
            << "the replay ends";
        // The hand-over: this player's action bar, or the opponent's round's summary.
        ASSERT_TRUE(waitFor(
            [&] {
                return scene()->getSummaryLayer() ||
                       gc()->getPlayState() == PlayStateChoosingAction;
            },
            6));
        screen().advanceSeconds(2);
    }
};

// The match from both sides: the user whose device is open, and checks
// after each move that the screens agree.
struct Match {
    MatchOnScreen on;
    Player player{on};
    long long user = 1;
    Seen moverSaw;

    explicit Match(long seed) : on({}, seed) {}

    // What this screen shows now, checked against its own scoreboard.
    Seen look(const char* when) {
        screen().advanceSeconds(1.5f);  // the header's counters settle
        Seen s = seenOn(on.scene);
        EXPECT_EQ(s, heldBy(s)) << when << ": the header is not the scoreboard";
        return s;
    }
    ScreenDriver& screen() { return *on.screen; }

    void open(long long who) {
        user = who;
        on.open(who, on.host.turn);
    }
    // The move is out: the mover's screen is remembered, the other device
    // opens, watches and must show the same.
    // A move that ends a round leads to the summary over the header; its
    // round table is then what both devices show.
    Panel lookAtSummary(const char* when) {
        EXPECT_TRUE(player.waitFor([&] { return on.scene->getSummaryLayer(); }, 10))
            << when << ": the round's summary";
        screen().advanceSeconds(4);  // the table's counters run
        const int rounds = decidedRounds();
        Panel p = panelOn(on.scene, rounds);
        EXPECT_EQ(p, panelHeld(rounds)) << when << ": the summary is not the scoreboard";
        return p;
    }

    void handOver(const char* what, bool endsRound = false,
                  const std::function<void()>& thenOnTheMover = {}) {
        SCOPED_TRACE(what);
        if (endsRound) {
            const Panel mover = lookAtSummary("the mover");
            if (thenOnTheMover) thenOnTheMover();
            open(on.host.other(user));
            player.watchReplay();
            if (::testing::Test::HasFatalFailure()) return;
            const Panel viewer = lookAtSummary("the viewer");
            EXPECT_EQ(viewer, mover.mirrored()) << "the viewer and the mover disagree";
            return;
        }
        moverSaw = look("the mover");
        open(on.host.other(user));
        player.watchReplay();
        if (::testing::Test::HasFatalFailure()) return;
        const Seen viewer = look("the viewer");
        EXPECT_EQ(viewer, moverSaw.mirrored()) << "the viewer and the mover disagree";
    }
};

// The summary's main button, on the match's winner, opens the bonus round.
void expectBonusFromSummary(Match& m) {
    m.player.touch("summary.main");
    EXPECT_NE(m.on.scene->getChildByTag(GameScene::kBonusTag), nullptr)
        << "the winner's summary leads to the bonus round";
}

// One turn of a random player: among the controls that take touches now,
// one is chosen and touched, until the move goes out. A spin is aimed at a
// wedge the wheel has, also chosen at random.
void playRandomTurn(Match& m, std::mt19937& rng) {
    Player& p = m.player;
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v = {
            "action_bar.spin",           "action_bar.buy_vowel",     "action_bar.power_up",
            "action_bar.pass",           "action_bar.solve_knob",    "power_up_picker.bomb",
            "power_up_picker.eliminate", "power_up_picker.educate",  "power_up_picker.spin_again",
            "power_up_picker.use",       "power_up_picker.cancel",   "summary.main",
            "category_menu.category_1",  "category_menu.category_2", "category_menu.category_3",
            "keyboard.power_up",         "keyboard.cancel"};
        for (char c = 'A'; c <= 'Z'; ++c) v.push_back(std::string("keyboard.key_") + c);
        return v;
    }();
    const std::size_t before = m.on.host.moves.size();
    int idle = 0;
    // The budget counts touches; waiting for a control to take one has its
    // own limit.
    for (int touches = 0; touches < 200 && m.on.host.moves.size() == before;) {
        std::vector<std::string> live;
        for (const std::string& name : names) {
            if (p.reachable(name)) live.push_back(name);
        }
        if (live.empty()) {
            ASSERT_LT(++idle, 120)
                << "no control takes touches; play state " << gc()->getPlayState();
            m.screen().advance(5);
            continue;
        }
        idle = 0;
        ++touches;
        const std::string name = live[rng() % live.size()];
        if (name == "action_bar.spin") {
            std::vector<Wedge> wedges;
            const Rows rows = wheelRowsNow(m.on.host);
            for (Wedge w :
                 {Wedge::Points, Wedge::Points, Wedge::Points, Wedge::Bankrupt, Wedge::LoseTurn}) {
                for (int v : rows) {
                    if (isWedge(v, w)) {
                        wedges.push_back(w);
                        break;
                    }
                }
            }
            ASSERT_FALSE(wedges.empty());
            p.spin(wedges[rng() % wedges.size()]);
        } else if (name == "action_bar.solve_knob") {
            if (rng() % 4 == 0) p.solveByTyping();
        } else {
            m.screen().tap(m.screen().worldCentre(p.control(name)));
            if (p.touchGap < 0)
                p.settle();
            else
                m.screen().advanceSeconds(p.touchGap);
        }
        if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_GT(m.on.host.moves.size(), before)
        << "the turn never ended; play state " << gc()->getPlayState();
}

// A seeded match: the player's choices, and the seconds between plain
// taps (below zero: each tap waits for the screen to settle).
struct MatchPlay {
    unsigned seed;
    float touchGap;
};

void PrintTo(const MatchPlay& m, std::ostream* out) {
    *out << "seed " << m.seed << (m.touchGap < 0 ? " settled" : " fast");
}

class WholeMatchesBySeed : public ::testing::TestWithParam<MatchPlay> {};

TEST_P(WholeMatchesBySeed, ARandomPlayerTouchingLiveControlsPlaysToTheEndAndBothDevicesAgree) {
    flickLanding();
    std::mt19937 rng(GetParam().seed);
    Match m(static_cast<long>(GetParam().seed));
    m.player.touchGap = GetParam().touchGap;
    m.open(1);
    for (int turn = 0; turn < 60 && !m.on.host.gameOver; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn + 1));
        const int decided = decidedRounds();
        playRandomTurn(m, rng);
        ASSERT_FALSE(HasFatalFailure());
        const bool ended = gc()->getGameEnded();
        Scoreboard* board = gc()->getScoreboard();
        const bool moverWon =
            ended && board->getCurrentUserPointTotal() > board->getOpponentPointTotal();
        m.handOver("a random turn", ended || decidedRounds() > decided, [&] {
            if (moverWon) expectBonusFromSummary(m);
        });
        ASSERT_FALSE(HasFatalFailure());
        if (m.on.host.gameOver) {
            Scoreboard* viewer = gc()->getScoreboard();
            if (viewer->getCurrentUserPointTotal() > viewer->getOpponentPointTotal())
                expectBonusFromSummary(m);
        }
    }
    ASSERT_TRUE(m.on.host.gameOver) << "the match never ended";
}

// The gap between fast taps: shorter than the scene's delayed steps
// (a second for a letter's result, the slides' half second).
constexpr float kFastTouchGap = 0.3f;

// A few seeds in the default run, settled and fast. More by running the
// executable itself:
//   TOVI_WHOLE_MATCH_SEEDS=40 build/normal/tests/screen/test_screen
//       --gtest_filter='*WholeMatchesBySeed*'
// plays seeds 1 to 40 both ways (about a third of a second each);
// TOVI_WHOLE_MATCH_TOUCHES=settled or =fast plays them one way only, and
// TOVI_WHOLE_MATCH_GAP=0.1 sets the fast gap in seconds.
std::vector<MatchPlay> matchSeeds() {
    std::vector<MatchPlay> plays;
    const char* n = std::getenv("TOVI_WHOLE_MATCH_SEEDS");
    if (!n) {
        for (unsigned s = 1; s <= 3; ++s) plays.push_back({s, -1});
        for (unsigned s = 1; s <= 3; ++s) plays.push_back({s, kFastTouchGap});
        return plays;
    }
    const unsigned last = static_cast<unsigned>(std::max(1, std::atoi(n)));
    const std::string how =
        std::getenv("TOVI_WHOLE_MATCH_TOUCHES") ? std::getenv("TOVI_WHOLE_MATCH_TOUCHES") : "both";
    float gap = kFastTouchGap;
    if (const char* g = std::getenv("TOVI_WHOLE_MATCH_GAP"))
        gap = std::max(0.0f, std::strtof(g, nullptr));
    for (unsigned s = 1; s <= last; ++s) {
        if (how != "fast") plays.push_back({s, -1});
        if (how != "settled") plays.push_back({s, gap});
    }
    return plays;
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeMatchesBySeed, ::testing::ValuesIn(matchSeeds()),
                         [](const ::testing::TestParamInfo<MatchPlay>& play) {
                             return std::string(play.param.touchGap < 0 ? "Settled" : "Fast") +
                                    std::to_string(play.param.seed);
                         });

TEST(WholeMatchByTouch, TwoDevicesPlayThreeRoundsToTheBonusRoundAndAgreeAfterEveryMove) {
    flickLanding();
    Match m(20);
    Player& p = m.player;

    // Round 1. Ann opens the new game, picks a category, spins, guesses,
    // buys a vowel and ends her turn.
    m.open(1);
    p.chooseCategory(1);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    if (p.spin(Wedge::Points)) p.key(p.consonant(true));
    p.buyVowel();
    while (p.spinsLeft() && !HasFatalFailure()) {
        if (p.spin(Wedge::Points)) p.key(p.consonant(false));
    }
    p.endTurn();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m.on.host.turn, 2);
    m.handOver("Ann's first turn");
    ASSERT_FALSE(HasFatalFailure());

    // Bob: a bankrupt, a lose-a-turn, then points with an educated letter.
    EXPECT_FALSE(p.spin(Wedge::Bankrupt));
    EXPECT_FALSE(p.spin(Wedge::LoseTurn));
    ASSERT_TRUE(p.spin(Wedge::Points));
    p.educate();
    p.key(p.consonant(true));
    while (p.spinsLeft() && !HasFatalFailure()) {
        if (p.spin(Wedge::Points)) p.key(p.consonant(true));
    }
    p.endTurn();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<GuessType> bob = guessTypes(m.on.host.moves.back().data);
    EXPECT_TRUE(contains(bob, GuessBankrupt));
    EXPECT_TRUE(contains(bob, GuessLoseTurn));
    EXPECT_TRUE(contains(bob, GuessEducate));
    m.handOver("Bob's turn with the losing spins");
    ASSERT_FALSE(HasFatalFailure());

    // Ann solves round 1 by typing; Bob sees the round won by the opponent,
    // and after the summary chooses round 2's category by touch.
    p.solveByTyping();
    ASSERT_FALSE(HasFatalFailure());
    m.handOver("round 1 solved by typing", true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(gc()->getScoreboard()->getRoundscoreForRoundNumber(1)->getWinner(),
              RoundWinnerOpponent);
    p.touch("summary.main");
    p.chooseCategory(2);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m.on.scene->getPlayerLayer()->getRoundNumber(), 2);

    // Round 2: turn by turn the letters go, until one reveals the last tile.
    bool won = false;
    for (int turn = 0; turn < 12 && !won && !HasFatalFailure(); ++turn) {
        SCOPED_TRACE("round 2, turn " + std::to_string(turn + 1));
        won = p.revealUpToTheLast();
        if (won) break;
        p.endTurn();
        m.handOver("a turn of round 2");
    }
    ASSERT_TRUE(won) << "round 2 is won by its last letter";
    const long long roundTwoWinner = m.user;
    EXPECT_TRUE(contains(guessTypes(m.on.host.moves.back().data), GuessLetter));
    EXPECT_TRUE(m.on.host.moves.back().data.find("\"solveAttempt\"") == std::string::npos ||
                p.hiddenLetters() == 0);
    m.handOver("round 2 won by the last letter", true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(gc()->getScoreboard()->getRoundscoreForRoundNumber(2)->getWinner(),
              RoundWinnerOpponent);
    EXPECT_NE(m.user, roundTwoWinner);

    // Round 3, chosen after the summary: points, then the solve typed. It
    // decides the match.
    p.touch("summary.main");
    p.chooseCategory(1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m.on.scene->getPlayerLayer()->getRoundNumber(), 3);
    if (p.spin(Wedge::Points)) p.key(p.consonant(true));
    p.solveByTyping();
    ASSERT_FALSE(HasFatalFailure());
    const long long solver = m.user;
    m.handOver("round 3 decides the match", true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(gc()->getGameEnded());

    // The match's winner: the host has the game over with the winner, and
    // that device's summary leads to the bonus round.
    ASSERT_EQ(m.on.host.result, MatchHost::Result::GameOver);
    const long long winner = m.on.host.winner;
    Scoreboard* viewerBoard = gc()->getScoreboard();
    EXPECT_EQ(winner, viewerBoard->getCurrentUserPointTotal() > viewerBoard->getOpponentPointTotal()
                          ? m.user
                          : solver);
    if (winner != m.user) {
        m.open(winner);
        ASSERT_TRUE(p.waitFor([&] { return m.on.scene->getSummaryLayer(); }, 10));
        m.screen().advanceSeconds(4);
    }
    m.on.host.clearCalls();
    const long long coinsBefore = m.on.host.me().coins;
    p.touch("summary.main");
    auto* bonus = dynamic_cast<BonusLayer*>(m.on.scene->getChildByTag(GameScene::kBonusTag));
    ASSERT_NE(bonus, nullptr) << "the winner's summary leads to the bonus round";
    stage::ControlButton* vault = bonus->lockAt(1)->getLockButton();
    ASSERT_TRUE(p.waitFor([&] { return gameControlTakesTouches(vault); }, 2));
    m.screen().advanceSeconds(0.5f);
    m.screen().tap(m.screen().worldCentre(vault));
    ASSERT_TRUE(p.waitFor([&] { return bonus->getConfirmNode(); }, 6)) << "the footer rises";
    const std::size_t grants =
        m.on.host.count("grantBonusRoundCoins") + m.on.host.count("grantBonusRoundCoinsAndPrize");
    EXPECT_EQ(grants, 1u) << "the grant reaches the host once";
    EXPECT_EQ(m.on.host.me().coins, coinsBefore + bonus->lockAt(1)->getCoins())
        << "the winner's coins grow by the vault's";
    m.screen().advanceSeconds(0.6f);
    ReflectionControlButton* ok = bonus->getConfirmNode()->getOkayButton();
    ASSERT_TRUE(gameControlTakesTouches(ok));
    m.screen().tap(m.screen().worldCentre(ok));
    EXPECT_EQ(m.on.host.count("returnToGameList"), 1u) << "OK leaves the game";
}

}  // namespace wholematch
