/*
 * Renders a short table of styled rows and compares it with a stored reference picture. SampleRows
 * supplies the table's measurements and builds the content of each row on request; the test puts
 * the table on a coloured panel, runs one frame and captures the panel. Text, colours, sizes and
 * margins set here all go into the picture, so changing one of them calls for a new reference.
 */
#include <string>

#include "UiFixture.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TableBlockStyled.h"
#include "ui/TableLayerController.h"

using namespace stage;
using namespace uitest;

namespace {

// A store-like list: a plain row, then picture rows with two lines and a
// price with coin, the last one capped at the bottom.
class SampleRows : public TableLayerController {
public:
    float heightForRow(TableLayer*, unsigned, unsigned) override { return 44; }
    unsigned numberOfRowsInSection(TableLayer*, unsigned) override { return 5; }
    unsigned numberOfSections(TableLayer*) override { return 1; }
    float sideMargin(TableLayer*, BoxEdgePosition) override { return 10; }
    float marginForPath(TableLayer*, unsigned, BoxEdgePosition) override { return 8; }
    // Row 0 becomes a simple block with one text, the others styled blocks. Row 1, for instance,
    // reads "Category 1" and "15 phrases" with a price of 250.
    TableContent* blockForRow(TableLayer*, unsigned, unsigned row) override {
        StyleType::FontStyle title = Styles::fontStyle(StyleRole::DefaultText);
        title.fontSize = 16;
        if (row == 0) {
            TableBlockSimple* plain = TableBlockSimple::blockWithReuseIdentifier("plain");
            plain->setFontStyle(title);
            plain->setText("All categories");
            return plain;
        }
        StyleType::CellStyle item;
        item.bgColor = Color4B{255, 255, 255, 255};
        item.highlightedColor = Color4B{171, 171, 171, 171};
        item.bgImageName = "lobby_item_med_mid.png";
        item.styleType = StyleType::StyleTypeStandard;
        TableBlockStyled* block = TableBlockStyled::createWithReuseIdentifierAndStyle("item", item);
        block->setFontStyle(title);
        block->setCapType(row == 4 ? StyleType::CapBottom : StyleType::CapMiddle);
        block->updateTextAtIndex("Category " + std::to_string(row), 0);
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

class StyledRowsPictureTest : public UiFixture {};

TEST_F(StyledRowsPictureTest, StyledRowsLookAsTheyDid) {
    LayerColor* panel = LayerColor::create(Color4B{34, 51, 107, 255}, 300, 250);
    panel->setPosition(Point(10, 120));
    RefPtr<SampleRows> rows = new SampleRows();
    // Gives up the reference that came with new, leaving the RefPtr as the holder. The controller
    // must live until the capture, since the table gets its rows from it.
    rows->release();
    ASSERT_TRUE(rows->initWithSize(Size(300, 250), false));
    TableLayer* table = rows->getTableLayer();
    table->setShouldScissor(true);
    panel->addChild(table);
    scene()->addChild(panel);
    step();
    // Five rows of 44 points take 220 of the 250 available, so all of them should be built.
    // Checking this first separates a missing row from a mere difference in looks.
    ASSERT_EQ(table->builtRowCount(), 5u);
    EXPECT_TRUE(driver().matchesReference(driver().captureNode(panel, 1), "ui_styled_rows"));
}

}  // namespace
