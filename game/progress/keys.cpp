#include "progress/keys.h"

#include <cstdio>

namespace progress {

std::string achievementKey(int n) { return "achieve" + std::to_string(n); }

LevelRecordKeys::LevelRecordKeys(int recordIndex) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "level_%02d_AuthData_", recordIndex);
    base = buf;
    score = base + "_score";
    stars = base + "_stars";
    lock = base + "_lock";
    fansLock = base + "_fansLock";
    showInstruction = base + "_showInstruction";
}

}  // namespace progress
