// The sound manifest: every file the game plays, what kind of sound it is and
// how long it may be. The generator makes exactly these files and the tests
// check the built ones against the same list.
#pragma once

#include <string>
#include <vector>

namespace synth {

enum class SoundKind { Effect, Loop, Music };

struct ManifestEntry {
    std::string path;  // relative to Media/mp3/
    SoundKind kind = SoundKind::Effect;
    double minSec = 0;
    double maxSec = 0;
    int line = 0;
};

/// Parses manifest text ("path kind min max" per line, '#' comments); on failure returns false
/// and sets error to "line N: what is wrong".
bool parseManifest(const std::string& text, std::vector<ManifestEntry>& out, std::string& error);

/// Reads and parses a manifest file.
bool loadManifest(const std::string& file, std::vector<ManifestEntry>& out, std::string& error);

/// Loops and music repeat seamlessly in the game.
inline bool isLooping(SoundKind k) { return k != SoundKind::Effect; }

}  // namespace synth
