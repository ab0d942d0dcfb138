// [SECTION] in-level menu, pause and music: the level's side of the pause
// menu, the tutorial's first step and the level's background music.
#include "scenes/level/game_area_2d.h"

#include "base/log.h"
#include "core/action.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/sprite.h"

namespace {

// Music table index of a level number; -1 for a number outside the catalogue.
int musicIndexFor(int levelNumber) {
    if (levelNumber >= 6 && levelNumber <= 15) return 0;
    if (levelNumber >= 16 && levelNumber <= 25) return 1;
    if (levelNumber >= 26 && levelNumber <= 35) return 2;
    if (levelNumber >= 36 && levelNumber <= 45) return 3;
    if (levelNumber == 46) return 4;
    if (levelNumber >= 47 && levelNumber <= 56) return 5;
    return -1;
}

struct FirstInstruction {
    int levelNumber;
    int step;
    const char* logText;
    int record;
    bool hasArrow;
    wisp::Vec2 arrowAt;  // map pixels
};

constexpr FirstInstruction kFirstInstructions[] = {
    {6, 0, "Level 1 > 1st Instruction: Point Tap", 1, true, {430, 760}},
    {7, 4, "Level 2 > 1st Instruction: Two Figuare", 2, true, {550, 630}},
    {8, 8, "Level 3 > 1st Instruction: Attract Monster", 3, true, {744, 240}},
    {9, 2, "Level 4 > 1st Instruction: Resize Zoom In", 4, true, {1090, 340}},
    {10, 10, "Level 5 > 1st Instruction: FastWay Teleport", 5, true, {560, 920}},
    {11, 11, "Level 6 > 1st Instruction: Ball via FastWay Teleport", 6, true, {1380, 440}},
    {13, 12, "Level 13 > 1st Instruction: Power Ball Ball", 8, false, {}},
    {21, 13, "Level 16 > 1st Instruction: Big Jump", 16, false, {}},
};

}  // namespace

void GameArea2D::pause() {
    RecipeScene::pause();
    playHalted = true;
}

void GameArea2D::resume() {
    RecipeScene::resume();
    playHalted = false;
}

void GameArea2D::applicationWillResignActive() {
    RecipeScene::applicationWillResignActive();
    // Only normal play is interrupted; a level still starting or already in its menu stays as it is.
    if (!isTouchEnabled()) return;
    if (frontCover) {
        frontCover->setOpacity(216);
        frontCover->setVisible(true);
    }
    pauseByResign();
}

void GameArea2D::pauseByResign() {
    pause();
    for (wisp::Sprite* s : {pauseButton, pauseButtonShadow, zoomButton, zoomButtonShadow}) {
        if (!s) continue;
        s->setVisible(true);
        s->setOpacity(255);
        s->setScale(1.0f);
    }
    buttonsHideCountdown = 300;
    buttonsHidden = false;
}

void GameArea2D::menu_show(bool show) {}

void GameArea2D::menu_restart() {
    setTouchEnabled(false);
    fadeOutBgSound(0.3f);
}

void GameArea2D::menu_quit() {
    menu_restart();
    progress::setBool(progress::key::ComeFromNextScene, false);
    progress::setBool(progress::key::IsFromMenuScene, true);
}

void GameArea2D::menu_quit_level_1() {
    menu_restart();
    progress::setBool(progress::key::ComeFromNextScene, false);
    progress::setBool(progress::key::IsFromMenuScene, false);
}

void GameArea2D::menu_addButtons() {}

void GameArea2D::addMenuBtn() {}

void GameArea2D::menuFadeOut(float dt) {}

void GameArea2D::showCurrentInstruction() {}

bool GameArea2D::startFirstInstruction() {
    const FirstInstruction* entry = nullptr;
    for (const auto& e : kFirstInstructions)
        if (e.levelNumber == levelNumber) entry = &e;
    if (!entry) return false;

    instructionStep = entry->step;
    wisp::logLine("%s", entry->logText);
    progress::LevelRecordKeys record(entry->record);
    bool show = progress::getBool(record.showInstruction);
    if (!progress::getBool(record.base)) {
        // First play of the level: its instructions are due.
        progress::setBool(record.showInstruction, true);
        progress::setBool(record.base, true);
        show = true;
    }
    if (entry->hasArrow && hasHintArrow && hintArrow) {
        hintArrow->setPosition(entry->arrowAt.x / kContentScale, entry->arrowAt.y / kContentScale);
        hintArrow->setVisible(show);
    }
    if (!show) return false;
    runAction(wisp::Sequence::create(
        {wisp::Delay::create(1.7f), wisp::CallFunc::create([this] { showCurrentInstruction(); })}));
    return true;
}

void GameArea2D::loadFadeInSceneBgSound() {
    int index = musicIndexFor(levelNumber);
    if (index < 0) return;
    bool muted = progress::getBool(progress::key::MuteSound);
    float duration = muted ? 0.1f : (index == 5 ? 2.0f : 5.0f);
    float target = muted ? 0.0f : 0.35f;
    fadeOutBgSound(1.0f);
    fadeInBgSound(duration, target, index);
}

void GameArea2D::muteAllByMenu(bool mute) {
    int index = musicIndexFor(levelNumber);
    muteByMenu(mute, index < 0 ? 5 : index, 0.1f);
}
