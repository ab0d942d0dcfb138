// [SECTION] touch input: walking taps, aiming and throwing, jumps, pinch and
// the drawing layer's aiming guide.
//
// One finger: a press within reach of the hero arms the aim; dragging pulls
// the rubber band; a release after a real pull throws (or jumps, inside a jump
// area); any other release walks the hero to where the finger lifted. Two
// fingers: a pinch toggles the zoom, a two-finger tap brings the hidden
// buttons back. The aim is worked out in the touch handlers and once per
// frame, never by the drawing, so a press, drag and release within one frame
// throws at the right target and a run that draws nothing still aims.
#include "scenes/level/game_area_2d.h"

#include "audio/audio_service.h"
#include "base/log.h"
#include "core/action.h"
#include "core/render_queue.h"
#include "library/game_helper.h"
#include "library/jump_flight.h"
#include "progress/keys.h"
#include "progress/store.h"
#include "render/sprite.h"
#include "scenes/level/build_support.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float k = GameArea2D::kContentScale;
// A press this close to the hero (game points) arms the aim.
constexpr float kHeroPressRadius = 33.0f;
// A release counts as a shot only after a longer drag than this (screen points).
constexpr float kDragThreshold = 5.0f;
// Two-finger distance changes below this between two moves never zoom.
constexpr float kPinchStep = 4.0f;
// Loops of the ready pose after which a held aim is dropped (about three seconds).
constexpr int kHoldLimit = 9;
constexpr float kLaunchFactor = 1.25f, kPowerLaunchFactor = 3.0f;
constexpr float kBallImpulse = 9.0f;
constexpr float kJumpImpulse = jump_flight::kImpulsePerMetre;
constexpr const char* kClickSound = "Media/mp3/soundfx/index/index_03.mp3";
// An aim held too long goes red and fades out, with the menus' back sound.
constexpr const char* kDropSound = "Media/mp3/soundfx/index/index_02.mp3";
constexpr float kDropFade = 0.5f;
constexpr wisp::Color3B kDropTint{230, 60, 50};
constexpr float kPi = 3.14159265358979f;

float radians(float degrees) { return degrees * kPi / 180.0f; }

wisp::Vec2 pointsOf(const b2Body* body) {
    b2Vec2 p = body->GetPosition();
    return {p.x * kPointsPerMetre, p.y * kPointsPerMetre};
}

wisp::Vec2 metresOf(const b2Body* body) {
    b2Vec2 p = body->GetPosition();
    return {p.x, p.y};
}

float length(wisp::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A button takes presses once it is shown and has finished fading in.
bool buttonLive(const wisp::Sprite* button) {
    return button && button->isVisible() && button->getOpacity() == 255;
}

bool buttonHit(const wisp::Sprite* button, wisp::Vec2 s) {
    return buttonLive(button) && button->getBoundingBox().containsPoint(s);
}

// Where a button sits when shown, however far its fade has shrunk it.
bool inButtonPlace(const wisp::Sprite* button, wisp::Vec2 s) {
    if (!button) return false;
    const wisp::Size size = button->getContentSize();
    const wisp::Vec2 at = button->getPosition() - wisp::Vec2(button->getAnchorPoint().x * size.width,
                                                             button->getAnchorPoint().y * size.height);
    return wisp::Rect(at.x, at.y, size.width, size.height).containsPoint(s);
}

void scaleButton(wisp::Sprite* button, float seconds, float scale) {
    if (button) button->runAction(wisp::ScaleTo::create(seconds, scale));
}

// The pull angles a jump area allows (whole degrees, counter-clockwise from +x).
int clampToJumpSector(int angle, const std::string& direction) {
    if (direction == "right") {
        // The sector wraps round 0: it is 0..10 and 350..360.
        if (angle >= 11 && angle <= 109) return 10;
        if (angle >= 110 && angle <= 349) return 350;
        return angle;
    }
    struct Sector {
        const char* name;
        int low, high;
    };
    static constexpr Sector kSectors[] = {{"left", 170, 190},   {"up_left", 125, 145},    {"up", 80, 100},
                                          {"up_right", 35, 55}, {"down_right", 305, 325}, {"down", 260, 280}};
    int low = 215, high = 235;  // down-left, and any word not listed
    for (const Sector& s : kSectors)
        if (direction == s.name) low = s.low, high = s.high;
    return std::clamp(angle, low, high);
}

// The direction from `from` to `to` in whole degrees. The shared angle helper answers 0 (straight
// right) when both have the same x, which would throw a ball pulled straight down sideways.
float aimAngle(wisp::Vec2 from, wisp::Vec2 to) {
    if (from.x == to.x && from.y != to.y) return to.y > from.y ? 90.0f : 270.0f;
    return GameHelper::findAngle(from, to);
}

// The last area of `list` with tag `tag`, or null.
GameMisc* lastAreaWithTag(const wisp::RefVector<GameMisc>& list, int tag) {
    GameMisc* found = nullptr;
    for (GameMisc* a : list)
        if (a->getTag() == tag) found = a;
    return found;
}

}  // namespace

float GameArea2D::distanceP1(wisp::Vec2 a, wisp::Vec2 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

bool GameArea2D::heroPresent() const {
    // The body's destruction clears the sprite: such a hero is gone.
    return hero && hero->body && hero->sprite && hero->sprite->isVisible();
}

namespace {

// The aim zoom goes back to the resting zoom it left.
void restoreAimZoom(GameArea2D& level) {
    if (level.aimZoomFromClose) {
        level.aimZoomFromClose = level.aimZoomFromOverview = false;
        level.zoomTo(GameArea2D::kCloseZoom, 0.02f);
    } else if (level.aimZoomFromOverview) {
        level.aimZoomFromOverview = false;
        level.zoomTo(GameArea2D::kOverviewZoom, 0.02f);
    }
}

// Ends the hero's ready pose the way it was entered.
void endReadyPose(GameArea2D& level) {
    GameActor* hero = level.hero.get();
    if (!hero || !hero->sprite) return;
    if (level.jumpAreaTag >= 0 || level.jumpPointTag >= 0)
        hero->animateJumpInComplete();
    else
        hero->animateThrowShootInComplete();
}

void hideMarkers(GameArea2D& level) {
    if (level.targetMarker) level.targetMarker->updateCompleted();
    if (level.pullMarker) level.pullMarker->updateCompleted();
    level.shootGuide.shown = false;
}

// The aim is over without a shot: nothing may follow from the coming release.
void dropAim(GameArea2D& level) {
    hideMarkers(level);
    level.aimCharging = false;
    level.releaseConsumed = true;
    level.pinchDistance = 0;
}

// The aim held past the limit leaves without a throw: guide and markers fade out so the
// player sees it go, the back sound says so.
void fadeOutHeldAim(GameArea2D& level, const GameArea2D::ShootGuide& last) {
    for (GameShootMarker* m : {level.targetMarker.get(), level.pullMarker.get()})
        if (m) m->fadeOut(kDropFade, kDropTint);
    if (wisp::Node* layer = level.drawLayerNode) {
        level.droppedGuide = last;
        level.droppedGuide.shown = true;
        layer->stopAllActions();
        layer->setOpacity(255);
        GameArea2D* owner = &level;
        layer->runAction(
            wisp::Sequence::create({wisp::FadeTo::create(kDropFade, 0),
                                    wisp::CallFunc::create([owner] { owner->droppedGuide.shown = false; })}));
    }
    if (!progress::getBool(progress::key::MuteSound))
        level.dropSoundId = wisp::audio().playEffect(kDropSound);
}

// The rubber band from the hero and the dashed line to the target.
void drawGuide(wisp::RenderQueue& queue, const GameArea2D::ShootGuide& g, wisp::Color3B colour,
               uint8_t bandAlpha, uint8_t dashAlpha) {
    // Line widths are window pixels at the content scale.
    queue.drawLine(g.bandFrom, g.bandTo, 4 / k, wisp::Color4B{colour.r, colour.g, colour.b, bandAlpha});
    const wisp::Vec2 span = g.dashTo - g.dashFrom;
    const float len = length(span);
    if (len <= 0) return;
    const wisp::Vec2 e = span / len * 3.0f;
    wisp::Vec2 c = g.dashFrom;
    for (int i = 0; float(i) <= len / 3.0f * 0.5f; ++i) {
        queue.drawLine(c, c + e, 3 / k, wisp::Color4B{colour.r, colour.g, colour.b, dashAlpha});
        c = c + e * 2.0f;
    }
}

// The hidden buttons come back, as after a two-finger tap.
void revealButtons(GameArea2D& level) {
    level.buttonsHideCountdown = 300;
    level.buttonsHidden = false;
    for (wisp::Sprite* b : level.screenButtons()) {
        if (!b) continue;
        // A fade-out still running would hide them again when it ends.
        while (b->getActionByTag(GameArea2D::kButtonsFadeOutTag))
            b->stopActionByTag(GameArea2D::kButtonsFadeOutTag);
        b->setVisible(true);
        b->runAction(wisp::Sequence::create({wisp::Delay::create(0), wisp::FadeTo::create(0.25f, 255)}));
        b->runAction(wisp::Sequence::create({wisp::Delay::create(0), wisp::ScaleTo::create(0.25f, 1.0f)}));
    }
}

void playClick(GameArea2D& level) {
    if (!progress::getBool(progress::key::MuteSound))
        level.clickSoundId = wisp::audio().playEffect(kClickSound);
    level.buttonsHideCountdown = 300;
    level.buttonsHidden = false;
}

}  // namespace

// --- touches begin ---------------------------------------------------------------

void GameArea2D::onTouchesBegan(const std::vector<wisp::Touch*>& touches) {
    pauseButtonPressed = zoomButtonPressed = buttonPlacePressed = aimCharging = false;
    dragVector = {0, 0};
    lastTouchLocation = {0, 0};
    for (wisp::Touch* t : touches) liveTouches[t->getId()] = t;
    if (playHalted || touches.empty()) return;

    const std::size_t n = liveTouches.size();
    if (n == 2) {
        // A second finger disarms the aim, and the camera leaves the aim zoom at once; its
        // release shows the buttons.
        restoreAimZoom(*this);
        aimCharging = false;
        releaseConsumed = true;
        pinchDistance = 0;
        gestureMode = 3;
        return;
    }
    if (n != 1) return;

    const wisp::Vec2 s = touches.front()->getLocation();
    if (buttonHit(pauseButton, s)) {
        playClick(*this);
        scaleButton(pauseButton, 0.02f, 0.7f);
        scaleButton(pauseButtonShadow, 0.02f, 0.7f);
        pauseButtonPressed = true;
        return;
    }
    if (buttonHit(zoomButton, s)) {
        playClick(*this);
        processCameraZoom(camera.zoom >= kCloseZoom ? -10.0f : 10.0f);
        scaleButton(zoomButton, 0.02f, 0.7f);
        scaleButton(zoomButtonShadow, 0.02f, 0.7f);
        zoomButtonPressed = true;
        return;
    }
    // A button faded away still owns its place: a press there is for the button, never a walk
    // (a walk from the pause button's place has led the hero into a guard's sight).
    for (const wisp::Sprite* button : {pauseButton, zoomButton}) {
        if (!inButtonPlace(button, s)) continue;
        buttonPlacePressed = true;
        return;
    }

    if (!heroPresent()) return;
    const float d = distanceP1(pointsOf(hero->body), convertTouchCoord(s));
    if (d <= kHeroPressRadius) {
        if (hero->canMove) {
            aimCharging = true;
            aimZoomFromClose = aimZoomFromOverview = false;
            tapOnJumpPowerArea();
        }
    } else if (hero->holdCount == 0 && (hero->readyShootActive || hero->readyJumpActive)) {
        hideMarkers(*this);
        hero->readyShootActive = hero->readyJumpActive = false;
    }
    releaseConsumed = false;
    lastTouchLocation = s;
    pinchDistance = 0;
}

// --- touches move ----------------------------------------------------------------

void GameArea2D::onTouchesMoved(const std::vector<wisp::Touch*>& touches) {
    const std::size_t n = liveTouches.size();
    if (touches.size() == 1 && n == 1) {
        if (playHalted || !aimCharging || !heroPresent()) return;
        const wisp::Vec2 s = touches.front()->getLocation();
        dragVector = dragVector + (s - lastTouchLocation);
        lastTouchLocation = s;
        updateShootGuideline();
        return;
    }
    if (touches.size() != 2 || n != 2 || playHalted || aimCharging) return;
    // The fingers with ids 0 and 1; a finger with another id is measured from (0, 0).
    wisp::Vec2 a, b;
    if (auto it = liveTouches.find(0); it != liveTouches.end()) a = it->second->getLocation();
    if (auto it = liveTouches.find(1); it != liveTouches.end()) b = it->second->getLocation();
    const float d = distanceP1(a, b);
    if (pinchDistance == 0) {
        pinchDistance = d;
        return;
    }
    const float delta = d - pinchDistance;
    if (std::fabs(delta) >= kPinchStep) {
        gestureMode = 2;
        processCameraZoom(delta);
        pinchDistance = d;
    } else {
        pinchDistance = 0;
    }
}

// --- touches end -----------------------------------------------------------------

void GameArea2D::onTouchesEnded(const std::vector<wisp::Touch*>& touches) {
    if (touches.empty()) return;
    const std::size_t n = liveTouches.size();
    for (auto [button, shadow] :
         {std::pair{pauseButton, pauseButtonShadow}, std::pair{zoomButton, zoomButtonShadow}}) {
        if (!buttonLive(button)) continue;
        scaleButton(button, 0.08f, 1.0f);
        scaleButton(shadow, 0.08f, 1.0f);
    }
    for (wisp::Touch* t : touches) liveTouches.erase(t->getId());
    const wisp::Vec2 s = touches.front()->getLocation();

    if (gestureMode == 3) {
        wisp::logLine("GA_CAMERA_STATE_MENU");
        if (n == 1) {
            // The last of the two fingers: an aim the second finger interrupted ends here.
            if (hero && (hero->readyShootActive || hero->readyJumpActive)) {
                endReadyPose(*this);
                restoreAimZoom(*this);
                dropAim(*this);
            }
        } else {
            revealButtons(*this);
        }
        gestureMode = 0;
        return;
    }
    if (gestureMode == 2) {
        if (!aimCharging) {
            pinchDistance = 0;
            gestureMode = 0;
        }
        return;
    }
    if (gestureMode != 0) return;

    if (pauseButtonPressed) {
        menu_show(true);
        gestureMode = 0;
        return;
    }
    if (buttonPlacePressed) {
        buttonPlacePressed = false;
        if (!playHalted) revealButtons(*this);
        gestureMode = 0;
        return;
    }
    if (zoomButtonPressed || playHalted || !heroPresent()) {
        gestureMode = 0;
        return;
    }

    // The aim as the finger left it (the hold limit may drop it here).
    if (aimCharging) updateShootGuideline();
    if (aimCharging && length(dragVector) > kDragThreshold) {
        if (jumpAreaTag >= 0 || jumpPointTag >= 0)
            tapWithJump();
        else
            tapWithFireBall();
        restoreAimZoom(*this);
    } else if (!releaseConsumed && hero->canMove) {
        // A tap, also a press on the hero that hardly moved: walk there.
        const wisp::Vec2 g = convertTouchCoord(s);
        findPathActions(1, hero.get(), nullptr, nullptr, nullptr, g);
        if (isTouchEnabled() && !playHalted) checkTutorialTap(g, s);
    } else if (n == 1 && hero) {
        if (hero->readyJumpActive)
            hero->animateJumpInComplete();
        else if (hero->readyShootActive)
            hero->animateThrowShootInComplete();
        restoreAimZoom(*this);
        pinchDistance = 0;
    }

    hideMarkers(*this);
    releaseConsumed = true;
    aimCharging = false;
    lastTouchLocation = s;
    gestureMode = 0;
}

void GameArea2D::onTouchesCancelled(const std::vector<wisp::Touch*>& touches) {
    for (wisp::Touch* t : touches) liveTouches.erase(t->getId());
    pinchDistance = 0;
    if (!liveTouches.empty()) return;  // the other finger's release still ends the gesture
    // Nothing the gesture began may act: no walk, no shot, no button; an aim is dropped.
    if (aimCharging || (hero && (hero->readyShootActive || hero->readyJumpActive))) {
        if (hero && (hero->readyShootActive || hero->readyJumpActive)) endReadyPose(*this);
        restoreAimZoom(*this);
    }
    for (auto [button, shadow] :
         {std::pair{pauseButton, pauseButtonShadow}, std::pair{zoomButton, zoomButtonShadow}}) {
        if (!buttonLive(button)) continue;
        scaleButton(button, 0.08f, 1.0f);
        scaleButton(shadow, 0.08f, 1.0f);
    }
    dropAim(*this);
    pauseButtonPressed = zoomButtonPressed = buttonPlacePressed = false;
    dragVector = {0, 0};
    gestureMode = 0;
}

void GameArea2D::abandonAim() {
    const bool readyPose = hero && (hero->readyShootActive || hero->readyJumpActive);
    if (!aimCharging && !readyPose && !aimZoomFromClose && !aimZoomFromOverview) return;
    if (readyPose) endReadyPose(*this);
    restoreAimZoom(*this);
    dropAim(*this);
}

void GameArea2D::forgetLostTouches() {
    if (liveTouches.empty()) return;
    std::vector<wisp::RefPtr<wisp::Touch>> held;
    std::vector<wisp::Touch*> lost;
    for (auto& [id, touch] : liveTouches) {
        held.push_back(touch);
        lost.push_back(touch.get());
    }
    onTouchesCancelled(lost);
}

// --- the aim -----------------------------------------------------------------------

void GameArea2D::updateShootGuideline() {
    shootGuide.shown = false;
    if (!hero || !hero->body || !hero->sprite || playHalted || !aimCharging ||
        length(dragVector) <= kDragThreshold)
        return;
    // The count is of the ready pose running now: the pose an aim was dropped from still counts
    // while the hero lowers his arm, and must not drop the next aim before it begins.
    if (hero->holdCount > kHoldLimit && (hero->readyShootActive || hero->readyJumpActive)) {
        const ShootGuide last = shootGuide;  // as drawn last frame
        restoreAimZoom(*this);
        endReadyPose(*this);
        dropAim(*this);
        fadeOutHeldAim(*this, last);
        return;
    }

    const wisp::Vec2 h = pointsOf(hero->body);
    const wisp::Vec2 t = convertTouchCoord(lastTouchLocation);
    float pull = std::trunc(distanceP1(t, h));
    int angle = static_cast<int>(aimAngle(h, t));

    GameMisc* pair = nullptr;
    if (jumpAreaTag >= 0)
        pair = lastAreaWithTag(jumpPointAreas, jumpAreaTag);
    else if (jumpPointTag >= 0)
        pair = lastAreaWithTag(jumpToAreas, jumpPointTag);
    if (pair && pair->body) {
        // A jump reaches at most most of the way to the paired area, in its direction.
        pull = std::min(pull, std::trunc(std::trunc(distanceP1(pointsOf(pair->body), h)) * 0.85f));
        angle = clampToJumpSector(angle, pair->directionName);
    }

    const float cap = std::trunc(300.0f / k);
    pull = std::min(pull, cap);
    const wisp::Vec2 u(GameHelper::cosine(radians(float(angle))), GameHelper::sine(radians(float(angle))));
    const float back = float((angle + 180) % 360);
    const wisp::Vec2 v(GameHelper::cosine(radians(back)), GameHelper::sine(radians(back)));
    const float launch = pull * (onPowerArea ? kPowerLaunchFactor : kLaunchFactor);

    ShootGuide g;
    g.shown = true;
    g.pull = h + u * pull;
    g.bandFrom = h + u * 18.0f;
    g.bandTo = h + u * (pull - 15.0f);
    g.target = h + v * launch;
    // A jump's marker shows where he comes down, which is not the launch target: a marker on
    // ground must mean a safe landing.
    const bool jumping = jumpAreaTag >= 0 || jumpPointTag >= 0;
    const float shown = jumping ? jump_flight::travel(launch / kPointsPerMetre) * kPointsPerMetre : launch;
    g.landing = h + v * shown;
    g.dashFrom = h + v * 10.0f;
    g.dashTo = h + v * (shown - 12.0f);

    // Near the screen's edge the camera zooms out to keep the target in view.
    const wisp::Size win = GameHelper::getWinSize();
    const float W = win.width, H = win.height;
    const wisp::Vec2 B = g.bandTo;
    const bool bandNearEdge = B.x * 0.5f * k <= 200 / k || B.x * 0.5f * k >= W * k - 300 / k ||
                              B.y * 0.5f * k <= 120 / k || B.y * 0.5f * k >= H * k - 300 / k;
    const bool heroNearEdge = h.x * 0.5f * k <= 400 / k || h.x * 0.5f * k >= W * k - 400 / k ||
                              h.y * 0.5f * k <= 200 / k || h.y * 0.5f * k >= H * k - 200 / k;
    const bool edge = bandNearEdge && heroNearEdge;
    if (pull >= cap || edge) {
        if (camera.zoom != kCloseZoom) {
            if (!aimZoomFromOverview && edge) {
                aimZoomFromOverview = true;
                zoomTo(0.76f, 0.01f);
            }
        } else if (!aimZoomFromClose) {
            aimZoomFromClose = true;
            if (edge)
                zoomTo(0.76f, 0.01f);
            else if (hasBoss && onPowerArea)
                zoomTo(0.53f, 0.1f);
            else
                zoomTo(0.83f, 0.01f);
        }
    }

    // The hero turns to the launch target and holds his ready pose.
    const wisp::Vec2 towards = g.target / kPointsPerMetre - metresOf(hero->body);
    const float facing = GameHelper::radiansToDegrees(GameHelper::vectorToRadians(towards)) + 90;
    hero->direction = GameActor::directionFromVector(towards);
    if (jumpAreaTag >= 0 || jumpPointTag >= 0)
        hero->animateReadyJump();
    else
        hero->animateReadyShoot(onPowerArea);
    if (targetMarker) targetMarker->updatePosition(g.landing, facing * 0.017453292f);
    if (pullMarker) pullMarker->updatePosition(g.pull, facing * 0.017453292f);
    shootGuide = g;
    if (droppedGuide.shown && drawLayerNode) {
        // A new aim takes over from one still fading.
        droppedGuide.shown = false;
        drawLayerNode->stopAllActions();
    }
}

void GameArea2D::drawShootGuideline(wisp::RenderQueue& queue) {
    if (playHalted || !hero || !hero->body) return;
    if (shootGuide.shown && aimCharging) {
        drawGuide(queue, shootGuide, {0, 0, 0}, 25, 51);
    } else if (droppedGuide.shown && drawLayerNode) {
        const float left = static_cast<float>(drawLayerNode->getOpacity()) / 255.0f;
        drawGuide(queue, droppedGuide, kDropTint, static_cast<uint8_t>(110 * left),
                  static_cast<uint8_t>(150 * left));
    }
}

void GameArea2D::drawLayer(wisp::RenderQueue& queue) { drawShootGuideline(queue); }

// --- throw and jump ------------------------------------------------------------------

void GameArea2D::tapWithFireBall() {
    if (!hero || !hero->body || !hero->sprite) return;
    if (static_cast<int>(balls.size()) >= maxBalls) {
        hero->removeAllWaypoints();
        hero->animateNoBullet();
        return;
    }
    if (!targetMarker || !targetMarker->body || !tiledMap) return;
    const wisp::Vec2 from = metresOf(hero->body), to = metresOf(targetMarker->body);
    const float theta = radians(std::trunc(aimAngle(from, to)));
    const wisp::Vec2 start(std::trunc(GameHelper::cosine(theta) * 3 + from.x * kPointsPerMetre),
                           std::trunc(GameHelper::sine(theta) * 3 + from.y * kPointsPerMetre));
    GameBall* ball = addFireBallAtPoint(start);
    if (!ball) return;
    balls.pushBack(ball);
    tiledMap->addChild(ball->sprite, static_cast<int>(tiledMap->getChildrenCount()));
    ball->animateBall();
    if (ball->body->GetType() == b2_dynamicBody)
        ball->body->ApplyLinearImpulse(b2Vec2(kBallImpulse * (to.x - from.x), kBallImpulse * (to.y - from.y)),
                                       b2Vec2(from.x, from.y), true);
    hero->removeAllWaypoints();
    hero->animateThrowShoot();
}

GameBall* GameArea2D::addFireBallAtPoint(wisp::Vec2 point) {
    if (!world) return nullptr;
    GameBall* ball = GameBall::create();
    ball->gameArea = this;
    ball->typeTag = Ball;
    ball->setTag(static_cast<int>(balls.size()) + ballSerial * 300000);
    wisp::Sprite* root = build::imageSprite(build::kBlankImage, onPowerArea ? 1.8f : 1.0f);
    build::addChildSprite(root, 0, 0, {0, 2});
    ball->sprite = root;
    ball->bodyDef.bullet = true;
    build::makeBody(world, ball, b2_dynamicBody, point / kPointsPerMetre);
    build::setFixture(ball, false, filters::kBall.category, filters::kBall.mask, 0.8f, 1.0f, 10.0f);
    ball->fixtureDef.filter.groupIndex = -2;
    build::addCircleFixture(ball, 0.25f);
    ball->body->SetLinearDamping(4.1f);
    ++ballSerial;
    return ball;
}

void GameArea2D::tapWithJump() {
    if (jumpAreaTag < 0 && jumpPointTag < 0) return;
    if (!hero || !hero->body || !hero->sprite || !targetMarker || !targetMarker->body) return;
    // The push aims at the launch target; the marker stands where that push brings him down.
    const wisp::Vec2 launchTarget =
        shootGuide.shown ? shootGuide.target / kPointsPerMetre : metresOf(targetMarker->body);
    const wisp::Vec2 d = launchTarget - metresOf(hero->body);
    hero->direction = GameActor::directionFromVector(d);
    hero->animateJump();
    if (hero->body->GetType() == b2_dynamicBody)
        hero->body->ApplyLinearImpulse(b2Vec2(kJumpImpulse * d.x, kJumpImpulse * d.y),
                                       hero->body->GetWorldCenter(), true);
    // The follower hops after him, to his side of the landing spot: walking there at the next tap
    // would take him straight over the water the hero jumped. Both bodies weigh and slow alike,
    // so the same impulse per metre carries him as far.
    if (hasFollower && follower && follower->body && follower->body->GetType() == b2_dynamicBody) {
        const wisp::Vec2 landing = launchTarget * kPointsPerMetre;
        const wisp::Vec2 spot = LevelNavigation::followerOffset(landing, d.x < 0 ? 47.5f : 137.5f);
        const wisp::Vec2 df = spot / kPointsPerMetre - metresOf(follower->body);
        follower->removeAllWaypoints();
        follower->body->SetLinearVelocity(b2Vec2(0, 0));
        follower->body->ApplyLinearImpulse(b2Vec2(kJumpImpulse * df.x, kJumpImpulse * df.y),
                                           follower->body->GetWorldCenter(), true);
    }
}

void GameArea2D::tapOnJumpPowerArea() {
    onPowerArea = false;
    jumpAreaTag = jumpPointTag = -1;
    if (!world || !hero || !hero->body) return;
    const b2Vec2 p = hero->body->GetPosition();
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        GameObject* o = objectOfBody(body);
        if (!o || !o->polygonShape || !o->fixtureDef.isSensor) continue;
        if (!o->polygonShape->TestPoint(body->GetTransform(), p)) continue;
        auto* area = dynamic_cast<GameMisc*>(o);
        if (!area) continue;
        if (jumpToAreas.contains(area)) {
            jumpAreaTag = area->getTag();
            return;
        }
        if (jumpPointAreas.contains(area)) {
            jumpPointTag = area->getTag();
            return;
        }
        if (powerAreas.contains(area)) {
            onPowerArea = true;
            return;
        }
    }
}

// --- tutorial --------------------------------------------------------------------------

void GameArea2D::checkTutorialTap(wisp::Vec2 g, wisp::Vec2 s) {
    auto instructionsOn = [this] {
        progress::LevelRecordKeys record(levelNumber - 5);
        if (!progress::getBool(record.base)) {
            progress::setBool(record.base, true);
            return true;
        }
        return progress::getBool(record.showInstruction);
    };
    auto advance = [this](int step, float delay) {
        instructionStep = step;
        setTouchEnabled(false);
        runAction(wisp::Sequence::create(
            {wisp::Delay::create(1.4f), wisp::CallFunc::create([this] { enableTouch(); })}));
        runAction(wisp::Sequence::create(
            {wisp::Delay::create(delay), wisp::CallFunc::create([this] { showCurrentInstruction(); })}));
    };
    auto movePointer = [this](float x, float y) {
        if (!hasHintArrow || !hintArrow) return;
        hintArrow->setPosition(x / k, y / k);
        hintArrow->setVisible(true);
    };
    auto gateTagged = [this](int tag) {
        for (GameGate* gate : gates)
            if (gate->getTag() == tag) return true;
        return false;
    };

    switch (levelNumber) {
        case 6:
            if (instructionStep == 0) {
                if (instructionsOn()) {
                    wisp::logLine("Level 1 > 2nd Instruction: Press");
                    advance(1, 0.8f);
                }
            } else if (instructionStep == 1) {
                if (!gateTagged(0)) movePointer(1480, 700);
                if (!gateTagged(1)) movePointer(900, 360);
                if (g.x < 600 && s.y < 100 && instructionsOn() && !gateTagged(1)) {
                    wisp::logLine("Level 1 > 3rd Instruction: Attract to Water Trap");
                    advance(7, 0.6f);
                }
            }
            break;
        case 7:
            // Throwing is taught on every play: the pictures come whatever the record says, only
            // the pointer waits for a player who has not finished the instructions.
            if (instructionStep == 4 && g.x <= 310 && g.y >= 100) {
                wisp::logLine("Level 2 > 2nd Instruction: Pull to Shoot");
                if (instructionsOn()) movePointer(960, 180);
                advance(5, 1.0f);
            } else if (instructionStep == 5 && g.x >= 450 && g.y <= 220) {
                wisp::logLine("Level 2 > 3rd Instruction: Pull to Shoot on Press");
                if (instructionsOn()) movePointer(1512, 660);
                advance(6, 1.0f);
            }
            break;
        case 8:
            if (instructionStep == 8 && g.x < 450 && g.y < 350 && instructionsOn()) {
                instructionStep = 10;
                if (hasHintArrow && hintArrow) hintArrow->setVisible(false);
            } else if (instructionStep == 10 && g.x > 550 && g.y < 350 && instructionsOn()) {
                wisp::logLine("Level 3 > 2nd Instruction: Trap Monster");
                movePointer(1072, 720);
                advance(9, 0.6f);
            }
            break;
        case 9:
            if (instructionStep == 2 && g.x < 560 && g.y < 160 && instructionsOn()) {
                wisp::logLine("Level 4 > 2nd Instruction: Resize Zoom Out");
                movePointer(1292, 880);
                advance(3, 1.0f);
            } else if (instructionStep == 3 && g.x > 700 && g.y > 130 && instructionsOn()) {
                wisp::logLine("Level 4 > 3rd Instruction: two Figuare Tap");
                movePointer(1292, 880);
                advance(4, 1.0f);
            } else if (instructionStep == 4 && g.x > 620 && g.y > 360 && instructionsOn()) {
                movePointer(360, 200);
                instructionStep = 5;
            } else if (instructionStep == 5 && g.x <= 370 && g.y <= 130 && instructionsOn()) {
                movePointer(1068, 480);
                instructionStep = 6;
            }
            break;
        case 10:
            if (instructionStep == 10 && g.x < 300 && g.y >= 240 && instructionsOn()) {
                movePointer(1352, 700);
                instructionStep = 11;
            }
            break;
        default:
            break;
    }
}
