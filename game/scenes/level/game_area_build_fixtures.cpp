// [SECTION] builders: the fixtures — gates, bridges and their plates, sea
// areas, walls, traps, fast ways, power areas, sea-wave and power
// decorations, and the two kinds of jump areas. Every body is static.
#include "base/log.h"
#include "scenes/level/build_support.h"
#include "scenes/level/game_area_2d.h"
#include "scenes/level/placement.h"

#include <cmath>
#include <functional>

using build::kScale;

namespace {

using Object = wisp::tmx::TmxObject;

// Tests only that the property is there, not what it holds, so an empty "type" counts too.
bool hasType(const Object& o) { return o.values.count("type") != 0; }

/// Walks a named group: "<pattern>" with i = 0 .. size - 1. A missing name is
/// logged with `missing` (unless it is null) and skipped, so a gap in the
/// numbering loses an object and a number past the group's size is never read.
void forEachNamed(const wisp::TileMapNode* map, const char* group, const char* pattern, const char* missing,
                  const std::function<void(int, const Object&)>& build) {
    // A null map and an absent group both end here quietly, so callers may pass tiledMap.get()
    // unchecked as long as they do not use the map before this call.
    const wisp::tmx::ObjectGroup* g = map ? map->objectGroupNamed(group) : nullptr;
    if (!g) return;
    int count = static_cast<int>(g->objects.size());
    // The group's size bounds the numbers tried, not the names found. With three objects named 00,
    // 01 and 03 the loop tries 00, 01 and 02: two are built, 02 is reported missing and 03 is not
    // reached.
    for (int i = 0; i < count; ++i) {
        const Object* o = g->object(build::indexedName(pattern, i));
        if (!o) {
            if (missing) wisp::logAssert(false, missing);
            continue;
        }
        // The number passed on comes from the name, not from a count of what was built. Builders
        // use it as the tag, so after a gap an item's tag is larger than its index in the list;
        // look items up by tag, not by position.
        build(i, *o);
    }
}

}  // namespace

// The tag is the number in the name, the same numbering addGatesPress uses, so GateEndPoint02 and
// GateStartPoint02 both carry tag 2. Renumbering one group without the other breaks that match.
void GameArea2D::addGatesDoor() {
    if (!world) return;
    forEachNamed(tiledMap.get(), "Gates", "GateEndPoint%02d", "'TrapPoint' object not found",
                 [this](int i, const Object& object) {
                     placement::AreaBox box = placement::areaBox(
                         placement::rectOf(object.values), tiledMap->getTileSize(), gameAreaSize, kScale);
                     GameGate* gate = GameGate::create(i);
                     gate->gameArea = this;
                     gate->setTag(i);
                     // Goes with the closed gate filter set below: a gate starts shut, and the
                     // flag and the filter have to agree.
                     gate->activated = false;
                     // Gates carry the same type tag as the bodies from addWall, so code that
                     // looks at typeTag alone cannot tell a gate from a wall.
                     gate->typeTag = Wall;
                     // Without a "type" property colorType keeps the value the object was created
                     // with.
                     if (hasType(object)) gate->colorType = placement::intValue(object.values, "type");
                     gate->sprite = build::blankRoot();
                     build::makeBody(world, gate, b2_staticBody, box.position());
                     build::setFixture(gate, false, filters::kClosedGate.category, filters::kClosedGate.mask,
                                       1.0f, 0.0f, 0.0f);
                     build::addBoxFixture(gate, box.size);
                     gates.pushBack(gate);
                     tiledMap->addChild(gate->sprite, static_cast<int>(tiledMap->getChildrenCount()));
                     gate->animateGate();
                 });
}

// Built like the gates, with the bridge's own type tag and filter, and with true as the fixture
// flag where a gate passes false. Tags match the plates from addBridgesPress by the number in the
// name.
void GameArea2D::addBridges() {
    if (!world) return;
    forEachNamed(tiledMap.get(), "Bridges", "BridgeEndPoint%02d", "TrapPoint object not found",
                 [this](int i, const Object& object) {
                     placement::AreaBox box = placement::areaBox(
                         placement::rectOf(object.values), tiledMap->getTileSize(), gameAreaSize, kScale);
                     GameBridge* bridge = GameBridge::create(i);
                     bridge->gameArea = this;
                     bridge->setTag(i);
                     bridge->activated = false;
                     bridge->typeTag = Bridge;
                     if (hasType(object)) bridge->colorType = placement::intValue(object.values, "type");
                     bridge->sprite = build::blankRoot();
                     build::makeBody(world, bridge, b2_staticBody, box.position());
                     build::setFixture(bridge, true, filters::kBridge.category, filters::kBridge.mask, 1.0f,
                                       0.0f, 0.0f);
                     build::addBoxFixture(bridge, box.size);
                     bridges.pushBack(bridge);
                     tiledMap->addChild(bridge->sprite, static_cast<int>(tiledMap->getChildrenCount()));
                     bridge->animateBridge();
                 });
}

// Sea areas have a body and a fixture but no sprite, and nothing is added to the map node. The
// look of the sea comes from addSeawaveArea's separate objects.
void GameArea2D::addSeaArea() {
    if (!world) return;
    for (const Object& object : build::objectsOf(tiledMap.get(), "SeaAreas")) {
        placement::AreaBox box = placement::areaBox(placement::rectOf(object.values), tiledMap->getTileSize(),
                                                    gameAreaSize, kScale);
        GameMisc* sea = GameMisc::create();
        sea->gameArea = this;
        // Tag 23 marks the boss's pool, where powered balls hurt it.
        sea->setTag(hasType(object) && hasBoss ? 23 : 6);
        build::makeBody(world, sea, b2_staticBody, box.position());
        build::setFixture(sea, true, filters::kSeaArea.category, filters::kSeaArea.mask, 1.0f, 0.0f, 0.0f);
        build::addBoxFixture(sea, box.size);
        seaAreas.pushBack(sea);
    }
}

// All walls share tag 8, so the tag tells what they are and not which one. They have no sprite.
void GameArea2D::addWall() {
    if (!world) return;
    for (const Object& object : build::objectsOf(tiledMap.get(), "Walls")) {
        // Walls use wallBox, which needs no tile size, and its extent goes to addCornerFixture.
        // The other builders pair areaBox with addBoxFixture. Do not mix the two, as each position
        // belongs with its own kind of fixture.
        placement::CornerBox box = placement::wallBox(placement::rectOf(object.values), gameAreaSize, kScale);
        GameMisc* wall = GameMisc::create();
        wall->gameArea = this;
        wall->setTag(8);
        wall->typeTag = Wall;
        build::makeBody(world, wall, b2_staticBody, box.position());
        build::setFixture(wall, false, filters::kWall.category, filters::kWall.mask, 1.0f, 0.0f, 0.0f);
        build::addCornerFixture(wall, box.extent);
        walls.pushBack(wall);
    }
}

// The navigation grid is built by its own code; nothing to do here yet.

namespace {

struct TrapKind {
    const char* group;
    // An int because it is used twice: stored in isFlyTrap and passed to makeBadge, in the place
    // where the enemy builder passes the actor kind.
    int flyTrap;
    wisp::Vec2 childOffset;
    const char* badgeFrame;
    bool placedIndicator;  // only ground traps start their indicator and badge at (300, 300)
};

constexpr TrapKind kGroundTrap{"Traps", 0, {0, 25}, "trap_indicator_steady.png", true};
// Differs from the ground kind in the child offset, the badge frame and the indicator, which is
// left at its default position.
constexpr TrapKind kFlyTrap{"Traps_Fly", 1, {0, 50 / kScale}, "trap_indicator_steady_fly.png", false};

// Shared by both trap builders. Each pass pushes one trap, one indicator and one badge, so a
// trap's tag is its index in all three lists.
void addTrapsOf(GameArea2D& level, const TrapKind& kind) {
    if (!level.world) return;
    wisp::TileMapNode* map = level.tiledMap.get();
    // Fly traps carry on the ground traps' numbering.
    int tag = static_cast<int>(level.traps.size());
    for (const Object& object : build::objectsOf(map, kind.group)) {
        placement::AreaBox box = placement::areaBox(placement::rectOf(object.values), map->getTileSize(),
                                                    level.gameAreaSize, kScale);
        GameTrap* trap = GameTrap::create(tag);
        trap->gameArea = &level;
        trap->setTag(tag);
        trap->typeTag = Trap;
        trap->isFlyTrap = kind.flyTrap;
        trap->sprite = build::blankRoot(kind.childOffset);
        build::makeBody(level.world, trap, b2_staticBody, box.position());
        build::setFixture(trap, true, filters::kTrap.category, filters::kTrap.mask, 0.2f, 0.0f, 0.0f);
        build::addBoxFixture(trap, box.size);
        level.traps.pushBack(trap);
        map->addChild(trap->sprite, 0);
        trap->animateTrap();

        // A lambda and not a value, because the sizes must be read anew at each call: the
        // indicator is pushed between the two uses. The trap with tag 2 gets 1404 for its
        // indicator and 1405 for its badge. These orders stay under the enemies' 1500 for the
        // first 50 traps.
        auto depth = [&level] {
            return 1400 + static_cast<int>(level.trapIndicators.size() + level.trapBadges.size());
        };
        SimpleAnimObject* indicator = build::makeIndicator(tag);
        // Both kinds start at scale 0, so a ground trap's indicator has a position but no visible
        // size yet. This differs from the normal enemies, whose indicator starts at scale 1.
        indicator->setScale(0);
        if (kind.placedIndicator) indicator->setPosition(300, 300);
        map->addChild(indicator, depth());
        level.trapIndicators.pushBack(indicator);

        SimpleAnimObject* badge = build::makeBadge(tag, kind.badgeFrame, kind.flyTrap);
        if (kind.placedIndicator) badge->setPosition(300, 300);
        map->addChild(badge, depth());
        level.trapBadges.pushBack(badge);
        ++tag;
    }
}

}  // namespace

void GameArea2D::addTraps() { addTrapsOf(*this, kGroundTrap); }
void GameArea2D::addTraps_Fly() { addTrapsOf(*this, kFlyTrap); }

void GameArea2D::addFastWay() {
    // Exits without entrances lead nowhere: neither end is built.
    if (!world || !tiledMap || !tiledMap->objectGroupNamed("FastIn")) return;
    // Makes the builder for one end. The inner lambda is used after buildEnd has returned, so it
    // must copy exit; capturing it by reference would leave it dangling.
    auto buildEnd = [this](bool exit) {
        return [this, exit](int i, const Object& object) {
            placement::AreaBox box = placement::areaBox(placement::rectOf(object.values),
                                                        tiledMap->getTileSize(), gameAreaSize, kScale);
            GameFastWay* way = GameFastWay::create(i);
            way->gameArea = this;
            // An entrance and an exit with the same number in their names get the same tag, which
            // is what pairs FastWayStartPoint01 with FastWayEndPoint01. They are told apart by
            // typeTag and by the list they are in.
            way->setTag(i);
            way->typeTag = exit ? FastWayOut : FastWayIn;
            way->sprite = build::blankRoot();
            build::makeBody(world, way, b2_staticBody, box.position());
            const ObjectFilter& f = exit ? filters::kFastWayOut : filters::kFastWayIn;
            build::setFixture(way, true, f.category, f.mask, 0.2f, 0.0f, 0.0f);
            build::addBoxFixture(way, box.size);
            (exit ? fastWayEnds : fastWayStarts).pushBack(way);
            tiledMap->addChild(way->sprite, 0);
            if (exit)
                way->animateFastWayEndPoint();
            else
                way->animateFastWayStartPoint();
        };
    };
    forEachNamed(tiledMap.get(), "FastIn", "FastWayStartPoint%02d", "TrapPoint object not found",
                 buildEnd(false));
    forEachNamed(tiledMap.get(), "FastOut", "FastWayEndPoint%02d", "TrapPoint object not found",
                 buildEnd(true));
}

namespace {

/// Builds the plates of one named group. Plates stacked on one spot are drawn
/// once: a plate at the previous plate's map position is built but hidden (the
/// first is compared with (0, 0)).
template <class Plate, class Make, class Store, class Animate>
void addPlates(GameArea2D& level, const char* group, const char* pattern, int kind,
               const ObjectFilter& filter, Make make, Store store, Animate animate) {
    // Gates and bridges share this code through the template: make creates the object, store puts
    // it in the right list and animate starts its button. Plate must offer the members set below.
    if (!level.world) return;
    wisp::Vec2 previous;
    forEachNamed(level.tiledMap.get(), group, pattern, "TrapPoint object not found",
                 [&](int i, const Object& object) {
                     placement::MapRect rect = placement::rectOf(object.values);
                     placement::AreaBox box =
                         placement::areaBox(rect, level.tiledMap->getTileSize(), level.gameAreaSize, kScale);
                     Plate* plate = make(i);
                     plate->gameArea = &level;
                     plate->setTag(i);
                     plate->activated = false;
                     plate->typeTag = kind;
                     // Plates on the same spot keep their own tag, colour, body and fixture;
                     // hiding affects the sprite alone.
                     if (hasType(object)) plate->colorType = placement::intValue(object.values, "type");
                     plate->sprite = build::blankRoot({0, -10 / kScale});
                     build::makeBody(level.world, plate, b2_staticBody, box.position());
                     build::setFixture(plate, true, filter.category, filter.mask, 0.2f, 0.0f, 0.0f);
                     build::addBoxFixture(plate, box.size);
                     store(plate);
                     level.tiledMap->addChild(plate->sprite, 0);
                     // The comparison is with the plate built just before, not with all earlier
                     // ones. For plates at (64, 96), (64, 96), (128, 96) and (64, 96) the second
                     // is hidden, while the fourth is drawn again because the third lies between
                     // them. Stacked plates therefore need consecutive numbers. A hidden plate is
                     // not animated.
                     if (int(std::trunc(previous.x)) == rect.x && int(std::trunc(previous.y)) == rect.y)
                         plate->sprite->setVisible(false);
                     else
                         animate(plate);
                     // Updated for hidden plates too, so a third plate on the same spot is hidden
                     // as well. A missing name never gets here and leaves the value as it was.
                     previous = {float(rect.x), float(rect.y)};
                 });
}

}  // namespace

// Plates are GameGate objects like the doors, but they go into gatePlates with type tag GatePlate,
// so a door and its plate can share a tag without sharing a list.
void GameArea2D::addGatesPress() {
    addPlates<GameGate>(
        *this, "GatesPress", "GateStartPoint%02d", GatePlate, filters::kGatePlate,
        [](int i) { return GameGate::create(i); }, [this](GameGate* g) { gatePlates.pushBack(g); },
        [](GameGate* g) { g->animateGateButton(); });
}

// The bridge counterpart: GameBridge objects kept in bridgePlates, apart from the bridges
// themselves.
void GameArea2D::addBridgesPress() {
    addPlates<GameBridge>(
        *this, "BridgesPress", "BridgeStartPoint%02d", BridgePlate, filters::kBridgePlate,
        [](int i) { return GameBridge::create(i); }, [this](GameBridge* b) { bridgePlates.pushBack(b); },
        [](GameBridge* b) { b->animateBridgeButton(); });
}

void GameArea2D::addPowerArea() {
    if (!world) return;
    // Counts from 0 on each call rather than from the size of powerAreas as the stars do, so the
    // tags equal the list index when the list starts out empty.
    int tag = 0;
    for (const Object& object : build::objectsOf(tiledMap.get(), "PowerAreas")) {
        placement::AreaBox box = placement::areaBox(placement::rectOf(object.values), tiledMap->getTileSize(),
                                                    gameAreaSize, kScale);
        GameMisc* area = GameMisc::create();
        area->gameArea = this;
        area->setTag(tag++);
        area->typeTag = PowerArea;
        build::makeBody(world, area, b2_staticBody, box.position());
        build::setFixture(area, true, filters::kPowerArea.category, filters::kPowerArea.mask, 1.0f, 0.0f,
                          0.0f);
        build::addBoxFixture(area, box.size);
        powerAreas.pushBack(area);
    }
}

namespace {

/// A decoration: a static body without fixture that only carries the place.
template <class Decoration, class Store>
void addDecorations(GameArea2D& level, const char* group, wisp::Vec2 childOffset, Store store) {
    // Decoration can be any class with create(int), the members set below and animatePowerObj,
    // which is why the sea waves also answer to that name.
    if (!level.world) return;
    int tag = 0;
    for (const Object& object : build::objectsOf(level.tiledMap.get(), group)) {
        placement::AreaBox box = placement::areaBox(
            placement::rectOf(object.values), level.tiledMap->getTileSize(), level.gameAreaSize, kScale);
        Decoration* d = Decoration::create(tag);
        d->gameArea = &level;
        d->setTag(tag);
        d->sprite = build::blankRoot(childOffset);
        // Box2D makes contacts between fixtures, so a body without one touches nothing. Of the box
        // only the position is used here; its size is ignored.
        build::makeBody(level.world, d, b2_staticBody, box.position());
        store(d);
        level.tiledMap->addChild(d->sprite, 0);
        d->animatePowerObj();
        ++tag;
    }
}

}  // namespace

void GameArea2D::addSeawaveArea() {
    addDecorations<GameSeawaveObj>(*this, "SeaAreaObj", {0, 0},
                                   [this](GameSeawaveObj* o) { seawaveObjects.pushBack(o); });
}

void GameArea2D::addPowerObj() {
    addDecorations<GamePowerObj>(*this, "PowerObj", {0, 10},
                                 [this](GamePowerObj* o) { powerObjects.pushBack(o); });
}

namespace {

/// A jump area with its row of signs pointing the way of the jump.
void addJumpAreas(GameArea2D& level, const char* group, const char* pattern,
                  wisp::RefVector<GameMisc>& list) {
    // Builds one body per area and hangs the whole row of signs on a single root sprite, so the
    // signs move and hide with it. Unlike the other named groups, a gap in the numbering is not
    // reported.
    if (!level.world) return;
    // A missing jump area is skipped without a word.
    forEachNamed(level.tiledMap.get(), group, pattern, nullptr, [&](int i, const Object& object) {
        placement::AreaBox box = placement::areaBox(
            placement::rectOf(object.values), level.tiledMap->getTileSize(), level.gameAreaSize, kScale);
        GameMisc* area = GameMisc::create();
        area->gameArea = &level;
        // The tag is the number in the name, so JumpPoint01 and JumpTo01 both carry tag 1.
        area->setTag(i);
        area->typeTag = JumpArea;
        auto type = object.values.find("type");
        // An absent "type" is passed on as false with an empty string, so jumpDirection settles
        // the direction in that case too and dir is filled either way.
        placement::JumpDirection dir = placement::jumpDirection(
            type != object.values.end(), type != object.values.end() ? type->second : "");
        area->directionName = dir.name;

        wisp::Sprite* root = build::imageSprite(build::kBlankImage, 1.0f);
        int n = placement::jumpSignCount(box.size, kScale);
        std::vector<float> offsets = placement::jumpSignOffsets(n, kScale);
        // The signs run along the longer side. The test is strict, so a square area gets a column
        // along y.
        bool alongX = box.size.x > box.size.y;
        std::string frame = "senseArea_jump_" + dir.frameWord + ".png";
        // The end is inclusive: n = 3 places four signs with tags 0 to 3. jumpSignOffsets must
        // therefore return at least n + 1 values, because the index is not checked.
        for (int k = 0; k <= n; ++k) {
            float offset = offsets[static_cast<std::size_t>(k)];
            wisp::Sprite* sign =
                build::addChildSprite(root, k, k, alongX ? wisp::Vec2(offset, 0) : wisp::Vec2(0, offset));
            // Mirroring lets one frame serve two opposite directions. The picture itself comes
            // from the one-frame animation started next.
            sign->setFlipX(dir.mirrored);
            build::playOnce(sign, build::oneFrame(frame, 0.03f));
        }
        area->sprite = root;
        build::makeBody(level.world, area, b2_staticBody, box.position());
        build::setFixture(area, true, filters::kJumpArea.category, filters::kJumpArea.mask, 1.0f, 0.0f, 0.0f);
        build::addBoxFixture(area, box.size);
        level.tiledMap->addChild(root, 0);
        list.pushBack(area);
    });
}

}  // namespace

// Both kinds get the type tag JumpArea and the same filter, so apart from the name they were built
// from, the list they are stored in is what separates them.
void GameArea2D::addJumpToArea() { addJumpAreas(*this, "JumpToAreas", "JumpTo%02d", jumpToAreas); }
void GameArea2D::addJumpPointArea() {
    addJumpAreas(*this, "JumpPointAreas", "JumpPoint%02d", jumpPointAreas);
}
