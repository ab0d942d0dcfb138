#include "io/settings_store.h"

#include "base/log.h"
#include "io/asset_locator.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace wisp {

namespace {

std::string homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::string tempPathFor(const std::string& path) { return path + ".tmp-" + std::to_string(getpid()); }

// Temporary files of writers that were killed mid-write are useless; those of live
// processes (another copy of the game) are left alone.
void removeStaleTemporaries(const std::string& path) {
    fs::path file(path);
    std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        int pid = 0;
        std::string_view digits = std::string_view(name).substr(prefix.size());
        auto [ptr, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        if (err != std::errc() || ptr != digits.data() + digits.size() || pid <= 0) continue;
        if (pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

}  // namespace

SettingsStore& SettingsStore::shared() {
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore(std::string path) : path_(path.empty() ? defaultPath() : std::move(path)) {}

SettingsStore::~SettingsStore() {
    if (dirty_) flush();
}

std::string SettingsStore::defaultPath() {
    if (const char* env = std::getenv("WOBBET_SETTINGS"); env && *env) return env;
    std::string data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        data = xdg;
    } else {
        data = homeDir() + "/.local/share";
    }
    return data + "/wobbet/settings.txt";
}

void SettingsStore::configureFromArgs(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--settings" && i + 1 < argc) {
            setPath(argv[++i]);
        } else if (arg.starts_with("--settings=")) {
            setPath(std::string(arg.substr(11)));
        }
    }
}

void SettingsStore::setPath(std::string path) {
    if (path.empty() || path == path_) return;
    if (dirty_) flush();
    path_ = std::move(path);
    entries_.clear();
    loaded_ = false;
    dirty_ = false;
    lastWriteFailed_ = false;
}

void SettingsStore::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    removeStaleTemporaries(path_);
    std::error_code ec;
    if (!fs::exists(path_, ec) && !ec) return;  // first start: nothing stored yet
    std::string error;
    auto text = readFile(path_, &error);
    if (!text) {
        moveAside(error);
        return;
    }
    SettingsMap read;
    if (!parseSettingsText(*text, &read, &error)) {
        moveAside(error);
        return;
    }
    entries_ = std::move(read);
}

void SettingsStore::moveAside(const std::string& reason) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string aside = path_ + ".damaged-" + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        logLine("Settings file %s is damaged (%s); moved it to %s and started with defaults", path_.c_str(),
                reason.c_str(), aside.c_str());
    } else {
        logLine("Settings file %s is damaged (%s) and could not be moved aside (%s); starting with defaults",
                path_.c_str(), reason.c_str(), std::strerror(errno));
    }
}

bool SettingsStore::hasKey(std::string_view key) {
    ensureLoaded();
    return entries_.find(key) != entries_.end();
}

bool SettingsStore::getBool(std::string_view key, bool fallback) {
    ensureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const std::string& t = it->second.text;
    return !(t.empty() || t == "0" || t == "false");
}

int SettingsStore::getInt(std::string_view key, int fallback) {
    ensureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const std::string& t = it->second.text;
    int v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc()) return t == "true" ? 1 : 0;
    return v;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) {
    ensureLoaded();
    auto it = entries_.find(key);
    return it == entries_.end() ? std::string(fallback) : it->second.text;
}

void SettingsStore::set(std::string_view key, char type, std::string text) {
    ensureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), SettingsEntry{type, std::move(text)});
        dirty_ = true;
    } else if (it->second.type != type || it->second.text != text) {
        it->second = SettingsEntry{type, std::move(text)};
        dirty_ = true;
    }
}

void SettingsStore::setBool(std::string_view key, bool value) { set(key, 'b', value ? "1" : "0"); }

void SettingsStore::setInt(std::string_view key, int value) { set(key, 'i', std::to_string(value)); }

void SettingsStore::setString(std::string_view key, std::string_view value) {
    set(key, 's', std::string(value));
}

bool SettingsStore::flush() {
    if (!dirty_) return true;
    if (!write()) return false;
    dirty_ = false;
    return true;
}

bool SettingsStore::write() {
    fs::path file(path_);
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string temp = tempPathFor(path_);
    std::string text = formatSettingsText(entries_);
    int fd = -1;
    auto fail = [&](const char* step) {
        int saved = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        // One line per run of failures, not one per frame.
        if (!lastWriteFailed_)
            logLine("Settings not saved to %s (%s failed: %s); will retry", path_.c_str(), step,
                    std::strerror(saved));
        lastWriteFailed_ = true;
        return false;
    };
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("open");
    if (!writeAll(fd, text)) return fail("write");
    if (::fsync(fd) != 0) return fail("sync");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("close");
    if (::rename(temp.c_str(), path_.c_str()) != 0) return fail("rename");
    // The rename is only durable once the folder itself is on disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    if (lastWriteFailed_) logLine("Settings saved to %s again", path_.c_str());
    lastWriteFailed_ = false;
    return true;
}

}  // namespace wisp
