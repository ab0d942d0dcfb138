/*
 * Formats log lines and hands each finished one to a single output, then to the innermost live
 * capture. logLine and logAssert both end in emitLogLine, which reads the file-wide sink, stderr
 * switch and capture pointer. Captures link through outer_, so they must be destroyed in reverse
 * order of construction.
 */
#include "base/log.h"

#include <cstdarg>
#include <cstdio>

namespace wisp {

namespace {
LogCapture* g_capture = nullptr;
bool g_stderr = true;
LogSink g_sink = nullptr;
}  // namespace

void setLogToStderr(bool enabled) { g_stderr = enabled; }

void setLogSink(LogSink sink) { g_sink = sink; }

void emitLogLine(std::string line) {
    if (g_sink)
        g_sink(line.c_str());
    else if (g_stderr)
        std::fprintf(stderr, "%s\n", line.c_str());
    // The move comes last because the output above still reads the line.
    if (g_capture) g_capture->lines_.push_back(std::move(line));
}

void logLine(const char* format, ...) {
    char stack[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(stack, sizeof stack, format, args);
    va_end(args);
    std::string line;
    if (n < 0) {
        line = format;
    } else if (static_cast<size_t>(n) < sizeof stack) {
        line.assign(stack, static_cast<size_t>(n));
    } else {
        // The extra byte holds vsnprintf's terminator: a 600-character line needs 601, then is
        // trimmed to 600.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    emitLogLine(std::move(line));
}

void logAssert(bool condition, std::string_view message) {
    if (condition) return;
    emitLogLine("Assert failed: " + std::string(message));
}

LogCapture::LogCapture() : outer_(g_capture) { g_capture = this; }

LogCapture::~LogCapture() { g_capture = outer_; }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace wisp
