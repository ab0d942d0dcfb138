// The runner every level-scene test starts from: the headless runner with its
// recording audio service and a settings store in the test's own folder. At
// the end the level's scene is replaced and run out before the runner goes,
// so the level is freed while the services it uses are still there.
#pragma once

#include "audio/recording_audio.h"
#include "backend/headless_runner.h"
#include "core/director.h"
#include "core/scene.h"
#include "io/settings_store.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "screen_runner.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

class LevelSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner_ = startScreenRunner(dir_);
        audio_ = runner_->recordedAudio();  // the runner installs its own recording service
    }
    void TearDown() override {
        wisp::Director::shared().replaceScene(wisp::Scene::create());
        runner_->runFrames(2);
        releaseLevel();
        runner_.reset();
        wisp::SettingsStore::shared().flush();
    }
    /// Level 1 as on a later start: its record exists and its instructions are done.
    static void instructionsSeen() {
        progress::LevelRecordKeys record(1);
        progress::setBool(record.base, true);
        progress::setBool(record.showInstruction, false);
    }
    /// Lets go of what the test itself holds of the level, while the runner is still up.
    virtual void releaseLevel() {}

    TempDir dir_;
    wisp::RecordingAudio* audio_ = nullptr;
    std::unique_ptr<wisp::HeadlessRunner> runner_;
};
