#include "io/settings_store.h"

#include "base/log.h"
#include "io/asset_locator.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <thread>

using wisp::SettingsStore;
namespace fs = std::filesystem;

namespace {

// Finds set-aside originals by the ".damaged-" in their names, looking only at the top level of
// the folder. Directory order is unspecified, so callers may index the result only once they know
// it holds a single entry.
std::vector<std::string> damagedCopies(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            out.push_back(e.path().string());
    return out;
}

// A missing key reads as false, 0 or an empty string, and reading it does not create it: hasKey is
// still false after getBool. The inner scope destroys the first store before the second one loads,
// so the values can only come from the file.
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
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // negating that literal would not give an int expression.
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
    // Texts that could upset a line-based, tab-separated format: separators, escapes, the format's
    // own first and last lines, an empty string and bytes that are not UTF-8. The NUL case passes
    // its length, 10, because building a string from a plain literal would stop at the NUL and
    // leave "nul".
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
            // Each text serves once as a key and once as the value of its neighbour; the modulo
            // gives the last of the 15 texts, index 14, the first one as its value. The "int "
            // prefix keeps the number under a key of its own, so it cannot replace the string just
            // stored.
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
    ASSERT_TRUE(store.flush());  // the frame's write, in the background
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(store.savedWrite(), store.handedWrite());

    // A frame that changes nothing, or only rewrites equal values, touches no file.
    fs::remove(path);
    store.setInt("level_0", store.getInt("level_0"));
    EXPECT_FALSE(store.pending());
    EXPECT_TRUE(store.endFrame());
    EXPECT_FALSE(fs::exists(path));
}

// Line endings and a byte-order mark are read as an editor reads them; a damaged file keeps
// every well-formed line, logs what it dropped and keeps a copy of the original; only a file
// with nothing to keep is moved aside whole.
TEST(Settings, DamagedFileKeepsItsGoodLinesAndACopyOfTheOriginal) {
    struct Case {
        const char* name;
        std::string text;
        int scene;           // CurrentScene as read
        const char* logged;  // nullptr: read as a whole, good file
        bool movedAside;     // nothing kept: the original moved, not copied
    } cases[] = {
        {"windows line endings", "wobbet-settings 1\r\ni\tCurrentScene\t3\r\nend\r\n", 3, nullptr, false},
        {"old mac line endings", "wobbet-settings 1\ri\tCurrentScene\t3\rend\r", 3, nullptr, false},
        {"byte-order mark", "\xef\xbb\xbfwobbet-settings 1\ni\tCurrentScene\t3\nend\n", 3, nullptr, false},
        {"no line break after end", "wobbet-settings 1\ni\tCurrentScene\t3\nend", 3, nullptr, false},
        {"no end line", "wobbet-settings 1\ni\tCurrentScene\t3\n", 3, "no end line", false},
        {"cut in a line", "wobbet-settings 1\ni\tCurrentScene\t3\ni\tTotalScore\t12", 3, "cut short", false},
        {"bad lines among good",
         "wobbet-settings 1\nhello\ni\tCurrentScene\t3\nb\tMuteSound\t2\ns\tk\\q\tv\nend\n", 3,
         "dropped 3 lines", false},
        {"lost first line", "i\tCurrentScene\t3\nend\n", 3, "bad first line", false},
        // A later, lower score must not replace the first: the first stays and the repeat is said.
        {"a key twice", "wobbet-settings 1\ni\tCurrentScene\t4\ni\tCurrentScene\t3\nend\n", 4,
         "line 3 repeats the key of line 2, which is kept", false},
        {"after end", "wobbet-settings 1\nend\ni\tCurrentScene\t3\n", 3, "after the end", false},
        {"garbage", "\x89PNG\r\n", 0, "bad first line", true},
        {"empty", "", 0, "empty", true},
        {"only a cut line", "wobbet-settings 1\ni\tCurrentScene\t3", 0, "cut short", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.write("settings.txt", c.text);
        wisp::LogCapture log;
        SettingsStore store(path);
        EXPECT_EQ(store.getInt("CurrentScene"), c.scene);
        auto copies = damagedCopies(dir.path());
        if (!c.logged) {
            EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
            EXPECT_TRUE(copies.empty());
            continue;
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("is damaged"));
        EXPECT_TRUE(log.contains(c.logged)) << log.lines()[0];
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(*wisp::readFile(copies[0]), c.text);  // kept for a look, not thrown away
        EXPECT_EQ(fs::exists(path), !c.movedAside);
        store.setInt("Other", 2);
        EXPECT_TRUE(store.flush());
        wisp::LogCapture again;
        SettingsStore reread(path);
        EXPECT_EQ(reread.getInt("CurrentScene"), c.scene) << "written back clean";
        EXPECT_EQ(reread.getInt("Other"), 2);
        EXPECT_TRUE(again.lines().empty()) << again.lines()[0];
    }
}

// The file a write replaces stays as the previous generation, which stands in when the
// current file cannot be read at all.
TEST(Settings, UnreadableFileFallsBackToThePreviousGeneration) {
    TempDir dir;
    std::string path = dir.file("settings.txt");
    {
        // Two flushes make two generations: the first writes 1, the second writes 2 and leaves the
        // file holding 1 under previousPath.
        SettingsStore store(path);
        store.setInt("CurrentScene", 1);
        ASSERT_TRUE(store.flush());
        store.setInt("CurrentScene", 2);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(SettingsStore(SettingsStore::previousPath(path)).getInt("CurrentScene"), 1);
    // Damages only the current generation, so the 1 read below can come from nowhere but the
    // previous file; the lost value was 2.
    dir.write("settings.txt", "\x89PNG\r\n\x1a\n");
    wisp::LogCapture log;
    {
        SettingsStore store(path);
        EXPECT_EQ(store.getInt("CurrentScene"), 1);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("went back to the previous save")) << log.lines()[0];
        EXPECT_EQ(damagedCopies(dir.path()).size(), 1u);
        // Nothing was set on this store, yet the flush has to write: the recovered values must
        // become the current file again. The two checks that follow open both generations to see
        // that each now reads 1.
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(SettingsStore(path).getInt("CurrentScene"), 1) << "the stand-in is saved as the current file";
    EXPECT_EQ(SettingsStore(SettingsStore::previousPath(path)).getInt("CurrentScene"), 1)
        << "the damaged file never becomes the previous generation";
}

// Permission denied is not damage: the file stays where it is, untouched, and nothing is
// saved over it. Root reads everything, so as root the reader runs as another user.
TEST(Settings, FileThatMayNotBeReadIsLeftAloneAndNotSavedOver) {
    TempDir dir;
    const std::string text = "wobbet-settings 1\ni\tCurrentScene\t7\nend\n";
    std::string path = dir.write("settings.txt", text);
    // The folder is open to everyone, so the other user could rename or replace the file. Only the
    // store's own restraint keeps it in place, which is what the test is after.
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    bool asRoot = geteuid() == 0;
    if (!asRoot) fs::permissions(path, fs::perms::none);
    // Each check the reader fails sets one bit of its exit status.
    auto reader = [&]() -> int {
        int failed = 0;
        wisp::LogCapture log;
        {
            SettingsStore store(path);
            if (store.getInt("CurrentScene") != 0) failed |= 1;
            if (log.lines().size() != 1 || !log.contains("may not be read") || !log.contains("left as it is"))
                failed |= 2;
            store.setInt("CurrentScene", 9);
            if (store.flush() || store.endFrame()) failed |= 4;
            if (!store.readOnly()) failed |= 8;
        }
        return failed;
    };
    int failed = 0;
    if (asRoot) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            wisp::setLogToStderr(false);
            // The group has to change first: once setuid has given up root, setgid would be
            // refused. Status 64 lies outside the four check bits, whose sum is at most 15.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(64);
            // _exit ends the child without running exit handlers or flushing stdio buffers
            // inherited from the test process.
            _exit(reader());
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        failed = WEXITSTATUS(status);
    } else {
        failed = reader();
        // Gives the owner access again, so that the content can be read and compared below.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    }
    // Needed beside the bit checks: 64 has none of the four low bits set, so they would all pass
    // although the reader never ran.
    EXPECT_NE(failed, 64) << "could not become another user";
    EXPECT_EQ(failed & 1, 0) << "values read";
    EXPECT_EQ(failed & 2, 0) << "not reported in one clear line";
    EXPECT_EQ(failed & 4, 0) << "reported as saved";
    EXPECT_EQ(failed & 8, 0) << "not marked read-only";
    ASSERT_TRUE(fs::exists(path)) << "moved away";
    EXPECT_EQ(*wisp::readFile(path), text) << "saved over";
    EXPECT_TRUE(damagedCopies(dir.path()).empty());
}

// Keys, values and the whole store have limits: what passes them is refused in one line per
// key, and a file beyond the limit is not read.
TEST(Settings, SizesBeyondTheLimitsAreRefused) {
    TempDir dir;
    std::string path = dir.file("settings.txt");
    {
        SettingsStore store(path);
        wisp::LogCapture log;
        // The same key is refused twice and logged once, and the overlong key in the third call
        // adds the second line. One byte over the limit is enough to be refused, hence the 16385
        // in the message.
        store.setString("big", std::string(wisp::kMaxSettingsValueBytes + 1, 'v'));
        store.setString("big", std::string(wisp::kMaxSettingsValueBytes + 2, 'v'));
        store.setInt(std::string(wisp::kMaxSettingsKeyBytes + 1, 'k'), 1);
        EXPECT_FALSE(store.hasKey("big"));
        EXPECT_EQ(log.lines().size(), 2u) << "one line per refused key";
        EXPECT_TRUE(log.contains("'big' (16385 bytes) not stored")) << log.lines()[0];
        log.clear();
        std::string value(wisp::kMaxSettingsValueBytes, 'v');
        int stored = 0;
        // A hundred values of 16384 bytes come to 1638400, well over the 1048576 allowed in total,
        // so the store has to start refusing part of the way through. The bounds of 50 and 100
        // leave room for keys and line overhead.
        for (int i = 0; i < 100; ++i) {
            store.setString("slot" + std::to_string(i), value);
            stored += store.hasKey("slot" + std::to_string(i));
        }
        EXPECT_LT(stored, 100);
        EXPECT_GT(stored, 50);
        EXPECT_TRUE(log.contains("would pass 1048576 bytes"));
        ASSERT_TRUE(store.flush());
    }
    EXPECT_LE(fs::file_size(path), wisp::kMaxSettingsFileBytes);
    EXPECT_TRUE(SettingsStore(path).hasKey("slot0")) << "what the store wrote, it reads back";

    // The first line is 18 bytes long, so the first entry is called pad18, and the growing length
    // makes each later key different. Every line is well formed, so finding pad18 absent shows
    // that the file was refused as a whole rather than read up to the limit.
    std::string huge = "wobbet-settings 1\n";
    while (huge.size() <= wisp::kMaxSettingsFileBytes)
        huge += "s\tpad" + std::to_string(huge.size()) + "\tx\n";
    dir.write("settings.txt", huge + "end\n");
    wisp::LogCapture log;
    SettingsStore store(path);
    EXPECT_FALSE(store.hasKey("pad18"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("more than the 1048576 a settings file may hold")) << log.lines()[0];
}

// A large store is written off the frame: here the write would block on a FIFO standing where
// its temporary file goes, and the frame still ends at once.
// A frame hands its write to the background writer, whatever the store's size: with the
// temporary file a pipe nobody reads yet, the frame still ends.
TEST(Settings, NoFrameWaitsForTheDisk) {
    for (int values : {1, 10}) {
        SCOPED_TRACE(values);
        TempDir dir;
        std::string path = dir.file("settings.txt");
        SettingsStore store(path);
        for (int i = 0; i < values; ++i)
            store.setString("slot" + std::to_string(i), std::string(wisp::kMaxSettingsValueBytes, 'v'));
        std::string temp = path + ".tmp-" + std::to_string(getpid());
        ASSERT_EQ(mkfifo(temp.c_str(), 0600), 0);
        std::atomic<bool> frameEnded{false}, rescued{false};
        std::thread watchdog([&] {
            for (int i = 0; i < 100 && !frameEnded; ++i) usleep(50000);
            rescued = !frameEnded;
            // Drain the FIFO so the writer, wherever it runs, gets past it.
            int fd = open(temp.c_str(), O_RDONLY);
            char buffer[65536];
            while (fd >= 0 && read(fd, buffer, sizeof buffer) > 0) {
            }
            if (fd >= 0) close(fd);
        });
        wisp::LogCapture log;
        store.endFrame();
        frameEnded = true;
        watchdog.join();
        EXPECT_FALSE(rescued) << "the frame waited for the disk";
        fs::remove(temp);
        store.flush();
        EXPECT_TRUE(store.flush()) << "flush writes it, and waits for it";
        EXPECT_EQ(SettingsStore(path).getString("slot" + std::to_string(values - 1)).size(),
                  wisp::kMaxSettingsValueBytes);
    }
}

// A folder or a pipe named as the settings file is nobody's save: it stays where it is, with
// what it holds, and the run says so once and saves nothing.
TEST(Settings, WhatIsNotARegularFileIsLeftAlone) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    } cases[] = {
        {"a folder",
         [](const std::string& path) {
             fs::create_directories(path);
             std::ofstream(path + "/keep.txt") << "mine";
         }},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string path = dir.file("settings.txt");
        c.make(path);
        auto type = fs::symlink_status(path).type();
        wisp::LogCapture log;
        {
            SettingsStore store(path);
            EXPECT_FALSE(store.getBool("MuteSound")) << c.what;
            EXPECT_TRUE(store.readOnly()) << c.what;
            store.setBool("MuteSound", true);
            EXPECT_FALSE(store.flush()) << c.what << ": reported as saved";
        }
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.contains("is not a regular file")) << log.lines()[0];
        EXPECT_EQ(fs::symlink_status(path).type(), type) << c.what << ": replaced or moved";
        EXPECT_TRUE(damagedCopies(dir.path()).empty()) << c.what;
        if (type == fs::file_type::directory) {
            EXPECT_EQ(*wisp::readFile(path + "/keep.txt"), "mine");
        }
    }
}

// The main file gone after a good save: the previous generation is played on and written back
// as the main file, and stays the previous generation meanwhile.
TEST(Settings, AMissingMainFileFallsBackToThePreviousGeneration) {
    TempDir dir;
    std::string path = dir.file("settings.txt");
    {
        SettingsStore store(path);
        store.setInt("CurrentScene", 1);
        ASSERT_TRUE(store.flush());
        store.setInt("CurrentScene", 2);
        ASSERT_TRUE(store.flush());
    }
    fs::remove(path);
    wisp::LogCapture log;
    {
        SettingsStore store(path);
        EXPECT_EQ(store.getInt("CurrentScene"), 1);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("is missing; went back to the previous save")) << log.lines()[0];
        store.setInt("Stars", 3);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(SettingsStore(path).getInt("CurrentScene"), 1);
    EXPECT_EQ(SettingsStore(path).getInt("Stars"), 3);
    EXPECT_EQ(SettingsStore(SettingsStore::previousPath(path)).getInt("CurrentScene"), 1)
        << "the previous generation was thrown away";
    EXPECT_FALSE(SettingsStore(SettingsStore::previousPath(path)).hasKey("Stars"));
}

// A save reached through a link (absolute, relative, a chain, one whose target is not yet made)
// is written through to the target; the link stays a link and the generations sit by the target.
TEST(Settings, ALinkedSaveIsWrittenThrough) {
    struct Case {
        const char* what;
        const char* target;                                      // from the save folder
        std::vector<std::pair<const char*, const char*>> links;  // link name -> what it points to
    } cases[] = {
        {"an absolute link", "real/settings.txt", {{"settings.txt", "@real/settings.txt"}}},
        {"a relative link", "real/settings.txt", {{"settings.txt", "real/settings.txt"}}},
        {"a chain", "real/settings.txt", {{"settings.txt", "mid.txt"}, {"mid.txt", "real/settings.txt"}}},
    };
    for (const Case& c : cases) {
        for (bool targetExists : {true, false}) {
            TempDir dir;
            fs::create_directories(dir.file("real"));
            std::string target = dir.file(c.target);
            if (targetExists) dir.write(c.target, "wobbet-settings 1\ni\tCurrentScene\t4\nend\n");
            for (const auto& [name, to] : c.links) {
                std::string pointsTo = to[0] == '@' ? dir.file(to + 1) : to;
                fs::create_symlink(pointsTo, dir.file(name));
            }
            std::string link = dir.file("settings.txt");
            for (int round = 0; round < 2; ++round) {
                SettingsStore store(link);
                EXPECT_EQ(store.getInt("CurrentScene"), targetExists || round ? 4 : 0) << c.what;
                store.setInt("CurrentScene", 4);
                store.setInt("Round", round);
                ASSERT_TRUE(store.flush()) << c.what;
            }
            EXPECT_TRUE(fs::is_symlink(link)) << c.what << ": the link was replaced by a file";
            EXPECT_EQ(SettingsStore(target).getInt("Round"), 1) << c.what;
            EXPECT_EQ(SettingsStore(SettingsStore::previousPath(target)).getInt("Round"), 0) << c.what;
            EXPECT_FALSE(fs::exists(fs::symlink_status(SettingsStore::previousPath(link)))) << c.what;
        }
    }
}

// A save replaced by a write keeps its mode: one the player made read-only does not become 0600.
TEST(Settings, ASaveKeepsItsModeOverWrites) {
    for (mode_t mode : {mode_t(0444), mode_t(0640), mode_t(0600)}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        std::string path = dir.write("settings.txt", "wobbet-settings 1\ni\tCurrentScene\t3\nend\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        SettingsStore store(path);
        store.setInt("CurrentScene", 4);
        ASSERT_TRUE(store.flush());
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(SettingsStore(path).getInt("CurrentScene"), 4);
    }
}

// The type "f" has no getter in these tests, but its line must come through a rewrite unchanged.
// The setInt is what makes the store write the file at all; without it the check would read the
// untouched original.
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
    EXPECT_TRUE(store.pending());
    EXPECT_FALSE(store.endFrame());
    EXPECT_FALSE(store.flush()) << "the frame's retry failed as well";
    EXPECT_EQ(log.count("Settings not saved"), 1);
    fs::remove(dir.file("blocker"));
    store.endFrame();
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(log.count("Settings saved to"), 1);
    EXPECT_EQ(SettingsStore(dir.file("blocker/settings.txt")).getInt("CurrentScene"), 4);
}

// Sets or unsets one environment variable for a scope and puts the former state back at its end. A
// null value unsets the variable, while an empty string sets it to empty; the path test relies on
// that difference.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copies the old value, since the pointer from getenv may stop being valid once setenv
        // changes the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Not copied, so the name must outlive the object; the callers pass string literals.
    const char* name_;
    // Empty when the variable was not set before, so the destructor removes it instead of leaving
    // it set to an empty string.
    std::optional<std::string> old_;
};

// The order is WOBBET_SETTINGS as a complete path, then XDG_DATA_HOME, then HOME with
// .local/share. In the last row an empty WOBBET_SETTINGS counts as unset and the relative XDG path
// is skipped, so HOME decides.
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
            // A value counts as committed once the write that holds it is on disk.
            std::map<std::uint64_t, int> handed;
            for (int i = store.getInt("counter") + 1;; ++i) {
                store.setInt("counter", i);
                store.setInt("k" + std::to_string(i % 7), i);
                store.setString("text", "value " + std::to_string(i) + "\nline two");
                store.setBool("odd", i % 2 == 1);
                if (!store.endFrame()) _exit(3);
                handed[store.handedWrite()] = i;
                std::uint64_t saved = store.savedWrite();
                int committed = 0;
                while (!handed.empty() && handed.begin()->first <= saved) {
                    committed = handed.begin()->second;
                    handed.erase(handed.begin());
                }
                if (committed && write(fds[1], &committed, sizeof committed) != sizeof committed) _exit(4);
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

// Two copies of the game on one save: the second plays on what the file holds and saves
// nothing, so neither erases the other's wins; once the first is gone the save is free again.
// Stores of one process share the file.
TEST(Settings, OnlyOneCopyOfTheGameSavesToAFile) {
    TempDir dir;
    std::string path = dir.file("settings.txt");
    // Each check the other copy fails sets one bit of its exit status.
    auto otherCopy = [&](bool expectBusy) {
        pid_t pid = fork();
        if (pid == 0) {
            wisp::setLogToStderr(false);
            int failed = 0;
            wisp::LogCapture log;
            {
                SettingsStore store(path);
                if (store.getInt("Won") != 1) failed |= 1;
                store.setInt("Won", 2);
                if (store.flush() == expectBusy) failed |= 2;
                if (store.readOnly() != expectBusy) failed |= 4;
            }
            if (log.contains("in use by another copy of the game") != expectBusy) failed |= 8;
            _exit(failed);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    };
    {
        SettingsStore first(path);
        first.setInt("Won", 1);
        ASSERT_TRUE(first.flush());
        SettingsStore sameProcess(path);
        EXPECT_FALSE(sameProcess.readOnly());
        EXPECT_EQ(sameProcess.getInt("Won"), 1);
        EXPECT_EQ(otherCopy(true), 0) << "a second copy saved over the first";
        first.setInt("Won", 1);
        EXPECT_TRUE(first.flush());
        EXPECT_EQ(SettingsStore(path).getInt("Won"), 1);
    }
    EXPECT_EQ(otherCopy(false), 0) << "the save stayed locked after the first copy ended";
    EXPECT_EQ(SettingsStore(path).getInt("Won"), 2);
}
