// The journal's text: what is written reads back the same, and every kind of
// damage is refused with the line it is on.
#include "replay/input_journal.h"

#include <gtest/gtest.h>

#include <limits>

using namespace wisp;

namespace {

// Builds the journal for the round trip. Its frames run 0, 0, 5, 5, 9, 9, 9, 30, 30, 30, and must
// not go down when events are added: the parser refuses a frame that goes back.
Journal sample() {
    Journal j;
    j.header.start = "level 1";
    j.header.seed = 42;
    j.header.windowSize = Size(1280, 800);
    // Each setting pairs a type letter with its value as text. A 'b' value has to be 0 or 1, or
    // the parser refuses the line.
    j.header.settings["MuteSound"] = {'b', "1"};
    // Written raw, the space and tab would split the key and the newline would cut the line in
    // two, so this entry passes only if the writer escapes them and the parser undoes it.
    j.header.settings["name with space\\and\ttab"] = {'s', "value with\nnewline and \x01 byte"};
    // An empty value has to come back as a present key with an empty string, not as a lost entry.
    j.header.settings["Empty"] = {'s', ""};
    j.header.expect = {"outcome=won", "stars=3"};
    auto touch = [](uint64_t f, InputKind k, std::vector<TouchInput> t) {
        InputEvent e;
        e.frame = f;
        e.kind = k;
        e.touches = std::move(t);
        return e;
    };
    // Floats that have no short decimal form must still come back bit for bit.
    j.events.push_back(touch(0, InputKind::Began, {{0, {0.1f, 1.0f / 3.0f}}}));
    // Hard values for a decimal form: negative zero, a tiny number, 479.99997, which is the float
    // just below 480, and one close to the largest float. Two fingers also share this event, so
    // their order and ids are covered too.
    j.events.push_back(touch(0, InputKind::Moved, {{0, {-0.0f, 1e-7f}}, {1, {479.99997f, 3.4e38f}}}));
    j.events.push_back(touch(5, InputKind::Ended, {{0, {84.18001f, 226.78f}}}));
    j.events.push_back(touch(5, InputKind::Cancelled, {{1, {2, 3}}}));
    InputEvent back;
    back.frame = 9;
    back.kind = InputKind::BackKey;
    j.events.push_back(back);
    // The events from here on are copies of earlier ones, so pause and background stay at frame 9,
    // while host and size take frame 30 from the foreground event.
    InputEvent pause = back;
    pause.kind = InputKind::PauseKey;
    j.events.push_back(pause);
    InputEvent bg = back;
    bg.kind = InputKind::Background;
    j.events.push_back(bg);
    InputEvent fg = back;
    fg.frame = 30;
    fg.kind = InputKind::Foreground;
    j.events.push_back(fg);
    InputEvent host = fg;
    host.kind = InputKind::Host;
    host.name = "video-finished";
    j.events.push_back(host);
    InputEvent size = fg;
    size.kind = InputKind::WindowSize;
    size.size = Size(640, 480);
    j.events.push_back(size);
    // The end may not lie before the last event, which is at frame 30.
    j.endFrame = 31;
    return j;
}

}  // namespace

TEST(InputJournal, ReadsBackExactlyWhatItWrote) {
    Journal j = sample();
    std::string text = formatJournal(j);
    Journal back;
    JournalError error;
    ASSERT_TRUE(parseJournal(text, &back, &error)) << error.text() << "\n" << text;
    EXPECT_EQ(back.header.start, j.header.start);
    EXPECT_EQ(back.header.seed, j.header.seed);
    EXPECT_EQ(back.header.windowSize.width, 1280);
    EXPECT_EQ(back.header.windowSize.height, 800);
    EXPECT_EQ(back.header.settings, j.header.settings);
    EXPECT_EQ(back.header.expect, j.header.expect);
    // Fatal on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(back.events.size(), j.events.size());
    for (size_t i = 0; i < j.events.size(); ++i) {
        EXPECT_TRUE(back.events[i] == j.events[i]) << "event " << i;
        // Float comparison takes -0 and 0 as equal, so the sign needs a check of its own; the
        // second event starts with an x of -0.0f.
        for (size_t t = 0; t < j.events[i].touches.size(); ++t) {
            // Bit for bit: -0 stays -0.
            EXPECT_EQ(std::signbit(back.events[i].touches[t].location.x),
                      std::signbit(j.events[i].touches[t].location.x));
        }
    }
    EXPECT_EQ(back.endFrame, 31u);
    // Writing the parsed journal again must give the same text, which also covers what the field
    // checks above pass over, such as the sign of a y.
    EXPECT_EQ(formatJournal(back), text);
}

// The text mixes both line endings, indents an event and leaves the last line without a newline.
// Its end frame equals the frame of the last event, which is allowed.
TEST(InputJournal, CommentsBlankLinesAndCarriageReturnsAreAccepted) {
    Journal j;
    JournalError error;
    ASSERT_TRUE(parseJournal(
        "wobbet-journal 1\r\n# recorded by hand\r\n\r\n  3 began 0 1 2\r\n4 ended 0 1 2\nend 4", &j, &error))
        << error.text();
    ASSERT_EQ(j.events.size(), 2u);
    EXPECT_EQ(j.events[0].frame, 3u);
    EXPECT_EQ(j.endFrame, 4u);
    EXPECT_TRUE(j.header.start.empty());  // the program's own start
}

struct Damaged {
    const char* what;
    // A std::string rather than a C string, so that a case can hold a NUL byte.
    std::string text;
    // Counted from 1. When the end line is missing, it is the line after the last one: four lines
    // of text give 5.
    int line;
    const char* message;  // a part of the message
};

class DamagedJournal : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedJournal, IsRefusedWithItsLine) {
    const Damaged& d = GetParam();
    Journal j;
    // A marker that no case has as its end frame, so a parser that writes to the target before it
    // fails is noticed.
    j.endFrame = 777;
    JournalError error;
    EXPECT_FALSE(parseJournal(d.text, &j, &error));
    EXPECT_EQ(error.line, d.line) << error.text();
    EXPECT_NE(error.message.find(d.message), std::string::npos) << error.text();
    EXPECT_EQ(j.endFrame, 777u) << "a refused journal leaves the target alone";
    // Holds even where the damaged text itself has control bytes in it.
    EXPECT_EQ(error.text().find('\n'), std::string::npos) << "one line";
}

const std::string kHead = "wobbet-journal 1\nstart level 1\n";

// Each case should break one rule only, since the parser stops at the first error and the test
// expects that line and message. The binary case passes its length, 17 bytes of header line plus 6
// of garbage, because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Journals, DamagedJournal,
    ::testing::Values(
        Damaged{"empty", "", 1, "empty file"},
        Damaged{"not a journal", "hello\n1 began 0 1 1\nend 1\n", 1, "not an input journal"},
        Damaged{"newer version", "wobbet-journal 2\nend 0\n", 1, "version \"2\" is not known"},
        Damaged{"binary garbage", std::string("wobbet-journal 1\n\x7f\x45LF\0\x01", 23), 2, "NUL byte"},
        // Found by fuzzing: a raw CR in a token lost one CR on every write and read.
        Damaged{"control byte", kHead + "expect outcome=won\r\r\nend 0\n", 3, "control byte"},
        Damaged{"garbage line", kHead + "3 began 0 1 1\nzzz qqq\nend 5\n", 4, "expected a frame number"},
        Damaged{"unknown event", kHead + "3 jump 0 1 1\nend 5\n", 3, "unknown event \"jump\""},
        Damaged{"frames going backwards", kHead + "9 began 0 1 1\n4 ended 0 1 1\nend 9\n", 4, "goes back"},
        Damaged{"truncated", kHead + "3 began 0 1 1\n4 moved 0 2", 4, "needs fingers"},
        Damaged{"cut short, no end", kHead + "3 began 0 1 1\n4 ended 0 1 1\n", 5, "cut short"},
        Damaged{"finger without position", kHead + "3 began 0\nend 3\n", 3, "needs fingers"},
        Damaged{"position not a number", kHead + "3 began 0 1 x\nend 3\n", 3, "bad position"},
        Damaged{"position not finite", kHead + "3 began 0 inf 1\nend 3\n", 3, "bad position"},
        Damaged{"negative finger", kHead + "3 began -1 1 1\nend 3\n", 3, "bad finger id"},
        Damaged{"frame number overflow", kHead + "99999999999999999999999 back\nend 3\n", 3,
                "expected a frame number"},
        Damaged{"back with arguments", kHead + "3 back now\nend 3\n", 3, "takes nothing more"},
        Damaged{"host without name", kHead + "3 host\nend 3\n", 3, "host needs"},
        Damaged{"zero window", kHead + "3 size 0 600\nend 3\n", 3, "size needs"},
        Damaged{"frame without event", kHead + "3\nend 3\n", 3, "has no event"},
        Damaged{"header after events", kHead + "3 back\nseed 4\nend 3\n", 4, "belongs in the header"},
        Damaged{"bad seed", "wobbet-journal 1\nseed -4\nend 0\n", 2, "seed needs"},
        Damaged{"bad setting escape", "wobbet-journal 1\nsetting s Key a\\qb\nend 0\n", 2, "bad escape"},
        // A bad value would otherwise reach the settings file and be dropped there, unseen.
        Damaged{"bool setting not 0 or 1", "wobbet-journal 1\nsetting b Key true\nend 0\n", 2, "0 or 1"},
        Damaged{"int setting not a number", "wobbet-journal 1\nsetting i Key 4x\nend 0\n", 2, "whole number"},
        // The settings store would drop the key, or refuse the whole private file.
        Damaged{"setting key too long",
                "wobbet-journal 1\nsetting b " + std::string(300, 'k') + " 1\nend 0\n", 2,
                "setting key is longer than the 256 bytes"},
        Damaged{"setting value too long",
                "wobbet-journal 1\nseed 2\nsetting s Name " + std::string(1 << 20, 'v') + "\nend 0\n", 3,
                "setting value is longer than the 16384 bytes"},
        Damaged{"settings past the file size",
                [] {
                    std::string text = "wobbet-journal 1\n";
                    for (int i = 0; i < 70; ++i)
                        text += "setting s Key" + std::to_string(i) + " " + std::string(16000, 'v') + "\n";
                    return text + "end 0\n";
                }(),
                67, "more than the 1048576 bytes a settings file may hold"},
        Damaged{"end before last event", kHead + "30 back\nend 12\n", 4, "comes before"},
        Damaged{"events after end", kHead + "3 back\nend 3\n4 back\n", 5, "nothing may follow"}),
    [](const ::testing::TestParamInfo<Damaged>& p) {
        std::string name = p.param.what;
        // Test names may hold only letters, digits and underscores, so "cut short, no end" becomes
        // "cut_short__no_end". Two descriptions must not become the same name. The cast is needed
        // because isalnum is undefined for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });
