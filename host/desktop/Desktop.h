#pragma once

// The desktop platform layer: what the phone's platform code does for the
// game library (start-up, the frame loop, going to the background and back,
// input), on an SDL window, plus the host's lobby and what the scripted mode
// needs (screenshots, injected touches, finding controls). The engine and
// the game come from libtovi.so; this layer only drives them.

#include <string>
#include <vector>

#include "base/Geometry.h"

namespace stage {
class Director;
}

namespace desktop {

struct StartOptions {
    int width = 640;  // frame in pixels
    int height = 1008;
    std::string generatedAssets;  // the build's generated art (sd/ and hd/)
    // The app's own files the library opens by name (the tutorial's
    // reminders), as a phone's app bundle holds them; none when empty.
    std::string contentDir;
    std::string title = "tovi";
    bool window = true;  // false: frames are drawn off screen only
};

// What the lobby offers; the Java loop takes the choices after the frame.
enum LobbyChoice {
    kLobbyNone = 0,
    kLobbyNewGame = 1,
    kLobbyResume = 2,
    kLobbyCustomPhrase = 3,
    kLobbyTutorial = 4,
    kLobbySwitchPlayer = 5,
};

// Runs the application's start-up with the frame size and opens the window.
// The host reports the screen class (setIsIphone5) before this.
// False (logged) when there is no display or no generated art.
bool start(const StartOptions& options);
bool isStarted();
// One frame of dt seconds: events, the director's frame drawn into the
// window, shown. False once the window was asked to close.
bool step(float dt);
// Scripted runs repeat: the library's own draws and the host's (the wheel,
// hint and category picks) from this seed. Call after start.
void seedRandom(long long seed);

void enterBackground();
void enterForeground();
// Writes what the window shows (or the last off-screen frame) as PNG.
bool screenshot(const std::string& path);
// A hash of the last frame's pixels: equal hashes on consecutive frames mean
// the picture did not change (a script's wait for a still screen).
unsigned long long pictureHash();
// A touch at a point in design space (y up), for the scripted mode.
enum TouchKind { kTouchBegan = 0, kTouchMoved = 1, kTouchEnded = 2, kTouchCancelled = 3 };
void touch(int kind, const stage::Point& designPoint);
// A control of the running screen by name: its box in design points (world
// space). False when the screen has no such control.
bool findControl(const std::string& name, stage::Rect& box, bool forTouch);
// Whether the game screen runs and its game has ended for this device's
// player: the match is over here, or this is a challenge's guesser (whose one
// move is the guess). The host keeps the seat while its player sees the end.
bool gameEndedOnScreen();
// Shows the lobby with a few status lines (player, coins, games).
void showLobby(const std::string& title, const std::vector<std::string>& lines);
bool isLobbyShown();
int takeLobbyChoice();
// Back key presses since the last call.
int takeBackPresses();
void close();

stage::Director* director();

}  // namespace desktop
