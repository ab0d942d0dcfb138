/*
 * Builds the numbered settings keys, for achievements and level records; the spellings must stay
 * as they are, or values already stored are no longer found.
 */
#include "progress/keys.h"

#include <cstdio>

namespace progress {

std::string achievementKey(int n) { return "achieve" + std::to_string(n); }

// Numbers 0 to 13 map one to one onto keys 1 to 14: 0 gives 9, 5 gives 7, 13 gives 14. Any other
// number falls back to 1.
int achievementKeyNumber(int achievement) {
    // The host's achievement numbers and the stored keys were numbered apart.
    switch (achievement) {
        case 0:
            return 9;
        case 1:
        case 2:
        case 3:
        case 4:
            return achievement;
        case 5:
            return 7;
        case 6:
            return 5;
        case 7:
            return 8;
        case 8:
            return 6;
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
            return achievement + 1;
        default:
            return 1;
    }
}

LevelRecordKeys::LevelRecordKeys(int recordIndex) {
    char buf[32];
    // Record 7 gives "level_07_AuthData_", and its score key "level_07_AuthData__score" has a
    // double underscore.
    std::snprintf(buf, sizeof buf, "level_%02d_AuthData_", recordIndex);
    base = buf;
    score = base + "_score";
    stars = base + "_stars";
    lock = base + "_lock";
    fansLock = base + "_fansLock";
    showInstruction = base + "_showInstruction";
}

}  // namespace progress
