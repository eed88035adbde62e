// The centre message, the flying reward and the hint bubble.
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "core/Director.h"
#include "core/Label.h"
#include "screen/MessageNode.h"
#include "ui/StyledLabelTTF.h"

namespace {

// At content scale 1 both lines rest at half the scale they have at content scale 2, yet a long
// second line is held to the same width, 300, in both. The first line sits 18 above the node's
// origin and the second 18 below.
TEST(MessageNode, LinesComeFromTheirKeysAndTheBigLineFitsThreeHundredPoints) {
    struct Case {
        float contentScale;
        float smallScale, bigScale;
    } cases[] = {{1, 0.5f, 0.5f}, {2, 1, 1}};
    for (const Case& c : cases) {
        SampleContentHost host;
        host.texts["MessageYouWon"] = "YOU";
        host.texts["MessageYouWon2"] = "WON";
        ScreenDriver screen(host, {{c.contentScale * 320, c.contentScale * 504}, true});
        MessageNode* m = MessageNode::nodeWithLocString("MessageYouWon", "MessageYouWon2");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getTextLabel()->getString(), "YOU");
        EXPECT_FLOAT_EQ(m->getTextLabel()->getScale(), c.smallScale);
        EXPECT_FLOAT_EQ(m->getTextLabel()->getPositionY(), 18);
        EXPECT_EQ(m->getTitleLabel()->getString(), "WON");
        EXPECT_FLOAT_EQ(m->getTitleLabel()->getScale(), c.bigScale);
        EXPECT_FLOAT_EQ(m->getTitleLabel()->getPositionY(), -18);

        host.texts["Long"] = "A VERY LONG SECOND LINE INDEED";
        MessageNode* wide = MessageNode::nodeWithLocString("", "Long");
        EXPECT_EQ(wide->getTextLabel()->getString(), "");
        const float width = wide->getTitleLabel()->getContentSize().width;
        // Guards the next check: a line that already fitted at its normal scale would need no
        // shrinking, and the width of 300 would prove nothing.
        ASSERT_GT(width * c.bigScale, 300);
        EXPECT_NEAR(width * wide->getTitleLabel()->getScale(), 300, 0.01f);

        // An empty second key gives no label at all, while the empty first key above still gives a
        // label with an empty string.
        EXPECT_EQ(MessageNode::nodeWithLocString("MessageYouWon", "")->getTitleLabel(), nullptr);
    }
}

// The grown scale is 1.4 times the resting one and the final scale 1.1 times the grown one: 0.5,
// 0.7 and 0.77 at content scale 1. Opacity goes from 125 up to 255 and down to 105.
TEST(RewardNode, GrowsAndFadesThenHandsItselfBack) {
    struct Case {
        float contentScale, atRest, grown, final;
    } cases[] = {{1, 0.5f, 0.7f, 0.77f}, {2, 1, 1.4f, 1.54f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentScale);
        SampleContentHost host;
        ScreenDriver screen(host, {{c.contentScale * 320, c.contentScale * 504}, true});
        RewardNode* reward = RewardNode::nodeWithAmount(2500);
        ASSERT_NE(reward, nullptr);
        stage::Scene* scene = screen.showNode(reward);
        EXPECT_EQ(reward->getLabel()->getString(), "2500");
        EXPECT_EQ(reward->getLabel()->getColor().g, 247);
        EXPECT_FLOAT_EQ(reward->getLabel()->getScale(), c.atRest);
        int done = 0;
        reward->animateWithCallback([&](RewardNode* r) {
            ++done;
            r->removeFromParent();
        });
        EXPECT_FLOAT_EQ(reward->getLabel()->getScale(), 0);
        EXPECT_EQ(reward->getLabel()->getOpacity(), 125);
        // The callback takes the node off its parent, so this reference keeps it alive for the
        // label checks after the end.
        stage::RefPtr<RewardNode> held(reward);
        // Started outside a frame: the actions take their first step at the next.
        screen.advance(1 + 30);
        EXPECT_NEAR(reward->getLabel()->getScale(), c.grown, 0.001f);
        EXPECT_NEAR(reward->getLabel()->getOpacity(), 255, 1);
        // This makes 90 frames in all, but the first only starts the actions, so the callback is
        // still one step away.
        screen.advance(59);
        EXPECT_EQ(done, 0);
        EXPECT_TRUE(screen.advanceUntil([&] { return done == 1; }, 2)) << "at 1.5 s";
        EXPECT_NEAR(reward->getLabel()->getScale(), c.final, 0.001f);
        EXPECT_NEAR(reward->getLabel()->getOpacity(), 105, 1);
        EXPECT_TRUE(scene->getChildren().empty());
    }
}

TEST(HintNode, LongHintsShrinkToTwoHundredEightyPoints) {
    SampleContentHost host;
    ScreenDriver screen(host);
    HintNode* hint = HintNode::node();
    ASSERT_NE(hint, nullptr);
    EXPECT_GT(hint->getContentSize().width, 0);
    hint->setString("Hint Animals");
    EXPECT_FLOAT_EQ(hint->getHintLabel()->getScale(), 1);
    hint->setString("Hint A category name far too long to fit inside the bubble at all");
    const float width = hint->getHintLabel()->getContentSize().width;
    ASSERT_GT(width, 280);
    EXPECT_NEAR(width * hint->getHintLabel()->getScale(), 280, 0.01f);
    // Neither FF nor FE can occur in UTF-8. Each bad byte becomes its own U+FFFD, which is EF BF
    // BD in UTF-8.
    hint->setString("Hint \xFF\xFE");
    EXPECT_EQ(hint->getHintLabel()->getString(), "Hint \xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
