#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SampleContent.h"
#include "ScreenDriver.h"
#include "screen/GameLayers.h"
#include "ui/TableContent.h"

class CategoryMoreLayer;
class CategorySelectLayer;
class CategorySelectTableLayerController;
class GameScene;
class TableBlockInfo;
class TableLayer;

// A new game opened through the controller on a started screen, at the
// start of its first round: the category menu is up.
struct MenuGame {
    SampleContentHost host;
    std::unique_ptr<ScreenDriver> screen;
    GameScene* scene = nullptr;
    explicit MenuGame(ScreenDriver::Options options = {});
    ~MenuGame();

    // The menu shown again for another turn kind.
    void reopenMenu(bool tutorial, unsigned round);
    CategorySelectLayer* menu() const;
    CategorySelectTableLayerController* list() const;
    // The built row content, none when the row is not built.
    TableContent* row(unsigned section, unsigned row) const;
    // The category store over the menu, none when closed.
    CategoryMoreLayer* store() const;
    // Drags the list until the row is built and wholly inside the window;
    // false when it cannot be brought in. The menu's list unless told.
    bool scrollIntoWindow(unsigned section, unsigned row, TableLayer* table = nullptr);
    // Taps the row's centre (after scrolling it in).
    bool tapRow(unsigned section, unsigned row, TableLayer* table = nullptr);
    // Steps until the dialog has finished popping in or out.
    void settle() { screen->advance(15); }
};
