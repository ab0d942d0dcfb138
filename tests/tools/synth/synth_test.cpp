// The synthesizer's own pieces: the manifest reader, the tune notation, loop
// folding, and that a render encodes to the same bytes every time.
#include <gtest/gtest.h>

#include <cmath>

#include "loop_join.h"
#include "synth/dsp.h"
#include "synth/manifest.h"
#include "synth/mp3_writer.h"
#include "synth/recipes.h"
#include "synth/sequencer.h"

namespace {

using namespace synth;

// One text mixes a comment line, a blank line, a run of two spaces and a trailing comment after
// the fields, and none of them may cost or add an entry.
TEST(Manifest, ReadsEntriesAndSkipsComments) {
    std::vector<ManifestEntry> out;
    std::string error;
    ASSERT_TRUE(parseManifest("# header\n\nscene1.mp3 music 30 90\nsoundfx/a/b.mp3  loop 0.3 1.5  # steps\n",
                              out, error))
        << error;
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].path, "soundfx/a/b.mp3");
    EXPECT_EQ(out[1].kind, SoundKind::Loop);
    EXPECT_DOUBLE_EQ(out[1].maxSec, 1.5);
    EXPECT_EQ(out[1].line, 4);
}

TEST(Manifest, RejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each row breaks one rule. The second good line in some rows proves that the reported number
    // moves on, and the last row shows that the path alone makes a duplicate, since the kinds
    // differ.
    const Case cases[] = {
        {"a.mp3 effect 1\n", "line 1: expected"},
        {"ok.mp3 effect 1 2\nb.mp3 noise 1 2\n", "line 2: unknown kind"},
        {"a.mp3 effect 2 1\n", "line 1: duration range"},
        {"a.mp3 effect 0 1\n", "line 1: duration range"},
        {"../a.mp3 effect 1 2\n", "line 1: path"},
        {"/abs.mp3 effect 1 2\n", "line 1: path"},
        {"a.wav effect 1 2\n", "line 1: path"},
        {"a.mp3 effect 1 2 extra\n", "line 1: unexpected"},
        {"a.mp3 effect 1 2\na.mp3 loop 1 2\n", "line 2: duplicate"},
    };
    for (const auto& c : cases) {
        // Starts with one default entry so that a parser that clears or appends before it fails is
        // caught by the size check below.
        std::vector<ManifestEntry> out{ManifestEntry{}};
        std::string error;
        EXPECT_FALSE(parseManifest(c.text, out, error)) << c.text;
        // rfind with position 0 can match only at the start, so this is a prefix test and the
        // message may carry more detail after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
        EXPECT_EQ(out.size(), 1u) << "output must stay untouched on failure";
    }
}

TEST(Manifest, EveryEntryHasARecipe) {
    std::vector<ManifestEntry> entries;
    std::string error;
    ASSERT_TRUE(loadManifest(WOBBET_SOUND_MANIFEST, entries, error)) << error;
    // Without this an empty manifest would pass, because the loop below would have nothing to
    // check.
    ASSERT_FALSE(entries.empty());
    for (const auto& e : entries) EXPECT_EQ(recipes().count(e.path), 1u) << e.path;
}

TEST(Notation, NoteNames) {
    // The octave belongs to the letter before the accidental shifts it: B#3 is 59 + 1 = 60 and Cb4
    // is 60 - 1 = 59. G9 is MIDI's top note, 127; C10 would be 132. Rejected names give -1.
    const std::pair<const char*, int> cases[] = {
        {"C4", 60},  {"A4", 69}, {"C#4", 61}, {"Db4", 61}, {"B3", 59}, {"Cb4", 59}, {"B#3", 60},
        {"G9", 127}, {"H4", -1}, {"C", -1},   {"C10", -1}, {"c4", -1}, {"", -1}};
    for (auto [name, midi] : cases) EXPECT_EQ(parseNoteName(name), midi) << name;
}

TEST(Notation, LinesHoldAndRest) {
    // Steps last 0.5 s from 10.0 and the bar sign takes no step. C4 sounds for steps 0 to 2, so
    // 1.5 s; E4 is step 4, at 12.0; G4 is step 6, at 13.0, held for one more.
    const auto notes = parseLine("C4 - - . | E4 . G4 -", 0.5, 10.0);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_DOUBLE_EQ(notes[0].start, 10.0);
    EXPECT_DOUBLE_EQ(notes[0].dur, 1.5);
    EXPECT_DOUBLE_EQ(notes[1].start, 12.0);
    EXPECT_DOUBLE_EQ(notes[1].dur, 0.5);
    EXPECT_DOUBLE_EQ(notes[2].start, 13.0);
    EXPECT_DOUBLE_EQ(notes[2].dur, 1.0);
    EXPECT_NEAR(notes[2].hz, 392.0, 0.01);
    EXPECT_EQ(lineSteps("C4 - - . | E4 . G4 -"), 8);
}

TEST(Notation, Chords) {
    struct Case {
        const char* symbol;
        std::vector<int> notes;  // in octave 4
        int bass;                // in octave 2
    };
    // Notes stack upwards from the root, so Am in octave 4 runs 69, 72, 76 and passes into octave
    // 5. A slash changes just the bass: D/F# keeps the D triad but has 42 below it.
    const Case cases[] = {
        {"C", {60, 64, 67}, 36},         {"Am", {69, 72, 76}, 45},    {"G7", {67, 71, 74, 77}, 43},
        {"F#m", {66, 69, 73}, 42},       {"Bb", {70, 74, 77}, 46},    {"D/F#", {62, 66, 69}, 42},
        {"Fmaj7", {65, 69, 72, 76}, 41}, {"Esus4", {64, 69, 71}, 40},
    };
    for (const auto& c : cases) {
        Chord chord;
        ASSERT_TRUE(parseChord(c.symbol, chord)) << c.symbol;
        EXPECT_EQ(chord.notes(4), c.notes) << c.symbol;
        EXPECT_EQ(chord.bassNote(2), c.bass) << c.symbol;
    }
    Chord chord;
    for (const char* bad : {"", "H", "Cx", "C/Q", "m"}) EXPECT_FALSE(parseChord(bad, chord)) << bad;
    EXPECT_EQ(parseProgression("C G Am F").size(), 4u);
}

TEST(Notation, DrumHits) {
    // Hits fall on steps 0, 3 and 4, the bar sign taking none: 1.0, 1.0 + 3 * 0.25 = 1.75, and
    // 2.0. An o is a softer hit than an x.
    const auto hits = parseHits("x..o|x...", 0.25, 1.0);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_DOUBLE_EQ(hits[1].time, 1.75);
    EXPECT_LT(hits[1].vel, hits[0].vel);
    EXPECT_DOUBLE_EQ(hits[2].time, 2.0);
}

TEST(Loop, FoldingWrapsTheTailOntoTheStart) {
    // A note that starts near the end of the loop must ring on into the loop's start.
    Sound s = Sound::mono(1.5);
    const size_t loop = kRate;
    for (size_t i = loop - 100; i < s.frames(); ++i) s.left[i] = 1.f;
    // The half second past the loop point is added onto the first half of the loop, so ones are
    // expected up to loop / 2, silence after it, and the untouched last 100 samples at the end.
    foldLoop(s, loop);
    ASSERT_EQ(s.frames(), loop);
    EXPECT_FLOAT_EQ(s.left[0], 1.f);
    EXPECT_FLOAT_EQ(s.left[loop / 2 - 1], 1.f);
    EXPECT_FLOAT_EQ(s.left[loop / 2 + 1], 0.f);
    EXPECT_FLOAT_EQ(s.left[loop - 1], 1.f);
}

TEST(Loop, JoinCheckCatchesJumpsAndGaps) {
    auto sine = [](double cycles, size_t n) {
        std::vector<float> x(n);
        for (size_t i = 0; i < n; ++i) x[i] = static_cast<float>(0.5 * std::sin(2 * kPi * cycles * i / n));
        return x;
    };
    EXPECT_EQ(soundcheck::loopJoinFault(sine(50, 22050), kRate), "");
    // A quarter cycle too many leaves the last sample near the 0.5 peak while the first is 0,
    // which is the jump. Whole cycles, as above, run on smoothly.
    EXPECT_EQ(soundcheck::loopJoinFault(sine(50.25, 22050), kRate).rfind("jump", 0), 0u);
    // Silent padding at the end: the seam itself is smooth but the sound drops out.
    auto padded = sine(50, 22050);
    padded.resize(22050 + 1800, 0.f);
    for (size_t i = 22050; i < 22050 + 400; ++i) padded[i] = 0.f;
    EXPECT_EQ(soundcheck::loopJoinFault(padded, kRate).rfind("gap", 0), 0u);
    // A rendered loop: the bee keeps buzzing through its seam.
    EXPECT_EQ(soundcheck::loopJoinFault(recipes().at("soundfx/bee/enemy3_01_02.mp3")().left, kRate), "");
}

TEST(Levels, MasterCapsThePeakAndSetsTheLoudness) {
    Sound quiet = Sound::mono(1.0);
    // This sine sits at about -43 dB RMS. Raised to -20 dB it peaks near 0.14, far below the 0.9
    // cap, so loudness alone decides the gain here.
    for (size_t i = 0; i < quiet.frames(); ++i) quiet.left[i] = static_cast<float>(0.01 * std::sin(i * 0.05));
    master(quiet, 0.9, -20.0);
    EXPECT_NEAR(measure(quiet).rmsDb, -20.0, 0.1);

    Sound spike = Sound::mono(1.0);
    spike.left[100] = 0.5f;  // a lone click cannot be raised to the loudness target
    master(spike, 0.8, -10.0);
    EXPECT_NEAR(measure(spike).peakDb, 20 * std::log10(0.8), 0.01);
}

TEST(Output, SameRenderSameBytes) {
    const auto& effect = recipes().at("soundfx/star/stars_02.mp3");
    const auto& loop = recipes().at("soundfx/bee/enemy3_01_02.mp3");
    const std::vector<unsigned char> first[] = {encodeMp3(effect(), 128), encodeMp3Loop(loop(), 128)};
    const std::vector<unsigned char> again[] = {encodeMp3(effect(), 128), encodeMp3Loop(loop(), 128)};
    for (int i = 0; i < 2; ++i) {
        // Two failed encodes would both be empty and compare equal, so emptiness is ruled out
        // first.
        ASSERT_FALSE(first[i].empty());
        EXPECT_EQ(first[i], again[i]);
    }
}

}  // namespace
