// The category store with 200 categories and 20 packages: a rebuild of its
// list (catalogue order, ownership, prices) with a reload of the table, and a
// scrolling frame.
//   bench_screens --benchmark_filter=CategoryStore
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "DemoScenes.h"
#include "InProcessHost.h"
#include "base/Value.h"
#include "content/CategoryItemManager.h"
#include "content/CategoryManager.h"
#include "core/Director.h"
#include "core/Stage.h"
#include "game/DisplaySettings.h"
#include "screens/CategoryMoreLayer.h"
#include "ui/TableLayer.h"

namespace {

constexpr int kCategories = 200;
constexpr int kPackages = 20;
constexpr float kFrame = 1.0f / 60;

// Fills the shared managers with a made-up catalogue and runs the store layer on it. The packages
// array is held by a RefPtr because the rebuild benchmark passes it to the controller again in
// each iteration.
struct Store {
    InProcessHost host;
    ScopedHost use{host};
    CategoryMoreLayer* layer = nullptr;
    stage::RefPtr<stage::Array> packages;

    Store() {
        host.recordCalls = false;
        demo::Display display;  // 640 x 1008, content scale 2, tall
        if (!demo::setUpDisplay(display, TOVI_GENERATED_ASSETS)) std::abort();
        DisplaySettings::init();  // row heights, as the game's start-up measures them
        CategoryManager* categories = CategoryManager::sharedManager();
        CategoryItemManager* items = CategoryItemManager::sharedManager();
        // The managers are shared by the whole process, so entries from earlier setups would
        // otherwise add to the list and to its cost.
        categories->clear();
        items->clear();
        packages = stage::Array::create();
        for (int i = 1; i <= kCategories; ++i) {
            const std::string code = "bench.category." + std::to_string(i);
            Category* c = Category::create();
            c->setCode(code);
            c->setName("Category " + std::to_string(i));
            c->setCategoryID(i);
            // The three remainders overlap on purpose of variety in the list: category 12 is
            // public, owned and for sale, 3 is just owned, 2 just for sale, and 1 none of these.
            // Over 200 that gives 50 public, 66 owned and 100 for sale.
            c->setPublicCategory(i % 4 == 0);
            categories->add(code, c);
            // Every third one owned, every other one for sale.
            if (i % 3 == 0) host.inventory[code] = 1;
            if (i % 2 == 0) {
                // The item has a code of its own, and what ties it to the category is the
                // one-element code list. Costs follow the number, from 102 for category 2 to 300
                // for category 200.
                CategoryItem* item = CategoryItem::create();
                item->setCode("bench.item." + std::to_string(i));
                item->setName(c->getName());
                item->setCost(100 + i);
                stage::Array* codes = stage::Array::create();
                codes->addObject(stage::String::create(code));
                item->setCategoryCodes(codes);
                items->add(item->getCode(), item);
            }
        }
        // A package goes into the item manager and also into the array for the controller. Unlike
        // the items above it gets a description and no category codes; costs run from 501 to 520.
        for (int k = 1; k <= kPackages; ++k) {
            CategoryItem* pack = CategoryItem::create();
            pack->setCode("bench.package." + std::to_string(k));
            pack->setName("Package " + std::to_string(k));
            pack->setDescription("Five categories");
            pack->setCost(500 + k);
            items->add(pack->getCode(), pack);
            packages->addObject(pack);
        }
        // Made after the catalogue is filled, so that whatever the layer reads while being built
        // is already there.
        layer = CategoryMoreLayer::node(SceneTypeForCategoryGameScene);
        if (!layer) std::abort();
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(layer);
        stage::Director::sharedDirector()->runWithScene(scene);
        // The packages are handed over before updateTable(), so the table is brought up to date
        // with them. The zero-second pass then leaves that first work out of the timed frames.
        controller()->setPackages(packages.get());
        controller()->updateTable();
        stage::Director::sharedDirector()->mainLoop(0);
    }
    // The director ends before the managers are cleared, so the scene is shut down while its
    // catalogue still exists. Clearing keeps these entries from reaching the next benchmark.
    ~Store() {
        stage::Director::sharedDirector()->end();
        CategoryManager::sharedManager()->clear();
        CategoryItemManager::sharedManager()->clear();
    }
    CategoryMoreTableLayerController* controller() const { return layer->getTableController(); }
};

// One iteration is a whole refresh: list, packages, table, in that order, so that the table update
// comes after both sources are in. Draining is timed as well, so the freeing of discarded objects
// is part of the figure.
void BM_CategoryStoreBuildListAndReload(benchmark::State& state) {
    Store store;
    stage::AutoreleasePool pool;
    CategoryMoreTableLayerController* list = store.controller();
    for (auto _ : state) {
        list->buildList();
        list->setPackages(store.packages.get());
        list->updateTable();
        pool.drain();
    }
    // Read once after the loop: "rows" is the length of the list, "built" the number of rows that
    // exist as objects, which shows how much of the list a reload has to make.
    state.counters["rows"] = static_cast<double>(list->getTableLayer()->getBlockCount());
    state.counters["built"] = static_cast<double>(list->getTableLayer()->builtRowCount());
}
BENCHMARK(BM_CategoryStoreBuildListAndReload)->Unit(benchmark::kMillisecond);

void BM_CategoryStoreScrollingFrame(benchmark::State& state) {
    Store store;
    TableLayer* t = store.controller()->getTableLayer();
    // The position range of the table. With content taller than the window, top lies below bottom
    // by the difference of the two heights.
    const float top = t->getOrigin().y + t->getWindowSize().height - t->getContentSize().height;
    const float bottom = t->getOrigin().y;
    float speed = 1500;  // points per second: a flick
    for (auto _ : state) {
        const float y = t->getPositionY();
        // The direction turns 100 points before either end, which at 1,500 / 60 = 25 points a
        // frame is four frames early, so the frames stay ordinary scrolling ones. If the range
        // were under 200 points both tests could hold, and the second would win.
        if (y > bottom - 100) speed = -1500;
        if (y < top + 100) speed = 1500;
        // Renewed before the frame, so that the flick does not die down and the iterations stay
        // comparable.
        t->setVelocity(stage::Point(0, speed));
        stage::Director::sharedDirector()->mainLoop(kFrame);
    }
    state.counters["built"] = static_cast<double>(t->builtRowCount());
}
BENCHMARK(BM_CategoryStoreScrollingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
