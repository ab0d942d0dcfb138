// Parametric drawing of the game's characters. Every animation frame is a
// Pose of one Build: the walk cycles, reactions and poses differ only in
// numbers, so frames of one animation line up and equal poses give
// byte-identical frames (which the sheet stores once).
#pragma once

#include "common/canvas.h"
#include "common/sheet.h"

#include <functional>
#include <string>
#include <vector>

namespace chars {

using art::Rgba;

enum class Eyes { Open, Closed, Wide, Angry, Dizzy, Sad, Happy, Squint, Glare };
enum class Mouth { Smile, Open, Flat, Frown, Grin, O, Teeth, Wavy };
enum class Feature { Hero, Follower, Horns, PointyEars, WizardHat };

/// What a character is made of (sizes in pixels, at the game's 2x scale).
struct Build {
    double headR = 16, headSquash = 0.95;
    double bodyW = 22, bodyH = 18, legLen = 6, footR = 4.5, armLen = 11, handR = 3.6;
    Rgba skin, outfit, accent, hair, eye = Rgba::hex(0x2a1c18);
    Feature feature = Feature::Hero;
    bool robe = false;  // a hem instead of legs
};

/// One frame of a character.
struct Pose {
    double yaw = 0;                 // 0 faces the viewer, +pi/2 right, pi away
    double phase = 0;               // walk cycle, radians
    double stride = 0;              // 0..1
    double bob = 0;                 // body raised above the legs (px)
    double armSwing = 0;            // 0..1, follows the walk cycle
    double raiseL = 0, raiseR = 0;  // 0 arm hanging .. 1 straight up
    double armOut = 0;              // raised arms go sideways (1) or forward (0)
    double armBack = 0;             // 1: raised arms go backward instead of forward (wind-up)
    double lean = 0;                // radians, about the feet
    double squash = 1;              // vertical scale of the figure
    double lift = 0;                // figure above its shadow (px)
    double dx = 0;                  // sideways shift (px)
    double headTilt = 0;            // radians
    double headTurn = 0;            // extra yaw of the head only
    Eyes eyes = Eyes::Open;
    double lookX = 0, lookY = 0;  // pupils, -1..1
    Mouth mouth = Mouth::Smile;
    double alpha = 1;
    double glow = 0;   // bright halo and lighter colours (the "_light" frames)
    double flash = 0;  // white tint, 0..1
    double sink = 0;   // 0..1 below a water line
    double scale = 1;
    double spin = 0;  // whole-figure rotation about its middle
    bool angry = false;
    bool blush = false;
    bool ballInHand = false;  // right hand holds a ball
    bool shadow = true;
};

/// Yaw for a direction word ("down", "down_right", "right", "up_right", "up").
double yawFor(const std::string& word);
extern const char* const kWords[5];
extern const char* const kAngryWords[5];

void drawFigure(art::Canvas& c, double footX, double footY, const Build& b, const Pose& p);
/// A lone hand of `b` at (x, y), `scale` times its figure's size, with its sleeve coming from (fromX, fromY).
void drawHand(art::Canvas& c, const Build& b, double x, double y, double scale, double fromX, double fromY);

/// Flying insect enemy; `flap` is the wing phase.
struct BugPose {
    double yaw = 0, flap = 0, hover = 18, bob = 0, dx = 0, lean = 0, spin = 0, scale = 1, alpha = 1,
           flash = 0;
    double raise = 0;  // front legs raised (surprise)
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Flat;
    double lookX = 0, lookY = 0;
    bool angry = false;
    double droop = 0;  // wings folded / falling 0..1
};
void drawBug(art::Canvas& c, double groundX, double groundY, const BugPose& p);

// Effects drawn over or under a figure.
void drawShadow(art::Canvas& c, double x, double y, double rx, double alpha);
void drawMark(art::Canvas& c, const std::string& mark, double x, double y, double size, double alpha,
              const Rgba& color);
void drawDizzyStars(art::Canvas& c, double x, double y, double r, double t, double alpha);
void drawSparkles(art::Canvas& c, double x, double y, double r, double t, const Rgba& color, double alpha);
void drawRipples(art::Canvas& c, double x, double y, double t, double alpha);
void drawStreaks(art::Canvas& c, double x, double y, double yaw, double len, double alpha, const Rgba& color);
void drawSweat(art::Canvas& c, double x, double y, double t, double alpha);
void drawBall(art::Canvas& c, double x, double y, double r, double glow);
void drawImpact(art::Canvas& c, double x, double y, double r, double alpha);

/// Adds one frame drawn by `paint` on a fresh w x h canvas.
void addFrame(art::Sheet& sheet, const std::string& name, int w, int h,
              const std::function<void(art::Canvas&)>& paint);
/// printf-style frame name with one number, e.g. name("Char_%s_%05d.png", "down", 3).
std::string frameName(const char* pattern, const std::string& word, int n);
std::string frameName(const char* pattern, int n);

double clamp01(double v);
double smooth(double v);  // smoothstep on 0..1
double lerp(double a, double b, double t);

}  // namespace chars
