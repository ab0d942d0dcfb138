// Gesture scripts as a level designer writes them, and the faults the reader
// refuses with their line.
#include "playback/gesture_script.h"
#include "playback/session.h"

#include <gtest/gtest.h>

#include <map>

using namespace playback;
using Kind = ScriptCommand::Kind;
using Condition = ScriptCommand::Condition;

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
                           "host video-finished\n",
                           &s, &error))
        << error.text();
    EXPECT_EQ(s.header.start, "level 3");
    EXPECT_EQ(s.header.expect, (std::vector<std::string>{"outcome=won", "stars=3"}));
    EXPECT_EQ(s.header.settings.at("MuteSound").text, "1");
    EXPECT_FLOAT_EQ(s.limit, 90);
    ASSERT_EQ(s.commands.size(), 12u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_FALSE(c[0].screen);
    EXPECT_FLOAT_EQ(c[0].point.x, 310.5f);
    EXPECT_EQ(c[0].line, 7);
    EXPECT_EQ(c[0].text, "tap 310.5 140");
    EXPECT_TRUE(c[1].screen);
    EXPECT_EQ(c[2].kind, Kind::Pull);
    EXPECT_FLOAT_EQ(c[2].point.x, -60);
    EXPECT_TRUE(c[3].screen);
    EXPECT_EQ(c[4].kind, Kind::Pinch);
    EXPECT_TRUE(c[4].centred);
    EXPECT_FLOAT_EQ(c[4].amount, -50);
    EXPECT_FALSE(c[5].centred);
    EXPECT_FLOAT_EQ(c[5].point.y, 200);
    EXPECT_EQ(c[6].kind, Kind::TwoFingerTap);
    EXPECT_EQ(c[7].kind, Kind::Wait);
    EXPECT_FLOAT_EQ(c[7].amount, 1.5f);
    EXPECT_EQ(c[8].condition, Condition::Near);
    EXPECT_FLOAT_EQ(c[8].amount, 12);
    EXPECT_FLOAT_EQ(c[8].limit, 20);
    EXPECT_EQ(c[9].condition, Condition::Screen);
    EXPECT_EQ(c[9].name, "map-1");
    EXPECT_EQ(c[10].kind, Kind::Back);
    EXPECT_EQ(c[11].name, "video-finished");
}

TEST(GestureScript, ASettingsValueIsTheWordAfterItsKeyWhateverTheLineAroundItHolds) {
    struct Case {
        const char* line;
        const char* value;
    };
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
        ASSERT_EQ(s.header.settings.size(), 1u) << c.line;
        EXPECT_EQ(s.header.settings.begin()->second.text, c.value) << c.line;
    }
}

struct BadScript {
    const char* text;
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

namespace {

// Played scripts by name, as a folder holds them.
ScriptReader readerOf(std::map<std::string, std::string> files) {
    return [files = std::move(files)](const std::string& name, std::string* text, std::string* why) {
        auto it = files.find(name);
        if (it == files.end()) return *why = "cannot be read", false;
        *text = it->second;
        return true;
    };
}

}  // namespace

TEST(GestureScript, APlayLineReadsItsScriptWithTheFileAndNamesTheFaultInIt) {
    const ScriptReader reader = readerOf({
        {"ok.script",
         "wobbet-script 1\nstart level 2\nsetting b Seen 1\nexpect outcome=won\nwait until won\n"},
        {"bad.script", "wobbet-script 1\nstart level 2\ntap 1\n"},
        {"journal.script", "wobbet-journal 1\nend 0\n"},
        {"nested.script", "wobbet-script 1\nplay ok.script\n"},
        {"far.script", "wobbet-script 1\nstart level 99\n"},
    });
    GestureScript s;
    wisp::JournalError error;
    ASSERT_TRUE(parseGestureScript("wobbet-script 1\nwait 1\nplay ok.script\n", &s, &error, reader))
        << error.text();
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[1].kind, Kind::Play);
    ASSERT_TRUE(s.commands[1].played);
    const GestureScript& played = *s.commands[1].played;
    EXPECT_EQ(played.name, "ok.script");
    EXPECT_EQ(played.header.start, "level 2");
    EXPECT_EQ(played.header.settings.at("Seen").text, "1");
    EXPECT_EQ(played.commands.size(), 1u);
    EXPECT_EQ(startScreenName(played.header.start), "level-2");

    const char* faults[][2] = {
        {"play missing.script", "play missing.script: cannot be read"},
        {"play bad.script", "play bad.script: line 3: tap needs a point"},
        {"play journal.script", "play journal.script: not a gesture script"},
        {"play nested.script",
         "play nested.script: line 2: play needs a script read from a file, and a played"},
        {"play far.script", "play far.script: level takes a level from 1 to 51"},
        {"play", "play needs a script file"},
        {"play ok.script now", "play needs a script file"},
    };
    for (const auto& [line, message] : faults) {
        std::string text = std::string("wobbet-script 1\n") + line + "\n";
        EXPECT_FALSE(parseGestureScript(text, &s, &error, reader)) << line;
        EXPECT_EQ(error.line, 2) << line;
        EXPECT_EQ(error.message.rfind(message, 0), 0u) << line << " -> " << error.message;
    }
    // Text with no folder behind it has nothing to play.
    EXPECT_FALSE(parseGestureScript("wobbet-script 1\nplay ok.script\n", &s, &error));
    EXPECT_NE(error.message.find("play needs a script read from a file"), std::string::npos) << error.message;
}
