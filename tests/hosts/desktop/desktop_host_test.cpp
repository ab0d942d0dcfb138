/*
 * Tests the desktop host: opening web links, refusing log-ins, keeping scores and achievements on
 * disk, and timing the cards shown in place of videos. Each test that needs a host gives it a
 * temporary folder of its own, then reads the results from the captured log, a recording launcher,
 * recording callbacks or a second host opened on the same folder. The order of scopes is part of
 * the tests: a host is destroyed, or flushed, before its file is read, since saving happens in the
 * background. The folder is declared before the host so that it outlives it.
 */
#include "desktop/desktop_host.h"
#include "base/log.h"
#include "platform/recording_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with its contents at the end of the scope. Declare it
// before the host: locals are destroyed in reverse order, and the host's destructor may still be
// writing there.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "wobbet-host-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer it is given, so it needs the writable
        // string, not a literal.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The overload taking an error code does not throw on a failed removal, which would end
        // the program if it left a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Records the argument vectors instead of starting programs. The returned launcher holds a pointer
// to this object, so the object has to stay in place for as long as the host may launch something.
struct Launches {
    std::vector<std::vector<std::string>> argvs;
    DesktopHost::Launcher launcher() {
        return [this](const std::vector<std::string>& argv) {
            argvs.push_back(argv);
            return true;
        };
    }
};

TEST(DesktopLinks, EachTableNumberOpensItsWebAddressOncePerRequest) {
    TempDir data;
    Launches launches;
    DesktopHost host(data.path(), launches.launcher());
    wisp::LogCapture log;
    for (int link = 0; link < DesktopHost::kLinkCount; ++link) {
        SCOPED_TRACE(link);
        const std::string url = DesktopHost::links()[static_cast<size_t>(link)].url;
        EXPECT_TRUE(DesktopHost::isWebAddress(url)) << url;
        host.browseWeb(link);
        host.browseWeb(link);  // a second tap opens it a second time, not more
        ASSERT_EQ(launches.argvs.size(), 2u);
        for (const auto& argv : launches.argvs) EXPECT_THAT(argv, ElementsAre("xdg-open", url));
        // Emptied for each link so that the count of 2 above applies to one link at a time.
        launches.argvs.clear();
    }

    // The lowest int is written as a subtraction because 2147483648 does not fit an int; its
    // negation would have a wider type, and the list needs a single type. Five bad numbers must
    // give five log lines and no launch.
    for (int link : {-1, 6, 7, 1000, -2147483647 - 1}) host.browseWeb(link);
    EXPECT_THAT(launches.argvs, IsEmpty());
    EXPECT_EQ(log.count("no web link"), 5);
}

// The README tells players where the about page's buttons lead.
TEST(DesktopLinks, TheReadmeListsEveryAddress) {
    std::ifstream in(std::string(WOBBET_SOURCE_DIR) + "/README.md");
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as an empty string, so this reports the real cause once,
    // before the searches for each address.
    ASSERT_FALSE(readme.empty());
    for (const auto& link : DesktopHost::links())
        EXPECT_NE(readme.find(link.url), std::string::npos) << link.url;
}

TEST(DesktopLinks, OnlyAbsoluteHttpAndHttpsAddressesPass) {
    struct Case {
        std::string url;
        bool web;
    };
    // The row with a zero byte passes its length, 29, because a string built from the bare literal
    // would stop at that byte after 27 characters and look valid. The last row is 27 + 2100 = 2127
    // characters long and fails on length alone, as its characters are all allowed.
    const Case cases[] = {
        {"https://wobbet.example.org/", true},
        {"http://wobbet.example.org/rate?from=menu#top", true},
        {"HTTPS://Wobbet.Example.org/games", true},
        {"https://wobbet.example.org:8443/a/b", true},
        {"https://wobbet.example.org/$(touch%20x)", true},  // no shell ever reads it
        {"", false},
        {"README.md", false},
        {"/work/main/README.md", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://wobbet.example.org/", false},
        {"mailto:someone@wobbet.example.org", false},
        {"https://", false},
        {"https:/wobbet.example.org/", false},
        {"https:wobbet.example.org", false},
        {"//wobbet.example.org/", false},
        {"https://player@wobbet.example.org/", false},
        {"https://wobbet.example.org/a b", false},
        {"https://wobbet.example.org/\n", false},
        {std::string("https://wobbet.example.org/\0x", 29), false},
        {"https://wobbet.example.org/caf\xc3\xa9", false},
        {" https://wobbet.example.org/", false},
        {"-https://wobbet.example.org/", false},
        {"https://-wobbet.example.org/", false},
        {"https://wobbet..example.org/", false},
        {"https://wobbet.example.org:/", false},
        {"https://wobbet.example.org:99999999/", false},
        {"https://wobbet.example.org/%zz", false},
        {"https://wobbet.example.org/" + std::string(2100, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopHost::isWebAddress(c.url), c.web) << c.url;
}

TEST(DesktopLinks, MissingOpenerIsLoggedNotFatal) {
    TempDir data;
    // This launcher reports failure, as if the program could not be started; the host should log
    // that and carry on.
    DesktopHost host(data.path(), [](const std::vector<std::string>&) { return false; });
    wisp::LogCapture log;
    host.browseWeb(0);
    EXPECT_TRUE(log.contains("could not start xdg-open"));
}

TEST(DesktopLogIn, ReportsNoSuccess) {
    TempDir data;
    DesktopHost host(data.path());
    RecordingHostCallbacks callbacks;
    ScopedHostCallbacks installed(&callbacks);
    wisp::LogCapture log;
    host.facebookLogin();
    host.weiboLogin();
    // 600 updates of 1/60 s are 10 s, so a success reported late would be caught as well as an
    // immediate one.
    for (int i = 0; i < 600; ++i) host.update(1.0f / 60);
    EXPECT_THAT(callbacks.events(), IsEmpty());
    EXPECT_FALSE(host.isFacebookLogined());
    EXPECT_TRUE(log.contains("Facebook log-in is not available"));
    EXPECT_TRUE(log.contains("Weibo log-in is not available"));
}

// Scores are kept per board: 900 does not replace 1200 on board 0, while 3400 goes to board 6.
// Achievement 9 is submitted twice but listed once, and the list comes out in ascending order. The
// inner scope ends the first host, so its records are on disk before the second one loads them.
TEST(DesktopRecords, SurviveAReloadAndKeepTheBestScore) {
    TempDir data;
    const std::string dir = data.path() + "/nested/settings";  // created on first save
    {
        DesktopHost host(dir);
        host.enteredScore(1200, 0);
        host.enteredScore(900, 0);  // lower: the best stays
        host.enteredScore(3400, 6);
        host.submitAchievement(9);
        host.submitAchievement(0);
        host.submitAchievement(9);
    }
    // A temporary file left behind would mean that a save did not finish by replacing the real
    // file.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    DesktopHost reloaded(dir);
    EXPECT_EQ(reloaded.bestScores(), (std::map<int, int>{{0, 1200}, {6, 3400}}));
    EXPECT_EQ(reloaded.achievements(), (std::set<int>{0, 9}));

    wisp::LogCapture log;
    reloaded.showLeaderboards();
    reloaded.showAchievements();
    EXPECT_TRUE(log.contains("board 0: best score 1200"));
    EXPECT_TRUE(log.contains("board 6: best score 3400"));
    EXPECT_TRUE(log.contains("Achievements: 0, 9"));
}

// Two copies of the game with one records file: each save keeps what the other saved meanwhile
// (the better score of a board, every achievement).
TEST(DesktopRecords, CopiesSavingInTurnKeepEachOthersRecords) {
    TempDir data;
    // Both copies are opened before either has saved, so the second starts without the 1200. It
    // can only keep that score by reading the file again when it saves, where 1200 beats its own
    // 800.
    DesktopHost first(data.path()), second(data.path());
    first.enteredScore(1200, 0);
    first.submitAchievement(3);
    ASSERT_TRUE(first.flush());
    second.enteredScore(800, 0);  // lower than what the first copy saved
    second.enteredScore(500, 4);
    second.submitAchievement(7);
    ASSERT_TRUE(second.flush());
    // The first copy's last save has to keep board 4 and achievement 7, which it has never been
    // told about.
    first.enteredScore(100, 9);
    ASSERT_TRUE(first.flush());
    EXPECT_EQ(first.achievements(), (std::set<int>{3, 7})) << "the other copy's, found on saving";
    DesktopHost reloaded(data.path());
    EXPECT_EQ(reloaded.bestScores(), (std::map<int, int>{{0, 1200}, {4, 500}, {9, 100}}));
    EXPECT_EQ(reloaded.achievements(), (std::set<int>{3, 7}));
}

// A win's records go to the background writer: with the temporary file a pipe nobody reads
// yet, the score and the achievement still return; the end waits for the write.
TEST(DesktopRecords, NoSaveWaitsForTheDisk) {
    TempDir data;
    // This must match the name the host gives its temporary file, process id included; otherwise
    // the writer would never meet the pipe and the test would show nothing.
    const std::string temp = DesktopHost::recordsPath(data.path()) + ".tmp-" + std::to_string(getpid());
    // Opening a pipe for writing blocks until somebody opens it for reading, which makes it a disk
    // that does not answer.
    ASSERT_EQ(mkfifo(temp.c_str(), 0600), 0);
    std::atomic<bool> returned{false}, rescued{false};
    // Waits up to 100 times 50 ms, or 5 s, for the calls to return. If they have not, it records
    // the rescue and opens the pipe anyway, so that a host that blocks gives a failed test and not
    // one that hangs.
    std::thread watchdog([&] {
        for (int i = 0; i < 100 && !returned; ++i) usleep(50000);
        rescued = !returned;
        // Drain the pipe so the writer gets past it (a pipe cannot be synced: that write fails,
        // and the next save writes a real file).
        int fd = open(temp.c_str(), O_RDONLY);
        char buffer[4096];
        while (fd >= 0 && read(fd, buffer, sizeof buffer) > 0) {
        }
        if (fd >= 0) close(fd);
    });
    {
        DesktopHost host(data.path());
        host.enteredScore(1200, 0);
        host.submitAchievement(4);
        returned = true;
        // Joined before the next score is entered, so the pipe has been drained by the time a new
        // save is asked for.
        watchdog.join();
        EXPECT_FALSE(rescued) << "the save waited for the disk";
        // This save must carry achievement 4 as well, though the write under way when it was
        // submitted could not succeed: what has not reached the disk stays in memory for the next
        // attempt.
        host.enteredScore(1300, 0);
    }
    DesktopHost reloaded(data.path());
    EXPECT_EQ(reloaded.bestScores(), (std::map<int, int>{{0, 1300}}));
    EXPECT_EQ(reloaded.achievements(), (std::set<int>{4}));
}

// Binary mode keeps the bytes as they are, which the comparison with the damaged original relies
// on.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A damaged records file is reported in one line with a count, whatever its size; the
// original is kept aside, its good lines are kept, and a clean file replaces it.
TEST(DesktopRecords, DamagedFileIsReportedOnceSetAsideAndStartedFresh) {
    std::string garbage;
    // Grows to at least 1 MiB (1 << 20 bytes) of numbered lines that differ from one another, so
    // the single log line cannot come from merging equal messages.
    for (int i = 0; garbage.size() < (1u << 20); ++i)
        garbage += "\x01junk " + std::to_string(i * 7919) + "\xff\n";
    // In the first row two lines are good, and four are not: a score without numbers, an
    // achievement with one number too many, an unknown word and a score too large for an int. The
    // last row shows that a line ending in a carriage return is still read. The 5 MiB of line
    // breaks are refused for their size, with no count of lines.
    struct Case {
        const char* what;
        std::string text;
        std::map<int, int> scores;
        std::set<int> achievements;
        const char* said;
    } cases[] = {
        {"bad lines among good ones",
         "score 2 500\nscore x\nachievement 3 4\nnonsense\nachievement 7\nscore 1 99999999999999\n",
         {{2, 500}},
         {7},
         "has 4 unreadable lines"},
        {"a megabyte of garbage", "score 4 10\n" + garbage, {{4, 10}}, {}, "unreadable lines"},
        {"far too big to be one",
         std::string(5 << 20, '\n'),
         {},
         {},
         "bytes, far more than any records file"},
        {"a little garbage", "achievement 2\r\n\x89PNG\r\n\x1a\n", {}, {2}, "has 2 unreadable lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir data;
        const std::string path = DesktopHost::recordsPath(data.path());
        // The temporary stream is closed at the end of this statement, so the whole text is in the
        // file before the host opens it.
        std::ofstream(path, std::ios::binary) << c.text;
        {
            wisp::LogCapture log;
            DesktopHost host(data.path());
            EXPECT_EQ(host.bestScores(), c.scores);
            EXPECT_EQ(host.achievements(), c.achievements);
            // An ASSERT, because the next line's message indexes the first log line.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.contains(c.said)) << log.lines()[0];
        }
        EXPECT_EQ(readAll(path + ".damaged"), c.text) << "the original is kept for a look";
        wisp::LogCapture log;
        DesktopHost again(data.path());
        // The index in the message is evaluated only when the check fails, and then there is at
        // least one line.
        EXPECT_TRUE(log.lines().empty()) << "the fresh file reads cleanly: " << log.lines()[0];
        EXPECT_EQ(again.bestScores(), c.scores);
        EXPECT_EQ(again.achievements(), c.achievements);
    }
}

TEST(DesktopRecords, EmptyListsSaySo) {
    TempDir data;
    DesktopHost host(data.path());
    wisp::LogCapture log;
    host.showLeaderboards();
    host.showAchievements();
    EXPECT_TRUE(log.contains("Leaderboards: no scores yet"));
    EXPECT_TRUE(log.contains("Achievements: none yet"));
}

TEST(DesktopVideo, EndIsDeliveredOnceAfterTheCard) {
    TempDir data;
    DesktopHost host(data.path());
    RecordingHostCallbacks callbacks;
    ScopedHostCallbacks installed(&callbacks);

    host.playVideo(2, 0);
    EXPECT_THAT(callbacks.events(), IsEmpty());  // never from inside playVideo
    EXPECT_TRUE(host.videoPlaying());
    EXPECT_EQ(host.currentVideo(), 2);
    // Stops 0.5 s short of the end; the next step of 0.6 s passes it by 0.1 s. The 300 updates
    // after that are 5 s in which no second end may arrive.
    host.update(DesktopHost::kVideoSeconds - 0.5f);
    EXPECT_THAT(callbacks.events(), IsEmpty());
    host.update(0.6f);
    EXPECT_THAT(callbacks.events(), ElementsAre("videoFinished"));
    for (int i = 0; i < 300; ++i) host.update(1.0f / 60);
    EXPECT_THAT(callbacks.events(), ElementsAre("videoFinished"));
    EXPECT_FALSE(host.videoPlaying());
}

// The second video is asked for while the first is showing. One skip reports one end and leaves 13
// as the current video, whose own end comes after its full time.
TEST(DesktopVideo, SkipEndsAtOnceAndEachVideoGetsItsOwnEnd) {
    TempDir data;
    DesktopHost host(data.path());
    RecordingHostCallbacks callbacks;
    ScopedHostCallbacks installed(&callbacks);

    host.skip();  // nothing showing: nothing reported
    EXPECT_THAT(callbacks.events(), IsEmpty());

    host.playVideo(0, 0);
    host.playVideo(13, 1);
    host.skip();
    EXPECT_THAT(callbacks.events(), ElementsAre("videoFinished"));
    EXPECT_EQ(host.currentVideo(), 13);
    host.update(DesktopHost::kVideoSeconds);
    EXPECT_THAT(callbacks.events(), ElementsAre("videoFinished", "videoFinished"));
    EXPECT_FALSE(host.videoPlaying());
}

// A screen that starts the next movie from its movie-finished handler.
struct ChainingCallbacks : RecordingHostCallbacks {
    DesktopHost* host = nullptr;
    void videoFinished() override {
        // Recorded before the size is looked at, so the first end counts as 1 and starts video 5.
        // The second makes it 2, and the chain stops there.
        RecordingHostCallbacks::videoFinished();
        if (events().size() == 1) host->playVideo(5, 1);
    }
};

// The handler calls back into the host while an end is being delivered. The new video must not
// inherit the time already spent: half its length gives no further event, and the other half does.
TEST(DesktopVideo, AVideoStartedFromTheEndHandlerPlaysInFull) {
    TempDir data;
    DesktopHost host(data.path());
    ChainingCallbacks callbacks;
    callbacks.host = &host;
    ScopedHostCallbacks installed(&callbacks);

    host.playVideo(1, 0);
    host.update(DesktopHost::kVideoSeconds);
    EXPECT_EQ(callbacks.events().size(), 1u);
    EXPECT_EQ(host.currentVideo(), 5);
    host.update(DesktopHost::kVideoSeconds / 2);
    EXPECT_EQ(callbacks.events().size(), 1u);
    host.update(DesktopHost::kVideoSeconds / 2);
    EXPECT_EQ(callbacks.events().size(), 2u);
}

// The default launcher runs xdg-open from PATH with an argument vector, no shell.
class SpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        // A std::string cannot be built from a null pointer, so an unset PATH is remembered as
        // empty. PATH then names only the temporary folder, which keeps a real xdg-open on the
        // machine from being started.
        savedPath_ = path ? path : "";
        ::setenv("PATH", bin_.path().c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", savedPath_.c_str(), 1); }

    TempDir bin_, data_;
    std::string savedPath_;
};

TEST_F(SpawnTest, MissingOpenerFailsCleanly) {
    wisp::LogCapture log;
    {
        // No launcher is passed, so the default one runs; with nothing in the folder, it has no
        // program to find.
        DesktopHost host(data_.path());
        host.browseWeb(0);
    }
    EXPECT_TRUE(log.contains("could not start xdg-open"));
}

TEST_F(SpawnTest, OneOpenerGetsTheAddressAsItsOnlyArgument) {
    const std::string out = data_.path() + "/opened";
    {
        // The scope closes the script before it is run: its text is then written out, and Linux
        // refuses to execute a file that is still open for writing.
        std::ofstream script(bin_.path() + "/xdg-open");
        // The script writes its argument count and its first argument, so an address split in two
        // would not give a 1. It appends, so a second run would add a line and fail the
        // comparison. The shell is named by its full path because PATH holds nothing but this
        // folder.
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << out << "'\n";
    }
    fs::permissions(bin_.path() + "/xdg-open", fs::perms::owner_all);
    {
        DesktopHost host(data_.path());
        host.browseWeb(4);
    }  // the destructor waits for the opener
    std::ifstream in(out);
    std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, "1|" + std::string(DesktopHost::links()[4].url) + "\n");
}

}  // namespace
