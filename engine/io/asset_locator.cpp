/*
 * Turns asset names into paths of regular files under one root folder and reads such files whole.
 * readAsset asks the shared locator for a path; the look-up tries the overlay copy first, and
 * lookUpIn checks the name, the file's type and where its links lead. readFile then checks type
 * and size again on the opened file. The root and its resolved form are filled in on first use
 * without a lock, so a locator is for one thread at a time.
 */
#include "io/asset_locator.h"

#include "base/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace wisp {

namespace {

// An empty result, when the link cannot be read, makes defaultRoot skip both folders that depend
// on it.
std::string executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

}  // namespace

std::string_view AssetLocator::installedAssetDir() {
#ifdef WOBBET_INSTALLED_ASSET_DIR
    return WOBBET_INSTALLED_ASSET_DIR;
#else
    return {};
#endif
}

std::string AssetLocator::defaultRoot(const std::string& exeDir) {
    // An empty variable counts as unset. The value is returned without a directory test, unlike
    // the two folders tried next.
    if (const char* env = std::getenv("WOBBET_ASSETS"); env && *env) return env;
    std::error_code ec;
    if (!exeDir.empty() && fs::is_directory(fs::path(exeDir) / "assets", ec))
        return (fs::path(exeDir) / "assets").string();
    // Relative to the program, so an installed tree still works when its prefix is moved.
    if (!exeDir.empty() && !installedAssetDir().empty()) {
        // Folded as text: "/opt/g/bin" with "../share/g" gives "/opt/g/share/g".
        fs::path installed = (fs::path(exeDir) / installedAssetDir()).lexically_normal();
        if (fs::is_directory(installed, ec)) return installed.string();
    }
#ifdef WOBBET_DEFAULT_ASSET_DIR
    return WOBBET_DEFAULT_ASSET_DIR;
#else
    return "assets";
#endif
}

AssetLocator& AssetLocator::shared() {
    static AssetLocator locator;
    return locator;
}

// Each match calls setRoot, so the last option wins. A final "--assets" with no value after it
// changes nothing.
void AssetLocator::configureFromArgs(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--assets" && i + 1 < argc) {
            setRoot(argv[++i]);
        } else if (arg.starts_with("--assets=")) {
            setRoot(std::string(arg.substr(9)));
        }
    }
}

void AssetLocator::setRoot(std::string dir) {
    root_ = std::move(dir);
    // This belongs to the old root; if kept, lookUpIn would measure the new root's files against
    // it.
    realRoot_.clear();
}

const std::string& AssetLocator::root() {
    if (root_.empty()) root_ = defaultRoot(executableDir());
    return root_;
}

// "de//" is stored as "de/". A refused folder also turns off the overlay set before it.
void AssetLocator::setOverlayFolder(std::string folder) {
    while (folder.ends_with('/')) folder.pop_back();
    if (!folder.empty() && !isSafeName(folder)) {
        logLine("Asset overlay folder refused (must stay inside the asset folder): '%s'", folder.c_str());
        folder.clear();
    }
    overlay_ = folder.empty() ? std::string() : folder + '/';
}

// Tests whole segments between slashes: "a..b/c" passes, while "a/../b" is refused even though it
// would stay inside. A NUL is refused because system calls would end the path there.
bool AssetLocator::isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> AssetLocator::lookUp(std::string_view name, bool log) {
    // The name is checked before the overlay is tried, so "<overlay>/.." cannot pass.
    if (!overlay_.empty() && isSafeName(name)) {
        // Silent, because a file absent from the overlay is normal; only the fallback to the plain
        // name may log.
        if (auto found = lookUpIn(overlay_ + std::string(name), false)) return found;
    }
    return lookUpIn(name, log);
}

std::optional<std::string> AssetLocator::lookUpIn(std::string_view name, bool log) {
    if (!isSafeName(name)) {
        if (log)
            logLine("Asset name refused (must stay inside the asset folder): '%.*s'",
                    static_cast<int>(name.size()), name.data());
        return std::nullopt;
    }
    fs::path full = fs::path(root()) / fs::path(name);
    std::error_code ec;
    // Follows links, so the tests below see the target's type, and a dangling link counts as not
    // found.
    fs::file_status status = fs::status(full, ec);
    if (!fs::exists(status)) {
        if (log)
            logLine("Asset not found: '%.*s' (looked in %s)", static_cast<int>(name.size()), name.data(),
                    root().c_str());
        return std::nullopt;
    }
    // A FIFO or a device would block the game or feed it endless bytes.
    if (!fs::is_regular_file(status)) {
        if (log)
            logLine("Asset name refused (not a regular file): '%.*s'", static_cast<int>(name.size()),
                    name.data());
        return std::nullopt;
    }
    // A symlink inside the tree may still point anywhere; only follow it if it lands inside.
    if (realRoot_.empty()) {
        realRoot_ = fs::canonical(root(), ec).native();
        if (ec) realRoot_.clear();
        if (!realRoot_.ends_with('/')) realRoot_ += '/';
    }
    fs::path realFile = fs::canonical(full, ec);
    if (ec) return std::nullopt;
    // The trailing slash makes this a whole-folder match: with "/data/assets/" as the real root,
    // "/data/assets-old/x" fails.
    if (!realFile.native().starts_with(realRoot_)) {
        if (log)
            logLine("Asset name refused (links outside the asset folder): '%.*s'",
                    static_cast<int>(name.size()), name.data());
        return std::nullopt;
    }
    return full.string();
}

std::optional<std::string> AssetLocator::resolve(std::string_view name) { return lookUp(name, true); }

std::optional<std::string> AssetLocator::find(std::string_view name) { return lookUp(name, false); }

// Type and size are taken from the open descriptor, not the path, so they describe the very file
// that is read. A file of exactly maxBytes is accepted.
std::optional<std::string> readFile(const std::string& path, std::string* error, uint64_t maxBytes) {
    // Non-blocking, so that a FIFO swapped in after the locator looked cannot stall the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = "cannot read " + path + ": not a regular file";
        return std::nullopt;
    }
    // Built only on a refusal: every asset read passes here.
    auto tooLarge = [&] {
        return "cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes";
    };
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        if (error) *error = tooLarge();
        return std::nullopt;
    }
    // From here the stream owns the descriptor and fclose closes both; the returns above must
    // close it themselves.
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, n);
        if (text.size() > maxBytes) break;  // grown since it was measured
    }
    // fread returns 0 at the end and on an error alike; only ferror tells them apart, and it must
    // be asked before fclose.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (text.size() > maxBytes) {
        if (error) *error = tooLarge();
        return std::nullopt;
    }
    if (failed) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    return text;
}

// resolve has already logged a bad name, so only a failed read logs here. An empty file gives an
// empty string, not nothing.
std::optional<std::string> readAsset(std::string_view name) {
    auto path = AssetLocator::shared().resolve(name);
    if (!path) return std::nullopt;
    std::string error;
    auto text = readFile(*path, &error);
    if (!text) logLine("Asset unreadable: %s", error.c_str());
    return text;
}

// Folds ".." away, since isSafeName refuses any that remain: "maps/a/one.tmx" with "../t.png"
// gives "maps/t.png". From "one.tmx" the same name stays "../t.png" and is refused at look-up, as
// is an absolute name, returned here unchanged.
std::string siblingName(std::string_view base, std::string_view relative) {
    if (!relative.empty() && relative.front() == '/') return std::string(relative);
    fs::path joined = fs::path(base).parent_path() / fs::path(relative);
    return joined.lexically_normal().generic_string();
}

}  // namespace wisp
