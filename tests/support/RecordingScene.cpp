/*
 * Stands in for the game scene by writing each request into `calls` as text, while keeping enough
 * behaviour for the controller to go on. Typed keys move a cursor over the controller's board and
 * mark its tiles, and the endings of replays, reveals and answers call back into the controller.
 * `playReplay` applies a handed-over move to the controller guess by guess, types its solution and
 * ends the replay. Records are made before such callbacks, so `calls` keeps the order in which
 * things were asked.
 */
#include "RecordingScene.h"

#include <algorithm>

#include "base/Value.h"
#include "core/ActionManager.h"
#include "core/Director.h"
#include "game/GameController.h"
#include "game/LetterRules.h"
#include "game/PowerUps.h"
#include "game/TileBoard.h"
#include "game/TilePiece.h"
#include "records/GuessData.h"
#include "records/MoveData.h"
#include "screen/LetterTile.h"

namespace {

// Layers hold a plain pointer to the scene that they are set on and write to its record, so they
// must not be used after it is gone.
class RecordingPlayerLayer : public PlayerLayer {
public:
    explicit RecordingPlayerLayer(RecordingScene* s) : s_(s) {}
    void setPlayerName(const std::string& n) override { s_->rec("player.setPlayerName", n); }
    void setOpponentName(const std::string& n) override { s_->rec("player.setOpponentName", n); }
    void updateRoundScores(stage::Array* scores) override {
        // Records how many scores arrived, not their values; a null array counts as 0.
        s_->rec("player.updateRoundScores", static_cast<int>(scores ? scores->count() : 0));
    }

private:
    RecordingScene* s_;
};

class RecordingSelectionLayer : public SelectionLayer {
public:
    explicit RecordingSelectionLayer(RecordingScene* s) : s_(s) {}
    void updateSpinLeft(int left) override { s_->rec("selection.updateSpinLeft", left); }

private:
    RecordingScene* s_;
};

class RecordingCurrencyLayer : public CurrencyLayer {
public:
    explicit RecordingCurrencyLayer(RecordingScene* s) : s_(s) {}
    void resetGuessNode(bool a) override {
        s_->rec(std::string("currency.resetGuessNode(") + (a ? "true" : "false") + ")");
    }
    void increaseMaxGuesses() override { s_->rec("currency.increaseMaxGuesses"); }
    void guessedLetter(const std::string& l) override { s_->rec("currency.guessedLetter", l); }

private:
    RecordingScene* s_;
};

// Runs the constructor and no init step. The object is autoreleased, so the caller must pass it at
// once to an owner that keeps it.
template <class T, class... A>
T* make(A... args) {
    T* object = new T(args...);
    object->autorelease();
    return object;
}

}  // namespace

RecordingScene* RecordingScene::create() {
    return stage::createWithInit<RecordingScene>(&RecordingScene::init);
}

bool RecordingScene::init() {
    if (!GameScene::init()) return false;
    setPlayerLayer(make<RecordingPlayerLayer>(this));
    setSelectionLayer(make<RecordingSelectionLayer>(this));
    setCurrencyLayer(make<RecordingCurrencyLayer>(this));
    // The name becomes the prefix of the keyboard's records, as in "guessing.squashKey(E)".
    setGuessingKeyboardLayer(make<RecordingKeyboard>(this, std::string("guessing")));
    setSolvingKeyboardLayer(make<RecordingKeyboard>(this, std::string("solving")));
    setPowerupKeyboardLayer(make<RecordingKeyboard>(this, std::string("vowels")));
    return true;
}

void RecordingScene::runAfterDelay(float seconds, std::function<void()> callback) {
    // Keeps the first three characters of the number: 1.5 is recorded as "1.5", and 0.25 is cut to
    // "0.2", not rounded.
    rec("runAfterDelay(" + std::to_string(seconds).substr(0, 3) + ")");
    GameScene::runAfterDelay(seconds, std::move(callback));
}

void RecordingScene::advance(float seconds) {
    // Whole frames of at most 1/60 s, as the engine runs them.
    stage::Director* director = stage::Director::sharedDirector();
    const float frame = 1.0f / 60.0f;
    director->mainLoop(0.0f);
    // Rounds up to whole frames: 0.02 seconds runs two frames, about 0.033 seconds.
    for (float t = 0.0f; t < seconds; t += frame) director->mainLoop(frame);
}

std::size_t RecordingScene::delayedSteps() const {
    // Counts the actions running on the scene itself; zero means that no delayed step is waiting.
    return numberOfRunningActions();
}

void RecordingScene::reset() {
    rec("reset");
    GameScene::reset();
}

void RecordingScene::loadWithBoard(TileBoard* board) {
    // The stored indexes belong to the previous board and would mark wrong tiles on the new one.
    attemptTiles.clear();
    solvingIndex = 0;
    std::string answer;
    // The record holds the letters of all tiles in board order; a null board gives
    // "loadWithBoard()".
    for (std::size_t i = 0; board && i < board->tileCount(); ++i) {
        answer += board->tileAt(i)->getLetter();
    }
    rec("loadWithBoard", answer);
    GameScene::loadWithBoard(board);
}

void RecordingScene::loadSummaryWithReplay(MoveData* move) {
    rec("loadSummaryWithReplay");
    replayMove = move;
}

void RecordingScene::endReplay() {
    rec("endReplay");
    // Cleared before the callback: if the controller hands over another replay from there,
    // clearing afterwards would drop it.
    replayMove = nullptr;
    if (endReplayCallsBack) GameController::sharedGame()->onReplayedEnded();
}

void RecordingScene::guessingWithKey(LetterTile* tile) {
    rec("guessingWithKey", tile ? tile->getLetterValue() : std::string());
}

void RecordingScene::solvingWithKey(LetterTile* tile) {
    rec("solvingWithKey", tile ? tile->getLetterValue() : std::string());
    // A correct key typed by the player also displays its tile, unlike in a replayed attempt.
    if (tile) typeIntoNextTile(tile->getLetterValue(), false);
}

void RecordingScene::replaySolveWithKey(const std::string& key) {
    rec("replaySolveWithKey", key);
    // The tile is marked correct but stays undisplayed, so the replay does not open the board.
    typeIntoNextTile(key, true);
}

// Moves the cursor to the next playable tile not yet displayed and uses it up, whether or not the
// letter fits. With C, A, T and the A displayed, typing C takes tile 0 and typing T skips tile 1
// and takes tile 2. Without a board or an open tile nothing happens.
void RecordingScene::typeIntoNextTile(const std::string& letter, bool keepTyped) {
    TileBoard* board = GameController::sharedGame()->getTileBoard();
    if (!board) return;
    while (solvingIndex < board->tileCount()) {
        TilePiece* t = board->tileAt(solvingIndex);
        if (t->getIsPlayable() && !t->getIsDisplayed()) break;
        ++solvingIndex;
    }
    if (solvingIndex >= board->tileCount()) return;
    TilePiece* t = board->tileAt(solvingIndex);
    // Wrong letters are listed as well, so that clearing the attempt visits each tile it used.
    attemptTiles.push_back(solvingIndex);
    if (LetterRules::matches(letter, t->getLetter())) {
        t->setIsCorrect(true);
        if (!keepTyped) t->setIsDisplayed(true);
    }
    ++solvingIndex;
}

// Removes the correct marks of the attempt and moves the cursor back to the start. With
// `resetTiles` its tiles are hidden again, which restores them, since an attempt takes only tiles
// that were not displayed. Tiles displayed before the attempt are not listed and stay as they are.
void RecordingScene::clearAttempt(bool resetTiles) {
    TileBoard* board = GameController::sharedGame()->getTileBoard();
    for (std::size_t i : attemptTiles) {
        TilePiece* t = board ? board->tileAt(i) : nullptr;
        if (!t) continue;
        t->setIsCorrect(false);
        if (resetTiles) t->setIsDisplayed(false);
    }
    attemptTiles.clear();
    solvingIndex = 0;
}

void RecordingScene::resetSolveAttempt() {
    rec("resetSolveAttempt");
    // Tiles that the attempt displayed stay displayed; the two cancel methods hide them.
    clearAttempt(false);
}

void RecordingScene::cancelSolveAttempt() {
    rec("cancelSolveAttempt");
    clearAttempt(true);
}

void RecordingScene::cancelSolveAttemptInstant(bool instant) {
    rec(std::string("cancelSolveAttemptInstant(") + (instant ? "true" : "false") + ")");
    // `instant` shows in the record but makes no difference to the tiles.
    clearAttempt(true);
}

void RecordingScene::educateCorrectTile(const std::string& letter) {
    rec("educateCorrectTile", letter);
    // The key press runs inside this call, so whatever the controller asks for in response is
    // recorded after the educate entry.
    if (pressEducateKey)
        GameController::sharedGame()->pressedKey(LetterTile::letterWithValue(letter));
}

// Joins the letters with commas into one record, such as "eliminateIncorrectTiles(A,B)". The array
// must not be null.
void RecordingScene::eliminateIncorrectTiles(stage::Array* letters) {
    std::string list;
    for (stage::Ref* item : *letters) {
        if (auto* s = dynamic_cast<stage::String*>(item))
            list += (list.empty() ? "" : ",") + s->getString();
    }
    rec("eliminateIncorrectTiles", list);
}

void RecordingScene::displaySimpleConfirmationLayer(const std::string& title,
                                                    const std::string& message,
                                                    std::function<void()> onConfirm) {
    rec("displaySimpleConfirmationLayer(" + title + "," + message + ")");
    lastConfirmTitle = title;
    confirmationShowing = true;
    // The action is kept, not run: a test confirms by calling it. A second request replaces the
    // first, and dismissing leaves the action in place.
    lastConfirmAction = std::move(onConfirm);
}

// Compares the whole text with its arguments: a recorded "setRoundNumber(2)" is not found by
// "setRoundNumber", for which `calledPrefix` serves.
bool RecordingScene::called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

bool RecordingScene::calledPrefix(const std::string& prefix) const {
    return countPrefix(prefix) > 0;
}

// A prefix also counts longer names that begin with it, so "solvePuzzle" counts
// "solvePuzzleInstant(true)" too.
std::size_t RecordingScene::countPrefix(const std::string& prefix) const {
    return static_cast<std::size_t>(std::count_if(
        calls.begin(), calls.end(),
        [&](const std::string& c) { return c.compare(0, prefix.size(), prefix) == 0; }));
}

// Comparing two indexes shows which call came first; indexes taken before a `clear()` no longer
// apply.
int RecordingScene::indexOf(const std::string& call) const {
    auto it = std::find(calls.begin(), calls.end(), call);
    return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
}

void RecordingScene::revealLightningPicks() {
    rec("revealLightningPicks");
    // With `revealCallsBack` off, the reveal stays unfinished until the test calls the controller
    // itself.
    if (revealCallsBack) GameController::sharedGame()->revealEnded();
}

void RecordingScene::displayAnswerAndSend() {
    rec("displayAnswerAndSend");
    // The correct marks come off before the controller sends, while displayed tiles stay
    // displayed. The send happens within this call, without a delay.
    clearAttempt(false);
    GameController::sharedGame()->sendMove();
}

std::string RecordingScene::getLetterForCurrentSolvingIndex() {
    TileBoard* board = GameController::sharedGame()->getTileBoard();
    // Looks ahead with the same test for an open tile as `typeIntoNextTile` but leaves the cursor
    // alone, so asking twice gives the same letter. The result is empty when no open tile is left.
    for (std::size_t i = solvingIndex; board && i < board->tileCount(); ++i) {
        TilePiece* t = board->tileAt(i);
        if (t->getIsPlayable() && !t->getIsDisplayed()) return t->getLetter();
    }
    return std::string();
}

bool RecordingScene::isKeyboardVisible(int keyboardType) {
    // A missing keyboard, or one of another class, counts as not visible.
    auto* keyboard = dynamic_cast<RecordingKeyboard*>(keyboardOfType(keyboardType));
    return keyboard && keyboard->visible;
}

LetterTile* RecordingKeyboard::getLetterTileByChar(const std::string& letter) {
    const std::string plain = LetterRules::realLetter(letter);
    // Characters without a plain form are looked up as they are. `missingKeys` is checked after
    // this step, so it must list plain letters.
    const std::string keyLetter = plain.empty() ? letter : plain;
    if (missingKeys.count(keyLetter)) return nullptr;
    return LetterTile::letterWithValue(keyLetter);
}

void RecordingKeyboard::squashKey(LetterTile* key) {
    scene_->rec(name_ + ".squashKey", key ? key->getLetterValue() : std::string());
}

void RecordingScene::playReplay() {
    if (!replayMove) return;
    // `endReplay` clears `replayMove`, so this reference keeps the move alive until the method
    // returns.
    stage::RefPtr<MoveData> move = replayMove;
    GameController* c = GameController::sharedGame();
    // Read once at the start, so that all guesses are credited to the same side.
    bool own = c->getIsCurrentUserReplay();
    // Each guess counts for whoever made the move, as the controller's rebuild
    // counts it: a device may replay its own move (when the entry after it
    // is skipped).
    for (stage::Ref* item : *move->getGuesses()) {
        auto* g = dynamic_cast<GuessData*>(item);
        if (!g) continue;
        switch (g->getGuessType()) {
            case GuessBankrupt:
                if (own)
                    c->bankruptCurrentPlayerGame();
                else
                    c->bankruptOpponentGame();
                break;
            case GuessBomb:
                // Bombs are stored by whom they threaten: one laid in the user's own move goes to
                // the opponent's tiles.
                if (own)
                    c->getPowerUpInfo()->addOpponentBombTile(g->getLetter());
                else
                    c->getPowerUpInfo()->addBombTile(g->getLetter());
                break;
            case GuessLetter:
            case GuessEducate: {
                int n = c->countOccurancesOfLetter(g->getLetter());
                const bool bombed = c->getPowerUpInfo()->hasBombOnLetter(own, g->getLetter());
                // Must come before `addLastValueToGame`, which is passed only the count. For a
                // spin of 500 and a letter found twice, an own move sets 500 and adds for 2, while
                // the opponent's call gets both 2 and 500.
                c->setLastValue(g->getSpinValue());
                if (bombed) {
                    // A bombed letter scores nothing: the last value drops to 0 and the bomb's
                    // loss replaces both scoring calls.
                    c->setLastValue(0);
                    c->loseValueFromBomb(own);
                } else if (own) {
                    c->addLastValueToGame(n);
                } else {
                    c->addOpponentLetterPoints(n, g->getSpinValue());
                }
                break;
            }
            // Other guess types change nothing here.
            default:
                break;
        }
    }
    // A typed solution is shown key by key.
    for (const std::string& key : movetext::characters(move->getSolveAttempt(), std::string::npos))
        replaySolveWithKey(key);
    // Comes last because it may hand control back to the controller, which must find the points,
    // bombs and typed solution already applied.
    endReplay();
}
