package com.tallowfen.wobbetadventurefree.bridgetest;

import com.tallowfen.wobbetadventurefree.WobbetSound;
import com.tallowfen.wobbetadventurefree.wobbetfree;

import java.awt.image.BufferedImage;
import java.io.File;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * Runs the whole game from the library on a real JVM the way the phone's GL
 * renderer does: an off-screen ES 2 surface, the logo sequence to the title,
 * PLAY, the stage-1 map; the frame read back is compared with the SDL software
 * renderer's picture of the same frame. Then the life cycle, the calls a
 * careless host could make, and a GL context the phone drops under the game.
 * Usage: PhoneDriver library assetRoot settingsFile reference.png framesToTitle framesAfterPlay [frame.png]
 */
public final class PhoneDriver {
    static native String makeSurface(int width, int height);
    static native String glRenderer();
    static native void fixedFrames(float step, long seed);
    static native byte[] readFrame();
    static native void keepLog();
    static native String takeLog();
    static native String whereIs();
    static native int playEffect(String name, boolean loop);
    static native void stopEffect(int id);
    static native boolean isEffectPlaying(int id);
    static native void setVolumes(float effects, float music);
    static native int glError();

    static final int WIDTH = 960, HEIGHT = 640;
    // How far the two pictures may part. SDL's software renderer samples the nearest texel
    // and snaps each quad's corners to whole pixels; ES 2 samples linearly at the exact
    // corners. So inside sprites the colours agree to a level or two, and only along the
    // edges of scaled sprites and map tiles do single pixels take the neighbouring texel's
    // colour (about 0.03% of the pixels are off by more than 48 levels, the mean difference is
    // about 1.3 of 255 on the stage-1 map). The bounds leave room for another Mesa version's
    // rounding, yet a missing sprite, a shifted layer, wrong blending or swapped channels
    // breaks them at once.
    // A pixel counts as different when one of its channels is off by more than this.
    static final int CHANNEL_TOLERANCE = 48;
    // Share of the pixels allowed to differ, and the largest mean difference per channel.
    static final double DIFFERENT_SHARE = 0.005, MEAN_DIFFERENCE = 2.5;

    private static int failures = 0;

    private static void expect(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static void expectLog(String log, String text, String what) {
        expect(log.contains(text), what + (log.contains(text) ? "" : ": no line with <" + text + "> in\n" + log));
    }

    private static void frames(int n) {
        for (int i = 0; i < n; i++) wobbetfree.gameDrawFrame();
    }

    private static int[] id(int i) { return new int[] {i}; }
    private static float[] at(float v) { return new float[] {v}; }

    private static List<String> soundCalls() {
        List<String> copy = new ArrayList<>(WobbetSound.calls);
        WobbetSound.calls.clear();
        return copy;
    }

    private static BufferedImage toImage(byte[] rgba) {
        BufferedImage img = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < HEIGHT; y++)
            for (int x = 0; x < WIDTH; x++) {
                int i = (y * WIDTH + x) * 4;
                img.setRGB(x, y, (rgba[i + 3] & 0xff) << 24 | (rgba[i] & 0xff) << 16 | (rgba[i + 1] & 0xff) << 8
                        | (rgba[i + 2] & 0xff));
            }
        return img;
    }

    /** "share mean max" of the colour differences of two pictures of one size. */
    private static double[] compare(BufferedImage a, BufferedImage b) {
        long different = 0, sum = 0;
        int worst = 0;
        for (int y = 0; y < HEIGHT; y++)
            for (int x = 0; x < WIDTH; x++) {
                int p = a.getRGB(x, y), q = b.getRGB(x, y), most = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    int d = Math.abs((p >> shift & 0xff) - (q >> shift & 0xff));
                    sum += d;
                    most = Math.max(most, d);
                }
                worst = Math.max(worst, most);
                if (most > CHANNEL_TOLERANCE) different++;
            }
        double pixels = (double) WIDTH * HEIGHT;
        return new double[] {different / pixels, sum / (pixels * 3), worst};
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        String assets = args[1], settings = args[2];
        File reference = new File(args[3]);
        int toTitle = Integer.parseInt(args[4]), afterPlay = Integer.parseInt(args[5]);
        keepLog();

        // Calls a host might make too early.
        wobbetfree.gameDrawFrame();
        wobbetfree.gameTouchesBegan(id(0), at(10), at(10));
        wobbetfree.gamePause();
        String log = takeLog();
        expectLog(log, "a frame before the game started", "a frame before start is refused");
        expectLog(log, "a touch before the game started", "a touch before start is refused");
        expectLog(log, "a pause before the game started", "a pause before start is refused");

        String noSurface = makeSurface(WIDTH, HEIGHT);
        expect(noSurface == null, "an off-screen ES 2 surface" + (noSurface == null ? " (" + glRenderer() + ")" : ": " + noSurface));
        if (noSurface != null) {
            System.out.println("BRIDGE TEST FAILED: no surface");
            System.exit(1);
        }
        fixedFrames(1.0f / 60, 1);

        expect(!wobbetfree.gameStart(WIDTH, HEIGHT, assets + "/no-such-folder", settings, "en"),
                "a start with a missing asset root is refused");
        expectLog(takeLog(), "is not a folder; the game is not started", "the missing asset root is named");
        expect(wobbetfree.gameStart(WIDTH, HEIGHT, assets, settings, "en"), "the game starts");
        takeLog();

        // The logo sequence to the title, and PLAY (design point 240,66 from the bottom left: pixel 480,508 from the top left).
        frames(toTitle);
        expect(whereIs().equals("menu step=5"), "the title is built after the logos: " + whereIs());
        List<String> menuSound = soundCalls();
        String music = null;
        for (String c : menuSound)
            if (c.startsWith("playMusic(")) music = music == null ? c : music;
        expect(music != null && music.startsWith("playMusic(" + assets + "/Media/mp3/") && music.endsWith(".mp3,true)"),
                "the sound class saw the menu music start: " + music);
        wobbetfree.gameTouchesBegan(id(3), at(480), at(508));
        frames(1);
        wobbetfree.gameTouchesEnded(id(3), at(480), at(508));
        frames(afterPlay);
        expect(whereIs().equals("map stage=1"), "PLAY opens the stage-1 map: " + whereIs());

        // The frame against the SDL software renderer's picture of the same frame.
        byte[] rgba = readFrame();
        expect(rgba != null && rgba.length == WIDTH * HEIGHT * 4, "the frame reads back");
        BufferedImage frame = toImage(rgba);
        if (args.length > 6) ImageIO.write(frame, "png", new File(args[6]));
        BufferedImage sdl = ImageIO.read(reference);
        expect(sdl != null && sdl.getWidth() == WIDTH && sdl.getHeight() == HEIGHT, "the reference picture reads");
        double[] d = compare(frame, sdl);
        System.out.printf("frame against the SDL picture: %.4f%% of pixels off by more than %d, mean %.3f, largest %d%n",
                d[0] * 100, CHANNEL_TOLERANCE, d[1], (int) d[2]);
        expect(d[0] <= DIFFERENT_SHARE && d[1] <= MEAN_DIFFERENCE, "the ES 2 frame matches the SDL frame");

        // Background and foreground.
        soundCalls();
        wobbetfree.gamePause();
        expect(whereIs().equals("map stage=1 paused"), "the background pauses the game: " + whereIs());
        List<String> paused = soundCalls();
        expect(paused.contains("pauseMusic()") && paused.contains("pauseAllEffects()"), "the sound pauses: " + paused);
        wobbetfree.gameResume();
        expect(whereIs().equals("map stage=1"), "the foreground resumes the game: " + whereIs());
        List<String> resumed = soundCalls();
        expect(resumed.contains("resumeMusic()") && resumed.contains("resumeAllEffects()"), "the sound resumes: " + resumed);
        frames(2);

        // Touches the game never saw begin, and a malformed event.
        takeLog();
        wobbetfree.gameTouchesEnded(id(42), at(100), at(100));
        wobbetfree.gameTouchesMoved(id(43), at(100), at(100));
        wobbetfree.gameTouchesBegan(new int[] {1, 2}, at(100), at(100));
        frames(1);
        log = takeLog();
        expectLog(log, "touch 42 is not down; ignored", "an ended touch that never began is dropped");
        expectLog(log, "touch 43 is not down; ignored", "a moving touch that never began is dropped");
        expectLog(log, "ids, x and y of one length", "touch arrays of different lengths are refused");
        expect(whereIs().equals("map stage=1"), "the map is still running: " + whereIs());

        // Sound requests: effects by id, the file's full path, volumes only when they change, and
        // no name that is missing or leaves the assets ever reaches Java.
        soundCalls();
        takeLog();
        String click = "Media/mp3/soundfx/index/index_03.mp3";
        int once = playEffect(click, false), looping = playEffect(click, true);
        expect(once != 0 && looping != 0 && once != looping, "effects get ids of their own: " + once + ", " + looping);
        expect(isEffectPlaying(looping) && !isEffectPlaying(once), "the sound class answers for its effects");
        stopEffect(looping);
        expect(!isEffectPlaying(looping), "a stopped effect is not playing");
        setVolumes(0.5f, 0.25f);
        setVolumes(0.5f, 0.25f);
        expect(playEffect("../../etc/passwd", false) == 0, "a name leaving the assets plays nothing");
        expect(playEffect("Media/mp3/no-such-sound.mp3", false) == 0, "a missing sound plays nothing");
        expect(playEffect("Media/mp3/no-such-sound.mp3", false) == 0, "nor does it the second time");
        String path = assets + "/" + click;
        expect(soundCalls().equals(java.util.Arrays.asList("playEffect(" + once + "," + path + ",false)",
                       "playEffect(" + looping + "," + path + ",true)", "stopEffect(" + looping + ")",
                       "setEffectsVolume(0.5)", "setMusicVolume(0.25)")),
                "the sound class saw the plays with paths, the stop and each volume once");
        log = takeLog();
        expect(log.split("no-such-sound", -1).length == 2, "a missing sound is reported once:\n" + log);
        expectLog(log, "'../../etc/passwd' is missing or outside the assets", "the refused name is reported");

        // The back key is the host's: the running screen hands it on.
        wobbetfree.calls.clear();
        wobbetfree.gameBackKey();
        expect(wobbetfree.calls.contains("onBackKeyClicked()"), "the back key reaches the host: " + wobbetfree.calls);

        // A phone that drops the GL context: frames on the new one draw nothing until the host
        // makes its surface again and starts the game there; then the picture is the one before.
        frames(1);
        BufferedImage before = toImage(readFrame());
        takeLog();
        expect(makeSurface(WIDTH, HEIGHT) == null, "a second surface with a context of its own");
        frames(2);
        log = takeLog();
        expectLog(log, "the GL context the game started on is gone", "the lost context is reported");
        expect(log.indexOf("is gone") == log.lastIndexOf("is gone"), "and reported once");
        expect(whereIs().equals("map stage=1"), "play goes on: " + whereIs());
        expect(wobbetfree.gameStart(WIDTH, HEIGHT, assets, settings, "en"), "a start on the new context takes it");
        log = takeLog();
        expectLog(log, "the GL context was made again", "the new context is reported");
        long begin = System.nanoTime();
        frames(1);
        System.out.printf("the first frame on the new context took %.0f ms%n", (System.nanoTime() - begin) / 1e6);
        log = takeLog();
        expect(!log.contains("TextureCache") && !log.contains("Texture:"), "every texture is made again:\n" + log);
        byte[] again = readFrame();
        expect(again != null && again.length == WIDTH * HEIGHT * 4, "the frame on the new context reads back");
        BufferedImage after = toImage(again);
        if (args.length > 6) ImageIO.write(after, "png", new File(args[6].replace(".png", "-again.png")));
        d = compare(after, before);
        System.out.printf("frame on the new context against the one before: %.4f%% of pixels off by more than %d, mean %.3f, largest %d%n",
                d[0] * 100, CHANNEL_TOLERANCE, d[1], (int) d[2]);
        expect(d[0] <= DIFFERENT_SHARE && d[1] <= MEAN_DIFFERENCE, "the new context draws the picture of the old one");
        int glError = glError();
        expect(glError == 0, "no GL error on the new context: " + glError);
        expect(whereIs().equals("map stage=1"), "the map still runs: " + whereIs());

        System.out.println(failures == 0 ? "BRIDGE TEST PASSED" : "BRIDGE TEST FAILED: " + failures);
        System.exit(failures == 0 ? 0 : 1);
    }
}
