// Any bytes given to the settings-file reader: it keeps what it can, never crashes; what it
// keeps must write back to a file that reads whole, as the same entries.
#include "io/settings_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    wisp::SettingsRead read = wisp::readSettingsText(text);
    wisp::SettingsMap again;
    std::string error;
    if (!wisp::parseSettingsText(wisp::formatSettingsText(read.entries), &again, &error) ||
        again != read.entries)
        __builtin_trap();
    // A file the strict reader takes whole is one the tolerant reader finds undamaged.
    wisp::SettingsMap strict;
    if (wisp::parseSettingsText(text, &strict, &error) && (read.damaged() || strict != read.entries))
        __builtin_trap();
    return 0;
}
