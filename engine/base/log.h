// Engine log and assertion log.
//
// Lines go to stderr (or to a sink instead, such as a phone's system log) and
// to an optional capture that tests and the headless runner read back. The game writes fixed English lines; a
// missing required object goes through `logAssert`, which prints "Assert failed: <message>" and lets play go
// on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wisp {

/// printf-style line to the engine log.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Writes "Assert failed: <message>" to the log when `condition` is false.
void logAssert(bool condition, std::string_view message);

/// Collects log lines while it lives; nests (the innermost capture sees them).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    /// Whether some line contains `text`.
    bool contains(std::string_view text) const;
    /// Number of lines containing `text`.
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    friend void emitLogLine(std::string line);
    std::vector<std::string> lines_;
    LogCapture* outer_;
};

/// Whether log lines also go to stderr (on by default; quiet test runs turn it off).
void setLogToStderr(bool enabled);

/// Receives each finished line instead of stderr (a phone throws stderr away).
using LogSink = void (*)(const char* line);
/// Sends lines to `sink` instead of stderr; null sends them to stderr again.
void setLogSink(LogSink sink);

/// Sends one finished line to the sink (or stderr) and the active capture.
void emitLogLine(std::string line);

}  // namespace wisp
