// Voices for the music and the jingles: each call renders one note or one drum
// hit into a sound, starting at a time in seconds and mixed in (added), with a
// pan for stereo sounds. A note rings for its duration plus its own release,
// so callers leave tail room (or fold it back onto the start of a loop).
#pragma once

#include "dsp.h"

namespace synth {

struct Note {
    double start = 0;   // seconds
    double dur = 0.25;  // seconds the key is held
    double hz = 440;
    double vel = 1.0;  // 0..1
};

// Tonal voices.
void pluck(Sound& s, const Note& n, float pan, Rng& rng, double brightness = 0.5, double ring = 1.0);
void marimba(Sound& s, const Note& n, float pan);
void bell(Sound& s, const Note& n, float pan, double ring = 1.5);
void lead(Sound& s, const Note& n, float pan, double cutoff = 2600, double duty = 0.3);
void flute(Sound& s, const Note& n, float pan, Rng& rng);
void pad(Sound& s, const Note& n, float pan, double cutoff = 1400, double attack = 0.4);
void bass(Sound& s, const Note& n, float pan, double cutoff = 700);
void brass(Sound& s, const Note& n, float pan, double bright = 1.0);
void strings(Sound& s, const Note& n, float pan, double attack = 0.25);
/// Short chiptune square blip (menu jingles).
void blip(Sound& s, const Note& n, float pan = 0.f, double duty = 0.25);

// Percussion; vel 0..1.
void kick(Sound& s, double t, double vel);
void snare(Sound& s, double t, double vel, Rng& rng, float pan = 0.f);
void hat(Sound& s, double t, double vel, bool open, Rng& rng, float pan = 0.f);
void shaker(Sound& s, double t, double vel, Rng& rng, float pan = 0.f);
void clap(Sound& s, double t, double vel, Rng& rng, float pan = 0.f);
void tom(Sound& s, double t, double hz, double vel, float pan = 0.f);
void woodblock(Sound& s, double t, double hz, double vel, float pan = 0.f);
/// Soft low cymbal swell / crash.
void crash(Sound& s, double t, double vel, Rng& rng, float pan = 0.f);

}  // namespace synth
