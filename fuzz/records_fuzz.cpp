// Any bytes given to the desktop records reader: records and a count of bad lines, never a
// crash; a file of only good lines has no bad ones.
#include "desktop/desktop_host.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::DesktopHost::Records read = platform::DesktopHost::parseRecords(text);
    if (read.badLines < 0) __builtin_trap();
    // What was kept, written the way the host writes it, reads back the same and clean.
    std::string again;
    for (const auto& [board, score] : read.scores)
        again += "score " + std::to_string(board) + " " + std::to_string(score) + "\n";
    for (int a : read.achievements) again += "achievement " + std::to_string(a) + "\n";
    platform::DesktopHost::Records reread = platform::DesktopHost::parseRecords(again);
    if (reread.badLines != 0 || reread.scores != read.scores || reread.achievements != read.achievements)
        __builtin_trap();
    return 0;
}
