// How far a jump carries the hero. The aim gives him one push towards its
// launch target and his damping slows him; the jump is over, and judged by
// the ground under him, in the first step his speed is down to the landing
// speed. He covers more than the launch distance on a long pull and less on
// a short one, so the aim's landing marker is drawn where this puts him (a
// marker on ground is a safe jump), and the level checker asks the same of
// every cell of every jump area.
#pragma once

namespace jump_flight {

/// Push per metre of launch offset (0.4 times the content scale 2), in newton seconds.
inline constexpr float kImpulsePerMetre = 0.8f;
/// The hero's body: a circle of this radius (metres) and density, with this linear damping.
inline constexpr float kHeroRadius = 0.2f;
inline constexpr float kHeroDensity = 1.0f;
inline constexpr float kHeroDamping = 5.0f;
/// A jump is over once the hero has slowed to this (metres per second).
inline constexpr float kLandingSpeed = 3.5f;
/// The level's fixed physics step (seconds).
inline constexpr float kStep = 1.0f / 60.0f;

/// The hero's mass as the physics world gives a circle body (kilograms).
float heroMass();
/// Metres the hero covers, starting at rest, from take-off to the landing check when pushed towards
/// a launch target `launch` metres away; 0 for a launch of 0 or less.
float travel(float launch);

}  // namespace jump_flight
