// Shared set-up for the screen tests: a headless runner (fixed 1/60 s
// frames), a recording audio service, a recording host and a settings store
// in a fresh folder.
#pragma once

#include "audio/audio_service.h"
#include "audio/recording_audio.h"
#include "backend/headless_runner.h"
#include "io/settings_store.h"
#include "platform/host.h"
#include "platform/recording_host.h"
#include "screen_runner.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace screen_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner_ = startScreenRunner(dir_);
        audio_ = runner_->recordedAudio();  // the runner installs its own recording service
    }
    void TearDown() override {
        runner_.reset();
        wisp::SettingsStore::shared().flush();
    }

    /// Number of recorded audio calls that start with `prefix`.
    int audioCalls(const std::string& prefix) const {
        return static_cast<int>(std::count_if(audio_->calls().begin(), audio_->calls().end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    TempDir dir_;
    wisp::RecordingAudio* audio_ = nullptr;
    std::unique_ptr<wisp::HeadlessRunner> runner_;
    platform::RecordingHost host_;
    platform::ScopedHost installedHost_{&host_};
};

}  // namespace screen_test

namespace screen_test {
/// Names parameterised cases after their `name` field.
template <class Info>
std::string caseName(const Info& param) {
    return param.param.name;
}
}  // namespace screen_test
