#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MatchHost.h"
#include "MoveText.h"
#include "ScreenDriver.h"

class GameScene;

// One match between two users on the sample content, opened on a started
// screen by either user through the real controller and the real scene.
struct MatchOnScreen {
    MatchHost host;
    std::unique_ptr<ScreenDriver> screen;
    GameScene* scene = nullptr;

    // The game's random draws (categories offered, phrases) start from `seed`.
    explicit MatchOnScreen(ScreenDriver::Options options = {}, long seed = 7);
    ~MatchOnScreen();
    void add(const MoveText& move) { host.addMoveText(move.json(), std::stoll(move.userID)); }
    // Opens the game as `user` with the turn where `turn` says; one frame.
    GameScene* open(long long user, long long turn);

    // What the screen showed over time: the sounds, the moments solve keys
    // landed on the board and the moment the replay let go of the screen.
    struct Timeline {
        std::vector<std::pair<float, int>> sounds;  // seconds, id
        std::vector<float> keys;
        float ended = -1;
    };
    // Steps `seconds` of frames from now, recording what happened when;
    // the first frame stepped is second 0.
    Timeline watch(float seconds);
    // Board cells holding a typed solve letter.
    int typedCells() const;
};
