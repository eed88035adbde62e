/*
 * Replays a stored match on two simulated devices and reports what every move did, where the
 * devices disagree and which claims in the moves do not hold. An Explainer hands the parsed game
 * to its Impl, which owns a match host and drives the shared game controller through it. For a
 * move, the host's list is cut to the entries so far, a device opens the game, and the
 * controller's state is copied into a View; two such views are compared. The order matters: the
 * host is set up, then the list, then a device opens, and a view holds whatever the latest opening
 * left in the controller.
 */
#include "MatchTool.h"

#include <algorithm>
#include <map>
#include <set>

#include "MatchHost.h"
#include "RecordingScene.h"
#include "SampleContent.h"
#include "base/Log.h"
#include "base/Value.h"
#include "bridge/RandomSource.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/LetterRules.h"
#include "game/ProtoSpinner.h"
#include "game/ProtoSpinnerBlock.h"
#include "game/ProtoSpinnerManager.h"
#include "game/SceneController.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "json/cwjson.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "records/PowerUpData.h"
#include "records/Roundscore.h"
#include "records/Scoreboard.h"

namespace matchtool {

namespace {

GameController* gc() {
    return GameController::sharedGame();
}

// One guess type yields two kinds here: a letter guess becomes "vowel" or "letter" by what was
// guessed. The returned words are compared as text by revealsLetter and by the checks in explain,
// so a word changed here has to change there too.
const char* guessKind(unsigned int type, const std::string& letter) {
    switch (type) {
        case GuessLetter:
            return LetterRules::isAlpha(letter, true) ? "vowel" : "letter";
        case GuessLoseTurn:
            return "lose_turn";
        case GuessBankrupt:
            return "bankrupt";
        case GuessEliminate:
            return "eliminate";
        case GuessEndTurn:
            return "end_turn";
        case GuessBomb:
            return "bomb";
        case GuessEducate:
            return "educate";
        default:
            return "unknown";
    }
}

const char* powerUpName(unsigned int code) {
    switch (code) {
        case PowerUpVowel:
            return "vowel";
        case PowerUpEducate:
            return "educate";
        case PowerUpEliminate:
            return "eliminate";
        case PowerUpBomb:
            return "bomb";
        case PowerUpSpinAgain:
            return "spin_again";
        default:
            return "unknown";
    }
}

// A bomb names a letter as well but only places it, so it counts neither as a reveal nor as a
// letter played this round.
bool revealsLetter(const std::string& kind) {
    return kind == "letter" || kind == "vowel" || kind == "educate";
}

// The reader's complaint about a move text it refused.
std::string readerError(const std::string& text, const std::vector<std::string>& logs) {
    // Parsing a second time separates broken JSON from well-formed JSON that the move reader
    // turned down. In the first case the parser's own message is returned; in the second the
    // captured log lines are appended in brackets.
    try {
        cwjson::Root root;
        root.parse(text.c_str());
        root.getObject();
    } catch (const cwjson::JsonError& e) {
        return std::string("not JSON: ") + e.what();
    }
    std::string out = "the move reader refused it";
    for (const auto& l : logs) out += " (" + l + ")";
    return out;
}

std::string who(const GameFile& g, long long user) {
    if (user == g.player1) return "player 1";
    if (user == g.player2) return "player 2";
    return "user " + std::to_string(user);
}

}  // namespace

// The screen is left out on purpose of the comparison: two devices in the same state can show
// different screens, such as a replay on one and a summary on the other.
bool View::operator==(const View& o) const {
    return first == o.first && second == o.second && winners == o.winners &&
           firstTotal == o.firstTotal && secondTotal == o.secondTotal && round == o.round &&
           tiles == o.tiles && shown == o.shown && solved == o.solved;
}

// Needs shown to be as long as tiles, which view() ensures by filling both in one loop. Tiles C,
// A, T with only the A shown give "_A_".
std::string View::board() const {
    std::string out;
    out.reserve(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (shown[i]) {
            out += tiles[i];
        } else {
            out += '_';
        }
    }
    return out;
}

// Fresh User records drop what the devices stored for an earlier game. The move list is not
// touched here, so listUpTo has to follow before a device opens the game.
void setUpHost(MatchHost& host, const GameFile& file) {
    host.gameId = file.gameId;
    host.gameData = file.gameData;
    host.player1 = file.player1;
    host.player2 = file.player2;
    host.creatorId = file.player1;
    host.users.clear();
    host.users[file.player1] = MatchHost::User{};
    host.users[file.player2] = MatchHost::User{};
    host.displayNames = {{file.player1, "Player 1"}, {file.player2, "Player 2"}};
}

// Cuts the host's list to the part that can be reused, then appends the rest from the file. With 5
// entries on the host, 3 kept and a count of 4, the list shrinks to 3 and move 3 is added. Unless
// last is set, count must be at least 1, because the sender of the last listed entry decides the
// turn.
void listUpTo(MatchHost& host, const GameFile& game, std::size_t count, bool last,
              std::size_t kept) {
    // Entries after the kept ones (what the devices sent since) go.
    host.moves.resize(std::min({kept, count, host.moves.size()}));
    for (std::size_t i = host.moves.size(); i < count; ++i)
        host.addMoveText(game.moves[i].data, game.moves[i].sender);
    host.gameOver = last && game.over;
    host.resignedUser = last ? game.resigned : 0;
    host.result = MatchHost::Result::None;
    host.winner = 0;
    // Emptied with each new list, so that what is found here after an opening was sent by a device
    // that opened this very list.
    host.sentMoves.clear();
    for (auto& u : host.users) u.second.clientData.clear();
    if (last) {
        host.turn = game.turn;
    } else {
        // A sender who is neither player passes the turn to player 2, in line with explain, which
        // treats such a sender's device as player 1's.
        long long sender = game.moves[count - 1].sender;
        host.turn = sender == game.player2 ? game.player1 : game.player2;
    }
}

std::string defaultContentDir() {
    return sampleContentDir();
}

struct Explainer::Impl {
    MatchHost host;
    TOVIHost* previousHost = nullptr;
    stage::AutoreleasePool* pool = nullptr;
    RecordingScene* scene = nullptr;
    GameFile game;
    // Copied into a scene when the factory makes it, so a change reaches scenes made afterwards,
    // not the one in use. It also decides how explain reads the move texts.
    bool carry = true;
    bool moverViewsFromRebuilds = true;
    std::size_t openings = 0;

    // The state one device's rebuild left after applying one wanted entry.
    struct Watch {
        // An index of -1 matches no entry and so switches the watch off.
        long long user = 0;
        int index = -1;
        bool seen = false;
        View view;
    } watch;
    // Called by the scene in the middle of a rebuild. The view has to be taken at this moment,
    // since the entries applied next change the same controller state.
    void appliedHostEntry(int index) {
        if (index != watch.index || host.userId != watch.user) return;
        watch.view = view(watch.user == game.player2);
        watch.seen = true;
    }

    // The pool comes first so that objects autoreleased during the setup have somewhere to go. The
    // host is filled before it is installed, and both host and factory are in place before the
    // controller's managers are initialized. The host installed before is remembered for the
    // destructor.
    explicit Impl(const std::string& contentDir) {
        pool = new stage::AutoreleasePool();
        serveSampleContent(host, contentDir);
        host.recordCalls = false;
        previousHost = TOVIHost::install(&host);
        // Each opening goes on from the device's rebuild of the list before.
        SceneController::sharedController()->setGameSceneFactory([this] {
            RecordingScene* made = RecordingScene::create();
            if (made) {
                made->carriesRebuild = carry;
                // These are the calls open() looks through to find the screen; a new kind of
                // screen call has to be added in both places.
                made->keptCallPrefixes = {"show", "startLightningRound"};
                made->onAppliedHostEntry = [this](int index) { appliedHostEntry(index); };
            }
            return static_cast<GameScene*>(made);
        });
        gc()->resetMatchState();
        gc()->tryInitializingMainGameManagers();
    }

    // Undoes the setup while the host is still installed. The factory has to go because it
    // captures this object, the earlier host is put back, and the pool is deleted last so that it
    // outlives the calls above it.
    ~Impl() {
        stage::safeRelease(scene);
        gc()->resetMatchState();
        SceneController::sharedController()->setGameScene(nullptr);
        SceneController::sharedController()->setGameSceneFactory(nullptr);
        TOVIHost::install(previousHost);
        delete pool;
    }

    // The host's list starts with the game's first `listed` entries.
    std::size_t listed = 0;
    // Passing the former count as the kept part saves re-adding known entries and still drops what
    // a device sent. If 4 entries were listed and a device added a fifth, the next call for 5
    // keeps 4 and takes the fifth from the file.
    void listUpTo(std::size_t count, bool last) {
        matchtool::listUpTo(host, game, count, last, listed);
        listed = count;
    }

    // A device opening the game afresh, watching any replay to its end.
    View open(long long user) {
        // An opening runs in fixed steps: forget the current game, switch the user, seed the
        // random source, refresh, play any replay, then read the view. The same seed each time
        // gives both devices the same draws, so a difference between their views does not come
        // from chance.
        ++openings;
        gc()->setCurrentGameId(0);
        host.switchTo(user);
        // Replays draw the power-ups' letters from the game's random source.
        RandomSource::shared().seed(7);
        // The controller may go on with the scene of the last opening; without this its old calls
        // and replay would be taken for the new opening's.
        if (scene) {
            scene->clear();
            scene->replayMove = nullptr;
        }
        gc()->refreshWithGame(host.gameId);
        auto* s =
            dynamic_cast<RecordingScene*>(SceneController::sharedController()->getGameScene());
        // Retained here so that the scene stays alive until the next opening even if the
        // controller lets go of it.
        stage::assignRetained(scene, s);
        stage::Director::sharedDirector()->mainLoop(0.0f);
        std::string screen;
        if (scene) {
            if (scene->replayMove) {
                scene->playReplay();
                screen = "replay";
            }
            // A closing move goes out after the replay.
            if (scene->delayedSteps() > 0) RecordingScene::advance(2.1f);
            // The calls are scanned in order and the last match wins, so a summary shown after the
            // replay replaces "replay" as the screen.
            for (const auto& c : scene->calls) {
                if (c.rfind("show", 0) == 0 || c == "startLightningRound") screen = c;
            }
        }
        View v = view(user == game.player2);
        v.screen = screen;
        if (scene) scene->clear();
        return v;
    }

    // Copies the shared controller's state as the current device sees it, its own user first, and
    // with mirror set turns it so that player 1 comes first. Three entries per round list are
    // pushed even without a scoreboard, which compareDevices relies on when it indexes them.
    View view(bool mirror) {
        View v;
        v.first.reserve(3);
        v.second.reserve(3);
        v.winners.reserve(3);
        Scoreboard* board = gc()->getScoreboard();
        for (int r = 1; r <= 3; ++r) {
            Roundscore* s = board ? board->getRoundscoreForRoundNumber(r) : nullptr;
            v.first.push_back(s ? s->getCurrentUserPoints() : 0);
            v.second.push_back(s ? s->getOpponentPoints() : 0);
            v.winners.push_back(s ? static_cast<int>(s->getWinner()) : 0);
        }
        v.firstTotal = board ? board->getCurrentUserPointTotal() : 0;
        v.secondTotal = board ? board->getOpponentPointTotal() : 0;
        v.round = gc()->getCurrentRound();
        TileBoard* tiles = gc()->getTileBoard();
        v.tiles.reserve(tiles ? tiles->tileCount() : 0);
        v.shown.reserve(tiles ? tiles->tileCount() : 0);
        for (std::size_t i = 0; tiles && i < tiles->tileCount(); ++i) {
            TilePiece* t = tiles->tileAt(i);
            v.tiles.push_back(t->getLetter());
            // Tiles that are not playable count as shown, so the hidden ones are exactly the
            // letters still to be found.
            v.shown.push_back(!t->getIsPlayable() || t->getIsDisplayed());
        }
        v.solved = tiles && tiles->isSolved();
        if (mirror) {
            std::swap(v.first, v.second);
            std::swap(v.firstTotal, v.secondTotal);
            // Winners are relative to the device too. On player 2's device a round at 300:500 with
            // winner 1 becomes 500:300 with winner 2.
            for (int& w : v.winners) w = w == 1 ? 2 : (w == 2 ? 1 : 0);
        }
        return v;
    }

    // Each round's wheel values, read once an explanation.
    std::map<int, std::set<int>> wheels;
    // The map entry is made before the spinner is looked up, so a round without a spinner is
    // remembered as an empty set, which the caller takes as "no check possible". The returned
    // reference stays valid while other rounds are added, as std::map does not move its elements.
    const std::set<int>& wheelValues(int round) {
        auto known = wheels.find(round);
        if (known != wheels.end()) return known->second;
        std::set<int>& out = wheels[round];
        ProtoSpinner* spinner = ProtoSpinnerManager::sharedManager()->getSpinnerByRound(round);
        if (!spinner || !spinner->getBlocks()) return out;
        for (stage::Ref* item : *spinner->getBlocks()) {
            auto* block = dynamic_cast<ProtoSpinnerBlock*>(item);
            // Blocks with a value of zero or less are left out, since the set is compared with the
            // values played for letters.
            if (block && block->getValue() > 0) out.insert(block->getValue());
        }
        return out;
    }

    Report explain(const GameFile& file);
};

Explainer::Explainer(const std::string& contentDir) : impl_(new Impl(contentDir)) {}
Explainer::~Explainer() = default;

Report Explainer::explain(const std::string& text) {
    GameFile game;
    std::string error;
    // A file that cannot be read ends here with its error in the report, before the controller or
    // the host is touched.
    if (!readGameFile(text, game, error)) {
        Report r;
        r.readable = false;
        r.fileError = error;
        return r;
    }
    return explain(game);
}

Report Explainer::explain(const GameFile& game) {
    return impl_->explain(game);
}

void Explainer::setCarriedRebuilds(bool carry) {
    impl_->carry = carry;
}

void Explainer::setMoverViewsFromRebuilds(bool fromRebuilds) {
    impl_->moverViewsFromRebuilds = fromRebuilds;
}

// Without waiting moves a readable move costs two openings and the final check two more: 10 moves
// take 22. Each move whose mover view comes from a later rebuild saves one.
std::size_t Explainer::openings() const {
    return impl_->openings;
}

namespace {

// Both views already have player 1 first, so they compare field by field. They must have been
// filled by view(), because the round lists are indexed without a size check; a move whose mover
// view is still pending is therefore compared later.
void compareDevices(const GameFile& g, MoveReport& m) {
    const View& a = m.mover;
    const View& b = m.other;
    for (std::size_t r = 0; r < 3; ++r) {
        if (a.first[r] != b.first[r] || a.second[r] != b.second[r]) {
            m.errors.push_back("the devices disagree on round " + std::to_string(r + 1) +
                               "'s scores: " + std::to_string(a.first[r]) + ":" +
                               std::to_string(a.second[r]) + " on " + who(g, m.moverDevice) +
                               "'s, " + std::to_string(b.first[r]) + ":" +
                               std::to_string(b.second[r]) + " on the other");
        }
        if (a.winners[r] != b.winners[r])
            m.errors.push_back("the devices disagree on who won round " + std::to_string(r + 1));
    }
    if (a.firstTotal != b.firstTotal || a.secondTotal != b.secondTotal) {
        m.errors.push_back("the devices disagree on the totals: " + std::to_string(a.firstTotal) +
                           ":" + std::to_string(a.secondTotal) + " against " +
                           std::to_string(b.firstTotal) + ":" + std::to_string(b.secondTotal));
    }
    if (a.round != b.round) {
        m.errors.push_back("the devices disagree on the round: " + std::to_string(a.round) +
                           " against " + std::to_string(b.round));
    }
    if (a.tiles != b.tiles || a.shown != b.shown || a.solved != b.solved) {
        m.errors.push_back("the devices disagree on the board: '" + a.board() + "' against '" +
                           b.board() + "'");
    }
}

}  // namespace

// Works through the moves in order, carrying the board, the letters and the bombs from one to the
// next, then opens the finished game on both devices and checks the stored result against the
// rebuilt one.
Report Explainer::Impl::explain(const GameFile& file) {
    // The member copy is what listUpTo, open and appliedHostEntry work from, so it has to be set
    // before the first of them runs.
    game = file;
    Report report;
    report.game = file;
    setUpHost(host, file);
    // Zero makes the first listUpTo discard the entries of a game explained before.
    listed = 0;
    openings = 0;
    wheels.clear();
    gc()->resetMatchState();

    // Only a placeholder until the first readable move; havePrevious guards its use.
    View previous = view(false);
    bool havePrevious = false;
    std::set<std::string> played;                      // letters played in the current round
    std::map<long long, std::set<std::string>> bombs;  // by who placed them, this round
    int round = 0;                                     // rounds started by the moves so far
    bool custom = false;

    // Every entry read first: whether a move's mover view can wait for its
    // device's next rebuild depends on the entry after it.
    struct Read {
        stage::RefPtr<MoveData> move;
        std::vector<std::string> logs;  // what the reader logged refusing it
    };
    std::vector<Read> reads(file.moves.size());
    report.moves.reserve(file.moves.size());
    // Read one ahead of the openings, so that their rebuilds find each text
    // already read (they keep only the latest few).
    std::size_t readCount = 0;
    // The cursor is shared by all calls, so each text is read once: the call for move 0 reads
    // moves 0 and 1, the next adds just move 2. Closing entries are passed over and keep a null
    // move.
    auto readUpTo = [&](std::size_t end) {
        for (; readCount < std::min(end, reads.size()); ++readCount) {
            const std::string& text = file.moves[readCount].data;
            if (text.empty() || text == "(null)") continue;
            stage::LogCapture logs;
            Read& read = reads[readCount];
            read.move = carry ? gc()->readMoveTextAhead(text)
                              : stage::RefPtr<MoveData>(MoveData::moveDataWithJson(text));
            if (!read.move) read.logs = logs.texts();
        }
    };
    auto isPlayer = [&](long long user) { return user == file.player1 || user == file.player2; };
    // A regular move that neither starts nor may end a round, answered by the
    // other player's move: the mover's device, opening after it, only applies
    // it and shows the turn-ended summary, so its view is the state its own
    // rebuild reaches after applying the move, which its opening for the
    // answer applies anyway.
    auto moverViewWaits = [&](std::size_t k) {
        // The last move cannot wait, having no answer whose opening could supply its view. The
        // entry after k must have been read already, which the loop ensures by reading up to k +
        // 2.
        if (!moverViewsFromRebuilds || k + 1 >= file.moves.size()) return false;
        const MoveData* move = reads[k].move.get();
        const MoveData* next = reads[k + 1].move.get();
        return move && next && move->getGameType() == VantorTypeRegular &&
               next->getGameType() == VantorTypeRegular && !move->getRoundPhrase() &&
               move->getSolveAttempt().empty() && !move->getEndsRound() &&
               isPlayer(file.moves[k].sender) && isPlayer(file.moves[k + 1].sender) &&
               file.moves[k].sender != file.moves[k + 1].sender;
    };
    // One slot is enough: a wait is granted only if the next entry is a readable move, so the next
    // pass of the loop does not skip it and fills the view there.
    struct Waiting {
        std::size_t report = 0;  // in report.moves
        int index = -1;          // -1: none
        long long user = 0;
        std::size_t errorsAt = 0;  // where the devices' comparison goes in its errors
    } waiting;
    const std::string turnEnded = "showSummaryWithType(" + std::to_string(SummaryTurnEnded) + ")";

    for (std::size_t k = 0; k < file.moves.size(); ++k) {
        readUpTo(k + 2);
        MoveReport m;
        m.index = static_cast<int>(k);
        m.sender = file.moves[k].sender;
        const std::string& text = file.moves[k].data;
        // A closing entry gets no openings of its own but stays in the list: if move 4 is one,
        // listing up to move 5 puts both on the host.
        if (text.empty() || text == "(null)") {
            m.status = "closing";
            report.moves.push_back(std::move(m));
            continue;
        }
        stage::RefPtr<MoveData> move = reads[k].move;
        if (!move) {
            m.status = "unreadable";
            m.errors.push_back("unreadable move: " + readerError(text, reads[k].logs) +
                               "; the controller skips it");
            report.moves.push_back(std::move(m));
            continue;
        }
        m.status = "move";
        m.textUser = move->getUserID();
        const bool senderIsPlayer = m.sender == file.player1 || m.sender == file.player2;
        if (!senderIsPlayer) {
            m.errors.push_back("the sender " + std::to_string(m.sender) +
                               " is not a player of this game; both devices take it for the "
                               "other player's move");
        } else if (m.textUser != std::to_string(m.sender)) {
            m.notes.push_back("the move text names user '" + m.textUser +
                              "'; the devices go by the host's sender " + std::to_string(m.sender));
        }
        // Declared outside the loop because the value of the last readable move also decides how
        // the final states are judged.
        custom = move->getGameType() == VantorTypeCustomPhrase;
        m.custom = custom;
        if (Phrase* phrase = move->getRoundPhrase())
            m.phrase = phrase->getAnswer() ? phrase->getAnswer()->getCString() : "";
        for (stage::Ref* item : *move->getGuesses()) {
            auto* g = dynamic_cast<GuessData*>(item);
            if (!g) continue;
            Guess out;
            out.letter = g->getLetter();
            out.value = g->getSpinValue();
            out.kind = guessKind(g->getGuessType(), out.letter);
            if (out.kind == "unknown") {
                m.notes.push_back("a guess of unknown type " + std::to_string(g->getGuessType()) +
                                  ": the controller skips it");
            }
            m.guesses.push_back(out);
        }
        for (stage::Ref* item : *move->getPowerUpData()->getPowerUps()) {
            if (auto* code = dynamic_cast<stage::Integer*>(item))
                m.powerUps.push_back(powerUpName(static_cast<unsigned int>(code->getValue())));
        }
        m.solveAttempt = move->getSolveAttempt();
        m.claimsRoundEnd = move->getEndsRound();

        // Both devices after the move.
        const bool last = k + 1 == file.moves.size();
        const long long moverDevice = m.sender == file.player2 ? file.player2 : file.player1;
        const long long otherDevice = host.other(moverDevice);
        m.moverDevice = moverDevice;
        // This and the texts searched for below have to match the controller's log wording; if
        // that changes, the findings vanish without an error.
        const std::string claim = "move " + std::to_string(k) + " claims a round end";
        bool claimRefused = false;
        const bool moverWaits = moverViewWaits(k);
        {
            stage::LogCapture logs;
            if (!moverWaits) {
                listUpTo(k + 1, last);
                m.mover = open(moverDevice);
            }
            // Listed again even after the mover's opening, to drop whatever the mover's device
            // sent and stored. The sent moves read below are thus the other device's alone.
            listUpTo(k + 1, last);
            // The device about to open is the waiting mover's, as a wait requires two different
            // players in a row. Its rebuild passes the waiting entry before it reaches this move.
            if (waiting.index >= 0) watch = Watch{waiting.user, waiting.index, false, View{}};
            m.other = open(otherDevice);
            watch.index = -1;
            claimRefused = logs.containsSubstring(claim);
            if (logs.containsSubstring("skipped move " + std::to_string(k) + ": round"))
                m.errors.push_back(
                    "the move follows a finished round and brings no phrase for the next; the "
                    "controller skips it");
            m.phraseIgnored =
                !m.phrase.empty() &&
                logs.containsSubstring("ignored the phrase of move " + std::to_string(k) + ":");
            for (const auto& sent : host.sentMoves) {
                if (sent.kind == "draw") m.notes.push_back("the other device then sends a draw");
                if (sent.kind == "gameOver")
                    m.notes.push_back("the other device then sends the game over, winner " +
                                      who(file, sent.winnerId));
            }
        }
        m.hasViews = true;
        // A phrase that the devices ignored leaves the round as it is, so the played letters and
        // bombs must survive it.
        const bool newRound = !m.phrase.empty() && !m.phraseIgnored;
        if (newRound) {
            played.clear();
            bombs.clear();
            ++round;
        }
        // Marks where the comparison's errors belong, so that a comparison made one move later can
        // still put them in the same place.
        const std::size_t errorsAt = m.errors.size();
        if (!moverWaits) compareDevices(file, m);
        const View& after = m.other;

        // What each guess revealed on the board the move was played on.
        std::vector<bool> shown = after.shown;
        // On the same board the tiles start as the previous move left them. Otherwise that state
        // is unknown, so it is derived from the board after the move by hiding the tiles this
        // move's letters match: with A and B shown and A guessed, A is hidden and then counted as
        // 1 reveal, while B counts as shown before.
        const bool sameBoard = havePrevious && previous.tiles == after.tiles && !newRound;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (sameBoard) {
                shown[i] = previous.shown[i];
            } else if (shown[i]) {
                for (const Guess& g : m.guesses) {
                    if (revealsLetter(g.kind) && LetterRules::matches(g.letter, after.tiles[i]))
                        shown[i] = false;
                }
            }
        }
        // Held within 1 to 3: before any phrase has started a round, 0 becomes 1, and a fourth
        // round uses the third wheel.
        const std::set<int>& wheel = wheelValues(std::max(1, std::min(round, 3)));
        for (Guess& g : m.guesses) {
            if (g.kind == "bomb") bombs[m.sender].insert(g.letter);
            if (!revealsLetter(g.kind)) continue;
            for (const auto& placed : bombs) {
                if (placed.first != m.sender && placed.second.count(g.letter)) g.bombed = true;
            }
            for (std::size_t i = 0; i < shown.size(); ++i) {
                // Each tile is marked as shown once counted, so a repeated letter reveals 0 the
                // second time.
                if (!shown[i] && after.shown[i] && LetterRules::matches(g.letter, after.tiles[i])) {
                    shown[i] = true;
                    ++g.revealed;
                }
            }
            if (!played.insert(g.letter).second) {
                m.errors.push_back("the letter " + g.letter + " was already played this round");
            }
            // The wheel check covers plain letters alone. Custom moves pick instead of spinning,
            // and bombed letters or a round with no known wheel are passed over.
            if (!custom && g.kind == "letter" && !g.bombed && !wheel.empty() &&
                !wheel.count(g.value)) {
                m.errors.push_back("the value " + std::to_string(g.value) + " for " + g.letter +
                                   " is not on round " + std::to_string(std::max(1, round)) +
                                   "'s wheel");
            }
        }
        if (!m.solveAttempt.empty()) {
            // By now this move's guesses have turned their tiles in shown, so on a continued board
            // only what they left hidden is counted. An attempt of 4 letters for 3 open tiles is
            // an error; a shorter one is not.
            std::size_t open = 0;
            for (std::size_t i = 0; i < shown.size(); ++i) open += shown[i] ? 0u : 1u;
            if (m.solveAttempt.size() > open) {
                m.errors.push_back("the solve attempt has " +
                                   std::to_string(m.solveAttempt.size()) + " letters for " +
                                   std::to_string(open) + " open tiles");
            }
        }
        m.solved = after.solved;
        // A round counts as won by this move if it had no winner after the previous one.
        for (std::size_t r = 0; r < 3; ++r) {
            int before = havePrevious ? previous.winners[r] : 0;
            if (!before && after.winners[r]) m.roundWon = int(r) + 1;
        }
        // A board that was already solved before the move does not end its round a second time.
        m.endedRound = after.solved && !(sameBoard && previous.solved);
        if (m.claimsRoundEnd && !m.endedRound && !custom) {
            m.errors.push_back(
                std::string("the move claims a round end on an unsolved board; the controller ") +
                (claimRefused ? "refuses it and the round goes on" : "did not say so"));
        }
        // Copied before the report is moved away, since after refers to a view inside it.
        previous = after;
        havePrevious = true;
        report.moves.push_back(std::move(m));

        if (waiting.index >= 0) {
            // This opening was the waiting mover's device answering its move.
            MoveReport& w = report.moves[waiting.report];
            // A solved board means the move did end its round, so the turn-ended summary would be
            // the wrong screen and the device has to open for real.
            if (watch.seen && !watch.view.solved) {
                w.mover = watch.view;
                w.mover.screen = turnEnded;
            } else {
                // Not as foreseen: the device opens the list up to its move after all.
                stage::LogCapture quiet;
                listUpTo(static_cast<std::size_t>(waiting.index) + 1, false);
                w.mover = open(waiting.user);
            }
            // Errors added after the mark are set aside and put back behind the comparison's. With
            // errors a, b and the mark at 1, the result is a, the comparison's errors, b, the same
            // order as without waiting.
            std::vector<std::string> later(w.errors.begin() + static_cast<long>(waiting.errorsAt),
                                           w.errors.end());
            w.errors.resize(waiting.errorsAt);
            compareDevices(file, w);
            w.errors.insert(w.errors.end(), later.begin(), later.end());
            waiting = Waiting{};
        }
        if (moverWaits)
            waiting = Waiting{report.moves.size() - 1, static_cast<int>(k), moverDevice, errorsAt};
    }

    // Each device opening the game as stored, the one whose turn it is first.
    if (!file.moves.empty()) {
        listUpTo(file.moves.size(), true);
        long long firstDevice = file.turn == file.player2 ? file.player2 : file.player1;
        for (long long user : {firstDevice, host.other(firstDevice)}) {
            // The list is not reset between the two devices, so the second finds what the first
            // sent. Counting from here looks at this device's messages alone.
            std::size_t sentBefore = host.sentMoves.size();
            DeviceEnd end;
            end.user = user;
            end.view = open(user);
            report.ends.push_back(end);
            for (std::size_t i = sentBefore; i < host.sentMoves.size(); ++i) {
                const auto& sent = host.sentMoves[i];
                if (sent.kind == "draw") {
                    report.resultSent = "draw";
                } else if (sent.kind == "gameOver") {
                    report.resultSent = "game_over";
                    report.winnerSent = sent.winnerId;
                }
            }
        }
    }

    if (!report.ends.empty()) {
        const View& v = report.ends.front().view;
        bool equal = v.firstTotal == v.secondTotal;
        // A draw needs equal totals on a solved board; 1200:900, or 900:900 with letters still
        // hidden, gets the note.
        if (file.result == "draw" && (!equal || !v.solved)) {
            report.notes.push_back(
                "stored as a draw, but the moves rebuild to " + std::to_string(v.firstTotal) + ":" +
                std::to_string(v.secondTotal) + (v.solved ? "" : " on an unsolved board") +
                ": the solve that ended the match never reached the list (a game stored "
                "before draws were sent with their solving move)");
        }
        // After a resignation the winner need not be the leader, and equal totals name no leader,
        // so neither case is checked.
        if (file.result == "game_over" && !file.resigned && !equal) {
            long long leader = v.firstTotal > v.secondTotal ? file.player1 : file.player2;
            if (file.winner != leader) {
                report.errors.push_back(
                    "stored with winner " + who(file, file.winner) + ", but the moves rebuild to " +
                    std::to_string(v.firstTotal) + ":" + std::to_string(v.secondTotal));
            }
        }
        if (report.ends.size() == 2) {
            const View& a = report.ends[0].view;
            const View& b = report.ends[1].view;
            const bool boardsDiffer =
                a.tiles != b.tiles || a.shown != b.shown || a.solved != b.solved;
            // In a custom game, devices that agree on the board but differ in scores or round earn
            // a note; a different board, or any difference in a regular game, is an error.
            if (custom && !boardsDiffer && !(a == b)) {
                report.notes.push_back(
                    "the devices keep different round records of the challenge (round " +
                    std::to_string(a.round) + " against " + std::to_string(b.round) + ")");
            } else if (!(a == b)) {
                report.errors.push_back("the two devices show different states of the game");
            }
        }
    }
    return report;
}

}  // namespace matchtool
