// What painters write to, and how they are found.
//
// A painter is a function that draws one group of assets (a sheet, a set of
// screen images) and hands them to Output. Painters register themselves with
// ART_PAINTER; the generator runs them all in parallel, then checks that
// every manifest entry was produced.
#pragma once

#include "common/canvas.h"
#include "common/sheet.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace art {

class Output {
public:
    explicit Output(std::filesystem::path root) : root_(std::move(root)) {}

    /// Writes `c` as the PNG asset `assetName` (e.g. "Images/blank.png").
    void image(const std::string& assetName, const Canvas& c);
    /// Writes a finished sheet (texture and property list) and records its frames.
    void sheet(const Sheet& s);
    /// Copies an existing file (e.g. a font from a Debian package) to `assetName`.
    void file(const std::string& assetName, const std::filesystem::path& source);
    /// Reports a failure; the generator exits non-zero at the end.
    void fail(const std::string& message);

    const std::filesystem::path& root() const { return root_; }
    std::set<std::string> produced() const;
    std::vector<std::string> failures() const;
    std::vector<const Sheet*> sheets() const;

private:
    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::set<std::string> produced_;  // "image X", "sheet X", "frame X NAME", "file X"
    std::vector<std::string> failures_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
};

using Painter = void (*)(Output&);

struct PainterEntry {
    const char* name;
    Painter fn;
};

/// Every registered painter, in registration order.
std::vector<PainterEntry>& painters();

struct Registration {
    Registration(const char* name, Painter fn) { painters().push_back({name, fn}); }
};

}  // namespace art

/// Defines and registers a painter: ART_PAINTER(paintBall) { ... use `out` ... }
#define ART_PAINTER(fn)                                        \
    static void fn(art::Output& out);                          \
    static const art::Registration fn##_registration(#fn, fn); \
    static void fn(art::Output& out)
