// artgen: draws every image and sprite sheet of the game.
//
//   artgen --out DIR --manifest FILE [--manifest FILE ...] [--contact DIR] [--only PAINTER]
//
// Runs every registered painter (in parallel), writes the assets under DIR,
// then checks the result against the manifests: a listed entry that was not
// produced fails the run; a produced entry that is not listed is reported.
#include "common/manifest.h"
#include "common/output.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

// Fontconfig (behind cairo's text) keeps caches it never frees; the leak
// checker of the sanitizer build must not fail the art build over them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// One PNG per sheet: a row per animation (frame names minus their number), for review by eye.
void writeContactSheets(const art::Output& out, const std::filesystem::path& dir) {
    for (const art::Sheet* s : out.sheets()) {
        std::map<std::string, std::vector<std::string>> rows;
        for (const auto& n : s->frameNames()) {
            std::string key = n;
            auto dot = key.rfind('.');
            if (dot != std::string::npos) key.erase(dot);
            // A word after the number ("walk_00020_light") stays in the row name.
            std::string suffix;
            auto us = key.rfind('_');
            if (us != std::string::npos && us > 0 && isdigit(static_cast<unsigned char>(key[us - 1])) &&
                us + 1 < key.size() && !isdigit(static_cast<unsigned char>(key[us + 1]))) {
                suffix = key.substr(us);
                key.erase(us);
            }
            while (!key.empty() && isdigit(static_cast<unsigned char>(key.back()))) key.pop_back();
            rows[key + suffix].push_back(n);
        }
        int cell = 0, widest = 0;
        for (const auto& [k, names] : rows) {
            for (const auto& n : names) {
                auto [w, h] = s->frameSize(n);
                cell = std::max({cell, w, h});
            }
            widest = std::max(widest, static_cast<int>(names.size()));
        }
        // Very wide frames (the boss's reaching hand) are shown shrunk, so the
        // contact sheet stays a sensible size.
        const double zoom = std::min(1.0, 480.0 / std::max(cell, 1));
        cell = static_cast<int>(std::ceil(cell * zoom));
        const int label = 16, cols = std::min(widest, 24);
        int height = 0;
        for (const auto& [k, names] : rows)
            height += label + cell * ((static_cast<int>(names.size()) + cols - 1) / cols);
        art::Canvas sheet(std::max(1, cols * cell), std::max(1, height));
        cairo_t* cr = sheet.cr();
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.75);
        cairo_paint(cr);
        int y = 0;
        for (const auto& [k, names] : rows) {
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 12);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.3);
            cairo_move_to(cr, 4, y + 12);
            std::string text = k + "  (" + std::to_string(names.size()) + ")";
            cairo_show_text(cr, text.c_str());
            y += label;
            for (size_t i = 0; i < names.size(); ++i) {
                int cx = static_cast<int>(i % cols) * cell, cy = y + static_cast<int>(i / cols) * cell;
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_scale(cr, zoom, zoom);
                s->drawFrame(names[i], cr, 0, 0);
                cairo_restore(cr);
            }
            y += cell * ((static_cast<int>(names.size()) + cols - 1) / cols);
        }
        std::filesystem::path file = dir / s->plistName();
        file.replace_extension(".contact.png");
        sheet.writePng(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path outDir, contactDir;
    std::vector<std::filesystem::path> manifests;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "artgen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out")
            outDir = next();
        else if (a == "--manifest")
            manifests.emplace_back(next());
        else if (a == "--contact")
            contactDir = next();
        else if (a == "--only")
            only = next();
        else {
            std::fprintf(stderr, "artgen: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "artgen: --out DIR is required\n");
        return 2;
    }

    std::set<std::string> wanted;
    for (const auto& m : manifests) {
        std::string error;
        if (!art::readManifest(m, &wanted, &error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
    }

    art::Output out(outDir);
    std::vector<art::PainterEntry> jobs;
    for (const auto& p : art::painters())
        if (only.empty() || only == p.name) jobs.push_back(p);
    std::atomic<size_t> nextJob{0};
    unsigned threads = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), 8));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t j; (j = nextJob++) < jobs.size();) jobs[j].fn(out);
        });
    for (auto& th : pool) th.join();

    int status = 0;
    for (const auto& f : out.failures()) {
        std::fprintf(stderr, "artgen: %s\n", f.c_str());
        status = 1;
    }
    std::set<std::string> made = out.produced();
    if (only.empty()) {
        for (const auto& w : wanted)
            if (!made.count(w)) {
                std::fprintf(stderr, "artgen: not produced: %s\n", w.c_str());
                status = 1;
            }
        for (const auto& m : made)
            if (!wanted.count(m) && m.rfind("frame ", 0) != 0)
                std::fprintf(stderr, "artgen: not in any manifest: %s\n", m.c_str());
    }
    if (!contactDir.empty()) writeContactSheets(out, contactDir);
    std::printf("artgen: %zu painters, %zu entries written to %s\n", jobs.size(), made.size(),
                outDir.c_str());
    // Drop cairo's and fontconfig's caches so leak checkers see only our own allocations.
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}
