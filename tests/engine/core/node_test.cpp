/*
 * Checks the scene graph through its public calls: child order and parenting, transforms, life
 * cycle, actions, drawing order and user objects. A typical test builds a small tree, drives it by
 * adding, removing, stepping or visiting, and compares the result with values worked out by hand.
 * Tests that need a running stage get a scene from runScene() and move time with step(), while the
 * drawing tests visit a tree straight into a RecordingRenderer. Nodes are mostly held by raw
 * pointer, so a test that needs one for longer takes a RefPtr.
 */
#include <cmath>
#include <functional>

#include "EngineTest.h"

namespace stage::test {
namespace {

using NodeTest = EngineTest;

// Keeps the order in which getChildren() returns the children, because that order is what the
// callers compare. No visit runs first, so the list has to be sorted already when it is read.
std::vector<int> tagsOf(Node* parent) {
    std::vector<int> tags;
    for (Node* c : parent->getChildren()) tags.push_back(c->getTag());
    return tags;
}

Node* tagged(int tag) {
    Node* n = Node::create();
    n->setTag(tag);
    return n;
}

TEST_F(NodeTest, ChildrenOrderByZThenArrivalAndReorderGoesLast) {
    Node* root = Node::create();
    root->addChild(tagged(1), 1);
    root->addChild(tagged(2), -1);
    root->addChild(tagged(3), 0);
    root->addChild(tagged(4), 1);
    root->addChild(tagged(5), 0);
    // Grouped by z this gives 2 at -1, then 3 and 5 at 0, then 1 and 4 at 1. Within a group the
    // earlier arrival comes first.
    EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 3, 5, 1, 4}));

    // Reordering to the same z puts the child after its peers.
    root->reorderChild(root->getChildByTag(3), 0);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 5, 3, 1, 4}));
    // A new z moves the child between groups: 4 goes from the very end to the front, and its
    // stored z must change with it.
    root->reorderChild(root->getChildByTag(4), -5);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{4, 2, 5, 3, 1}));
    EXPECT_EQ(root->getChildByTag(4)->getZOrder(), -5);
}

TEST_F(NodeTest, TagZeroIsARealTagAndTheDefaultIsMinusOne) {
    Node* root = Node::create();
    Node* untagged = Node::create();
    root->addChild(untagged);
    EXPECT_EQ(untagged->getTag(), kNodeTagInvalid);
    // The untagged child is already in the tree, so a default tag of 0 would make this lookup find
    // it.
    EXPECT_EQ(root->getChildByTag(0), nullptr);
    Node* zero = Node::create();
    // The arguments after the child are z, then tag, so this child has z 0 and tag 0.
    root->addChild(zero, 0, 0);
    EXPECT_EQ(root->getChildByTag(0), zero);
    root->removeChildByTag(0);
    EXPECT_EQ(root->getChildByTag(0), nullptr);
    // The untagged child is the one left, which shows that removal by tag 0 did not take it too.
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(NodeTest, AddingAChildThatHasAParentIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // Capturing starts after the valid addChild, so the lines checked below come from the refused
    // calls.
    LogCapture logs;
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_TRUE(logs.containsSubstring("already has a parent"));
    b->addChild(nullptr);  // logged, no crash
    // A cycle would never end a visit: refused.
    child->addChild(a);
    Node* lone = Node::create();
    lone->addChild(lone);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(lone->getChildrenCount(), 0u);
    // One line comes from adding a below its own child and one from adding lone to itself.
    EXPECT_EQ(logs.count("Node::addChild: a node cannot be its own descendant"), 2u);
}

// One row of the table below. The local point is in the node's own space, measured from the corner
// of its content and not from the anchor.
struct TransformCase {
    const char* name;
    Point position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Point local, expectedInParent;
};

TEST_F(NodeTest, NodeToParentTransformTable) {
    // Expected points follow from taking the offset from the anchor, scaling, rotating, then
    // adding the anchor's place in the parent. For the doubled node the anchor is (50, 25), so (0,
    // 0) is (-50, -25) away, becomes (-100, -50) and lands on (0, 50). With the anchor ignored,
    // the position places the unscaled, unrotated corner: in the last row the anchor sits at (50,
    // 50), and a half turn carries (0, 0) to (100, 100).
    const TransformCase cases[] = {
        {"plain node: anchor at origin",
         {10, 20},
         {0, 0},
         {100, 50},
         1,
         1,
         0,
         false,
         {0, 0},
         {10, 20}},
        {"centred anchor lands on position",
         {100, 100},
         {.5f, .5f},
         {100, 50},
         1,
         1,
         0,
         false,
         {50, 25},
         {100, 100}},
        {"centred anchor, corner",
         {100, 100},
         {.5f, .5f},
         {100, 50},
         1,
         1,
         0,
         false,
         {0, 0},
         {50, 75}},
        {"scale about the anchor",
         {100, 100},
         {.5f, .5f},
         {100, 50},
         2,
         2,
         0,
         false,
         {0, 0},
         {0, 50}},
        {"clockwise rotation",
         {100, 100},
         {.5f, .5f},
         {100, 50},
         1,
         1,
         90,
         false,
         {100, 25},
         {100, 50}},
        {"negative x scale mirrors",
         {100, 100},
         {.5f, .5f},
         {100, 50},
         -1,
         1,
         0,
         false,
         {100, 25},
         {50, 100}},
        {"per-axis scale", {0, 0}, {0, 0}, {10, 10}, 3, 0.5f, 0, false, {10, 10}, {30, 5}},
        {"ignored anchor: corner at position",
         {10, 10},
         {.5f, .5f},
         {100, 50},
         1,
         1,
         0,
         true,
         {0, 0},
         {10, 10}},
        {"ignored anchor still rotates about it",
         {0, 0},
         {.5f, .5f},
         {100, 100},
         1,
         1,
         180,
         true,
         {0, 0},
         {100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->ignoreAnchorPointForPosition(c.ignoreAnchor);
        n->setPosition(c.position);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        expectNear(n->nodeToParentTransform().apply(c.local), c.expectedInParent);
        // Every row has non-zero scales, so the matrix can be inverted and the same pair of points
        // checks the way back.
        expectNear(n->parentToNodeTransform().apply(c.expectedInParent), c.local);
    }
}

TEST_F(NodeTest, WorldConversionsRoundTripThroughNestedParents) {
    Node* root = Node::create();
    root->setPosition(Point(50, 60));
    root->setScale(2);
    Node* mid = Node::create();
    // With the centred anchor below, this size puts the anchor at (20, 10) in mid's own space.
    mid->setContentSize(Size(40, 20));
    mid->setAnchorPoint(Point(0.5f, 0.5f));
    mid->setPosition(Point(10, 10));
    mid->setRotation(90);
    root->addChild(mid);
    Node* leaf = Node::create();
    leaf->setPosition(Point(5, 0));
    mid->addChild(leaf);

    // mid's (20, 10) is its anchor: it sits at root (10, 10) = world (70, 80).
    expectNear(mid->convertToWorldSpace(Point(20, 10)), Point(70, 80));
    // The AR form measures from the anchor, so (0, 0) here is the same spot as (20, 10) in the
    // line before.
    expectNear(mid->convertToWorldSpaceAR(Point(0, 0)), Point(70, 80));
    // +x in mid points down on screen after the clockwise turn, doubled by root.
    expectNear(mid->convertToWorldSpace(Point(30, 10)), Point(70, 60));
    // Conversions must also hold for points outside the nodes' boxes and for negative or
    // fractional coordinates.
    const Point samples[] = {{0, 0}, {3, -7}, {123.5f, 42}};
    for (const Point& p : samples) {
        expectNear(leaf->convertToNodeSpace(leaf->convertToWorldSpace(p)), p);
        expectNear(mid->convertToNodeSpaceAR(mid->convertToWorldSpaceAR(p)), p);
    }
}

// The box encloses the turned and scaled content, with the anchor at the parent's origin because
// no position is set. At 45 degrees each half extent is (50 + 25) * 0.7071 = 53.033, so the box is
// 106.066 wide and high.
TEST_F(NodeTest, BoundingBoxIsInTheParentsSpace) {
    struct Case {
        float rotation, scale;
        Rect expected;
    } cases[] = {
        {0, 1, Rect(-50, -25, 100, 50)},
        {90, 1, Rect(-25, -50, 50, 100)},
        {0, 0.5f, Rect(-25, -12.5f, 50, 25)},
        {45, 1, Rect(-53.033f, -53.033f, 106.066f, 106.066f)},
    };
    for (const auto& c : cases) {
        Node* n = Node::create();
        n->setContentSize(Size(100, 50));
        n->setAnchorPoint(Point(0.5f, 0.5f));
        n->setRotation(c.rotation);
        n->setScale(c.scale);
        // The 45 degree figures are rounded to three decimals, hence the wider tolerance.
        expectNear(n->boundingBox(), c.expected, 1e-2f);
    }
}

TEST_F(NodeTest, LayersAndScenesTakeTheWindowSizeAndIgnoreTheAnchor) {
    Layer* l = Layer::create();
    EXPECT_EQ(l->getContentSize(), Size(320, 480));
    EXPECT_TRUE(l->isIgnoreAnchorPointForPosition());
    l->setPosition(Point(10, 20));
    // The box starts at the position itself, so no share of the size is taken off for the anchor.
    expectNear(l->boundingBox(), Rect(10, 20, 320, 480));
    Scene* s = Scene::create();
    EXPECT_EQ(s->getContentSize(), Size(320, 480));
    // Plain nodes hang from their corner and sprites from their centre; layouts that mix the two
    // depend on these defaults.
    EXPECT_EQ(Node::create()->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(Sprite::create()->getAnchorPoint(), Point(0.5f, 0.5f));
}

// Writes each life cycle call to a shared log before passing it to Node. The log is borrowed, so
// it must outlive the last call that can reach the node.
struct LifeNode : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    // The reference from new is handed to the autorelease pool, so the caller owns nothing and
    // must retain the node to keep it past a drain.
    static LifeNode* make(std::vector<std::string>* log, const std::string& name) {
        auto* n = new LifeNode();
        n->log = log;
        n->name = name;
        n->autorelease();
        return n;
    }
    // Logging before the base call puts a parent's line ahead of its children's, since
    // Node::onEnter() is what passes the call down. The other two overrides work the same way, and
    // leaving out the base call would cut off the subtree.
    void onEnter() override {
        log->push_back("enter " + name);
        Node::onEnter();
    }
    void onExit() override {
        log->push_back("exit " + name);
        Node::onExit();
    }
    void cleanup() override {
        log->push_back("cleanup " + name);
        Node::cleanup();
    }
};

TEST_F(NodeTest, EnterExitAndCleanupReachTheWholeSubtree) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    LifeNode* a = LifeNode::make(&log, "a");
    // Neither node is on stage yet, so this add logs nothing; b enters later, together with a.
    a->addChild(LifeNode::make(&log, "b"));
    scene->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(a->getChildren()[0]->isRunning());
    // Without cleanup the subtree exits but logs no cleanup line, and can be added again. The
    // pool's reference keeps a alive in between.
    a->removeFromParentAndCleanup(false);
    scene->addChild(a);
    // This also takes a off the scene before the local log goes out of scope.
    a->removeFromParentAndCleanup(true);
    EXPECT_EQ(log,
              (std::vector<std::string>{"enter a", "enter b", "exit a", "exit b", "enter a",
                                        "enter b", "exit a", "exit b", "cleanup a", "cleanup b"}));
}

TEST_F(NodeTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    Scene* scene = runScene();
    RefPtr<Node> n = Node::create();  // the test reads it after its removal
    n->runAction(MoveBy::create(1, Point(60, 0)));
    // Time passes while the node is off stage, and none of it may count towards the action.
    step(0.5f, 3);
    EXPECT_EQ(n->getPosition(), Point(0, 0));
    scene->addChild(n.get());
    step(0.5f);  // first step: t = 0
    step(0.5f);
    // Half of the one second move has run, so x is half of 60.
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    // Removed without cleanup: paused, kept; back on stage it goes on.
    n->removeFromParentAndCleanup(false);
    step(0.25f, 4);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    scene->addChild(n.get());
    step(0.25f);
    // A quarter second more makes 0.75 * 60 = 45. The resumed action does not spend another first
    // step at t = 0, nor does it catch up on the time it was paused.
    EXPECT_NEAR(n->getPositionX(), 45, 1e-3);
    // Removed with cleanup: the action is gone.
    n->removeFromParentAndCleanup(true);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// Each layer carries its own red value, so the recorded colours show who drew and when. The child
// at -1 comes before the root itself, and the root before its child at 1.
TEST_F(NodeTest, VisitDrawsNegativeZFirstAndSkipsHiddenSubtrees) {
    RecordingRenderer r;
    LayerColor* root = LayerColor::create(Color4B{1, 0, 0, 255}, 10, 10);
    root->addChild(LayerColor::create(Color4B{2, 0, 0, 255}, 10, 10), 1);
    root->addChild(LayerColor::create(Color4B{3, 0, 0, 255}, 10, 10), -1);
    LayerColor* hidden = LayerColor::create(Color4B{4, 0, 0, 255}, 10, 10);
    // This child is left visible itself, so the absence of 5 proves that the hidden parent stops
    // the whole branch.
    hidden->addChild(LayerColor::create(Color4B{5, 0, 0, 255}, 10, 10));
    hidden->setVisible(false);
    root->addChild(hidden, 2);
    root->visit(r, AffineTransform::identity());
    std::vector<int> order;
    for (const auto& c : r.calls) order.push_back(c.color.r);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

TEST_F(NodeTest, ColourAndOpacityDoNotCascade) {
    RecordingRenderer r;
    LayerColor* parent = LayerColor::create(Color4B{10, 20, 30, 255}, 5, 5);
    LayerColor* child = LayerColor::create(Color4B{1, 2, 3, 200}, 5, 5);
    parent->addChild(child);
    // Set after the child was added, so a cascade would show in the child's recorded colour.
    parent->setOpacity(50);
    parent->setColor(Color3B{9, 9, 9});
    parent->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.calls.size(), 2u);
    // The alpha of 50 survives the later setColor(), which replaces red, green and blue alone.
    EXPECT_EQ(r.calls[0].color, (Color4B{9, 9, 9, 50}));
    EXPECT_EQ(r.calls[1].color, (Color4B{1, 2, 3, 200}));
}

// Places its centre at the position it is given, as a mirrored pair of images
// does; counts the calls of each form.
struct CentredNode : Node {
    int pointCalls = 0, pairCalls = 0;
    using Node::setPosition;
    // The qualified call goes straight to Node's version; an unqualified one would come back here
    // without end.
    void setPosition(const Point& p) override {
        ++pointCalls;
        Node::setPosition(Point(p.x - 10, p.y));
    }
    // Forwards to the point form above, so the shift by 10 is applied once and a pair call raises
    // both counters.
    void setPosition(float x, float y) override {
        ++pairCalls;
        setPosition(Point(x, y));
    }
};

TEST_F(NodeTest, BothPositionFormsReachAnOverrideThroughANodePointer) {
    struct Case {
        const char* name;
        std::function<void(Node*)> move;
        int pointCalls, pairCalls;
    };
    const Case cases[] = {
        {"point form", [](Node* n) { n->setPosition(Point(30, 5)); }, 1, 0},
        {"pair form", [](Node* n) { n->setPosition(30, 5); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* centred = new CentredNode();
        RefPtr<Node> keep(centred);
        // The RefPtr has its own reference by now, so the one from new can go. Released any
        // earlier, the node would be destroyed.
        centred->release();
        Node* n = centred;
        c.move(n);
        EXPECT_EQ(centred->pointCalls, c.pointCalls);
        EXPECT_EQ(centred->pairCalls, c.pairCalls);
        // Both forms must end at 30 - 10 = 20; a second shift would give 10.
        EXPECT_EQ(n->getPosition(), Point(20, 5));
    }
}

TEST_F(NodeTest, UserObjectIsRetainedAndReleased) {
    Node* n = Node::create();
    String* s = String::create("x");
    n->setUserObject(s);
    // One reference belongs to the autorelease pool and the other to the node. Clearing the user
    // object gives back the node's share and leaves the pool's.
    EXPECT_EQ(s->retainCount(), 2u);
    n->setUserObject(nullptr);
    EXPECT_EQ(s->retainCount(), 1u);
}

}  // namespace
}  // namespace stage::test
