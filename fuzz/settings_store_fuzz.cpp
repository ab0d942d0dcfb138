// Any bytes as the settings file on disk, optionally a NUL byte and the previous generation's
// bytes, opened by the settings store as the game opens its save. The store keeps every line
// the reader keeps (or, with none, the previous generation's), and after one more value and a
// save the file reads whole as exactly what the store holds.
#include "io/settings_file.h"
#include "io/settings_store.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

void put(const fs::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Removed at exit.
    static const struct Scratch {
        fs::path dir = fs::temp_directory_path() / ("wobbet-fuzz-store-" + std::to_string(::getpid()));
        ~Scratch() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } scratch;
    const fs::path& dir = scratch.dir;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / "settings.txt";
    std::string_view mainText = input.substr(0, split);
    put(file, mainText);
    std::optional<std::string_view> previous;
    if (split != std::string_view::npos) {
        previous = input.substr(split + 1);
        put(wisp::SettingsStore::previousPath(file.string()), *previous);
    }
    wisp::SettingsRead read = wisp::readSettingsText(mainText);
    wisp::SettingsMap expected = read.entries;
    if (expected.empty() && read.damaged() && previous) expected = wisp::readSettingsText(*previous).entries;
    {
        wisp::SettingsStore store(file.string());
        if (store.entries() != expected) __builtin_trap();
        store.setString("fuzz", "value with\tbytes\n");
        if (!store.flush()) return 0;  // a store past its size limits may refuse to write
        wisp::SettingsMap onDisk;
        std::string error;
        if (!wisp::parseSettingsText(contents(file), &onDisk, &error) || onDisk != store.entries())
            __builtin_trap();
        if (onDisk.find("fuzz") == onDisk.end()) __builtin_trap();
    }
    return 0;
}
