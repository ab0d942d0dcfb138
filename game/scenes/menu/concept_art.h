// ConceptArt: a six-page gallery of concept drawings, turned by swipes or by
// two arrows, with a row of page dots. The scroll view only shows the strip;
// it never moves the page itself, `ccScrollViewMoveToPage` does.
#pragma once

#include "base/ref.h"
#include "scenes/menu/extras_screen.h"
#include "ui/scroll_view.h"

namespace wisp {
class Layer;
}

class ConceptArt : public ExtrasScreen, public wisp::ScrollViewDelegate {
public:
    static constexpr int kPages = 6;
    static constexpr int kTagPageIndicators = 101;
    static constexpr int kTagPrevArrow = 104;
    static constexpr int kTagNextArrow = 105;
    /// The shortest horizontal swipe, in points, that turns a page.
    static constexpr float kSwipeThreshold = 20;

    static ConceptArt* create();
    static wisp::Scene* scene();

    void runScene() override;
    void onTouchesBegan(const std::vector<wisp::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<wisp::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<wisp::Touch*>& touches) override;

    void scrollViewDidScroll(wisp::ScrollView*) override {}
    void scrollViewDidZoom(wisp::ScrollView*) override {}

    /// Shows page `page`: its dot, the arrows that lead somewhere, and the view scrolled to it.
    void ccScrollViewMoveToPage(int page);
    /// A swipe of `dx` points turns one page (left swipe: next), unless it is shorter than 20.
    void adjustScrollView(float dx);

    int getCurrentPage() const { return currentPage; }
    wisp::ScrollView* getPageView() const { return pageView.get(); }
    wisp::Sprite* getPrevPageArrow() const { return prevPageArrow.get(); }
    wisp::Sprite* getNextPageArrow() const { return nextPageArrow.get(); }
    const wisp::RefVector<wisp::Sprite>& getPageIndicatorsSelected() const { return pageIndicatorsSelected; }

protected:
    ConceptArt() = default;

private:
    /// Clamps `currentPage` to 1..6.
    void clampPage();

    wisp::RefPtr<wisp::Layer> pageIndicatorLayer;
    wisp::RefVector<wisp::Sprite> pageIndicators;
    wisp::RefVector<wisp::Sprite> pageIndicatorsSelected;
    wisp::RefPtr<wisp::Sprite> prevPageArrow;
    wisp::RefPtr<wisp::Sprite> nextPageArrow;
    bool prevPressed = false;
    bool nextPressed = false;
    wisp::RefPtr<wisp::ScrollView> pageView;
    int currentPage = 1;
    wisp::Vec2 touchStartPoint;
};
