#pragma once

#include <string>
#include <vector>

class MatchHost;

// What one device holds after opening the host's game, as text: the
// controller's records and state, the pending move, the screens the scene was
// asked for, what went to the host and the log lines. Two ways of opening the
// same game compare whole.
struct OpenedGame {
    std::string state;
    std::vector<std::string> logs;   // without the stopwatch's timings
    std::vector<std::string> calls;  // everything the scene was asked
};

// `user`'s device opens the game as another device would (the controller's
// game left first), watches any replay to its end and lets a closing move go
// out. `carried`: its scene takes the game's kept rebuild.
OpenedGame openOnDevice(MatchHost& host, long long user, bool carried);

// The controller's open match as text.
std::string describeOpenedMatch();
