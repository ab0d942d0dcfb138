// [SECTION] camera and depth: the zoom and pan springs, and the depth of
// objects among the map's layers.
#include "scenes/level/game_area_2d.h"

#include "tmx/tile_map_node.h"

#include <algorithm>

void GameArea2D::setCameraZoom(float zoom) {
    cameraZoom = std::clamp(zoom, kOverviewZoom, 1.0f);
    if (worldNode) worldNode->setScale(cameraZoom);
}

void GameArea2D::checkCameraBounds() {}

void GameArea2D::processZoomStep() {}

void GameArea2D::cameraFollowActor() {}

int GameArea2D::getZorder(float y) const {
    float th = tiledMap ? tiledMap->getTileSize().height / kContentScale : 1.0f;
    if (th <= 0) th = 1.0f;
    int n = tileLayerCount;
    int z = static_cast<int>(static_cast<float>(n) - y / th);  // truncates towards zero
    if (z <= 0) z = 1;
    if (z > n - 1) z = n - 1;  // applied last, as the depth rule says
    return z;
}
