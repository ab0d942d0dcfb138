# Ball, stars, decorations, markers, tap pointer, SimpleAnimObject.
list(APPEND GAME_OBJECTS_SOURCES)
