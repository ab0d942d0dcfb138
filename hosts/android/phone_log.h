// The engine's log lines in the phone's system log.
//
// A phone throws stderr away; what the game logs is read from the system log
// (logcat), under the tag "wobbet". The library looks up liblog's writer
// when it is loaded instead of linking liblog, so the same library runs on
// Linux and in the JVM tests, where there is no liblog and lines stay on
// stderr.
#pragma once

namespace android {

/// The tag the lines carry in the system log.
constexpr const char* kLogTag = "wobbet";

/// Sends log lines to `__android_log_write` in `library` when the library and the function are
/// there, and answers true; otherwise lines stay on stderr.
bool sendLogToSystemLog(const char* library = "liblog.so");
/// Lines go to stderr again, and the library is let go.
void sendLogToStderr();

}  // namespace android
