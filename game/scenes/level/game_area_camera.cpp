// [SECTION] camera and depth: the zoom and pan springs, what the camera looks
// at, the off-screen indicators, and the depth of objects among the map's
// layers.
//
// The springs themselves are LevelCamera's (`camera`); here the level decides
// what they aim at: a zoom request sets them stiff, and once the zoom has
// arrived the camera follows the hero gently (or the map centre in the
// overview, or where the level was decided once play is halted).
#include "scenes/level/game_area_2d.h"

#include "core/action.h"
#include "library/game_helper.h"
#include "render/animation.h"
#include "tmx/tile_map_node.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFollowStep = 0.006f, kFollowDamping = 0.65f;
constexpr float kEndStep = 0.012f;
constexpr float kZoomButtonStep = 0.03f;
// Screen margins of the off-screen test (the right one lies past the screen edge).
constexpr float kMarginLeft = 40, kMarginBottom = 40, kMarginRight = 520, kMarginTop = 300;

wisp::Vec2 clampToPanBounds(wisp::Vec2 p) { return LevelCamera::clampToPanBounds(p); }

// Half the side of the pause and zoom buttons' 96-pixel frames, plus a little air: a pointer
// that reaches into a top corner steps aside from the button there.
constexpr float kButtonHalf = 96 / GameArea2D::kContentScale / 2, kButtonGap = 4;

// `p` (a pointer of half size `half`, screen points) moved off the pause and zoom buttons:
// sideways when its object is above the screen, else down the screen's side.
wisp::Vec2 clearOfButtons(wisp::Vec2 p, float half, bool aboveOnly, wisp::Size win) {
    const float y = win.height - 104 / GameArea2D::kContentScale;
    const float reach = kButtonHalf + half + kButtonGap;
    for (float x : {84 / GameArea2D::kContentScale, win.width - 84 / GameArea2D::kContentScale}) {
        if (std::fabs(p.x - x) >= reach || std::fabs(p.y - y) >= reach) continue;
        if (aboveOnly)
            p.x = x < win.width / 2 ? x + reach : x - reach;
        else
            p.y = y - reach;
    }
    return p;
}

// The smaller turn between two headings, in (-180, 180].
float shortestTurn(float degrees) {
    float d = std::remainder(degrees, 360.0f);
    return d == -180.0f ? 180.0f : d;
}

// The last object of `list` with node tag `tag`, or null.
template <class T>
T* lastWithTag(const wisp::RefVector<T>& list, int tag) {
    T* found = nullptr;
    for (T* o : list)
        if (o && o->getTag() == tag) found = o;
    return found;
}

// A started fade is marked by an opacity one step off its end, so each fade starts once.
void fadeIn(wisp::Node* node, float scale) {
    node->setOpacity(1);
    node->runAction(wisp::FadeTo::create(0.4f, 255));
    node->runAction(wisp::ScaleTo::create(0.2f, scale));
}

void fadeOut(wisp::Node* node, float scaleSeconds) {
    node->setOpacity(254);
    node->runAction(wisp::FadeTo::create(0.2f, 0));
    node->runAction(wisp::ScaleTo::create(scaleSeconds, 0));
}

}  // namespace

void GameArea2D::setCameraZoom(float zoom) { camera.setZoom(zoom); }

wisp::Vec2 GameArea2D::convertTouchCoord(wisp::Vec2 screen) const { return camera.screenToGame(screen); }

wisp::Vec2 GameArea2D::convertGameCoord(wisp::Vec2 game) const { return camera.gameToScreen(game); }

void GameArea2D::centerCameraOnGameCoord(wisp::Vec2 p) { camera.centreOn(p); }

namespace {

// Where the camera looks to follow the hero: his body, inside the pan box. With
// no hero body (none built, or already gone) the current target stays.
wisp::Vec2 heroPoint(const GameArea2D& level) {
    if (!level.hero || !level.hero->body) return level.camera.target;
    b2Vec2 p = level.hero->body->GetPosition();
    return clampToPanBounds({p.x * kPointsPerMetre, p.y * kPointsPerMetre});
}

wisp::Vec2 mapCentre(const GameArea2D& level) { return level.gameAreaSize * kPointsPerMetre * 0.5f; }

}  // namespace

void GameArea2D::zoomTo(float target, float step) {
    const bool close = LevelCamera::normalisedZoom(target) >= kCloseZoom;
    const bool onHero = aimZoomFromClose || aimZoomFromOverview || close;
    camera.startZoom(target, step, onHero ? heroPoint(*this) : mapCentre(*this));
}

void GameArea2D::processCameraZoom(float delta) {
    auto showOnButton = [this](wisp::Animation* animation) {
        for (wisp::Sprite* s : {zoomButton, zoomButtonShadow}) {
            if (!s) continue;
            s->stopAllActions();
            if (wisp::Animate* a = wisp::Animate::create(animation)) s->runAction(a);
        }
    };
    if (camera.zoom < kCloseZoom && delta > 2) {
        showOnButton(zoomOutAnimation.get());
        zoomTo(kCloseZoom, kZoomButtonStep);
    } else if (camera.zoom >= kCloseZoom && delta < -2) {
        showOnButton(zoomInAnimation.get());
        zoomTo(kOverviewZoom, kZoomButtonStep);
    }
}

void GameArea2D::checkCameraBounds() {
    wisp::Vec2 failPosition;
    if (!checkCameraBoundsWithFailPosition(&failPosition) && worldNode) worldNode->setPosition(failPosition);
}

// The pan springs keep the camera in its box, so there is never anything to correct here.
bool GameArea2D::checkCameraBoundsWithFailPosition(wisp::Vec2* failPosition) const {
    if (failPosition && worldNode) *failPosition = worldNode->getPosition();
    return true;
}

void GameArea2D::processZoomStep() { camera.step(); }

void GameArea2D::cameraFollowActor() {
    // An aim zoom between the two resting zooms keeps the hero in view for as long
    // as the aim lasts, as if its zoom change were still under way.
    bool aimHeld = (aimZoomFromClose || aimZoomFromOverview) && camera.zoomTarget > kOverviewZoom &&
                   camera.zoomTarget < kCloseZoom;
    if (camera.zoom != camera.zoomTarget || aimHeld) {
        // The target zoomTo chose holds until the zoom arrives.
        if (!playHalted) cameraZoom_bubbles_fadeOut();
        return;
    }
    camera.damping = kFollowDamping;
    camera.springStep = kFollowStep;
    if (camera.zoomTarget < kCloseZoom) {
        camera.target = mapCentre(*this);
        return;
    }
    if (playHalted) {
        camera.springStep = kEndStep;
        camera.target = clampToPanBounds(endFocusPoint);
        cameraZoom_bubbles_fadeOut();
        return;
    }
    camera.target = heroPoint(*this);

    wisp::Size win = GameHelper::getWinSize();
    // Each pointer sits at the screen edge nearest its object and turns towards it.
    auto track = [&](SimpleAnimObject* pointer, GameObject* object, SimpleAnimObject* badge, bool isEnemy) {
        float badgeOutSeconds = isEnemy ? 0.2f : 0.1f;
        if (!object || !object->body || !badge) {
            // Its object is gone (trapped, or a sprung trap): a shown pointer must not stay behind.
            if (pointer->getOpacity() == 255) {
                fadeOut(pointer, 0.1f);
                if (badge) fadeOut(badge, badgeOutSeconds);
            }
            return;
        }
        b2Vec2 at = object->body->GetPosition();
        wisp::Vec2 s = convertGameCoord({at.x * kPointsPerMetre, at.y * kPointsPerMetre});
        bool offScreen = s.x < kMarginLeft || s.y < kMarginBottom || s.x > kMarginRight || s.y > kMarginTop;
        if (!offScreen) {
            if (pointer->getOpacity() == 255) {
                fadeOut(pointer, 0.1f);
                fadeOut(badge, badgeOutSeconds);
            }
            return;
        }

        wisp::Vec2 p = s;
        float w = pointer->rect().size.width;
        if (s.y < kMarginBottom)
            p.y = w + 30;
        else if (s.y > kMarginTop)
            p.y = win.height - w - 30;
        if (p.x < kMarginLeft)
            p.x = w + 10;
        else if (p.x > kMarginRight)
            p.x = win.width - w - 10;
        p = clearOfButtons(p, w, s.x >= kMarginLeft && s.x <= kMarginRight, win);
        pointer->setPosition(convertTouchCoord(p));
        badge->setPosition(pointer->getPosition());

        wisp::Vec2 d = pointer->getPosition() / kPointsPerMetre - wisp::Vec2(at.x, at.y);
        float heading = GameHelper::radiansToDegrees(GameHelper::vectorToRadians(d));
        // The short way round: headings jump by 360 degrees when an object passes
        // level with the pointer, which would otherwise send it spinning.
        pointer->spin = (pointer->spin + shortestTurn(heading - pointer->getRotation())) * camera.damping;
        pointer->setRotation(pointer->getRotation() + pointer->spin);

        if (pointer->getOpacity() == 0) {
            fadeIn(pointer, 1.0f);
            float badgeScale = isEnemy ? (badge->indicatorKind == GameActor::kKindFlyEnemy ? 0.5f : 0.4f)
                                       : (badge->indicatorKind == 1 ? 0.45f : 0.6f);
            fadeIn(badge, badgeScale);
        }
    };
    for (SimpleAnimObject* pointer : enemyIndicators.snapshot())
        track(pointer, lastWithTag(enemies, pointer->getTag()), lastWithTag(enemyBadges, pointer->getTag()),
              true);
    for (SimpleAnimObject* pointer : trapIndicators.snapshot())
        track(pointer, lastWithTag(traps, pointer->getTag()), lastWithTag(trapBadges, pointer->getTag()),
              false);
}

void GameArea2D::cameraZoom_bubbles_fadeOut() {
    auto hide = [](const wisp::RefVector<SimpleAnimObject>& pointers,
                   const wisp::RefVector<SimpleAnimObject>& badges) {
        for (SimpleAnimObject* pointer : pointers) {
            if (pointer->getOpacity() != 255) continue;
            fadeOut(pointer, 0.1f);
            for (SimpleAnimObject* badge : badges)
                if (badge->getTag() == pointer->getTag()) fadeOut(badge, 0.1f);
        }
    };
    hide(enemyIndicators, enemyBadges);
    hide(trapIndicators, trapBadges);
}

int GameArea2D::getZorder(float y) const {
    float th = tiledMap ? tiledMap->getTileSize().height / kContentScale : 1.0f;
    if (th <= 0) th = 1.0f;
    int n = tileLayerCount;
    // Clamped in float before the conversion: a height far off the map must not overflow the int.
    float depth = static_cast<float>(n) - y / th;
    int z;
    if (!(depth >= 1.0f))  // truncates to 0 or less (or is not a number)
        z = 1;
    else if (depth >= static_cast<float>(n))
        z = n;
    else
        z = static_cast<int>(depth);  // truncates towards zero
    if (z > n - 1) z = n - 1;         // applied last, as the depth rule says
    return z;
}

void GameArea2D::reorderActor(GameActor* actor) {
    if (!actor || !actor->sprite || !tiledMap || actor->sprite->getParent() != tiledMap.get()) return;
    // The point a character stands on, below its sprite's centre by a distance of its kind.
    float offset = 0;
    if (actor->actorKind == GameActor::kKindHero)
        offset = std::trunc(40.0f / kContentScale);
    else if (actor->actorKind != GameActor::kKindFollower)
        offset = std::trunc(98.0f / kContentScale);
    int z = getZorder(actor->sprite->getPosition().y - offset);
    // Unchanged depths are left alone, so characters at one depth keep their drawing order.
    if (actor->sprite->getLocalZOrder() != z) tiledMap->reorderChild(actor->sprite, z);
}
