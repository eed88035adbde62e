/*
 * Checks the size, scale, shadow, anchor and icon layout of styled labels against values worked
 * out separately from font metrics and style data. The fixture runs a screen over sample content,
 * and draw() renders one frame into a TextCalls recorder, which shows what really reaches the
 * renderer. freeTypeSize supplies the expected size of a single line, so the labels are not
 * measured against themselves. Labels have to be put on the screen with showNode before draw() can
 * see them, whereas sizes and scales can be read straight after creation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SampleContent.h"
#include "ScreenDriver.h"
#include "core/Stage.h"
#include "ui/StyledLabelTTF.h"
#include "ui/Styles.h"

using stage::Color3B;
using stage::Point;
using stage::Size;

// Named: the fixture is a base of the test classes, which a unity batch
// must not give internal linkage.
namespace styledlabel {

// What a frame draws as text, in order.
class TextCalls : public stage::Renderer {
public:
    // One text draw: the number of glyphs tells which string was drawn, the transform gives its
    // place and the colour includes its opacity.
    struct Call {
        std::size_t glyphs;
        stage::AffineTransform world;
        stage::Color4B color;
    };
    std::vector<Call> calls;
    // Starting afresh with each frame means the list never mixes the draws of two frames.
    void beginFrame(const Size&, const stage::Rect&, float) override { calls.clear(); }
    void drawText(const stage::TextRun& run, const stage::AffineTransform& world,
                  stage::Color4B color) override {
        calls.push_back({run.glyphs.size(), world, color});
    }
};

// One line of text as FreeType measures it: advances and kerning.
Size freeTypeSize(const std::string& text, const StyleType::FontStyle& style) {
    // Sums the advance of each glyph plus its kerning with the one before; glyph index 0 stands
    // for no predecessor. Empty text gives a zero size, not the height of an empty line, which is
    // also what the labels are expected to report.
    stage::FontMetrics& m = *stage::FontCache::sharedFontCache()->metrics(
        stage::resolveFontPath(style.font), style.fontSize);
    float width = 0;
    std::uint32_t previous = 0;
    for (std::uint32_t c : stage::decodeUtf8(text)) {
        const auto& g = m.glyph(c);
        width += m.kerning(previous, g.index) + g.advance;
        previous = g.index;
    }
    return text.empty() ? Size() : Size(width, m.lineHeight());
}

class StyledLabel : public ::testing::Test {
protected:
    // Has to come before the screen, which takes the host in its initialiser. Members are built in
    // order of declaration and destroyed in reverse.
    SampleContentHost host;
    ScreenDriver screen{host};
    TextCalls draw() {
        TextCalls calls;
        screen.director()->drawScene(calls);
        return calls;
    }
};

}  // namespace styledlabel

using namespace styledlabel;

// Covers the three ways a style can treat its box. Without a box, or with the fit flag, the text
// stays on one line; with a box alone, it wraps and the label takes the size of the box.
TEST_F(StyledLabel, SizesAndScalesFollowTheStylesBoxAndFitFlag) {
    const std::string longText = "SLIDE ALL THE WAY TO SOLVE THE PUZZLE";
    struct Case {
        const char* name;
        StyleRole role;
        std::string text;
        // Which size the label should report: that of the unwrapped line or that of the style's
        // box.
        enum { Line, Box } size;
        bool shrunk;
    };
    const Case cases[] = {
        {"no box: one line", StyleRole::DialogTitle, longText, Case::Line, false},
        {"box without fit: wraps inside the box", StyleRole::DialogText, longText, Case::Box,
         false},
        {"fit: one line shrunk", StyleRole::Slider, longText, Case::Line, true},
        {"fit, under twice the box: scale 1", StyleRole::Slider, "SOLVE IT", Case::Line, false},
        {"fit, empty text: scale 1", StyleRole::CreateCustomFont, "", Case::Line, false},
        {"narrow fit box: shrunk", StyleRole::SummaryButtonCaption, "SEND A GIFT NOW", Case::Line,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StyleType::FontStyle& style = Styles::fontStyle(c.role);
        StyledLabelTTF* label = StyledLabelTTF::labelWithString(c.text, style);
        ASSERT_NE(label, nullptr);
        const Size line = freeTypeSize(c.text, style);
        // A shrunk label still reports the full size of its line; only the scale of the text
        // inside it changes.
        const Size want = c.size == Case::Box ? style.dimensions : line;
        EXPECT_NEAR(label->getContentSize().width, want.width, 0.5);
        EXPECT_NEAR(label->getContentSize().height, want.height, 0.5);
        if (c.size == Case::Box) {
            EXPECT_GT(label->getTextLabel()->getLineCount(), 1u);
        } else if (!c.text.empty()) {
            EXPECT_EQ(label->getTextLabel()->getLineCount(), 1u);
        }
        float scale = 1;
        if (c.shrunk) {
            scale = std::min(style.dimensions.width * 2 / line.width,
                             style.dimensions.height * 2 / line.height);
            // Makes sure the sample text really is too long for its box; otherwise the case would
            // pass without testing any shrinking.
            ASSERT_LT(scale, 1);
        }
        EXPECT_NEAR(label->getTextLabel()->getScale(), scale, 1e-4);
        // Styles without a shadow give null here.
        if (label->getTextShadow()) {
            EXPECT_NEAR(label->getTextShadow()->getScale(), scale, 1e-4);
        }
    }
}

// Fitting must be worked out anew with each string. A long text shrinks, and emptying the label
// has to bring the scale back to 1 instead of keeping the last one or dividing by a zero width.
TEST_F(StyledLabel, ATextBecomesFittedOrWrappedAgainWhenItChanges) {
    StyledLabelTTF* label =
        StyledLabelTTF::labelWithString("GO", Styles::fontStyle(StyleRole::PointsLeft));
    EXPECT_FLOAT_EQ(label->getTextLabel()->getScale(), 1);
    const std::string longer = "12,345 POINTS UNTIL YOUR BONUS COINS";
    label->setString(longer);
    EXPECT_EQ(label->getString(), longer);
    EXPECT_LT(label->getTextLabel()->getScale(), 1);
    EXPECT_NEAR(label->getContentSize().width,
                freeTypeSize(longer, Styles::fontStyle(StyleRole::PointsLeft)).width, 0.5);
    label->setString("");
    EXPECT_FLOAT_EQ(label->getTextLabel()->getScale(), 1);
    EXPECT_EQ(label->getContentSize(), Size());
}

// The shadow is drawn first, so that it lies beneath the text. It takes over a new string, but not
// a new text colour, and can be changed on its own through getTextShadow.
TEST_F(StyledLabel, TheShadowFollowsTheTextButKeepsItsOwnColour) {
    StyledLabelTTF* label =
        StyledLabelTTF::labelWithString("OK", Styles::fontStyle(StyleRole::DialogTitle));
    label->setPosition(100, 100);
    screen.showNode(label);

    TextCalls calls = draw();
    ASSERT_EQ(calls.calls.size(), 2u) << "shadow, then text";
    EXPECT_EQ(calls.calls[0].color, (stage::Color4B{0, 0, 0, 255}));
    EXPECT_EQ(calls.calls[1].color, (stage::Color4B{255, 255, 255, 255}));
    // Black at (0, -1) under the text.
    EXPECT_NEAR(calls.calls[0].world.ty - calls.calls[1].world.ty, -1, 1e-4);
    EXPECT_NEAR(calls.calls[0].world.tx - calls.calls[1].world.tx, 0, 1e-4);

    label->setString("CONTINUE");
    label->setColor(Color3B{255, 0, 0});
    calls = draw();
    ASSERT_EQ(calls.calls.size(), 2u);
    EXPECT_EQ(calls.calls[0].glyphs, 8u) << "the shadow shows the new text";
    EXPECT_EQ(calls.calls[0].color, (stage::Color4B{0, 0, 0, 255}));
    EXPECT_EQ(calls.calls[1].color, (stage::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(label->getColor(), (Color3B{255, 0, 0}));

    // Keys colour and dim the shadow through the handle.
    label->getTextShadow()->setColor(Color3B{102, 102, 102});
    label->getTextShadow()->setOpacity(102);
    calls = draw();
    // The colour reaches the renderer unscaled by opacity: 102 stays 102 and is not reduced to
    // about 41 by the alpha of 102.
    EXPECT_EQ(calls.calls[0].color, (stage::Color4B{102, 102, 102, 102}));
    EXPECT_EQ(calls.calls[1].color.a, 255);

    // The label's opacity replaces the shadow's own value. Multiplying the two would give about 51
    // instead of 128.
    label->setOpacity(128);
    calls = draw();
    EXPECT_EQ(calls.calls[0].color.a, 128);
    EXPECT_EQ(calls.calls[1].color.a, 128);
    EXPECT_EQ(label->getOpacity(), 128);
    EXPECT_FALSE(label->isOpacityModifyRGB());
}

// The offset must not shrink along with the text. If it did, a label at scale 0.8 would have its
// shadow only 0.8 points below.
TEST_F(StyledLabel, AFittedShadowStaysOneOffsetAwayAtAnyScale) {
    StyledLabelTTF* label = StyledLabelTTF::labelWithString("SLIDE ALL THE WAY TO SOLVE THE PUZZLE",
                                                            Styles::fontStyle(StyleRole::Slider));
    screen.showNode(label);
    ASSERT_LT(label->getTextLabel()->getScale(), 0.9f);
    const TextCalls calls = draw();
    ASSERT_EQ(calls.calls.size(), 2u);
    EXPECT_NEAR(calls.calls[0].world.ty - calls.calls[1].world.ty, -1, 1e-4);
}

// setIsVisible acts on the text and its shadow, not on the label node, whose own isVisible remains
// true. Code that asks the node will therefore not learn that the text is hidden.
TEST_F(StyledLabel, HidingTheTextHidesItsShadowAndLeavesTheNodeVisible) {
    StyledLabelTTF* label =
        StyledLabelTTF::labelWithString("OK", Styles::fontStyle(StyleRole::DialogTitle));
    screen.showNode(label);
    label->setIsVisible(false);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(draw().calls.empty());
    label->setIsVisible(true);
    EXPECT_EQ(draw().calls.size(), 2u);
}

TEST_F(StyledLabel, TextIsCentredTwoPointsAboveThePositionUntilAnAnchorIsSet) {
    StyledLabelTTF* label =
        StyledLabelTTF::labelWithString("HELLO", Styles::fontStyle(StyleRole::BonusTitle));
    label->setPosition(160, 240);
    screen.showNode(label);
    // Taken before the anchor changes, to show that moving the anchor does not alter the width.
    const Size size = label->getContentSize();
    const Point centre = screen.worldCentre(label->getTextLabel());
    EXPECT_NEAR(centre.x, 160, 1e-3);
    // The position's y of 240 plus the lift of 2. The lift also remains once an anchor is set, so
    // the checks below expect 242 again.
    EXPECT_NEAR(centre.y, 242, 1e-3);

    label->setAnchorPoint(Point(0, 0));
    const stage::Rect box = screen.worldBox(label->getTextLabel());
    EXPECT_NEAR(box.origin.x, 160, 1e-3);
    EXPECT_NEAR(box.origin.y, 242, 1e-3);
    EXPECT_NEAR(box.size.width, size.width, 1e-3);

    // The anchor at the right edge, half-way up, puts the text's right side at x = 160 and its
    // middle at the lifted y.
    label->setAnchorPoint(Point(1, 0.5f));
    const stage::Rect right = screen.worldBox(label->getTextLabel());
    EXPECT_NEAR(right.getMaxX(), 160, 1e-3);
    EXPECT_NEAR(right.getMidY(), 242, 1e-3);
}

// Walks through the roles by number up to Count, so a role added before Count is tested without a
// change here. Roles with an icon are built through the icon class and then checked as ordinary
// labels.
TEST_F(StyledLabel, EveryRoleMakesALabelInItsFontAndColours) {
    for (int i = 0; i < static_cast<int>(StyleRole::Count); ++i) {
        const auto role = static_cast<StyleRole>(i);
        SCOPED_TRACE(Styles::roleName(role));
        const StyleType::FontStyle& style = Styles::fontStyle(role);
        EXPECT_FALSE(style.antiAlias);
        EXPECT_GE(style.fontSize, 8);
        EXPECT_LE(style.fontSize, 64);
        StyledLabelTTF* label =
            Styles::hasIcon(role)
                ? StyledLabelTTFWithIcon::labelWithString("123", Styles::iconStyle(role))
                : StyledLabelTTF::labelWithString("AB", style);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getTextLabel()->getFontName(), style.font);
        EXPECT_EQ(label->getColor(), style.textColor);
        // The shadow must exist exactly when the style asks for one.
        EXPECT_EQ(label->getTextShadow() != nullptr, style.hasShadow());
    }
}

// --- icon labels ---

TEST_F(StyledLabel, AnIconLabelIsAsWideAsIconSpacingAndText) {
    const StyleType::IconStyle& price = Styles::iconStyle(StyleRole::DialogPrice);
    // The widths below use a literal 8, so the test stops here if the style's spacing changes.
    ASSERT_EQ(price.spacing, 8);
    auto* label = StyledLabelTTFWithIcon::labelWithString("250", price);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getIcon(), nullptr);
    const Size icon = label->getIcon()->getContentSize();
    const Size text = freeTypeSize("250", price.font);
    EXPECT_NEAR(label->getContentSize().width, icon.width + 8 + text.width, 0.5);
    EXPECT_NEAR(label->getContentSize().height, std::max(icon.height, text.height), 0.5);

    // A longer price: the size follows, the items stay put.
    const Point textAt = label->getTextLabel()->getPosition();
    label->setString("12,500");
    EXPECT_NEAR(label->getContentSize().width,
                icon.width + 8 + freeTypeSize("12,500", price.font).width, 0.5);
    EXPECT_EQ(label->getTextLabel()->getPosition(), textAt);
}

// Checks the positions of text and icon against formulas written out for each combination.
// Vertically, top and bottom alignment use the edges of the node, while the middle differs for the
// two items: the icon gets half of the free height, the text only a tenth. In a node 30 high, a
// text 20 high sits at y = 1 and an icon 20 high at y = 5.
TEST_F(StyledLabel, IconLabelItemsSitByIconPositionAndAlignment) {
    // A copy, so the changes made here and in the loop do not reach the shared style.
    StyleType::IconStyle style = Styles::iconStyle(StyleRole::DialogPrice);
    style.spacing = 4;
    struct Case {
        int position, alignment;
        // Expected in terms of W x H (node), t x th (text), i x ih (icon), s.
        std::function<Point(float W, float H, Size t, Size i)> text, icon;
    };
    // Same value as style.spacing above; the two have to be changed together. The lambdas refer to
    // it, so it must be declared before the cases.
    const float s = 4;
    const Case cases[] = {
        {StyleType::kIconLeft, StyleType::kVAlignTop,
         [&](float, float H, Size t, Size i) { return Point(i.width + s, H - t.height); },
         [&](float, float H, Size, Size i) { return Point(0, H - i.height); }},
        {StyleType::kIconLeft, StyleType::kVAlignMiddle,
         [&](float, float H, Size t, Size i) { return Point(i.width + s, 0.1f * (H - t.height)); },
         [&](float, float H, Size, Size i) { return Point(0, 0.5f * (H - i.height)); }},
        {StyleType::kIconRight, StyleType::kVAlignBottom,
         [&](float, float, Size, Size) { return Point(0, 0); },
         [&](float, float, Size t, Size) { return Point(t.width + s, 0); }},
        {StyleType::kIconCentred, StyleType::kVAlignMiddle,
         [&](float W, float H, Size t, Size) { return Point(W / 2, 0.1f * (H - t.height)); },
         [&](float W, float H, Size, Size i) { return Point(W / 2, 0.5f * (H - i.height)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "position " << c.position << " alignment " << c.alignment);
        style.iconPosition = c.position;
        style.verticalAlignment = c.alignment;
        auto* label = StyledLabelTTFWithIcon::labelWithString("99", style);
        ASSERT_NE(label, nullptr);
        const Size size = label->getContentSize();
        const Size t = label->getTextLabel()->getContentSize();
        const Size i = label->getIcon()->getContentSize();
        // Centred items overlap, so the wider one alone sets the width and no spacing is added.
        if (c.position == StyleType::kIconCentred) {
            EXPECT_FLOAT_EQ(size.width, std::max(t.width, i.width));
        }
        const Point wantText = c.text(size.width, size.height, t, i);
        const Point wantIcon = c.icon(size.width, size.height, t, i);
        EXPECT_NEAR(label->getTextLabel()->getPositionX(), wantText.x, 1e-3);
        EXPECT_NEAR(label->getTextLabel()->getPositionY(), wantText.y, 1e-3);
        EXPECT_NEAR(label->getIcon()->getPositionX(), wantIcon.x, 1e-3);
        EXPECT_NEAR(label->getIcon()->getPositionY(), wantIcon.y, 1e-3);
        // The shadow is placed relative to the text, so it has to move along with every layout.
        EXPECT_EQ(label->getTextShadow()->getPosition(), wantText + style.font.shadowOffset);
    }
}

// If the picture cannot be found, the label is still created but has no icon, and its calculated
// size is zero in spite of the text.
TEST_F(StyledLabel, AnIconLabelWithoutItsIconHasNoSize) {
    StyleType::IconStyle style = Styles::iconStyle(StyleRole::Cost);
    style.icon = "no_such_icon.png";
    auto* label = StyledLabelTTFWithIcon::labelWithString("15", style);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getIcon(), nullptr);
    EXPECT_EQ(label->calculateSize(), Size());
    style.iconPosition = 7;  // unknown: no width
    // The picture is valid again, so the unknown position alone accounts for the missing width.
    style.icon = Styles::kCoinIcon;
    auto* odd = StyledLabelTTFWithIcon::labelWithString("15", style);
    EXPECT_EQ(odd->getContentSize().width, 0);
}

TEST_F(StyledLabel, AFadingIconLabelFadesItsIconToo) {
    auto* label =
        StyledLabelTTFWithIcon::labelWithString("10", Styles::iconStyle(StyleRole::SummaryCoins));
    screen.showNode(label);
    label->runAction(stage::FadeOut::create(0.5f));
    // Runs a little past the 0.5 seconds of the action, so that its last step has been applied.
    screen.advanceSeconds(0.6f);
    EXPECT_EQ(label->getTextLabel()->getOpacity(), 0);
    // The icon is asked directly, because TextCalls records only text.
    EXPECT_EQ(label->getIcon()->getOpacity(), 0);
    for (const auto& call : draw().calls) EXPECT_EQ(call.color.a, 0);
}
