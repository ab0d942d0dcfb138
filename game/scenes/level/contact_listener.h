// The level's contact filter and listener. During the world step they only
// record what touched what; the level's collision pass acts on it after the
// step, so no body is created or destroyed inside the step.
#pragma once

#include <box2d/box2d.h>

class GameArea2D;

class GameContactFilter : public b2ContactFilter {
public:
    explicit GameContactFilter(GameArea2D* area) : gameArea(area) {}
    GameArea2D* gameArea;
};

class GameContactListener : public b2ContactListener {
public:
    explicit GameContactListener(GameArea2D* area) : gameArea(area) {}
    GameArea2D* gameArea;
};
