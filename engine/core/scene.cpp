/*
 * Scenes and layers are created alike: create() passes the new object and init()'s result to
 * finishCreate(), and init() takes its size from the shared director.
 */
#include "core/scene.h"

#include "core/create.h"
#include "core/director.h"
#include "core/layer.h"

namespace wisp {

Scene* Scene::create() {
    auto* s = new Scene;
    return finishCreate(s, s->init());
}

bool Scene::init() {
    setContentSize(Director::shared().getWinSize());
    return true;
}

Layer* Layer::create() {
    auto* l = new Layer;
    return finishCreate(l, l->init());
}

bool Layer::init() {
    setContentSize(Director::shared().getWinSize());
    return true;
}

}  // namespace wisp
