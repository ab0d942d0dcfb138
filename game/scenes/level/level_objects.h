// The object classes the level scene keeps lists of.
//
// The level's objects are written separately from the level itself. A class
// whose header exists is included here; one that has not landed yet is
// named here as its GameObject base (or, for grid cells, a plain Ref), so
// the level's lists and fields already carry their final names. When a
// class lands, its alias below becomes an include of its header.
#pragma once

#include "base/ref.h"
#include "objects/game_misc.h"
#include "objects/game_object.h"

using GameActor = GameObject;
using GameBoss = GameObject;
using GameHand = GameObject;
using GamePointer = GameObject;
using GameShootMarker = GameObject;
using GameStar = GameObject;
using GameTrap = GameObject;
using GameBall = GameObject;
using GameFastWay = GameObject;
using GameGate = GameObject;
using GameBridge = GameObject;
using GamePowerObj = GameObject;
using GameSeawaveObj = GameObject;
using SimpleAnimObject = GameObject;
using AStarNode = wisp::Ref;
