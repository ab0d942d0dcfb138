/*
 * Checks JSON output at two levels: the writer is called in-process, and the two command-line
 * programs are run as a user would run them. The program tests go through one helper that starts a
 * shell command and hands back its exit status and text. They then search that text for fragments,
 * so they depend on key order and spacing as well as on values. The program paths and data
 * directories are macros that must be defined when this is compiled.
 */
#include "json_writer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <limits>
#include <string>

namespace {

struct ToolRun {
    int status;
    std::string output;
};

// Error output is merged into the captured text, so messages can be checked too. The status stays
// -1 when the command could not be started or did not exit normally, which no expected exit code
// matches.
ToolRun run(const std::string& command) {
    ToolRun r{-1, {}};
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string kMaps = WOBBET_MAP_DATA;
const std::string kSheets = WOBBET_SHEET_DATA;

// Bytes that are not valid UTF-8 are replaced one for one by U+FFFD: the three bytes of the
// surrogate give three replacements, while valid multi-byte text passes unchanged.
TEST(JsonWriter, EscapesEveryString) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "\"plain\""},
        {"quote\" back\\", "\"quote\\\" back\\\\\""},
        {"line\nfeed\ttab\r", "\"line\\nfeed\\ttab\\r\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
        {"日本 ü", "\"日本 ü\""},
        {"bad \xff byte \xc3", "\"bad \xef\xbf\xbd byte \xef\xbf\xbd\""},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // a UTF-16 surrogate is not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(mapinfo::JsonWriter::quoted(c.in), c.out) << c.in;
}

// The empty object comes after a value in the array, so it needs a comma before it and none
// inside.
TEST(JsonWriter, PlacesCommasAndWritesNullForNonFinite) {
    mapinfo::JsonWriter json;
    json.beginObject();
    json.key("a"), json.value(1);
    json.key("b");
    json.beginArray();
    json.value(0.5), json.value(std::numeric_limits<double>::infinity()), json.value(true);
    json.beginObject();
    json.endObject();
    json.endArray();
    json.endObject();
    EXPECT_EQ(json.text(), R"({"a":1,"b":[0.5,null,true,{}]})");
}

TEST(Tools, TmxinfoPrintsLayersAndObjectsInGameCoordinates) {
    ToolRun r = run(std::string(TMXINFO) + " " + kMaps + "/level_zstd.tmx");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(R"("name":"hero","type":"","x":64,"y":31,"width":65,"height":65)"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(R"("note":"two\nlines")"), std::string::npos);
    EXPECT_NE(r.output.find("2147483661"), std::string::npos);  // 13 flipped horizontally keeps its bit
}

// An alias is written with its own name, the frame it stands for and the full geometry, so a
// reader need not look up the target.
TEST(Tools, SheetinfoListsAliasesAsFrames) {
    ToolRun r = run(std::string(SHEETINFO) + " " + kSheets + "/hero_format3.plist");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(R"("texture":"hero.png","textureSize":{"width":1024,"height":512})"),
              std::string::npos);
    EXPECT_NE(r.output.find(R"({"name":"hero_idle_00001.png","aliasOf":"hero_walk_00001.png",)"
                            R"("rect":{"x":1,"y":1,"width":120,"height":249},"rotated":true,)"
                            R"("offset":{"x":-3.5,"y":2},"sourceSize":{"width":131,"height":271}})"),
              std::string::npos)
        << r.output;
}

TEST(Tools, BadFilesExitNonZeroWithOneLine) {
    struct Case {
        std::string command, message;
    } cases[] = {
        {std::string(TMXINFO) + " " + kMaps + "/infinite.tmx", "infinite maps are not supported"},
        {std::string(TMXINFO) + " /nonexistent.tmx", "cannot open /nonexistent.tmx"},
        {std::string(SHEETINFO) + " " + kMaps + "/groups.tmx", "no <plist><dict>"},
        {std::string(SHEETINFO) + " /nonexistent.plist", "cannot open"},
    };
    for (const Case& c : cases) {
        ToolRun r = run(c.command);
        EXPECT_EQ(r.status, 1) << c.command;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // The first newline must be the last character. Empty output would also pass, as npos
        // equals 0 - 1, but the message check above rejects it.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
    }
    // Running without arguments has its own status, distinct from the 1 for an unreadable file.
    EXPECT_EQ(run(TMXINFO).status, 2);
}

}  // namespace
