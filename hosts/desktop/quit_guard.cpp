/*
 * Each press of the back key either puts up a line that takes itself down after kSeconds or, if
 * the previous line is still up, removes it and calls the quit handler. The line is the only
 * state: its place in the running node tree is what counts as armed, so no separate timer or flag
 * can disagree with what the player sees.
 */
#include "desktop/quit_guard.h"

#include "core/action.h"
#include "core/director.h"
#include "render/label.h"
#include "render/sprite.h"

namespace platform {

namespace {

constexpr const char* kFont = "fonts/DejaVuSans-Bold.ttf";

/// The line on a dark band near the bottom of the design area.
wisp::Node* makeLine() {
    wisp::Node* root = wisp::Node::create();
    wisp::Sprite* band = wisp::Sprite::create(wisp::Rect(0, 0, 260, 26), wisp::Color3B{0, 0, 0});
    band->setOpacity(170);
    root->addChild(band, 0);
    if (wisp::Label* text = wisp::Label::create(QuitGuard::kText, kFont, 13, wisp::TextAlign::Center))
        root->addChild(text, 1);
    root->setPosition(wisp::Director::shared().getWinSize().width / 2, 36);
    return root;
}

}  // namespace

QuitGuard::~QuitGuard() {
    if (line_) line_->removeFromParent();
}

// The RefPtr still holds the node after its own action has detached it, so a non-null line_ alone
// doesn't mean armed.
bool QuitGuard::armed() const { return line_ && line_->getParent() && line_->isRunning(); }

void QuitGuard::backPressed() {
    if (armed()) {
        line_->removeFromParent();
        line_ = nullptr;
        if (quit_) quit_();
        return;
    }
    if (line_) line_->removeFromParent();
    line_ = makeLine();
    wisp::Director::shared().overlay()->addChild(line_.get(), kLineZOrder);
    wisp::Node* line = line_.get();
    line_->runAction(wisp::Sequence::create(
        {wisp::Delay::create(kSeconds), wisp::CallFunc::create([line] { line->removeFromParent(); })}));
}

}  // namespace platform
