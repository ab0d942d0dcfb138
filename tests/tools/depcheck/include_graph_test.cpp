/*
 * Checks the include rules of a source tree by running depcheck::checkTree on small made-up trees
 * and then on the project's own. A made-up tree is a list of paths and texts, which checkFiles
 * writes to a fresh folder and turns into a report. The table-driven test compares that report's
 * problems with the expected ones by count, order and opening words. Two further tests look at the
 * wording of a cycle problem and hold the real sources to the same rules.
 */
#include "include_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "temp_dir.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // path, text

// An empty `expected` means the tree must give no problem at all.
struct TreeCase {
    const char* name;
    Files files;
    std::vector<std::string> expected;  // each must start one problem, in order
};

// Every library folder gets its CMakeLists.txt, as in the real tree.
depcheck::Report checkFiles(const Files& files) {
    // The folder is removed when this returns, so callers have just the report to look at, not the
    // files.
    TempDir dir;
    for (const auto& [path, text] : files) {
        dir.write(path, text);
        // Cutting at the last slash gives the file's own folder, so each path needs a folder in
        // it: "game/a/a.h" puts the list in "game/a". Files that share a folder rewrite the same
        // empty list, which is harmless.
        dir.write(path.substr(0, path.rfind('/')) + "/CMakeLists.txt", "");
    }
    return depcheck::checkTree(dir.path());
}

class TreeRules : public ::testing::TestWithParam<TreeCase> {};

TEST_P(TreeRules, ReportsExactlyTheBrokenRules) {
    const TreeCase& c = GetParam();
    const depcheck::Report report = checkFiles(c.files);
    // Stops the test on a different count, so the loop below can't index past either list.
    ASSERT_EQ(report.problems.size(), c.expected.size()) << ::testing::PrintToString(report.problems);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test
    // that leaves the rest of the message open.
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(report.problems[i].rfind(c.expected[i], 0), 0u) << report.problems[i];
}

INSTANTIATE_TEST_SUITE_P(
    Trees, TreeRules,
    ::testing::Values(
        TreeCase{"OneWayLayers",
                 {{"engine/core/node.h", "#pragma once\n"},
                  {"engine/render/sprite.h", "#include \"core/node.h\"\n"},
                  {"game/objects/ball.cpp",
                   "#include \"render/sprite.h\"\n#include \"ball.h\"\n#include <vector>\n"},
                  {"game/objects/ball.h", "#include \"core/node.h\"\n"},
                  {"hosts/desktop/main.cpp", "#include \"objects/ball.h\"\n"}},
                 {}},
        TreeCase{"TwoLibrariesIncludingEachOther",
                 {{"game/library/helper.h", "#include \"objects/records.h\"\n"},
                  {"game/objects/records.h", "#pragma once\n"},
                  {"game/objects/actor.cpp", "#include \"library/helper.h\"\n"}},
                 {"include cycle between game/library game/objects"}},
        TreeCase{"CycleThroughThreeLibraries",
                 {{"game/a/a.h", "#include \"b/b.h\"\n"},
                  {"game/b/b.h", "#include \"c/c.h\"\n"},
                  {"game/c/c.h", "  #  include \"a/a.h\"\n"}},
                 {"include cycle between game/a game/b game/c"}},
        TreeCase{"NestedLibraryIsItsOwn",
                 {{"game/scenes/base.h", "#pragma once\n"},
                  {"game/scenes/level/area.h", "#include \"scenes/base.h\"\n"},
                  {"game/scenes/menu.cpp", "#include \"scenes/level/area.h\"\n"}},
                 {"include cycle between game/scenes game/scenes/level"}},
        TreeCase{
            "EngineIncludingGame",
            {{"engine/core/director.cpp", "#include \"progress/keys.h\"\n"}, {"game/progress/keys.h", ""}},
            {"engine includes game: engine/core/director.cpp:1"}},
        TreeCase{"GameIncludingHosts",
                 {{"game/app/app.cpp", "\n#include \"desktop/desktop_host.h\"\n"},
                  {"hosts/desktop/desktop_host.h", ""}},
                 {"game includes hosts: game/app/app.cpp:2"}},
        TreeCase{"SdlOutsideTheBackend",
                 {{"engine/backend/sdl_device.cpp", "#include <SDL.h>\n#include <SDL2/SDL_image.h>\n"},
                  {"engine/render/texture.cpp", "#include <SDL.h>\n"},
                  {"game/scenes/menu.cpp", "#include \"SDL2/SDL_mixer.h\"\n"}},
                 {"SDL outside engine/backend: engine/render/texture.cpp:1",
                  "SDL outside engine/backend: game/scenes/menu.cpp:1"}},
        TreeCase{"UnknownHeadersAreNotArrows",
                 {{"game/objects/ball.cpp", "#include \"generated/table.h\"\n#include <box2d/box2d.h>\n"}},
                 {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(TreeRules, CycleNamesTheIncludesThatCloseIt) {
    const depcheck::Report report =
        checkFiles({{"game/library/helper.h", "#include \"objects/records.h\"\n"},
                    {"game/objects/records.h", ""},
                    {"game/objects/actor.cpp", "#include \"library/helper.h\"\n"}});
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("game/library/helper.h includes objects/records.h"), std::string::npos);
    EXPECT_NE(report.problems[0].find("game/objects/actor.cpp includes library/helper.h"), std::string::npos);
}

// An empty report would also have no problems, so the edges are checked first to show that
// includes were really read.
TEST(TreeRules, SourceTreeKeepsEveryRule) {
    const depcheck::Report report = depcheck::checkTree(WOBBET_SOURCE_ROOT);
    EXPECT_FALSE(report.edges.empty()) << "no include was read: wrong root?";
    for (const std::string& problem : report.problems) ADD_FAILURE() << problem;
}

}  // namespace
