/*
 * Builds plain level objects and runs init before returning them.
 */
#include "objects/game_misc.h"

#include "core/create.h"

GameMisc* GameMisc::create() {
    auto* o = new GameMisc();
    return wisp::finishCreate(o, o->init());
}
