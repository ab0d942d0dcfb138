#include "desktop/desktop_host.h"

#include "base/log.h"
#include "io/asset_locator.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace platform {

using wisp::logLine;

namespace {

constexpr const char* kRecordsFile = "host-records.txt";
// A records file is a few dozen short lines; anything far bigger is not one.
constexpr std::uintmax_t kMaxRecordsBytes = 4 << 20;

// Writes `text` to `path` so that a crash leaves either the old file or the new one.
bool writeFileAtomically(const std::string& path, const std::string& text) {
    // Per process: copies of the game saving at once must not share a temporary file.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Closed whatever the sync says: a descriptor left open leaks with every failed save.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) {
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

const std::array<DesktopHost::Link, DesktopHost::kLinkCount>& DesktopHost::links() {
    // The pages the about page's buttons name; README.md lists the same addresses.
    static const std::array<Link, kLinkCount> table = {{
        {"Wobbet Adventure home page", "https://wobbet.example.org/"},
        {"Wobbet Adventure on Facebook", "https://wobbet.example.org/facebook"},
        {"Wobbet Adventure on Twitter", "https://wobbet.example.org/twitter"},
        {"Wobbet Adventure on Weibo", "https://wobbet.example.org/weibo"},
        {"More games", "https://wobbet.example.org/games"},
        {"Rate Wobbet Adventure", "https://wobbet.example.org/rate"},
    }};
    return table;
}

bool DesktopHost::isWebAddress(std::string_view url) {
    // An allow-list, not a parser: what passes is a plain address any browser takes as one.
    constexpr std::size_t kMaxLength = 2048;
    if (url.empty() || url.size() > kMaxLength) return false;
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (lower(url[i]) != prefix[i]) return false;
        return true;
    };
    std::size_t at = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
    if (at == 0) return false;
    // The host: dot-separated labels of letters, digits and inner hyphens (no user part, which
    // could make an address read as another host), then an optional port.
    const std::size_t hostEnd = std::min(url.find_first_of(":/?#", at), url.size());
    const std::string_view host = url.substr(at, hostEnd - at);
    if (host.empty() || host.front() == '.' || host.back() == '.') return false;
    std::size_t labelStart = 0;
    for (std::size_t i = 0; i <= host.size(); ++i) {
        if (i < host.size() && host[i] != '.') {
            if (!std::isalnum(static_cast<unsigned char>(host[i])) && host[i] != '-') return false;
            continue;
        }
        const std::string_view label = host.substr(labelStart, i - labelStart);
        if (label.empty() || label.front() == '-' || label.back() == '-') return false;
        labelStart = i + 1;
    }
    at = hostEnd;
    if (at < url.size() && url[at] == ':') {
        const std::size_t portEnd = std::min(url.find_first_of("/?#", at), url.size());
        if (portEnd - at < 2 || portEnd - at > 6) return false;
        for (std::size_t i = at + 1; i < portEnd; ++i)
            if (!std::isdigit(static_cast<unsigned char>(url[i]))) return false;
        at = portEnd;
    }
    // The rest: the characters an address may hold as they are, and %-escapes.
    static constexpr std::string_view kPlain = "-._~!$&'()*+,;=:@/?#";
    for (std::size_t i = at; i < url.size(); ++i) {
        const char c = url[i];
        if (std::isalnum(static_cast<unsigned char>(c)) || kPlain.find(c) != std::string_view::npos) continue;
        if (c == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

std::string DesktopHost::recordsPath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / kRecordsFile).string();
}

DesktopHost::DesktopHost(std::string dataDir, Launcher launcher)
    : dataDir_(std::move(dataDir)), launcher_(std::move(launcher)) {
    load();
}

DesktopHost::~DesktopHost() {
    reapChildren(true);
    if (!writer_) return;
    {
        std::lock_guard<std::mutex> lock(writer_->mutex);
        writer_->stop = true;
    }
    writer_->wake.notify_all();
    writer_->thread.join();  // it finishes the write it was handed first
}

// Reads one record per line: "score 3 900" sets board 3 to 900 and "achievement 6" adds 6. Blank
// lines and lines starting with # are skipped. A missing number, one too large for int, an extra
// field or an unknown word makes the line count as bad without stopping the rest. When a board
// appears twice, the later line wins.
DesktopHost::Records DesktopHost::parseRecords(std::string_view text) {
    Records out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        // Steps past the newline. For a last line without one, pos ends up beyond the text size
        // and the loop stops.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind;
        int a = 0, b = 0;
        std::string rest;
        fields >> kind;
        if (kind == "score" && (fields >> a >> b) && !(fields >> rest)) {
            out.scores[a] = b;
        } else if (kind == "achievement" && (fields >> a) && !(fields >> rest)) {
            out.achievements.insert(a);
        } else {
            ++out.badLines;
        }
    }
    return out;
}

void DesktopHost::load() {
    const std::string path = recordsPath(dataDir_);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;  // first run
    std::uintmax_t bytes =
        std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    Records read;
    std::string problem;
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        problem = "is not a readable file";
    } else if (bytes > kMaxRecordsBytes) {
        problem = "is " + std::to_string(bytes) + " bytes, far more than any records file";
    } else {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) {
            problem = "could not be read";
        } else {
            read = parseRecords(text);
            if (read.badLines > 0) problem = "has " + std::to_string(read.badLines) + " unreadable lines";
        }
    }
    scores_ = read.scores;
    achievements_ = read.achievements;
    if (problem.empty()) return;
    // Said once, whatever the size: the damaged file is kept aside and a clean one started.
    std::string aside = path + ".damaged";
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = path + ".damaged-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        logLine(
            "Desktop host: %s %s; moved it to %s and started a fresh one (kept %zu scores, %zu achievements)",
            path.c_str(), problem.c_str(), aside.c_str(), scores_.size(), achievements_.size());
        save();
    } else {
        logLine("Desktop host: %s %s and could not be moved aside (%s)", path.c_str(), problem.c_str(),
                std::strerror(errno));
    }
}

namespace {

std::string recordsText(const DesktopHost::Records& records) {
    std::string text = "# Wobbet Adventure desktop leaderboards and achievements\n";
    for (const auto& [board, score] : records.scores)
        text += "score " + std::to_string(board) + " " + std::to_string(score) + "\n";
    for (int a : records.achievements) text += "achievement " + std::to_string(a) + "\n";
    return text;
}

// Another copy of the game may have saved since this one read the file: its better scores and
// its achievements are kept, so no copy's save loses another's.
void mergeFrom(const std::string& path, DesktopHost::Records* records) {
    std::optional<std::string> text = wisp::readFile(path);
    if (!text || text->size() > kMaxRecordsBytes) return;
    DesktopHost::Records disk = DesktopHost::parseRecords(*text);
    for (const auto& [board, score] : disk.scores) {
        auto it = records->scores.find(board);
        if (it == records->scores.end() || it->second < score) records->scores[board] = score;
    }
    records->achievements.insert(disk.achievements.begin(), disk.achievements.end());
}

// Merges and writes; true when the file holds `records`. May run off the frame thread.
bool writeRecords(const std::string& dataDir, DesktopHost::Records* records) {
    const std::string path = DesktopHost::recordsPath(dataDir);
    mergeFrom(path, records);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    return writeFileAtomically(path, recordsText(*records));
}

}  // namespace

void DesktopHost::save() {
    Records snapshot;
    snapshot.scores = scores_;
    snapshot.achievements = achievements_;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads: the page's file system is memory, copied out after the frame.
    if (!writeRecords(dataDir_, &snapshot))
        logLine("Desktop host: could not write %s: %s", recordsPath(dataDir_).c_str(), std::strerror(errno));
    scores_ = snapshot.scores;
    achievements_ = snapshot.achievements;
#else
    if (!writer_) {
        writer_ = std::make_unique<Writer>();
        Writer* w = writer_.get();
        w->thread = std::thread([this, w] { writerLoop(w); });
    }
    {
        std::lock_guard<std::mutex> lock(writer_->mutex);
        writer_->job = std::move(snapshot);  // a newer snapshot holds all an older one did
        writer_->queued = true;
    }
    writer_->wake.notify_all();
#endif
}

void DesktopHost::writerLoop(Writer* w) {
    std::unique_lock<std::mutex> lock(w->mutex);
    for (;;) {
        w->wake.wait(lock, [w] { return w->stop || w->queued; });
        if (!w->queued) return;
        Records records = std::move(w->job);
        w->queued = false;
        w->busy = true;
        lock.unlock();
        bool ok = writeRecords(dataDir_, &records);
        lock.lock();
        w->busy = false;
        w->failed = !ok;
        w->merged = std::move(records);
        w->mergedReady = true;
        w->done.notify_all();
    }
}

// Other copies' records the writer found on disk join this one's (the log is the frame thread's).
void DesktopHost::takeMerged() {
    if (!writer_) return;
    Records merged;
    bool failed = false;
    {
        std::lock_guard<std::mutex> lock(writer_->mutex);
        if (!writer_->mergedReady) return;
        writer_->mergedReady = false;
        merged = std::move(writer_->merged);
        failed = writer_->failed;
    }
    if (failed) logLine("Desktop host: could not write %s", recordsPath(dataDir_).c_str());
    for (const auto& [board, score] : merged.scores) {
        auto it = scores_.find(board);
        if (it == scores_.end() || it->second < score) scores_[board] = score;
    }
    achievements_.insert(merged.achievements.begin(), merged.achievements.end());
}

bool DesktopHost::flush() {
    if (!writer_) return true;
    bool failed;
    {
        std::unique_lock<std::mutex> lock(writer_->mutex);
        writer_->done.wait(lock, [this] { return !writer_->queued && !writer_->busy; });
        failed = writer_->failed;
    }
    takeMerged();
    return !failed;
}

void DesktopHost::browseWeb(int link) {
    if (link < 0 || link >= kLinkCount) {
        logLine("Desktop host: no web link %d", link);
        return;
    }
    const Link& entry = links()[static_cast<size_t>(link)];
    if (!isWebAddress(entry.url)) {
        logLine("Desktop host: web link %d (%s) is no web address; not opened", link, entry.label);
        return;
    }
    logLine("Desktop host: web link %d (%s): %s", link, entry.label, entry.url);
    // One opener for the one address, given as its only argument: no shell reads it.
    const std::vector<std::string> argv = {"xdg-open", entry.url};
    const bool started = launcher_ ? launcher_(argv) : spawn(argv);
    if (!started) logLine("Desktop host: could not start xdg-open; the page is %s", entry.url);
}

bool DesktopHost::spawn(const std::vector<std::string>& argv) {
    reapChildren(false);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
#ifdef __EMSCRIPTEN__
    return false;  // a page or node starts no programs (the web host gives its own launcher)
#endif
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    children_.push_back(pid);
    return true;
}

// Collects ended children so they don't linger as zombies. Without wait, waitpid answers 0 for one
// still running and its pid is kept. With wait, as in the destructor, it blocks until the child
// ends. A pid that waitpid reports an error for is dropped too.
void DesktopHost::reapChildren(bool wait) {
    std::erase_if(children_, [wait](pid_t pid) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
        return r == pid || r < 0;
    });
}

void DesktopHost::weiboReadyPostline(int post) { logLine("Desktop host: Weibo post %d (not sent)", post); }

void DesktopHost::fbReadyPostline(int post) { logLine("Desktop host: Facebook post %d (not sent)", post); }

// No log-in exists here; reporting success would make the game post into nowhere.
void DesktopHost::facebookLogin() {
    logLine("Desktop host: Facebook log-in is not available on the desktop");
}

void DesktopHost::weiboLogin() { logLine("Desktop host: Weibo log-in is not available on the desktop"); }

bool DesktopHost::isFacebookLogined() { return false; }

void DesktopHost::backKeyClicked() {
    if (backKey_) {
        backKey_();
    } else {
        logLine("Desktop host: back key");
    }
}

void DesktopHost::playVideo(int video, int mode) {
    logLine("Desktop host: video %d (mode %d)", video, mode);
    // Videos queue up and only the front one counts down, so a second request waits for the first
    // to finish.
    videos_.push_back(Video{video, mode, kVideoSeconds});
}

void DesktopHost::update(float dt) {
    reapChildren(false);
    takeMerged();
    if (videos_.empty()) return;
    videos_.front().remaining -= dt;
    if (videos_.front().remaining <= 0.0f) finishVideo();
}

void DesktopHost::skip() {
    if (!videos_.empty()) finishVideo();
}

// Needs a non-empty queue, which both callers check. The entry is copied because popping would
// leave a reference dangling.
void DesktopHost::finishVideo() {
    // Pop first: the notification may start the next video.
    const Video done = videos_.front();
    videos_.pop_front();
    logLine("Desktop host: video %d finished", done.video);
    notifyVideoFinished();
}

void DesktopHost::gameCenterSignIn() { logLine("Desktop host: scores are kept on this computer"); }

void DesktopHost::showLeaderboards() {
    if (scores_.empty()) {
        logLine("Leaderboards: no scores yet");
        return;
    }
    logLine("Leaderboards:");
    for (const auto& [board, score] : scores_) logLine("  board %d: best score %d", board, score);
}

void DesktopHost::showAchievements() {
    if (achievements_.empty()) {
        logLine("Achievements: none yet");
        return;
    }
    std::string list;
    for (int a : achievements_) list += (list.empty() ? "" : ", ") + std::to_string(a);
    logLine("Achievements: %s", list.c_str());
}

void DesktopHost::submitAchievement(int achievement) {
    logLine("Desktop host: achievement %d", achievement);
    // insert reports whether the number was new, so a repeated achievement doesn't rewrite the
    // file.
    if (achievements_.insert(achievement).second) save();
}

void DesktopHost::enteredScore(int score, int board) {
    logLine("Desktop host: score %d on board %d", score, board);
    auto it = scores_.find(board);
    // Keeps the best score per board. With 900 stored, 850 or another 900 changes nothing, while
    // 950 replaces it and is saved. A board's first score is always stored, even zero or below.
    if (it != scores_.end() && it->second >= score) return;
    scores_[board] = score;
    save();
}

}  // namespace platform
