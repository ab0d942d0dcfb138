// Every object group a level map may hold, the word a level source uses for
// it, and the printf pattern of its numbered object names. One table for the
// level compiler and the checker.
#pragma once

namespace levels {

struct MapGroup {
    const char* word;  // the level-source line that places one
    const char* group;
    const char* pattern;  // null: the object is not numbered
};
inline constexpr MapGroup kMapGroups[] = {
    {"actor", "Actor", nullptr},
    {"enemy", "Enemies", nullptr},
    {"fast", "Enemies_Fast", nullptr},
    {"fly", "Enemies_Fly", nullptr},
    {"blink", "Enemies_Blink", nullptr},
    {"star", "Stars", nullptr},
    {"trap", "Traps", nullptr},
    {"flytrap", "Traps_Fly", nullptr},
    {"boss", "Boss", nullptr},
    {"sea", "SeaAreas", nullptr},
    {"wall", "Walls", nullptr},
    {"power", "PowerAreas", nullptr},
    {"powerobj", "PowerObj", nullptr},
    {"seawave", "SeaAreaObj", nullptr},
    {"gate", "Gates", "GateEndPoint%02d"},
    {"gateplate", "GatesPress", "GateStartPoint%02d"},
    {"bridge", "Bridges", "BridgeEndPoint%02d"},
    {"bridgeplate", "BridgesPress", "BridgeStartPoint%02d"},
    {"fastin", "FastIn", "FastWayStartPoint%02d"},
    {"fastout", "FastOut", "FastWayEndPoint%02d"},
    {"jumpto", "JumpToAreas", "JumpTo%02d"},
    {"jumppoint", "JumpPointAreas", "JumpPoint%02d"},
};

}  // namespace levels
