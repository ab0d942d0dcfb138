package com.tallowfen.wobbetadventurefree;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/** Test stand-in for the phone's sound class: every request is written down, nothing plays. */
public class WobbetSound {
    public static final List<String> calls = new ArrayList<>();
    private static final Set<Integer> looping = new HashSet<>();
    private static boolean musicOn = false;

    public static void preloadEffect(String path) { calls.add("preloadEffect(" + path + ")"); }
    public static boolean playEffect(int id, String path, boolean loop) {
        calls.add("playEffect(" + id + "," + path + "," + loop + ")");
        if (loop) looping.add(id);
        return true;
    }
    public static void stopEffect(int id) {
        calls.add("stopEffect(" + id + ")");
        looping.remove(id);
    }
    public static void stopAllEffects() {
        calls.add("stopAllEffects()");
        looping.clear();
    }
    // Effects that do not loop end at once here.
    public static boolean isEffectPlaying(int id) { return looping.contains(id); }
    public static void unloadEffect(String path) { calls.add("unloadEffect(" + path + ")"); }
    public static void setEffectsVolume(float volume) { calls.add("setEffectsVolume(" + volume + ")"); }
    public static void pauseAllEffects() { calls.add("pauseAllEffects()"); }
    public static void resumeAllEffects() { calls.add("resumeAllEffects()"); }
    public static void playMusic(String path, boolean loop) {
        calls.add("playMusic(" + path + "," + loop + ")");
        musicOn = true;
    }
    public static void stopMusic() {
        calls.add("stopMusic()");
        musicOn = false;
    }
    public static void pauseMusic() {
        calls.add("pauseMusic()");
        musicOn = false;
    }
    public static void resumeMusic() {
        calls.add("resumeMusic()");
        musicOn = true;
    }
    public static boolean isMusicPlaying() { return musicOn; }
    public static void setMusicVolume(float volume) { calls.add("setMusicVolume(" + volume + ")"); }
    public static void end() { calls.add("end()"); }
}
