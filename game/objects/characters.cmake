# The hero, the follower and the enemies.
list(APPEND GAME_OBJECTS_SOURCES game_actor.cpp game_actor_animations.cpp)
