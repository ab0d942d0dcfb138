// A small step sequencer for writing tunes as text.
//
// A line is a list of steps separated by spaces; '|' marks bars and is only
// for the reader. A step is a note name with octave ("C4", "Eb5", "F#3"), a
// rest ".", or "-" which holds the previous note one more step. Chord
// symbols ("C", "Am", "G7", "Fmaj7", "Dm7", "Bdim", "Esus4", "C/E") give the
// harmony that bass, pads and arpeggios are built from. Drum lines use one
// character per step: 'x' a hit, 'o' a soft hit, '.' nothing.
#pragma once

#include <string>
#include <vector>

#include "instruments.h"

namespace synth {

/// MIDI number of a note name like "C4" or "Bb3" (C4 = 60); -1 if it is not one.
int parseNoteName(const std::string& name);

/// Notes of a melody line; each step lasts stepSec, the line starts at start seconds.
std::vector<Note> parseLine(const std::string& line, double stepSec, double start, double vel = 0.8,
                            int transpose = 0);

/// Number of steps a line spans (bar marks excluded).
int lineSteps(const std::string& line);

/// A chord: root pitch class 0..11 (C = 0), its MIDI notes from the root upwards in octave oct,
/// and the bass pitch class (differs from the root for slash chords).
struct Chord {
    int root = 0;
    int bass = 0;
    std::vector<int> intervals;  // semitones above the root
    /// MIDI notes of the chord with the root in octave oct (C4 = 60 is octave 4).
    std::vector<int> notes(int oct) const;
    /// MIDI note of the bass in octave oct.
    int bassNote(int oct) const { return 12 * (oct + 1) + bass; }
};

/// Parses a chord symbol; false (and chord untouched) if it is not one.
bool parseChord(const std::string& symbol, Chord& chord);

/// Chord symbols separated by spaces, one per bar.
std::vector<Chord> parseProgression(const std::string& text);

/// Hits of a drum line: (time, velocity) pairs.
struct Hit {
    double time;
    double vel;
};
std::vector<Hit> parseHits(const std::string& line, double stepSec, double start);

/// Tempo arithmetic for a song in 4/4 (or beatsPerBar/4) with a fixed number of steps per beat.
struct Tempo {
    double bpm = 120;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    double beat() const { return 60.0 / bpm; }
    double step() const { return beat() / stepsPerBeat; }
    double bar() const { return beat() * beatsPerBar; }
    int stepsPerBar() const { return beatsPerBar * stepsPerBeat; }
};

}  // namespace synth
