/*
 * Checks the small parts that rows and menus are made of: a container that lays out its children,
 * the default size of a cell style, and two turning indicators. The layout tests work out boxes by
 * hand and need no frames to pass, while the indicator tests put nodes in the fixture's scene and
 * step the clock. A turn begins with the first step, so sixteen steps make fifteen sixtieths of a
 * second of movement.
 */
#include <cmath>

#include "UiFixture.h"
#include "base/Log.h"
#include "ui/CellStyle.h"
#include "ui/RefreshIndicators.h"
#include "ui/RelativeMenuContainer.h"

using namespace stage;
using namespace uitest;

namespace {

class RowPartsTest : public UiFixture {};

// The anchor defaults to the bottom left corner. The row test mixes anchors so that a layout which
// ignores them puts a box in the wrong place.
Node* box(float w, float h, Point anchor = Point()) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    n->setAnchorPoint(anchor);
    return n;
}

TEST_F(RowPartsTest, ContainerRowCentresItemsAcrossAndTakesTheirExtent) {
    RelativeMenuContainer* row = RelativeMenuContainer::create();
    Node* a = box(10, 4);
    Node* b = box(20, 8, Point(0.5f, 0.5f));
    Node* c = box(5, 2, Point(1, 1));
    c->setScale(2);  // counts as 10 x 4
    for (Node* n : {a, b, c}) row->addChild(n);
    row->layOutInRow(5);
    // Widths 10 + 20 + 10 and two gaps of 5 make 50, and the tallest item gives 8. An item 4 high
    // is therefore centred at y 2, and the third starts at 15 + 20 + 5 = 40.
    EXPECT_EQ(row->getContentSize(), Size(50, 8));
    struct Case {
        Node* node;
        Rect box;  // in the container
    } cases[] = {{a, {0, 2, 10, 4}}, {b, {15, 0, 20, 8}}, {c, {40, 2, 10, 4}}};
    for (const Case& k : cases) expectNear(k.node->boundingBox(), k.box);

    // A given order wins over the order of arrival.
    row->layOutInRow({c, a}, 0);
    EXPECT_EQ(row->getContentSize(), Size(20, 4));
    expectNear(c->boundingBox(), Rect(0, 0, 10, 4));
    expectNear(a->boundingBox(), Rect(10, 0, 10, 4));
}

TEST_F(RowPartsTest, ContainerColumnStacksDownAndAlignsEachLineByItsAnchor) {
    RelativeMenuContainer* column = RelativeMenuContainer::create();
    Node* left = box(10, 6, Point(0, 0.5f));
    Node* centre = box(30, 6, Point(0.5f, 0.5f));
    Node* right = box(20, 4, Point(1, 0.5f));
    for (Node* n : {left, centre, right}) column->addChild(n);
    column->layOutInColumn(2);
    // Heights 6 + 6 + 4 and two gaps of 2 make 20. As y points up, the first item is the highest,
    // at 20 - 6 = 14, then 6, then 0. The anchor's x picks the side: 1 puts the 20 wide box at 30
    // - 20 = 10.
    EXPECT_EQ(column->getContentSize(), Size(30, 20));
    expectNear(left->boundingBox(), Rect(0, 14, 10, 6));
    expectNear(centre->boundingBox(), Rect(0, 6, 30, 6));
    expectNear(right->boundingBox(), Rect(10, 0, 20, 4));
}

TEST_F(RowPartsTest, DefaultRowSizeDependsOnTheStyleType) {
    const float width = 0.9f * driver().winSize().width;
    // Codes outside the named ones come from nowhere checked: they give the
    // standard row.
    const std::pair<int, float> cases[] = {{StyleType::StyleTypeShort, 10},
                                           {StyleType::StyleTypeStandard, 20},
                                           {StyleType::StyleTypeShortAlt, 10},
                                           {3, 20},
                                           {-1, 20}};
    for (const auto& [type, height] : cases) {
        StyleType::CellStyle style;
        style.styleType = type;
        EXPECT_EQ(style.defaultSize(), Size(width, height)) << type;
    }
    EXPECT_EQ(StyleType::CellStyle().defaultSize().height, 10) << "a new style is short";
}

TEST_F(RowPartsTest, SpinnerTurnsOncePerSecondUntilStopped) {
    ActivityIndicator* spinner = ActivityIndicator::create();
    ASSERT_TRUE(spinner);
    scene()->addChild(spinner);
    spinner->startAnimating();
    step(16);  // the first step starts the turn
    EXPECT_NEAR(spinner->getRotation(), 90, 0.01f);
    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isAnimating());
    // Half a second more would add 180 degrees if the turn still ran. Stopping also keeps the
    // angle and does not set it back to 0.
    step(30);
    EXPECT_NEAR(spinner->getRotation(), 90, 0.01f);
}

TEST_F(RowPartsTest, PullArrowTurnsRoundAndBackInAQuarterSecond) {
    RefreshArrow* arrow = RefreshArrow::create();
    ASSERT_TRUE(arrow);
    scene()->addChild(arrow);
    arrow->turnAround();
    // Half a turn in fifteen frames is 12 degrees a frame; eight steps give seven of movement, so
    // 84.
    step(8);
    EXPECT_NEAR(arrow->getRotation(), 84, 0.01f);
    step(8);
    EXPECT_NEAR(arrow->getRotation(), 180, 0.01f);
    arrow->turnBack();
    step(16);
    EXPECT_NEAR(arrow->getRotation(), 0, 0.01f);
}

TEST_F(RowPartsTest, IndicatorsWithoutTheirFramesAreNotMade) {
    auto* frames = SpriteFrameCache::sharedSpriteFrameCache();
    // The cache is shared by the tests that follow: the frames go back.
    RefPtr<SpriteFrame> spinner = frames->spriteFrameByName(ActivityIndicator::kFrame);
    RefPtr<SpriteFrame> arrow = frames->spriteFrameByName(RefreshArrow::kFrame);
    frames->removeSpriteFrameByName(ActivityIndicator::kFrame);
    frames->removeSpriteFrameByName(RefreshArrow::kFrame);
    {
        LogCapture logs;
        // EXPECT and not ASSERT: leaving the test here would skip putting the frames back.
        EXPECT_EQ(ActivityIndicator::create(), nullptr);
        EXPECT_EQ(RefreshArrow::create(), nullptr);
        EXPECT_TRUE(logs.containsSubstring(ActivityIndicator::kFrame));
    }
    frames->addSpriteFrame(spinner.get(), ActivityIndicator::kFrame);
    frames->addSpriteFrame(arrow.get(), RefreshArrow::kFrame);
}

}  // namespace
