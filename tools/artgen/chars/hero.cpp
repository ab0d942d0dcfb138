// The hero (two sheets) and the follower.
//
// char_set1: walking, stopping, idle, throw, jump, landing, no-ball shrug,
//            hit by a ball, drowning, win and the map's entry hop.
// char_set2: the wind-up and hold poses of throwing and jumping (with their
//            "_light" hold frames and the lowering frames) and the fire effect.
#include "chars/hero.h"
#include "common/output.h"

#include <cmath>

using namespace chars;

namespace chars {

// Fields not set here keep the defaults of Build, so the eye colour and the legs (no robe) come
// from there. Changing headR, legLen, bodyH or headSquash also moves the result of headHeight, and
// with it where drawHeroAt puts the feet.
Build heroBuild() {
    Build b;
    b.headR = 15;
    b.headSquash = 0.94;
    b.bodyW = 20;
    b.bodyH = 16;
    b.legLen = 6;
    b.footR = 4.2;
    b.armLen = 10;
    b.handR = 3.4;
    b.skin = Rgba::hex(0xffd7ae);
    b.outfit = Rgba::hex(0x4fa84a);
    b.accent = Rgba::hex(0xe5473a);
    b.hair = Rgba::hex(0xb8642c);
    b.feature = Feature::Hero;
    return b;
}

// The same set of fields as heroBuild in smaller numbers. The head shrinks less than the rest (12
// against 15, while the legs go from 6 to 3.5), which gives the follower its childlike
// proportions.
Build followerBuild() {
    Build b;
    b.headR = 12;
    b.headSquash = 0.92;
    b.bodyW = 16;
    b.bodyH = 11;
    b.legLen = 3.5;
    b.footR = 3.4;
    b.armLen = 6;
    b.handR = 2.8;
    b.skin = Rgba::hex(0xfff0d2);
    b.outfit = Rgba::hex(0xf4c35a);
    b.accent = Rgba::hex(0xe5473a);
    b.hair = Rgba::hex(0xd9953f);
    b.feature = Feature::Follower;
    return b;
}

// Adds up legs, most of the body and part of the squashed head radius; the factors below 1 let the
// parts overlap. For the hero this is 6 + 14.4 + 10.152 = 30.552 px at scale 1.
double headHeight(const Build& b) { return b.legLen + b.bodyH * 0.9 + b.headR * b.headSquash * 0.72; }

// Turns a wanted head position into the foot position drawFigure expects. The pose is copied
// because its scale is multiplied, not replaced. With headR 30 and pose scale 1, k is 2 and the
// feet land about 61.1 px below headY. The foot offset uses the combined scale, so a pose with its
// own scale still keeps its head centre at headY.
void drawHeroAt(art::Canvas& c, double headX, double headY, double headR, const Pose& p) {
    static const Build b = heroBuild();
    Pose q = p;
    double k = headR / b.headR;
    q.scale *= k;
    drawFigure(c, headX, headY + headHeight(b) * q.scale, b, q);
}

// drawHand takes a scale instead of a radius, so the wanted radius is divided by the build's own:
// 6.8 px gives a scale of 2.
void drawHeroHand(art::Canvas& c, double x, double y, double handR, double fromX, double fromY) {
    static const Build b = heroBuild();
    drawHand(c, b, x, y, handR / b.handR, fromX, fromY);
}

}  // namespace chars

namespace {

// Body sprite is drawn 17.6 points above the hero's feet: on a 112 px canvas
// the feet sit 35 px below the middle.
constexpr int kHeroW = 112, kHeroH = 112;
// Effects in the painters below are placed relative to this point, so they follow the figure if
// the feet move.
constexpr double kHeroFootX = 56, kHeroFootY = 91;

// Adds one hero frame in three layers: `under`, the figure, then `over`. Either callback may be
// left null. The callbacks passed in capture loop variables by reference, so they have to run
// before the loop step ends.
void hero(art::Sheet& s, const std::string& name, const Pose& p,
          const std::function<void(art::Canvas&)>& under = nullptr,
          const std::function<void(art::Canvas&)>& over = nullptr) {
    static const Build b = heroBuild();
    addFrame(s, name, kHeroW, kHeroH, [&](art::Canvas& c) {
        if (under) under(c);
        drawFigure(c, kHeroFootX, kHeroFootY, b, p);
        if (over) over(c);
    });
}

// Frame n of a cycle of `count` frames. n = count would repeat frame 0, so callers stop at count -
// 1 and the loop closes without a doubled frame.
Pose walkPose(double yaw, int n, int count) {
    Pose p;
    p.yaw = yaw;
    p.phase = 2 * M_PI * n / count;
    p.stride = 1;
    p.armSwing = 1;
    // The absolute sine peaks twice per cycle, giving one rise for each step rather than one per
    // pair of steps.
    p.bob = std::fabs(std::sin(p.phase)) * 2.5;
    // sin(yaw) is 0 when facing the viewer or away and 1 in full side view, so the lean goes
    // toward the walking direction and vanishes where it could not be seen sideways.
    p.lean = std::sin(yaw) * 0.08;
    p.mouth = Mouth::Smile;
    return p;
}

// A wind-up of throwing (ball raised behind the head) at progress t 0..1.
Pose throwReady(double yaw, double t) {
    // Everything that builds up is multiplied by the eased progress e, so t = 0 is an almost
    // neutral stance holding the ball and t = 1 the full wind-up. The hold frames and the start of
    // the throw animation repeat its end values (raiseR 0.85, lean -0.12), so these must be
    // changed together.
    Pose p;
    p.yaw = yaw;
    double e = smooth(t);
    p.raiseR = 0.85 * e;
    p.raiseL = 0.25 * e;
    // Seen from the front or back the raised arm goes mostly sideways (0.8); in side view it drops
    // to 0.25, so that the backward motion set by armBack shows instead.
    p.armOut = lerp(0.8, 0.25, std::fabs(std::sin(yaw)));
    p.armBack = 1;
    p.lean = -std::sin(yaw) * 0.12 * e;
    p.squash = 1 - 0.06 * e;
    p.stride = 0.35 * e;
    p.phase = M_PI / 2;
    p.ballInHand = true;
    p.eyes = e > 0.5 ? Eyes::Squint : Eyes::Open;
    p.mouth = e > 0.5 ? Mouth::Flat : Mouth::Smile;
    return p;
}

// A crouch: the body is squashed and lowered while the lean goes forward, opposite to throwReady.
// At t = 1 squash is 0.8, the value around which the hold frames tremble.
Pose jumpReady(double yaw, double t) {
    Pose p;
    p.yaw = yaw;
    double e = smooth(t);
    p.squash = 1 - 0.2 * e;
    p.bob = -2 * e;
    p.raiseL = p.raiseR = 0.3 * e;
    p.armOut = 0.1;
    p.lean = std::sin(yaw) * 0.15 * e;
    p.eyes = e > 0.5 ? Eyes::Squint : Eyes::Open;
    p.mouth = e > 0.5 ? Mouth::Flat : Mouth::Smile;
    return p;
}

}  // namespace

// Collects the frames of the first sheet, direction by direction and then the animations that face
// the viewer, and hands the sheet over once at the end. The frame names carry the numbering, so
// loop bounds and name patterns belong together.
ART_PAINTER(paintHeroSet1) {
    art::Sheet s("SpriteSheet/char_set1_spritesheet.plist");
    for (const char* w : kWords) {
        double yaw = yawFor(w);
        for (int n = 0; n <= 20; ++n) hero(s, frameName("Char_%s_%05d.png", w, n), walkPose(yaw, n, 21));
        // Just stopped: settling breath, played many times over.
        for (int n = 15; n <= 20; ++n) {
            Pose p;
            p.yaw = yaw;
            // Numbering starts at 15, but t runs from 0 to 5/6 so that the six frames loop. Bob,
            // squash and arms share one sine and therefore rise together; the arm value stays
            // between 0.02 and 0.10 and never turns negative.
            double t = (n - 15) / 6.0;
            p.bob = std::sin(t * 2 * M_PI) * 1.2;
            p.squash = 1 + std::sin(t * 2 * M_PI) * 0.025;
            p.raiseL = p.raiseR = 0.06 + 0.04 * std::sin(t * 2 * M_PI);
            p.armOut = 1;
            hero(s, frameName("Char_stop_%s_%05d.png", w, n), p);
        }
        // Throw: the ball arm swings forward and back down.
        for (int n = 0; n <= 15; ++n) {
            double t = n / 15.0;
            Pose p;
            p.yaw = yaw;
            // The thrust covers frames 0 to 4 (4/15 = 0.27) and the recovery frames 5 to 15. The
            // first frame starts from the arm and lean values of a finished throwReady.
            if (t < 0.3) {
                double k = t / 0.3;
                // From the wind-up (arm back and up) to the arm thrust forward.
                p.raiseR = lerp(0.85, 0.5, smooth(k));
                p.armOut = lerp(lerp(0.8, 0.25, std::fabs(std::sin(yaw))), 0.0, k);
                p.armBack = 1 - smooth(k);
                p.lean = std::sin(yaw) * lerp(-0.12, 0.18, k);
                // k < 0.6 means t < 0.18, so the hand holds the ball in frames 0 to 2 and is empty
                // from frame 3 on.
                p.ballInHand = k < 0.6;
            } else {
                // Starts where the thrust ends, at raiseR 0.5 and lean 0.18, and eases both to 0.
                // armOut and armBack keep their default 0, which is also where the thrust leaves
                // them.
                double k = (t - 0.3) / 0.7;
                p.raiseR = lerp(0.5, 0.0, smooth(k));
                p.lean = std::sin(yaw) * lerp(0.18, 0.0, smooth(k));
            }
            p.raiseL = 0.15 * (1 - t);
            p.stride = 0.4 * (1 - t);
            // Half a cycle away from the phase of throwReady, so the legs are in the opposite step
            // after the throw.
            p.phase = -M_PI / 2;
            p.eyes = t < 0.5 ? Eyes::Squint : Eyes::Open;
            p.mouth = t < 0.5 ? Mouth::Open : Mouth::Smile;
            hero(s, frameName("Char_throw_%s_%05d.png", w, n), p, nullptr, [&](art::Canvas& c) {
                if (t > 0.1 && t < 0.45) {
                    // Swoosh of the throwing arm.
                    double a = (t - 0.1) / 0.35;
                    // The streaks sit in front of the figure, 14 px sideways in side view or 6 px
                    // lower when facing the viewer, and point back against the throw. They show in
                    // frames 2 to 6 and fade as a grows.
                    drawStreaks(c, kHeroFootX + std::sin(yaw) * 14, kHeroFootY - 40 + std::cos(yaw) * 6,
                                yaw + M_PI, 10, 0.6 * (1 - a), Rgba::hex(0xffffff));
                }
            });
        }
        // In the air (the level moves the body): tucked legs, arms up, a small bob.
        for (int n = 0; n <= 6; ++n) {
            Pose p;
            p.yaw = yaw;
            // Dividing by 7 for frames 0 to 6 closes the loop. The lift swings between about 9 and
            // 13 px, and the legs sway around a quarter cycle instead of walking.
            double ph = 2 * M_PI * n / 7;
            p.lift = 11 + std::sin(ph) * 2;
            p.raiseL = p.raiseR = 0.75 + 0.08 * std::sin(ph);
            p.armOut = 0.7;
            p.stride = 0.6;
            p.phase = M_PI / 2 + std::sin(ph) * 0.4;
            p.lean = std::sin(yaw) * 0.15;
            p.mouth = Mouth::Grin;
            p.eyes = Eyes::Happy;
            hero(s, frameName("Char_jump_%s_%05d.png", w, n), p);
        }
    }

    // Idle, facing the player: looks around and blinks.
    for (int n = 1; n <= 20; ++n) {
        Pose p;
        // Numbering starts at 1 here, hence n - 1. The blink at frames 10 and 11 falls where the
        // sine comes back to 0, as the head passes the middle from one side to the other.
        double t = (n - 1) / 20.0;
        p.bob = std::sin(t * 2 * M_PI) * 0.8;
        p.headTurn = std::sin(t * 2 * M_PI) * 0.35;
        p.lookX = std::sin(t * 2 * M_PI);
        p.eyes = (n == 10 || n == 11) ? Eyes::Closed : Eyes::Open;
        hero(s, frameName("char_steady%04d.png", n), p);
    }
    // Landing: squash, then spring back.
    for (int n = 0; n <= 4; ++n) {
        Pose p;
        // Comes down from the height of the jump loop, squashes, springs back.
        const double sq[5] = {0.95, 0.72, 1.07, 0.97, 1.0};
        // Both tables are indexed by n, so their length has to match the loop's five frames.
        const double lift[5] = {6, 0, 0, 0, 0};
        p.squash = sq[n];
        p.lift = lift[n];
        p.raiseL = p.raiseR = n < 3 ? 0.35 : 0.1;
        p.armOut = 1;
        p.eyes = n == 1 || n == 2 ? Eyes::Squint : Eyes::Open;
        hero(s, frameName("Char_jump_arrived_%05d.png", n), p, [&](art::Canvas& c) {
            // Passed as `under`, so the ripples lie beneath the feet. They start with the squash
            // in frame 1 and are gone in the final standing frame.
            if (n >= 1 && n < 4) drawRipples(c, kHeroFootX, kHeroFootY, n * 0.25, 0.5);
        });
    }
    // No ball left: a shrug with a sweat drop.
    for (int n = 0; n <= 9; ++n) {
        Pose p;
        // e rises from 0 and returns to 0, so the shrug begins and ends at rest. At frames 1 and 8
        // it is already 0.34, so only the first and last frames keep the neutral face and lack the
        // sweat drop.
        double t = n / 9.0, e = std::sin(t * M_PI);
        p.raiseL = p.raiseR = 0.45 * e;
        p.armOut = 1;
        p.headTilt = 0.25 * e;
        p.bob = 1.5 * e;
        p.eyes = e > 0.3 ? Eyes::Sad : Eyes::Open;
        p.mouth = e > 0.3 ? Mouth::Wavy : Mouth::Flat;
        hero(s, frameName("Char_noBullet_%05d.png", n), p, nullptr, [&](art::Canvas& c) {
            if (e > 0.2) drawSweat(c, kHeroFootX + 15, kHeroFootY - 58, t, e);
        });
    }
    // Hit by a ball: knocked back (0-6), dazed (6-17), recovering (18-22).
    for (int n = 0; n <= 22; ++n) {
        Pose p;
        double dazed = 0;
        if (n <= 6) {
            double k = n / 6.0;
            // The three stages meet at a lean of -0.35: this one reaches it at frame 6, the dazed
            // sway starts and ends on it because its sine is 0 at both ends, and the recovery
            // eases from it to 0.
            p.lean = -0.35 * std::sin(k * M_PI * 0.5);
            p.squash = 1 - 0.12 * std::sin(k * M_PI);
            p.flash = n < 2 ? 0.6 : 0;
            p.eyes = Eyes::Wide;
            p.mouth = Mouth::O;
            p.raiseL = p.raiseR = 0.5 * k;
            p.armOut = 1;
        } else if (n <= 17) {
            double k = (n - 6) / 11.0;
            p.lean = -0.35 + std::sin(k * 2 * M_PI) * 0.12;
            p.headTilt = std::sin(k * 2 * M_PI) * 0.2;
            p.eyes = Eyes::Dizzy;
            p.mouth = Mouth::Wavy;
            p.raiseL = p.raiseR = 0.3;
            p.armOut = 1;
            // Kept for the star overlay below, which is drawn over the same frames 7 to 17 and
            // makes one full turn while dazed goes to 1.
            dazed = k;
        } else {
            double k = (n - 17) / 5.0;
            p.lean = -0.35 * (1 - smooth(k));
            p.eyes = k < 0.6 ? Eyes::Squint : Eyes::Open;
            p.mouth = Mouth::Flat;
            p.raiseL = p.raiseR = 0.3 * (1 - k);
            p.armOut = 1;
        }
        hero(s, frameName("Char_hitBall_%05d.png", n), p, nullptr, [&](art::Canvas& c) {
            // Over frames 0 to 3 the burst grows from 7 to 13 px while its alpha drops from 1 to
            // 0.25.
            if (n <= 3) drawImpact(c, kHeroFootX + 8, kHeroFootY - 45, 7 + n * 2, 1 - n / 4.0);
            if (n > 6 && n <= 17) drawDizzyStars(c, kHeroFootX, kHeroFootY - 72, 13, dazed * 2 * M_PI, 1);
        });
    }
    // Falling into water: flailing on the surface (0, 1), then sinking away.
    for (int n = 0; n <= 25; ++n) {
        Pose p;
        double k = n / 25.0;
        // Starts at 0.2 and reaches 1 at frame 22; halfway, at frame 12, it is 0.6.
        p.sink = n < 2 ? 0.2 : lerp(0.2, 1.0, smooth((n - 2) / 20.0));
        p.raiseL = n % 2 ? 0.95 : 0.7;
        p.raiseR = n % 2 ? 0.7 : 0.95;
        p.armOut = 0.8;
        p.eyes = Eyes::Wide;
        p.mouth = Mouth::O;
        p.shadow = false;
        hero(
            s, frameName("Char_river_lose_%05d.png", n), p,
            [&](art::Canvas& c) {
                // Dark water ring under the figure.
                cairo_t* cr = c.cr();
                // Only the path is built under the flattening scale. Cairo keeps the finished path
                // when the transform is restored, so the fill is an ellipse, 16 by about 6.7 px in
                // frame 0, and the scale does not leak into the figure drawn next.
                cairo_save(cr);
                cairo_translate(cr, kHeroFootX, kHeroFootY);
                cairo_scale(cr, 1, 0.42);
                cairo_arc(cr, 0, 0, 16 * (1 - 0.4 * k), 0, 2 * M_PI);
                cairo_restore(cr);
                cairo_set_source_rgba(cr, 0.15, 0.35, 0.55, 0.45 * (1 - k * 0.6));
                cairo_fill(cr);
            },
            [&](art::Canvas& c) {
                drawRipples(c, kHeroFootX, kHeroFootY, k * 3 + (n % 2) * 0.15, 0.9 * (1 - k * 0.5));
                if (n > 4 && n < 22) {
                    for (int j = 0; j < 3; ++j) {
                        // Three bubbles 6 px apart rise 3 px per frame and wrap after 20 px. The j
                        // * 7 offset staggers them: at n = 6 the first is 18 px up, at n = 7 it is
                        // back at 1.
                        double bx = kHeroFootX - 6 + j * 6,
                               by = kHeroFootY - 6 - std::fmod(n * 3 + j * 7, 20.0);
                        c.strokeEllipse(bx, by, 1.8, 1.8, Rgba::hex(0xe8f6ff, 0.9), 1);
                    }
                }
            });
    }
    // Win: a cheer with a hop (0-31); the map's variant hops into the stand (25-34).
    auto winPose = [](int n) {
        Pose p;
        double t = n / 31.0;
        // The arms are fully up after a quarter of the animation, from frame 8 on; min holds the
        // ramp at 1 so that only the small wave remains.
        p.raiseL = p.raiseR = smooth(std::min(1.0, t * 4)) * (0.85 + 0.1 * std::sin(n * 0.8));
        p.armOut = 0.8;
        // Three hops over the 32 frames, on the ground at the first and last. Close to the ground
        // (hop below 0.15) the body is squashed, otherwise slightly stretched.
        double hop = std::fabs(std::sin(t * 3 * M_PI));
        p.lift = hop * 10;
        p.squash = hop < 0.15 ? 0.92 : 1.03;
        p.eyes = Eyes::Happy;
        p.mouth = Mouth::Grin;
        p.blush = true;
        return p;
    };
    for (int n = 0; n <= 31; ++n)
        hero(s, frameName("char_win_%05d.png", n), winPose(n), nullptr, [&](art::Canvas& c) {
            drawSparkles(c, kHeroFootX, kHeroFootY - 48, 26, n * 0.35, Rgba::hex(0xffe066), 0.9);
        });
    for (int n = 25; n <= 34; ++n) {
        double k = (n - 25) / 9.0;
        // Pose 25 is frozen for arms, face and stretch; only lift, scale and alpha are animated.
        // Its own lift is about 9.7 px, so starting at 10 continues the hop without a visible
        // jump.
        Pose p = winPose(25);
        // Peaks at 24 px at k = 0.625 and is still about 18 px at the end, so the figure vanishes
        // while coming down, at a twentieth of its size.
        p.lift = 10 + 14 * std::sin(k * M_PI * 0.8);
        p.scale = 1 - smooth(k) * 0.95;
        // The argument is negative until k = 0.6, so smooth has to return 0 there to keep the
        // figure opaque. Fading begins at frame 31 and ends at frame 34.
        p.alpha = 1 - smooth((k - 0.6) / 0.4);
        hero(s, frameName("char_win_bigmap_in_%05d.png", n), p, nullptr, [&](art::Canvas& c) {
            drawSparkles(c, kHeroFootX, kHeroFootY - 20 - 20 * k, 20 * (1 - k) + 8, n * 0.5,
                         Rgba::hex(0xfff3a0), 1 - k * 0.7);
        });
    }
    out.sheet(s);
}

// Collects the wind-up, hold and lowering frames for each direction, then the fire. Throw and jump
// share their frame numbers, so each loop adds both.
ART_PAINTER(paintHeroSet2) {
    art::Sheet s("SpriteSheet/char_set2_spritesheet.plist");
    for (const char* w : kWords) {
        double yaw = yawFor(w);
        // Wind-ups 0-19, holds 20-29 (trembling; "_light" glows), lowering 60-73.
        for (int n = 0; n <= 19; ++n) {
            // Dividing by 19 makes frame 19 the complete wind-up, which the holds then continue.
            hero(s, frameName("Char_ready_throw_%s_%05d.png", w, n), throwReady(yaw, n / 19.0));
            hero(s, frameName("Char_ready_jump_%s_%05d.png", w, n), jumpReady(yaw, n / 19.0));
        }
        for (int n = 20; n <= 29; ++n) {
            // One cycle over the ten hold frames. At n = 20 its sine is 0, so the hold starts
            // exactly from the finished wind-up; the sideways shake runs at twice the speed, 0.6
            // px each way.
            double ph = 2 * M_PI * (n - 20) / 10;
            for (int light = 0; light <= 1; ++light) {
                const char* tp =
                    light ? "Char_ready_throw_%s_%05d_light.png" : "Char_ready_throw_%s_%05d.png";
                const char* jp = light ? "Char_ready_jump_%s_%05d_light.png" : "Char_ready_jump_%s_%05d.png";
                Pose t = throwReady(yaw, 1);
                t.dx = std::sin(ph * 2) * 0.6;
                t.raiseR = 0.85 + 0.03 * std::sin(ph);
                // The plain and the "_light" frame of one number differ in glow alone, so they can
                // be swapped without the figure moving. The glow pulses between about 0.4 and 1.
                t.glow = light ? 0.7 + 0.3 * std::sin(ph) : 0;
                Pose j = jumpReady(yaw, 1);
                j.dx = std::sin(ph * 2) * 0.6;
                j.squash = 0.8 + 0.015 * std::sin(ph);
                j.glow = light ? 0.7 + 0.3 * std::sin(ph) : 0;
                hero(s, frameName(tp, w, n), t);
                hero(s, frameName(jp, w, n), j);
            }
        }
        for (int n = 60; n <= 73; ++n) {
            // Plays the wind-up backwards in 14 frames: k is 1 at n = 60, the pose of frame 19,
            // and 0 at n = 73.
            double k = 1 - (n - 60) / 13.0;
            hero(s, frameName("Char_ready_throw_%s_%05d.png", w, n), throwReady(yaw, k));
            hero(s, frameName("Char_ready_jump_%s_%05d.png", w, n), jumpReady(yaw, k));
        }
    }
    // Fire on the powered ball: a flickering flame on a small canvas.
    for (int n = 0; n <= 9; ++n) {
        addFrame(s, frameName("fire_%05d.png", n), 48, 48, [&](art::Canvas& c) {
            cairo_t* cr = c.cr();
            double t = n / 10.0 * 2 * M_PI;
            // Layers go from the large outer flame to the small bright core, each painted over the
            // one before: widths scale by 1, 0.7 and 0.4 and the tips start 5 px lower each time.
            // Adding `layer` to the sine keeps them from swaying in step.
            for (int layer = 0; layer < 3; ++layer) {
                double sc = 1 - layer * 0.3;
                double sway = std::sin(t + layer) * 2.5;
                double top = 6 + layer * 5 + std::sin(t * 2 + layer) * 2;
                // The outline runs from the left base up to the tip, down to the right base and
                // back through a rounded bottom. Only the tip and its control points sway, so the
                // base stays in place.
                cairo_move_to(cr, 24 - 11 * sc, 34);
                cairo_curve_to(cr, 24 - 13 * sc, 24, 24 + sway - 4, top + 8, 24 + sway, top);
                cairo_curve_to(cr, 24 + sway + 4, top + 8, 24 + 13 * sc, 24, 24 + 11 * sc, 34);
                cairo_curve_to(cr, 24 + 8 * sc, 42, 24 - 8 * sc, 42, 24 - 11 * sc, 34);
                cairo_close_path(cr);
                const uint32_t cols[3] = {0xf0552a, 0xffa12e, 0xfff0a0};
                Rgba col = Rgba::hex(cols[layer], 0.9);
                cairo_set_source_rgba(cr, col.r, col.g, col.b, col.a);
                cairo_fill(cr);
            }
            for (int k = 0; k < 3; ++k) {
                // Sparks climb 4 px per frame from y = 30 and wrap after 28 px, which keeps them
                // on the canvas; k * 9 spreads the three in height.
                double ey = 30 - std::fmod(n * 4 + k * 9, 28.0);
                c.fillEllipse(24 + std::sin(n + k * 2.0) * 8, ey, 1.3, 1.3, Rgba::hex(0xffd060, 0.8));
            }
        });
    }
    out.sheet(s);
}

// The follower: a small friend with floppy ears and the hero's red scarf.
// Its body sprite is 8 points above its feet: on an 80 px canvas the feet are
// 16 px below the middle.
ART_PAINTER(paintFollower) {
    art::Sheet s("SpriteSheet/follower_set1_spritesheet.plist");
    const Build b = followerBuild();
    const double fx = 40, fy = 56;
    // Counterpart of hero() for the smaller canvas, with only an overlay on top. It captures the
    // sheet and the build by reference, so it is usable only within this painter.
    auto put = [&](const std::string& name, const Pose& p,
                   const std::function<void(art::Canvas&)>& over = nullptr) {
        addFrame(s, name, 80, 80, [&](art::Canvas& c) {
            drawFigure(c, fx, fy, b, p);
            if (over) over(c);
        });
    };
    for (const char* w : kWords) {
        double yaw = yawFor(w);
        for (int n = 0; n <= 20; ++n) {
            Pose p;
            p.yaw = yaw;
            p.phase = 2 * M_PI * n / 21;
            p.stride = 1;
            p.armSwing = 0.8;
            p.bob = std::fabs(std::sin(p.phase)) * 3;  // a bouncy trot
            p.blush = true;
            put(frameName("follower_%s_%05d.png", w, n), p);
        }
    }
    for (int n = 0; n <= 20; ++n) {
        Pose p;
        // 21 frames over a full sine, so the loop closes. Bob, tilt and gaze share that sine,
        // which makes the eyes follow the head.
        double t = n / 21.0;
        p.bob = std::sin(t * 2 * M_PI) * 0.8;
        p.headTilt = std::sin(t * 2 * M_PI) * 0.12;
        p.eyes = (n == 8 || n == 9) ? Eyes::Closed : Eyes::Open;
        p.lookX = std::sin(t * 2 * M_PI) * 0.8;
        p.blush = true;
        put(frameName("follower_steady_%05d.png", n), p);
    }
    for (int n = 0; n <= 10; ++n) {
        Pose p;
        double t = n / 11.0;
        // One hop per loop. Dividing by 11 leaves out the landing, which would equal frame 0; that
        // frame is the only one with hop below 0.2 and so the only squashed one.
        double hop = std::fabs(std::sin(t * M_PI));
        p.lift = hop * 9;
        p.squash = hop < 0.2 ? 0.9 : 1.04;
        p.raiseL = p.raiseR = 0.8;
        p.armOut = 1;
        p.eyes = Eyes::Happy;
        p.mouth = Mouth::Grin;
        p.blush = true;
        put(frameName("follower_win_%05d.png", n), p,
            [&](art::Canvas& c) { drawSparkles(c, fx, fy - 30, 18, n * 0.57, Rgba::hex(0xffe066), 0.8); });
    }
    out.sheet(s);
}
