// Object kinds: the one numbering that construction, contacts, perception
// and the camera switch on. Categories are small numbers used as bit
// patterns (not single bits), with Box2D's default filter rule.
#pragma once

#include <cstdint>

enum ObjectKind : int {
    None = 0,
    Hero = 1,
    Enemy = 2,
    Trap = 3,
    FastWayIn = 4,
    FastWayOut = 5,
    Bridge = 6,
    PowerArea = 7,
    Wall = 8,
    Ball = 9,
    GatePlate = 16,
    Star = 17,
    BridgePlate = 18,
    Follower = 19,
    JumpArea = 20,
    Boss = 23,
};

/// The fixture settings a creator gives an object of one role.
struct ObjectFilter {
    bool dynamic;
    bool sensor;
    uint16_t category;
    uint16_t mask;
};

namespace filters {
inline constexpr ObjectFilter kHero{true, false, 1, 0x17};
inline constexpr ObjectFilter kEnemy{true, true, 2, 0x17};
inline constexpr ObjectFilter kTrap{false, true, 3, 0x0B};
inline constexpr ObjectFilter kFastWayIn{false, true, 4, 0x0B};
inline constexpr ObjectFilter kFastWayOut{false, true, 5, 0x0B};
inline constexpr ObjectFilter kBridge{false, true, 6, 0xFFFF};
inline constexpr ObjectFilter kPowerArea{false, true, 7, 7};
inline constexpr ObjectFilter kWall{false, false, 8, 0x0B};
inline constexpr ObjectFilter kClosedGate{false, false, 8, 9};
inline constexpr ObjectFilter kBall{true, false, 9, 0x1E};  // a bullet body in group -2
inline constexpr ObjectFilter kGatePlate{false, true, 16, 0x0B};
inline constexpr ObjectFilter kStar{false, true, 17, 0x0B};
inline constexpr ObjectFilter kBridgePlate{false, true, 18, 0x0B};
inline constexpr ObjectFilter kFollower{true, true, 1, 0xFFFF};
inline constexpr ObjectFilter kJumpArea{false, true, 20, 20};
inline constexpr ObjectFilter kBoss{true, true, 1, 0xFFFF};
inline constexpr ObjectFilter kSeaArea{false, true, 6, 6};       // kind None
inline constexpr ObjectFilter kBossHand{true, true, 1, 0xFFFF};  // kind None
}  // namespace filters
