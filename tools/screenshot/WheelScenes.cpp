// The wheel on the game screen, on the sample wheels and the placeholder art:
//   screenshot --scene game:wheel --frames 60           (slid in, at rest)
//   screenshot --scene game:wheel_spinning --frames 30  (launched, fast-forward up)
//   screenshot --scene game:losing_spin --frames 50     (a bankrupt's buster playing)
// with --frame 640x832 --design 320x416 for the short screen.
#include <fstream>
#include <sstream>
#include <string>

#include "DemoScenes.h"
#include "base/Log.h"
#include "core/Action.h"
#include "core/Stage.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "game/ProtoSpinnerManager.h"
#include "game/TileBoard.h"
#include "screen/GameScene.h"
#include "screen/SpinnerLayer.h"
#include "screen/SpinnerTableLayer.h"

namespace {

std::string readSample(const std::string& name) {
    std::ifstream in(std::string(TOVI_SAMPLE_CONTENT_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().empty()) stage::log("wheel scenes: no sample file %s", name.c_str());
    return text.str();
}

// The sample content's wheels, round 1 on a board mid-round.
GameScene* sceneWithWheel() {
    // Row heights and bar sizes come from the loaded sheets, as at start-up.
    DisplaySettings::init();
    ProtoSpinnerManager* m = ProtoSpinnerManager::sharedManager();
    m->init();
    m->generateProtoSpinnersWithJson(readSample("spinners.json"));
    m->generateProtoSpinnerBlocksWithJson(readSample("spinner_blocks.json"));
    m->addBlocksToSpinners();
    GameController* gc = GameController::sharedGame();
    gc->setIsIphone5(stage::Director::sharedDirector()->getWinSize().height > 416);
    gc->setIsNewRound(false);
    gc->setInTutorial(false);
    gc->setCurrentRound(1);
    gc->setTimesBusted(0);
    gc->setTimesLostSpin(0);
    GameScene* scene = GameScene::create();
    TileBoard* board = TileBoard::board();
    stage::Array* tiles = stage::Array::create();
    TileBoard::cutAnswerIntoTiles("BIG BAD WOLF", tiles);
    board->setTiles(tiles);
    gc->setTileBoard(board);
    scene->loadWithBoard(board);
    gc->setPlayState(PlayStateWheelShown);
    scene->scrollInSpinner();
    return scene;
}

SpinnerLayer* wheelOf(GameScene* scene) {
    return dynamic_cast<SpinnerLayer*>(scene->getChildByTag(GameScene::kWheelTag));
}

stage::Scene* atRest() {
    return sceneWithWheel();
}

stage::Scene* spinning() {
    GameScene* scene = sceneWithWheel();
    if (SpinnerLayer* wheel = wheelOf(scene)) {
        // Fast for more than the launch's frames, finger up: the first frame
        // launches it.
        SpinnerTableLayer* strip = wheel->getStrip();
        strip->setVelocity(stage::Point(0, -SpinnerTableLayer::kMaxSpeed));
        strip->setVelocityCount(SpinnerTableLayer::kLaunchFrames + 1);
    }
    return scene;
}

stage::Scene* losingSpin() {
    GameScene* scene = sceneWithWheel();
    // Landed on bankrupt once the wheel is in.
    scene->runAction(
        stage::Sequence::create(stage::DelayTime::create(0.4f), stage::CallFunc::create([scene] {
                                    GameController::sharedGame()->setLastValue(kWheelBankrupt);
                                    scene->hideSpinner();
                                })));
    return scene;
}

const bool registered = [] {
    demo::registerScene("game:wheel", atRest);
    demo::registerScene("game:wheel_spinning", spinning);
    demo::registerScene("game:losing_spin", losingSpin);
    return true;
}();

}  // namespace
