/*
 * Copies input into a journal as the director's observer, then passes it to the observer that was
 * installed before, so the two form a chain.
 */
#include "replay/journal_recorder.h"

#include "core/director.h"

namespace wisp {

JournalRecorder::JournalRecorder(Journal& journal)
    : journal_(journal), previous_(Director::shared().inputObserver()) {
    Director::shared().setInputObserver(this);
}

JournalRecorder::~JournalRecorder() {
    // Puts the previous observer back only while this one is still installed, so a later observer
    // is not displaced. Nested recorders should go in reverse order of creation.
    if (Director::shared().inputObserver() == this) Director::shared().setInputObserver(previous_);
}

void JournalRecorder::finish() { journal_.endFrame = Director::shared().getFrameCount(); }

// The reference points into the events vector and holds only until the next append, so callers
// fill in their field at once.
InputEvent& JournalRecorder::append(InputKind kind) {
    InputEvent e;
    e.frame = Director::shared().getFrameCount();
    e.kind = kind;
    journal_.events.push_back(std::move(e));
    return journal_.events.back();
}

void JournalRecorder::touches(TouchPhase phase, const std::vector<TouchInput>& touches) {
    // An empty touch list is neither recorded nor passed on.
    if (touches.empty()) return;
    InputKind kind = phase == TouchPhase::Began   ? InputKind::Began
                     : phase == TouchPhase::Moved ? InputKind::Moved
                     : phase == TouchPhase::Ended ? InputKind::Ended
                                                  : InputKind::Cancelled;
    // Recorded before forwarding, so the journal keeps arrival order even if the previous observer
    // causes further input.
    append(kind).touches = touches;
    if (previous_) previous_->touches(phase, touches);
}

void JournalRecorder::backKey() {
    append(InputKind::BackKey);
    if (previous_) previous_->backKey();
}

void JournalRecorder::pauseKey() {
    append(InputKind::PauseKey);
    if (previous_) previous_->pauseKey();
}

void JournalRecorder::lifecycle(bool background) {
    append(background ? InputKind::Background : InputKind::Foreground);
    if (previous_) previous_->lifecycle(background);
}

void JournalRecorder::host(const std::string& name) {
    append(InputKind::Host).name = name;
    if (previous_) previous_->host(name);
}

void JournalRecorder::windowSize(Size pixels) {
    append(InputKind::WindowSize).size = pixels;
    if (previous_) previous_->windowSize(pixels);
}

}  // namespace wisp
