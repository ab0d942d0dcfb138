/*
 * Turns tune text into timed notes, chords and drum hits. Melody lines and progressions are first
 * split into words with bar marks dropped, while drum lines are read character by character. Note
 * names and chord symbols share one pitch-class reader, whose count of characters used tells the
 * callers where the octave or chord quality begins. Times are in seconds, counted as start plus
 * step index times step length.
 */
#include "sequencer.h"

#include <cctype>
#include <sstream>

namespace synth {

namespace {
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        if (w != "|") out.push_back(w);
    return out;
}

// Pitch class of a letter with optional '#' or 'b'; returns the characters used, 0 when none.
size_t pitchClass(const std::string& s, int& pc) {
    static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (s.empty() || s[0] < 'A' || s[0] > 'G') return 0;
    pc = kLetters[s[0] - 'A'];
    size_t used = 1;
    if (s.size() > 1 && s[1] == '#')
        pc += 1, used = 2;
    else if (s.size() > 1 && s[1] == 'b')
        pc -= 1, used = 2;
    // Cb gives -1 and B# gives 12; adding 12 first keeps the remainder non-negative, so they wrap
    // to 11 and 0.
    pc = (pc + 12) % 12;
    return used;
}
}  // namespace

int parseNoteName(const std::string& name) {
    int pc = 0;
    const size_t used = pitchClass(name, pc);
    if (used == 0 || used >= name.size()) return -1;
    const std::string oct = name.substr(used);
    if (oct.size() != 1 || !std::isdigit(static_cast<unsigned char>(oct[0]))) return -1;
    // Cb and B# cross the octave line.
    int octave = oct[0] - '0';
    // Since pc has already wrapped, Cb4 must drop to octave 3: 12 * 4 + 11 = 59, the same as B3.
    if (name[0] == 'C' && name[1] == 'b') octave -= 1;
    if (name[0] == 'B' && name[1] == '#') octave += 1;
    return 12 * (octave + 1) + pc;
}

int lineSteps(const std::string& line) { return static_cast<int>(words(line).size()); }

std::vector<Note> parseLine(const std::string& line, double stepSec, double start, double vel,
                            int transpose) {
    std::vector<Note> notes;
    bool holding = false;
    int step = 0;
    for (const auto& w : words(line)) {
        if (w == "-") {
            // holding is true only after a note was pushed, so back() exists; a hold after a rest
            // just passes time.
            if (holding) notes.back().dur += stepSec;
        } else if (w == ".") {
            holding = false;
        } else {
            const int midi = parseNoteName(w);
            if (midi >= 0) {
                notes.push_back({start + step * stepSec, stepSec, midiHz(midi + transpose), vel});
                holding = true;
            } else {
                // An unreadable word acts as a rest and still takes its step, so later notes keep
                // their timing.
                holding = false;
            }
        }
        ++step;
    }
    return notes;
}

std::vector<int> Chord::notes(int oct) const {
    std::vector<int> out;
    for (int i : intervals) out.push_back(12 * (oct + 1) + root + i);
    return out;
}

bool parseChord(const std::string& symbol, Chord& chord) {
    Chord c;
    std::string s = symbol;
    std::string slash;
    if (auto p = s.find('/'); p != std::string::npos) slash = s.substr(p + 1), s = s.substr(0, p);
    const size_t used = pitchClass(s, c.root);
    if (used == 0) return false;
    const std::string q = s.substr(used);
    struct Quality {
        const char* name;
        std::vector<int> iv;
    };
    static const Quality kQualities[] = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},   {"dim", {0, 3, 6}},  {"sus4", {0, 5, 7}},  {"sus2", {0, 2, 7}},
        {"add9", {0, 4, 7, 14}}, {"6", {0, 4, 7, 9}}, {"m6", {0, 3, 7, 9}}, {"aug", {0, 4, 8}},
    };
    bool found = false;
    for (const auto& k : kQualities)
        if (q == k.name) c.intervals = k.iv, found = true;
    if (!found) return false;
    c.bass = c.root;
    // The bass must be a bare pitch class, so C/E gives bass 4 but C/E4 fails. Working on the
    // local c leaves the caller's chord untouched on failure.
    if (!slash.empty() && pitchClass(slash, c.bass) != slash.size()) return false;
    chord = c;
    return true;
}

std::vector<Chord> parseProgression(const std::string& text) {
    std::vector<Chord> out;
    for (const auto& w : words(text)) {
        Chord c;
        // Unreadable symbols are dropped without leaving a gap in the list.
        if (parseChord(w, c)) out.push_back(c);
    }
    return out;
}

std::vector<Hit> parseHits(const std::string& line, double stepSec, double start) {
    std::vector<Hit> hits;
    int step = 0;
    for (char ch : line) {
        if (ch == ' ' || ch == '|') continue;
        if (ch == 'x')
            hits.push_back({start + step * stepSec, 1.0});
        else if (ch == 'o')
            hits.push_back({start + step * stepSec, 0.55});
        // Any character other than a space or bar mark takes one step, so hits may be written
        // without separators.
        ++step;
    }
    return hits;
}

}  // namespace synth
