// Recording what the headless runner is handed and playing it back: the same
// input at the same frames gives the same state.
#include "backend/headless_runner.h"
#include "base/random.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/scene.h"
#include "replay/journal_player.h"
#include "replay/journal_recorder.h"
#include "replay/state_hash.h"

#include <gtest/gtest.h>

using namespace wisp;

namespace {

// Every touch begins a child where it lands, turned by a random draw, so a touch at another
// frame or place, or a missing one, changes the tree; the back key and the background leave
// marks too, and so does the pause key.
class Pad : public Layer {
public:
    static Pad* make() {
        auto* p = new Pad();
        p->autorelease();
        p->setTouchEnabled(true);
        p->setKeypadEnabled(true);
        p->scheduleUpdate();
        return p;
    }
    void onTouchesBegan(const std::vector<Touch*>& touches) override {
        for (Touch* t : touches) {
            Node* n = Node::create();
            n->setPosition(t->getLocation());
            // The layer turns a little every frame: a child made a frame later sits otherwise.
            n->setRotation(getRotation() * 100 + Random::shared().nextFloat() * 360);
            addChild(n);
        }
    }
    void onTouchesMoved(const std::vector<Touch*>& touches) override {
        if (getChildrenCount() > 0) getChildren().back()->setPosition(touches[0]->getLocation());
    }
    void onBackKey() override { setScale(getScaleX() + 1); }
    void onPauseKey() override { setScaleY(getScaleY() + 2); }
    void update(float dt) override { setRotation(getRotation() + dt); }
};

class PadApp : public Application {
public:
    bool launch() override {
        Scene* s = Scene::create();
        s->addChild(Pad::make(), 0, 0);
        Director::shared().runWithScene(s);
        return true;
    }
    void enteredBackground() override { Director::shared().getRunningScene()->setOpacity(10); }
    void willEnterForeground() override { Director::shared().getRunningScene()->setOpacity(255); }
};

uint64_t stateNow() {
    StateHash h;
    h.addNodeTree(Director::shared().getRunningScene());
    h.addRandom(Random::shared());
    return h.value();
}

HeadlessOptions quiet() {
    HeadlessOptions o;
    o.quiet = true;
    o.render = false;
    return o;
}

// A live session driven by hand; what it was handed is recorded in `journal`.
uint64_t playLive(Journal& journal) {
    HeadlessRunner runner(quiet());
    PadApp app;
    JournalRecorder recorder(journal);
    runner.launch(app);
    runner.runFrames(3);
    runner.touchBegan(0, {10, 20});
    runner.runFrames(2);
    runner.touchesBegan({{1, {100.25f, 7.5f}}, {2, {33.3f, 44.4f}}});
    runner.touchMoved(0, {11.1f, 22.2f});
    runner.runFrames(1);
    runner.touchesEnded({{0, {11.1f, 22.2f}}, {1, {100.25f, 7.5f}}});
    runner.touchCancelled(2, {33.3f, 44.4f});
    runner.backKey();
    Director::shared().dispatchPauseKey();
    runner.enterBackground();
    runner.runFrames(4);
    runner.enterForeground();
    runner.tap({200, 100}, 2);
    runner.runFrames(5);
    recorder.finish();
    return stateNow();
}

class NullLifecycle : public LifecycleSink {
public:
    void enterBackground() override {}
    void enterForeground() override {}
};

}  // namespace

TEST(JournalRoundTrip, ReplayingTheRecordedJournalGivesTheSameState) {
    Journal journal;
    uint64_t live = playLive(journal);
    EXPECT_EQ(journal.endFrame, 17u);
    EXPECT_EQ(journal.events.size(), 11u);

    // Through the text, as a file would go.
    Journal read;
    JournalError error;
    ASSERT_TRUE(parseJournal(formatJournal(journal), &read, &error)) << error.text();

    HeadlessRunner runner(quiet());
    PadApp app;
    Journal again;  // a replay records the same journal
    JournalRecorder recorder(again);
    runner.launch(app);
    JournalPlayer player(read, {});
    EXPECT_EQ(runner.play(player, 1000), 17u);
    recorder.finish();
    EXPECT_EQ(stateNow(), live);
    EXPECT_EQ(formatJournal(again), formatJournal(journal));
}

TEST(JournalRoundTrip, AnEventOneFrameLateChangesTheState) {
    Journal journal;
    uint64_t live = playLive(journal);
    journal.events[0].frame += 1;
    HeadlessRunner runner(quiet());
    PadApp app;
    runner.launch(app);
    JournalPlayer player(journal, {});
    runner.play(player, 1000);
    EXPECT_NE(stateNow(), live);
}

TEST(JournalPlayer, HostNotificationsGoToTheHandlerAndUnknownNamesAreKept) {
    Journal j;
    JournalError error;
    ASSERT_TRUE(
        parseJournal("wobbet-journal 1\n2 host video-finished\n2 host no-such-thing\nend 4\n", &j, &error));
    std::vector<std::string> heard;
    JournalPlayer player(j, [&](const std::string& name) {
        heard.push_back(name);
        return name == "video-finished";
    });
    NullLifecycle sink;
    EXPECT_TRUE(player.feed(0, sink));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(player.feed(2, sink));
    EXPECT_EQ(heard, (std::vector<std::string>{"video-finished", "no-such-thing"}));
    EXPECT_EQ(player.unknownHostNames(), std::vector<std::string>{"no-such-thing"});
    EXPECT_FALSE(player.feed(4, sink)) << "the session is over at the end frame";
}
