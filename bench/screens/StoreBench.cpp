// The store's lists at 1,000 rows (prizes, gifts): a scrolling frame each;
// and the store pushed over a running game scene and popped by the back
// button's path (the switch, the prize tab built, the way back).
//   bench_screens --benchmark_filter='PrizeList|GiftList|Store'
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "DemoScenes.h"
#include "InProcessHost.h"
#include "base/Value.h"
#include "content/GiftItemManager.h"
#include "content/PrizeItemManager.h"
#include "content/PrizeManager.h"
#include "core/Director.h"
#include "core/Stage.h"
#include "game/DisplaySettings.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "screen/GameScene.h"
#include "screens/GiftingMenuLayer.h"
#include "screens/PrizeLayer.h"
#include "screens/PrizesScene.h"
#include "ui/TableLayer.h"

namespace {

constexpr int kRows = 1000;
constexpr float kFrame = 1.0f / 60;

// 1,000 prizes, each with a store item and a gift item; some held.
struct Catalogue {
    // The host must come before the ScopedHost that refers to it: members are built in this order
    // and destroyed in reverse.
    InProcessHost host;
    ScopedHost use{host};
    Catalogue() {
        host.recordCalls = false;
        demo::Display display;  // 640 x 1008, content scale 2, tall
        if (!demo::setUpDisplay(display, TOVI_GENERATED_ASSETS)) std::abort();
        DisplaySettings::init();
        // Three shared managers are emptied first, so the lists hold the entries made below and
        // none from an earlier setup.
        PrizeManager::sharedManager()->clear();
        PrizeItemManager::sharedManager()->clear();
        GiftItemManager::sharedManager()->clear();
        for (int i = 1; i <= kRows; ++i) {
            const std::string code = "bench.prize." + std::to_string(i);
            Prize* prize = Prize::create();
            prize->setCode(code);
            prize->setName("Prize " + std::to_string(i));
            prize->setPrizeId(i);
            prize->setAssetNameSmall(stage::String::create("prize_item_temp_sm.png"));
            stage::Array* codes = stage::Array::create();
            // Seven category codes are shared out by remainder, so prizes 7, 14 and 21 fall
            // together under "bench.category.0".
            codes->addObject(stage::String::create("bench.category." + std::to_string(i % 7)));
            prize->setCategoryCodes(codes);
            PrizeManager::sharedManager()->add(code, prize);
            // Held counts run from 0 to 5: prize 5 is held five times, prize 6 has an entry with
            // count 0, and prize 7 is held once. The lists thus meet both held and unheld prizes.
            host.inventory[code] = i % 6;
            PrizeItem* item = PrizeItem::create();
            item->setCode("bench.prizeitem." + std::to_string(i));
            // The store item and the gift below have codes of their own as keys; the prize code is
            // what joins them to the prize. The prize costs 101 to 1,100 and the gift 51 to 1,050.
            item->setPrizeCode(code);
            item->setCost(100 + i);
            PrizeItemManager::sharedManager()->add(item->getCode(), item);
            GiftItem* gift = GiftItem::create();
            gift->setCode("bench.gift." + std::to_string(i));
            gift->setName(prize->getName());
            gift->setPrizeCode(code);
            gift->setCost(50 + i);
            GiftItemManager::sharedManager()->add(gift->getCode(), gift);
        }
    }
    // The scene controller lets go of its scenes and the director ends before the catalogues are
    // cleared, so scenes are shut down while their data still exists. The list benchmarks set
    // neither scene but share this path.
    ~Catalogue() {
        SceneController::sharedController()->setGameScene(nullptr);
        SceneController::sharedController()->setPrizesScene(nullptr);
        stage::Director::sharedDirector()->end();
        PrizeManager::sharedManager()->clear();
        PrizeItemManager::sharedManager()->clear();
        GiftItemManager::sharedManager()->clear();
    }
};

// Flicks the table up and down, one frame an iteration.
template <class State>
void scroll(State& state, TableLayer* t) {
    // Works out the ends of the travel from the table's own sizes, once, so the content height
    // must not change while the loop runs. The table has to be on a running scene already, which
    // runOn() sees to.
    const float top = t->getOrigin().y + t->getWindowSize().height - t->getContentSize().height;
    const float bottom = t->getOrigin().y;
    float speed = 1500;  // points per second: a flick
    for (auto _ : state) {
        const float y = t->getPositionY();
        // Turns 100 points before an end. A frame at this speed moves 1,500 / 60 = 25 points, so
        // there are four frames to spare and the table is kept from resting at its edge.
        if (y > bottom - 100) speed = -1500;
        if (y < top + 100) speed = 1500;
        // Set again for each frame; otherwise the table could slow down and later iterations would
        // measure a list that hardly moves.
        t->setVelocity(stage::Point(0, speed));
        stage::Director::sharedDirector()->mainLoop(kFrame);
    }
    state.counters["rows"] = static_cast<double>(t->getBlockCount());
    state.counters["built"] = static_cast<double>(t->builtRowCount());
}

// Puts a layer on a scene of its own and runs one pass of zero seconds, so that entering the scene
// is not part of the first timed frame.
stage::Scene* runOn(stage::Node* layer) {
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(layer);
    stage::Director::sharedDirector()->runWithScene(scene);
    stage::Director::sharedDirector()->mainLoop(0);
    return scene;
}

void BM_PrizeListScrollingFrame(benchmark::State& state) {
    Catalogue catalogue;
    // The catalogue is filled before the layer is made, so that the prizes are there when it
    // builds its list. The gift benchmark keeps the same order.
    PrizeLayer* layer = PrizeLayer::node();
    if (!layer) std::abort();
    runOn(layer);
    scroll(state, layer->getTableController()->getTableLayer());
}
BENCHMARK(BM_PrizeListScrollingFrame)->Unit(benchmark::kMicrosecond);

void BM_GiftListScrollingFrame(benchmark::State& state) {
    Catalogue catalogue;
    GiftingMenuLayer* layer = GiftingMenuLayer::node();
    if (!layer) std::abort();
    runOn(layer);
    scroll(state, layer->getTableController()->getTableLayer());
}
BENCHMARK(BM_GiftListScrollingFrame)->Unit(benchmark::kMicrosecond);

// The store over a running game and back; `cold` makes the store scene anew
// each time, as the first visit does.
void storeOverGame(benchmark::State& state, bool cold) {
    Catalogue catalogue;
    SceneController* sc = SceneController::sharedController();
    GameScene* game = GameScene::create();
    sc->setGameScene(game);
    stage::Director* director = stage::Director::sharedDirector();
    director->runWithScene(game);
    director->mainLoop(0);
    stage::AutoreleasePool pool;
    for (auto _ : state) {
        // Dropping the scene is inside the timing, as is making the new one. In the warm run the
        // scene from the iteration before stays with the controller.
        if (cold) sc->setPrizesScene(nullptr);
        sc->openIAPMenuInGame(IAPTypePrizes);
        // A frame follows the opening and another the pop, so the work either switch leaves for
        // the main loop is counted in its own iteration.
        director->mainLoop(kFrame);
        sc->popPrizesScene();
        director->mainLoop(kFrame);
        pool.drain();
    }
    // Checked once, after the loop: if a pop had failed to bring the game back, the times would be
    // of something else, so the run is reported as an error.
    if (director->getRunningScene() != game) state.SkipWithError("the game did not come back");
}

void BM_StorePushedOverTheGameAndPopped(benchmark::State& state) {
    storeOverGame(state, false);
}
BENCHMARK(BM_StorePushedOverTheGameAndPopped)->Unit(benchmark::kMillisecond);

void BM_StoreMadeThenPushedOverTheGameAndPopped(benchmark::State& state) {
    storeOverGame(state, true);
}
BENCHMARK(BM_StoreMadeThenPushedOverTheGameAndPopped)->Unit(benchmark::kMillisecond);

}  // namespace
