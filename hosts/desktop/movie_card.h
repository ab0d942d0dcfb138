// MovieCard: what the desktop shows while the game asks for a movie.
//
// The desktop has no video player, so a movie is a titled card drawn over
// everything (in the director's overlay): the movie's name, a still from the
// game's own concept art, and a hint that a tap or Escape skips it. Its words
// are in the game's language, as the stage titles are. The card
// follows the host's video queue: it appears when a video starts, a tap (or
// the back key) while it shows ends that video through the host, which
// reports the end to the game once, and it goes when the queue is empty.
// While the card shows, no touch or back-key press reaches the game.
#pragma once

#include "base/ref.h"

#include <string>

namespace wisp {
class Node;
}

namespace platform {

class DesktopHost;

class MovieCard {
public:
    /// The card's title for a video number (the game's numbers 0 to 5 and 13), in the game's
    /// language (English for a language without texts of its own).
    static std::string titleFor(int video);
    /// The line that says how to skip a card, in the game's language.
    static std::string skipHint();
    /// The still shown for a video number (an image asset name).
    static std::string stillFor(int video);

    /// A card presenter for `host`'s videos; `host` must outlive it.
    explicit MovieCard(DesktopHost& host);
    ~MovieCard();
    MovieCard(const MovieCard&) = delete;
    MovieCard& operator=(const MovieCard&) = delete;

    /// Once per frame after the host's update: shows, changes or removes the card.
    void sync();
    /// Whether a card is on screen, and for which video (-1 for none).
    bool showing() const { return shown_ >= 0; }
    int shownVideo() const { return shown_; }

private:
    void show(int video);
    void hide();

    DesktopHost& host_;
    wisp::RefPtr<wisp::Node> card_;
    int shown_ = -1;
};

}  // namespace platform
