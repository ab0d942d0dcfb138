# The hero, the follower and the enemies.
list(APPEND GAME_OBJECTS_SOURCES)
