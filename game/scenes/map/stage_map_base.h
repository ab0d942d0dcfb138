// LevelScene: the stage map, the screen between the menu and the levels.
//
// A stage map is a still picture with a path of level stands. The hero (a
// level character with a body in a small world of the map's own) stands on
// one; a tap on another selectable stand walks him there through every stand
// and hidden path point in between, in list order. Standing on a level
// stand, the play button or a tap on his own stand starts the level; the
// first and last entries of the path lead to the neighbouring maps. The
// panel in the top-left corner shows the level under the hero: number,
// title, stars and best score from its record.
//
// The stage subclasses (LevelScene1 to LevelScene5) supply the picture, the
// stands, the titles and where each end leads; the walk, the panel, the
// buttons, touches and the stored map position ("CurrentScene",
// "CurrentLevel") are all here.
//
// Stands: `stands[i]` is a sprite whose tag says what it is: 10 the entry
// (previous stage), 11..20 the level stands (place = tag - 10), 21 the exit
// (next stage), 22 stage 4's boss stand, negative a hidden path point.
// `standSelectable[i]` says whether a tap on it counts; `standScales[i]` is
// the scale it returns to after a press.
#pragma once

#include "base/ref.h"
#include "objects/game_actor.h"
#include "objects/simple_anim_object.h"
#include "render/label.h"
#include "render/sprite.h"
#include "scenes/recipe_scene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class b2World;

class LevelScene : public RecipeScene {
public:
    // Stand tags.
    static constexpr int kEntryTag = 10;
    static constexpr int kExitTag = 21;
    /// Tag of stage 1's locked bonus gate picture (drawn until the bonus stage is unlocked).
    static constexpr int kLockedGateTag = 1;
    static constexpr int kBossTag = 22;
    static constexpr int kBossStand = 12;
    static constexpr int kCoverTag = 900;

    static constexpr const char* kBossTitle = "Boss: Ultimate warrior";

    ~LevelScene() override;

    bool init() override;
    void runScene() override;
    void pause() override;
    void resume() override;
    void update(float dt) override;
    void onTouchesBegan(const std::vector<wisp::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<wisp::Touch*>& touches) override;

    // Added virtual operations, in their fixed order.
    virtual void addBgImg() {}
    virtual void addStand() {}
    virtual void nextScene() {}
    virtual void prevScene() {}
    virtual void nextScene_completed() {}
    virtual void prevScene_completed() {}
    /// Stops the per-frame update; the stage then starts the level.
    virtual void playLevel();
    virtual void playLevelAction() {}

    void addFrontground();
    void addActor();
    void addFollower();
    void addTitle();
    void addMenu_Stars();
    void gotoMainMenu();
    /// The global-key rewrite with "CurrentScene" = scene and "CurrentLevel" = level.
    void saveAuthData(int unused, int scene, int level);
    void record_playHotAirBalloon();
    void record_playHorAirBalloon_reset();
    /// Puts the hero on the first or last entry, by "comefromNextScene", and makes that entry's stand
    /// (0 or 11, both without a panel) the current one and the stored one.
    void setSceneLocation(bool unused);

    /// The level (1 to 51) of stand index `stand` on this stage.
    int levelOfStand(int stand) const;
    /// The index of the entry nearest to the hero (the later of two equal ones).
    int nearestStand() const;
    /// Queues the hero's walk from entry `from` to entry `to`, both inclusive, in path order.
    void routeHero(int from, int to, float speedFactor);
    /// The hero's position in map points.
    wisp::Vec2 heroPosition() const;
    /// The last entry with `tag`, or -1.
    int lastStandWithTag(int tag) const;

    // --- state -------------------------------------------------------------
    wisp::RefPtr<GameActor> hero;
    wisp::RefPtr<GameActor> follower;
    SimpleAnimObject* backButton = nullptr;
    SimpleAnimObject* playButton = nullptr;
    SimpleAnimObject* backButtonShadow = nullptr;
    SimpleAnimObject* playButtonShadow = nullptr;
    std::unique_ptr<b2World> world;
    wisp::RefVector<wisp::Sprite> stands;
    std::vector<std::string> standScales;  // "%f" of each stand's base scale
    std::vector<bool> standSelectable;
    wisp::Label* titleLabel = nullptr;
    wisp::Label* titleShadow = nullptr;
    wisp::Label* scoreLabel = nullptr;
    wisp::Label* scoreShadow = nullptr;
    int currentStand = 0;
    std::vector<std::string> levelTitles;
    bool hasBossStand = false;
    bool frozen = false;
    int stage = 1;
    int touchedStand = -1;
    bool backPressed = false;
    bool playPressed = false;
    std::array<SimpleAnimObject*, 3> starIcons{};
    std::array<SimpleAnimObject*, 3> starShadows{};
    wisp::Sprite* topLight = nullptr;
    wisp::Sprite* cover = nullptr;
    /// The player's total score and achievements, at the foot of the map once anything is earned (else null).
    wisp::Label* recordsLabel = nullptr;
    wisp::Label* recordsShadow = nullptr;

    /// "Total score: %d    Achievements: %d of 14" (in the current language) from the stored keys; empty
    /// before anything is earned.
    static std::string recordsLine();
    /// The panel's score line for a score text ("-" for none), in the current language.
    static std::string scoreLine(const std::string& score);

protected:
    LevelScene() = default;

    /// Appends a stand (or, for a negative tag, a hidden path point) and adds it to the scene.
    wisp::Sprite* appendStand(int tag, wisp::Vec2 position, float scale, const char* image, bool selectable);
    /// The image of a level stand by its record: star, unlocked or locked.
    static const char* standImageFor(int level);
    /// Creates a level stand's record the first time the map shows it.
    static void createRecordIfMissing(int level);
    /// Replaces the running scene with `scene` through a fade of `seconds`.
    static void replaceWith(wisp::Scene* scene, float seconds);

private:
    void refreshPanel();
    void hidePanel(bool fade);
    void applyStars(int stars);
    void readRecord(int level, int& score, int& stars);
    std::string titleOf(int stand) const;
    std::string bossTitle(bool firstDisplay) const;
    void startLevel();
    /// The entry is shut: a locked sound and a shake of the gate.
    void showLockedEntry();
    /// Where the panel's first star goes: the layout's place, or right of the measured "Strawberry:".
    static float firstStarX();
    /// The blanks between "Strawberry:" and the score word: 30, or more where the line's face
    /// would bring the word under the third star.
    static int scoreBlanks();
    void scaleButtons(float scale, float seconds);
    void playEffect(const char* file);
    wisp::Node* panelNodes(int i) const;
    void addRecordsLine();
};
