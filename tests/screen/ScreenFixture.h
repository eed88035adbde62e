#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SampleContent.h"
#include "ScreenDriver.h"
#include "screen/GameLayers.h"

class GameController;
class GameScene;
class TileBoard;
class TileBoardLayer;
class TileNode;

// A header that records what the scene credits.
class CountingPlayerLayer : public PlayerLayer {
public:
    std::vector<int> mine, theirs;
    void increaseCurrentPlayerPoints(int p) override { mine.push_back(p); }
    void increaseOpponentPlayerPoints(int p) override { theirs.push_back(p); }
};

// A keyboard that records when its keys go live.
class TouchRecordingKeyboard : public KeyboardLayer {
public:
    std::vector<bool> touches;
    std::vector<bool> enabled;
    void setTouchEnabled(bool on) override { touches.push_back(on); }
    void enableKeyboard(bool on) override { enabled.push_back(on); }
};

// The controller the screen plays against (the shared one).
GameController* gc();

// A board of plain text, cut as the game cuts phrases.
TileBoard* boardOf(const std::string& answer);

// The board as rows of ten characters: a face-up cell shows its letter, a
// face-down letter '#', the cursor '_', every other cell (space, filler) '.'.
std::vector<std::string> boardPicture(TileBoardLayer* layer);
TileNode* cellAt(TileBoardLayer* layer, int column, int row);

// The game opened through the controller on a started screen.
struct GameOnScreen {
    SampleContentHost host;
    std::unique_ptr<ScreenDriver> screen;
    GameScene* scene = nullptr;
    // The scene is made by `makeScene` when given (the driver's game is made
    // afresh, so a factory can only be set once the driver is up).
    explicit GameOnScreen(ScreenDriver::Options options = {},
                          std::function<GameScene*()> makeScene = {});
    ~GameOnScreen();
    // The controller and the scene play this board from now on.
    void useBoard(const std::string& answer, int categoryId = 0,
                  const std::string& customHint = "");
};
