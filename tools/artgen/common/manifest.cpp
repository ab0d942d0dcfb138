/*
 * Reads manifest files into a set of entry strings such as "sheet NAME" or "frame SHEET NAME".
 * Each line is stripped of its comment, split into words and checked; a numbered range is expanded
 * into single frames, so later lookups need only compare strings.
 */
#include "common/manifest.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace art {

// The pattern is used as a printf format, so it must first pass onlyOneIntConversion. "walk_%05d"
// with 20 gives "walk_00020"; results are cut at 511 characters.
std::string formatFrame(const std::string& pattern, int number) {
    char buf[512];
    std::snprintf(buf, sizeof buf, pattern.c_str(), number);
    return buf;
}

// Accepts %d with optional digits, as in %05d, and skips %% as a literal. Another conversion, a
// flag like '-' or a trailing lone % is refused, since snprintf receives exactly one int.
static bool onlyOneIntConversion(const std::string& p) {
    int conversions = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] != '%') continue;
        if (i + 1 < p.size() && p[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < p.size() && (isdigit(static_cast<unsigned char>(p[j])) || p[j] == '0')) ++j;
        if (j >= p.size() || p[j] != 'd') return false;
        ++conversions;
        i = j;
    }
    return conversions == 1;
}

// Stops at the first bad line, leaving entries already added in the set. Duplicates merge.
bool readManifest(const std::filesystem::path& file, std::set<std::string>* entries, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        *error = "cannot read manifest " + file.string();
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        auto bad = [&](const std::string& why) {
            *error = file.string() + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        };
        std::string a, b;
        if (kind == "image" || kind == "file" || kind == "sheet") {
            if (!(words >> a)) return bad("missing asset name");
            entries->insert(kind + " " + a);
        } else if (kind == "frame") {
            if (!(words >> a >> b)) return bad("frame needs a sheet and a name");
            entries->insert("frame " + a + " " + b);
        } else if (kind == "frames") {
            int from = 0, to = -1;
            if (!(words >> a >> b >> from >> to))
                return bad("frames needs a sheet, a pattern and two numbers");
            if (!onlyOneIntConversion(b)) return bad("pattern must hold exactly one %d conversion");
            if (to < from) return bad("empty range");
            // Both ends count: 1 to 3 adds three frames.
            for (int n = from; n <= to; ++n) entries->insert("frame " + a + " " + formatFrame(b, n));
        } else {
            return bad("unknown entry kind '" + kind + "'");
        }
    }
    return true;
}

}  // namespace art
