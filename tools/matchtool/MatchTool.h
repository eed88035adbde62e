#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "GameFile.h"

class MatchHost;
class RecordingScene;

namespace matchtool {

// What one device shows, turned so that player 1 comes first.
struct View {
    std::vector<int> first, second, winners;  // rounds 1-3; winner 1, 2 or 0
    int firstTotal = 0, secondTotal = 0;
    unsigned int round = 0;
    std::vector<std::string> tiles;  // the current round's board
    std::vector<bool> shown;         // revealed (or not a letter)
    bool solved = false;
    std::string screen;  // what the scene was last asked to show
    bool operator==(const View& o) const;
    std::string board() const;  // hidden letters as "_"
};

struct Guess {
    std::string kind;  // letter, vowel, lose_turn, bankrupt, eliminate, end_turn, bomb, educate
    std::string letter;
    int value = 0;
    int revealed = 0;
    bool bombed = false;  // a letter under the other player's bomb
};

// The real scene's header after a move, player 1 first (with --pictures).
struct Header {
    bool shown = false;
    long long first = 0, second = 0;  // the round's points
    long long firstTotal = 0, secondTotal = 0;
    std::string picture;  // the PNG's file name
};

struct MoveReport {
    int index = 0;
    long long sender = 0;
    long long moverDevice = 0;  // the device taken for the mover's
    // "move", "closing" (no move text), "unreadable", "skipped"
    std::string status;
    std::string textUser;  // the userID the move text names
    bool custom = false;   // a custom-phrase move: picks, not spins
    std::vector<Guess> guesses;
    std::vector<std::string> powerUps;
    std::string phrase;  // answer of a round phrase the move starts
    // The move brings a phrase while its round is still open: the devices
    // ignore it and play the move on the board it was played on.
    bool phraseIgnored = false;
    std::string solveAttempt;
    bool solved = false;
    bool claimsRoundEnd = false;
    bool endedRound = false;
    int roundWon = 0;  // the round the move won, or 0
    bool hasViews = false;
    View mover, other;  // the mover's device after sending; the other's after the replay
    Header header;      // the mover's device on the real scene
    std::vector<std::string> errors;
    std::vector<std::string> notes;
};

struct DeviceEnd {
    long long user = 0;
    View view;
};

struct Report {
    bool readable = true;
    std::string fileError;
    GameFile game;
    std::vector<MoveReport> moves;
    std::vector<DeviceEnd> ends;      // each device opening the game as stored
    std::string resultSent = "none";  // what a device sent the host on opening it
    long long winnerSent = 0;
    std::vector<std::string> errors;  // about the whole game
    std::vector<std::string> notes;
};

// Rebuilds games with the real controller on a two-device match host. One
// per process at a time: the controller is a shared instance.
class Explainer {
public:
    // The content set the host serves (catalogues, wheels, settings).
    explicit Explainer(const std::string& contentDir);
    ~Explainer();
    Explainer(const Explainer&) = delete;
    Explainer& operator=(const Explainer&) = delete;

    Report explain(const std::string& fileText);
    Report explain(const GameFile& game);
    // Off: every opening rebuilds the whole list, as the game scene's do
    // (the same explanation, for comparing costs).
    void setCarriedRebuilds(bool carry);
    // On: a move that ends no round and is answered by the other player takes
    // the mover's view from the state that device's rebuild reaches after
    // applying it, on opening for the answer (the screen the turn-ended
    // summary); off: the mover's device opens the list up to its move.
    void setMoverViewsFromRebuilds(bool fromRebuilds);
    // How many times a device opened the game in the last explanation.
    std::size_t openings() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The host as one of the game's devices finds it: the game's players and data,
// and the list up to `count` entries (`last`: the whole stored game, with its
// turn and end; otherwise the turn after the last listed sender). The host's
// first `kept` entries are taken to be the game's already.
void setUpHost(MatchHost& host, const GameFile& game);
void listUpTo(MatchHost& host, const GameFile& game, std::size_t count, bool last,
              std::size_t kept = 0);

std::string toText(const Report& report);
std::string toJson(const Report& report);

// The sample content set of this source tree.
std::string defaultContentDir();

}  // namespace matchtool
