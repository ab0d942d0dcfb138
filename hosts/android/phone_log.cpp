#include "phone_log.h"

#include "base/log.h"

#include <dlfcn.h>

#include <cstring>

namespace android {

namespace {

// The system log's priorities (android/log.h).
constexpr int kInfo = 4, kWarn = 5;

using WriteFn = int (*)(int priority, const char* tag, const char* text);

void* gLibrary = nullptr;
WriteFn gWrite = nullptr;

void toSystemLog(const char* line) {
    // A missing required object is the one kind of line a developer must not miss.
    const int priority = std::strncmp(line, "Assert failed: ", 15) == 0 ? kWarn : kInfo;
    gWrite(priority, kLogTag, line);
}

}  // namespace

bool sendLogToSystemLog(const char* library) {
    sendLogToStderr();
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    auto write = reinterpret_cast<WriteFn>(dlsym(handle, "__android_log_write"));
    if (!write) {
        dlclose(handle);
        return false;
    }
    gLibrary = handle;
    gWrite = write;
    wisp::setLogSink(toSystemLog);
    return true;
}

void sendLogToStderr() {
    wisp::setLogSink(nullptr);
    gWrite = nullptr;
    if (gLibrary) dlclose(gLibrary);
    gLibrary = nullptr;
}

}  // namespace android
