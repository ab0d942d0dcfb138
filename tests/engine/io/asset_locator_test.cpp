/*
 * Checks how a game's asset names become file paths under one root folder, working on real files
 * in a temporary folder. The fixture points a locator at a small asset tree, and the tests then
 * ask it for names that exist, are missing or lead outside. Other tests cover where the root comes
 * from: the command line, the environment, or folders found from the program's own. An overlay
 * folder inside the root is tried before the base files, under the same rule against leaving the
 * root. Captured log lines are part of the contract, since a refusal or a miss must be reported.
 */
#include "io/asset_locator.h"

#include "base/log.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using wisp::AssetLocator;

namespace {

// GoogleTest builds a new fixture for each test, so links, overlays and roots set in one test
// never reach another.
class LocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("assets/Media/sfx/pop.wav", "RIFF");
        // Sits beside the root, so "../outside.txt" names a file that exists and its refusal can't
        // be mistaken for a plain miss.
        dir.write("outside.txt", "secret");
        locator.setRoot(dir.file("assets"));
    }
    TempDir dir;
    AssetLocator locator;
};

TEST_F(LocatorTest, FindsNamesInsideTheRoot) {
    auto path = locator.resolve("Media/sfx/pop.wav");
    ASSERT_TRUE(path);
    EXPECT_EQ(*wisp::readFile(*path), "RIFF");
}

TEST_F(LocatorTest, RefusesNamesThatEscape) {
    // The name "link.txt" looks harmless; only following the link shows that it leaves the root.
    std::filesystem::create_symlink(dir.file("outside.txt"), dir.file("assets/link.txt"));
    for (const char* name : {"../outside.txt", "Media/../../outside.txt", "/etc/passwd", "", "link.txt"}) {
        // A fresh capture per name, so one name's "refused" line can't satisfy the check for the
        // next.
        wisp::LogCapture log;
        EXPECT_FALSE(locator.resolve(name)) << name;
        EXPECT_TRUE(log.contains("refused")) << name;
    }
}

TEST_F(LocatorTest, MissingFileLogsOneLineNamingIt) {
    wisp::LogCapture log;
    EXPECT_FALSE(locator.resolve("Media/sfx/none.wav"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Media/sfx/none.wav"));
    EXPECT_FALSE(locator.exists("Media/sfx/none.wav"));
}

TEST_F(LocatorTest, CommandLineOptionSetsTheRoot) {
    std::string other = dir.file("other");
    dir.write("other/a.txt", "a");
    std::string option = "--assets=" + other;
    const char* argv[] = {"game", "--fullscreen", option.c_str()};
    locator.configureFromArgs(3, argv);
    EXPECT_EQ(locator.root(), other);
    const char* argv2[] = {"game", "--assets", "/tmp/x"};
    locator.configureFromArgs(3, argv2);
    EXPECT_EQ(locator.root(), "/tmp/x");
}

// Where the game looks when no --assets is given: an installed program finds its assets from its
// own folder, so a moved prefix still works, and the build tree comes last.
TEST(DefaultRoot, PrefersTheEnvironmentThenBesideThenTheInstalledFolder) {
    // An empty value here would make the "installed" case expect "", which the loop reads as the
    // build tree's folder.
    ASSERT_FALSE(AssetLocator::installedAssetDir().empty());
    TempDir dir;
    const std::string installed = std::string(AssetLocator::installedAssetDir());
    struct Case {
        const char* what;
        std::vector<std::string> folders;  // made under the temporary folder
        const char* env;                   // WOBBET_ASSETS, or null
        std::string expect;                // relative to prefix/games, "" for the build tree's
    } cases[] = {
        {"installed", {"prefix/games", "prefix/games/" + installed}, nullptr, installed},
        {"beside wins", {"prefix/games/assets", "prefix/games/" + installed}, nullptr, "assets"},
        {"environment wins", {"prefix/games/assets"}, "/elsewhere", "/elsewhere"},
        {"nothing installed", {"prefix/games"}, nullptr, ""},
    };
    // The text is copied because setenv may invalidate getenv's pointer; after that, saved only
    // tells unset from set but empty.
    const char* saved = std::getenv("WOBBET_ASSETS");
    const std::string savedValue = saved ? saved : "";
    for (const Case& c : cases) {
        // The cases share one temporary folder: an assets folder left by "beside wins" would
        // otherwise still be found in "nothing installed".
        std::filesystem::remove_all(dir.file("prefix"));
        for (const auto& f : c.folders) std::filesystem::create_directories(dir.file(f));
        if (c.env)
            setenv("WOBBET_ASSETS", c.env, 1);
        else
            unsetenv("WOBBET_ASSETS");
        const std::filesystem::path exeDir = dir.file("prefix/games");
        std::string got = AssetLocator::defaultRoot(exeDir.string());
        // An absolute expectation stands as it is; a relative one is joined to the program's
        // folder and normalised, so "assets" becomes prefix/games/assets.
        std::string want = c.expect.empty() || c.expect.front() == '/'
                               ? c.expect
                               : (exeDir / c.expect).lexically_normal().string();
        // The build tree's path isn't known here, so it is enough that the result lies outside the
        // temporary folder.
        if (c.expect.empty())
            EXPECT_EQ(got.find(dir.path()), std::string::npos) << c.what << ": " << got;
        else
            EXPECT_EQ(got, want) << c.what;
    }
    if (saved)
        setenv("WOBBET_ASSETS", savedValue.c_str(), 1);
    else
        unsetenv("WOBBET_ASSETS");
}

struct OverlayCase {
    const char* name;
    const char* expectedContents;  // nullptr: not found
};

// WithParamInterface adds only the parameter; LocatorTest already brings the Test base, which
// TestWithParam would bring in twice.
class OverlayTest : public LocatorTest, public ::testing::WithParamInterface<OverlayCase> {
protected:
    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so without this call the locator would
        // have no root.
        LocatorTest::SetUp();
        dir.write("assets/Images/card.png", "base");
        dir.write("assets/Images/only_base.png", "base only");
        dir.write("assets/lang/kr/Images/card.png", "korean");
        dir.write("assets/lang/kr/Images/only_overlay.png", "overlay only");
        locator.setOverlayFolder("lang/kr/");
    }
};

TEST_P(OverlayTest, TriesTheOverlayFirstAndFallsBackToTheBaseFile) {
    const OverlayCase& c = GetParam();
    wisp::LogCapture log;
    auto path = locator.resolve(c.name);
    if (!c.expectedContents) {
        EXPECT_FALSE(path);
        // One line, naming the file the game asked for, not the overlay's copy.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.name));
        return;
    }
    ASSERT_TRUE(path);
    EXPECT_EQ(*wisp::readFile(*path), c.expectedContents);
    // Falling back to the base file is normal, so the overlay's miss must not be logged.
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, OverlayTest,
                         ::testing::Values(OverlayCase{"Images/card.png", "korean"},
                                           OverlayCase{"Images/only_base.png", "base only"},
                                           OverlayCase{"Images/only_overlay.png", "overlay only"},
                                           OverlayCase{"Images/none.png", nullptr}));

TEST_F(LocatorTest, OverlayCannotBeUsedToLeaveTheRoot) {
    dir.write("assets/lang/kr/x.txt", "x");
    {
        wisp::LogCapture log;
        locator.setOverlayFolder("../");
        EXPECT_TRUE(log.contains("refused"));
        EXPECT_EQ(locator.overlayFolder(), "");
    }
    locator.setOverlayFolder("lang/kr");
    // A link in the overlay that points outside is no stand-in.
    std::filesystem::create_symlink(dir.file("outside.txt"), dir.file("assets/lang/kr/secret.txt"));
    EXPECT_FALSE(locator.find("secret.txt"));
    // Shows that the overlay is in force, so the refusal above comes from the link.
    EXPECT_TRUE(locator.resolve("x.txt"));
    // An empty name turns the overlay off, and x.txt exists only there.
    locator.setOverlayFolder("");
    EXPECT_FALSE(locator.exists("x.txt"));
}

TEST(SiblingName, JoinsAgainstTheFolderOfTheBase) {
    EXPECT_EQ(wisp::siblingName("Maps/level1.tmx", "tiles/ground.tsx"), "Maps/tiles/ground.tsx");
    EXPECT_EQ(wisp::siblingName("Maps/tiles/ground.tsx", "../Images/ground.png"), "Maps/Images/ground.png");
    EXPECT_EQ(wisp::siblingName("level1.tmx", "ground.png"), "ground.png");
    // The join keeps a ".." that climbs above the top folder, leaving isSafeName to reject the
    // result.
    EXPECT_FALSE(AssetLocator::isSafeName(wisp::siblingName("level1.tmx", "../ground.png")));
}

}  // namespace
