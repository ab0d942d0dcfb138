// Renders every sound of the manifest and writes it as MP3.
//
//   synth --manifest FILE --out DIR [--levels FILE] [--stamp FILE] [--wav DIR] [--only PATH]
//
// Fails (exit 1) when an entry has no recipe, a rendered length falls outside
// its range, or a file cannot be written. Prints the peak and RMS of each file.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "manifest.h"
#include "mp3_writer.h"
#include "recipes.h"

using namespace synth;

namespace {

// One slot per entry, filled by make. ok turns true only once the file is written, so a default or
// half-filled Result already counts as a failure, with message giving the reason.
struct Result {
    bool ok = false;
    std::string message;
    Levels levels{};
    double seconds = 0;
    size_t bytes = 0;
};

// Effects peak at most at -1.5 dBFS and music at -3 dBFS, leaving room for the MP3 decoder's
// overshoot; music sits well under the effects, which the game plays at full volume over it.
constexpr double kEffectPeak = 0.84;
constexpr double kEffectRmsDb = -15.0;
constexpr double kMusicPeak = 0.70;
constexpr double kMusicRmsDb = -18.0;

int bitrateFor(SoundKind k) { return k == SoundKind::Music ? 160 : 128; }

// Writes 16-bit PCM behind a 44-byte header. Integers go out in the machine's own byte order, and
// WAV expects little-endian. Samples must already lie within -1..1 to fit int16_t, so call it
// after the level is set.
void writeWav(const std::string& path, const Sound& s) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes per sample. The RIFF size leaves out its own first 8 bytes: 100 stereo frames give
    // data = 400 and a RIFF size of 436.
    const uint32_t data = static_cast<uint32_t>(s.frames() * s.channels * 2);
    f.write("RIFF", 4), u32(36 + data), f.write("WAVEfmt ", 8), u32(16), u16(1),
        u16(static_cast<uint16_t>(s.channels));
    u32(kRate), u32(kRate * 2 * s.channels), u16(static_cast<uint16_t>(2 * s.channels)), u16(16);
    f.write("data", 4), u32(data);
    for (size_t i = 0; i < s.frames(); ++i)
        for (int c = 0; c < s.channels; ++c)
            u16(static_cast<uint16_t>(static_cast<int16_t>((c ? s.right : s.left)[i] * 32767)));
}

// Takes one entry from recipe to file; no file is written until the length check has passed.
// Several threads run it at once without a lock: each call has its own Sound and Result, and
// parseManifest rejects duplicate paths, so output files do not collide.
Result make(const ManifestEntry& e, const std::string& outDir, const std::string& wavDir) {
    Result r;
    const auto it = recipes().find(e.path);
    if (it == recipes().end()) {
        r.message = "no recipe for " + e.path;
        return r;
    }
    Sound s = it->second();
    // Only one-shot effects are trimmed and faded. Loop and Music must keep their exact length and
    // ends or the seam would jump, so a Loop passes here unchanged and just gets the effect levels
    // below.
    if (e.kind == SoundKind::Effect) {
        trimTail(s, -60.0);
        // A voice still ringing when the buffer ends would stop with a click.
        const size_t fade = std::min<size_t>(s.frames(), kRate / 100);
        // i counts back from the end: the last sample is multiplied by 0 and the gain grows
        // towards the start. With fade = 400, i = 100 gives 0.25.
        for (size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            s.left[s.frames() - 1 - i] *= g;
            if (s.channels == 2) s.right[s.frames() - 1 - i] *= g;
        }
    }
    if (e.kind == SoundKind::Music) {
        // Saturation alters peak and RMS, so it has to come before master sets them.
        saturate(s, 1.3);
        master(s, kMusicPeak, kMusicRmsDb);
    } else {
        master(s, kEffectPeak, kEffectRmsDb);
    }
    // Taken after trimming, so an effect's manifest range applies to what is left, not to the
    // recipe's full buffer.
    r.seconds = s.seconds();
    if (r.seconds < e.minSec || r.seconds > e.maxSec) {
        char buf[256];
        std::snprintf(buf, sizeof buf, "%s lasts %.3f s, outside %.3f..%.3f", e.path.c_str(), r.seconds,
                      e.minSec, e.maxSec);
        r.message = buf;
        return r;
    }
    r.levels = measure(s);
    const auto bytes =
        isLooping(e.kind) ? encodeMp3Loop(s, bitrateFor(e.kind)) : encodeMp3(s, bitrateFor(e.kind));
    if (bytes.empty() || !writeFileAtomically(outDir + "/" + e.path, bytes)) {
        r.message = "cannot encode or write " + e.path;
        return r;
    }
    // parseManifest only accepts paths ending in .mp3, so cutting four characters leaves the stem:
    // scene1.mp3 becomes scene1.wav.
    if (!wavDir.empty()) writeWav(wavDir + "/" + e.path.substr(0, e.path.size() - 4) + ".wav", s);
    r.bytes = bytes.size();
    r.ok = true;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestFile, outDir, levelsFile, stampFile, wavDir, only;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--manifest")
            manifestFile = v;
        else if (k == "--out")
            outDir = v;
        else if (k == "--levels")
            levelsFile = v;
        else if (k == "--stamp")
            stampFile = v;
        else if (k == "--wav")
            wavDir = v;
        else if (k == "--only")
            only = v;
        else {
            std::fprintf(stderr, "synth: unknown option %s\n", k.c_str());
            return 1;
        }
    }
    if (manifestFile.empty() || outDir.empty()) {
        std::fprintf(stderr,
                     "usage: synth --manifest FILE --out DIR [--levels FILE] [--stamp FILE] [--wav DIR] "
                     "[--only PATH]\n");
        return 1;
    }
    std::vector<ManifestEntry> entries;
    std::string error;
    if (!loadManifest(manifestFile, entries, error)) {
        std::fprintf(stderr, "synth: %s\n", error.c_str());
        return 1;
    }
    // Check every recipe exists before spending time on rendering.
    bool missing = false;
    for (const auto& e : entries)
        if (!recipes().count(e.path)) {
            std::fprintf(stderr, "synth: %s:%d: no recipe for %s\n", manifestFile.c_str(), e.line,
                         e.path.c_str());
            missing = true;
        }
    if (missing) return 1;
    // Filtering follows the recipe check, so a run with --only still reports gaps anywhere in the
    // manifest.
    if (!only.empty()) std::erase_if(entries, [&](const ManifestEntry& e) { return e.path != only; });

    // Longest renders first so the threads finish together.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Only the indices move; entries and results stay in manifest order, and so does the table.
    // Kinds effect, music, loop give the order 1, 0, 2.
    std::stable_partition(order.begin(), order.end(),
                          [&](size_t i) { return entries[i].kind == SoundKind::Music; });

    std::vector<Result> results(entries.size());
    std::atomic<size_t> next{0};
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of one.
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // Each next++ hands out a different index, so every results slot has a single writer.
            // The joins below must finish before results is read.
            for (size_t k; (k = next++) < order.size();)
                results[order[k]] = make(entries[order[k]], outDir, wavDir);
        });
    for (auto& t : pool) t.join();

    std::string table =
        "file                                                      kind     secs   peak dBFS  rms dBFS     "
        "bytes\n";
    bool ok = true;
    size_t total = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        const auto& r = results[i];
        if (!r.ok) {
            std::fprintf(stderr, "synth: %s\n", r.message.c_str());
            ok = false;
            continue;
        }
        // Indexed by the enum value, so the order must follow SoundKind.
        static const char* kKinds[] = {"effect", "loop", "music"};
        char line[256];
        std::snprintf(line, sizeof line, "%-57s %-6s %7.3f %10.2f %9.2f %9zu\n", e.path.c_str(),
                      kKinds[static_cast<int>(e.kind)], r.seconds, r.levels.peakDb, r.levels.rmsDb, r.bytes);
        table += line;
        total += r.bytes;
    }
    table += "total bytes: " + std::to_string(total) + "\n";
    // A failed run leaves the levels file and the stamp untouched, though entries that succeeded
    // have already been written to outDir.
    if (!ok) return 1;
    std::fputs(table.c_str(), stdout);
    if (!levelsFile.empty()) std::ofstream(levelsFile) << table;
    if (!stampFile.empty()) std::ofstream(stampFile) << "ok\n";
    return 0;
}
