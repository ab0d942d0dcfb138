// GameArea2D: the scene layer of one playable level, and the base of every
// level class.
//
// A level class picks its tile map, level number, follower, boss and where
// its menu leads; everything else happens here.
//
// Start-up: `init` covers the screen with a black front cover and calls
// `runScene` 1.2 s later. The level class's `runScene` loads its map and
// calls the base, which builds the world node, the physics world, the
// objects (`addGameObjects`, in a fixed order), the menu, starts the music
// and the per-frame update, then fades the cover out after the front-cover
// delay (2.6 s; longer for the boss and the boss-stage video) and turns
// touch on after the touch delay (2.2 s; longer when a tutorial instruction
// is scheduled or the boss video plays).
//
// One frame, in this order: step the world; place each object's sprite at
// its body position; destroy the bodies marked for destruction and run the
// actions queued during the step; unless play is halted, the menu fade,
// walking, collision and perception steps; then the camera steps.
//
// Bodies are only destroyed between world steps (`markBodyForDestruction`
// may be called from contact callbacks), each body once however often it
// was marked.
//
// Units: map pixels / kContentScale = points; points / kPointsPerMetre =
// metres. Bodies are in metres, sprites in points.
//
// [SECTIONS] core (game_area_2d.cpp), builders (game_area_build_characters.cpp,
// game_area_build_fixtures.cpp, with build_support.cpp and placement.cpp), menu
// and music (game_area_menu.cpp), camera aim, off-screen indicators and depth
// (game_area_camera.cpp; the springs are LevelCamera, level_camera.cpp),
// navigation grids and routes (LevelNavigation, level_navigation.cpp), walking
// (game_area_walk.cpp), touch input (game_area_touch.cpp), collision processing
// (game_area_contacts.cpp, contact_listener.h), perception
// (game_area_perception.cpp), outcome (game_area_outcome.cpp, level_outcome.h),
// the drawing layer (game_layer.cpp) and the state hash of replays
// (level_state_hash.cpp).
#pragma once

#include "audio/audio_service.h"
#include "base/geometry.h"
#include "base/ref.h"
#include "records/records.h"
#include "render/animation.h"
#include "render/sprite.h"
#include "scenes/level/contact_listener.h"
#include "scenes/level/game_layer.h"
#include "scenes/level/level_camera.h"
#include "scenes/level/level_navigation.h"
#include "scenes/level/level_objects.h"
#include "scenes/level/level_outcome.h"
#include "scenes/recipe_scene.h"
#include "tmx/tile_map_node.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class b2World;
namespace wisp::tmx {
struct TileMap;
}
class GameAreaMenu;

class GameArea2D : public RecipeScene {
public:
    /// Map pixels per point.
    static constexpr float kContentScale = 2.0f;
    /// Tag and z-order of the front cover (in the level layer).
    static constexpr int kFrontCoverTag = 3000;
    /// Seconds from creation to runScene.
    static constexpr float kRunSceneDelay = 1.2f;
    /// Zoom of the overview the level starts in.
    static constexpr float kOverviewZoom = LevelCamera::kOverviewZoom;
    /// Effects every level preloads (and unloads at tear-down, but for the first).
    static const std::vector<std::string>& preloadedEffects();
    /// Sheets every level loads into the sprite-frame cache.
    static const std::vector<std::string>& levelSheets();

    ~GameArea2D() override;

    bool init() override;
    void update(float dt) override;
    /// Leaving the stage also shuts the audio service down.
    void onExit() override;

    // Overrides of the scene base.
    void runScene() override;
    void pause() override;
    void resume() override;
    void enableTouch() override;
    void applicationWillResignActive() override;
    /// The keyboard's pause button: opens the pause menu during play and closes it again.
    void onPauseKey() override;

    // Added virtual operations, in their fixed order.
    virtual void menu_show(bool show);
    virtual void menu_restart();
    virtual void menu_quit();
    virtual void menu_quit_level_1();
    virtual void menu_addButtons();

    // --- core ------------------------------------------------------------
    /// The black full-screen cover (tag and z-order 3000).
    void addFrontground();
    /// Reads the level's map and sheets now and has their images decoded off the main thread
    /// while the cover is up, so that runScene finds them ready (init calls it). Nothing in play
    /// depends on it: a level without a map name, or a map that cannot be read, reads nothing ahead.
    void prefetchLevelArt();
    /// The tile map the level class loads in runScene, for reading ahead; none by default.
    virtual const char* tileMapName() const { return nullptr; }
    /// The node of the map tileMapName() names, built from what prefetchLevelArt read (the file
    /// is read once), else read now; null, with the loader's line, when it cannot be read.
    wisp::TileMapNode* createTiledMap();
    /// The character sheets the builders load for `map` (hero, follower, boss, enemy kinds).
    std::vector<std::string> characterSheetsFor(const wisp::tmx::TileMap& map) const;
    /// Linear filtering for the map's leading tile layers.
    void setTiledMapAntiAlias();
    /// Map size in metres; the camera aims at the map centre.
    void setGameAreaSize();
    /// Every builder, in the fixed order.
    void addGameObjects();
    /// The drawing layer, in the world node at z-order 10000.
    void addDrawLayer();
    /// Counts the map's own layers, gives the fixtures their depths, rebuilds the enemy order.
    void reorderAllChilds();
    /// Queues `object`'s body for destruction after the current world step.
    void markBodyForDestruction(GameObject* object);
    /// Destroys each queued body once and clears the queue.
    void destroyBodies();
    /// Starts every queued action on its node, in order, and clears the queue.
    void runQueuedActions();
    /// Shuffles `list` in place with the shared random source; returns it.
    std::vector<std::string>& randomiseArray(std::vector<std::string>& list);
    /// Hides the pause and zoom buttons and their shadows.
    void invisibleMenuBtn();

    // --- builders, in the order addGameObjects calls them ----------------
    void addGatesDoor();
    void addBridges();
    void addSeaArea();
    void addWall();
    void addAStarNodes() { navigation.build(); }
    void addActor();
    void addFollower();
    void addBoss();
    void addEnemies();
    void addEnemies_Fast();
    void addEnemies_Fly();
    void addEnemies_Blink();
    void addTraps();
    void addTraps_Fly();
    void addFastWay();
    void addGatesPress();
    void addBridgesPress();
    void addPowerArea();
    void addSeawaveArea();
    void addJumpToArea();
    void addJumpPointArea();
    void addPowerObj();
    void addStars();
    void addPointer();
    void addShootMark();

    // --- menu and music --------------------------------------------------
    /// The pause and zoom buttons and the top light.
    void addMenuBtn();
    /// The level's music by level number.
    void loadFadeInSceneBgSound();
    /// The menu's sound switch for this level's track.
    void muteAllByMenu(bool mute);
    /// The buttons' auto-hide, once per frame while play runs.
    void menuFadeOut(float dt);
    /// Pauses the level for the background and shows its buttons.
    void pauseByResign();
    /// Shows the pause and zoom buttons at once, at rest, their auto-hide wound back.
    void showScreenButtonsAtRest();
    /// The first tutorial step of levels 6 to 11, 13 and 21; true when an instruction was scheduled.
    bool startFirstInstruction();
    /// Shows the picture of `instructionStep`.
    void showCurrentInstruction();
    /// Pauses the level under the dimmed cover and shows instruction picture `step` (0..13).
    void showInstruction(int step);
    /// Touch off, the level paused, the front cover fading in to dimmed: under a menu or a picture.
    void haltUnderDimmedCover();

    // --- camera and depth ------------------------------------------------
    /// Zoom of the close view.
    static constexpr float kCloseZoom = LevelCamera::kCloseZoom;
    /// Sets and applies the zoom (below the overview: the overview; above 0.99: the close view).
    void setCameraZoom(float zoom);
    /// A screen point (design points) as a game point, through the camera.
    wisp::Vec2 convertTouchCoord(wisp::Vec2 screen) const;
    /// A game point as a screen point (the inverse of convertTouchCoord).
    wisp::Vec2 convertGameCoord(wisp::Vec2 game) const;
    /// Shows game point `p` at the screen centre.
    void centerCameraOnGameCoord(wisp::Vec2 p);
    /// Starts a zoom change to `target` with spring stiffness `step`.
    void zoomTo(float target, float step);
    /// A pinch of `delta` points or a zoom-button press (+-10) toggles the close view.
    void processCameraZoom(float delta);
    void checkCameraBounds();
    /// Whether the camera is inside its bounds; if not, where the world node should go.
    bool checkCameraBoundsWithFailPosition(wisp::Vec2* failPosition) const;
    /// One frame of the zoom and pan springs.
    void processZoomStep();
    /// One frame of choosing what the camera looks at, and of the off-screen indicators.
    void cameraFollowActor();
    /// Fades out every shown indicator and its badge.
    void cameraZoom_bubbles_fadeOut();
    /// Depth among the map's children for a game y (points).
    int getZorder(float y) const;
    /// Re-sorts a character's sprite among the map rows by where it stands.
    void reorderActor(GameActor* actor);

    // --- navigation and routes (level_navigation.h) -----------------------
    using GridCell = LevelNavigation::GridCell;
    wisp::Vec2 gridCellSize() const { return navigation.gridCellSize(); }
    GridCell cellOfPoint(wisp::Vec2 point) const { return navigation.cellOfPoint(point); }
    static int gridNode(const AStarGrid& grid, int column, int row) {
        return LevelNavigation::gridNode(grid, column, row);
    }
    void addNeighbor(int cell, int x, int y) { navigation.addNeighbor(cell, x, y); }
    void addNeighborFlies(int cell, int x, int y) { navigation.addNeighborFlies(cell, x, y); }
    void addNeighborDirectPath(int cell, int x, int y) { navigation.addNeighborDirectPath(cell, x, y); }
    void findPathActions(int mode, GameActor* actor, GameBall* ball, GameActor* enemy, GameFastWay* fastWay,
                         wisp::Vec2 point) {
        navigation.findPathActions(mode, actor, ball, enemy, fastWay, point);
    }
    int findPathActions_viaRiver(int mode, GameActor* actor, GameBall* ball, GameActor* enemy,
                                 wisp::Vec2 point) {
        return navigation.findPathActions_viaRiver(mode, actor, ball, enemy, point);
    }
    void buildRouteFromPath(int mode, GameActor* actor, const std::vector<wisp::Vec2>& path, wisp::Vec2 goal,
                            float factor) {
        navigation.buildRouteFromPath(mode, actor, path, goal, factor);
    }
    void planTapWithoutPath(GameActor* actor, int startNode, int goalNode, wisp::Vec2 point, float factor) {
        navigation.planTapWithoutPath(actor, startNode, goalNode, point, factor);
    }

    // --- play steps ------------------------------------------------------
    void worldWalkingVelocity(float dt);
    /// How an armed or flying jump ends once the hero has slowed down: landed, drowned or fallen.
    void landingCheck();
    /// Ends the level by drowning when the hero stands in a sea area; true then.
    bool tapOnSeaArea();
    /// The level is lost: halts play and restarts the level after 2.1 s (once). `reason` is what
    /// `outcome` reports: "caught", "trapped", "drowned", "fell", "struck" or "unwinnable".
    void gameOver(const char* reason = nullptr);
    /// The enemies and unsprung traps left, by kind (see canStillTrapAll).
    TrapsLeft trapsLeft() const;
    /// The last enemy is gone: scores, saves the record, unlocks the next one, sends the statistics to
    /// the host and leaves after 1.8 s (once). Refused for a level without a hero.
    void gameWin();
    /// The boss is defeated: the boss level's win (the boss handling has already halted play).
    void gameBossWin();
    /// Called once the objects are built: a map without a hero can never be won, and writes no record.
    void refuseLevelWithoutHero();
    /// Sound slot that keeps the win sound's id.
    static constexpr std::size_t kWinSoundSlot = 13;
    /// Records on `a` and `b` that they began to touch (called by the contact listener during the step).
    void handleCollisionWithObj(GameObject* a, GameObject* b);
    void worldCollision();
    void worldLineOfSightNSoundListener(float dt);
    /// Called by the drawing layer after it drew.
    void drawLayer(wisp::RenderQueue& queue);

    // --- touch input and aiming (game_area_touch.cpp) ---------------------
    void onTouchesBegan(const std::vector<wisp::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<wisp::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<wisp::Touch*>& touches) override;
    /// The system took the touches away: they end without a walk or a shot, and an aim is dropped.
    void onTouchesCancelled(const std::vector<wisp::Touch*>& touches) override;
    /// Ends, as if cancelled, every touch still counted as down (touch was off when it lifted).
    void forgetLostTouches();
    /// Ends an aim in progress without a shot (the ready pose, the markers, the aim zoom) so that its
    /// release does nothing; nothing happens when there is no aim.
    void abandonAim();
    /// Works out the aim from the finger (pull, launch target, markers, facing, aim zoom); called by
    /// the touch handlers and once per frame, so a throw never uses a stale target.
    void updateShootGuideline();
    /// Draws the aim worked out last (rubber band and dashed launch line).
    void drawShootGuideline(wisp::RenderQueue& queue);
    /// Throws a ball at the target marker, or plays the no-ball shrug when `maxBalls` are alive.
    void tapWithFireBall();
    /// A new ball at `point` (game points), not yet in the map or the ball list.
    GameBall* addFireBallAtPoint(wisp::Vec2 point);
    /// Jumps at the target marker when the aim was armed in a jump area.
    void tapWithJump();
    /// Sets `jumpAreaTag`, `jumpPointTag` and `onPowerArea` from the area under the hero.
    void tapOnJumpPowerArea();
    static float distanceP1(wisp::Vec2 a, wisp::Vec2 b);
    /// The tutorial steps a walking tap at game point `game` (screen point `screen`) advances.
    void checkTutorialTap(wisp::Vec2 game, wisp::Vec2 screen);
    /// Whether the hero can take input: built, with body and sprite, and shown.
    bool heroPresent() const;
    /// What the aim shows, in game points; `shown` while an aim is drawn.
    struct ShootGuide {
        bool shown = false;
        wisp::Vec2 bandFrom, bandTo, dashFrom, dashTo, target, pull;
        wisp::Vec2 landing;  // where the marker stands: the target, or where a jump comes down
    };
    ShootGuide shootGuide;
    /// An aim held too long, fading out with the drawing layer's opacity; drawn while `shown`.
    ShootGuide droppedGuide;
    wisp::SoundId clickSoundId = 0;
    wisp::SoundId dropSoundId = 0;  // the back sound of an aim held too long

    // --- state (declaration order is the level's contract) ---------------
    int statTotalScore = 0;
    int statStageScore = 0;
    int statUnlockedCount = 0;
    int statThreeStarCount = 0;
    int statFansFreeCount = 0;
    int recordIndex = 0;
    b2World* world = nullptr;
    wisp::Node* worldNode = nullptr;
    wisp::RefVector<GameObject> bodiesToDestroy;
    wisp::RefVector<QueuedAction> queuedActions;
    wisp::Vec2 gameAreaSize;  // metres
    /// The zoom and pan springs that move `worldNode`.
    LevelCamera camera{worldNode};
    float pinchDistance = 0.0f;
    wisp::Vec2 dragVector;
    wisp::Vec2 lastTouchLocation;
    unsigned gestureMode = 0;
    std::map<int, wisp::RefPtr<wisp::Touch>> liveTouches;
    wisp::RefPtr<GameActor> hero;
    wisp::RefPtr<GameActor> follower;
    wisp::RefPtr<GameBoss> boss;
    wisp::RefPtr<GameHand> bossHand;
    wisp::RefPtr<GamePointer> tapPointer;
    wisp::RefPtr<GameShootMarker> targetMarker;
    wisp::RefPtr<GameShootMarker> pullMarker;
    wisp::Sprite* hintArrow = nullptr;
    bool playHalted = false;
    /// The level cannot be won (no hero on its map, or no level record for its number).
    bool winRefused = false;
    /// How the level ended; Kind::None while it is being played.
    LevelOutcome outcome;
    bool aimCharging = false, releaseConsumed = false;
    bool aimZoomFromClose = false, aimZoomFromOverview = false;
    int jumpAreaTag = -1, jumpPointTag = -1;
    bool onPowerArea = false;
    GameLayer* drawLayerNode = nullptr;  // `drawLayer` names the drawing operation
    int levelNumber = 0;
    wisp::RefPtr<wisp::TileMapNode> tiledMap;
    /// The navigation grids and the route planner.
    LevelNavigation navigation{*this};
    wisp::RefVector<GameMisc> walls;
    wisp::RefVector<GameActor> enemies;
    wisp::RefVector<GameActor> extraActors;
    std::vector<std::string> enemyOrder;
    wisp::RefVector<GameStar> stars, collectedStars;
    wisp::RefVector<GameTrap> traps, sprungTraps;
    wisp::RefVector<GameBall> balls, spentBalls;
    wisp::RefVector<GameFastWay> fastWayStarts, fastWayEnds;
    wisp::RefVector<GameGate> gates, openedGates;
    wisp::RefVector<GameGate> gatePlates, pressedGatePlates;
    wisp::RefVector<GameBridge> bridges, openedBridges;
    wisp::RefVector<GameBridge> bridgePlates, pressedBridgePlates;
    wisp::RefVector<GameMisc> powerAreas, seaAreas;
    wisp::RefVector<GameMisc> jumpToAreas, jumpPointAreas;
    wisp::RefVector<GamePowerObj> powerObjects;
    wisp::RefVector<GameSeawaveObj> seawaveObjects;
    wisp::RefVector<SimpleAnimObject> enemyIndicators, trapIndicators;
    wisp::RefVector<SimpleAnimObject> enemyBadges, trapBadges;
    wisp::Sprite* pauseButton = nullptr;
    wisp::Sprite* pauseButtonShadow = nullptr;
    wisp::Sprite* zoomButton = nullptr;
    wisp::Sprite* zoomButtonShadow = nullptr;
    wisp::Sprite* topLight = nullptr;
    /// The pause and zoom buttons and their shadows (null before addMenuBtn).
    std::array<wisp::Sprite*, 4> screenButtons() const {
        return {pauseButton, pauseButtonShadow, zoomButton, zoomButtonShadow};
    }
    /// Tag of the actions that fade the buttons away (bringing them back stops them).
    static constexpr int kButtonsFadeOutTag = 0x0B7;
    int buttonsHideCountdown = 300;
    bool buttonsHidden = false, pauseButtonPressed = false, zoomButtonPressed = false;
    /// The press began where a faded button sits: its release shows the buttons and walks nowhere.
    bool buttonPlacePressed = false;
    bool hasFollower = false;
    bool extraMapChild = false;
    bool hasBoss = false;
    bool hasHintArrow = false;
    wisp::RefPtr<wisp::Animation> zoomInAnimation, zoomOutAnimation;
    int ballSerial = 1, maxBalls = 3;
    int instructionStep = 0;
    bool zoomOutTaught = false;
    wisp::Vec2 endFocusPoint;
    float playTime = 0.0f;
    int failedBossHits = 0;
    std::array<wisp::SoundId, 14> soundSlots{};
    wisp::SoundId instructionSoundId = 0;
    int tileLayerCount = 0;
    wisp::Sprite* frontCover = nullptr;
    GameAreaMenu* levelMenu = nullptr;

    std::unique_ptr<GameContactFilter> basicContactFilter;
    std::unique_ptr<GameContactListener> basicContactListener;

    /// Seconds the front cover stays opaque, and until touch comes on, as the last runScene chose them.
    float frontCoverDelay() const { return frontCoverDelay_; }
    float touchDelay() const { return touchDelay_; }

protected:
    GameArea2D() = default;

private:
    /// Calls `f` on every object that pauses with the level, in the fixed order.
    template <typename F>
    void forEachPausable(F f);
    // Shared steps of gameOver and gameWin.
    void haltPlayForOutcome();
    void zoomBackForOutcome();
    void hideAimMarkers();
    // The part of leaving that restart and both quits share. The quits must not call the virtual
    // menu_restart: a level class builds a fresh copy of itself there, and that copy, thrown away
    // at once, would drop the sheets the leaving level still draws from as it is freed.
    void stopForLeaving();

    float frontCoverDelay_ = 0.0f;
    float touchDelay_ = 0.0f;
    std::unique_ptr<wisp::tmx::TileMap> readAheadMap_;  // taken by createTiledMap
};
