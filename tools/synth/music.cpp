// The eight music tracks. Each is written as chord progressions, melody lines
// and drum patterns, arranged in sections and played on the voices of
// instruments.h. A track is rendered one loop long plus a tail; the tail
// (ringing notes, echo, room) is folded back onto the start, so the file
// loops seamlessly.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "instruments.h"
#include "recipes.h"
#include "sequencer.h"

namespace synth {

namespace {

// Late notes, echoes and the reverb have this long to die away before the fold.
constexpr double kTail = 4.0;  // seconds rendered past the loop point

// Holds the timing, the stereo buffer and the random source of one track. The part methods
// (melody, chords, bassline, arpeggio, drums, fill) can be called in any order of bars because
// voices add into mix; finish comes last, since it gives mix away.
class Song {
public:
    Song(const char* name, double bpm, int bars) : rng(seedFor(name)), bars_(bars) {
        // The tempo must be set before mix is allocated, as the buffer length comes from
        // tempo.bar(). With four beats to a bar, 96 bpm gives 2.5 s per bar, so 24 bars need 60 s
        // plus the tail.
        tempo.bpm = bpm;
        tempo.stepsPerBeat = 2;  // melody and bass steps are eighths
        mix = Sound::stereo(bars * tempo.bar() + kTail);
    }

    Tempo tempo;
    Sound mix;
    // Shared by the voices that take an Rng and seeded from the track name. Adding or moving a
    // call that draws from it changes the noise of the calls after it.
    Rng rng;

    double at(int bar) const { return bar * tempo.bar(); }
    double eighth() const { return tempo.step(); }
    double sixteenth() const { return tempo.step() / 2; }

    /// Plays a melody line (eighths) from bar on an instrument.
    template <class Voice>
    void melody(int bar, const std::string& line, double vel, Voice voice, int transpose = 0) {
        // parseLine already places the notes in absolute time, starting at the given bar, so the
        // voice only has to render them. transpose counts semitones: 12 is an octave up, -12 an
        // octave down.
        for (const Note& n : parseLine(line, eighth(), at(bar), vel, transpose)) voice(n);
    }

    /// Held chords, one per bar.
    template <class Voice>
    void chords(int bar, const std::vector<Chord>& prog, int oct, double vel, Voice voice) {
        // The key is held for 96% of the bar, leaving the voice's release to cover the change of
        // chord. In a 2.5 s bar that is 2.4 s.
        for (size_t i = 0; i < prog.size(); ++i)
            for (int m : prog[i].notes(oct))
                voice(Note{at(bar + static_cast<int>(i)), tempo.bar() * 0.96, midiHz(m), vel});
    }

    /// Bass from a per-bar pattern of eighths: 1 root (or slash bass), 3 third, 5 fifth, 8 octave,
    /// '.' rest, '-' hold.
    template <class Voice>
    void bassline(int bar, const std::vector<Chord>& prog, int oct, const std::string& pattern, double vel,
                  Voice voice) {
        for (size_t b = 0; b < prog.size(); ++b) {
            const Chord& c = prog[b];
            // Notes are collected for a whole bar before playing, because a later '-' can still
            // lengthen one and a voice renders its note at once. The list starts afresh in each
            // bar, so a hold cannot reach across the bar line.
            std::vector<Note> notes;
            int step = 0;
            for (char ch : pattern) {
                // Spaces take no time and serve only to make patterns readable; other characters
                // advance one eighth, whether or not they sound.
                if (ch == ' ') continue;
                const double t = at(bar + static_cast<int>(b)) + step * eighth();
                // Stays -1 for rests, holds and unknown characters, which then start no note.
                int m = -1;
                // Over a slash chord the pattern characters differ: 1 and 8 follow the slash bass,
                // while 3 and 5 are counted from the root. D/F# with 5 at oct 2 gives 36 + 2 + 7 =
                // 45, an A.
                if (ch == '1')
                    m = c.bassNote(oct);
                else if (ch == '3')
                    m = c.bassNote(oct) - c.bass + c.root + c.intervals[1];
                else if (ch == '5')
                    m = 12 * (oct + 1) + c.root + 7;
                else if (ch == '8')
                    m = c.bassNote(oct) + 12;
                // Pitches above the limit drop by octaves to keep the line in the bass register.
                // At oct 2 the limit is 52: a 5 on B (root 11) is 36 + 11 + 7 = 54 and becomes 42.
                if (m >= 0) {
                    while (m > 12 * (oct + 2) + 4) m -= 12;
                    // A single step sounds for 0.9 of an eighth, so repeated notes stay apart.
                    // Each hold adds a full eighth: "1 - - -" lasts 3.9 eighths.
                    notes.push_back({t, eighth() * 0.9, midiHz(m), vel});
                } else if (ch == '-' && !notes.empty()) {
                    notes.back().dur += eighth();
                }
                ++step;
            }
            for (const Note& n : notes) voice(n);
        }
    }

    /// Broken chords: pattern indices 0..5 into the chord spread over two octaves, per bar,
    /// one token per sixteenth (or per eighth when slow is set); '.' rests.
    template <class Voice>
    void arpeggio(int bar, const std::vector<Chord>& prog, int oct, const std::string& pattern, double vel,
                  Voice voice, bool slow = false) {
        // Sets the grid only. A pattern therefore needs 16 tokens to fill a bar, or 8 when slow is
        // set.
        const double step = slow ? eighth() : sixteenth();
        for (size_t b = 0; b < prog.size(); ++b) {
            std::vector<int> tones = prog[b].notes(oct);
            // The count is saved first because the loop appends to the same vector. A three-note
            // chord grows to six tones, so index 3 is its first tone an octave up; in a four-note
            // chord index 3 is still the fourth tone.
            const size_t base = tones.size();
            for (size_t i = 0; i < base; ++i) tones.push_back(tones[i] + 12);
            int k = 0;
            for (char ch : pattern) {
                if (ch == ' ') continue;
                if (ch >= '0' && ch <= '9') {
                    // Digits past the last tone wrap around: with six tones, 6 plays the same as
                    // 0.
                    const int m = tones[static_cast<size_t>(ch - '0') % tones.size()];
                    // Each tone lasts one and a half steps, so it overlaps the next and the figure
                    // sounds connected.
                    voice(Note{at(bar + static_cast<int>(b)) + k * step, step * 1.5, midiHz(m), vel});
                }
                ++k;
            }
        }
    }

    /// A drum line of sixteenths repeated for n bars.
    template <class Hitter>
    void drums(int bar, int n, const std::string& line, double vel, Hitter hit) {
        // The pattern is parsed again for each bar from that bar's own start time. The level of
        // each hit scales vel, so accents in the pattern survive when the part is made softer.
        for (int b = 0; b < n; ++b)
            for (const Hit& h : parseHits(line, sixteenth(), at(bar + b))) hit(h.time, h.vel * vel);
    }

    /// A tom run down over the last beat of bar, and a cymbal on the next downbeat
    /// (for the last bar that is the loop's first, reached through the fold).
    void fill(int bar, double vel) {
        // Twelve sixteenths are three beats, so the run begins on beat four.
        const double t0 = at(bar) + 12 * sixteenth();
        const double hz[] = {196, 165, 147, 123};
        // The four toms fall in pitch while growing from 0.7 to 1.0 of vel, and move across the
        // stereo field with pans 0.3, 0.1, -0.1 and -0.3.
        for (int k = 0; k < 4; ++k)
            tom(mix, t0 + k * sixteenth(), hz[k], vel * (0.7 + 0.1 * k), 0.3f - 0.2f * static_cast<float>(k));
        crash(mix, at(bar + 1), vel * 0.7, rng, 0.2f);
    }

    /// Room and folding; the result is exactly the loop.
    Sound finish(double room, double wet) {
        // The reverb must run before the fold: its own tail then lands past the loop point and is
        // carried back to the start with the ringing notes.
        reverb(mix, room, 0.4, wet);
        // The loop length is rounded once, from the whole track, so the fractions of a sample in
        // each bar do not add up.
        foldLoop(mix, static_cast<size_t>(std::lround(bars_ * tempo.bar() * kRate)));
        // Moves the buffer out, so the Song and the voices that write to its mix must not be used
        // afterwards.
        return std::move(mix);
    }

private:
    int bars_;
};

// Each progression below has eight chords, one per bar, matching the eight-bar sections the tracks
// are built from. A longer one would run into the next section.
std::vector<Chord> prog(const char* text) { return parseProgression(text); }

// Stage 1: a sunny meadow. C major, bright marimba tune over plucked chords.
Sound scene1() {
    Song s("scene1", 116, 32);
    const auto A = prog("C G Am F C Dm7 G7 C"), B = prog("Am F C G Am F G G");
    const std::string melA =
        "E5 . G5 . C6 - B5 A5 | G5 - - - D5 - - . | C5 . E5 . A5 - G5 F5 | A5 - - - F5 - - . |"
        "E5 . G5 . C6 - D6 E6 | F6 - E6 - D6 - C6 A5 | G5 - A5 G5 F5 - D5 - | C5 - - - - - . .";
    const std::string melB =
        "A5 - - C6 B5 - A5 - | A5 - G5 - F5 - - . | G5 - - E5 G5 - C6 - | B5 - - - - - . . |"
        "A5 - - C6 B5 - A5 - | A5 - G5 - F5 - A5 - | G5 - - - B5 - D6 - | D6 - - - - - . .";
    // Returns a voice bound to a pan. The pan is copied into the inner lambda because the outer
    // call has ended by the time the voice plays.
    auto mar = [&](float pan) { return [&s, pan](const Note& n) { marimba(s.mix, n, pan); }; };
    auto flt = [&](const Note& n) { flute(s.mix, n, 0.25f, s.rng); };
    auto pl = [&](const Note& n) { pluck(s.mix, n, -0.35f, s.rng, 0.45, 0.6); };
    auto bs = [&](const Note& n) { bass(s.mix, n, 0.f, 600); };
    auto pd = [&](const Note& n) { pad(s.mix, n, 0.f, 1200, 0.3); };
    // Four sections of eight bars fill the 32 bars given to Song; i == 2 is the contrasting one,
    // so the form is A A B A.
    const int sec[] = {0, 8, 16, 24};
    for (int i = 0; i < 4; ++i) {
        const bool b = i == 2;
        const auto& p = b ? B : A;
        s.melody(sec[i], b ? melB : melA, 0.9, mar(0.1f));
        if (i == 1 || i == 3) s.melody(sec[i], b ? melB : melA, 0.45, flt, -12);  // flute doubles below
        // In the B section the flute plays at the marimba's pitch, not an octave below as on the
        // repeats of A.
        if (b) s.melody(sec[i], melB, 0.35, flt);
        s.arpeggio(sec[i], p, 4, "0.1.2.1.0.1.2.1.", 0.5, pl);
        s.bassline(sec[i], p, 2, "1 - . 1 5 - . 5", 0.9, bs);
        s.chords(sec[i], p, 4, 0.35, pd);
        // One character per sixteenth: positions 0 and 8 are beats one and three, and the claps at
        // 4 and 12 are beats two and four.
        s.drums(sec[i], 8, "x.......x.......", 0.8, [&](double t, double v) { kick(s.mix, t, v); });
        s.drums(sec[i], 8, "....x.......x...", 0.35,
                [&](double t, double v) { clap(s.mix, t, v, s.rng, 0.1f); });
        s.drums(sec[i], 8, "x.x.x.x.x.x.x.x.", 0.5,
                [&](double t, double v) { shaker(s.mix, t, v, s.rng, 0.4f); });
        // The fill sits in the last bar of its section, so its cymbal marks the next one. For i =
        // 3 that is bar 32, in the tail, which folds onto bar 0.
        s.fill(sec[i] + 7, 0.45);
    }
    return s.finish(0.5, 0.25);
}

// Stage 2: a river valley. G major, a flowing flute over harp arpeggios.
Sound scene2() {
    Song s("scene2", 96, 24);
    const auto A = prog("G D/F# Em C G Am7 D D"), B = prog("Em C G D Em Am7 C D");
    const std::string melA =
        "B4 - D5 - G5 - F#5 G5 | A5 - - - F#5 - D5 - | E5 - G5 - B5 - A5 G5 | E5 - - - - - . . |"
        "D5 - G5 - B5 - D6 - | C6 - B5 - A5 - G5 E5 | F#5 - - G5 A5 - F#5 - | D5 - - - - - . .";
    const std::string melB =
        "G5 - F#5 - E5 - B4 - | C5 - E5 - G5 - - . | B5 - A5 - G5 - D5 - | F#5 - - - A5 - - . |"
        "G5 - F#5 - E5 - G5 - | C6 - B5 - A5 - G5 - | E5 - F#5 - G5 - A5 - | F#5 - - - D5 - - .";
    auto flt = [&](const Note& n) { flute(s.mix, n, 0.15f, s.rng); };
    auto harp = [&](const Note& n) { pluck(s.mix, n, -0.3f, s.rng, 0.6, 1.0); };
    auto bl = [&](const Note& n) { bell(s.mix, n, 0.4f, 1.0); };
    auto bs = [&](const Note& n) { bass(s.mix, n, 0.f, 500); };
    auto st = [&](const Note& n) { strings(s.mix, n, 0.f, 0.5); };
    // Three sections make an A B A form. The last A leads back into the first at the loop point,
    // with no fill to mark it.
    const int sec[] = {0, 8, 16};
    for (int i = 0; i < 3; ++i) {
        const bool b = i == 1;
        const auto& p = b ? B : A;
        s.melody(sec[i], b ? melB : melA, 0.9, flt);
        if (i == 2) s.melody(sec[i], melA, 0.3, bl, 12);  // bells sparkle above on the return
        s.arpeggio(sec[i], p, 3, "0 1 2 3 4 3 2 1 0 1 2 3 4 3 2 1", 0.45, harp);
        // Two long notes to a bar, each 3.9 eighths. At 96 bpm an eighth is 0.3125 s, so each
        // lasts about 1.22 s.
        s.bassline(sec[i], p, 2, "1 - - - 5 - - -", 0.8, bs);
        s.chords(sec[i], p, 4, 0.3, st);
        s.drums(sec[i], 8, "x.......x.......", 0.5, [&](double t, double v) { kick(s.mix, t, v); });
        s.drums(sec[i], 8, "....o.......o..o", 0.8,
                [&](double t, double v) { woodblock(s.mix, t, 800, v, -0.4f); });
        s.drums(sec[i], 8, "..x...x...x...x.", 0.4,
                [&](double t, double v) { shaker(s.mix, t, v, s.rng, 0.5f); });
    }
    return s.finish(0.7, 0.35);
}

// Stage 3: up in the sky. D major, a bouncy square lead with bells and an octave bass.
Sound scene3() {
    Song s("scene3", 126, 32);
    const auto A = prog("D A Bm G D A Em7 A"), B = prog("G A F#m Bm G A D D");
    const std::string melA =
        "F#5 - A5 - D6 - A5 - | C#6 - B5 A5 E5 - - . | D5 - F#5 - B5 - A5 F#5 | G5 - - - B5 - - . |"
        "A5 - F#5 - D5 - F#5 A5 | E6 - D6 - C#6 - A5 - | B5 - A5 - G5 - E5 - | A5 - - - - - . .";
    const std::string melB =
        "B5 - - B5 A5 - G5 - | A5 - - - E5 - - . | F#5 - A5 - C#6 - A5 - | B5 - - - F#5 - - . |"
        "G5 - B5 - D6 - B5 - | C#6 - - - E6 - C#6 - | D6 - - - A5 - F#5 - | D5 - - - - - . .";
    auto ld = [&](const Note& n) { lead(s.mix, n, 0.1f, 2400, 0.3); };
    auto bl = [&](const Note& n) { bell(s.mix, n, -0.4f, 0.8); };
    auto mar = [&](const Note& n) { marimba(s.mix, n, 0.45f); };
    auto bs = [&](const Note& n) { bass(s.mix, n, 0.f, 800); };
    auto pd = [&](const Note& n) { pad(s.mix, n, 0.f, 1600, 0.2); };
    // The form is A B A B. The second pass, i >= 2, repeats the same notes and gains bells an
    // octave above the lead.
    for (int i = 0; i < 4; ++i) {
        const bool b = i % 2 == 1;
        const auto& p = b ? B : A;
        const int at = 8 * i;
        s.melody(at, b ? melB : melA, 1.0, ld);
        if (i >= 2) s.melody(at, b ? melB : melA, 0.35, bl, 12);
        s.arpeggio(at, p, 4, "0.2.1.2.0.2.1.2.", 0.42, mar);
        s.bassline(at, p, 2, "1 8 1 8 1 8 5 8", 0.8, bs);
        s.chords(at, p, 4, 0.25, pd);
        // Hits at sixteenths 0, 6 and 8: beat one, the half-beat after beat two, and beat three.
        // The push before beat three gives the bounce.
        s.drums(at, 8, "x.....x.x.......", 0.85, [&](double t, double v) { kick(s.mix, t, v); });
        s.drums(at, 8, "....x.......x...", 0.5,
                [&](double t, double v) { snare(s.mix, t, v, s.rng, 0.05f); });
        s.drums(at, 8, "x.x.x.x.x.x.x.xo", 0.5,
                [&](double t, double v) { hat(s.mix, t, v, false, s.rng, 0.3f); });
    }
    // Each of these is the last bar of a section. A change to the section length or count needs
    // the same change here, unlike in tracks that compute the bar from i.
    for (int bar : {7, 15, 23, 31}) s.fill(bar, 0.55);
    return s.finish(0.5, 0.25);
}

// Stage 4: creeping towards the boss. A minor, sneaky plucked tune, walking bass, low strings.
Sound scene4() {
    Song s("scene4", 100, 32);
    const auto A = prog("Am Am Dm E Am F Dm E"), B = prog("F G Em Am Dm E Am E");
    const std::string melA =
        "A4 . C5 . E5 . C5 . | A4 . C5 . E5 D5 C5 B4 | D5 . F5 . A5 . F5 . | E5 . G#4 . B4 - - . |"
        "A4 . C5 . E5 . A5 . | G5 . F5 . E5 . C5 . | D5 . F5 E5 D5 . B4 . | E5 - - - G#4 - - .";
    const std::string melB =
        "A5 - G5 - F5 - C5 - | B4 - D5 - G5 - - . | G5 - E5 - B4 - E5 - | A5 - - - E5 - - . |"
        "F5 - E5 - D5 - A4 - | G#4 - B4 - E5 - D5 - | C5 - B4 - A4 - E4 - | E4 - - - G#4 - B4 -";
    auto pz = [&](const Note& n) {
        // Caps every note at 0.2 s, shorter than the 0.3 s of an eighth at 100 bpm, so even tones
        // held over several steps sound clipped and sneaky. The start time is unchanged, so the
        // rhythm stays.
        pluck(s.mix, Note{n.start, std::min(n.dur, 0.2), n.hz, n.vel}, 0.15f, s.rng, 0.35, 0.4);
    };
    auto flt = [&](const Note& n) { flute(s.mix, n, -0.2f, s.rng); };
    auto bs = [&](const Note& n) { bass(s.mix, n, 0.f, 450); };
    auto st = [&](const Note& n) { strings(s.mix, n, 0.f, 0.6); };
    for (int i = 0; i < 4; ++i) {
        const bool b = i % 2 == 1;
        const auto& p = b ? B : A;
        const int at = 8 * i;
        // The tune changes hands with the section: plucked in A, flute in B.
        if (b)
            s.melody(at, melB, 0.7, flt);
        else
            s.melody(at, melA, 1.0, pz);
        // Section 2 is an A section, so the flute here shadows the plucked tune an octave higher.
        // If the form changes, this condition has to follow it.
        if (i == 2) s.melody(at, melA, 0.25, flt, 12);
        s.bassline(at, p, 2, "1 . 5 . 8 . 5 .", 0.85, bs);
        // Octave 3 here, where the other tracks with held chords use 4, which gives the darker
        // sound.
        s.chords(at, p, 3, 0.25, st);
        s.drums(at, 8, "x.......x.......", 0.6, [&](double t, double v) { kick(s.mix, t, v); });
        s.drums(at, 8, "..o...o...o...oo", 0.7,
                [&](double t, double v) { woodblock(s.mix, t, 1200, v, 0.4f); });
        s.drums(at, 8, "....x.......x...", 0.25,
                [&](double t, double v) { snare(s.mix, t, v, s.rng, -0.1f); });
    }
    return s.finish(0.6, 0.3);
}

// The boss: D minor, fast and driving, brass over pulsing strings and toms.
Sound boss() {
    Song s("bosslevel", 144, 32);
    const auto A = prog("Dm Dm Bb C Dm Dm Bb A"), B = prog("Gm Dm Bb A Gm Dm Bb A");
    const std::string melA =
        "D5 - - - A4 - D5 E5 | F5 - E5 - D5 - - . | F5 - - - D5 - F5 G5 | A5 - G5 - E5 - C5 - |"
        "D5 - - - A4 - D5 E5 | F5 - E5 - D5 - A5 - | Bb5 - A5 - G5 - F5 - | E5 - - - C#5 - - .";
    const std::string melB =
        "G5 - - - Bb5 - A5 G5 | A5 - - - F5 - - . | F5 - G5 - A5 - Bb5 - | A5 - - - E5 - - . |"
        "D6 - - - Bb5 - G5 - | A5 - - - F5 - D5 - | D5 - F5 - Bb5 - A5 - | A5 - - - C#6 - - .";
    auto br = [&](const Note& n) { brass(s.mix, n, 0.1f, 1.2); };
    auto br2 = [&](const Note& n) { brass(s.mix, n, -0.3f, 0.7); };
    // Halves the length it is given. arpeggio passes 1.5 sixteenths, so each note lasts 0.75 and a
    // gap remains between repeats: about 0.078 s of every 0.104 s at 144 bpm. The very short
    // attack lets such brief notes speak.
    auto ost = [&](const Note& n) { strings(s.mix, Note{n.start, n.dur * 0.5, n.hz, n.vel}, -0.35f, 0.01); };
    auto bs = [&](const Note& n) { bass(s.mix, n, 0.f, 900); };
    for (int i = 0; i < 4; ++i) {
        const bool b = i % 2 == 1;
        const auto& p = b ? B : A;
        const int at = 8 * i;
        s.melody(at, b ? melB : melA, 1.0, br);
        if (i >= 2) s.melody(at, b ? melB : melA, 0.5, br2, -12);
        s.arpeggio(at, p, 4, "0000 2222 0000 2200", 0.3, ost);
        // Octave 1 puts the line an octave below the other tracks, and the pitch limit in bassline
        // drops with it, to 40.
        s.bassline(at, p, 1, "1 1 1 1 1 1 8 1", 0.9, bs);
        s.drums(at, 8, "x...x...x...x..x", 0.9, [&](double t, double v) { kick(s.mix, t, v); });
        s.drums(at, 8, "....x.......x...", 0.6, [&](double t, double v) { snare(s.mix, t, v, s.rng, 0.f); });
        s.drums(at, 8, "xoxoxoxoxoxoxoxo", 0.4,
                [&](double t, double v) { hat(s.mix, t, v, false, s.rng, 0.35f); });
        // Toms only in the last bar of each section, over the kick and snare that go on playing.
        // They take the place of fill, so no cymbal marks the next section.
        s.drums(at + 7, 1, "..........x.x.xx", 0.7,
                [&](double t, double v) { tom(s.mix, t, 120, v, -0.2f); });
    }
    return s.finish(0.5, 0.2);
}

// The bonus stage: F major, quick and cheerful, chip lead with marimba and claps.
Sound bonus() {
    Song s("bonuslevel", 138, 32);
    const auto A = prog("F Dm Bb C F Dm Gm C"), B = prog("Bb C Am Dm Gm C7 F F");
    const std::string melA =
        "A5 - C6 - A5 F5 G5 A5 | F5 - D5 - A4 - - . | Bb4 - D5 - F5 - Bb5 A5 | G5 - - - E5 - - . |"
        "A5 - C6 - A5 F5 G5 A5 | F5 - A5 - D6 - C6 - | Bb5 A5 G5 F5 E5 - D5 - | C5 - E5 - G5 - - .";
    const std::string melB =
        "D6 - - C6 Bb5 - A5 - | G5 - - - E5 - C5 - | C6 - - Bb5 A5 - G5 - | F5 - - - D5 - - . |"
        "Bb5 - - A5 G5 - F5 - | E5 - G5 - C6 - Bb5 - | A5 - - - F5 - - . | F5 - - - - - . .";
    auto ld = [&](const Note& n) { lead(s.mix, n, -0.1f, 3000, 0.25); };
    auto mar = [&](const Note& n) { marimba(s.mix, n, 0.35f); };
    auto bs = [&](const Note& n) { bass(s.mix, n, 0.f, 700); };
    auto pl = [&](const Note& n) { pluck(s.mix, n, -0.4f, s.rng, 0.5, 0.4); };
    for (int i = 0; i < 4; ++i) {
        const bool b = i % 2 == 1;
        const auto& p = b ? B : A;
        const int at = 8 * i;
        s.melody(at, b ? melB : melA, 0.8, ld);
        // The marimba doubles the lead in every section, at the same pitch for the first two and
        // an octave higher for the last two.
        s.melody(at, b ? melB : melA, 0.5, mar, i >= 2 ? 12 : 0);
        // The final true selects eighths, so these eight tokens fill the bar. The plucks fall on
        // eighths 1, 2, 5 and 6, counted from 0, leaving beats one and three to the bass and kick.
        s.arpeggio(at, p, 4, ". 0 2 . . 0 2 .", 0.5, pl, true);
        s.bassline(at, p, 2, "1 . 5 . 8 . 5 .", 0.85, bs);
        s.drums(at, 8, "x.......x.x.....", 0.85, [&](double t, double v) { kick(s.mix, t, v); });
        s.drums(at, 8, "....x.......x...", 0.5, [&](double t, double v) { clap(s.mix, t, v, s.rng, 0.15f); });
        // Open hats on sixteenths 2, 6, 10 and 14, halfway between the beats.
        s.drums(at, 8, "..x...x...x...x.", 0.45,
                [&](double t, double v) { hat(s.mix, t, v, true, s.rng, -0.3f); });
        s.drums(at, 8, "x.x.x.x.x.x.x.x.", 0.35,
                [&](double t, double v) { shaker(s.mix, t, v, s.rng, 0.4f); });
        s.fill(at + 7, 0.5);
    }
    return s.finish(0.5, 0.25);
}

// The title theme: B-flat major, warm and song-like, flute over piano-like plucks and strings.
Sound theme() {
    Song s("wobbetfinal", 92, 32);
    const auto A = prog("Bb F/A Gm Eb Bb F Eb F"), B = prog("Gm Eb Bb F Gm Eb F F");
    const std::string melA =
        "D5 - F5 - Bb5 - A5 - | A5 - G5 - F5 - - . | G5 - Bb5 - D6 - C6 Bb5 | Bb5 - - - G5 - - . |"
        "F5 - Bb5 - D6 - C6 - | C6 - Bb5 - A5 - F5 - | G5 - - - Bb5 - A5 G5 | F5 - - - - - . .";
    const std::string melB =
        "Bb5 - - - A5 - G5 - | G5 - - - Eb5 - - . | F5 - - - D5 - F5 - | C6 - - - A5 - - . |"
        "D6 - - - C6 - Bb5 - | Bb5 - G5 - Eb6 - D6 - | C6 - - - D6 - C6 - | C6 - - - - - . .";
    auto flt = [&](const Note& n) { flute(s.mix, n, 0.1f, s.rng); };
    auto ld = [&](const Note& n) { lead(s.mix, n, 0.2f, 1800, 0.4); };
    auto piano = [&](const Note& n) { pluck(s.mix, n, -0.3f, s.rng, 0.75, 1.2); };
    auto bl = [&](const Note& n) { bell(s.mix, n, 0.45f, 1.2); };
    auto bs = [&](const Note& n) { bass(s.mix, n, 0.f, 550); };
    auto st = [&](const Note& n) { strings(s.mix, n, 0.f, 0.4); };
    for (int i = 0; i < 4; ++i) {
        const bool b = i % 2 == 1;
        const auto& p = b ? B : A;
        const int at = 8 * i;
        s.melody(at, b ? melB : melA, 0.9, flt);
        if (i >= 2) s.melody(at, b ? melB : melA, 0.45, ld, -12);
        // Section 3 is always a B section, which is why melB can be named directly. Flute, low
        // lead and high bells then cover three octaves, the fullest point of the track.
        if (i == 3) s.melody(at, melB, 0.25, bl, 12);
        // These chords have three notes, so indices 3 and 4 are the first two tones an octave up,
        // and the figure rocks around the fifth at index 2.
        s.arpeggio(at, p, 3, "0 2 4 2 3 2 4 2", 0.5, piano, true);
        s.bassline(at, p, 2, "1 - - 5 8 - 5 -", 0.8, bs);
        s.chords(at, p, 4, i == 0 ? 0.2 : 0.32, st);
        // The first section keeps to a soft kick and quieter strings; the full kit enters at bar
        // 8. When the track loops, the arrangement thins out again.
        if (i > 0) {
            s.drums(at, 8, "x.......x.x.....", 0.6, [&](double t, double v) { kick(s.mix, t, v); });
            s.drums(at, 8, "....x.......x...", 0.3,
                    [&](double t, double v) { snare(s.mix, t, v, s.rng, 0.f); });
            s.drums(at, 8, "x.x.x.x.x.x.x.x.", 0.3,
                    [&](double t, double v) { hat(s.mix, t, v, false, s.rng, 0.3f); });
        } else {
            s.drums(at, 8, "x.......x.......", 0.4, [&](double t, double v) { kick(s.mix, t, v); });
        }
        s.fill(at + 7, 0.35);
    }
    return s.finish(0.7, 0.3);
}

// Forest ambience: wind through the trees, rustling leaves and birds.
Sound forest() {
    const double loop = 40.0;
    // Both the length of the noise table and the fold point. They must be equal, or the wind would
    // no longer meet itself at the seam.
    const size_t n = static_cast<size_t>(loop * kRate);
    Rng rng(seedFor("forest"));
    Sound s = Sound::stereo(loop + kTail);

    // Wind: a loop-long noise table filtered twice around so its end flows into its start;
    // the gusts are slow sines with whole cycles per loop.
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<float> white(n);
        // The wind draws its noise before the birds draw their times, from the same generator, so
        // changing the loop length also changes the bird calls.
        for (auto& v : white) v = rng.noise();
        Biquad lp, bp;
        lp.set(Biquad::Kind::LowPass, 500, 0.7);
        bp.set(Biquad::Kind::BandPass, 1200, 0.8);
        std::vector<float>& out = ch ? s.right : s.left;
        for (size_t k = 0; k < 2 * n; ++k) {
            const size_t i = k % n;
            // Both filters must process the first pass too, although its output is dropped: it
            // leaves them in the state they have at the end of the table, which is the state
            // sample 0 of the second pass needs.
            const float low = lp.process(white[i]);
            const float mid = bp.process(white[i]);
            if (k < n) continue;
            const double t = static_cast<double>(i) / kRate;
            // With 3 and 7 whole cycles the gust has the same value at 0 and 40 s. It stays within
            // 0.1 to 1.0, so the wind never stops. Adding ch shifts the right channel by a radian,
            // so the sides swell at different times.
            const double gust =
                0.55 + 0.25 * std::sin(2 * kPi * 3 * t / loop + ch) + 0.2 * std::sin(2 * kPi * 7 * t / loop);
            const double rustle = 0.5 + 0.5 * std::sin(2 * kPi * 11 * t / loop + 2 * ch);
            out[i] += static_cast<float>(0.3 * low * gust + 0.04 * mid * rustle * gust);
        }
    }

    // Birds: a few kinds of call at seeded times, each from its own place in the trees.
    auto chirp = [&](double at, double f0, double f1, double dur, double amp, float pan) {
        // A fresh oscillator for each chirp, so calls that overlap do not disturb each other's
        // phase.
        Osc o;
        const size_t start = static_cast<size_t>(at * kRate), len = static_cast<size_t>(dur * kRate);
        for (size_t i = 0; i < len; ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(len);
            // Zero at both ends and squared below, so a chirp starts and stops without a click.
            const double env = std::sin(kPi * u);
            // A straight glide from f0 to f1 with a 120 Hz wobble on top, 40 times a second; u *
            // dur is the time in seconds, so the wobble rate does not depend on the chirp's
            // length.
            const double f = f0 + (f1 - f0) * u + 120 * std::sin(2 * kPi * 40 * u * dur);
            s.add(start + i, static_cast<float>(o.next(f) * env * env * amp), pan);
        }
    };
    // Calls may start right up to the loop point. The longest lasts 0.58 s, well within the tail,
    // and what runs over is folded onto the start.
    for (double t = 0.5; t < loop; t += rng.range(0.8, 2.6)) {
        const float pan = static_cast<float>(rng.range(-0.8, 0.8));
        const double amp = rng.range(0.07, 0.16);
        switch (static_cast<int>(rng.uniform() * 4)) {
            case 0:  // quick tweets
                // The number of tweets is drawn once, before the loop: 2 to 5, the last starting
                // 0.44 s after the first at most.
                for (int k = 0, m = 2 + static_cast<int>(rng.uniform() * 4); k < m; ++k)
                    chirp(t + 0.11 * k, 3800, 4600, 0.06, amp, pan);
                break;
            case 1:  // falling whistle
                chirp(t, 3200, 2100, 0.35, amp, pan);
                break;
            case 2:  // two-note call, like a cuckoo far away
                chirp(t, 1250, 1200, 0.2, amp * 0.8, pan);
                chirp(t + 0.28, 1000, 980, 0.3, amp * 0.8, pan);
                break;
            default:  // trill
                for (int k = 0; k < 8; ++k) chirp(t + 0.045 * k, 5200, 5600, 0.035, amp * 0.7, pan);
                break;
        }
    }
    reverb(s, 0.6, 0.5, 0.25);
    foldLoop(s, n);
    return s;
}

}  // namespace

// Registers the functions without rendering anything. Each key has to match a manifest path
// exactly, since main looks recipes up by path and refuses to run when one is missing. The names
// passed to Song only seed the noise and do not choose the file.
void addMusicRecipes(RecipeBook& b) {
    b["scene1.mp3"] = scene1;
    b["scene2.mp3"] = scene2;
    b["scene3.mp3"] = scene3;
    b["scene4.mp3"] = scene4;
    b["bosslevel.mp3"] = boss;
    b["bonuslevel.mp3"] = bonus;
    b["wobbetfinal.mp3"] = theme;
    b["forest_birds_ambience.mp3"] = forest;
}

}  // namespace synth
