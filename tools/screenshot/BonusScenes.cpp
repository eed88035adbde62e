// The bonus round and the promotional pick on the placeholder art:
//   screenshot --scene game:bonus --frames 45    (the vaults, title popped in)
//   screenshot --scene game:promo --frames 45    (the promotion's three vaults)
#include <string>

#include "DemoScenes.h"
#include "base/FileUtils.h"
#include "core/Stage.h"
#include "game/GameController.h"
#include "game/ProtoSpinnerBlock.h"
#include "game/TileBoard.h"
#include "screen/GameScene.h"

namespace {

GameScene* gameScene() {
    GameController* gc = GameController::sharedGame();
    // No host tells the screen kind here: the design size does.
    gc->setIsIphone5(stage::Director::sharedDirector()->getWinSize().height > 416);
    gc->setIsNewRound(false);
    GameScene* scene = GameScene::create();
    TileBoard* board = TileBoard::board();
    stage::Array* tiles = stage::Array::create();
    TileBoard::cutAnswerIntoTiles("WELL PLAYED", tiles);
    board->setTiles(tiles);
    gc->setTileBoard(board);
    scene->loadWithBoard(board);
    return scene;
}

stage::Scene* bonus() {
    GameScene* scene = gameScene();
    scene->showBonusRound();
    return scene;
}

stage::Scene* promo() {
    // The sample promotion's sheet stands in for a downloaded one.
    stage::FileUtils* files = stage::FileUtils::sharedFileUtils();
    const std::string sheet = files->fullPathForFilename("atlas_promo_sample.plist");
    if (!sheet.empty()) files->setWritablePath(sheet.substr(0, sheet.rfind('/')));
    ProtoSpinnerBlock* block = ProtoSpinnerBlock::protoSpinnerBlock();
    block->setBlockType(SpinnerBlockCustom);
    block->setCustomText("Sponsor Pick");
    block->setCustomAtlasMapName("atlas_promo_sample.plist");
    block->setCustomAtlasImageName("atlas_promo_sample.png");
    GameController::sharedGame()->setLastValueCustomBlock(block);
    GameScene* scene = gameScene();
    scene->showPickPointsLayer();
    return scene;
}

const bool registered = [] {
    demo::registerScene("game:bonus", bonus);
    demo::registerScene("game:promo", promo);
    return true;
}();

}  // namespace
