package com.tallowfen.wobbetadventurefree.bridgetest;

import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;

/**
 * Loads the native library on a real JVM, drives the host requests from the
 * native side and checks what the host class received, then sends the host's
 * notifications back. Usage: BridgeDriver <absolute library path> full|partial|missing
 */
public final class BridgeDriver {
    static native String runFacades();
    static native void browseFromNativeThread(int link);
    static native void installRecordingCallbacks(boolean install);
    static native String callbackEvents();
    static native int storedInt(String key);
    static native byte[] cstrBytes(String s);
    static native byte[] cstrBytesIn(String s, String charset);
    static native int startLanguageCode(String locale);

    private static final String HOST = "com.tallowfen.wobbetadventurefree.wobbetfree";
    private static int failures = 0;

    private static void expect(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static void expectEqual(Object expected, Object actual, String what) {
        boolean ok = expected == null ? actual == null : expected.equals(actual);
        expect(ok, what + (ok ? "" : ": expected <" + expected + "> but was <" + actual + ">"));
    }

    private static Class<?> hostClass() {
        try {
            return Class.forName(HOST);
        } catch (ClassNotFoundException e) {
            return null;
        }
    }

    @SuppressWarnings("unchecked")
    private static List<String> hostCalls(Class<?> host) throws Exception {
        Field f = host.getField("calls");
        List<String> calls = (List<String>) f.get(null);
        List<String> copy = new ArrayList<>(calls);
        calls.clear();
        return copy;
    }

    private static void callHost(Class<?> host, String name) throws Exception {
        Method m = host.getMethod(name);
        m.invoke(null);
    }

    private static String hex(byte[] b) {
        if (b == null) return "null";
        StringBuilder sb = new StringBuilder();
        for (byte x : b) sb.append(String.format("%02x", x & 0xff));
        return sb.toString();
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        String mode = args[1];
        Class<?> host = hostClass();
        expectEqual(!mode.equals("missing"), host != null, mode.equals("missing") ? "host class absent" : "host class present");

        if (mode.equals("full")) {
            host.getField("facebookLogined").setBoolean(null, true);
            expectEqual("logined=true pending=0", runFacades(), "facades ran, host answered true");
            expectEqual(Arrays.asList("browseWeb(3)", "onWeiboReadyPostline(10)", "onFBReadyPostline(2)",
                                "onFacebookLogin()", "onWeiboLogin()", "onBackKeyClicked()",
                                "isFacebookLogined()", "playVideo(13,1)", "onGameCenterSignIn()",
                                "onShowLeaderboardsRequested()", "onShowAchievementsRequested()",
                                "submitAchievement(6)", "onEnteredScore(4200,5)"),
                    hostCalls(host), "host calls in order with their arguments");
            expectEqual(1, storedInt("achieve5"), "achievement 6 stored as achieve5");

            browseFromNativeThread(4);
            expectEqual(new ArrayList<String>(), hostCalls(host), "a thread unknown to the JVM reaches no host");

            installRecordingCallbacks(false);
            callHost(host, "onFinishVideoActivity");
            installRecordingCallbacks(true);
            expectEqual("", callbackEvents(), "a notification before installation is dropped");
            callHost(host, "onFinishVideoActivity");
            callHost(host, "onWeiboLoginFinished");
            callHost(host, "onFBLoginFinished");
            callHost(host, "onFinishGameActivity");
            expectEqual("videoFinished,weiboLoginFinished,facebookLoginFinished,gameActivityFinished",
                    callbackEvents(), "the four notifications reach the installed callbacks");
            installRecordingCallbacks(false);

            expectEqual("576f6262657420312e30", hex(cstrBytes("Wobbet 1.0")), "ASCII text");
            expectEqual("d6d0cec4", hex(cstrBytes("\u4e2d\u6587")), "Chinese text as GB2312");
            expectEqual("null", hex(cstrBytes("")), "empty string gives null");
            expectEqual("null", hex(cstrBytes(null)), "null string gives null");
            expectEqual("null", hex(cstrBytesIn("Wobbet", "NO-SUCH-CHARSET")), "unknown charset gives null");
            expectEqual("null", hex(cstrBytesIn("Wobbet", "not a charset name!")), "bad charset name gives null");

            // The language the game reads from the locale a host passes to gameStart, written as
            // Android's Locale.toString() writes it, or from the device's default when it passes none.
            Object[][] locales = {
                {"en_US", 0}, {"zh_TW", 1}, {"zh_CN", 2}, {"zh_CN_#Hans", 2}, {"zh_SG_#Hans", 2},
                {"zh_HK_#Hant", 1}, {"zh-Hans-CN", 2}, {"ko_KR", 8}, {"ja_JP", 9}, {"fr_FR", 3},
            };
            for (Object[] l : locales)
                expectEqual(l[1], startLanguageCode((String) l[0]), "locale " + l[0]);
            Locale saved = Locale.getDefault();
            Object[][] devices = {
                {Locale.SIMPLIFIED_CHINESE, 2}, {Locale.forLanguageTag("zh-Hans-CN"), 2},
                {Locale.TRADITIONAL_CHINESE, 1}, {Locale.JAPAN, 9}, {Locale.KOREA, 8}, {Locale.US, 0},
            };
            for (Object[] d : devices) {
                Locale.setDefault((Locale) d[0]);
                expectEqual(d[1], startLanguageCode(null), "no locale passed, device " + d[0]);
                expectEqual(d[1], startLanguageCode(""), "an empty locale passed, device " + d[0]);
            }
            Locale.setDefault(saved);
        } else {
            expectEqual("logined=false pending=0", runFacades(), "facades ran, nothing left pending");
            if (host != null) {
                expectEqual(Arrays.asList("browseWeb(3)", "playVideo(13,1)", "onEnteredScore(4200,5)"),
                        hostCalls(host), "only the methods with the right signature were called");
                installRecordingCallbacks(true);
                callHost(host, "onFinishVideoActivity");
                expectEqual("videoFinished", callbackEvents(), "a notification still arrives");
                installRecordingCallbacks(false);
            }
            expectEqual(1, storedInt("achieve5"), "the achievement is kept without a host");
        }

        // Reaching here means no native call left an exception behind for Java.
        System.out.println(failures == 0 ? "BRIDGE TEST PASSED" : "BRIDGE TEST FAILED: " + failures);
        System.exit(failures == 0 ? 0 : 1);
    }
}
