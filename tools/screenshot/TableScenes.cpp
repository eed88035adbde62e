// A list of the UI toolkit on the placeholder art: `screenshot --scene ui:table`.
#include <string>

#include "DemoScenes.h"
#include "core/Stage.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TableBlockStyled.h"
#include "ui/TableLayerController.h"

namespace {

using stage::Color3B;
using stage::Color4B;

// A plain heading row, then picture rows with two lines and a price with
// coin; the last row of the list is capped at the bottom.
class DemoRows : public TableLayerController {
public:
    // Both the row count given to the table and the bottom cap test in blockForRow read this
    // value, so the cap stays on the last row when the count changes.
    static constexpr unsigned kRows = 12;
    float heightForRow(TableLayer*, unsigned, unsigned) override { return 44; }
    unsigned numberOfRowsInSection(TableLayer*, unsigned) override { return kRows; }
    unsigned numberOfSections(TableLayer*) override { return 1; }
    float sideMargin(TableLayer*, BoxEdgePosition) override { return 10; }
    float marginForPath(TableLayer*, unsigned, BoxEdgePosition) override { return 8; }
    // Row 0 returns early with the heading. The other rows try to reuse a block first, then set
    // again everything that depends on the row. Row 3, for example, reads "Category 3" and "35
    // phrases" at a price of 750.
    TableContent* blockForRow(TableLayer* table, unsigned, unsigned row) override {
        StyleType::FontStyle title = Styles::fontStyle(StyleRole::DefaultText);
        title.fontSize = 16;
        title.textColor = row == 0 ? Color3B{255, 255, 255} : Color3B{0, 0, 0};
        if (row == 0) {
            auto* plain = TableBlockSimple::blockWithReuseIdentifier("plain");
            plain->setFontStyle(title);
            plain->setText("Choose a category");
            return plain;
        }
        // The cast is unchecked, so the identifier "item" must stay reserved for TableBlockStyled;
        // the heading uses "plain" for that reason.
        auto* block =
            static_cast<TableBlockStyled*>(table->dequeueReusableContentWithIdentifier("item"));
        // A reused block skips this part, so only the look shared by all picture rows belongs
        // here.
        if (!block) {
            StyleType::CellStyle item;
            item.bgColor = Color4B{255, 255, 255, 255};
            item.highlightedColor = Color4B{171, 171, 171, 171};
            item.bgImageName = "lobby_item_med_mid.png";
            item.styleType = StyleType::StyleTypeStandard;
            block = TableBlockStyled::createWithReuseIdentifierAndStyle("item", item);
        }
        // Set on reused blocks too, since a block may have served a row with another cap before.
        // With 12 rows, row 11 gets the bottom cap.
        block->setCapType(row + 1 == kRows ? StyleType::CapBottom : StyleType::CapMiddle);
        block->setFontStyle(title);
        block->updateTextAtIndex("Category " + std::to_string(row), 0);
        // Each font style is set just before the text it is meant for, so keep the two pairs of
        // calls in this order.
        StyleType::FontStyle sub = title;
        sub.fontSize = 12;
        sub.textColor = Color3B{100, 100, 100};
        block->setFontStyle(sub);
        block->updateTextAtIndex(std::to_string(10 * row + 5) + " phrases", 1);
        StyleType::IconStyle price = Styles::iconStyle(StyleRole::DialogPrice);
        price.font.textColor = Color3B{0, 0, 0};
        price.font.shadowColor = Color3B{255, 255, 255};
        auto* cost = StyledLabelTTFWithIcon::labelWithString(std::to_string(250 * row), price);
        cost->setAnchorPoint(stage::Point(0.5f, 0.5f));  // icon and text in the label's box
        block->updateObjectInContainer(cost, StyleType::ContainerRight);
        return block;
    }
};

stage::Scene* tableScene() {
    stage::Scene* scene = stage::Scene::create();
    const stage::Size win = stage::Director::sharedDirector()->getWinSize();
    scene->addChild(stage::LayerColor::create(Color4B{34, 51, 107, 255}), -1);
    auto* rows = new DemoRows();
    // The scene has to hold its own reference before the one from new is released below; rows is
    // still used after that and stays valid only through the scene.
    scene->setUserObject(rows);  // the list's owner lives with the scene
    rows->release();
    // On failure the scene shows just its background. On a 320 x 504 design the list is 300 x 424;
    // with its origin at (10, 40) that leaves 10 points at each side and 40 above and below.
    if (!rows->initWithSize(stage::Size(300, win.height - 80), false)) return scene;
    TableLayer* table = rows->getTableLayer();
    table->setOrigin(stage::Point(10, 40));
    table->setShouldScissor(true);
    table->setShouldDispatchTouch(true);
    scene->addChild(table);
    return scene;
}

// The initialiser runs for its side effect, before main looks up any scene. Nothing else refers to
// this file, so it must be linked in directly: a linker may drop it from a static library.
const bool registered = [] {
    demo::registerScene("ui:table", tableScene);
    return true;
}();

}  // namespace
