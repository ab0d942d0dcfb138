// The four enemy kinds.
//
// Ground kinds (normal 1, fast 2, blink 4) use five sheets each:
//   set1 walking (plain and angry words), set2 standing (stop_ plain and
//   angry), set3 idle, suspicious, lost sight, stunned, caught-the-hero and
//   hit-by-a-fly, set4 discovering the ball, set5 discovering the hero.
// The fly kind (3) has fewer, smaller frames and fits in one sheet.
#include "chars/figure.h"
#include "common/output.h"

#include <cmath>

using namespace chars;

namespace {

// Body sprite is 13 points above the enemy's feet: on a 136 x 152 canvas the
// feet are 26 px below the middle, leaving room above for "!" and "?".
constexpr int kW = 136, kH = 152;
// The point between the feet, given to drawFigure and drawBug as their origin: half the width, and
// 76 + 26 down. Moving it shifts the enemy against its body sprite.
constexpr double kFootX = 68, kFootY = 102;

struct Kind {
    // Goes into the sheet and frame names as enemy1_, enemy2_ and so on, and also decides which
    // kind gets the hitEnemy3 frames.
    int id;
    Build b;
    bool streaks = false;  // fast kind: speed lines when walking
    bool flicker = false;  // blink kind: ghost copies now and then
};

// Stocky: a big head and a broad body on short legs. paintGround uses the same code for each
// ground kind, so the differences between them come from these values and the two flags.
Kind normalKind() {
    Kind k{1, {}};
    Build& b = k.b;
    b.headR = 17;
    b.headSquash = 0.92;
    b.bodyW = 30;
    b.bodyH = 22;
    b.legLen = 6;
    b.footR = 5.8;
    b.armLen = 12;
    b.handR = 4.4;
    b.skin = Rgba::hex(0xb495de);
    b.hair = Rgba::hex(0x7b5bb0);
    b.outfit = Rgba::hex(0xc4513f);
    b.accent = Rgba::hex(0x5b3a2a);
    b.feature = Feature::Horns;
    return k;
}

// Slim, with the longest legs of the three. streaks also adds to the lean when it walks sideways.
Kind fastKind() {
    Kind k{2, {}};
    Build& b = k.b;
    b.headR = 14;
    b.headSquash = 1.0;
    b.bodyW = 17;
    b.bodyH = 22;
    b.legLen = 11;
    b.footR = 4.2;
    b.armLen = 13;
    b.handR = 3.4;
    b.skin = Rgba::hex(0x86d1a8);
    b.hair = Rgba::hex(0x3f8f6c);
    b.outfit = Rgba::hex(0x2f6f95);
    b.accent = Rgba::hex(0x23283a);
    b.feature = Feature::PointyEars;
    k.streaks = true;
    return k;
}

// flicker turns on the ghost copies in put and also leaves out the frames for losing sight of the
// hero.
Kind blinkKind() {
    Kind k{4, {}};
    Build& b = k.b;
    b.headR = 16;
    b.headSquash = 0.95;
    b.bodyW = 26;
    b.bodyH = 24;
    b.legLen = 5;
    b.footR = 4.2;
    b.armLen = 11;
    b.handR = 3.8;
    b.skin = Rgba::hex(0xa6dcf5);
    b.hair = Rgba::hex(0x5f9ccc);
    b.outfit = Rgba::hex(0x4b4fae);
    b.accent = Rgba::hex(0x7d4fc4);
    b.feature = Feature::WizardHat;
    b.robe = true;
    k.flicker = true;
    return k;
}

// Estimates the y just above the head so that marks and stars fit each build. For the normal kind
// it is 102 - (6 + 19.8 + 26.9) - 4, about 45. It knows nothing of lift or bob, so callers correct
// for those.
double headTop(const Build& b) {
    return kFootY - (b.legLen + b.bodyH * 0.9 + b.headR * b.headSquash * 1.72) - 4;
}

using Paint = std::function<void(art::Canvas&)>;

// One frame of a ground enemy; `ghost` > 0 draws the blink kind's flicker.
void put(art::Sheet& s, const Kind& k, const std::string& name, const Pose& p, const Paint& over = nullptr,
         double ghost = 0, const Paint& under = nullptr) {
    addFrame(s, name, kW, kH, [&](art::Canvas& c) {
        // Under goes first and over last, so one lies behind the figure and its ghosts and the
        // other in front.
        if (under) under(c);
        if (ghost > 0) {
            Pose g = p;
            // At full ghost two copies of alpha 0.3 stand 9 px to either side, and the middle
            // figure, drawn last so it stays on top, drops to 0.55 of its own alpha.
            g.alpha = 0.3 * ghost;
            // Leaves the ghosts without shadows, so the ground doesn't get three overlapping ones.
            g.shadow = false;
            g.dx = p.dx - 9 * ghost;
            drawFigure(c, kFootX, kFootY, k.b, g);
            g.dx = p.dx + 9 * ghost;
            drawFigure(c, kFootX, kFootY, k.b, g);
            Pose m = p;
            m.alpha = p.alpha * (1 - 0.45 * ghost);
            // Takes the larger value so that the flicker can't weaken a hit flash that is already
            // stronger.
            m.flash = std::max(p.flash, 0.35 * ghost);
            drawFigure(c, kFootX, kFootY, k.b, m);
        } else {
            drawFigure(c, kFootX, kFootY, k.b, p);
        }
        if (over) over(c);
    });
}

const Rgba kRed = Rgba::hex(0xe23b2e), kYellow = Rgba::hex(0xf2b619), kBlue = Rgba::hex(0x3f7fd8);

// The cartoon anger vein: four short arcs bulging out from a common middle.
void drawAngerMark(art::Canvas& c, double x, double y, double s, double alpha) {
    // Callers fade the mark with 1 - t, which is 0 on their last frame, so there is nothing to
    // draw then.
    if (alpha <= 0) return;
    cairo_t* cr = c.cr();
    for (int q = 0; q < 4; ++q) {
        double a = q * M_PI / 2 + M_PI / 4;
        double cx = x + std::cos(a) * s * 0.95, cy = y + std::sin(a) * s * 0.95;
        cairo_new_path(cr);
        // Each arc is centred out on a diagonal and spans 0.9 radians either side of the direction
        // back to the middle, so the bulges face inwards.
        cairo_arc(cr, cx, cy, s * 0.55, a + M_PI - 0.9, a + M_PI + 0.9);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha * 0.8);
        cairo_set_line_width(cr, 4.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Keeps the path for the second stroke. The 2.2 px red over 4.2 px white leaves a white
        // rim of 1 px on each side.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 0.88, 0.15, 0.12, alpha);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
}

// Builds the five sheets of one kind in turn. Frame names and counts are what the player of these
// sheets looks up, so changing a loop bound adds or removes named frames.
void paintGround(art::Output& out, const Kind& k) {
    const Build& b = k.b;
    const double top = headTop(b);
    const std::string pre = "enemy" + std::to_string(k.id) + "_";
    auto P = [&](const std::string& rest) { return (pre + rest); };
    const bool blink = k.flicker;

    // --- set1: walking ---------------------------------------------------
    {
        art::Sheet s("SpriteSheet/enemy" + std::to_string(k.id) + "_set1_spritesheet.plist");
        // The plain and the angry walk share this code; a picks the word list and serves as the
        // switch for the stronger pose values.
        for (int a = 0; a < 2; ++a) {
            for (int d = 0; d < 5; ++d) {
                const char* w = a ? kAngryWords[d] : kWords[d];
                double yaw = yawFor(w);
                // Frame 1 has phase 0 and frame 20 is a twentieth short of a full turn, so 20
                // leads back into 1. Frame 0 falls on the same phase as frame 20.
                for (int n = 0; n <= 20; ++n) {
                    Pose p;
                    p.yaw = yaw;
                    // The game plays frames 1-20 in a loop (0 only warms the cache).
                    p.phase = 2 * M_PI * (n - 1) / 20;
                    p.stride = a ? 1.0 : 0.8;
                    p.armSwing = a ? 1.0 : 0.7;
                    // The absolute sine gives two bounces per cycle, one for each step.
                    p.bob = std::fabs(std::sin(p.phase)) * (a ? 3.0 : 2.0);
                    // The sine of the yaw is 0 when facing straight towards or away from the
                    // viewer, so the enemy leans only as far as it is turned sideways.
                    p.lean = std::sin(yaw) * (a ? 0.2 : 0.06) + (k.streaks ? std::sin(yaw) * 0.1 : 0);
                    p.angry = a;
                    p.eyes = a ? Eyes::Glare : Eyes::Open;
                    p.mouth = a ? Mouth::Teeth : Mouth::Flat;
                    if (a) p.raiseL = p.raiseR = 0.15;
                    // A full flicker on frames 3, 10 and 17, each followed by a weaker one at 0.4,
                    // so the ghosts draw in instead of vanishing at once.
                    double ghost = blink && (n % 7 == 3) ? 1.0 : (blink && (n % 7 == 4) ? 0.4 : 0.0);
                    put(
                        s, k, pre + w + "_" + frameName("%05d.png", n), p,
                        [&](art::Canvas& c) {
                            // Sideways views get longer, stronger streaks. The test after it
                            // covers facing straight towards or away, where they are shorter and
                            // fainter.
                            if (k.streaks && yaw > 0.1 && yaw < 3.0)
                                drawStreaks(c, kFootX, kFootY - 26, yaw, a ? 18 : 12, 0.55,
                                            Rgba::hex(0xffffff));
                            if (k.streaks && (yaw < 0.1 || yaw > 3.0))
                                drawStreaks(c, kFootX, kFootY - 26, yaw, a ? 12 : 8, 0.45,
                                            Rgba::hex(0xffffff));
                            if (a) drawAngerMark(c, kFootX + 16, top + 6, 7, 0.7 + 0.3 * std::sin(n * 0.6));
                        },
                        ghost);
                }
            }
        }
        out.sheet(s);
    }

    // --- set2: standing while chasing (stop_ plain and angry) --------------
    {
        art::Sheet s("SpriteSheet/enemy" + std::to_string(k.id) + "_set2_spritesheet.plist");
        for (int a = 0; a < 2; ++a) {
            for (int d = 0; d < 5; ++d) {
                const char* w = a ? kAngryWords[d] : kWords[d];
                double yaw = yawFor(w);
                for (int n = 0; n <= 19; ++n) {
                    // Twentieths, so that frame 20 would equal frame 0 and the sines below, with
                    // whole turns per pass, loop without a jump.
                    double t = n / 20.0;
                    Pose p;
                    p.yaw = yaw;
                    p.angry = a;
                    if (a) {
                        // Stamping and shaking a fist.
                        p.eyes = Eyes::Glare;
                        p.mouth = Mouth::Teeth;
                        // The fist shakes twice per pass, between 0.3 and 0.8, in time with the
                        // stamping feet.
                        p.raiseR = 0.55 + 0.25 * std::sin(t * 4 * M_PI);
                        p.armOut = 0.5;
                        p.stride = 0.35;
                        p.phase = t * 4 * M_PI;
                        p.bob = std::fabs(std::sin(t * 4 * M_PI)) * 2;
                    } else {
                        // Scanning where the ball went.
                        p.headTurn = std::sin(t * 2 * M_PI) * 0.5;
                        // The eyes sweep with the head, one look to each side per pass.
                        p.lookX = std::sin(t * 2 * M_PI);
                        p.bob = std::sin(t * 4 * M_PI) * 0.7;
                        p.eyes = Eyes::Open;
                        p.mouth = Mouth::Flat;
                    }
                    double ghost = blink && n == 9 ? 0.8 : 0;
                    put(
                        s, k, pre + "stop_" + w + "_" + frameName("%05d.png", n), p,
                        [&](art::Canvas& c) {
                            if (a)
                                drawAngerMark(c, kFootX + 16, top + 6, 7, 0.6 + 0.4 * std::sin(t * 4 * M_PI));
                        },
                        ghost);
                }
            }
        }
        out.sheet(s);
    }

    // --- set3: idle, suspicious, lost sight, stunned, catch ----------------
    {
        art::Sheet s("SpriteSheet/enemy" + std::to_string(k.id) + "_set3_spritesheet.plist");
        // Idle: 0-13 a stretch and a look around, 14-18 a breathing loop.
        for (int n = 0; n <= 18; ++n) {
            Pose p;
            if (n <= 13) {
                double t = n / 14.0;
                // Half a sine: the stretch peaks at frame 7 and is nearly over by 13, ready for
                // the breathing loop.
                double st = std::sin(t * M_PI);
                p.raiseL = p.raiseR = 0.8 * smooth(st * 1.4);
                p.armOut = 0.9;
                p.squash = 1 + 0.05 * st;
                // st is above 0.6 on frames 3 to 11, so the eyes are shut and the mouth open
                // through the middle of the stretch.
                p.eyes = st > 0.6 ? Eyes::Closed : Eyes::Open;
                p.mouth = st > 0.6 ? Mouth::O : Mouth::Flat;
            } else {
                // Five frames make one full turn, so 18 runs on into 14.
                double t = (n - 14) / 5.0;
                p.bob = std::sin(t * 2 * M_PI) * 1.0;
                p.squash = 1 + std::sin(t * 2 * M_PI) * 0.015;
                p.lookX = n == 16 ? 0.6 : 0;
                p.mouth = Mouth::Flat;
            }
            double ghost = blink && (n == 6 || n == 16) ? 0.9 : 0;
            put(s, k, P(frameName("steady_%05d.png", n)), p, nullptr, ghost);
        }
        // Suspicious: a "?" grows, the head tilts, looks left and right.
        for (int n = 0; n <= 24; ++n) {
            double t = n / 24.0;
            Pose p;
            p.headTilt = 0.25 * std::sin(std::min(1.0, t * 3) * M_PI / 2);
            // Starts from 0 at t 0.3, so the head doesn't snap round when the turning begins, then
            // swings one way, the other and part of the way back.
            p.headTurn = t > 0.3 ? std::sin((t - 0.3) * 3 * M_PI) * 0.6 : 0;
            p.lookX = p.headTurn * 1.5;
            // The hand goes up in the first quarter. From t 0.85 the factor falls from 1 to 0, so
            // it is down again on the last frame.
            p.raiseR = 0.8 * smooth(t * 4) * (t < 0.85 ? 1 : (1 - t) / 0.15);
            p.armOut = 0.3;
            p.eyes = Eyes::Squint;
            p.mouth = Mouth::Wavy;
            put(s, k, P(frameName("suspicious_%05d.png", n)), p, [&](art::Canvas& c) {
                double sz = 20 * smooth(t * 5);
                drawMark(c, "?", kFootX + 4, top - 4 - 2 * std::sin(t * 6 * M_PI), sz, 1, kYellow);
            });
        }
        // Lost sight: a shrug under a fading "?" (ball) or a huff (hero).
        for (int which = 0; which < 2; ++which) {
            if (which == 1 && blink) continue;  // the blink kind just vanishes from the chase
            for (int n = 0; n <= 17; ++n) {
                // e is 0 at both ends, so the shrug grows out of the standing pose and settles
                // back into it.
                double t = n / 17.0, e = std::sin(t * M_PI);
                Pose p;
                p.raiseL = p.raiseR = 0.45 * e;
                p.armOut = 1;
                p.headTilt = (which ? -0.2 : 0.2) * e;
                p.eyes = which ? Eyes::Angry : Eyes::Sad;
                p.mouth = which ? Mouth::Frown : Mouth::Wavy;
                p.angry = which && t < 0.5;
                p.bob = which ? -1.5 * e : 1.5 * e;
                put(s, k, P(frameName(which ? "outofsight_actor_%05d.png" : "outofsight_ball_%05d.png", n)),
                    p, [&](art::Canvas& c) {
                        if (which) {
                            drawAngerMark(c, kFootX + 16, top + 6, 7, 1 - t);
                            // A puff of breath.
                            c.fillEllipse(kFootX - 20 - t * 8, top + 26, 4 + t * 5, 3 + t * 3,
                                          Rgba::hex(0xffffff, 0.7 * (1 - t)));
                        } else {
                            // The mark stays full until t 0.6, about frame 10, and is gone at
                            // frame 17. The argument is negative before that, so this counts on
                            // smooth staying at 0 there.
                            drawMark(c, "?", kFootX, top - 4, 18, 1 - smooth((t - 0.6) / 0.4), kBlue);
                        }
                    });
            }
        }
        // Hit by a ball: knocked (0-17), dazed loop (18-26, played three times).
        for (int n = 0; n <= 26; ++n) {
            Pose p;
            double dz = 0;
            if (n <= 17) {
                double k2 = n / 17.0;
                // Tips back to -0.4 by the middle of the knock, then eases to -0.2, which is where
                // the dazed loop starts on frame 18.
                p.lean =
                    -0.4 * std::sin(std::min(1.0, k2 * 2) * M_PI / 2) * (1 - 0.5 * smooth((k2 - 0.5) * 2));
                // Squeezed to 0.85 at a sixth of the way, near frame 3, and back to full height by
                // a third.
                p.squash = 1 - 0.15 * std::sin(std::min(1.0, k2 * 3) * M_PI);
                p.flash = n < 3 ? 0.55 : 0;
                p.eyes = n < 8 ? Eyes::Wide : Eyes::Dizzy;
                p.mouth = Mouth::O;
                p.raiseL = p.raiseR = 0.55 * std::sin(k2 * M_PI);
                p.armOut = 1;
            } else {
                // Nine frames make one turn. Sway, tilt and stars all use this angle, so the loop
                // joins up however often it is repeated.
                dz = (n - 18) / 9.0;
                p.lean = -0.2 + std::sin(dz * 2 * M_PI) * 0.12;
                p.headTilt = std::sin(dz * 2 * M_PI) * 0.25;
                p.eyes = Eyes::Dizzy;
                p.mouth = Mouth::Wavy;
            }
            put(s, k, P(frameName("hitBall_%05d.png", n)), p, [&](art::Canvas& c) {
                if (n <= 4) drawImpact(c, kFootX + 10, top + 16, 9 + n * 2.5, 1 - n / 5.0);
                // The stars fade in from 0.1 on frame 8 to 1 on frame 17, matching the full
                // strength used in the loop.
                if (n >= 8 && n <= 17) drawDizzyStars(c, kFootX, top - 2, 16, n * 0.7, (n - 7) / 10.0);
                if (n >= 18) drawDizzyStars(c, kFootX, top - 2, 16, dz * 2 * M_PI, 1);
            });
        }
        // Caught the hero: a pounce (0-13), then a gloating laugh (14-24, looped).
        for (int n = 0; n <= 24; ++n) {
            Pose p;
            p.angry = true;
            if (n <= 13) {
                double t = n / 13.0;
                // The hop ends at t 0.625, about frame 8; the cap holds the sine at 0 afterwards,
                // so the enemy stays on the ground.
                double hop = std::sin(std::min(1.0, t * 1.6) * M_PI);
                p.lift = hop * 14;
                p.raiseL = p.raiseR = 0.9 * smooth(t * 2);
                p.armOut = 0.2;
                // Flattens to 0.9 after landing and stretches back to 1 by frame 13, so the laugh
                // begins at normal height.
                p.squash = t > 0.7 ? 0.9 + 0.1 * (t - 0.7) / 0.3 : 1.0;
                p.eyes = Eyes::Wide;
                p.mouth = Mouth::Open;
            } else {
                double t = (n - 14) / 11.0;
                p.bob = std::fabs(std::sin(t * 2 * M_PI)) * 2.5;
                p.raiseL = 0.3 + 0.1 * std::sin(t * 4 * M_PI);
                p.raiseR = 0.85;
                p.armOut = 0.7;
                p.eyes = Eyes::Happy;
                p.mouth = Mouth::Grin;
                p.headTilt = std::sin(t * 2 * M_PI) * 0.12;
            }
            put(s, k, P(frameName("hitChar_%05d.png", n)), p, [&](art::Canvas& c) {
                if (n >= 14) {
                    double t = (n - 14) / 11.0;
                    // The two marks move in opposite directions, one rising as the other sinks.
                    drawMark(c, "!", kFootX - 14, top - 2 - 2 * std::sin(t * 4 * M_PI), 18, 1, kRed);
                    drawMark(c, "!", kFootX + 8, top - 6 + 2 * std::sin(t * 4 * M_PI), 18, 1, kRed);
                }
            });
        }
        // Only this kind gets frames for being hit by the flying one, so code that plays them must
        // not ask the other kinds for them.
        if (k.id == 4) {
            // Hit by a flying enemy: stung, a zap of flicker, wobbly recovery.
            for (int n = 0; n <= 18; ++n) {
                double t = n / 18.0;
                Pose p;
                p.lift = n < 6 ? std::sin(n / 6.0 * M_PI) * 10 : 0;
                // Flashes fall on frames 0, 3, 6 and 9 and ghosts on 1, 4, 7 and 10, so each flash
                // is followed at once by a flicker.
                p.flash = (n % 3 == 0 && n < 10) ? 0.6 : 0;
                p.raiseL = p.raiseR = n < 8 ? 0.9 : 0.3 * (1 - t);
                p.armOut = 1;
                p.eyes = n < 8 ? Eyes::Wide : Eyes::Dizzy;
                p.mouth = n < 8 ? Mouth::O : Mouth::Wavy;
                p.lean = n >= 8 ? std::sin(t * 5 * M_PI) * 0.15 : 0;
                double ghost = (n % 3 == 1 && n < 12) ? 0.9 : 0;
                put(
                    s, k, P(frameName("hitEnemy3_%05d.png", n)), p,
                    [&](art::Canvas& c) {
                        if (n < 8) drawImpact(c, kFootX + 12, top + 20, 8 + n, 1 - n / 8.0);
                        if (n >= 8) drawDizzyStars(c, kFootX, top - 2, 15, t * 6, 1 - t * 0.5);
                    },
                    ghost);
            }
        }
        out.sheet(s);
    }

    // --- set4 / set5: discovering the ball / the hero ----------------------
    for (int which = 0; which < 2; ++which) {
        art::Sheet s("SpriteSheet/enemy" + std::to_string(k.id) + (which ? "_set5" : "_set4") +
                     "_spritesheet.plist");
        for (const char* w : kWords) {
            double yaw = yawFor(w);
            for (int n = 0; n <= 19; ++n) {
                double t = n / 19.0;
                Pose p;
                p.yaw = yaw;
                // The jump takes the first 0.4 of the time, up to about frame 7, with its top at t
                // 0.2. Frames 8 to 10 are then squashed by the landing.
                double jump = std::sin(std::min(1.0, t * 2.5) * M_PI);
                p.lift = jump * (which ? 12 : 8);
                p.squash = t > 0.4 && t < 0.55 ? 0.9 : 1.0;
                p.eyes = Eyes::Wide;
                p.mouth = which ? Mouth::Teeth : Mouth::O;
                p.angry = which && t > 0.4;
                // Comes after the wide eyes set above and replaces them once the enemy has landed
                // and turned angry.
                if (p.angry) p.eyes = Eyes::Glare;
                p.raiseL = p.raiseR = 0.7 * jump;
                p.armOut = 1;
                // Begins after the jump is over, so the right arm can take its new pose without
                // cutting the upward throw short.
                if (t > 0.45) {
                    // Points at what it saw, jabbing the arm.
                    double jab = std::sin((t - 0.45) * 5 * M_PI);
                    p.raiseR = 0.5 + 0.08 * jab;
                    p.armOut = 0;
                    p.lean = std::sin(yaw) * (0.12 + 0.04 * jab);
                    p.bob = 1.2 * std::fabs(jab);
                }
                double ghost = blink && (n == 2 || n == 12) ? 0.9 : 0;
                const char* pat = which ? "discover_actor_%s_%05d.png" : "discover_ball_%s_%05d.png";
                put(
                    s, k, pre + frameName(pat, w, n), p,
                    [&](art::Canvas& c) {
                        double pop = smooth(t * 4);
                        // Grows to full size in the first quarter, swells past it on the way by up
                        // to a fifth, then pulses by 8 percent. Scaling the pulse by pop keeps it
                        // from showing before the mark does.
                        double sz = (which ? 24 : 20) * (pop + 0.2 * std::sin(std::min(1.0, t * 4) * M_PI) +
                                                         0.08 * std::sin(t * 6 * M_PI) * pop);
                        // Taking off the lift keeps the mark above the head during the jump, since
                        // top is worked out for a standing enemy.
                        drawMark(c, which ? "!!" : "!", kFootX, top - 2 - p.lift, sz, 1,
                                 which ? kRed : kYellow);
                    },
                    ghost);
            }
        }
        out.sheet(s);
    }
}

}  // namespace

// The three ground kinds are separate painters over the same code, so a change in paintGround
// reaches the sheets of each.
ART_PAINTER(paintEnemyNormal) { paintGround(out, normalKind()); }
ART_PAINTER(paintEnemyFast) { paintGround(out, fastKind()); }
ART_PAINTER(paintEnemyBlink) { paintGround(out, blinkKind()); }

// The flying enemy: a bee hovering over its shadow. Its body sprite has the
// same place as the other enemies', so it shares their canvas.
ART_PAINTER(paintEnemyFly) {
    art::Sheet s("SpriteSheet/enemy3_set1_spritesheet.plist");
    // The bee has no Build for headTop to measure, so the top is fixed at 70 px above the feet, y
    // 32.
    const double top = kFootY - 70;
    // Does for the bee what put does for the ground kinds, without ghosts or a layer underneath.
    auto bee = [&](const std::string& name, const BugPose& p, const Paint& over = nullptr) {
        addFrame(s, name, kW, kH, [&](art::Canvas& c) {
            drawBug(c, kFootX, kFootY, p);
            if (over) over(c);
        });
    };
    for (int a = 0; a < 2; ++a)
        for (int d = 0; d < 5; ++d) {
            const char* w = a ? kAngryWords[d] : kWords[d];
            // Eleven frames divided by 11, so frame 11 would equal frame 0 and the flight loops
            // with whole wing beats.
            for (int n = 0; n <= 10; ++n) {
                BugPose p;
                p.yaw = yawFor(w);
                p.flap = 2 * M_PI * n / 11 * 3;  // three beats a pass
                p.bob = std::sin(2 * M_PI * n / 11) * 2.5;
                p.lean = std::sin(p.yaw) * (a ? 0.25 : 0.1);
                p.angry = a;
                p.eyes = a ? Eyes::Glare : Eyes::Open;
                p.mouth = a ? Mouth::Teeth : Mouth::Flat;
                bee(std::string("enemy3_") + w + "_" + frameName("%05d.png", n), p, [&](art::Canvas& c) {
                    if (a) drawAngerMark(c, kFootX + 16, top - 2, 6, 0.8);
                    // Buzz lines.
                    double ph = n / 11.0 * 2 * M_PI;
                    for (int j = 0; j < 2; ++j) {
                        // The lines tremble at ph * 3, the same rate as the three wing beats, and
                        // j puts the two sides out of step.
                        double bx = kFootX + (j ? 22 : -22), by = kFootY - 46 + std::sin(ph * 3 + j) * 2;
                        c.line(bx - 3, by, bx + 3, by - 2, Rgba::hex(0x555555, 0.5), 1.2);
                    }
                });
            }
        }
    for (int n = 0; n <= 10; ++n) {
        BugPose p;
        p.flap = 2 * M_PI * n / 11 * 2;
        p.bob = std::sin(2 * M_PI * n / 11) * 3;
        p.eyes = n == 5 ? Eyes::Closed : Eyes::Open;
        p.mouth = Mouth::Smile;
        bee(frameName("enemy3_steady_%05d.png", n), p);
    }
    for (int n = 0; n <= 21; ++n) {
        double t = n / 21.0;
        BugPose p;
        p.flap = n * 1.7;
        p.yaw = std::sin(t * 2 * M_PI) * 0.6;
        p.lookX = std::sin(t * 2 * M_PI);
        p.bob = std::sin(t * 4 * M_PI) * 2;
        p.eyes = Eyes::Squint;
        p.mouth = Mouth::Wavy;
        bee(frameName("enemy3_suspicious_%05d.png", n), p,
            [&](art::Canvas& c) { drawMark(c, "?", kFootX + 4, top - 6, 20 * smooth(t * 5), 1, kYellow); });
    }
    for (int which = 0; which < 2; ++which)
        for (const char* w : kWords)
            for (int n = 0; n <= 11; ++n) {
                double t = n / 11.0;
                BugPose p;
                p.yaw = yawFor(w);
                p.flap = n * 2.4;
                // Darts up from 18 to 28 at a quarter of the time and is back at 18 from the
                // halfway point on.
                p.hover = 18 + std::sin(std::min(1.0, t * 2) * M_PI) * 10;
                p.raise = std::sin(std::min(1.0, t * 2) * M_PI);
                p.eyes = which && t > 0.4 ? Eyes::Glare : Eyes::Wide;
                p.angry = which && t > 0.4;
                p.mouth = which ? Mouth::Teeth : Mouth::O;
                const char* pat =
                    which ? "enemy3_discover_actor_%s_%05d.png" : "enemy3_discover_ball_%s_%05d.png";
                bee(frameName(pat, w, n), p, [&](art::Canvas& c) {
                    // Only the height gained above the usual 18 is taken off, so the mark rises
                    // with the bee.
                    drawMark(c, which ? "!!" : "!", kFootX, top - 6 - (p.hover - 18),
                             (which ? 24 : 20) * smooth(t * 3), 1, which ? kRed : kYellow);
                });
            }
    for (int which = 0; which < 2; ++which)
        for (int n = 0; n <= 17; ++n) {
            double t = n / 17.0;
            BugPose p;
            p.flap = n * 1.2;
            // Sinks from 18 to 13 and returns, with the droop following the same curve, so the
            // pose is level again at the end.
            p.hover = 18 - 5 * std::sin(t * M_PI);
            p.droop = 0.3 * std::sin(t * M_PI);
            p.eyes = which ? Eyes::Angry : Eyes::Sad;
            p.mouth = which ? Mouth::Frown : Mouth::Wavy;
            p.yaw = std::sin(t * 2 * M_PI) * 0.4;
            bee(frameName(which ? "enemy3_outofsight_actor_%05d.png" : "enemy3_outofsight_ball_%05d.png", n),
                p, [&](art::Canvas& c) {
                    if (which)
                        drawAngerMark(c, kFootX + 14, top, 7, 1 - t);
                    else
                        drawMark(c, "?", kFootX, top - 6, 18, 1 - smooth((t - 0.6) / 0.4), kBlue);
                });
        }
    // Hit by a ball: knocked down to the ground (0-6), dazed (7-12, looped).
    for (int n = 0; n <= 12; ++n) {
        BugPose p;
        if (n <= 6) {
            double k = n / 6.0;
            // Falls from 22 on frame 0 to 4 on frame 6. The dazed loop holds 4 with a droop of 1,
            // so the two parts meet.
            p.hover = 18 * (1 - smooth(k)) + 4;
            p.spin = -0.6 * std::sin(k * M_PI);
            p.flash = n < 2 ? 0.6 : 0;
            p.droop = k;
            p.eyes = Eyes::Wide;
            p.mouth = Mouth::O;
        } else {
            // Six frames make one full turn for wings, sway and stars, so frame 12 leads back into
            // 7.
            double k = (n - 7) / 6.0;
            p.hover = 4;
            p.droop = 1;
            p.flap = k * 2 * M_PI;
            p.lean = std::sin(k * 2 * M_PI) * 0.15;
            p.eyes = Eyes::Dizzy;
            p.mouth = Mouth::Wavy;
        }
        bee(frameName("enemy3_hitBall_%05d.png", n), p, [&](art::Canvas& c) {
            if (n <= 3) drawImpact(c, kFootX + 8, kFootY - 50, 8 + n * 2, 1 - n / 4.0);
            if (n >= 7) drawDizzyStars(c, kFootX, kFootY - 66, 16, (n - 7) / 6.0 * 2 * M_PI, 1);
        });
    }
    // Caught the hero: a dive (0-11) and a buzzing victory loop.
    for (int n = 0; n <= 23; ++n) {
        BugPose p;
        if (n <= 11) {
            double t = n / 11.0;
            // Climbs to about 28 by the halfway point, then the second term pulls it down; the
            // last frame ends at 18 + 14 - 26 = 6.
            p.hover = 18 + 14 * std::sin(t * M_PI * 0.5) - 26 * smooth((t - 0.5) * 2);
            // Keeps the bee from sinking below 4, the height at which it lies dazed, whatever the
            // two curves add up to.
            p.hover = std::max(4.0, p.hover);
            p.flap = n * 2.8;
            p.eyes = Eyes::Glare;
            p.angry = true;
            p.mouth = Mouth::Teeth;
            p.raise = t;
        } else {
            // Twelve frames to a pass, so height and spin come back to their starting values when
            // 23 returns to 12.
            double t = (n - 12) / 12.0;
            p.hover = 16 + std::sin(t * 4 * M_PI) * 4;
            p.flap = n * 2.0;
            p.spin = std::sin(t * 2 * M_PI) * 0.2;
            p.eyes = Eyes::Happy;
            p.mouth = Mouth::Grin;
        }
        bee(frameName("enemy3_hitChar_%05d.png", n), p, [&](art::Canvas& c) {
            if (n >= 12) drawMark(c, "!", kFootX + 14, top - 4, 18, 1, kRed);
        });
    }
    out.sheet(s);
}
