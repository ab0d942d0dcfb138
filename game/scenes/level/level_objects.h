// The object classes the level scene keeps lists of.
#pragma once

#include "base/ref.h"
#include "library/astar_node.h"
#include "objects/game_actor.h"
#include "objects/game_ball.h"
#include "objects/game_boss.h"
#include "objects/game_bridge.h"
#include "objects/game_fast_way.h"
#include "objects/game_gate.h"
#include "objects/game_hand.h"
#include "objects/game_misc.h"
#include "objects/game_object.h"
#include "objects/game_pointer.h"
#include "objects/game_power_obj.h"
#include "objects/game_seawave_obj.h"
#include "objects/game_shoot_marker.h"
#include "objects/game_star.h"
#include "objects/game_trap.h"
#include "objects/simple_anim_object.h"

