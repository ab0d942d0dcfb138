// Movies are played by the host; the screen waits for its video-finished
// notification. The layer that asked stays on the native side.
#pragma once

class RecipeScene;

class VideoPlatform {
public:
    /// Plays video 0 to 5 or 13; mode 0 is the first showing, 1 a repeat.
    static void playVideo(int video, int mode, RecipeScene* layer);
};
