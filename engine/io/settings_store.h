// The player's settings and progress: bools, ints and strings by key.
//
// A key that was never written reads false, 0 or "". Values live in memory and
// go to one file per user ($XDG_DATA_HOME/wobbet/settings.txt, else
// ~/.local/share/wobbet/settings.txt; WOBBET_SETTINGS or "--settings FILE"
// name another file). Setting a value only marks the store changed; the frame
// loop calls `endFrame()` once per frame, which writes the file if anything
// changed, so a burst of sets costs one write. `flush()` writes at once (the
// game calls it on entering the background and on exit).
//
// A write never damages what is on disk: the new text goes to a temporary file
// in the same folder, is synced, renamed over the old file, and the folder is
// synced. Once `flush()`/`endFrame()` returns, its values survive the process
// being killed at any moment. A damaged or unreadable file is moved aside
// (renamed with a ".damaged-..." suffix) and play goes on with defaults.
#pragma once

#include "io/settings_file.h"

#include <string>
#include <string_view>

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
    const std::string& path() const { return path_; }

    bool getBool(std::string_view key, bool fallback = false);
    int getInt(std::string_view key, int fallback = 0);
    std::string getString(std::string_view key, std::string_view fallback = {});
    bool hasKey(std::string_view key);

    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    /// Writes the changes made since the last write, if any; true when the file holds every value.
    bool flush();
    /// Once per frame from the frame loop: the coalesced write of that frame's changes.
    bool endFrame() { return flush(); }
    /// Whether values are waiting to be written.
    bool pending() const { return dirty_; }
    /// Every key and value held now (read from the file on first use).
    const SettingsMap& entries() {
        ensureLoaded();
        return entries_;
    }

private:
    void ensureLoaded();
    void set(std::string_view key, char type, std::string text);
    void moveAside(const std::string& reason);
    bool write();

    std::string path_;
    SettingsMap entries_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool lastWriteFailed_ = false;
};

}  // namespace wisp
