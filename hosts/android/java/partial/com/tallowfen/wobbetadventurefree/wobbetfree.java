package com.tallowfen.wobbetadventurefree;

import java.util.ArrayList;
import java.util.List;

/**
 * An older, incomplete host: most requests are missing, one has the wrong
 * signature, and one throws.
 */
public class wobbetfree {
    public static final List<String> calls = new ArrayList<>();

    public static void browseWeb(int link) {
        calls.add("browseWeb(" + link + ")");
        throw new IllegalStateException("no browser");
    }
    public static int isFacebookLogined() {  // wrong return type: must not be found
        calls.add("isFacebookLogined()");
        return 1;
    }
    public static void onFacebookLogin(String who) { calls.add("onFacebookLogin(String)"); }  // wrong parameters
    public static void playVideo(int video, int mode) { calls.add("playVideo(" + video + "," + mode + ")"); }
    public static void onEnteredScore(int score, int board) { calls.add("onEnteredScore(" + score + "," + board + ")"); }

    public static native void onFinishVideoActivity();
}
