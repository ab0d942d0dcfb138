// Gesture scripts as a level designer writes them, and the faults the reader
// refuses with their line.
#include "playback/gesture_script.h"
#include "playback/session.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace playback;
using Kind = ScriptCommand::Kind;
using Condition = ScriptCommand::Condition;

// Header lines and the limit fill `header` and `limit`, and only gestures, waits and keys become
// entries in `commands`. The checks below therefore index commands from the first tap.
TEST(GestureScript, ReadsEveryCommand) {
    GestureScript s;
    wisp::JournalError error;
    ASSERT_TRUE(
        parseGestureScript("wobbet-script 1\n"
                           "# a solution\n"
                           "start level 3\n"
                           "expect outcome=won stars=3\n"
                           "setting b MuteSound 1\n"
                           "limit 90\n"
                           "tap 310.5 140   # walk\n"
                           "tap screen 20 300\n"
                           "pull -60 10\n"
                           "pull screen 0 -30\n"
                           "pinch -50\n"
                           "pinch 40 at 100 200\n"
                           "twotap\n"
                           "wait 1.5\n"
                           "wait until near 300 180 12 max 20\n"
                           "wait until screen map-1\n"
                           "back\n"
                           "host video-finished\n"
                           "pause\n",
                           &s, &error))
        << error.text();
    EXPECT_EQ(s.header.start, "level 3");
    EXPECT_EQ(s.header.expect, (std::vector<std::string>{"outcome=won", "stars=3"}));
    EXPECT_EQ(s.header.settings.at("MuteSound").text, "1");
    EXPECT_FLOAT_EQ(s.limit, 90);
    // The script has 19 lines; less the opening line, the comment line and the start, expect,
    // setting and limit lines, 13 remain. This is an ASSERT because the checks below index up to
    // 12 and would read past the end of a shorter list.
    ASSERT_EQ(s.commands.size(), 13u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_FALSE(c[0].screen);
    EXPECT_FLOAT_EQ(c[0].point.x, 310.5f);
    EXPECT_EQ(c[0].line, 7);
    // The kept text stops before the trailing comment and the blanks in front of it.
    EXPECT_EQ(c[0].text, "tap 310.5 140");
    EXPECT_TRUE(c[1].screen);
    EXPECT_EQ(c[2].kind, Kind::Pull);
    EXPECT_FLOAT_EQ(c[2].point.x, -60);
    EXPECT_TRUE(c[3].screen);
    EXPECT_EQ(c[4].kind, Kind::Pinch);
    // A pinch without `at` is marked centred and needs no point; with `at 100 200` the flag is off
    // and `point` holds the place.
    EXPECT_TRUE(c[4].centred);
    EXPECT_FLOAT_EQ(c[4].amount, -50);
    EXPECT_FALSE(c[5].centred);
    EXPECT_FLOAT_EQ(c[5].point.y, 200);
    EXPECT_EQ(c[6].kind, Kind::TwoFingerTap);
    EXPECT_EQ(c[7].kind, Kind::Wait);
    EXPECT_FLOAT_EQ(c[7].amount, 1.5f);
    EXPECT_EQ(c[8].condition, Condition::Near);
    // `amount` depends on the command: seconds for a plain wait, spread for a pinch, and here the
    // third number after `near`. The seconds after `max` go to `limit` instead.
    EXPECT_FLOAT_EQ(c[8].amount, 12);
    EXPECT_FLOAT_EQ(c[8].limit, 20);
    EXPECT_EQ(c[9].condition, Condition::Screen);
    EXPECT_EQ(c[9].name, "map-1");
    EXPECT_EQ(c[10].kind, Kind::Back);
    // A host notification is kept in `name`, the same field that holds the screen a wait asks for.
    EXPECT_EQ(c[11].name, "video-finished");
    EXPECT_EQ(c[12].kind, Kind::PauseKey);
}

TEST(GestureScript, ASettingsValueIsTheWordAfterItsKeyWhateverTheLineAroundItHolds) {
    struct Case {
        const char* line;
        const char* value;
    };
    // Blanks separate the words of a line, so a space inside a value is written as backslash and
    // s: `two\swords` reads as "two words". Blanks and tabs around a value are dropped, and a
    // string setting with no value reads as empty.
    const Case cases[] = {
        {"setting b Seen 1              # a comment after blanks", "1"},
        {"setting b Seen 0\t# after a tab", "0"},
        {"setting b Seen    1", "1"},
        {"setting s Name two\\swords   ", "two words"},
        {"setting s Name a#b", "a"},  // a '#' always opens a comment
        {"setting s Name", ""},
        {"setting i Count 12 # twelve", "12"},
    };
    for (const Case& c : cases) {
        GestureScript s;
        wisp::JournalError error;
        ASSERT_TRUE(parseGestureScript(std::string("wobbet-script 1\n") + c.line + "\n", &s, &error))
            << c.line << " -> " << error.text();
        // Must hold before the next line, which dereferences `begin()`.
        ASSERT_EQ(s.header.settings.size(), 1u) << c.line;
        EXPECT_EQ(s.header.settings.begin()->second.text, c.value) << c.line;
    }
}

// `text` is a std::string because two cases are joined at run time from long runs of one letter.
// `message` is only a fragment to be found in the error, while `line` must match exactly, counted
// from 1.
struct BadScript {
    std::string text;
    int line;
    const char* message;
};

TEST(GestureScript, FaultsAreRefusedWithTheirLine) {
    const BadScript cases[] = {
        {"", 1, "empty file"},
        {"wobbet-journal 1\nend 0\n", 1, "not a gesture script"},
        {"wobbet-script 1\ntap 1\n", 2, "tap needs a point"},
        {"wobbet-script 1\ntap level 1 2\n", 2, "tap needs a point"},
        {"wobbet-script 1\npull 1 x\n", 2, "pull needs a vector"},
        {"wobbet-script 1\npinch\n", 2, "pinch needs the spread"},
        {"wobbet-script 1\ntwotap at 1\n", 2, "twotap takes at most"},
        {"wobbet-script 1\nwait\n", 2, "wait needs seconds"},
        {"wobbet-script 1\nwait -1\n", 2, "wait needs seconds"},
        {"wobbet-script 1\nwait until\n", 2, "needs a condition"},
        {"wobbet-script 1\nwait until victory\n", 2, "unknown condition \"victory\""},
        {"wobbet-script 1\nwait until near 1 2\n", 2, "near needs"},
        {"wobbet-script 1\nwait until won soon\n", 2, "only \"max SECONDS\""},
        {"wobbet-script 1\nhost coffee\n", 2, "host needs a notification"},
        {"wobbet-script 1\nlimit 0\n", 2, "limit needs"},
        {"wobbet-script 1\njump 1 2\n", 2, "unknown command \"jump\""},
        {"wobbet-script 1\ntap 1 2\nstart level 2\n", 3, "belongs in the header"},
        {"wobbet-script 1\nsetting b Seen yes\n", 2, "setting b needs 0 or 1"},
        {"wobbet-script 1\nsetting i Count 1.5\n", 2, "setting i needs a whole number"},
        // Found by fuzzing: a raw CR inside an expect token was lost when the script was written back.
        {"wobbet-script 1\nexpect outcome=won\r\r\nwait 1\n", 2, "control byte"},
        {"wobbet-script 1\nstart level 1\nsetting s Big " + std::string(1 << 20, 'x') + "\n", 3,
         "setting value is longer than the 16384 bytes the settings store keeps"},
        {"wobbet-script 1\nsetting b " + std::string(300, 'k') + " 1\n", 2, "setting key is longer"},
        {"wobbet-script 1\ntap stand\n", 2, "tap stand needs a level"},
        {"wobbet-script 1\ntap stand 52\n", 2, "tap stand needs a level"},
        {"wobbet-script 1\ntap stand boss\n", 2, "tap stand needs a level"},
        {"wobbet-script 1\nplay level 3\n", 2, "play needs a solution"},
        {"wobbet-script 1\nplay solution 0\n", 2, "from 1 to 51"},
        {"wobbet-script 1\nplay solution ../z1_01\n", 2, "a solution file's name"},
    };
    for (const BadScript& c : cases) {
        GestureScript s;
        wisp::JournalError error;
        EXPECT_FALSE(parseGestureScript(c.text, &s, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text << " -> " << error.text();
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.text << " -> " << error.text();
    }
}

TEST(ReplayFile, AStartTheProgramCannotOpenIsRefused) {
    ReplayFile file;
    std::string error;
    EXPECT_FALSE(parseReplayText("wobbet-script 1\nstart level 52\n", "x.script", &file, &error));
    EXPECT_EQ(error, "x.script: level takes a level from 1 to 51");
    EXPECT_FALSE(parseReplayText("hello\n", "y", &file, &error));
    EXPECT_NE(error.find("y: line 1: neither an input journal nor a gesture script"), std::string::npos)
        << error;
}

TEST(GestureScript, ReadsTheStageMapAndSolutionSteps) {
    GestureScript s;
    wisp::JournalError error;
    ASSERT_TRUE(
        parseGestureScript("wobbet-script 1\n"
                           "tap stand 41\n"
                           "tap stand entry\n"
                           "tap stand exit\n"
                           "wait until idle max 5\n"
                           "play solution 1\n"
                           "play solution 41\n"
                           "play solution 42\n"
                           "play solution z1_01_trapped\n",
                           &s, &error))
        << error.text();
    ASSERT_EQ(s.commands.size(), 8u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].kind, Kind::TapStand);
    // Stands share one number field: a level stand keeps its level, the entry is 0 and the exit is
    // -1, so neither can clash with levels 1 to 51.
    EXPECT_EQ(c[0].stand, 41);
    EXPECT_EQ(c[1].stand, 0);
    EXPECT_EQ(c[2].stand, -1);
    EXPECT_EQ(c[3].condition, Condition::Idle);
    EXPECT_FLOAT_EQ(c[3].limit, 5);
    EXPECT_EQ(c[4].kind, Kind::Play);
    EXPECT_TRUE(c[4].solution);
    // A solution number counts levels across all stages and becomes a stage and place: 1 gives
    // z1_01, 41 gives z4_11 and 42 starts the next stage as z5_01. A solution given by name is
    // kept as written.
    EXPECT_EQ(c[4].name, "z1_01");
    EXPECT_EQ(c[5].name, "z4_11");  // the boss closes stage 4
    EXPECT_EQ(c[6].name, "z5_01");
    EXPECT_EQ(c[7].name, "z1_01_trapped");
}

// Parsing only notes a play step; `readPlayedScripts` then loads the named file and hangs the
// parsed script on that command.
TEST(GestureScript, APlayStepReadsItsScriptWithTheFileAndKeepsItsHeaderItsOwn) {
    TempDir dir;
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before it is read.
    std::ofstream(dir.path() + "/z1_02.script") << "wobbet-script 1\n"
                                                   "start level 2\n"
                                                   "setting b MuteSound 1\n"
                                                   "expect outcome=won\n"
                                                   "wait until ready\n"
                                                   "tap 10 20\n";
    std::ofstream(dir.path() + "/z1_03.script") << "wobbet-script 1\nplay solution 2\n";
    std::ofstream(dir.path() + "/walk.script") << "wobbet-script 1\ntap 1\n";
    std::ofstream(dir.path() + "/far.script") << "wobbet-script 1\nstart level 99\n";
    GestureScript s;
    wisp::JournalError error;
    ASSERT_TRUE(parseGestureScript("wobbet-script 1\ntap screen 1 1\nplay solution 2\nwait 1\n", &s, &error));
    std::string why;
    // The first folder is for solutions and the second for files beside the playing script. The
    // bogus second path proves solutions are not sought there.
    ASSERT_TRUE(readPlayedScripts(&s, dir.path(), "/nowhere", &why)) << why;
    ASSERT_EQ(s.commands.size(), 3u);
    ASSERT_EQ(s.commands[1].kind, Kind::Play);
    ASSERT_TRUE(s.commands[1].played);
    // Refers into `s`, whose commands are replaced when it is parsed again below, so use it only
    // before then.
    const GestureScript& played = *s.commands[1].played;
    EXPECT_EQ(played.name, "z1_02");  // faults in it name it and its own line
    ASSERT_EQ(played.commands.size(), 2u);
    EXPECT_EQ(played.commands[0].condition, Condition::Ready);
    EXPECT_EQ(played.commands[1].kind, Kind::Tap);
    // Counted in the played file, header lines included, not in the script that plays it.
    EXPECT_EQ(played.commands[1].line, 6);
    EXPECT_EQ(played.header.start, "level 2");
    EXPECT_EQ(played.header.settings.at("MuteSound").text, "1");
    EXPECT_EQ(startScreenName(played.header.start), "level-2");
    EXPECT_TRUE(s.header.settings.empty());  // the solution's header is its own
    EXPECT_EQ(s.commands[2].kind, Kind::Wait);

    // `play FILE` names its file from the playing script's folder.
    ASSERT_TRUE(parseGestureScript("wobbet-script 1\nplay z1_02.script\n", &s, &error));
    ASSERT_TRUE(readPlayedScripts(&s, "/nowhere", dir.path(), &why)) << why;
    EXPECT_FALSE(s.commands[0].solution);
    ASSERT_TRUE(s.commands[0].played);
    // A step given as a file keeps its extension in the name, unlike the solution form, which gave
    // z1_02.
    EXPECT_EQ(s.commands[0].played->name, "z1_02.script");

    // Solution 3 resolves to z1_03, which contains a play line, so nesting stops at one level. The
    // walk and far cases show that a fault inside the played file is passed on with that file's
    // name.
    const char* faults[][2] = {
        {"play solution 3", "plays another script itself"},
        {"play solution 9", "no solution "},
        {"play missing.script", "no script "},
        {"play walk.script", "walk.script: line 2: tap needs a point"},
        {"play far.script", "far.script: level takes a level from 1 to 51"},
    };
    for (const auto& [line, message] : faults) {
        GestureScript t;
        // Parsing succeeds for all of these because no file has been opened yet; the faults appear
        // only in the next call.
        ASSERT_TRUE(parseGestureScript(std::string("wobbet-script 1\n") + line + "\n", &t, &error)) << line;
        EXPECT_FALSE(readPlayedScripts(&t, dir.path(), dir.path(), &why)) << line;
        EXPECT_EQ(why.rfind("line 2: ", 0), 0u) << why;
        EXPECT_NE(why.find(message), std::string::npos) << line << " -> " << why;
    }
}
