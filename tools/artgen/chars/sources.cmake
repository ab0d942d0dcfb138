# Painters of the hero, the follower, the enemies and the boss.
set(ARTGEN_CHARS_SOURCES
  chars/figure.cpp
  chars/hero.cpp
  chars/enemies.cpp
  chars/boss.cpp
)
