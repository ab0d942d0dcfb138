// Movies are played by the host; the screen waits for its video-finished
// notification. The layer that asked stays on the native side.
#pragma once

class RecipeScene;

class VideoPlatform {
public:
    /// Plays video 0 to 5 or 13; mode 0 is the first showing, 1 a repeat.
    static void playVideo(int video, int mode, RecipeScene* layer);
    /// The game was told a video ended (the host answers each request once).
    static void videoEnded();
    /// Whether a video asked for has not ended yet: it covers the screen, touches go to it.
    static bool playing();
    /// A new host was installed: nothing it was not asked is pending.
    static void forgetPending();
};
