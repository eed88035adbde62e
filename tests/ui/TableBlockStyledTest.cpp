/*
 * Tests styled table rows: how style, size and text become a layout, and what happens to child
 * nodes when content is replaced. Several tests take a plain row that is already in the scene,
 * change it and read positions straight away. That works because a row with a parent lays itself
 * out at once, while a parentless one keeps the update pending until it enters. The text column
 * sits inside the centre container, so it shares that space with the row's node. The last test
 * scrolls a table that recycles its rows, which relies on the controller setting the text again at
 * every request.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "base/Log.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"
#include "ui/TableBlockStyled.h"
#include "ui/TableLayerController.h"

using namespace stage;
using namespace uitest;

namespace {

// f is a copy, so setting its size to 12 leaves the shared default text style as it was.
StyleType::FontStyle smallText() {
    StyleType::FontStyle f = Styles::fontStyle(StyleRole::DefaultText);
    f.fontSize = 12;
    return f;
}

class TableBlockStyledTest : public UiFixture {
protected:
    // A plain row of the given size, on the running scene.
    TableBlockSimple* shownRow(const Size& size) {
        TableBlockSimple* row = TableBlockSimple::blockWithReuseIdentifier("simple");
        // The row gets its parent before its size, so setContentSize lays it out at once. Sized
        // first, it would keep the update pending until it entered the scene.
        scene()->addChild(row);
        row->setContentSize(size);
        return row;
    }
};

TEST_F(TableBlockStyledTest, NewRowTakesItsStyleAndTheDefaultSizeWhenItEnters) {
    TableBlockSimple* row = TableBlockSimple::blockWithReuseIdentifier("simple");
    ASSERT_TRUE(row);
    const StyleType::CellStyle plain = TableBlockSimple::plainStyle();
    EXPECT_EQ(row->getBgColor(), plain.bgColor);
    EXPECT_EQ(row->getBgColorHighlighted(), (Color4B{141, 141, 141, 255}));
    EXPECT_EQ(row->getBgImg(), nullptr);
    EXPECT_FLOAT_EQ(row->getVerticalTextPadding(), 4);
    EXPECT_EQ(row->getFontStyle().font, Styles::fontStyle(StyleRole::DefaultText).font);
    EXPECT_EQ(row->getContentSize(), plain.defaultSize());
    EXPECT_TRUE(row->getSizeUpdatePending());  // laid out once it enters
    for (RelativeMenuContainer* c : row->getRelativeMenuContainers()) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->getParent(), row);
        EXPECT_EQ(c->getZOrder(), TableBlockStyled::kContainerZ);
    }
    // The text column is a child of the centre container, not of the row, so its coordinates are
    // relative to that container.
    EXPECT_EQ(row->getTextMenuContainer()->getParent(),
              row->getRelativeMenuContainers()[StyleType::ContainerCentre]);
    scene()->addChild(row);
    EXPECT_FALSE(row->getSizeUpdatePending());
}

TEST_F(TableBlockStyledTest, ContainersSitAtFractionsOfTheRowWithTheirAnchors) {
    // At 280 x 50 the containers belong at x 11.2, 140 and 271.6, halfway up at y 25. The anchors
    // 0, 0.5 and 1 make the left group grow rightwards, the centre one both ways and the right one
    // leftwards.
    TableBlockSimple* row = shownRow(Size(280, 50));
    struct Case {
        std::size_t position;
        Point at, anchor;
    } cases[] = {
        {StyleType::ContainerLeft, {0.04f * 280, 25}, {0, 0.5f}},
        {StyleType::ContainerCentre, {140, 25}, {0.5f, 0.5f}},
        {StyleType::ContainerRight, {0.97f * 280, 25}, {1, 0.5f}},
    };
    for (const Case& k : cases) {
        RelativeMenuContainer* c = row->getRelativeMenuContainers()[k.position];
        expectNear(c->getPosition(), k.at);
        EXPECT_EQ(c->getAnchorPoint(), k.anchor);
    }
    // Objects in a row, 5 apart, the whole group anchored.
    Node* a = Node::create();
    a->setContentSize(Size(30, 10));
    Node* b = Node::create();
    b->setContentSize(Size(20, 10));
    row->updateObjectInContainer(a, StyleType::ContainerRight);
    row->updateObjectInContainerAtIndex(b, StyleType::ContainerRight, 1);
    RelativeMenuContainer* right = row->getRelativeMenuContainers()[StyleType::ContainerRight];
    EXPECT_EQ(right->getContentSize(), Size(55, 10));
    // The anchor pins the group's right edge at 271.6, so 55 points of width start at 216.6; 10
    // points of height centred on 25 start at 20.
    expectNear(right->boundingBox(), Rect(0.97f * 280 - 55, 20, 55, 10));
    row->setContentSize(Size(200, 40));  // follows the size
    expectNear(right->boundingBox(), Rect(0.97f * 200 - 55, 15, 55, 10));
}

TEST_F(TableBlockStyledTest, ObjectsAreReplacedFetchedAndClearedByContainerAndIndex) {
    TableBlockSimple* row = shownRow(Size(280, 50));
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    row->updateObjectInContainerAtIndex(a, StyleType::ContainerLeft, 0);
    row->updateObjectInContainerAtIndex(b, StyleType::ContainerLeft, 5);  // past the end: appended
    EXPECT_EQ(row->getObjectInContainer(StyleType::ContainerLeft), a);
    EXPECT_EQ(row->getObjectInContainerAtIndex(StyleType::ContainerLeft, 1), b);
    // Index 0 is taken, so c replaces a there and b keeps index 1. The replaced node must lose its
    // parent, or it would stay in the row.
    row->updateObjectInContainerAtIndex(c, StyleType::ContainerLeft, 0);
    EXPECT_EQ(row->getRelativeContainersObjectsArray(StyleType::ContainerLeft),
              (std::vector<Node*>{c, b}));
    EXPECT_EQ(a->getParent(), nullptr);
    row->clearObjectsInContainer(StyleType::ContainerLeft);
    EXPECT_TRUE(row->getRelativeContainersObjectsArray(StyleType::ContainerLeft).empty());
    EXPECT_EQ(row->getObjectInContainer(StyleType::ContainerLeft), nullptr);
    EXPECT_EQ(row->getObjectInContainerAtIndex(7, 0), nullptr);

    // The plain row's node shares the centre with its text column, which stays.
    row->setText("Shared");
    row->setNode(a);
    // A second setNode takes out the first node only. Clearing the whole centre container instead
    // would take the text column and its label away too.
    row->setNode(b);
    RelativeMenuContainer* centre = row->getRelativeMenuContainers()[StyleType::ContainerCentre];
    EXPECT_EQ(b->getParent(), centre);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(row->getTextMenuContainer()->getParent(), centre);
    EXPECT_EQ(row->getTextLabelAtIndex(0)->getString(), "Shared");
}

TEST_F(TableBlockStyledTest, TextLinesStackInTheirColumnScaleToAWidthAndGrowTheRow) {
    TableBlockSimple* row = shownRow(Size(280, 60));
    row->setFontStyle(smallText());
    row->updateTextAtIndex("Title", 0);
    row->updateTextAtIndex("Second line", 1);
    ASSERT_EQ(row->getTextArray().size(), 2u);
    StyledLabelTTF* title = row->getTextLabelAtIndex(0);
    StyledLabelTTF* second = row->getTextLabelAtIndex(1);
    // Lines take the anchor of the container that holds the column.
    EXPECT_EQ(title->getAnchorPoint(), Point(0.5f, 0.5f));
    // Title above the second line, the row's line spacing apart, both centred.
    const float columnWidth = row->getTextMenuContainer()->getContentSize().width;
    EXPECT_NEAR(title->boundingBox().getMinY(), second->boundingBox().getMaxY() + 4, 1e-3f);
    EXPECT_NEAR(title->boundingBox().getMidX(), columnWidth / 2, 1e-3f);
    EXPECT_NEAR(second->boundingBox().getMidX(), columnWidth / 2, 1e-3f);

    struct Case {
        const char* text;
        float maxWidth;
        bool scaled;
    } cases[] = {
        {"A rather long line of text for a narrow row", 60, true},
        {"Short", 60, false},
        {"A rather long line of text for a narrow row", 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        row->updateTextAtIndex(k.text, 1, k.maxWidth);
        const float width = second->getContentSize().width;
        EXPECT_FLOAT_EQ(second->getScale(), k.scaled ? 60 / width : 1);
        EXPECT_EQ(second->getString(), k.text);
    }

    {
        LogCapture logs;
        // With two lines, index 2 would append, but index 5 would leave a gap, so it is refused
        // and logged. Object containers differ: there an index past the end appends.
        row->updateTextAtIndex("Gap", 5);
        EXPECT_EQ(row->getTextArray().size(), 2u);
        EXPECT_TRUE(logs.containsSubstring("line 5"));
    }

    // Lines that no longer fit make the row taller: lines + half the default
    // height, so the spaced lines stay inside it.
    for (unsigned i = 2; i < 8; ++i) row->updateTextAtIndex("Line " + std::to_string(i), i);
    const float lines = row->getTextMenuContainer()->getContentSize().height;
    ASSERT_GT(lines, 60);
    EXPECT_FLOAT_EQ(row->getContentSize().height,
                    lines + TableBlockSimple::plainStyle().defaultSize().height / 2);
    // boundingBox is in the centre container's space. Only the origin is converted to world space,
    // so the comparison relies on nothing between the two being scaled.
    Rect column = row->getTextMenuContainer()->boundingBox();
    column.origin =
        row->getRelativeMenuContainers()[StyleType::ContainerCentre]->convertToWorldSpace(
            column.origin);
    EXPECT_GE(column.getMinY(), row->convertToWorldSpace(Point()).y);
    EXPECT_LE(column.getMaxY(), row->convertToWorldSpace(Point(0, row->getContentSize().height)).y);
}

TEST_F(TableBlockStyledTest, CapTypeChoosesThePictureAndTheBottomShadow) {
    // The cases run on one row in this order, so each also checks what the previous cap left
    // behind: CapNone directly after CapBottom must remove both the picture and the shadow.
    struct Case {
        int cap;
        const char* picture;  // empty: none
        bool shadow;
    } cases[] = {
        {StyleType::CapMiddle, "lobby_item_med_mid.png", false},
        {StyleType::CapBottom, "lobby_item_med_bottom.png", true},
        {StyleType::CapNone, "", false},
        {7, "", false},
        {StyleType::CapMiddle, "lobby_item_med_mid.png", false},  // the shadow goes again
    };
    StyleType::CellStyle item;
    item.bgColor = Color4B{255, 255, 255, 255};
    item.highlightedColor = Color4B{171, 171, 171, 171};
    item.bgImageName = "lobby_item_med_mid.png";
    item.styleType = StyleType::StyleTypeStandard;
    TableBlockStyled* row = TableBlockStyled::createWithReuseIdentifierAndStyle("item", item);
    scene()->addChild(row);
    row->setContentSize(Size(288, 60));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cap);
        row->setCapType(k.cap);
        EXPECT_EQ(row->getBGImageStringByCapType(k.cap), k.picture);
        auto* bg = dynamic_cast<Scale9Sprite*>(row->getBgImg());
        EXPECT_EQ(bg != nullptr, *k.picture != 0);
        if (bg) {
            EXPECT_EQ(bg->getSpriteFrame(),
                      SpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(k.picture));
            // The row was sized before any cap was set, so each new picture has to take the row's
            // current size.
            EXPECT_EQ(bg->getContentSize(), Size(288, 60));
        }
        Node* shadow = row->getChildByTag(TableBlockStyled::kCapShadowTag);
        EXPECT_EQ(shadow != nullptr, k.shadow);
        if (shadow) {
            EXPECT_EQ(shadow->getPosition(), Point(0, -4));
            EXPECT_EQ(shadow->getAnchorPoint(), Point(0, 0));
            EXPECT_EQ(shadow->getZOrder(), -1);
        }
    }
}

// Plain rows named after their index, reused as the list scrolls.
class NamedRows : public TableLayerController {
public:
    int created = 0;
    float heightForRow(TableLayer*, unsigned, unsigned) override { return 40; }
    unsigned numberOfRowsInSection(TableLayer*, unsigned) override { return 60; }
    unsigned numberOfSections(TableLayer*) override { return 1; }
    // The static_cast holds because this controller puts nothing but TableBlockSimple under
    // "named". The font is set once, when a block is made. The text is set on every call, since a
    // recycled block still carries the text of the row it showed before.
    TableContent* blockForRow(TableLayer* table, unsigned, unsigned row) override {
        auto* block =
            static_cast<TableBlockSimple*>(table->dequeueReusableContentWithIdentifier("named"));
        if (!block) {
            ++created;
            block = TableBlockSimple::blockWithReuseIdentifier("named");
            block->setFontStyle(smallText());
        }
        block->setText("Row " + std::to_string(row));
        return block;
    }
};

TEST_F(TableBlockStyledTest, RecycledRowsInATableShowTheirOwnTextInsideTheirBox) {
    RefPtr<NamedRows> rows = new NamedRows();
    rows->release();
    ASSERT_TRUE(rows->initWithSize(Size(300, 400), false));
    TableLayer* t = rows->getTableLayer();
    t->setOrigin(Point(10, 50));
    scene()->addChild(t);
    t->setVelocity(Point(0, 3000));
    // The rows take 60 x 40 = 2400 points, 2000 more than the window shows. Setting the speed
    // again before each step keeps the list from slowing down before its end.
    for (int i = 0; i < 120; ++i) {
        t->setVelocity(Point(0, 3000));
        step();
    }
    step(120);
    // Row 59 being built shows that the scroll got to the end; without that, the checks below
    // could pass on rows that were never recycled.
    ASSERT_TRUE(t->blockForRow(0, 59));
    EXPECT_LT(rows->created, 30);
    for (const auto& info : t->getBlockInfos()) {
        if (!info->built) continue;
        auto* block = static_cast<TableBlockSimple*>(info->content);
        SCOPED_TRACE(info->row);
        ASSERT_EQ(block->getTextArray().size(), 1u);
        StyledLabelTTF* label = block->getTextLabelAtIndex(0);
        EXPECT_EQ(label->getString(), "Row " + std::to_string(info->row));
        // The label lies in the text column, inside a container, inside the row, so both boxes are
        // taken in world space to be comparable.
        Rect box = driver().worldBox(label);
        Rect row = driver().worldBox(block);
        EXPECT_GE(box.getMinY(), row.getMinY());
        EXPECT_LE(box.getMaxY(), row.getMaxY());
        EXPECT_NEAR(box.getMidX(), row.getMidX(), 0.5f);
    }
}

}  // namespace
