/*
 * Builds the opening screen: create() runs init() and then runScene(), which places an optional
 * title sprite and a hint label.
 */
#include "scenes/start_scene.h"

#include "core/create.h"
#include "io/asset_locator.h"
#include "render/label.h"
#include "render/sprite.h"

namespace {
constexpr const char* kTitleImage = "Images/MenuScene/menuTitle_front.png";
constexpr const char* kFont = "fonts/DejaVuSans-Bold.ttf";
}  // namespace

StartScene* StartScene::create() {
    auto* s = new StartScene();
    bool ok = s->init();
    // A failed init() skips the building, but the object still goes to finishCreate() with ok
    // false, so both outcomes are settled in one place.
    if (ok) s->runScene();
    return wisp::finishCreate(s, ok);
}

wisp::Scene* StartScene::scene() { return sceneWith(create()); }

void StartScene::runScene() {
    // The title art is optional: without it the screen is the hint alone.
    if (wisp::AssetLocator::shared().exists(kTitleImage)) {
        if (auto* title = wisp::Sprite::create(kTitleImage)) {
            title->setPosition(240, 180);
            addChild(title, 1, 1);
        }
    }
    if (auto* hint = wisp::Label::create(kHint, kFont, 14, wisp::TextAlign::Center)) {
        hint->setPosition(240, 30);
        addChild(hint, 2, 2);
    }
}
