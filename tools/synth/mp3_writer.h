// MP3 output through LAME: constant bit rate, no ID3 tag, and the LAME info
// frame written at the front so decoders can drop the encoder's padding and
// loops join sample-exactly.
#pragma once

#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

/// Encodes the sound at kbps into MP3 bytes; empty on encoder failure.
std::vector<unsigned char> encodeMp3(const Sound& s, int kbps);

/// Samples of wrapped context on each side of a loop (kept within the tag's 12-bit trim fields).
constexpr size_t kLoopContext = 1728;

/// Encodes a sound that repeats: its ends are coded as if it were already looping, so the seam
/// decodes as cleanly as the middle; empty on failure.
std::vector<unsigned char> encodeMp3Loop(const Sound& s, int kbps);

/// Writes bytes to path (creating parent folders) through a temporary file and a rename; false on failure.
bool writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace synth
