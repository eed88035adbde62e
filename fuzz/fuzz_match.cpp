// Whole matches: the input becomes the host's move list (move texts with
// their movers), which the controller rebuilds on both devices of a two-device
// host. The last mover's device opens the game, then the other device opens
// it, watches the replay and passes; the first device opens it again. At each
// step both devices must show the same match (mirrored), and nothing may
// crash, leak or trip a sanitizer.
//
// The moves are written from the bytes the way a peer could write them; how
// odd they may be is chosen by TOVI_FUZZ_PEER (see `Odd`). With TOVI_FUZZ_SHOW
// set, each input's list and the two devices' views are printed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MatchHost.h"
#include "MoveText.h"
#include "RecordingScene.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "bridge/RandomSource.h"
#include "content/Phrase.h"
#include "content/PowerUpItemManager.h"
#include "content/ProtoGlobalManager.h"
#include "content/VowelItemManager.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/LetterRules.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"

namespace {

// Answers as a peer's move may carry them: the first six are the catalogue's,
// the rest odd.
const char* const kAnswers[] = {"ROCK & ROLL",
                                "CAF\xC3\x89 AU LAIT",
                                "BIG BAD WOLF",
                                "SUNNY DAY",
                                "QUIZ",
                                "HAPPY BIRTHDAY",
                                "A",
                                "X-RAY 2000",
                                "\xC3\x89\xC3\x88\xC3\x8A \xC3\x87\xC3\x80",
                                "quiz",
                                "  ",
                                "ZZZZZZZZZZ"};
constexpr std::size_t kCatalogueAnswers = 6;
// Letters as they appear in move texts (JSON-escaped): keys of the keyboard,
// then symbols and texts no keyboard has.
const char* const kLetters[] = {"A", "E", "I", "O",        "U", "B", "C", "D", "K",    "L",
                                "N", "R", "Q", "Z",        "Y", "W", "F", "G", "H",    "P",
                                "S", "T", "M", "\xC3\x89", "",  "a", "&", "1", "\\\"", "\\u00e9"};
constexpr std::size_t kKeyboardLetters = 24;
// Keys a player can type into a solve.
const char* const kKeys[] = {"A", "E", "Q", "Z", "R", "O", "I", "U", "Y", "B"};
const long long kSpinValues[] = {100, 150, 200, 250, 300, 500, 900, 50, 5000, 0, -1, -2};
constexpr std::size_t kWheelSpinValues = 9;
const long long kOddSpinValues[] = {2147483520LL, -2147483647LL - 1, 16777216, 1000000000, -99, 7};

// What a move may hold beyond what the game itself writes. Each kind is on
// with TOVI_FUZZ_PEER=all or when named in TOVI_FUZZ_PEER (comma-separated);
// by default only the kinds both devices are known to handle alike.
enum Odd : unsigned {
    kClaims = 1,      // a round end claimed or left out whatever the board
    kSymbols = 2,     // letters no keyboard has
    kValues = 4,      // spin values no wheel has
    kTypes = 8,       // unknown guess types
    kOutOfTurn = 16,  // two moves in a row by one player, a userID of nobody
    kTexts = 32,      // texts that need not be moves at all
    kClosings = 64,   // a closing entry anywhere in the list
    kPhrases = 128,   // a new phrase mid-round, answers no catalogue has
    kPowerUps = 256,  // power-up codes no store sells
    kOrder = 512,     // actions after the turn ended (bankrupt, lose a turn, end of turn)
};
const struct {
    const char* name;
    unsigned bit;
} kOddNames[] = {{"claims", kClaims},     {"symbols", kSymbols}, {"values", kValues},
                 {"types", kTypes},       {"turns", kOutOfTurn}, {"texts", kTexts},
                 {"closings", kClosings}, {"phrases", kPhrases}, {"powerups", kPowerUps},
                 {"order", kOrder}};
constexpr unsigned kDefaultOdd = ~0u;

unsigned oddKinds() {
    static const unsigned kinds = [] {
        const char* v = std::getenv("TOVI_FUZZ_PEER");
        if (!v) return kDefaultOdd;
        std::string list = std::string(",") + v + ",";
        if (list == ",all,") return ~0u;
        unsigned bits = 0;
        for (const auto& o : kOddNames) {
            if (list.find(std::string(",") + o.name + ",") != std::string::npos) bits |= o.bit;
        }
        return bits;
    }();
    return kinds;
}
bool allowed(Odd kind) {
    return (oddKinds() & kind) != 0;
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    unsigned byte() { return pos_ < size_ ? data_[pos_++] : 0u; }
    template <typename T, std::size_t N>
    const T& pick(const T (&table)[N]) {
        return table[byte() % N];
    }
    std::string raw(std::size_t max) {
        std::size_t n = byte() % (max + 1);
        n = std::min(n, size_ - pos_);
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The match as one device sees it, with "me" first.
struct View {
    std::vector<int> mine, theirs, winners;
    int myTotal = 0, theirTotal = 0;
    unsigned round = 0;
    std::string board;
    bool solved = false;

    View mirrored() const {
        View v = *this;
        std::swap(v.mine, v.theirs);
        std::swap(v.myTotal, v.theirTotal);
        for (int& w : v.winners) w = w == 1 ? 2 : (w == 2 ? 1 : 0);
        return v;
    }
    bool operator==(const View& o) const {
        return mine == o.mine && theirs == o.theirs && winners == o.winners &&
               myTotal == o.myTotal && theirTotal == o.theirTotal && round == o.round &&
               board == o.board && solved == o.solved;
    }
    std::string text() const {
        std::string out = "round " + std::to_string(round) + " board '" + board + "'" +
                          (solved ? " solved" : "") + " totals " + std::to_string(myTotal) + ":" +
                          std::to_string(theirTotal) + " rounds";
        for (std::size_t i = 0; i < mine.size(); ++i) {
            out += " [" + std::to_string(mine[i]) + ":" + std::to_string(theirs[i]) + " w" +
                   std::to_string(winners[i]) + "]";
        }
        return out;
    }
};

GameController* gc() {
    return GameController::sharedGame();
}

// The controller's play state while a replay is on screen.
constexpr PlayState kReplaying = 7;

View view() {
    View v;
    Scoreboard* board = gc()->getScoreboard();
    for (int r = 1; r <= 3; ++r) {
        Roundscore* s = board ? board->getRoundscoreForRoundNumber(r) : nullptr;
        v.mine.push_back(s ? s->getCurrentUserPoints() : 0);
        v.theirs.push_back(s ? s->getOpponentPoints() : 0);
        v.winners.push_back(s ? static_cast<int>(s->getWinner()) : 0);
    }
    if (board) {
        v.myTotal = board->getCurrentUserPointTotal();
        v.theirTotal = board->getOpponentPointTotal();
    }
    v.round = gc()->getCurrentRound();
    TileBoard* tiles = gc()->getTileBoard();
    for (std::size_t i = 0; tiles && i < tiles->tileCount(); ++i) {
        TilePiece* t = tiles->tileAt(i);
        v.board += (!t->getIsPlayable() || t->getIsDisplayed()) ? t->getLetter() : std::string("_");
    }
    v.solved = tiles && tiles->isSolved();
    return v;
}

struct Match {
    MatchHost host;
    RecordingScene* scene = nullptr;
    std::vector<std::string> texts;  // the list as built, for the report

    Match() {
        TOVIHost::install(&host);
        host.recordCalls = false;
        host.protoData[1] =
            "{\"protos\":[{\"proto_global_id\":\"1\",\"key\":\"vowel_points\",\"value\":\"50\"},"
            "{\"proto_global_id\":\"2\",\"key\":\"point_meter_length\",\"value\":\"1000000\"},"
            "{\"proto_global_id\":\"3\",\"key\":\"powerup_bomb_loss_r1\",\"value\":\"1000\"},"
            "{\"proto_global_id\":\"4\",\"key\":\"powerup_spin_again_rules\",\"value\":\"2\"}]}";
        std::string phrases = "{\"protos\":[";
        for (int i = 0; i < 6; ++i) {
            if (i) phrases += ",";
            phrases += "{\"p\":\"" + std::string(kAnswers[i]) +
                       "\",\"id\":" + std::to_string((i + 1) * 10) +
                       ",\"c\":" + std::to_string(i + 1) + ",\"e\":1}";
        }
        host.phraseFiles["phrases_en.json"] = phrases + "]}";
        host.powerUpItems = {{"com.orvane.tovi.powerups.educate", "Educate", 20},
                             {"com.orvane.tovi.powerups.eliminate", "Eliminate", 30},
                             {"com.orvane.tovi.powerups.bomb", "Bomb", 40},
                             {"com.orvane.tovi.powerups.spin_again", "Spin", 50}};
        SceneController::sharedController()->setGameSceneFactory(
            [] { return static_cast<GameScene*>(RecordingScene::create()); });
        gc()->setInTutorial(false);
    }

    void reset() {
        host.moves.clear();
        for (auto& u : host.users) u.second = MatchHost::User{};
        host.gameOver = false;
        host.result = MatchHost::Result::None;
        host.winner = 0;
        host.resignedUser = 0;
        host.turn = host.player1;
        host.switchTo(host.player1);
        texts.clear();
        gc()->setCurrentGameId(0);
        RandomSource::shared().seed(7);
    }

    void add(const std::string& text, long long mover) {
        host.addMoveText(text, mover);
        texts.push_back(std::to_string(mover) + ": " + text);
    }

    void open(long long user) {
        if (user != host.userId) gc()->setCurrentGameId(0);
        host.switchTo(user);
        gc()->refreshWithGame(host.gameId);
        auto* s =
            dynamic_cast<RecordingScene*>(SceneController::sharedController()->getGameScene());
        stage::assignRetained(scene, s);
        stage::Director::sharedDirector()->mainLoop(0.0f);
    }

    // The replay as the game scene animates it (as the controller tests play
    // it), then the hand-back.
    void playReplay() {
        stage::RefPtr<MoveData> move = scene->replayMove;
        GameController* c = gc();
        bool own = c->getIsCurrentUserReplay();
        for (stage::Ref* item : *move->getGuesses()) {
            auto* g = dynamic_cast<GuessData*>(item);
            if (!g) continue;
            switch (g->getGuessType()) {
                case GuessBankrupt:
                    // The device's own move is replayed when the opponent's
                    // entry after it is unreadable: its bankrupts and the
                    // opponent's bombs cost this player.
                    if (own) {
                        c->bankruptCurrentPlayerGame();
                    } else {
                        c->bankruptOpponentGame();
                    }
                    break;
                case GuessBomb:
                    // A bomb of this player's own lies in the opponent's way.
                    if (own) {
                        c->getPowerUpInfo()->addOpponentBombTile(g->getLetter());
                    } else {
                        c->getPowerUpInfo()->addBombTile(g->getLetter());
                    }
                    break;
                case GuessLetter:
                case GuessEducate: {
                    int n = c->countOccurancesOfLetter(g->getLetter());
                    c->setLastValue(g->getSpinValue());
                    if (own && c->getPowerUpInfo()->hasBombOnLetter(true, g->getLetter())) {
                        c->setLastValue(0);
                        c->loseValueFromBomb(true);
                    } else if (own) {
                        c->addLastValueToGame(n);
                    } else if (c->getPowerUpInfo()->hasBombOnLetter(false, g->getLetter())) {
                        c->setLastValue(0);
                        c->loseValueFromBomb(false);
                    } else {
                        c->addOpponentLetterPoints(n, g->getSpinValue());
                    }
                    break;
                }
                default:
                    break;
            }
        }
        for (char key : move->getSolveAttempt()) scene->replaySolveWithKey(std::string(1, key));
        scene->endReplay();
    }

    [[noreturn]] void disagree(const char* when, const View& a, const View& b) {
        std::fprintf(stderr, "the devices disagree %s\n  first:  %s\n  second: %s\nmoves:\n", when,
                     a.text().c_str(), b.mirrored().text().c_str());
        for (const auto& t : texts) std::fprintf(stderr, "  %s\n", t.c_str());
        std::abort();
    }
};

Match& match() {
    static Match m;
    return m;
}

// A typed solve fills the open tiles in order; when every key fits its tile
// by the letter rules, the board is solved.
void judgeSolve(TileBoard& board, const std::string& keys) {
    std::vector<TilePiece*> open;
    for (std::size_t i = 0; i < board.tileCount(); ++i) {
        TilePiece* t = board.tileAt(i);
        if (t->getIsPlayable() && !t->getIsDisplayed()) open.push_back(t);
    }
    if (open.size() != keys.size()) return;
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (!LetterRules::matches(std::string(1, keys[i]), open[i]->getLetter())) return;
    }
    for (TilePiece* t : open) board.checkKey(t->getLetter());
}

// Writes the input as moves. `board` follows the round as the moves reveal it,
// so that a solve can be typed and a round end claimed as the game would.
void buildMoves(Match& m, Input& in) {
    stage::RefPtr<TileBoard> board;
    bool roundOpen = false;
    int roundsEnded = 0;
    long long mover = m.host.player1;
    for (int n = 0; n < 24 && !in.empty() && roundsEnded < 3; ++n) {
        const unsigned head = in.byte();
        if (head % 16 == 15 && allowed(kTexts)) {
            // A text as any peer might send, valid or not.
            mover = head & 16 ? m.host.player2 : m.host.player1;
            m.add(in.raw(200), mover);
            mover = m.host.other(mover);
            continue;
        }
        if (head % 16 == 14 && allowed(kClosings)) {
            m.add("(null)", mover);
            m.host.gameOver = true;
            m.host.result = head & 16 ? MatchHost::Result::Draw : MatchHost::Result::GameOver;
            m.host.winner = head & 32 ? m.host.player1 : m.host.player2;
            return;
        }
        MoveText move;
        if (allowed(kOutOfTurn)) {
            if (head & 0x40) mover = m.host.other(mover);
            move.userID = head % 16 == 13 ? "x" : std::to_string(mover);
        } else {
            move.userID = std::to_string(mover);
        }
        if (!roundOpen || ((head & 0x80) && allowed(kPhrases))) {
            const unsigned choice = in.byte();
            const char* answer =
                kAnswers[choice % (allowed(kPhrases) ? std::size(kAnswers) : kCatalogueAnswers)];
            move.phrase = answer;
            move.categoryId = static_cast<int>(in.byte() % 9);
            Phrase* phrase = Phrase::phrase();
            phrase->setAnswer(stage::String::create(answer));
            board = TileBoard::boardWithPhrase(phrase);
            board->markNonLettersDisplayed();
            roundOpen = true;
        }
        const unsigned flags = in.byte();
        // Bits 0-2: guesses; 3-4: power-ups; 5-6: the solve.
        const int guesses = static_cast<int>(flags & 7);
        bool turnEnded = false;
        for (int g = 0; g < guesses && (!turnEnded || allowed(kOrder)); ++g) {
            const unsigned kind = in.byte();
            const unsigned letter = in.byte();
            const unsigned value = in.byte();
            GuessText guess{
                kLetters[letter % (allowed(kSymbols) ? std::size(kLetters) : kKeyboardLetters)],
                kSpinValues[value % (allowed(kValues) ? std::size(kSpinValues) : kWheelSpinValues)],
                static_cast<int>((kind & 7) % 7)};
            // Bit 7: a spin value no wheel has; bit 6: a type of any number.
            if ((kind & 0x80) && allowed(kValues)) guess.spinValue = in.pick(kOddSpinValues);
            if ((kind & 0x40) && allowed(kTypes)) guess.type = static_cast<int>(in.byte());
            if (guess.type == GuessBankrupt || guess.type == GuessLoseTurn ||
                guess.type == GuessEndTurn) {
                guess.letter.clear();
                guess.spinValue = -1;
                turnEnded = true;
            }
            if (guess.type == GuessLetter || guess.type == GuessEducate)
                board->checkKey(guess.letter);
            move.guesses.push_back(guess);
        }
        for (unsigned p = (flags >> 3) & 3; p > 0; --p)
            move.powerUps.push_back(static_cast<int>(in.byte() % (allowed(kPowerUps) ? 256 : 5)));
        switch (turnEnded && !allowed(kOrder) ? 0 : (flags >> 5) & 3) {
            case 1:  // the answer, typed into the open tiles
                for (std::size_t i = 0; i < board->tileCount(); ++i) {
                    TilePiece* t = board->tileAt(i);
                    if (!t->getIsPlayable() || t->getIsDisplayed()) continue;
                    std::string plain = LetterRules::realLetter(t->getLetter());
                    move.solveAttempt += plain.empty() ? t->getLetter() : plain;
                }
                break;
            case 2:
                move.solveAttempt = "XQZ";
                break;
            case 3:
                move.solveAttempt = in.pick(kKeys);
                break;
            default:
                break;
        }
        if (!move.solveAttempt.empty()) judgeSolve(*board, move.solveAttempt);
        const bool solved = board->isSolved();
        move.endsRound = allowed(kClaims) ? (head & 0x20) != 0 : solved;
        if (move.endsRound || solved) {
            roundOpen = false;
            ++roundsEnded;
        }
        m.add(move.json(), mover);
        mover = m.host.other(mover);
    }
    if (roundsEnded >= 3 && (in.byte() & 1)) {
        // The match ended as the game ends it: an empty closing entry.
        m.add("(null)", mover);
        m.host.gameOver = true;
        m.host.result = MatchHost::Result::GameOver;
        m.host.winner = in.byte() & 1 ? m.host.player1 : m.host.player2;
    }
    if (!m.host.moves.empty()) m.host.turn = m.host.other(m.host.moves.back().userId);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Match& m = match();
    stage::AutoreleasePool pool;
    stage::LogCapture quiet;
    m.reset();
    Input in(data, size);
    buildMoves(m, in);
    if (m.host.moves.empty()) return 0;
    const long long mover =
        m.host.moves.back().userId == m.host.player2 ? m.host.player2 : m.host.player1;
    const long long next = m.host.other(mover);
    std::vector<std::string> shown;
    auto show = [&](const char* when, long long player, const View& v) {
        shown.push_back(std::string(when) + ", player " + std::to_string(player) + ": " + v.text());
    };

    m.open(mover);
    const View first = view();
    show("rebuilt", mover, first);
    m.open(next);
    if (m.scene && m.scene->replayMove) m.playReplay();
    RecordingScene::advance(2.1f);  // a closing move goes out after the replay
    const View second = view();
    show("replayed", next, second);
    if (!(first == second.mirrored())) m.disagree("after the replay", first, second);

    // The device whose turn it is passes (choosing the round's category first
    // when one is asked for). Reopened, it shows the points it sent; the first
    // device replays the pass and agrees.
    if (!m.host.gameOver && m.host.turn == next && gc()->getPlayState() != kReplaying) {
        if (m.scene && (m.scene->called("showCategorySelection") ||
                        m.scene->called("continueAfterReplay(true)"))) {
            gc()->loadPhraseWithCategoryID(static_cast<int>(1 + in.byte() % 6));
        }
        const std::size_t before = m.host.moves.size();
        gc()->skipTurn();
        if (m.host.moves.size() > before && !m.host.gameOver) {
            const View live = view();
            m.open(next);
            const View rebuilt = view();
            show("passed and rebuilt", next, rebuilt);
            if (rebuilt.mine != live.mine || rebuilt.theirs != live.theirs)
                m.disagree("with itself after a pass", live, rebuilt.mirrored());
            m.open(mover);
            if (m.scene && m.scene->replayMove) m.playReplay();
            RecordingScene::advance(2.1f);
            const View third = view();
            show("pass replayed", mover, third);
            if (!(rebuilt == third.mirrored())) m.disagree("after a pass", rebuilt, third);
        }
    }
    if (m.host.gameOver) {
        m.open(next);
        const View a = view();
        show("ended", next, a);
        m.open(mover);
        const View b = view();
        show("ended", mover, b);
        if (!(a == b.mirrored())) m.disagree("in the ended game", a, b);
    }
    if (std::getenv("TOVI_FUZZ_SHOW")) {
        for (const auto& t : m.texts) std::fprintf(stderr, "%s\n", t.c_str());
        for (const auto& line : shown) std::fprintf(stderr, "%s\n", line.c_str());
    }
    stage::safeRelease(m.scene);
    gc()->setCurrentGameId(0);
    return 0;
}
