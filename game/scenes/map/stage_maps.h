// The five stage maps. Each stage is a row of data (picture, stands, titles)
// read by one common class; stages 3 and 4 add the balloon ride between them.
#pragma once

#include "scenes/map/stage_map_base.h"

struct StageSpec;

/// What every stage map does with its row: picture, stands, leaving and starting levels.
class StageMapScene : public LevelScene {
public:
    bool init() override;
    void addBgImg() override;
    void addStand() override;
    void nextScene() override;
    void prevScene() override;
    void playLevel() override;
    void playLevelAction() override;

    /// The level number (6 to 56) the stand index `stand` starts.
    int levelNumberToStart(int stand) const;

protected:
    explicit StageMapScene(int stageNumber);
    /// Replaces the map with stage `target`'s, noting which side the hero arrives on.
    void leaveTo(int target, bool comeFromNext);
    /// Walks the hero to the last entry tagged `standTag` and then onto the balloon (child `balloonTag`).
    void walkToBalloon(int standTag, int balloonTag);
    /// Swaps the balloon to the one with the hero aboard and hides the hero.
    wisp::Sprite* boardBalloon(int balloonTag);

    const StageSpec& spec;
};

class LevelScene1 : public StageMapScene {
public:
    static LevelScene1* create();
    static wisp::Scene* scene();

private:
    LevelScene1() : StageMapScene(1) {}
};

class LevelScene2 : public StageMapScene {
public:
    static LevelScene2* create();
    static wisp::Scene* scene();

private:
    LevelScene2() : StageMapScene(2) {}
};

class LevelScene3 : public StageMapScene {
public:
    static LevelScene3* create();
    static wisp::Scene* scene();
    /// The balloon ride to stage 4.
    void nextScene() override;
    void nextScene_completed() override;
    void nextScene_replace();

private:
    LevelScene3() : StageMapScene(3) {}
};

class LevelScene4 : public StageMapScene {
public:
    static LevelScene4* create();
    static wisp::Scene* scene();
    /// The balloon ride back to stage 3.
    void prevScene() override;
    void prevScene_completed() override;
    virtual void nextScene_replace();

private:
    LevelScene4() : StageMapScene(4) {}
};

class LevelScene5 : public StageMapScene {
public:
    static LevelScene5* create();
    static wisp::Scene* scene();

private:
    LevelScene5() : StageMapScene(5) {}
};

/// A fresh scene with the map of `stage` (1 to 5); null for any other number.
wisp::Scene* stageMapSceneFor(int stage);
