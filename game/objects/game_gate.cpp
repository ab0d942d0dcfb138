/*
 * Builds gate pieces and runs init before handing each one out.
 */
#include "objects/game_gate.h"

#include "core/create.h"

GameGate* GameGate::create() { return create(-1); }

GameGate* GameGate::create(int index) {
    auto* g = new GameGate(index);
    return wisp::finishCreate(g, g->init());
}
