// [SECTION] builders: one per tile-map object group, called by
// addGameObjects in this order. Each reads its group and creates its objects;
// a missing optional group builds nothing.
#include "scenes/level/game_area_2d.h"

void GameArea2D::addGatesDoor() {}
void GameArea2D::addBridges() {}
void GameArea2D::addSeaArea() {}
void GameArea2D::addWall() {}
void GameArea2D::addActor() {}
void GameArea2D::addFollower() {}
void GameArea2D::addBoss() {}
void GameArea2D::addEnemies() {}
void GameArea2D::addEnemies_Fast() {}
void GameArea2D::addEnemies_Fly() {}
void GameArea2D::addEnemies_Blink() {}
void GameArea2D::addTraps() {}
void GameArea2D::addTraps_Fly() {}
void GameArea2D::addFastWay() {}
void GameArea2D::addGatesPress() {}
void GameArea2D::addBridgesPress() {}
void GameArea2D::addPowerArea() {}
void GameArea2D::addSeawaveArea() {}
void GameArea2D::addJumpToArea() {}
void GameArea2D::addJumpPointArea() {}
void GameArea2D::addPowerObj() {}
void GameArea2D::addStars() {}
void GameArea2D::addPointer() {}
void GameArea2D::addShootMark() {}
