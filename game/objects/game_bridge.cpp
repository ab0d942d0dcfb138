/*
 * Builds bridge pieces and runs init before handing each one out.
 */
#include "objects/game_bridge.h"

#include "core/create.h"

GameBridge* GameBridge::create() { return create(-1); }

GameBridge* GameBridge::create(int index) {
    auto* b = new GameBridge(index);
    return wisp::finishCreate(b, b->init());
}
