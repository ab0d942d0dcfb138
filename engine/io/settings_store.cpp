#include "io/settings_store.h"

#include "base/log.h"
#include "io/asset_locator.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

namespace fs = std::filesystem;

namespace wisp {

namespace {

// Tries HOME, then the user database, then the working directory, so the result is not empty
// unless the database entry itself is.
std::string homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    // write() may take just part of the data or be interrupted by a signal, so it is repeated from
    // where it stopped. A return of 0 counts as failure, which keeps the loop from spinning.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The process id keeps two running copies of the game off each other's file, and
// removeStaleTemporaries() reads it back from the name. Both threads of one store use the same
// name; diskMutex_ keeps them apart.
std::string tempPathFor(const std::string& path) { return path + ".tmp-" + std::to_string(getpid()); }

std::string stamped(const std::string& path) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string aside = path + ".damaged-" + stamp;
    std::error_code ec;
    // Stamps are exact to the second, so a second damaged file within that second gets "-2", the
    // next "-3".
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
    return aside;
}

// The whole file, if it is a regular file of a sane size; otherwise nothing, with the reason
// and the errno of a failed open (to tell "may not read" from "cannot read").
std::optional<std::string> readSettingsFile(const std::string& path, std::string* reason, int* openErrno) {
    *openErrno = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *openErrno = errno;
        *reason = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) {
        *reason = "not a regular file";
        return std::nullopt;
    }
    // Checked before reading, so an oversized file is refused without being loaded into memory.
    if (std::uintmax_t(st.st_size) > kMaxSettingsFileBytes) {
        *reason = "it is " + std::to_string(st.st_size) + " bytes, more than the " +
                  std::to_string(kMaxSettingsFileBytes) + " a settings file may hold";
        return std::nullopt;
    }
    return readFile(path, reason);
}

// Joins at most `most` lines and counts the rest: five lines with a limit of 3 give "a; b; c; and
// 2 more".
std::string joined(const std::vector<std::string>& lines, size_t most) {
    std::string out;
    for (size_t i = 0; i < lines.size() && i < most; ++i) out += (i ? "; " : "") + lines[i];
    if (lines.size() > most) out += "; and " + std::to_string(lines.size() - most) + " more";
    return out;
}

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
        // The whole rest of the name must be a positive number. Zero and negative ids mean process
        // groups to kill(), so they must not reach it.
        if (err != std::errc() || ptr != digits.data() + digits.size() || pid <= 0) continue;
        // Signal 0 sends nothing and just tests whether the process exists. ESRCH alone proves it
        // gone; EPERM means it lives under another user. A file with our own id is a leftover from
        // an earlier process with that id, since loading comes before this store's first write to
        // the path.
        if (pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

// Writes `text` so that a crash leaves either the old file or the new one; the old one, when
// it was good, stays as the previous generation. No logging: it may run off the frame thread.
bool writeText(const std::string& path, const std::string& text, bool keepPrevious, std::string* failure) {
    fs::path file(path);
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string temp = tempPathFor(path);
    int fd = -1;
    auto fail = [&](const char* step) {
        int saved = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        *failure = std::string(step) + " failed: " + std::strerror(saved);
        return false;
    };
    // The new file keeps the mode of the one it replaces (a save the player made read-only stays so).
    struct stat old {};
    mode_t mode = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : 0600;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("open");
    if (mode != 0600 && ::fchmod(fd, mode) != 0) return fail("chmod");
    if (!writeAll(fd, text)) return fail("write");
    if (::fsync(fd) != 0) return fail("sync");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("close");
    if (keepPrevious) {
        // A second name for the current file: once the rename below replaces it, that name holds
        // the previous generation. Best effort; the main file is never without a name.
        std::string previous = path + ".previous";
        ::unlink(previous.c_str());
        (void)::link(path.c_str(), previous.c_str());
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");
    // The rename is only durable once the folder itself is on disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Where a chain of links ends (the path itself when it is no link); relative targets are taken
// from the link's folder, as the system does. A loop gives the last link reached.
std::string linkTarget(const std::string& path) {
    fs::path at(path);
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(at, ec)); ++hops) {
        fs::path target = fs::read_symlink(at, ec);
        if (ec) break;
        at = (target.is_absolute() ? target : at.parent_path() / target).lexically_normal();
    }
    return at.string();
}

// One copy of the game at a time saves to a file: each process holds an advisory lock on
// "<file>.lock" while it has a store on the file. Stores of one process share its lock.
class SaveLocks {
public:
    static SaveLocks& shared() {
        // Never destroyed: the shared store gives its lock back from its own destructor at exit,
        // after a static made later than it would be gone (the process closes the files).
        static SaveLocks* locks = new SaveLocks;
        return *locks;
    }
    // True when this process holds (or now took) the lock for `path`, or when the folder allows
    // no lock file (then nothing can be told, and the store saves as before).
    bool take(const std::string& path) {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = held_.find(path);
        if (it != held_.end() && it->second.owner == ::getpid()) {
            ++it->second.users;
            return true;
        }
        // A child forked from a holder is another copy: the lock it inherited is not its own.
        if (it != held_.end()) held_.erase(it);
        std::error_code ec;
        fs::path file(path);
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return true;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            return !busy;
        }
        held_[path] = {fd, 1, ::getpid()};
        return true;
    }
    void give(const std::string& path) {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = held_.find(path);
        if (it == held_.end() || it->second.owner != ::getpid() || --it->second.users > 0) return;
        ::close(it->second.fd);  // the lock file stays: removing it would race the next taker
        held_.erase(it);
    }

private:
    struct Held {
        int fd = -1;
        int users = 0;
        pid_t owner = 0;
    };
    std::mutex mutex_;
    std::map<std::string, Held> held_;
};

}  // namespace

SettingsStore& SettingsStore::shared() {
    // The locks are made first so that they go last: the store gives its lock back as it goes at
    // exit, and a lock table already destroyed would be read after its end.
    SaveLocks::shared();
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore(std::string path) : path_(path.empty() ? defaultPath() : std::move(path)) {}

SettingsStore::~SettingsStore() {
    if (dirty_ || writer_) flush();
    stopWriter();
    if (locked_) SaveLocks::shared().give(path_);
}

std::string SettingsStore::defaultPath() {
    if (const char* env = std::getenv("WOBBET_SETTINGS"); env && *env) return env;
    std::string data;
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory specification asks.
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
            // 11 is the length of "--settings=". An empty value changes nothing, because setPath()
            // ignores it.
            setPath(std::string(arg.substr(11)));
        }
    }
}

void SettingsStore::setPath(std::string path) {
    if (path.empty() || path == path_) return;
    if (dirty_ || writer_) flush();
    if (locked_) SaveLocks::shared().give(path_);
    locked_ = false;
    path_ = std::move(path);
    entries_.clear();
    bytes_ = 0;
    loaded_ = false;
    dirty_ = false;
    lastWriteFailed_ = false;
    readOnly_ = false;
    diskGood_ = false;
    refused_.clear();
}

void SettingsStore::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    // A linked save is the link's target: it is written through, and its previous generation
    // sits beside it, so the link keeps pointing at the live file.
    path_ = linkTarget(path_);
    removeStaleTemporaries(path_);
    std::error_code ec;
    fs::file_status status = fs::status(path_, ec);
    if (status.type() == fs::file_type::not_found || fs::is_regular_file(status)) {
        // Another copy of the game on the same save would erase this one's wins or lose its own:
        // the second copy plays on what the file holds and saves nothing.
        locked_ = SaveLocks::shared().take(path_);
        if (!locked_) {
            // Its good lines only: repairing or moving the file is the other copy's business.
            readOnly_ = true;
            std::string reason;
            int openErrno = 0;
            if (auto text = readSettingsFile(path_, &reason, &openErrno))
                entries_ = readSettingsText(*text).entries;
            countBytes();
            logLine("Settings file %s is in use by another copy of the game: this copy saves nothing to it",
                    path_.c_str());
            return;
        }
    }
    if (status.type() == fs::file_type::not_found) {
        // A first start, or a main file lost after a good save: its previous generation stands in.
        std::string previous;
        if (loadPrevious(&previous)) {
            dirty_ = true;
            logLine("Settings file %s is missing; went back to %s", path_.c_str(), previous.c_str());
            countBytes();
        }
        return;
    }
    if (!ec && !fs::is_regular_file(status)) {
        // A folder (or a pipe, a device) is nobody's save: never read, moved or written over.
        readOnly_ = true;
        logLine("Settings file %s is not a regular file: it is left as it is, and this run saves nothing",
                path_.c_str());
        return;
    }
    std::string reason;
    int openErrno = 0;
    auto text = readSettingsFile(path_, &reason, &openErrno);
    if (!text && (openErrno == EACCES || openErrno == EPERM)) {
        // Most likely left by a run with other rights: the save is fine, only not ours to read.
        readOnly_ = true;
        std::string previous;
        bool fellBack = loadPrevious(&previous);
        logLine(
            "Settings file %s may not be read (%s): it is left as it is, and this run saves nothing over "
            "it%s",
            path_.c_str(), reason.c_str(), fellBack ? (" (playing on " + previous + ")").c_str() : "");
        return;
    }
    SettingsRead read;
    if (text) read = readSettingsText(*text);
    if (text && !read.damaged()) {
        entries_ = std::move(read.entries);
        diskGood_ = true;
    } else if (text && !read.entries.empty()) {
        // Damaged, but with good lines: keep them, keep a copy of the original, write a clean file.
        std::string copy = copyAside();
        entries_ = std::move(read.entries);
        dirty_ = true;
        logLine("Settings file %s is damaged (%s); kept %zu entries, dropped %d lines; %s", path_.c_str(),
                joined(read.problems, 3).c_str(), entries_.size(), read.droppedLines,
                copy.empty() ? "could not keep a copy of the original"
                             : ("the original is kept as " + copy).c_str());
    } else {
        // Nothing to keep: the file goes aside whole and the previous generation stands in.
        if (text) reason = joined(read.problems, 3);
        std::string aside = moveAside();
        std::string moveError = aside.empty() ? std::strerror(errno) : "";
        std::string previous;
        bool fellBack = loadPrevious(&previous);
        if (fellBack) dirty_ = true;
        logLine("Settings file %s is damaged (%s); %s and %s", path_.c_str(), reason.c_str(),
                aside.empty() ? ("could not move it aside: " + moveError).c_str()
                              : ("moved it to " + aside).c_str(),
                fellBack ? ("went back to " + previous).c_str() : "started with defaults");
    }
    countBytes();
}

void SettingsStore::countBytes() {
    bytes_ = 0;
    for (const auto& [key, entry] : entries_) bytes_ += settingsLineBytes(key, entry);
}

bool SettingsStore::loadPrevious(std::string* said) {
    std::string previous = previousPath(path_), reason;
    int openErrno = 0;
    auto text = readSettingsFile(previous, &reason, &openErrno);
    if (!text) return false;
    SettingsRead read = readSettingsText(*text);
    // A damaged previous file is still used if any of its lines survive. On failure entries_ is
    // left as it was.
    if (read.entries.empty()) return false;
    entries_ = std::move(read.entries);
    *said = "the previous save " + previous + " (" + std::to_string(entries_.size()) + " entries)";
    return true;
}

std::string SettingsStore::moveAside() {
    std::string aside = stamped(path_);
    // An empty result means the rename failed and the file is still at its old path.
    return std::rename(path_.c_str(), aside.c_str()) == 0 ? aside : std::string();
}

std::string SettingsStore::copyAside() {
    std::string aside = stamped(path_);
    std::error_code ec;
    // Copies rather than moves, so the main path keeps a file until the clean one replaces it.
    return fs::copy_file(path_, aside, ec) && !ec ? aside : std::string();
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
    // Judges the text and ignores the stored type: empty, "0" and "false" are false, anything else
    // is true.
    return !(t.empty() || t == "0" || t == "false");
}

int SettingsStore::getInt(std::string_view key, int fallback) {
    ensureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const std::string& t = it->second.text;
    int v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The fallback is for missing keys only. Text that starts with a number gives that number
    // ("12abc" gives 12), "true" gives 1, and other text or a number out of range gives 0.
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
    SettingsEntry entry{type, std::move(text)};
    // Setting the same value again costs no write, so a game may do it each frame. The type counts
    // too: replacing int 3 with string "3" is a change.
    if (it != entries_.end() && it->second == entry) return;
    std::size_t now = it == entries_.end() ? 0 : settingsLineBytes(key, it->second);
    // 0 can stand for "does not fit", because a real line takes at least 4 bytes.
    std::size_t after = settingsEntryFits(key, entry.text) ? settingsLineBytes(key, entry) : 0;
    std::string why;
    if (after == 0) {
        why = "keys may hold " + std::to_string(kMaxSettingsKeyBytes) + " bytes and values " +
              std::to_string(kMaxSettingsValueBytes);
    } else if (bytes_ - now + after + settingsFrameBytes() > kMaxSettingsFileBytes) {
        why = "the settings would pass " + std::to_string(kMaxSettingsFileBytes) + " bytes";
    }
    if (!why.empty()) {
        // Once per key: a game setting it every frame must not flood the log.
        std::string shown(key.substr(0, 64));
        // Keys are remembered by their first 64 bytes, so longer keys that start alike share one
        // log line. A refused value leaves the old one in place.
        if (refused_.insert(shown).second)
            logLine("Settings: '%s' (%zu bytes) not stored: %s", shown.c_str(), entry.text.size(),
                    why.c_str());
        return;
    }
    bytes_ = bytes_ - now + after;
    if (it == entries_.end())
        entries_.emplace(std::string(key), std::move(entry));
    else
        it->second = std::move(entry);
    dirty_ = true;
}

void SettingsStore::setBool(std::string_view key, bool value) { set(key, 'b', value ? "1" : "0"); }

void SettingsStore::setInt(std::string_view key, int value) { set(key, 'i', std::to_string(value)); }

void SettingsStore::setString(std::string_view key, std::string_view value) {
    set(key, 's', std::string(value));
}

SettingsStore::Job SettingsStore::makeJob(bool inBackground) {
    Job job;
    // A copy costs the frame far less than escaping the text.
    if (inBackground)
        job.entries = entries_;
    else
        job.text = formatSettingsText(entries_);
    job.keepPrevious = diskGood_;
    job.serial = ++serial_;
    // Cleared when the job is made, not when it is written; writeNow() and collectBackground() set
    // it again if the write fails.
    dirty_ = false;
    return job;
}

bool SettingsStore::flush() {
    bool ok = collectBackground(true);
    if (!dirty_) return ok && !lastWriteFailed_;
    if (readOnly_) return false;
    Job job = makeJob(false);
    return writeNow(job);
}

bool SettingsStore::endFrame() {
    collectBackground(false);
    if (!dirty_) return !lastWriteFailed_;
    if (readOnly_) return false;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads: the page's file system is memory, copied out after the frame.
    Job now = makeJob(false);
    return writeNow(now);
#else
    // The newest values replace any still queued, and the frame goes on.
    Job job = makeJob(true);
    Writer* w = writer();
    {
        std::lock_guard<std::mutex> lock(w->mutex);
        w->job = std::move(job);
        w->queued = true;
    }
    w->wake.notify_all();
    return !lastWriteFailed_;
#endif
}

SettingsStore::Writer* SettingsStore::writer() {
    if (writer_ && writerPid_ != ::getpid()) {
        // Forked: the thread stayed in the parent, and its locks may be held for ever here.
        (void)writer_.release();
    }
    if (!writer_) {
        writer_ = std::make_unique<Writer>();
        writerPid_ = ::getpid();
        Writer* w = writer_.get();
        w->thread = std::thread([this, w] { writerLoop(w); });
    }
    return writer_.get();
}

void SettingsStore::stopWriter() {
    if (!writer_) return;
    if (writerPid_ != ::getpid()) {
        (void)writer_.release();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(writer_->mutex);
        writer_->stop = true;
    }
    writer_->wake.notify_all();
    writer_->thread.join();
    writer_.reset();
}

bool SettingsStore::writeNow(const Job& job) {
    std::string failure;
    bool ok;
    {
        std::unique_lock<std::mutex> disk;
        if (writer_ && writerPid_ == ::getpid()) disk = std::unique_lock<std::mutex>(writer_->disk);
        ok = writeText(path_, job.text, job.keepPrevious, &failure);
        if (ok && job.serial > writtenSerial_) writtenSerial_ = job.serial;
    }
    if (!ok) dirty_ = true;
    report(ok, failure);
    return ok;
}

void SettingsStore::report(bool ok, const std::string& failure) {
    if (ok) {
        // The file now holds a complete save, so the next write may keep it as the previous
        // generation.
        diskGood_ = true;
        if (lastWriteFailed_) logLine("Settings saved to %s again", path_.c_str());
        lastWriteFailed_ = false;
        return;
    }
    // One line per run of failures, not one per frame.
    if (!lastWriteFailed_)
        logLine("Settings not saved to %s (%s); will retry", path_.c_str(), failure.c_str());
    lastWriteFailed_ = true;
}

bool SettingsStore::collectBackground(bool wait) {
    if (!writer_ || writerPid_ != ::getpid()) return true;
    Writer* w = writer_.get();
    bool ok = true, have = false;
    std::string failure;
    {
        std::unique_lock<std::mutex> lock(w->mutex);
        if (wait) w->done.wait(lock, [w] { return !w->queued && !w->busy; });
        if (w->resultReady) {
            have = true;
            ok = w->resultOk;
            failure = w->failure;
            w->resultReady = false;
        }
    }
    if (!have) return true;
    if (!ok) dirty_ = true;  // written again, by the next frame or flush
    report(ok, failure);
    return ok;
}

void SettingsStore::writerLoop(Writer* w) {
    std::unique_lock<std::mutex> lock(w->mutex);
    for (;;) {
        w->wake.wait(lock, [w] { return w->stop || w->queued; });
        if (!w->queued) return;  // stopping, with nothing left to write
        Job job = std::move(w->job);
        w->queued = false;
        w->busy = true;
        lock.unlock();
        std::string failure;
        bool ok = true;
        {
            std::lock_guard<std::mutex> disk(w->disk);
            // A later write from the frame thread already holds newer values.
            if (job.serial > writtenSerial_) {
                if (job.text.empty()) job.text = formatSettingsText(job.entries);
                ok = writeText(path_, job.text, job.keepPrevious, &failure);
                if (ok) writtenSerial_ = job.serial;
            }
        }
        lock.lock();
        w->busy = false;
        w->resultOk = ok;
        w->failure = failure;
        w->resultReady = true;
        w->done.notify_all();
    }
}

}  // namespace wisp
