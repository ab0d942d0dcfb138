// Any bytes given to the settings-file reader: entries or an error; whatever it
// accepts must write back to a file that reads as the same entries.
#include "io/settings_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wisp::SettingsMap entries;
    std::string error;
    if (!wisp::parseSettingsText(std::string_view(reinterpret_cast<const char*>(data), size), &entries,
                                 &error))
        return 0;
    wisp::SettingsMap again;
    if (!wisp::parseSettingsText(wisp::formatSettingsText(entries), &again, &error) || again != entries)
        __builtin_trap();
    return 0;
}
