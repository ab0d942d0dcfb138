# Ball, stars, decorations, markers, tap pointer, SimpleAnimObject.
list(APPEND GAME_OBJECTS_SOURCES
  object_anim.cpp
  simple_anim_object.cpp
  game_ball.cpp
  game_star.cpp
  game_power_obj.cpp
  game_seawave_obj.cpp
  game_shoot_marker.cpp
  game_pointer.cpp
)
