/*
 * Checks the node tree: the drawing order of children, conversion between coordinate spaces, and
 * what happens when nodes enter, leave or are refused by a parent. The ordering and transform
 * tests work on loose nodes, as they need no frames. The removal and enter tests attach nodes to
 * the running scene, because timers and actions advance only there.
 */
#include "core/node.h"

#include "core/action.h"

#include "core_fixture.h"

#include <cmath>

namespace wisp::test {
namespace {

using NodeTest = CoreTest;

// Lists the children's tags in stored order, so that one comparison checks the whole order.
std::vector<int> tags(const Node* parent) {
    std::vector<int> out;
    for (Node* c : parent->getChildren()) out.push_back(c->getTag());
    return out;
}

TEST_F(NodeTest, EqualZOrderKeepsArrivalOrderAndReorderGoesLast) {
    Node* root = Node::create();
    root->addChild(Node::create(), 1, 10);
    root->addChild(Node::create(), 0, 11);
    root->addChild(Node::create(), 1, 12);
    root->addChild(Node::create(), -1, 13);
    root->addChild(Node::create(), 1, 14);
    // Sorted by z, -1 (tag 13) and 0 (tag 11) come first; the three with z = 1 keep the order in
    // which they were added.
    EXPECT_EQ(tags(root), (std::vector<int>{13, 11, 10, 12, 14}));

    root->reorderChild(root->getChildByTag(10), 1);  // same z: moves behind its equals
    EXPECT_EQ(tags(root), (std::vector<int>{13, 11, 12, 14, 10}));
    root->getChildByTag(13)->setLocalZOrder(5);
    EXPECT_EQ(tags(root), (std::vector<int>{11, 12, 14, 10, 13}));
    EXPECT_EQ(root->getChildByTag(99), nullptr);
}

TEST_F(NodeTest, TransformsAndBoundingBox) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setRotation(90);  // clockwise
    parent->addChild(child);

    Rect box = child->getBoundingBox();  // rotated: 10 wide, 20 tall around (10, 10)
    EXPECT_NEAR(box.minX(), 5, 1e-4);
    EXPECT_NEAR(box.minY(), 0, 1e-4);
    EXPECT_NEAR(box.size.width, 10, 1e-4);
    EXPECT_NEAR(box.size.height, 20, 1e-4);

    // The child's right edge (20, 5) turns clockwise to below its centre.
    Vec2 w = child->convertToWorldSpace({20, 5});
    // Point (20, 5) lies 10 to the right of the child's centre, and the turn puts it 10 below, at
    // (10, 0) in the parent. Scaling by 2 and adding (100, 50) gives (120, 50).
    EXPECT_NEAR(w.x, 100 + 2 * 10, 1e-4);
    EXPECT_NEAR(w.y, 50 + 2 * (10 - 10), 1e-4);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 20, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndTimersButDetachKeepsThem) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(a);
    scene()->addChild(b);
    int ticksA = 0, ticksB = 0;
    a->schedule([&](float) { ++ticksA; }, "tick");
    b->schedule([&](float) { ++ticksB; }, "tick");
    a->runAction(Delay::create(10));
    b->runAction(Delay::create(10));
    frames(1);

    // Without these references, removal could free the nodes before the checks below read them.
    RefPtr<Node> keepA = a, keepB = b;
    a->removeFromParent(true);
    b->removeFromParent(false);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(a->isScheduled("tick"));
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    frames(2);
    // Each timer fired once before the removal, and the two frames since then have added nothing.
    EXPECT_EQ(ticksA, 1);
    EXPECT_EQ(ticksB, 1);  // detached nodes are paused, not cleaned

    scene()->addChild(b);
    frames(1);
    // Entering the scene again resumes the timer that was kept; nobody scheduled it anew.
    EXPECT_EQ(ticksB, 2);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    // Both overrides call the Node version first, so that the normal enter and exit still take
    // place, and then count.
    struct Probe : Node {
        int enters = 0, exits = 0;
        void onEnter() override {
            Node::onEnter();
            ++enters;
        }
        void onExit() override {
            Node::onExit();
            ++exits;
        }
    };
    auto* outer = new Probe;
    auto* inner = new Probe;
    outer->autorelease();
    inner->autorelease();
    outer->addChild(inner);
    EXPECT_FALSE(inner->isRunning());
    scene()->addChild(outer);
    EXPECT_TRUE(inner->isRunning());
    EXPECT_EQ(inner->enters, 1);
    // Only the outer node is removed, yet the inner one must leave as well, exactly once.
    outer->removeFromParent();
    EXPECT_EQ(inner->exits, 1);
    EXPECT_FALSE(inner->isRunning());
}

TEST_F(NodeTest, AddingAChildThatHasAParentIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(c);
    b->addChild(c);
    // The refused add changes neither parent: the child stays with the first, and the second
    // remains empty. A null child is likewise ignored.
    EXPECT_EQ(c->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    a->addChild(nullptr);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace wisp::test
