// GameAreaMenu: the hints viewer (the fourteen instruction pictures as pages,
// with dots, arrows and swipes) and the single instruction picture of a
// tutorial step, both closed by the same close button.
#include "scenes/level/game_area_menu.h"

#include "core/action.h"
#include "library/game_helper.h"
#include "objects/simple_anim_object.h"
#include "scenes/level/game_area_2d.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// Builds the whole viewer once, hidden and transparent, and later only shows, fades and scrolls
// what was built. addHintsViewer has to run before openHints, a swipe or showInstruction, because
// they use its nodes without a null check. A page turn goes from adjustScrollView, which changes
// currentPage, to ccScrollViewMoveToPage, which sets dots, arrows and offset and has
// addHintPicture fill in the nearby pages. The tutorial picture hides the pages and shares just
// the close button with them, through growCloseButton.
constexpr float kScale = GameArea2D::kContentScale;

/// Waits `delay`, then runs `action`.
wisp::Action* after(float delay, wisp::Action* action) {
    return wisp::Sequence::create({wisp::Delay::create(delay), action});
}

}  // namespace

// `step` counts from 0 and the file names from 1: step 0 gives instruction_001.png, step 13 gives
// instruction_014.png.
std::string GameAreaMenu::instructionImage(int step) {
    char name[64];
    std::snprintf(name, sizeof name, "Images/Instruction/instruction_%03d.png", step + 1);
    return name;
}

void GameAreaMenu::addHintsViewer() {
    const wisp::Size win = GameHelper::getWinSize();
    const float w = win.width, h = win.height;

    wisp::Layer* pages = wisp::Layer::create();
    // Each page starts as a transparent blank; its picture comes later from addHintPicture. Page p
    // is centred half a width plus p - 1 widths along the strip: with a width of 480, page 3 sits
    // at 240 + 960 = 1200.
    for (int p = 1; p <= kPageCount; ++p) {
        const wisp::Vec2 centre{w * 0.5f + static_cast<float>(p - 1) * w, h * 0.5f};
        wisp::Sprite* back = imageOrBlank("Images/blank.png");
        back->setTextureRect(wisp::Rect(0, 0, w * kScale, h * kScale));  // pixels: the whole page
        back->setColor({0, 0, 0});
        back->setOpacity(0);
        back->setPosition(centre);
        pages->addChild(back);
    }
    hintPages = pages;
    // The strip is new and holds no pictures yet, so its flags start cleared with it.
    hintPictureAdded.assign(kPageCount, false);
    pages->setAnchorPoint({0, 0});
    pages->setPosition(0, 0);
    pages->setContentSize({kPageCount * w, h});

    pageView = wisp::ScrollView::create({480, 360}, pages);
    pageView->setAnchorPoint({0, 0});
    pageView->setPosition(0, 0);
    pageView->setContentOffset({0, 0}, false);
    pageView->setContentSize({480, 360});
    pageView->setTouchEnabled(false);  // pages move only when a swipe or an arrow says so
    pageView->setDelegate(this);
    pageView->setDirection(wisp::ScrollDirection::Horizontal);
    addChild(pageView, kPageViewTag, kPageViewTag);
    pageView->setVisible(false);

    pageIndicatorLayer = wisp::Layer::create();
    for (int i = 0; i < kPageCount; ++i) {
        wisp::Sprite* dot = imageOrBlank("Images/ConceptArts/concept_art_indicator.png");
        wisp::Sprite* selected = imageOrBlank("Images/ConceptArts/concept_art_indicator_selected.png");
        // The plain and the selected dot share one spot, so marking a page only means showing its
        // selected dot over the plain one.
        for (wisp::Sprite* d : {dot, selected}) {
            d->setAnchorPoint({0, 0});
            d->setPosition(20.0f * static_cast<float>(i), 0);
            d->setVisible(false);
            pageIndicatorLayer->addChild(d);
        }
        dot->setOpacity(0);
        pageIndicators.pushBack(dot);
        pageIndicatorsSelected.pushBack(selected);
    }
    pageIndicatorLayer->setAnchorPoint({0, 0});
    // 280 is the width of the row, fourteen dots at 20 points each, so this centres it.
    pageIndicatorLayer->setPosition((w - 280) * 0.5f, h * 0.5f - 100);
    pageIndicatorLayer->setVisible(false);
    addChild(pageIndicatorLayer, kIndicatorLayerTag, kIndicatorLayerTag);

    prevPageArrow = imageOrBlank("Images/ConceptArts/concept_art_prevPage.png");
    prevPageArrow->setPosition(35, h * 0.5f);
    nextPageArrow = imageOrBlank("Images/ConceptArts/concept_art_nextPage.png");
    nextPageArrow->setPosition(w - 10 - 25, h * 0.5f);
    for (wisp::Sprite* arrow : {prevPageArrow, nextPageArrow}) {
        arrow->setOpacity(0);
        arrow->setVisible(false);
    }
    addChild(prevPageArrow, kPrevArrowTag, kPrevArrowTag);
    addChild(nextPageArrow, kNextArrowTag, kNextArrowTag);

    wisp::Animation* spin = buttonAnimation("levelCloseBtn%04d.png", 0.04f, UINT_MAX);
    closeButton = SimpleAnimObject::create();
    closeButtonShadow = SimpleAnimObject::create();
    // The offsets are in pixels; dividing by kScale turns them into the points that positions use.
    closeButton->setPosition(w - 84 / kScale, h - 104 / kScale);
    closeButtonShadow->setPosition(closeButton->getPosition() + wisp::Vec2{2 / kScale, -2 / kScale});
    closeButtonShadow->setColor({0, 0, 0});
    for (SimpleAnimObject* b : {closeButton, closeButtonShadow}) {
        // With no frames loaded, at(0) would have nothing to return; the buttons then stay without
        // a picture but still exist for the code that shows and grows them.
        if (!spin->getFrames().empty()) {
            b->setSpriteFrame(spin->getFrames().at(0));
            b->runAction(wisp::Animate::create(spin));
        }
        b->setOpacity(0);
        b->setScale(0);
        b->setVisible(false);
    }
    addChild(closeButton, kCloseButtonTag, kCloseButtonTag);
    addChild(closeButtonShadow, kCloseShadowTag, kCloseShadowTag);
}

// Fades and scales the button and its shadow together, from 0.1 s to 0.6 s after the call. It does
// not make them visible; the caller does. `grown` may be empty.
void GameAreaMenu::growCloseButton(std::function<void()> grown) {
    for (SimpleAnimObject* b : {closeButton, closeButtonShadow}) {
        b->runAction(after(0.1f, wisp::FadeTo::create(0.5f, 255)));
        // The callback hangs on the shadow alone, so it runs once and is moved from once; the
        // shadow's scaling takes as long as the button's, so both are full size by then.
        if (b == closeButtonShadow && grown)
            b->runAction(wisp::Sequence::create({wisp::Delay::create(0.1f), wisp::ScaleTo::create(0.5f, 1.0f),
                                                 wisp::CallFunc::create(std::move(grown))}));
        else
            b->runAction(after(0.1f, wisp::ScaleTo::create(0.5f, 1.0f)));
    }
}

void GameAreaMenu::openHints() {
    forEachButton([](std::size_t, wisp::Node* face, wisp::Node* icon, wisp::Node* caption) {
        for (wisp::Node* n : {face, icon, caption}) {
            n->setVisible(false);
            n->setScale(1.0f);
        }
    });
    // Runs while the page view is still hidden, so it puts the pictures around the current page in
    // place but leaves both arrows hidden; the code below decides which of them shows.
    if (currentPage > 0) ccScrollViewMoveToPage(currentPage);
    growCloseButton({});
    auto fadeInLater = [](wisp::Node* n) { n->runAction(after(0.3f, wisp::FadeTo::create(0.5f, 255))); };
    // Hidden dots are faded in too: page turns switch only visibility, so a dot left at opacity 0
    // would never appear. The same holds for the left arrow below.
    for (wisp::Sprite* d : pageIndicatorsSelected) {
        d->setOpacity(0);
        d->setVisible(false);
        fadeInLater(d);
    }
    for (wisp::Sprite* d : pageIndicators) {
        d->setOpacity(0);
        d->setVisible(true);
        fadeInLater(d);
    }
    for (wisp::Sprite* arrow : {prevPageArrow, nextPageArrow}) {
        arrow->setOpacity(0);
        fadeInLater(arrow);
    }
    // The casts give the list a single element type; the mixed pointer types would not compile in
    // this loop.
    for (wisp::Node* n :
         {static_cast<wisp::Node*>(pageView), static_cast<wisp::Node*>(closeButton),
          static_cast<wisp::Node*>(closeButtonShadow), static_cast<wisp::Node*>(pageIndicatorLayer),
          static_cast<wisp::Node*>(nextPageArrow)})
        n->setVisible(true);
    prevPageArrow->setVisible(false);
    pageIndicatorsSelected.at(0)->setVisible(true);
}

void GameAreaMenu::addHintPicture(int page) {
    // Callers may pass a neighbour that does not exist, such as page 0 or 15, and it is ignored
    // here. The flag keeps a page from getting its picture twice.
    if (!hintPages || page < 1 || page > kPageCount || hintPictureAdded[static_cast<std::size_t>(page - 1)])
        return;
    hintPictureAdded[static_cast<std::size_t>(page - 1)] = true;
    const wisp::Size win = GameHelper::getWinSize();
    wisp::Sprite* picture = imageOrBlank(instructionImage(page - 1));
    picture->setPosition(win.width * 0.5f + static_cast<float>(page - 1) * win.width, win.height * 0.5f);
    hintPages->addChild(picture);
}

// Dots and arrows follow currentPage, while the pictures and the scroll follow `page`, so
// currentPage must be set before the call. Pictures load one page ahead on both sides: moving to
// page 2 adds 1, 2 and 3 unless already there, so the next turn does not slide in a blank page.
void GameAreaMenu::ccScrollViewMoveToPage(int page) {
    for (int p = page - 1; p <= page + 1; ++p) addHintPicture(p);
    for (int i = 1; i <= static_cast<int>(pageIndicatorsSelected.size()); ++i)
        pageIndicatorsSelected.at(static_cast<std::size_t>(i - 1))->setVisible(i == currentPage);
    prevPageArrow->setVisible(currentPage != 1);
    nextPageArrow->setVisible(currentPage != kPageCount);
    if (!pageView->isVisible()) {
        prevPageArrow->setVisible(false);
        nextPageArrow->setVisible(false);
    }
    // The strip moves left by one window width per page before this one: page 3 at a width of 480
    // gives an offset of -960.
    pageView->setContentOffset({-GameHelper::getWinSize().width * static_cast<float>(page - 1), 0}, true);
}

void GameAreaMenu::adjustScrollView(float dx) {
    if (dx > -kSwipeDistance && dx < kSwipeDistance) return;
    // Only the pages on screen turn: a drag over the pause menu or an instruction picture would
    // otherwise move the hidden pages, and the hints would open on a page the dots do not show.
    if (!pageView->isVisible()) return;
    currentPage += dx < 0 ? 1 : -1;  // a swipe to the left shows the next page
    // A swipe past either end stays on that page: on page 14 a left swipe gives 15, brought back
    // to 14.
    currentPage = std::clamp(currentPage, 1, kPageCount);
    ccScrollViewMoveToPage(currentPage);
}

void GameAreaMenu::showInstruction(int step) {
    // Touches stay off until growCloseButton reports back, about 0.6 s later.
    setTouchEnabled(false);
    menuActive = true;
    forEachButton([](std::size_t, wisp::Node* face, wisp::Node* icon, wisp::Node* caption) {
        for (wisp::Node* n : {face, icon, caption}) n->setVisible(false);
    });
    pageIndicatorLayer->setVisible(true);
    prevPageArrow->setVisible(false);
    nextPageArrow->setVisible(false);
    pageView->setVisible(false);
    for (wisp::Sprite* d : pageIndicators) d->setVisible(false);
    for (wisp::Sprite* d : pageIndicatorsSelected) d->setVisible(false);

    // The picture takes touches once its close button has grown in.
    for (SimpleAnimObject* b : {closeButton, closeButtonShadow}) {
        b->setScale(0);
        b->setVisible(true);
    }
    growCloseButton([this] { enableTouch(); });

    // A picture already there is shown where it stands, without the slide; `step` is read only
    // when a new one is made.
    if (wisp::Node* shown = getChildByTag(kInstructionTag)) {
        shown->setVisible(true);
        return;
    }
    const wisp::Size win = GameHelper::getWinSize();
    wisp::Sprite* picture = imageOrBlank(instructionImage(step));
    // Starts two window widths right of the centre, out of sight, and slides in within 0.4 s,
    // before touches come back on.
    picture->setPosition(win.width * 2.5f, win.height * 0.5f);
    picture->runAction(wisp::MoveTo::create(0.4f, {win.width * 0.5f, win.height * 0.5f}));
    addChild(picture, kInstructionTag, kInstructionTag);
}
