# Gates, bridges, fast ways, traps, the boss and its hand.
list(APPEND GAME_OBJECTS_SOURCES
  fixture_frames.cpp plated_fixture.cpp game_gate.cpp game_bridge.cpp game_fast_way.cpp game_trap.cpp game_boss.cpp game_hand.cpp)
