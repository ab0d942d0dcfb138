// The host relay holds the host's notifications to the frame boundary, records
// them there, and drops them while a journal (which holds its own) replays.
#include "playback/host_relay.h"
#include "core/director.h"
#include "replay/journal_recorder.h"

#include <gtest/gtest.h>

using namespace playback;

namespace {

// Stands in for the game and notes each callback under a short label of its own, which differs
// from the name used in the journal.
struct Heard : platform::HostCallbacks {
    std::vector<std::string> calls;
    void videoFinished() override { calls.push_back("video"); }
    void weiboLoginFinished() override { calls.push_back("weibo"); }
    void facebookLoginFinished() override { calls.push_back("facebook"); }
    void gameActivityFinished() override { calls.push_back("activity"); }
};

}  // namespace

TEST(HostRelay, HoldsNotificationsToTheFrameBoundaryAndRecordsThem) {
    Heard app;
    platform::ScopedHostCallbacks installed(&app);
    wisp::Journal journal;
    {
        HostRelay relay;
        // From here on notifications stop at the relay; the app installed above gets them when
        // flush() or deliver() passes them on.
        relay.attach();
        wisp::JournalRecorder recorder(journal);
        platform::notifyVideoFinished();  // as the host does from inside a frame
        platform::notifyFacebookLoginFinished();
        EXPECT_TRUE(app.calls.empty()) << "nothing reaches the game inside the frame";
        relay.flush();
        EXPECT_EQ(app.calls, (std::vector<std::string>{"video", "facebook"}));
        relay.flush();
        EXPECT_EQ(app.calls.size(), 2u) << "each notification once";
    }
    // The journal has one entry per notification, in order, under the journal's names; the second
    // flush() added nothing.
    ASSERT_EQ(journal.events.size(), 2u);
    EXPECT_EQ(journal.events[0].kind, wisp::InputKind::Host);
    EXPECT_EQ(journal.events[0].name, "video-finished");
    EXPECT_EQ(journal.events[1].name, "facebook-login-finished");
}

TEST(HostRelay, ReplayingAJournalTheHostsOwnAreDroppedAndTheJournalsDelivered) {
    Heard app;
    platform::ScopedHostCallbacks installed(&app);
    HostRelay relay;
    relay.attach();
    // With this set, the host's own notification does not reach the app even on flush(); deliver()
    // below is not affected.
    relay.setDropLive(true);
    platform::notifyVideoFinished();
    relay.flush();
    EXPECT_TRUE(app.calls.empty());
    EXPECT_TRUE(relay.deliver("activity-finished"));
    EXPECT_TRUE(relay.deliver("weibo-login-finished"));
    // "video" is the label used by Heard, not a journal name, so it is refused and calls nothing.
    EXPECT_FALSE(relay.deliver("video"));
    EXPECT_EQ(app.calls, (std::vector<std::string>{"activity", "weibo"}));
}
