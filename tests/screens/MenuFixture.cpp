/*
 * Drives a game's category menu by the same drags and taps a player makes, and gives tests access
 * to what it shows. The constructor sets up the host's texts, then the screen, then a game, and
 * keeps the scene that results. The lookups walk from that scene to the menu layer, its table
 * controller and a row, and give null as soon as a link is absent. Tapping builds on scrolling,
 * which drags, lets the screen step on and measures again.
 */
#include "MenuFixture.h"

#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/GameScene.h"
#include "screens/CategoryMoreLayer.h"
#include "screens/CategorySelectLayer.h"
#include "ui/TableLayer.h"

MenuGame::MenuGame(ScreenDriver::Options options) {
    serveSampleTexts(host, "en", sampleContentDir());
    screen = std::make_unique<ScreenDriver>(host, options);
    GameController::sharedGame()->refreshWithGame(42);
    screen->advance();
    scene = SceneController::sharedController()->getGameScene();
}

// The driver's context takes the game with it.
MenuGame::~MenuGame() = default;

void MenuGame::reopenMenu(bool tutorial, unsigned round) {
    GameController* gc = GameController::sharedGame();
    // The menu is hidden while the tutorial flag and the round change, so the showing below starts
    // from the new values.
    scene->hideCategorySelection();
    gc->setInTutorial(tutorial);
    gc->setCurrentRound(round);
    scene->showCategorySelection();
    screen->advance();
}

CategorySelectLayer* MenuGame::menu() const {
    return scene ? scene->getCategoryLayer() : nullptr;
}

CategorySelectTableLayerController* MenuGame::list() const {
    CategorySelectLayer* shown = menu();
    return shown ? shown->getTableController() : nullptr;
}

TableContent* MenuGame::row(unsigned section, unsigned row) const {
    CategorySelectTableLayerController* rows = list();
    return rows ? rows->getTableLayer()->blockForRow(section, row) : nullptr;
}

CategoryMoreLayer* MenuGame::store() const {
    return scene ? dynamic_cast<CategoryMoreLayer*>(
                       scene->getChildByTag(GameScene::kCategoryStoreTag))
                 : nullptr;
}

bool MenuGame::scrollIntoWindow(unsigned section, unsigned r, TableLayer* table) {
    CategorySelectTableLayerController* rows = table ? nullptr : list();
    if (rows) table = rows->getTableLayer();
    if (!table) return false;
    const float bottom = table->getOrigin().y;
    const float top = bottom + table->getWindowSize().height;
    // The limit ends the search for a row that cannot be built or made to fit.
    for (int attempt = 0; attempt < 20; ++attempt) {
        TableContent* content = table->blockForRow(section, r);
        float dy = 0;
        if (!content) {
            // Unbuilt rows lie below the window when the first row is built.
            dy = table->blockForRow(0, 0) ? 80 : -80;
        } else {
            const stage::Rect box = screen->worldBox(content);
            // The 4 extra units carry the row just past the edge: with the bottom at 100 and the
            // row's lower edge at 70, the drag is 34 upwards.
            if (box.getMinY() < bottom)
                dy = bottom - box.getMinY() + 4;
            else if (box.getMaxY() > top)
                dy = top - box.getMaxY() - 4;
            else
                return true;
        }
        const float x = table->getWindowSize().width / 2;
        const float y = bottom + table->getWindowSize().height / 2;
        screen->drag({stage::Point(x, y), stage::Point(x, y + dy)}, 1.0f);
        screen->advance(120);
    }
    return false;
}

bool MenuGame::tapRow(unsigned section, unsigned r, TableLayer* table) {
    CategorySelectTableLayerController* rows = table ? nullptr : list();
    if (rows) table = rows->getTableLayer();
    if (!table) return false;
    if (!scrollIntoWindow(section, r, table)) return false;
    // The position is read after the scroll, which may have moved the row; success there also
    // means the row is built.
    screen->tap(screen->worldCentre(table->blockForRow(section, r)));
    return true;
}
