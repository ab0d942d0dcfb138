/*
 * Turns manifest text into checked entries, or into one error message naming the line at fault.
 * loadManifest reads the whole file and hands the text to parseManifest, which stops at the first
 * bad line. Entries gather in a local list that replaces the caller's vector only when the whole
 * text is good, so a failure leaves that vector as it was.
 */
#include "manifest.h"

#include <fstream>
#include <set>
#include <sstream>

namespace synth {

bool parseManifest(const std::string& text, std::vector<ManifestEntry>& out, std::string& error) {
    std::istringstream in(text);
    std::vector<ManifestEntry> entries;
    std::set<std::string> seen;
    int lineNo = 0;
    // Reads lineNo by reference, so the message carries the line being parsed at the time of the
    // call.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream fields(line);
        ManifestEntry e;
        std::string kind, extra;
        if (!(fields >> e.path)) continue;  // blank or comment
        if (!(fields >> kind >> e.minSec >> e.maxSec)) return fail("expected: path kind min max");
        if (fields >> extra) return fail("unexpected '" + extra + "'");
        if (kind == "effect")
            e.kind = SoundKind::Effect;
        else if (kind == "loop")
            e.kind = SoundKind::Loop;
        else if (kind == "music")
            e.kind = SoundKind::Music;
        else
            return fail("unknown kind '" + kind + "'");
        if (!(e.minSec > 0 && e.minSec <= e.maxSec)) return fail("duration range must be 0 < min <= max");
        // The length test must precede the compare, whose size() - 4 would wrap around on a
        // shorter path. The shortest accepted form has five characters, such as a.mp3.
        if (e.path.find("..") != std::string::npos || e.path.front() == '/' || e.path.size() < 5 ||
            e.path.compare(e.path.size() - 4, 4, ".mp3") != 0)
            return fail("path must be a relative .mp3 name inside the folder");
        if (!seen.insert(e.path).second) return fail("duplicate '" + e.path + "'");
        e.line = lineNo;
        entries.push_back(e);
    }
    out = std::move(entries);
    return true;
}

bool loadManifest(const std::string& file, std::vector<ManifestEntry>& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!parseManifest(text.str(), out, error)) {
        error = file + ": " + error;
        return false;
    }
    return true;
}

}  // namespace synth
