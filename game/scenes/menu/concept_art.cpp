/*
 * Builds the gallery as one wide strip of pictures inside a scroll view and turns its pages from
 * the screen's own touch handlers. A touch start records the point and what was pressed; the touch
 * end turns that into a swipe, a step by arrow or a departure. Swipes and arrows both change
 * currentPage, clamp it and then call ccScrollViewMoveToPage, which brings the dots, the arrows
 * and the scroll offset into line. The close button, cover, music and timing come from
 * ExtrasScreen, whose init calls runScene after its delay.
 */
#include "scenes/menu/concept_art.h"

#include "core/action.h"
#include "core/create.h"
#include "core/layer.h"
#include "objects/simple_anim_object.h"
#include "render/sprite.h"
#include "scenes/menu/screen_parts.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr float kArtScale = 0.85f;

// Asking for full opacity keeps a button that is still fading in from being pressed. Null is
// accepted, since a touch may be tested before the arrows exist.
bool pressable(const wisp::Node* n, wisp::Vec2 p) {
    return n && n->getBoundingBox().containsPoint(p) && n->isVisible() && n->getOpacity() == 255;
}
}  // namespace

ConceptArt* ConceptArt::create() {
    auto* s = new ConceptArt();
    return wisp::finishCreate(s, s->init());
}

wisp::Scene* ConceptArt::scene() { return sceneWith(create()); }

// The order matters: prepare loads the sheet that addCloseButton takes its frames from, and
// showCloseButton needs the button to exist. The first dot, the hidden left arrow and the zero
// offset set up here all match currentPage's initial value of 1.
void ConceptArt::runScene() {
    prepare();
    prevPressed = false;
    nextPressed = false;
    wisp::Size s = screen_parts::screenSize();

    wisp::Layer* strip = wisp::Layer::create();
    for (int i = 1; i <= kPages; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Images/ConceptArts/concept_art_%03d.png", i);
        wisp::Sprite* art = screen_parts::imageOrBlank(name);
        art->setScale(kArtScale);
        // Pictures are centred one screen width apart. With a width of 480, page 1 is centred at
        // 240 and page 3 at 1200, which an offset of -960 brings back to 240.
        art->setPosition(s.width / 2 + static_cast<float>(i - 1) * s.width, s.height / 2);
        strip->addChild(art);
    }
    strip->setAnchorPoint({0, 0});
    strip->setPosition(0, 0);
    strip->setContentSize({kPages * s.width, s.height});

    pageView = wisp::ScrollView::create({480, 360}, strip);
    pageView->setAnchorPoint({0, 0});
    pageView->setPosition(0, 0);
    pageView->setContentOffset({0, 0}, false);
    // Dragging is off in the view itself, so the strip moves by whole pages through
    // setContentOffset and stays in step with currentPage.
    pageView->setTouchEnabled(false);
    pageView->setDirection(wisp::ScrollDirection::Horizontal);
    pageView->setDelegate(this);

    addChild(screen_parts::fullScreenRect({0, 0, 0}), 0);
    addChild(pageView.get());

    pageIndicatorLayer = wisp::Layer::create();
    for (int k = 0; k < kPages; ++k) {
        wisp::Sprite* dot = screen_parts::imageOrBlank("Images/ConceptArts/concept_art_indicator.png");
        wisp::Sprite* selected =
            screen_parts::imageOrBlank("Images/ConceptArts/concept_art_indicator_selected.png");
        // Both dots of a page share one place, and the selected one is added last so that it
        // covers the plain one. Turning a page then needs just the selected dots shown or hidden.
        for (wisp::Sprite* d : {dot, selected}) {
            d->setAnchorPoint({0, 0});
            d->setPosition(10.0f * static_cast<float>(k), 0);
            d->setScale(kArtScale);
            pageIndicatorLayer->addChild(d);
        }
        selected->setVisible(k == 0);
        pageIndicators.pushBack(dot);
        pageIndicatorsSelected.pushBack(selected);
    }
    pageIndicatorLayer->setAnchorPoint({0, 0});
    pageIndicatorLayer->setPosition(20, 35);
    addChild(pageIndicatorLayer.get(), kTagPageIndicators, kTagPageIndicators);

    addCloseButton();
    prevPageArrow = screen_parts::imageOrBlank("Images/ConceptArts/concept_art_prevPage.png");
    prevPageArrow->setPosition(35, s.height / 2);
    prevPageArrow->setColor({0, 0, 0});
    prevPageArrow->setVisible(false);
    addChild(prevPageArrow.get(), kTagPrevArrow, kTagPrevArrow);
    nextPageArrow = screen_parts::imageOrBlank("Images/ConceptArts/concept_art_nextPage.png");
    nextPageArrow->setPosition(s.width - 35, s.height / 2);
    nextPageArrow->setColor({0, 0, 0});
    addChild(nextPageArrow.get(), kTagNextArrow, kTagNextArrow);

    showCloseButton(kArtScale);
    startScreen();
}

void ConceptArt::clampPage() { currentPage = std::clamp(currentPage, 1, kPages); }

// The dots and arrows follow currentPage while the offset follows `page`, so a caller must update
// and clamp currentPage first and pass that same value.
void ConceptArt::ccScrollViewMoveToPage(int page) {
    for (int i = 1; i <= static_cast<int>(pageIndicatorsSelected.size()); ++i)
        pageIndicatorsSelected.at(static_cast<std::size_t>(i - 1))->setVisible(i == currentPage);
    if (prevPageArrow) prevPageArrow->setVisible(currentPage != 1);
    if (nextPageArrow) nextPageArrow->setVisible(currentPage != kPages);
    if (pageView)
        pageView->setContentOffset({-screen_parts::screenSize().width * static_cast<float>(page - 1), 0},
                                   true);
}

void ConceptArt::adjustScrollView(float dx) {
    // The bounds are strict: a dx of -20 already turns to the next page, while -19 does nothing.
    if (dx > -kSwipeThreshold && dx < kSwipeThreshold) return;
    currentPage += dx < 0 ? 1 : -1;
    clampPage();
    ccScrollViewMoveToPage(currentPage);
}

void ConceptArt::onTouchesBegan(const std::vector<wisp::Touch*>& touches) {
    if (touches.empty() || !closeButton) return;
    wisp::Vec2 p = touches.front()->getLocation();
    touchStartPoint = p;
    closePressed = prevPressed = nextPressed = false;
    if (pressable(closeButton.get(), p)) {
        closePressed = true;
        scaleCloseButton(0.7f, 0.02f);
    }
    if (pressable(prevPageArrow.get(), p)) {
        prevPressed = true;
        prevPageArrow->runAction(wisp::ScaleTo::create(0.02f, 0.7f));
    }
    if (pressable(nextPageArrow.get(), p)) {
        nextPressed = true;
        nextPageArrow->runAction(wisp::ScaleTo::create(0.02f, 0.7f));
    }
}

void ConceptArt::onTouchesEnded(const std::vector<wisp::Touch*>& touches) {
    if (touches.empty() || !closeButton) return;
    adjustScrollView(touches.front()->getLocation().x - touchStartPoint.x);
    // A button that is still fading in is left alone, so this scaling does not compete with the
    // growth that showCloseButton started.
    auto settled = [](const wisp::Node* n) { return n->getOpacity() == 255 && n->isVisible(); };
    if (settled(closeButton.get())) scaleCloseButton(kArtScale, 0.08f);
    // The arrows get their size back before the arrow step below, which may hide one of them; a
    // hidden arrow would be skipped here and come back later still shrunk.
    for (wisp::Sprite* arrow : {prevPageArrow.get(), nextPageArrow.get()})
        if (settled(arrow)) arrow->runAction(wisp::ScaleTo::create(0.08f, kArtScale));
    if (closePressed) {
        leave();
        return;
    }
    if (!prevPressed && !nextPressed) return;
    click();
    currentPage += prevPressed ? -1 : 1;
    clampPage();
    ccScrollViewMoveToPage(currentPage);
}

// A cancelled touch can still turn the page as a swipe, but it does not act on a pressed button.
// The next touch start clears the pressed flags.
void ConceptArt::onTouchesCancelled(const std::vector<wisp::Touch*>& touches) {
    if (touches.empty()) return;
    adjustScrollView(touches.front()->getLocation().x - touchStartPoint.x);
}
