# Gates, bridges, fast ways, traps, the boss and its hand.
list(APPEND GAME_OBJECTS_SOURCES)
