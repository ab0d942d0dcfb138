// Loading a level-sized map, parsing a large sprite sheet, and a frame's worth
// of settings writes with the end-of-frame commit.
#include "io/settings_store.h"
#include "io/sprite_sheet.h"
#include "tmx/tmx_loader.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Packs three bytes into 24 bits and writes them as four 6-bit characters, with '=' in place of
// each missing byte. The single byte 0x4D gives v = 0x4D0000, then indices 19 and 16, so the
// output is "TQ==".
std::string base64(const std::string& bytes) {
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to uint8_t matters where char is signed: a byte of 0x80 or more would otherwise
        // extend its sign into the high bits, and v >> 18 would index past the table.
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 2]));
        out += table[v >> 18];
        out += table[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[v & 63] : '=';
    }
    return out;
}

// Builds one layer's data in the order a TMX reader undoes it: raw 32-bit tile ids, zlib over
// them, base64 over that. A 64 by 64 layer is 16384 bytes before packing.
std::string zlibLayer(int w, int h, int seed) {
    std::string raw;
    for (int i = 0; i < w * h; ++i) {
        // Ids stay within 1 to 48, matching the tileset's firstgid and tilecount, and no cell is
        // empty. For seed 2 and i = 10 the sum is 70 + 26 = 96, the remainder 0 and the id 1.
        uint32_t gid = uint32_t(1 + (i * 7 + seed * 13) % 48);
        // The four bytes go in host order. TMX layer data is little-endian, so the ids read back
        // correctly on a little-endian host.
        raw.append(reinterpret_cast<const char*>(&gid), 4);
    }
    // compressBound gives the largest size the packed data can need. compress then overwrites size
    // with the length really used, and the string is cut to it before encoding, so no padding
    // bytes reach the base64 text.
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    packed.resize(size);
    return base64(packed);
}

std::string levelMap() {
    // The tileset's figures must agree with each other: 32-pixel tiles with 2 pixels of spacing
    // repeat every 34 pixels, and 8 columns by 6 rows make the 48 tiles.
    std::string s = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="64" height="64" tilewidth="32" tileheight="32" infinite="0">
 <tileset firstgid="1" name="ground" tilewidth="32" tileheight="32" spacing="2" margin="1" tilecount="48" columns="8">
  <image source="tiles/ground.png" width="274" height="206"/>
 </tileset>
)";
    for (int l = 0; l < 4; ++l)
        s += " <layer name=\"L" + std::to_string(l) +
             R"(" width="64" height="64"><data encoding="base64" compression="zlib">)" +
             zlibLayer(64, 64, l) + "</data></layer>\n";
    const char* groups[] = {"Enemies", "Stars", "Walls", "Traps", "Gates"};
    for (int g = 0; g < 5; ++g) {
        s += std::string(" <objectgroup name=\"") + groups[g] + "\">\n";
        // Ids run from 0 to 499 without repeats, while the names repeat in every group. For o =
        // 99, x is 1881 and y is 2277 % 2000 = 277.
        for (int o = 0; o < 100; ++o) {
            s += "  <object id=\"" + std::to_string(g * 100 + o) + "\" name=\"GateEndPoint" +
                 std::to_string(o) + "\" x=\"" + std::to_string(o * 19 % 2000) + "\" y=\"" +
                 std::to_string(o * 23 % 2000) +
                 "\" width=\"64\" height=\"32\"><properties><property name=\"type\" value=\"2\"/>"
                 "<property name=\"speed\" type=\"float\" value=\"1.5\"/></properties></object>\n";
        }
        s += " </objectgroup>\n";
    }
    return s + "</map>\n";
}

void LoadMap64x64FourZlibLayers500Objects(benchmark::State& state) {
    std::string text = levelMap();
    for (auto _ : state) {
        auto map = wisp::tmx::parseTmx(text, "bench.tmx", nullptr, nullptr);
        // The count must match the four layers written by levelMap(), so change both together.
        if (!map || map->layers.size() != 4) state.SkipWithError("map did not load");
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(LoadMap64x64FourZlibLayers500Objects)->Unit(benchmark::kMillisecond);

std::string bigSheet(int frames) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
    for (int i = 0; i < frames; ++i) {
        // snprintf cuts an entry that outgrows this buffer without failing, which would leave
        // broken XML, so enlarge it when adding keys.
        char frame[600];
        // The remainders vary the entries so the parser meets different values. Frame 10 has an
        // alias, offset {0,-1}, size {110,130}, its rectangle at {370,530} and no rotation.
        std::snprintf(frame, sizeof frame,
                      "<key>enemy1_walk_down_%05d.png</key><dict>"
                      "<key>aliases</key><array>%s</array>"
                      "<key>spriteOffset</key><string>{%d,-%d}</string>"
                      "<key>spriteSize</key><string>{%d,%d}</string>"
                      "<key>spriteSourceSize</key><string>{120,140}</string>"
                      "<key>textureRect</key><string>{{%d,%d},{%d,%d}}</string>"
                      "<key>textureRotated</key><%s/></dict>\n",
                      i, i % 10 == 0 ? "<string>alias.png</string>" : "", i % 5, i % 3, 100 + i % 20,
                      120 + i % 20, (i * 37) % 4000, (i * 53) % 4000, 100 + i % 20, 120 + i % 20,
                      i % 4 == 0 ? "true" : "false");
        s += frame;
    }
    return s +
           "</dict><key>metadata</key><dict><key>format</key><integer>3</integer>"
           "<key>size</key><string>{4096,4096}</string><key>textureFileName</key><string>big.png</string>"
           "</dict></dict></plist>\n";
}

void ParseSheet2000Frames(benchmark::State& state) {
    std::string text = bigSheet(2000);
    for (auto _ : state) {
        auto sheet = wisp::parseSpriteSheet(text, nullptr);
        // 200 of the entries carry an alias, yet the count must be exactly 2000, so aliases may
        // not appear as extra frames.
        if (!sheet || sheet->frames.size() != 2000) state.SkipWithError("sheet did not parse");
        benchmark::DoNotOptimize(sheet);
    }
}
BENCHMARK(ParseSheet2000Frames)->Unit(benchmark::kMillisecond);

// A frame in which the game writes 1,000 values (a full progress rewrite is far
// less), then the frame loop's commit: one crash-safe file write.
void Settings1000WritesAndCommit(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "wobbet-bench-settings").string();
    std::filesystem::create_directories(dir);
    wisp::SettingsStore store(dir + "/settings.txt");
    std::vector<std::string> keys;
    // 51 levels with 6 suffixes make 306 keys. The 1000 writes of a round therefore hit each key
    // three or four times, and the commit follows the last of them.
    for (int level = 1; level <= 51; ++level)
        for (const char* suffix : {"", "_score", "_stars", "_lock", "_fansLock", "_showInstruction"}) {
            char key[64];
            std::snprintf(key, sizeof key, "level_%02d_AuthData_%s", level, suffix);
            keys.emplace_back(key);
        }
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Round 1 writes 1000 to 1999 and round 2 writes 2000 to 2999, so every key really changes
        // before each commit.
        for (int i = 0; i < 1000; ++i) store.setInt(keys[size_t(i) % keys.size()], round * 1000 + i);
        if (!store.endFrame()) state.SkipWithError("commit failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(Settings1000WritesAndCommit)->Unit(benchmark::kMillisecond);

// A store grown near its size limit: one change, then the frame's commit, which hands the
// write to the background writer instead of writing and syncing a megabyte in the frame.
void SettingsFullStoreFrameCommit(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "wobbet-bench-settings-full").string();
    std::filesystem::create_directories(dir);
    {
        // The store lives in its own block so that it is destroyed before remove_all deletes the
        // directory its writer uses.
        wisp::SettingsStore store(dir + "/settings.txt");
        std::string value(wisp::kMaxSettingsValueBytes, 'v');
        // These slots are set before the loop with no endFrame after them, so the first timed
        // commit follows the whole fill and later ones only the change of "round".
        for (int i = 0; i < 60; ++i) store.setString("slot" + std::to_string(i), value);
        int round = 0;
        for (auto _ : state) {
            // Counting up gives a new value each time, so no commit finds the store unchanged.
            store.setInt("round", ++round);
            if (!store.endFrame()) state.SkipWithError("commit failed");
        }
    }  // the store's end waits for the last write
    std::filesystem::remove_all(dir);
}
BENCHMARK(SettingsFullStoreFrameCommit)->Unit(benchmark::kMillisecond);

}  // namespace
