/*
 * Checks nodes that show a whole picture by drawing a half picture and its mirror image side by
 * side, the push button built on such a background, and an indicator that bobs on screen. Small
 * half pictures are made in memory and put in the shared frame cache under test names, so a frame
 * has to be added before a node asks for it by name. The tests then show a node through the
 * fixture's screen driver and look at world boxes, opacities, captured pixels or counted presses.
 * The last test compares a whole scene with a stored reference picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SampleContent.h"
#include "ScreenDriver.h"
#include "UiFixture.h"
#include "core/Stage.h"
#include "ui/HoverIndicator.h"
#include "ui/ReflectionControlButton.h"
#include "ui/ReflectionImageNode.h"
#include "ui/ReflectionScaleSprite.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

using stage::Color4B;
using stage::Node;
using stage::Point;
using stage::Rect;
using stage::Size;
using uitest::expectNear;

// Named: the fixture is a base of the test classes, which a unity batch
// must not give internal linkage.
namespace mirrornodes {

// Gives the smallest box covering both, in the y-up coordinates of the world boxes. Halves at x 60
// and x 160, each 100 wide, give x 60 and width 200. A gap between the two would be swallowed by
// the result, but would make it wider than the halves together.
Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Widths in picture pixels, with top meaning the first rows of the data. The same value serves
// halfPicture as the border to leave clear and addFrame as the border to cut off; all zeros means
// neither.
struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A half picture of w x h pixels: transparent in the margins, elsewhere a
// colour that changes across it (so a shifted or stretched copy shows).
stage::ImageData halfPicture(int w, int h, Margins clear) {
    stage::ImageData image;
    image.width = w;
    image.height = h;
    // The size has to be set first, since the byte count comes from it. Filling with zeros is what
    // makes the margins transparent: the loops below skip them.
    image.rgba.assign(image.byteCount(), 0);
    for (int y = clear.top; y < h - clear.bottom; ++y) {
        for (int x = clear.left; x < w - clear.right; ++x) {
            std::uint8_t* p = &image.rgba[image.offset(x, y)];
            // The cast wraps above 255. At 30 pixels wide red climbs steadily from 120 to 236, but
            // in a wider picture it starts again from 0 at x 34. Green reaches exactly 255 in the
            // last row of a picture 40 high.
            p[0] = static_cast<std::uint8_t>(120 + 4 * x);
            p[1] = static_cast<std::uint8_t>(60 + 5 * y);
            p[2] = 40;
            p[3] = 255;
        }
    }
    return image;
}

// Adds the picture to the frame cache, whole or trimmed of its margins as an
// atlas packer stores it.
void addFrame(const std::string& name, const stage::ImageData& whole, Margins trim) {
    // Size of what is left after trimming: a 30 x 20 picture with margins 6, 4, 0, 2 is stored as
    // 24 x 14. The margins must leave at least one row and column, and they should be clear ones,
    // because cut pixels are lost.
    const int tw = whole.width - trim.left - trim.right;
    const int th = whole.height - trim.top - trim.bottom;
    stage::ImageData stored;
    stored.width = tw;
    stored.height = th;
    for (int y = 0; y < th; ++y) {
        // Rows are copied one at a time because the kept part of a row is shorter than the whole
        // row; four bytes go with each pixel.
        const auto* row = &whole.rgba[whole.offset(trim.left, y + trim.top)];
        stored.rgba.insert(stored.rgba.end(), row, row + tw * 4);
    }
    stage::Texture2D* texture =
        stage::TextureCache::sharedTextureCache()->addImageData(std::move(stored), "test:" + name);
    // Rect, offset and full size below are all multiplied by this one factor, so that a picture
    // pixel measures one point: the tests expect the 100 x 40 half to be 100 x 40 points. Scaling
    // one of them without the others would move or stretch the frame.
    const float scale = stage::Director::sharedDirector()->getContentScaleFactor();
    // The trimmed rect's centre from the frame's centre, y up, in pixels.
    const Point offset((float(trim.left) + float(tw) / 2.0f - float(whole.width) / 2.0f) * scale,
                       (float(whole.height) / 2.0f - (float(trim.top) + float(th) / 2.0f)) * scale);
    // The last size is that of the untrimmed picture. With the offset it lets a node place the
    // stored part as if the margins were still there.
    stage::SpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        stage::SpriteFrame::createWithTexture(
            texture, Rect(0, 0, float(tw) * scale, float(th) * scale), false, offset,
            Size(float(whole.width) * scale, float(whole.height) * scale)),
        name);
}

// One pixel of a capture, as RGBA.
Color4B pixel(const stage::ImageData& image, int x, int y) {
    // Rows count from the top, so a y taken from node coordinates must be turned over first. Both
    // x and y must lie inside the picture.
    const std::uint8_t* p = &image.rgba[image.offset(x, y)];
    return Color4B{p[0], p[1], p[2], p[3]};
}

// A short screen at one pixel per point: pictures map pixel for point.
ScreenDriver::Options onePixelPerPoint() {
    // The same 320 x 416 is the design size that the ScreenDriver tests expect of a screen that is
    // not tall, so a point in a node's coordinates can be looked up directly in a capture.
    return {Size(320, 416), false};
}

class Mirror : public ::testing::Test {
protected:
    // Declared before the driver because members are built in order and destroyed in reverse: the
    // driver is handed the host, which must be there first and go last.
    SampleContentHost host;
    ScreenDriver screen{host, onePixelPerPoint()};
    // Runs after the members are built, so the driver already exists when the frame goes into the
    // cache. Tests needing other frames add them in their own bodies.
    void SetUp() override { addFrame("test_half_100x40.png", halfPicture(100, 40, {}), {}); }
};

}  // namespace mirrornodes

using namespace mirrornodes;

TEST_F(Mirror, AMirrorImageIsCentredOnItsPosition) {
    ReflectionImageNode* image =
        ReflectionImageNode::createWithSpriteFrameName("test_half_100x40.png");
    ASSERT_NE(image, nullptr);
    image->setPosition(160, 240);
    screen.showNode(image);
    EXPECT_EQ(image->getContentSize(), Size(200, 40));
    // The content size alone would not tell where the halves are drawn. Centred on (160, 240), a
    // 200 x 40 picture must start at 160 - 100 = 60 and 240 - 20 = 220.
    const Rect drawn =
        unite(screen.worldBox(image->getLeftSprite()), screen.worldBox(image->getRightSprite()));
    EXPECT_EQ(drawn, Rect(60, 220, 200, 40));
    EXPECT_EQ(image->getRightSprite()->getScaleX(), -1);
    // An unknown frame name yields null, not an empty node, so callers can test the result.
    EXPECT_EQ(ReflectionImageNode::createWithSpriteFrameName("no_such_half.png"), nullptr);
}

TEST_F(Mirror, TheLaidOutMirrorImageFillsItsOwnBox) {
    HackedReflectionImageNode* image =
        HackedReflectionImageNode::createWithSpriteFrameName("test_half_100x40.png");
    ASSERT_NE(image, nullptr);
    // An anchor away from the middle tells a box that is really laid out from halves merely drawn
    // around the position. With the right edge at 300 the box runs from x 100 to 300, and from y
    // 80 to 120.
    image->setAnchorPoint(Point(1, 0.5f));
    image->setPosition(300, 100);
    screen.showNode(image);
    Node* left = screen.find({HackedReflectionImageNode::kLeftTag});
    Node* right = screen.find({HackedReflectionImageNode::kRightTag});
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(unite(screen.worldBox(left), screen.worldBox(right)), screen.worldBox(image));
    EXPECT_EQ(screen.worldBox(image), Rect(100, 80, 200, 40));
}

TEST_F(Mirror, AMirrorNinePatchIsCentredOnItsPositionAndFadesWhole) {
    ReflectionScaleSprite* patch =
        ReflectionScaleSprite::createWithSpriteFrameName("test_half_100x40.png");
    ASSERT_NE(patch, nullptr);
    EXPECT_TRUE(patch->getIsLoaded());
    EXPECT_EQ(patch->getSpriteWidth(), 100);
    patch->setPosition(160, 100);
    screen.showNode(patch);
    // The patch's own box covers just the left half, and its right edge is at the given position.
    // The right image starts there, so the position is the seam and the whole is 200 wide.
    EXPECT_EQ(screen.worldBox(patch), Rect(60, 80, 100, 40));
    EXPECT_EQ(screen.worldBox(patch->getRightImage()), Rect(160, 80, 100, 40));

    // Resized, the halves still meet at the centre.
    patch->setPreferredSize(Size(60, 50));
    patch->setPosition(160, 100);
    EXPECT_EQ(screen.worldBox(patch), Rect(100, 75, 60, 50));
    EXPECT_EQ(screen.worldBox(patch->getRightImage()), Rect(160, 75, 60, 50));

    patch->setOpacity(90);
    EXPECT_EQ(patch->getOpacity(), 90);
    // The right half has an opacity of its own; if the patch did not pass its value on, a fade
    // would leave half of the picture standing.
    EXPECT_EQ(patch->getRightImage()->getOpacity(), 90);
}

TEST_F(Mirror, ATrimmedMirrorNinePatchLooksLikeItsUntrimmedFrameWithNoSeam) {
    // The transparent margins sit on the outer side and the top, where a
    // packer trims them; the inner edge is where the halves meet.
    const Margins margins{6, 4, 0, 2};
    // Both frames are cut from the same pixels and drawn at the same size and place, so the
    // trimming is the one thing that can make the captures differ.
    const stage::ImageData half = halfPicture(30, 20, margins);
    addFrame("test_panel_whole.png", half, {});
    addFrame("test_panel_trimmed.png", half, margins);

    auto draw = [&](const char* frame) {
        ReflectionScaleSprite* patch = ReflectionScaleSprite::createWithSpriteFrameName(frame);
        // EXPECT and not ASSERT, because ASSERT leaves with a plain return and this lambda returns
        // a picture.
        EXPECT_NE(patch, nullptr);
        patch->setPreferredSize(Size(70, 44));
        patch->setPosition(160, 200);
        screen.showNode(patch);
        return screen.capture();
    };
    const stage::ImageData whole = draw("test_panel_whole.png");
    const stage::ImageData trimmed = draw("test_panel_trimmed.png");
    std::string why;
    // The tolerance given here replaces the default, which accepts a picture with all pixels 20
    // off in one channel and could hide a small shift.
    EXPECT_TRUE(ScreenDriver::samePicture(trimmed, whole, {2, 0.0}, why)) << why;
    // Across the middle, every column from edge to edge is painted.
    const int row = 416 - 200;  // y down
    // Each half is 70 wide, so the panel runs from x 90 to 230. The loop covers columns 100 to 219
    // and so leaves out the outer ends, where the clear margins lie.
    for (int x = 160 - 60; x < 160 + 60; ++x) {
        EXPECT_EQ(pixel(trimmed, x, row).a, 255);
        // The picture's painted columns have red from 120 + 4 * 6 = 144 to 236, while its clear
        // pixels have 0. A limit of 100 leaves some room for blending between neighbouring pixels.
        EXPECT_GT(pixel(trimmed, x, row).r, 100) << "column " << x;
    }
}

// --- the mirror push button ---

namespace {

// Counts releases inside a control. The handler keeps a pointer to this object, so it must neither
// move nor go away while the control can still send events.
struct Presses {
    int upInside = 0;
    void listen(stage::Control* control) {
        control->addHandlerForControlEvents([this](stage::Control*, unsigned) { ++upInside; },
                                            stage::kControlEventTouchUpInside);
    }
};

}  // namespace

TEST_F(Mirror, AMirrorButtonTakesTouchesAcrossTheWholeMirroredPicture) {
    addFrame("test_half_60x30.png", halfPicture(60, 30, {}), {});
    struct Case {
        float dx;
        bool mirrorAccepts;
        bool plainAccepts;
    };
    // The half is 60 wide, so the mirrored picture reaches 60 points to either side: 59 is just
    // inside and 70 is outside. The plain button must refuse 50 on both sides, which fits a box of
    // 60 centred on its position, reaching 30 each way.
    const Case cases[] = {
        {0, true, true},   {50, true, false},  {-50, true, false},
        {59, true, false}, {70, false, false}, {-70, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx);
        for (bool mirrored : {true, false}) {
            // Background and label are made anew for each button, since a node can have one parent
            // at a time.
            auto* background =
                ReflectionScaleSprite::createWithSpriteFrameName("test_half_60x30.png");
            auto* label =
                StyledLabelTTF::labelWithString("GO", Styles::fontStyle(StyleRole::MainButton));
            stage::ControlButton* button = mirrored
                                               ? ReflectionControlButton::create(label, background)
                                               : stage::ControlButton::create(label, background);
            ASSERT_NE(button, nullptr);
            // Keeps the background at its own 60 x 30 instead of fitting it to the title; the
            // distances in the table depend on that width.
            button->setAdjustBackgroundImage(false);
            button->setPosition(160, 200);
            Presses presses;
            presses.listen(button);
            screen.showNode(button);
            screen.tap(Point(160 + c.dx, 200));
            EXPECT_EQ(presses.upInside == 1, mirrored ? c.mirrorAccepts : c.plainAccepts)
                << (mirrored ? "mirror button" : "plain button");
        }
    }
}

TEST_F(Mirror, EachMirrorButtonFactoryMakesAButtonThatAnswersTaps) {
    addFrame("test_half_60x30.png", halfPicture(60, 30, {}), {});
    struct Case {
        const char* name;
        // Called in the loop and not while the table is built, so each button goes on screen
        // before further frames are run.
        std::function<ReflectionControlButton*()> make;
        std::string title;
        bool widened;
    };
    const Case cases[] = {
        {"label and background",
         [] {
             return ReflectionControlButton::buttonWithLabelAndBackgroundSprite(
                 StyledLabelTTF::labelWithString("GO", Styles::fontStyle(StyleRole::MainButton)),
                 ReflectionScaleSprite::createWithSpriteFrameName("test_half_60x30.png"));
         },
         "GO", true},
        {"title, font and size",
         [] {
             // With no background there is nothing to mirror, so the touch area is not widened and
             // the far tap below must miss.
             return ReflectionControlButton::buttonWithTitleAndFontNameAndFontSize(
                 "SEND", Styles::kBold, 18);
         },
         "SEND", false},
        {"background only",
         [] {
             return ReflectionControlButton::buttonWithBackgroundSprite(
                 ReflectionScaleSprite::createWithSpriteFrameName("test_half_60x30.png"));
         },
         "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReflectionControlButton* button = c.make();
        ASSERT_NE(button, nullptr);
        button->setAdjustBackgroundImage(false);
        button->setPosition(160, 200);
        Presses presses;
        presses.listen(button);
        screen.showNode(button);
        EXPECT_EQ(screen.text(button), c.title);
        screen.tap(button);
        EXPECT_EQ(presses.upInside, 1);
        // 55 points out is on the mirrored half only.
        screen.tap(Point(160 + 55, 200));
        // The count carries on from the first tap: a hit on the mirrored half makes it 2, a miss
        // leaves it at 1.
        EXPECT_EQ(presses.upInside, c.widened ? 2 : 1);
    }
}

TEST_F(Mirror, AMirrorButtonKeepsItsTitleOffsetThroughEveryStateChange) {
    addFrame("test_half_60x30.png", halfPicture(60, 30, {}), {});
    auto* label = StyledLabelTTF::labelWithString("GO", Styles::fontStyle(StyleRole::MainButton));
    auto* button = ReflectionControlButton::create(
        label, ReflectionScaleSprite::createWithSpriteFrameName("test_half_60x30.png"));
    button->setAdjustBackgroundImage(false);
    button->setPosition(160, 200);
    screen.showNode(button);
    // Read once the button is on screen, so the label has its laid-out place. The checks below
    // compare with this point and not with fixed numbers, which would depend on the font.
    const Point centred = label->getPosition();
    button->setTitleOffset(Point(0, 2));
    EXPECT_EQ(label->getPosition(), centred + Point(0, 2));
    // The finger stays down, so the highlighted state can be looked at before the release. A state
    // change that lays the title out again without the offset would put it back at the centred
    // point.
    const int finger = screen.press(Point(160, 200));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(label->getPosition(), centred + Point(0, 2));
    screen.release(finger);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(label->getPosition(), centred + Point(0, 2));
    button->setEnabled(false);
    EXPECT_EQ(label->getPosition(), centred + Point(0, 2));
}

TEST_F(Mirror, AMirrorButtonFadesInWhole) {
    addFrame("test_half_60x30.png", halfPicture(60, 30, {}), {});
    auto* label = StyledLabelTTF::labelWithString("GO", Styles::fontStyle(StyleRole::MainButton));
    auto* background = ReflectionScaleSprite::createWithSpriteFrameName("test_half_60x30.png");
    auto* button = ReflectionControlButton::create(label, background);
    screen.showNode(button);
    button->fadeIn(0.5f);
    // The fade must start from 0 at once, before a frame is run; otherwise the button would flash
    // at full strength. The right half and the inner text label are checked too, since the value
    // has to be passed down to them.
    EXPECT_EQ(button->getOpacity(), 0);
    EXPECT_EQ(background->getRightImage()->getOpacity(), 0);
    EXPECT_EQ(label->getTextLabel()->getOpacity(), 0);
    screen.advanceSeconds(0.25f);
    // Halfway through, the opacity should be near 127. The wide limits allow for a frame more or
    // less at the start.
    EXPECT_GT(background->getRightImage()->getOpacity(), 60);
    EXPECT_LT(background->getRightImage()->getOpacity(), 200);
    // Altogether 0.55 seconds, a little past the end of the fade, so the last step has surely been
    // taken.
    screen.advanceSeconds(0.3f);
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(background->getOpacity(), 255);
    EXPECT_EQ(background->getRightImage()->getOpacity(), 255);
    EXPECT_EQ(label->getTextLabel()->getOpacity(), 255);
}

// --- the hover indicator ---

namespace {

// Where the node went over `frames` frames: lowest and highest x and y.
struct Sweep {
    // The bounds start turned inside out, so the first position seen replaces both.
    Point low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    bool returned = false;  // back at the low point after reaching the high one
};

Sweep sweep(ScreenDriver& screen, Node* node, int frames) {
    Sweep s;
    bool peaked = false;
    // Taken before the first frame, so the node must be at its resting place when this is called;
    // a start in the middle of a bob would shift the distances below.
    const Point start = node->getPosition();
    for (int i = 0; i < frames; ++i) {
        screen.advance();
        const Point p = node->getPosition();
        s.low = Point(std::min(s.low.x, p.x), std::min(s.low.y, p.y));
        s.high = Point(std::max(s.high.x, p.x), std::max(s.high.y, p.y));
        // Adding both axes lets one test serve either direction, as the bob moves along one of
        // them: (5, 0) and (0, 5) both give 5.
        const float away = (p.x - start.x) + (p.y - start.y);
        if (away >= 5 - 1e-3f) peaked = true;
        // Counts only after the peak; without that, a node that never left its start would pass as
        // having returned.
        if (peaked && std::abs(away) < 1e-3f) s.returned = true;
    }
    return s;
}

}  // namespace

TEST_F(Mirror, AHoverIndicatorBobsAlongItsDirectionWhileOnScreen) {
    struct Case {
        int direction;
        Point step;
    };
    const Case cases[] = {{kHoverHorizontal, Point(5, 0)}, {kHoverVertical, Point(0, 5)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        HoverIndicator* hover = HoverIndicator::createWithSprite(
            stage::Sprite::createWithSpriteFrameName("test_half_100x40.png"), c.direction);
        ASSERT_NE(hover, nullptr);
        hover->setPosition(100, 100);
        screen.showNode(hover);
        // At 60 frames a second this is one and a half seconds, which must hold at least one full
        // way out and back.
        const Sweep s = sweep(screen, hover, 90);
        expectNear(s.low, Point(100, 100));
        expectNear(s.high, Point(100, 100) + c.step);
        EXPECT_TRUE(s.returned);
    }
}

TEST_F(Mirror, AMovedHoverIndicatorBobsAroundItsNewPlaceOnceItIsOnScreen) {
    HoverIndicator* hover = HoverIndicator::createWithSprite(
        stage::Sprite::createWithSpriteFrameName("test_half_100x40.png"));
    EXPECT_EQ(hover->getDirection(), kHoverVertical);
    // Keeps the indicator alive after it is taken off its parent, so its actions can still be
    // counted. The release at the end gives this reference back.
    hover->retain();

    // Off screen: it only moves.
    hover->updatePosition(Point(40, 60));
    EXPECT_EQ(hover->numberOfRunningActions(), 0u);
    screen.showNode(hover);
    Sweep s = sweep(screen, hover, 50);
    expectNear(s.low, Point(40, 60));
    expectNear(s.high, Point(40, 65));

    // On screen: it restarts around the new place.
    screen.advance(10);
    // The move comes while the bob is running. An offset left over from the old place would show
    // as a low point other than (200, 300).
    hover->updatePosition(Point(200, 300));
    s = sweep(screen, hover, 50);
    expectNear(s.low, Point(200, 300));
    expectNear(s.high, Point(200, 305));

    // Leaving the screen stops it.
    hover->removeFromParent();
    EXPECT_EQ(hover->numberOfRunningActions(), 0u);
    hover->release();
}

// --- the look, against a reference picture ---

TEST_F(Mirror, StyledLabelsAMirrorButtonAndATrimmedMirrorPanelLookAsBefore) {
    const Margins margins{6, 4, 0, 2};
    addFrame("test_panel_trimmed.png", halfPicture(30, 20, margins), margins);
    stage::Scene* scene = stage::Scene::create();
    // The opaque layer lies at -1, below the parts added at 1, so the reference has a known colour
    // behind the text edges.
    scene->addChild(stage::LayerColor::create(Color4B{34, 51, 107, 255}), -1);

    struct Text {
        StyleRole role;
        const char* text;
        Point at;
    };
    const Text texts[] = {
        {StyleRole::DialogTitle, "DIALOG TITLE", {160, 390}},
        {StyleRole::DialogText,
         "A longer dialog text wraps inside its box of 240 points",
         {160, 330}},
        {StyleRole::Slider, "SLIDE ALL THE WAY TO SOLVE", {160, 270}},
        {StyleRole::KeyLetter, "Q", {40, 270}},
        {StyleRole::PlayerScore, "1,250", {80, 230}},
        {StyleRole::OpponentScore, "980", {240, 230}},
    };
    for (const Text& t : texts) {
        StyledLabelTTF* label = StyledLabelTTF::labelWithString(t.text, Styles::fontStyle(t.role));
        label->setPosition(t.at);
        scene->addChild(label, 1);
    }
    auto* price =
        StyledLabelTTFWithIcon::labelWithString("2,500", Styles::iconStyle(StyleRole::DialogPrice));
    // Set outright, so that the position below is the middle of icon and text together.
    price->setAnchorPoint(Point(0.5f, 0.5f));
    price->setPosition(160, 200);
    scene->addChild(price, 1);

    auto* title =
        StyledLabelTTF::labelWithString("PLAY", Styles::fontStyle(StyleRole::FooterButton));
    auto* button = ReflectionControlButton::create(
        title, ReflectionScaleSprite::createWithSpriteFrameName("lobby_sub_left_bg.png"));
    ASSERT_NE(button, nullptr);
    button->setAdjustBackgroundImage(false);
    button->setTitleOffset(Point(0, 2));
    button->setPosition(160, 140);
    scene->addChild(button, 1);

    auto* panel = ReflectionScaleSprite::createWithSpriteFrameName("test_panel_trimmed.png");
    // This is one half; the panel in the picture is 180 wide, from x 70 to 250.
    panel->setPreferredSize(Size(90, 50));
    panel->setPosition(160, 60);
    scene->addChild(panel, 1);

    // The scene is complete before it runs. All parts share one reference, so moving or restyling
    // any of them means making that picture again.
    screen.run(scene);
    EXPECT_TRUE(screen.matchesReference(screen.capture(), "ui_labels_and_mirrors"));
}
