// JournalRecorder: writes every input the director sees into a journal.
//
// While installed (it installs itself as the director's input observer for
// its lifetime), each touch, back or pause key, window size, life-cycle move and host
// notification is appended with the director's frame count as its frame.
// `finish` stamps the end frame.
#pragma once

#include "core/input_observer.h"
#include "replay/input_journal.h"

namespace wisp {

class JournalRecorder : public InputObserver {
public:
    /// Records into `journal` (not owned) from now on.
    explicit JournalRecorder(Journal& journal);
    ~JournalRecorder() override;
    JournalRecorder(const JournalRecorder&) = delete;
    JournalRecorder& operator=(const JournalRecorder&) = delete;

    /// Sets the journal's end to the director's frame count.
    void finish();

    void touches(TouchPhase phase, const std::vector<TouchInput>& touches) override;
    void backKey() override;
    void pauseKey() override;
    void lifecycle(bool background) override;
    void host(const std::string& name) override;
    void windowSize(Size pixels) override;

private:
    InputEvent& append(InputKind kind);

    Journal& journal_;
    InputObserver* previous_;
};

}  // namespace wisp
