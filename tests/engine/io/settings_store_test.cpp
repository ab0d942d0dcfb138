#include "io/settings_store.h"

#include "base/log.h"
#include "io/asset_locator.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

using wisp::SettingsStore;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> damagedCopies(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            out.push_back(e.path().string());
    return out;
}

TEST(Settings, MissingKeysReadDefaultsAndValuesSurviveAReload) {
    TempDir dir;
    std::string path = dir.file("wobbet/settings.txt");
    {
        SettingsStore store(path);
        EXPECT_FALSE(store.getBool("MuteSound"));
        EXPECT_EQ(store.getInt("CurrentScene"), 0);
        EXPECT_EQ(store.getString("name"), "");
        EXPECT_FALSE(store.hasKey("MuteSound"));
        store.setBool("MuteSound", true);
        store.setInt("CurrentScene", 3);
        store.setInt("TotalScore", -2147483647 - 1);
        store.setString("name", "Wobbet");
        EXPECT_TRUE(store.flush());
    }
    SettingsStore again(path);
    EXPECT_TRUE(again.getBool("MuteSound"));
    EXPECT_EQ(again.getInt("CurrentScene"), 3);
    EXPECT_EQ(again.getInt("TotalScore"), -2147483647 - 1);
    EXPECT_EQ(again.getString("name"), "Wobbet");
    EXPECT_TRUE(again.hasKey("MuteSound"));
}

TEST(Settings, AnyKeyTextRoundTrips) {
    TempDir dir;
    std::string path = dir.file("settings.txt");
    const std::vector<std::string> texts = {
        "with space",
        "a/b/c",
        "quote\"'",
        "new\nline",
        "tab\tkey",
        "back\\slash\\",
        "\\n",
        "ünïcode 日本",
        "",
        "\x01\x7f",
        "end",
        "wobbet-settings 1",
        "trailing\r",
        std::string("nul\0inside", 10),
        "\xff\xfe not utf-8",
    };
    {
        SettingsStore store(path);
        for (size_t i = 0; i < texts.size(); ++i) {
            store.setString(texts[i], texts[(i + 1) % texts.size()]);
            store.setInt("int " + texts[i], int(i));
        }
        ASSERT_TRUE(store.flush());
    }
    SettingsStore again(path);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(again.getString(texts[i]), texts[(i + 1) % texts.size()]) << i;
        EXPECT_EQ(again.getInt("int " + texts[i]), int(i)) << i;
    }
}

TEST(Settings, WritesAreCoalescedToTheEndOfTheFrame) {
    TempDir dir;
    std::string path = dir.file("settings.txt");
    SettingsStore store(path);
    for (int i = 0; i < 1000; ++i) store.setInt("level_" + std::to_string(i % 51), i);
    EXPECT_TRUE(store.pending());
    EXPECT_FALSE(fs::exists(path));  // nothing written mid-frame
    EXPECT_TRUE(store.endFrame());
    EXPECT_FALSE(store.pending());
    ASSERT_TRUE(fs::exists(path));

    // A frame that changes nothing, or only rewrites equal values, touches no file.
    fs::remove(path);
    store.setInt("level_0", store.getInt("level_0"));
    EXPECT_FALSE(store.pending());
    EXPECT_TRUE(store.endFrame());
    EXPECT_FALSE(fs::exists(path));
}

TEST(Settings, DamagedFileIsMovedAsideAndPlayGoesOn) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"garbage", "\x89PNG\r\n", "bad first line"},
        {"empty", "", "empty"},
        {"no end line", "wobbet-settings 1\ni\tCurrentScene\t3\n", "no end line"},
        {"cut line", "wobbet-settings 1\ni\tCurrentScene\t3", "cut short"},
        {"bad escape", "wobbet-settings 1\ns\tk\\q\tv\nend\n", "bad escape"},
        {"bad int", "wobbet-settings 1\ni\tCurrentScene\tthree\nend\n", "bad value"},
        {"bad bool", "wobbet-settings 1\nb\tMuteSound\t2\nend\n", "bad value"},
        {"no tabs", "wobbet-settings 1\nhello\nend\n", "not an entry"},
        {"after end", "wobbet-settings 1\nend\ni\tx\t1\n", "after the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.write("settings.txt", c.text);
        wisp::LogCapture log;
        SettingsStore store(path);
        EXPECT_EQ(store.getInt("CurrentScene"), 0);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("is damaged"));
        EXPECT_TRUE(log.contains(c.reason)) << log.lines()[0];
        auto copies = damagedCopies(dir.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(*wisp::readFile(copies[0]), c.text);  // kept for a look, not thrown away
        store.setInt("CurrentScene", 2);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(SettingsStore(path).getInt("CurrentScene"), 2);
    }
}

TEST(Settings, UnreadableFileIsMovedAsideToo) {
    TempDir dir;
    std::string path = dir.file("settings.txt");
    fs::create_directories(path);  // a folder where the file should be
    wisp::LogCapture log;
    SettingsStore store(path);
    EXPECT_FALSE(store.getBool("MuteSound"));
    EXPECT_TRUE(log.contains("is damaged"));
    EXPECT_EQ(damagedCopies(dir.path()).size(), 1u);
    store.setBool("MuteSound", true);
    EXPECT_TRUE(store.flush());
}

TEST(Settings, EntriesOfUnknownTypesAreKept) {
    TempDir dir;
    std::string path =
        dir.write("settings.txt", "wobbet-settings 1\nf\tvolume\t0.5\ni\tfromNewerVersion\t7\nend\n");
    {
        SettingsStore store(path);
        store.setInt("CurrentScene", 1);
        ASSERT_TRUE(store.flush());
    }
    std::string text = *wisp::readFile(path);
    EXPECT_NE(text.find("f\tvolume\t0.5\n"), std::string::npos) << text;
    EXPECT_EQ(SettingsStore(path).getInt("fromNewerVersion"), 7);
}

TEST(Settings, FailedWriteIsReportedOnceAndRetried) {
    TempDir dir;
    dir.write("blocker", "a file, not a folder");
    SettingsStore store(dir.file("blocker/settings.txt"));
    store.setInt("CurrentScene", 4);
    wisp::LogCapture log;
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.endFrame());
    EXPECT_TRUE(store.pending());
    EXPECT_EQ(log.count("Settings not saved"), 1);
    fs::remove(dir.file("blocker"));
    EXPECT_TRUE(store.endFrame());
    EXPECT_EQ(SettingsStore(dir.file("blocker/settings.txt")).getInt("CurrentScene"), 4);
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Settings, DefaultPathFollowsTheEnvironment) {
    struct Case {
        const char* settings;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/tmp/mine.txt", "/xdg", "/home/u", "/tmp/mine.txt"},
        {nullptr, "/xdg", "/home/u", "/xdg/wobbet/settings.txt"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/wobbet/settings.txt"},
        {"", "relative/xdg", "/home/u",
         "/home/u/.local/share/wobbet/settings.txt"},  // XDG wants absolute paths
    };
    for (const Case& c : cases) {
        ScopedEnv a("WOBBET_SETTINGS", c.settings), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(SettingsStore::defaultPath(), c.expected);
    }
    SettingsStore store("/tmp/a.txt");
    const char* argv[] = {"game", "--settings", "/tmp/b.txt"};
    store.configureFromArgs(3, argv);
    EXPECT_EQ(store.path(), "/tmp/b.txt");
}

// A writer process killed with SIGKILL at random moments never loses a value it had
// committed, and the file on disk is always one whole commit.
TEST(SettingsCrash, CommittedValuesSurviveSigkill) {
    TempDir dir;
    std::string path = dir.file("data/settings.txt");
    std::mt19937 rng(1234);
    int lastReported = 0, commitsSeen = 0;
    for (int round = 0; round < 200; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            wisp::setLogToStderr(false);
            SettingsStore store(path);
            for (int i = store.getInt("counter") + 1;; ++i) {
                store.setInt("counter", i);
                store.setInt("k" + std::to_string(i % 7), i);
                store.setString("text", "value " + std::to_string(i) + "\nline two");
                store.setBool("odd", i % 2 == 1);
                if (!store.endFrame()) _exit(3);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        close(fds[1]);
        std::string bytes;
        char buffer[4096];
        // Every other round lets the writer get going first, so kills land mid-write as
        // well as during start-up, however slow the disk is.
        if (round % 2 == 0) {
            ssize_t first = read(fds[0], buffer, sizeof(int));
            if (first > 0) bytes.append(buffer, size_t(first));
        }
        usleep(std::uniform_int_distribution<int>(0, 4000)(rng));
        kill(pid, SIGKILL);
        int value = 0;
        ssize_t got;
        while ((got = read(fds[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(got));
        close(fds[0]);
        for (size_t at = 0; at + sizeof value <= bytes.size(); at += sizeof value) {
            std::memcpy(&value, bytes.data() + at, sizeof value);
            lastReported = value;
            ++commitsSeen;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with " << WEXITSTATUS(status);

        wisp::LogCapture log;
        SettingsStore check(path);
        int counter = check.getInt("counter");
        ASSERT_GE(counter, lastReported) << "round " << round;
        if (counter > 0) {
            EXPECT_EQ(check.getInt("k" + std::to_string(counter % 7)), counter);
            EXPECT_EQ(check.getString("text"), "value " + std::to_string(counter) + "\nline two");
            EXPECT_EQ(check.getBool("odd"), counter % 2 == 1);
        }
        ASSERT_TRUE(log.lines().empty()) << log.lines()[0];
        lastReported = counter;
    }
    EXPECT_GT(commitsSeen, 0);  // the writers got to commit; how often depends on machine load
    // Leftover temporaries of the killed writers are cleared on load.
    int temporaries = 0;
    for (const auto& e : fs::directory_iterator(dir.file("data")))
        temporaries += e.path().filename().string().find(".tmp-") != std::string::npos;
    EXPECT_EQ(temporaries, 0);
}

}  // namespace
