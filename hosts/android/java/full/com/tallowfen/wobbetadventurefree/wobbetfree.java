package com.tallowfen.wobbetadventurefree;

import java.util.ArrayList;
import java.util.List;

/** Test stand-in for the phone host class: every request is written down. */
public class wobbetfree {
    public static final List<String> calls = new ArrayList<>();
    public static boolean facebookLogined = false;

    public static void browseWeb(int link) { calls.add("browseWeb(" + link + ")"); }
    public static void onWeiboReadyPostline(int post) { calls.add("onWeiboReadyPostline(" + post + ")"); }
    public static void onFBReadyPostline(int post) { calls.add("onFBReadyPostline(" + post + ")"); }
    public static void onFacebookLogin() { calls.add("onFacebookLogin()"); }
    public static void onWeiboLogin() { calls.add("onWeiboLogin()"); }
    public static void onBackKeyClicked() { calls.add("onBackKeyClicked()"); }
    public static boolean isFacebookLogined() {
        calls.add("isFacebookLogined()");
        return facebookLogined;
    }
    public static void playVideo(int video, int mode) { calls.add("playVideo(" + video + "," + mode + ")"); }
    public static void onGameCenterSignIn() { calls.add("onGameCenterSignIn()"); }
    public static void onShowLeaderboardsRequested() { calls.add("onShowLeaderboardsRequested()"); }
    public static void onShowAchievementsRequested() { calls.add("onShowAchievementsRequested()"); }
    public static void submitAchievement(int achievement) { calls.add("submitAchievement(" + achievement + ")"); }
    public static void onEnteredScore(int score, int board) { calls.add("onEnteredScore(" + score + "," + board + ")"); }

    public static native void onFinishVideoActivity();
    public static native void onWeiboLoginFinished();
    public static native void onFBLoginFinished();
    public static native void onFinishGameActivity();

    // The phone's GL renderer drives the game through these.
    public static native boolean gameStart(int width, int height, String assetRoot, String settingsFile, String locale);
    public static native void gameDrawFrame();
    public static native void gameSurfaceChanged(int width, int height);
    public static native void gameTouchesBegan(int[] ids, float[] xs, float[] ys);
    public static native void gameTouchesMoved(int[] ids, float[] xs, float[] ys);
    public static native void gameTouchesEnded(int[] ids, float[] xs, float[] ys);
    public static native void gameTouchesCancelled(int[] ids, float[] xs, float[] ys);
    public static native void gameBackKey();
    public static native void gamePause();
    public static native void gameResume();
}
