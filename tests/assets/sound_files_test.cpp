// Every sound the manifest lists, as built: it decodes through SDL_mixer, has
// the length the manifest allows, never reaches full scale, and, when the
// game repeats it, its end flows into its start without a jump or a gap.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "loop_join.h"
#include "synth/manifest.h"

namespace synth {
// Names the sound in failure messages instead of dumping its bytes.
void PrintTo(const ManifestEntry& e, std::ostream* os) { *os << e.path; }
}  // namespace synth

namespace {

using synth::ManifestEntry;

std::vector<ManifestEntry> manifestEntries() {
    std::vector<ManifestEntry> entries;
    std::string error;
    if (!synth::loadManifest(WOBBET_SOUND_MANIFEST, entries, error)) ADD_FAILURE() << error;
    return entries;
}

std::string assetDir() {
    const char* dir = std::getenv("WOBBET_ASSETS");
    return dir ? dir : "assets";
}

constexpr int kRate = 44100;

// Decoded samples, both channels averaged (the checks are about level and continuity).
struct Decoded {
    std::vector<float> mono;
    int clippedSamples = 0;
    double peak = 0;
};

class SoundFile : public ::testing::TestWithParam<ManifestEntry> {
protected:
    static void SetUpTestSuite() {
        // No sound card is needed to decode; keep the caller's choice if it made one.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        ASSERT_EQ(freq, kRate);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 2);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }

    static bool decode(const std::string& path, Decoded& out) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return false;
        const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
        const size_t frames = chunk->alen / 4;
        out.mono.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            for (int c = 0; c < 2; ++c) {
                const int v = s[2 * i + c];
                if (v >= 32767 || v <= -32768) ++out.clippedSamples;
                out.peak = std::max(out.peak, std::abs(v) / 32768.0);
            }
            out.mono[i] = static_cast<float>((s[2 * i] + s[2 * i + 1]) / 65536.0);
        }
        Mix_FreeChunk(chunk);
        return true;
    }
};

TEST_P(SoundFile, DecodesWithinItsLengthAndLevels) {
    const ManifestEntry& e = GetParam();
    const std::string path = assetDir() + "/Media/mp3/" + e.path;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    Decoded d;
    ASSERT_TRUE(decode(path, d)) << Mix_GetError();
    const double seconds = static_cast<double>(d.mono.size()) / kRate;
    EXPECT_GE(seconds, e.minSec);
    EXPECT_LE(seconds, e.maxSec);
    EXPECT_EQ(d.clippedSamples, 0);
    EXPECT_LT(d.peak, 0.97);
    EXPECT_GT(d.peak, 0.1) << "barely audible";
}

class LoopingSoundFile : public SoundFile {};

TEST_P(LoopingSoundFile, JoinsWithoutAJumpOrAGap) {
    Decoded d;
    ASSERT_TRUE(decode(assetDir() + "/Media/mp3/" + GetParam().path, d)) << Mix_GetError();
    EXPECT_EQ(soundcheck::loopJoinFault(d.mono, kRate), "");
}

std::string testName(const ::testing::TestParamInfo<ManifestEntry>& info) {
    std::string name = info.param.path.substr(0, info.param.path.size() - 4);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

std::vector<ManifestEntry> loopingEntries() {
    auto all = manifestEntries();
    std::erase_if(all, [](const ManifestEntry& e) { return !synth::isLooping(e.kind); });
    return all;
}

INSTANTIATE_TEST_SUITE_P(Manifest, SoundFile, ::testing::ValuesIn(manifestEntries()), testName);
INSTANTIATE_TEST_SUITE_P(Manifest, LoopingSoundFile, ::testing::ValuesIn(loopingEntries()), testName);

TEST(SoundFiles, AllTogetherStayUnderThirtyMegabytes) {
    uintmax_t total = 0;
    for (const auto& e : manifestEntries()) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(assetDir() + "/Media/mp3/" + e.path, ec);
        EXPECT_FALSE(ec) << e.path;
        if (!ec) total += size;
    }
    EXPECT_LT(total, 30u * 1000 * 1000);
}

}  // namespace
