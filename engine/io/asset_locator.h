// Where the game's files are.
//
// Every file the game opens is named by an asset name: a relative path such as
// "SpriteSheet/ball_spritesheet.plist" under one asset root. The root is, in
// order of preference: what the host set (`setRoot`, usually from a command-line
// option through `configureFromArgs`), the WOBBET_ASSETS environment variable,
// an "assets" folder beside the executable, the installed asset folder (found
// from the executable's folder, so a moved install still works), and the build
// tree's asset folder.
// Names may not leave the root: absolute names, ".." segments and symlinks that
// point outside are refused, so a level file cannot make the game read
// arbitrary files.
//
// An overlay folder inside the root (`setOverlayFolder`) holds files that stand
// in for those of the same name: a look-up tries "<overlay>/<name>" first and
// falls back to the name itself, so a variant (a language's pictures, say) needs
// only the files that differ.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wisp {

class AssetLocator {
public:
    /// The process-wide locator.
    static AssetLocator& shared();

    /// Reads "--assets DIR" or "--assets=DIR" from the host's arguments; other arguments are ignored.
    void configureFromArgs(int argc, const char* const* argv);
    /// Uses `dir` as the asset root from now on.
    void setRoot(std::string dir);
    /// The asset root in use (picked on first use when nothing was set).
    const std::string& root();
    /// Files under `folder` (a safe name inside the root) stand in for those of the same name;
    /// empty turns the overlay off. An unsafe folder is refused with a log line.
    void setOverlayFolder(std::string folder);
    const std::string& overlayFolder() const { return overlay_; }

    /// Full path of an existing asset; logs one line naming it and returns nothing when the
    /// name is unsafe or the file is missing.
    std::optional<std::string> resolve(std::string_view name);
    /// Like `resolve`, without the log line.
    std::optional<std::string> find(std::string_view name);
    /// Whether the asset exists (no log line).
    bool exists(std::string_view name) { return find(name).has_value(); }

    /// The root used when none was set, for a program in `exeDir`: WOBBET_ASSETS, else an "assets"
    /// folder in `exeDir`, else the installed asset folder (`installedAssetDir` from `exeDir`),
    /// else the build tree's asset folder. Folders that do not exist are passed over.
    static std::string defaultRoot(const std::string& exeDir);
    /// Where `cmake --install` puts the assets, relative to the program's folder; empty if unknown.
    static std::string_view installedAssetDir();

    /// Whether `name` is a relative name that stays inside the root (no "..", not absolute, not empty).
    static bool isSafeName(std::string_view name);

private:
    std::optional<std::string> lookUp(std::string_view name, bool log);
    std::optional<std::string> lookUpIn(std::string_view name, bool log);
    std::string root_;
    std::string overlay_;   // ending in '/' when set
    std::string realRoot_;  // the root with links resolved, ending in '/'; found on first look-up
};

/// Whole contents of a regular file by filesystem path (a FIFO or device is refused without blocking); on
/// failure, or past `maxBytes`, nothing, and `error` (if given) gets one line.
std::optional<std::string> readFile(const std::string& path, std::string* error = nullptr,
                                    uint64_t maxBytes = UINT64_MAX);
/// Whole contents of an asset; a missing or unsafe name logs one line and gives nothing.
std::optional<std::string> readAsset(std::string_view name);
/// Asset name of `relative` taken from the folder of the asset `base` ("a/b.tmx" + "t.tsx" = "a/t.tsx").
std::string siblingName(std::string_view base, std::string_view relative);

}  // namespace wisp
