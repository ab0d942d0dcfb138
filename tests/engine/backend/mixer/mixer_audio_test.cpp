/*
 * Plays real sound files through MixerAudio on SDL's dummy audio driver. The fixture generates a
 * short WAV and an MP3 in a temporary folder and makes that folder the asset root, so the tests
 * need no stored media. A SoundId of 0 means that nothing was played; other ids serve to query or
 * stop that one sound. The tests follow the device from its opening at first use, through full
 * channels and unreadable files, to end() and a fresh start.
 */
#include "backend/mixer/mixer_audio.h"

#include "base/log.h"
#include "io/asset_locator.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

using wisp::MixerAudio;
using wisp::SoundId;

namespace {

std::vector<int16_t> tone(int rate, double seconds) {
    std::vector<int16_t> pcm(size_t(rate * seconds));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(8000 * std::sin(2 * M_PI * 440 * double(i) / rate));
    return pcm;
}

// Builds a 44-byte header followed by the samples. The RIFF size leaves out its own first 8 bytes,
// hence 36 plus the data: 4410 samples are 8820 bytes, and the field holds 8856.
std::string wav(int rate, double seconds) {
    std::vector<int16_t> pcm = tone(rate, seconds);
    // Both helpers copy the number's bytes as they lie in memory, which matches the format's
    // little-endian order only on a little-endian machine.
    auto u32 = [](std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
    std::string out = "RIFF";
    u32(out, uint32_t(36 + pcm.size() * 2));
    out += "WAVEfmt ";
    u32(out, 16);
    u16(out, 1);  // PCM
    u16(out, 1);  // mono
    u32(out, uint32_t(rate));
    u32(out, uint32_t(rate * 2));
    u16(out, 2);
    u16(out, 16);
    out += "data";
    u32(out, uint32_t(pcm.size() * 2));
    out.append(reinterpret_cast<const char*>(pcm.data()), pcm.size() * 2);
    return out;
}

std::string mp3(int rate, double seconds) {
    std::vector<int16_t> pcm = tone(rate, seconds);
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, rate);
    lame_set_mode(lame, MONO);
    lame_init_params(lame);
    // LAME asks for 1.25 times the sample count plus 7200 bytes in the worst case; the second 7200
    // is for the flush. For 22050 samples that makes 41962 bytes.
    std::vector<unsigned char> buffer(pcm.size() * 5 / 4 + 7200 + 7200);
    int n =
        lame_encode_buffer(lame, pcm.data(), pcm.data(), int(pcm.size()), buffer.data(), int(buffer.size()));
    // The encoder holds back its last samples until flushed, so this must come before the close
    // and write behind the first n bytes.
    n += lame_encode_flush(lame, buffer.data() + n, int(buffer.size()) - n);
    lame_close(lame);
    return std::string(reinterpret_cast<const char*>(buffer.data()), size_t(n));
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver that the environment has already chosen.
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // also when run by hand on a machine without sound
        dir.write("Media/sfx/beep.wav", wav(22050, 0.2));
        dir.write("Media/mp3/theme.mp3", mp3(44100, 0.5));
        wisp::AssetLocator::shared().setRoot(dir.path());
    }
    TempDir dir;
};

TEST_F(MixerTest, PlaysAGeneratedWavAndDecodesMp3) {
    MixerAudio a(4);
    SoundId id = a.playEffect("Media/sfx/beep.wav");
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(a.isOpen());
    EXPECT_TRUE(a.isEffectPlaying(id));
    a.stopEffect(id);
    EXPECT_FALSE(a.isEffectPlaying(id));

    EXPECT_TRUE(a.decodesMp3());
    a.playBackgroundMusic("Media/mp3/theme.mp3");
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.setBackgroundMusicVolume(0.4f);
    // The mixer's own volume is a whole number from 0 to 128, where 0.4 would become 51 and read
    // back as about 0.398. The exact value expected here has to come from the float that was set.
    EXPECT_FLOAT_EQ(a.backgroundMusicVolume(), 0.4f);
    a.pauseBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.resumeBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    a.stopBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    // MP3 effects too (the game's effects are MP3 files).
    EXPECT_NE(a.playEffect("Media/mp3/theme.mp3"), 0u);
}

TEST_F(MixerTest, RefusesCleanlyWhenChannelsRunOut) {
    MixerAudio a(32);
    std::set<SoundId> ids;
    for (int i = 0; i < 32; ++i) {
        // Looped, because a 0.2-second beep played once could end and free its channel before the
        // 33rd request.
        SoundId id = a.playEffect("Media/sfx/beep.wav", true);
        ASSERT_NE(id, 0u) << i;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 32u);
    {
        wisp::LogCapture log;
        EXPECT_EQ(a.playEffect("Media/sfx/beep.wav", true), 0u);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("all 32 channels busy"));
    }
    for (SoundId id : ids) EXPECT_TRUE(a.isEffectPlaying(id));  // nothing was cut off

    // The freed channel goes to a new sound; the old id cannot stop it.
    SoundId old = *ids.begin();
    a.stopEffect(old);
    SoundId later = a.playEffect("Media/sfx/beep.wav", true);
    ASSERT_NE(later, 0u);
    EXPECT_NE(later, old);
    a.stopEffect(old);
    EXPECT_TRUE(a.isEffectPlaying(later));
}

// Three attempts at each missing file must give one log line per file, not three. The junk file
// covers the other failure, where the file is found but cannot be decoded.
TEST_F(MixerTest, MissingFileLogsOnceAndPlaysNothing) {
    MixerAudio a;
    wisp::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.playEffect("Media/sfx/none.wav"), 0u);
        a.playBackgroundMusic("Media/mp3/none.mp3");
    }
    EXPECT_EQ(log.count("Media/sfx/none.wav"), 1);
    EXPECT_EQ(log.count("Media/mp3/none.mp3"), 1);
    EXPECT_FALSE(a.isBackgroundMusicPlaying());

    dir.write("Media/sfx/junk.wav", "not a sound at all");
    EXPECT_EQ(a.playEffect("Media/sfx/junk.wav"), 0u);
    EXPECT_EQ(log.count("Sound not loaded: 'Media/sfx/junk.wav'"), 1);
}

TEST_F(MixerTest, EndReleasesAndTheNextUseStartsAgain) {
    MixerAudio a;
    a.setEffectsVolume(0.5f);
    SoundId first = a.playEffect("Media/sfx/beep.wav", true);
    a.playBackgroundMusic("Media/mp3/theme.mp3");
    a.end();
    EXPECT_FALSE(a.isOpen());
    EXPECT_FALSE(a.isEffectPlaying(first));
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    SoundId second = a.playEffect("Media/sfx/beep.wav");
    EXPECT_NE(second, 0u);
    // Ids go on rising across end(), so an id kept from before it cannot match a newer sound.
    EXPECT_GT(second, first);
    EXPECT_TRUE(a.isOpen());
    EXPECT_FLOAT_EQ(a.effectsVolume(), 0.5f);
    // Unloading an effect also stops the sounds still playing from it.
    a.unloadEffect("Media/sfx/beep.wav");
    EXPECT_FALSE(a.isEffectPlaying(second));
}

}  // namespace
