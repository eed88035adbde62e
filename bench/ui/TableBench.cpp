// Lists with a warm font cache and the null renderer: one scrolling frame of
// a 1,000-row table of styled rows (two lines and a price with coin each),
// with its update, building and recycling of rows and drawing; and a reload
// of a 200-row table. Run by hand:
//   bench_ui --benchmark_filter=Table
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/Stage.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TableBlockStyled.h"
#include "ui/TableLayerController.h"

using namespace stage;

namespace {

constexpr float kFrame = 1.0f / 60;
// Used both for the row height and for the scroll offset in the reload benchmark, so the two stay
// in step.
constexpr float kRowHeight = 50;

// Makes one plain texture in memory and registers it under the given names, so the table needs no
// image files. All names in a call share that texture.
void addSolidFrames(std::initializer_list<const char*> names, int w, int h) {
    ImageData image;
    image.width = w;
    image.height = h;
    // Four bytes a pixel, so 12 x 12 takes 576 bytes. The value 220 fills alpha as well as the
    // colours, which gives a slightly see-through light grey. Widening before multiplying keeps
    // the product out of int.
    image.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 220);
    Texture2D* texture = Texture2D::createWithImage(image);
    for (const char* name : names)
        SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            SpriteFrame::createWithTexture(texture, Rect(0, 0, float(w), float(h))), name);
}

StyleType::IconStyle priceStyle() {
    StyleType::IconStyle style;
    // The default font is copied into the local style, and the changes below touch that copy, not
    // the shared style.
    style.font = Styles::fontStyle(StyleRole::DefaultText);
    style.font.fontSize = 16;
    style.font.textColor = Color3B{0, 0, 0};
    style.font.shadowColor = Color3B{255, 255, 255};
    style.font.shadowOffset = Point(0, 1);
    style.icon = Styles::kCoinIcon;
    style.spacing = 8;
    return style;
}

// Rows of a store list: a title, a subtitle and a price with coin.
class StoreList : public TableLayerController {
public:
    // Has to be set before initWithSize(), as Setup does, so that the table sees the right count
    // from the start.
    unsigned rows = 1000;
    StyleType::CellStyle item;
    StyleType::FontStyle title, subtitle;

    StoreList() {
        item.bgColor = Color4B{255, 255, 255, 255};
        item.highlightedColor = Color4B{171, 171, 171, 171};
        item.bgImageName = "lobby_item_med_mid.png";
        item.styleType = StyleType::StyleTypeStandard;
        title = Styles::fontStyle(StyleRole::DefaultText);
        title.fontSize = 16;
        subtitle = title;
        subtitle.fontSize = 12;
    }
    float heightForRow(TableLayer*, unsigned, unsigned) override { return kRowHeight; }
    unsigned numberOfRowsInSection(TableLayer*, unsigned) override { return rows; }
    unsigned numberOfSections(TableLayer*) override { return 1; }
    float sideMargin(TableLayer*, BoxEdgePosition) override { return 16; }
    // No margin along the scrolling direction, so rows follow each other directly and 1,000 of
    // them take 50,000 points.
    float marginForPath(TableLayer*, unsigned, BoxEdgePosition) override { return 0; }
    // Recycling is what makes a long list affordable: a used block is taken if the table has one,
    // and a new one is made otherwise. Both kinds then go through the same updates, since a used
    // block still shows another row's texts. The static_cast relies on "store" being given to
    // TableBlockStyled blocks alone.
    TableContent* blockForRow(TableLayer* table, unsigned, unsigned row) override {
        auto* block =
            static_cast<TableBlockStyled*>(table->dequeueReusableContentWithIdentifier("store"));
        if (!block) {
            block = TableBlockStyled::createWithReuseIdentifierAndStyle("store", item);
            block->setFontStyle(title);
        }
        // Texts depend on the row, so a recycled block really has labels to change. Row 9 reads
        // "Category 9", "Unlock 5 new phrases" (9 % 7 + 3) and a price of 109; prices start over
        // at 100 with row 900.
        block->updateTextAtIndex("Category " + std::to_string(row), 0);
        block->updateTextAtIndex("Unlock " + std::to_string(row % 7 + 3) + " new phrases", 1, 150);
        const std::string price = std::to_string(100 + row % 900);
        // The cast gives null for a block without a price label yet, which leads to the branch
        // that makes one. A recycled block keeps its label and just gets a new string, so the
        // style is not built again.
        if (auto* label = dynamic_cast<StyledLabelTTFWithIcon*>(
                block->getObjectInContainer(StyleType::ContainerRight))) {
            label->setString(price);
        } else {
            auto* cost = StyledLabelTTFWithIcon::labelWithString(price, priceStyle());
            cost->setAnchorPoint(Point(0.5f, 0.5f));
            block->updateObjectInContainer(cost, StyleType::ContainerRight);
        }
        return block;
    }
};

struct Setup {
    explicit Setup(unsigned rows) {
        Director* d = Director::sharedDirector();
        // The director is shared by the process, so a former run is ended before its sizes and
        // renderer are set anew.
        d->end();
        d->setRenderer(nullptr);
        d->setContentScaleFactor(2);
        d->setFrameSize(Size(640, 1008));
        // The frame of 640 x 1008 is exactly twice the design size of 320 x 504, so ShowAll fits
        // without bars and the scale is 2 in both directions.
        d->setDesignResolutionSize(320, 504, ResolutionPolicy::ShowAll);
        // The two frames are registered before the list is built, because its rows ask for these
        // images by name.
        addSolidFrames({Styles::kCoinIcon}, 12, 12);
        addSolidFrames({"lobby_item_med_mid.png"}, 60, 30);
        controller = new StoreList();
        controller->rows = rows;
        if (!controller->initWithSize(Size(320, 400), false)) std::abort();
        table = controller->getTableLayer();
        table->setOrigin(Point(0, 50));
        Scene* scene = Scene::create();
        scene->addChild(table);
        d->runWithScene(scene);
        d->mainLoop(0);
    }
    // release() gives back the reference from new. The director then ends before the frame and
    // texture caches are emptied, and the pool is drained last to free what the steps before left
    // in it.
    ~Setup() {
        controller->release();
        Director::sharedDirector()->end();
        SpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        TextureCache::sharedTextureCache()->removeAllTextures();
        AutoreleasePool::current().drain();
    }
    StoreList* controller = nullptr;
    // Borrowed from the controller and not retained here, so it is not released in the destructor
    // either.
    TableLayer* table = nullptr;
};

void BM_TableScrollingFrame1000StyledRows(benchmark::State& state) {
    Setup s(1000);
    TableLayer* t = s.table;
    // With the window 400 high at 50 and content of 50,000, top is 50 + 400 - 50,000 = -49,550 and
    // bottom is 50. The table travels between these two values.
    const float top = t->getOrigin().y + t->getWindowSize().height - t->getContentSize().height;
    const float bottom = t->getOrigin().y;
    float speed = 1500;  // points per second: a flick, about half a row a frame
    for (auto _ : state) {
        const float y = t->getPositionY();
        // The turn comes 100 points before an end, or four frames at 25 points each, so that
        // iterations keep building and recycling rows.
        if (y > bottom - 100) speed = -1500;
        if (y < top + 100) speed = 1500;
        t->setVelocity(Point(0, speed));
        Director::sharedDirector()->mainLoop(kFrame);
    }
    state.counters["built"] = static_cast<double>(t->builtRowCount());
}
BENCHMARK(BM_TableScrollingFrame1000StyledRows);

void BM_TableReload200StyledRows(benchmark::State& state) {
    Setup s(200);
    TableLayer* t = s.table;
    // Shifts the list by 100 x 50 = 5,000 points, half of the 10,000 that 200 rows take, so the
    // reload is measured away from the starting position. The frame after it lets the table settle
    // there before the timing begins.
    t->setPosition(Point(t->getPositionX(), t->getPositionY() + 100 * kRowHeight));
    Director::sharedDirector()->mainLoop(kFrame);
    for (auto _ : state) {
        t->reloadTable();
        // Drained within the timing, so the rows a reload throws away are paid for in the same
        // iteration and memory does not grow with the count.
        AutoreleasePool::current().drain();
    }
    state.counters["built"] = static_cast<double>(t->builtRowCount());
}
BENCHMARK(BM_TableReload200StyledRows);

}  // namespace
