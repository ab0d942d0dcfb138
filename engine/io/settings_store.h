// The player's settings and progress: bools, ints and strings by key.
//
// A key that was never written reads false, 0 or "". Values live in memory and
// go to one file per user ($XDG_DATA_HOME/wobbet/settings.txt, else
// ~/.local/share/wobbet/settings.txt; WOBBET_SETTINGS or "--settings FILE"
// name another file). Setting a value only marks the store changed; the frame
// loop calls `endFrame()` once per frame, which hands a copy of the values to a
// background writer if anything changed, so a burst of sets costs one write and
// no frame waits for the disk. `flush()` writes at once and waits for the
// writer (the game calls it on entering the background and on exit).
//
// A write never damages what is on disk: the new text goes to a temporary file
// in the same folder, is synced, renamed over the old file, and the folder is
// synced; the file it replaces stays as the previous generation
// ("settings.txt.previous"). Once `flush()` returns, or `savedWrite()` reaches
// the write `endFrame()` handed out, its values survive the process being
// killed at any moment. A forked child does not inherit the writer: it starts
// its own.
//
// Reading keeps what it can. A damaged file keeps every well-formed entry, a
// copy of the original is kept beside it (".damaged-..." suffix) and the lines
// dropped are logged. A file that cannot be read at all is moved aside and the
// previous generation is read instead. A file the game may not read (permission
// denied) is left where it is, untouched: play goes on, and nothing is saved
// over it. Keys, values and the whole file have size limits (settings_file.h);
// what passes them is refused with a log line.
#pragma once

#include "io/settings_file.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include <sys/types.h>

namespace wisp {

class SettingsStore {
public:
    /// The process-wide store, on `defaultPath()` unless the host set a path first.
    static SettingsStore& shared();

    /// A store on `path`, or on `defaultPath()` when empty; the file is read on first use.
    explicit SettingsStore(std::string path = {});
    /// Writes what is still pending.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// WOBBET_SETTINGS, else the XDG data folder's wobbet/settings.txt.
    static std::string defaultPath();
    /// Reads "--settings FILE" or "--settings=FILE" from the host's arguments.
    void configureFromArgs(int argc, const char* const* argv);
    /// Moves the store to another file: pending values go to the old file, then the new one is read.
    void setPath(std::string path);
    /// The file; once read, a link's target rather than the link.
    const std::string& path() const { return path_; }

    bool getBool(std::string_view key, bool fallback = false);
    int getInt(std::string_view key, int fallback = 0);
    std::string getString(std::string_view key, std::string_view fallback = {});
    bool hasKey(std::string_view key);

    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    /// Writes the changes made since the last write, if any, and waits for a write in the
    /// background; true when the file holds every value.
    bool flush();
    /// Once per frame from the frame loop: hands that frame's changes, coalesced, to the background
    /// writer and returns at once. False while the last write that finished could not be made.
    bool endFrame();
    /// Whether values changed since the last write was handed out.
    bool pending() const { return dirty_; }
    /// The number of the newest write handed out, and of the newest known to be on disk; a
    /// write on disk holds every value set before it was handed out.
    std::uint64_t handedWrite() const { return serial_; }
    std::uint64_t savedWrite() const { return writtenSerial_.load(); }
    /// Whether the file is left alone this run (it may not be read, is a folder or other
    /// non-regular file, or another copy of the game is saving to it).
    bool readOnly() const { return readOnly_; }

    /// The previous generation of the file at `path`.
    static std::string previousPath(const std::string& path) { return path + ".previous"; }
    /// Every key and value held now (read from the file on first use).
    const SettingsMap& entries() {
        ensureLoaded();
        return entries_;
    }

private:
    struct Job {
        std::string text;     // the file's text, or empty: the writer formats `entries`
        SettingsMap entries;  // a copy, for the background writer
        bool keepPrevious = false;
        std::uint64_t serial = 0;
    };
    // The background writer's thread and what it shares with the frame thread; it never logs
    // (the log is the frame thread's), it leaves a result.
    struct Writer {
        std::mutex mutex;
        std::mutex disk;  // one write at a time, in order
        std::condition_variable wake, done;
        std::thread thread;
        bool stop = false;
        bool queued = false, busy = false, resultReady = false, resultOk = true;
        Job job;
        std::string failure;
    };
    void ensureLoaded();
    bool loadPrevious(std::string* said);
    void countBytes();
    void set(std::string_view key, char type, std::string text);
    std::string moveAside();
    std::string copyAside();
    Job makeJob(bool inBackground);
    bool writeNow(const Job& job);
    void report(bool ok, const std::string& failure);
    bool collectBackground(bool wait);
    Writer* writer();
    void stopWriter();
    void writerLoop(Writer* w);

    std::string path_;
    SettingsMap entries_;
    std::size_t bytes_ = 0;  // what entries_ takes in the file
    bool loaded_ = false;
    bool dirty_ = false;
    bool lastWriteFailed_ = false;
    bool readOnly_ = false;
    bool diskGood_ = false;  // the file on disk is one this store read whole or wrote
    bool locked_ = false;    // holds this process's share of the file's save lock
    std::set<std::string, std::less<>> refused_;
    std::uint64_t serial_ = 0;
    std::atomic<std::uint64_t> writtenSerial_{0};

    std::unique_ptr<Writer> writer_;
    pid_t writerPid_ = 0;  // the process whose thread it is
};

}  // namespace wisp
