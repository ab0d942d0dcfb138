// The main menu: the title and its animation, the menu buttons, the extras page, the about
// page and the logos shown at start.
#include "screens/scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace screens {
namespace {

// Title board geometry (pixels of menuTitle_front.png). The title animation is centred 2
// points below the image's top edge, so its canvas centre line sits 4 pixels under it.
constexpr int kFrontW = 760, kFrontH = 220;
constexpr double kBoardTop = 14;
constexpr int kTitleW = 360, kTitleH = 360;
// Works out at 180 + 4 + 14 = 198. Everything paintTitleFrame() places is measured from this row:
// the hero's centre, the resting hands, the ball's path and the clip. Moving kBoardTop therefore
// shifts the animation as well as the painted board.
constexpr double kTitleBoardTop = kTitleH / 2.0 + 4 + kBoardTop;

// Painted strictly from back to front: shadow, board, grain, shine, letters, ribbon. Later shapes
// cover the rough edges of earlier ones, so the order of the calls matters as much as their
// coordinates.
void paintTitleFront(art::Output& out) {
    Canvas c(kFrontW, kFrontH);
    cairo_t* cr = c.cr();
    // Wooden board, opaque so the hero can hide behind it.
    softShadow(c, kFrontW / 2.0, 150, 350, 60, 0.3);
    // The dark shape is the board's rim. The gradient face laid over it is smaller, which leaves 6
    // pixels of rim at the sides, 5 above and 7 below, so the lower edge looks a little thicker.
    c.fillRoundRect(40, kBoardTop, kFrontW - 80, 156, 44, Rgba::hex(0x6a3a1a));
    roundRectPath(cr, 46, kBoardTop + 5, kFrontW - 92, 144, 40);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, kBoardTop, 0, kBoardTop + 150);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.72, 0.36);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.5, 0.2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source. This call gives
    // up ours, which would otherwise leak.
    cairo_pattern_destroy(g);
    for (int i = 0; i < 4; ++i)
        c.line(70, kBoardTop + 36 + i * 30, kFrontW - 70, kBoardTop + 36 + i * 30, Rgba::hex(0xb8682a, 0.35),
               3);
    c.fillRoundRect(60, kBoardTop + 10, kFrontW - 120, 16, 8, Rgba{1, 1, 1, 0.25});
    // Chunky letters, each tilted a little for a playful bounce.
    const char* word = "WOBBET";
    // Radians, clockwise when positive because y grows downwards. There is one entry for each
    // letter, so a word of another length needs a new table, a new loop bound and a new start
    // position.
    const double tilt[] = {-0.08, 0.05, -0.04, 0.06, -0.05, 0.08};
    // Six letters spaced 92 apart span 5 * 92 = 460 between the first and last centres. Half of
    // that, 230, is taken from the middle at 380, so the centres run from 150 to 610.
    double x = kFrontW / 2.0 - 5 * 46;
    for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        // Moving the origin to the letter's centre before rotating makes it tilt about itself
        // rather than about the canvas corner. The save and restore around it keep the shifts and
        // tilts from adding up from letter to letter.
        cairo_translate(cr, x + i * 92, 84 + (i % 2 ? -4 : 4));
        cairo_rotate(cr, tilt[i]);
        std::string letter(1, word[i]);
        // The same letter in plain brown, 3 right and 6 down, is a drop shadow and has to come
        // before the cream one. The offset is applied inside the rotated space, so it leans with
        // the letter.
        caption(c, letter, 3, 6, 96, Rgba::hex(0x4a2410), Rgba::hex(0x4a2410), 9);
        caption(c, letter, 0, 0, 96, Rgba::hex(0xfff6e0), Rgba::hex(0x5a2a10), 8);
        cairo_restore(cr);
    }
    // Ribbon.
    auto ribbonEnd = [&](double x0, double dir) {
        // One swallow-tailed end, mirrored by dir: the outer corners lie 70 from x0 and the notch
        // between them 50, giving a cut 20 deep.
        cairo_move_to(cr, x0, 150);
        cairo_line_to(cr, x0 + dir * 70, 150);
        cairo_line_to(cr, x0 + dir * 50, 180);
        cairo_line_to(cr, x0 + dir * 70, 210);
        cairo_line_to(cr, x0, 210);
        cairo_close_path(cr);
        c.setColor(Rgba::hex(0xa8201a));
        cairo_fill(cr);
    };
    // The ends go first because the band drawn next covers their inner edges. With x0 at 150 and
    // the band starting at 130, 20 pixels overlap and no seam shows.
    ribbonEnd(150, -1);
    ribbonEnd(kFrontW - 150, 1);
    c.fillRoundRect(130, 138, kFrontW - 260, 66, 12, Rgba::hex(0x8a1a12));
    c.fillRoundRect(134, 140, kFrontW - 268, 60, 10, Rgba::hex(0xe23a2a));
    c.fillRoundRect(150, 144, kFrontW - 300, 12, 6, Rgba{1, 1, 1, 0.25});
    caption(c, "ADVENTURE", kFrontW / 2.0, 171, 44, Rgba::hex(0xffffff), Rgba::hex(0x7a1a10), 4);
    out.image("Images/MenuScene/menuTitle_front.png", c);
}

// Eases from 0 to 1 with no slope at either end, so a movement driven by it starts and stops
// softly. Input outside 0 to 1 is held at the ends; 0.25 gives 0.0625 * 2.5, about 0.156.
double smoothStep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// One frame of the hero peeking over the title board. Frames 1 to 14 are one idle bob
// (they loop), 15 to 33 a ball toss that ends in the pose of frame 1.
void paintTitleFrame(Canvas& c, int frame) {
    // These values are the whole pose. Either branch below fills in what it needs and leaves the
    // rest at zero, and the drawing code after them is shared by both kinds of frame.
    double bob = 0, tilt = 0, blink = 0, lookX = 0, lookY = 0, rise = 0;
    double ballY = 0, spin = 0, handLift = 0;
    bool ball = false;
    if (frame <= 14) {
        // Dividing by 14 rather than 13 keeps p below 1: frame 14 stands at 13/14, and the step
        // back to frame 1 is as large as the others. Reaching 1 would show the same bob twice in a
        // row.
        double p = (frame - 1) / 14.0;
        bob = -6 * std::sin(2 * M_PI * p);
        // The 0.6 radian phase puts the tilt slightly ahead of the bob, so the two do not peak
        // together and the hero does not move as one stiff piece.
        tilt = 0.07 * std::sin(2 * M_PI * p + 0.6);
        blink = frame == 10 ? 1.0 : (frame == 9 || frame == 11 ? 0.5 : 0);
        lookX = frame <= 7 ? 0.8 : -0.8;
    } else {
        int j = frame - 15;  // 0..18
        // Here p does reach 1, on frame 33. The sines are then back at zero, so rise and tilt
        // begin and end the toss at rest.
        double p = j / 18.0;
        rise = -14 * std::sin(M_PI * p);
        tilt = 0.15 * std::sin(2 * M_PI * p);
        // Height of the ball's centre at time q: 158 at both ends and 58 halfway. The curve is
        // symmetric, so q and 1 - q give the same height, which the hand code below relies on.
        auto ballAt = [](double q) { return kTitleBoardTop - 40 - 100 * std::sin(M_PI * q); };
        double h = std::sin(M_PI * p);
        ballY = ballAt(p);
        ball = true;
        spin = j * 0.6;
        lookY = -h;
        // The right hand carries the ball up and lets go, then reaches up again to catch it.
        double q = std::min(p, 1 - p);
        // The hand rests at 186 and carries the ball 28 below its centre. At q = 0 that is 158 +
        // 28 = 186, so it starts without a jump. On frame 17, q is 2/18, the ball is near 124 and
        // the hand near 152, a lift of about 34. After the release at 0.15 the lift eases from
        // about 45 back to zero by 0.35.
        double restY = kTitleBoardTop - 12, releaseY = ballAt(0.15) + 28;
        if (q < 0.15)
            handLift = restY - (ballAt(q) + 28);
        else if (q < 0.35)
            handLift = (restY - releaseY) * (1 - smoothStep((q - 0.15) / 0.2));
    }
    double cx = kTitleW / 2.0, cy = kTitleBoardTop - 80 + bob + rise;
    // The board hides everything below its edge: leave it out of the texture.
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // The clip ends at 198 + 6 = 204, a little inside the board so that no gap opens at its edge.
    // It stays in force until the restore, so the hero and both hands have to be drawn before
    // that.
    cairo_rectangle(cr, 0, 0, kTitleW, kTitleBoardTop + 6);
    cairo_clip(cr);
    drawHero(c, cx, cy, 64, blink, tilt, lookX, lookY);
    // Hands gripping the board's edge, sleeves reaching up from behind it.
    for (int side = -1; side <= 1; side += 2) {
        // The hands take just 0.3 of the bob, at most 1.8 pixels, so they seem to hold the board
        // while the body moves. The lift applies to the hand on the right of the picture, the side
        // the ball is on.
        double px = cx + side * 56, py = kTitleBoardTop - 12 + bob * 0.3 - (side > 0 ? handLift : 0);
        // The last argument keeps the sleeve's lower end at 218 or below, past the clip at 204.
        // Without it a hand raised to about 141 would put that end near 181, and the cut sleeve
        // would show above the board.
        chars::drawHeroHand(c, px, py, 13, px - side * 4, std::max(py + 40, kTitleBoardTop + 20));
    }
    cairo_restore(cr);
    if (ball) {
        drawBall(c, cx + 58, ballY, 20, Rgba::hex(0xe8402a), spin);
        int j = frame - 15;
        // Frames 22 to 26, centred on the top of the toss at frame 24. Three sparkles about a
        // third of a turn apart move from 34 to 54 pixels away from the ball and fade from full
        // strength to 0.4.
        if (j >= 7 && j <= 11) {
            for (int k = 0; k < 3; ++k) {
                double a = k * 2.1 + j * 0.4, d = 34 + (j - 7) * 5;
                starPath(cr, cx + 58 + std::cos(a) * d, ballY + std::sin(a) * d, 9, 4, a);
                c.setColor(Rgba::hex(0xfff4a0, 1.0 - (j - 7) * 0.15));
                cairo_fill(cr);
            }
        }
    }
}

// The play button's word is the sheet's only one: each caption language gets its own copy of
// the sheet, in its language's folder.
void paintTitleSheet(art::Output& out, const std::string& folder, const char* playWord) {
    // The folder is put directly in front of the path, so it has to be empty or end with a
    // separator. The other frames carry no words and are painted again for each language so that
    // every copy of the sheet is complete.
    art::Sheet sheet(folder + "SpriteSheet/game_menu_menuTitle.plist");
    char name[64];
    for (int f = 1; f <= 33; ++f) {
        Canvas c(kTitleW, kTitleH);
        paintTitleFrame(c, f);
        std::snprintf(name, sizeof name, "menuTitle%04d.png", f);
        sheet.add(name, c);
    }
    // Play: a big green pill that breathes.
    const double pulse[] = {1.0, 1.04, 1.07, 1.04};
    // Four frames make a full breath: frame 4 repeats the size of frame 2, and the loop then
    // returns to the smallest size. At 1.07 the 160-wide pill is about 171, still inside the
    // 200-wide canvas.
    for (int f = 1; f <= 4; ++f) {
        Canvas c(200, 130);
        cairo_t* cr = c.cr();
        double s = pulse[f - 1];
        // Translate before scale, so the pill grows about its own centre. From here on coordinates
        // are relative to that centre.
        cairo_translate(cr, 100, 65);
        cairo_scale(cr, s, s);
        pillButton(c, -80, -44, 160, 88, Rgba::hex(0x4cc83a));
        // The triangle and the word side by side, centred together, with air between them
        // (the word's outline included) in every language.
        constexpr double kTriangle = 22, kGap = 10;
        const double size = fitSize(c, playWord, 34, 100);
        const double wordWidth = captionWidth(c, playWord, size);
        // Half the row's full width to the left of the centre. A word 100 wide makes a row of 22 +
        // 10 + 100 = 132: the triangle starts at -66 and the word ends at 66, inside the pill's 80
        // on either side.
        const double left = -(kTriangle + kGap + wordWidth) / 2;
        cairo_move_to(cr, left, -16);
        cairo_line_to(cr, left, 16);
        cairo_line_to(cr, left + kTriangle, 0);
        cairo_close_path(cr);
        c.setColor(Rgba::hex(0xffffff));
        cairo_fill(cr);
        caption(c, playWord, left + kTriangle + kGap + wordWidth / 2, -2, size, Rgba::hex(0xffffff),
                Rgba::hex(0x1f6a1a), 3);
        std::snprintf(name, sizeof name, "menuPlayBtn%04d.png", f);
        sheet.add(name, c);
    }
    // Extend: a chevron that bobs downwards, where the corner menu opens.
    const double bobs[] = {0, 2, 4, 2, 0};
    for (int f = 1; f <= 5; ++f) {
        Canvas c(96, 96);
        roundButton(c, 48, 48, 38, Rgba::hex(0xff9a2a));
        double y = 44 + bobs[f - 1];
        c.line(32, y - 7, 48, y + 9, Rgba::hex(0xffffff), 9);
        c.line(48, y + 9, 64, y - 7, Rgba::hex(0xffffff), 9);
        std::snprintf(name, sizeof name, "menuExtendBtn%04d.png", f);
        sheet.add(name, c);
    }
    // Close: a red button whose cross rocks gently.
    const double rock[] = {0, 0.08, 0.14, 0.08, 0};
    for (int f = 1; f <= 5; ++f) {
        Canvas c(96, 96);
        roundButton(c, 48, 48, 38, Rgba::hex(0xe84a3a));
        cairo_t* cr = c.cr();
        // The cross is drawn around the new origin, so the rotation rocks it in place. Nothing has
        // to be restored, because the canvas is dropped at the end of the pass.
        cairo_translate(cr, 48, 46);
        cairo_rotate(cr, rock[f - 1]);
        c.line(-14, -14, 14, 14, Rgba::hex(0xffffff), 9);
        c.line(14, -14, -14, 14, Rgba::hex(0xffffff), 9);
        std::snprintf(name, sizeof name, "menuCloseBtn%04d.png", f);
        sheet.add(name, c);
    }
    // Handed over once, after the 33 title, 4 play, 5 extend and 5 close frames are in the sheet.
    out.sheet(sheet);
}

void paintBallStrip(art::Output& out) {
    // Scrolls endlessly along the bottom: 480 points wide so two copies always cover the screen.
    Canvas c(960, 100);
    art::Rng rng(61);
    const uint32_t colours[] = {0xe8402a, 0x3aa8e8, 0x4cc83a, 0xffffff, 0xa86ae8, 0xff8a2a};
    for (int i = 0; i < 16; ++i) {
        double r = 22 + (i % 3) * 5;
        // The spacing carries across the seam between two copies: the centres run from 30 to 930
        // in steps of 60, and 30 + 30 pixels separate the last ball from the first of the next
        // copy. The outermost balls have a radius of 22, so neither is cut by the canvas edge.
        double x = 30 + i * 60, y = 60 - (i % 2) * 14 + rng.uniform(-4, 4);
        softShadow(c, x + 4, y + r * 0.8, r * 0.9, r * 0.3, 0.3);
        drawBall(c, x, y, r, Rgba::hex(colours[i % 6]), i * 0.7);
    }
    out.image("Images/MenuScene/menuTitle_bg_ball.png", c);
}

// Icons of the small round menu buttons, drawn in white on the button face.
void iconStar(Canvas& c, double cx, double cy, double s) {
    starPath(c.cr(), cx, cy, s, s * 0.45);
    c.setColor(Rgba::hex(0xffffff));
    cairo_fill(c.cr());
}

// The sizes are fractions of s, measured from the centre. The cone is shared by both states, and
// the branch adds either two sound waves or a cross to its right.
void iconSpeaker(Canvas& c, double cx, double cy, double s, bool on) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, cx - s * 0.9, cy - s * 0.35);
    cairo_line_to(cr, cx - s * 0.45, cy - s * 0.35);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.8);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.8);
    cairo_line_to(cr, cx - s * 0.45, cy + s * 0.35);
    cairo_line_to(cr, cx - s * 0.9, cy + s * 0.35);
    cairo_close_path(cr);
    c.setColor(Rgba::hex(0xffffff));
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.16);
    if (on) {
        for (int k = 1; k <= 2; ++k) {
            // Without a new sub-path cairo_arc would join the end of the first wave to the start
            // of the second with a straight line. Both arcs then go out in one stroke, still in
            // the white set for the cone.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + s * 0.05, cy, s * 0.4 * k, -0.8, 0.8);
        }
        cairo_stroke(cr);
    } else {
        c.line(cx + s * 0.35, cy - s * 0.35, cx + s * 0.95, cy + s * 0.35, Rgba::hex(0xffffff), s * 0.18);
        c.line(cx + s * 0.95, cy - s * 0.35, cx + s * 0.35, cy + s * 0.35, Rgba::hex(0xffffff), s * 0.18);
    }
}

void paintCornerButtons(art::Output& out) {
    // The face is painted first and the icon on top of it, so the callbacks can use plain 96 x 96
    // canvas coordinates with the face centred at 48, 48.
    auto button = [&](const char* name, uint32_t body, const std::function<void(Canvas&)>& icon) {
        Canvas c(96, 96);
        roundButton(c, 48, 48, 38, Rgba::hex(body));
        icon(c);
        out.image(std::string("Images/MenuScene/") + name, c);
    };
    button("mmBtn_extra.png", 0xa86ae8, [](Canvas& c) { iconStar(c, 48, 47, 22); });
    button("mmBtn_rank.png", 0x3a9ae8, [](Canvas& c) {
        // A podium.
        c.fillRoundRect(28, 48, 13, 18, 2, Rgba::hex(0xffffff));
        // The three steps differ in height but share a floor at 66: 48 + 18, 36 + 30 and 54 + 12.
        // A change to one top needs its height changed to match.
        c.fillRoundRect(42, 36, 13, 30, 2, Rgba::hex(0xffffff));
        c.fillRoundRect(56, 54, 13, 12, 2, Rgba::hex(0xffffff));
        starPath(c.cr(), 48.5, 26, 7, 3);
        c.setColor(Rgba::hex(0xffe04a));
        cairo_fill(c.cr());
    });
    button("mmBtn_achieve.png", 0x2ab8a0, [](Canvas& c) {
        // A medal on a ribbon.
        c.line(40, 24, 46, 44, Rgba::hex(0xffffff), 6);
        c.line(56, 24, 50, 44, Rgba::hex(0xffffff), 6);
        c.fillEllipse(48, 54, 15, 15, Rgba::hex(0xffffff));
        starPath(c.cr(), 48, 54, 9, 4);
        // The button's own body colour makes the star look cut out of the medal, so it has to
        // change together with the colour passed to button() above.
        c.setColor(Rgba::hex(0x2ab8a0));
        cairo_fill(c.cr());
    });
    button("mmBtn_speaker_on.png", 0x4cc83a, [](Canvas& c) { iconSpeaker(c, 48, 47, 22, true); });
    // Centred 2 pixels further left than the other state because the cross reaches further than
    // the waves: 46 + 0.95 * 22 is about 66.9, against 48 + 0.85 * 22, about 66.7.
    button("mmBtn_speaker_off.png", 0x9a9aa8, [](Canvas& c) { iconSpeaker(c, 46, 47, 22, false); });
    button("mmBtn_about.png", 0xff9a2a, [](Canvas& c) {
        c.fillEllipse(48, 30, 6, 6, Rgba::hex(0xffffff));
        c.fillRoundRect(43, 40, 10, 28, 4, Rgba::hex(0xffffff));
    });
}

void paintSocialPage(art::Output& out) {
    // The log-in choices are plain: the name of the service as text, no borrowed marks.
    struct B {
        const char* file;
        const char* text;
        uint32_t body;
    };
    // Row i here pairs with row i of the translations below, so both tables have to be reordered
    // together.
    const B buttons[] = {{"play_facebookBtn.png", "Log in: Facebook", 0x4a6ac8},
                         {"play_sinaweiboBtn.png", "Log in: Weibo", 0xe2503a},
                         {"play_directBtn.png", "Just play!", 0x4cc83a}};
    // The same words in the other caption languages, in the order of languageFolders().
    const char* const kTranslated[3][4] = {
        {"登入：Facebook", "登录：Facebook", "로그인: Facebook", "ログイン：Facebook"},
        {"登入：微博", "登录：微博", "로그인: Weibo", "ログイン：Weibo"},
        {"直接開始！", "直接开始！", "바로 시작!", "すぐにプレイ！"}};
    for (std::size_t l = 0; l < languageFolders().size(); ++l)
        for (std::size_t i = 0; i < 3; ++i) {
            const B& b = buttons[i];
            // English comes from the button table and has no column in kTranslated, hence the
            // shift by one: language 1 reads column 0. With four columns the tables serve five
            // languages at most, and a sixth folder would read past the end.
            const char* text = l == 0 ? b.text : kTranslated[i][l - 1];
            Canvas c(400, 110);
            pillButton(c, 20, 12, 360, 84, Rgba::hex(b.body));
            double size = fitSize(c, text, 36, 300);
            caption(c, text, 200, 52, size, Rgba::hex(0xffffff), Rgba::hex(b.body).darker(0.5), 3);
            out.image(languageFolders()[l] + "Images/MenuScene/" + b.file, c);
        }
}

// Extras items: 0 intro movie, 1 theme song, 2 concept art, 3 boss movie, 4 ending movie,
// 5 bonus movie (one picture for every language).
struct ExtraText {
    // Five languages at most, since paintExtrasPage() indexes this by position in
    // languageSuffixes(). A '\n' inside a text asks paintExtraItem() for two lines.
    const char* text[5];  // by language suffix order
};
const ExtraText kExtraCaptions[5] = {
    {{"Intro Movie", "開場動畫", "开场动画", "오프닝 영상", "オープニング"}},
    {{"Theme Song", "主題曲", "主题曲", "주제곡", "テーマソング"}},
    {{"Concept Art", "概念設計", "概念设计", "콘셉트 아트", "コンセプト\nアート"}},
    {{"Boss Battle", "魔王之戰", "魔王之战", "보스 전투", "ボス戦"}},
    {{"The Ending", "結局動畫", "结局动画", "엔딩 영상", "エンディング"}},
};
// One more entry than the captions have, as the bonus movie at index 5 takes its words from
// paintExtrasPage() but its colour from here.
const uint32_t kExtraColours[6] = {0x3a9ae8, 0xe85a8a, 0x4cb84a, 0x8a5ac8, 0xff8a2a, 0xf0c030};

// Draws the white symbol for item i within radius r of the centre. Details in the item's colour
// look like holes in the white when the button face has that colour; on a locked item the face is
// grey but these details keep their colour.
void extraIcon(Canvas& c, int i, double cx, double cy, double r) {
    cairo_t* cr = c.cr();
    const Rgba white = Rgba::hex(0xffffff);
    switch (i) {
        case 0:
        case 3:
        case 4: {
            // Film frame with a play triangle; the boss movie gets a crown, the ending a heart.
            c.fillRoundRect(cx - r * 0.7, cy - r * 0.5, r * 1.4, r * 1.0, r * 0.12, white);
            // Two rows of four sprocket holes along the top and bottom of the film frame.
            for (int k = 0; k < 4; ++k) {
                c.fillRoundRect(cx - r * 0.6 + k * r * 0.34, cy - r * 0.45, r * 0.16, r * 0.12, 2,
                                Rgba::hex(kExtraColours[i]));
                c.fillRoundRect(cx - r * 0.6 + k * r * 0.34, cy + r * 0.33, r * 0.16, r * 0.12, 2,
                                Rgba::hex(kExtraColours[i]));
            }
            // Each branch just builds a path; the colour and the fill after the chain are common
            // to all three. A further movie symbol has to leave its outline in the current path in
            // the same way.
            if (i == 0) {
                cairo_move_to(cr, cx - r * 0.18, cy - r * 0.22);
                cairo_line_to(cr, cx - r * 0.18, cy + r * 0.22);
                cairo_line_to(cr, cx + r * 0.24, cy);
                cairo_close_path(cr);
            } else if (i == 3) {
                cairo_move_to(cr, cx - r * 0.3, cy + r * 0.2);
                cairo_line_to(cr, cx - r * 0.3, cy - r * 0.2);
                cairo_line_to(cr, cx - r * 0.15, cy);
                cairo_line_to(cr, cx, cy - r * 0.25);
                cairo_line_to(cr, cx + r * 0.15, cy);
                cairo_line_to(cr, cx + r * 0.3, cy - r * 0.2);
                cairo_line_to(cr, cx + r * 0.3, cy + r * 0.2);
                cairo_close_path(cr);
            } else {
                // A heart from two curves: from the lower tip up the left side to the notch, then
                // down the right side with mirrored control points.
                cairo_move_to(cr, cx, cy + r * 0.25);
                cairo_curve_to(cr, cx - r * 0.4, cy, cx - r * 0.25, cy - r * 0.3, cx, cy - r * 0.12);
                cairo_curve_to(cr, cx + r * 0.25, cy - r * 0.3, cx + r * 0.4, cy, cx, cy + r * 0.25);
            }
            c.setColor(Rgba::hex(kExtraColours[i]));
            cairo_fill(cr);
            break;
        }
        case 1:
            // A pair of notes.
            c.fillEllipse(cx - r * 0.35, cy + r * 0.35, r * 0.2, r * 0.16, white);
            c.fillEllipse(cx + r * 0.3, cy + r * 0.25, r * 0.2, r * 0.16, white);
            // The stems stand just inside the right edge of their note heads, and the thicker beam
            // slopes by 0.1 of r, the same amount by which the second head sits higher.
            c.line(cx - r * 0.17, cy + r * 0.35, cx - r * 0.17, cy - r * 0.4, white, r * 0.1);
            c.line(cx + r * 0.48, cy + r * 0.25, cx + r * 0.48, cy - r * 0.5, white, r * 0.1);
            c.line(cx - r * 0.17, cy - r * 0.4, cx + r * 0.48, cy - r * 0.5, white, r * 0.18);
            break;
        case 2:
            // A palette.
            c.fillEllipse(cx, cy, r * 0.62, r * 0.5, white);
            c.fillEllipse(cx + r * 0.25, cy + r * 0.18, r * 0.12, r * 0.1, Rgba::hex(kExtraColours[i]));
            c.fillEllipse(cx - r * 0.3, cy - r * 0.12, r * 0.1, r * 0.09, Rgba::hex(0xe8402a));
            c.fillEllipse(cx - r * 0.05, cy - r * 0.28, r * 0.1, r * 0.09, Rgba::hex(0x3a9ae8));
            c.fillEllipse(cx + r * 0.26, cy - r * 0.2, r * 0.1, r * 0.09, Rgba::hex(0xffd23a));
            break;
        default:
            // The bonus movie: a candy.
            c.fillEllipse(cx, cy, r * 0.32, r * 0.32, white);
            // The wrapper's two twists, mirrored by side. They start at 0.28 of r, inside the
            // body's 0.32, so the joins are hidden.
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, cx + side * r * 0.28, cy);
                cairo_line_to(cr, cx + side * r * 0.68, cy - r * 0.28);
                cairo_line_to(cr, cx + side * r * 0.68, cy + r * 0.28);
                cairo_close_path(cr);
                c.setColor(white);
                cairo_fill(cr);
            }
            starPath(cr, cx, cy, r * 0.22, r * 0.1);
            c.setColor(Rgba::hex(kExtraColours[i]));
            cairo_fill(cr);
    }
}

// Paints one item in one state. The suffix goes into the file name and the folder in front of the
// path, so a caller can tell languages apart by either. Item 5, locked, with an empty suffix
// becomes "Images/MenuScene/extraBtn05-locked.png".
void paintExtraItem(art::Output& out, int i, const std::string& suffix, const std::string& text, bool locked,
                    const std::string& folder = "") {
    Canvas c(340, 124);
    cairo_t* cr = c.cr();
    Rgba body = locked ? Rgba::hex(0xb0aaa4) : Rgba::hex(kExtraColours[i]);
    softShadow(c, 172, 70, 164, 56, 0.35);
    c.fillRoundRect(8, 8, 324, 104, 26, body.darker(0.45));
    // The pale panel is set 4 pixels in at the sides, 2 at the top and 6 at the bottom, so the
    // dark shape beneath looks like the raised item's thickness.
    roundRectPath(cr, 12, 10, 316, 96, 23);
    c.setColor(locked ? Rgba::hex(0xe8e2dc) : Rgba::hex(0xfff8ec));
    cairo_fill(cr);
    c.fillRoundRect(20, 16, 300, 18, 9, Rgba{1, 1, 1, 0.5});
    roundButton(c, 66, 58, 40, body);
    extraIcon(c, i, 66, 56, 40);
    const Rgba ink = locked ? Rgba::hex(0x8a847e) : body.darker(0.35);
    const std::size_t split = text.find('\n');
    if (split == std::string::npos) {
        // A caption up to 200 wide around 216 covers 116 to 316, between the round button, which
        // ends at 106, and the panel's edge at 328.
        caption(c, text, 216, 58, fitSize(c, text, 34, 200), ink, Rgba::hex(0xffffff), 3);
    } else {
        // A word too long for one line at a readable size goes on two.
        const std::string first = text.substr(0, split), second = text.substr(split + 1);
        // Both lines take the smaller of the two fitted sizes so that they match. Their centres
        // are 1.2 sizes apart: at size 30 they sit at 40 and 76, evenly about the middle at 58.
        const double size = std::min(fitSize(c, first, 30, 200), fitSize(c, second, 30, 200));
        caption(c, first, 216, 58 - size * 0.6, size, ink, Rgba::hex(0xffffff), 3);
        caption(c, second, 216, 58 + size * 0.6, size, ink, Rgba::hex(0xffffff), 3);
    }
    if (locked) {
        // The veil dims the finished item, icon and words included. The padlock has to follow it
        // to stay at full strength.
        c.fillRoundRect(12, 10, 316, 96, 23, Rgba{0.3, 0.28, 0.26, 0.18});
        drawPadlock(c, 66, 60, 50);
    }
    char name[96];
    std::snprintf(name, sizeof name, "Images/MenuScene/extraBtn%02d%s%s.png", i, suffix.c_str(),
                  locked ? "-locked" : "");
    out.image(folder + name, c);
}

void paintExtrasPage(art::Output& out) {
    const auto& suffixes = languageSuffixes();
    // Five items, each in every language, unlocked and locked. The caption is looked up with the
    // suffix's index, which keeps the file name and its words in the same language.
    for (int i = 0; i < 5; ++i)
        for (size_t l = 0; l < suffixes.size(); ++l)
            for (bool locked : {false, true})
                paintExtraItem(out, i, suffixes[l], kExtraCaptions[i].text[l], locked);
    // The bonus movie's item keeps one name in every language (the game asks for it without a
    // suffix), so its other languages' copies sit in their language folders instead.
    const char* const kBonus[] = {"BONUS!", "獎勵關！", "奖励关！", "보너스!", "ボーナス！"};
    for (size_t l = 0; l < languageFolders().size(); ++l)
        for (bool locked : {false, true}) paintExtraItem(out, 5, "", kBonus[l], locked, languageFolders()[l]);
}

// A picture for the about page's slideshow: one stage of the adventure.
void slide(art::Output& out, int index) {
    // The canvas is the size of the window in the about banner, 520 x 200. The index picks the
    // palette, the scenery and the random seed; it has to be 0 to 5, as looks[] has six rows and
    // is read without a check.
    Canvas c(520, 200);
    art::Rng rng(700 + index);
    cairo_t* cr = c.cr();
    struct Look {
        uint32_t sky, ground, leaves;
    };
    const Look looks[] = {{0x9adcf8, 0x8ad05a, 0x4caf50}, {0xb8e0f8, 0x5aa848, 0x3f8f40},
                          {0x7ad0f0, 0xf0dc9a, 0x2e9a3a}, {0xc8d8f0, 0xe8eef4, 0x2f7a4a},
                          {0xffd0e8, 0xffb8d8, 0xff8ab8}, {0x4a3a6a, 0x8a8a98, 0x5a3a6a}};
    const Look& lk = looks[index];
    // The sky covers the whole canvas, which leaves no transparent pixels; the slide is saved as a
    // JPEG, a format without transparency.
    cairo_set_source_rgb(cr, Rgba::hex(lk.sky).r, Rgba::hex(lk.sky).g, Rgba::hex(lk.sky).b);
    cairo_paint(cr);
    for (int k = 0; k < 3; ++k)
        drawCloud(c, rng.uniform(40, 480), rng.uniform(20, 60), rng.uniform(60, 90), index == 5 ? 0.25 : 0.9);
    // The ground's rolling upper edge runs from 120 at the left to 110 at the right, then the path
    // closes around the bottom corners. The scenery is drawn afterwards so that it stands on it.
    cairo_move_to(cr, 0, 120);
    cairo_curve_to(cr, 150, 95, 350, 140, 520, 110);
    cairo_line_to(cr, 520, 200);
    cairo_line_to(cr, 0, 200);
    cairo_close_path(cr);
    c.setColor(Rgba::hex(lk.ground));
    cairo_fill(cr);
    switch (index) {
        case 0:
            drawTree(c, 70, 150, 90, Rgba::hex(lk.leaves));
            drawTree(c, 450, 140, 80, Rgba::hex(lk.leaves));
            for (int k = 0; k < 8; ++k)
                drawFlower(c, rng.uniform(20, 500), rng.uniform(150, 195), 14, Rgba::hex(0xff6a8a));
            break;
        case 1:
            drawHouse(c, 90, 150, 100, Rgba::hex(0xc85a42), Rgba::hex(0x3a5a8a));
            drawHouse(c, 430, 145, 90, Rgba::hex(0xb84a3a), Rgba::hex(0x6a4a8a));
            break;
        case 2:
            drawPalm(c, 60, 170, 110, 0.4);
            drawBalloon(c, 440, 60, 40, false);
            break;
        case 3:
            drawPine(c, 60, 170, 90, true);
            drawTower(c, 440, 160, 110, Rgba::hex(0x9a9aa8), Rgba::hex(0x3a5a8a));
            break;
        case 4:
            drawLollipop(c, 70, 175, 90, Rgba::hex(0xff5a8a));
            drawCupcake(c, 450, 175, 80, Rgba::hex(0xfff0f8));
            break;
        default:
            drawCat(c, 420, 90, 60, Rgba::hex(0x6a5a8a), -1);
            break;
    }
    drawHero(c, 260, 100, 30, 0, 0.05 * index, 0.5, 0);
    // The small cat changes sides around the hero at 260: x is 360 with -1 on even slides and 160
    // with 1 on odd ones. The last slide leaves it out, having a large cat of its own.
    if (index != 5) drawCat(c, 360 - (index % 2) * 200, 160, 22, Rgba::hex(0xf0a050), index % 2 ? 1 : -1);
    drawBall(c, 310, 150, 12, Rgba::hex(0xe8402a), index);
    c.strokeRoundRect(2, 2, 516, 196, 10, Rgba::hex(0x6a3a1a), 4);
    char name[96];
    std::snprintf(name, sizeof name, "Images/MenuScene/game_about_mm_order_img_%02d.jpg", index);
    writeJpeg(out, name, c, 90);
}

void paintAboutPage(art::Output& out) {
    // The banner frames the slideshow: its window is centred 19 points below the middle.
    struct BannerText {
        const char* title;
        const char* line;
    };
    // One row for each language, in the order of languageFolders(). The loop below is bounded by
    // that list and not by this table, so a new folder needs a row here too.
    const BannerText kBanner[] = {{"Wobbet Adventure", "Tap for the whole adventure!"},
                                  {"Wobbet 大冒險", "點一下，看完整的冒險！"},
                                  {"Wobbet 大冒险", "点一下，看完整的冒险！"},
                                  {"Wobbet 어드벤처", "탭해서 모험 전체를 만나 보세요!"},
                                  {"Wobbet アドベンチャー", "タップして冒険のすべてを見よう！"}};
    for (std::size_t l = 0; l < languageFolders().size(); ++l) {
        Canvas c(600, 300);
        cairo_t* cr = c.cr();
        softShadow(c, 302, 160, 296, 148, 0.3);
        c.fillRoundRect(4, 4, 592, 292, 30, Rgba::hex(0x6a3a1a));
        roundRectPath(cr, 10, 10, 580, 280, 26);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 300);
        cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.8, 0.45);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.55, 0.25);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        const BannerText& t = kBanner[l];
        caption(c, t.title, 300, 36, fitSize(c, t.title, 34, 540), Rgba::hex(0xffffff), Rgba::hex(0x6a3a1a),
                4);
        caption(c, t.line, 300, 72, fitSize(c, t.line, 20, 540), Rgba::hex(0x6a3a1a), Rgba::hex(0xfff0d0), 2);
        c.fillRoundRect(36, 84, 528, 208, 14, Rgba::hex(0x6a3a1a));
        // The window matches the canvas of slide() exactly. It spans 88 to 288, so its centre is
        // at 188, 38 pixels below the banner's middle at 150; at two pixels to a point those are
        // the 19 points above. The darker shape under it leaves a 4-pixel frame.
        c.fillRoundRect(40, 88, 520, 200, 10, Rgba::hex(0x3a2a20));
        out.image(languageFolders()[l] + "Images/MenuScene/game_about_mm_order_00.png", c);
    }
    for (int i = 0; i < 6; ++i) slide(out, i);
    // Web links: plain, original marks.
    const uint32_t colours[4] = {0xe8506a, 0x3ab8e8, 0xa86ae8, 0xff8a2a};
    for (int i = 0; i < 4; ++i) {
        Canvas c(84, 84);
        roundButton(c, 42, 42, 34, Rgba::hex(colours[i]));
        cairo_t* cr = c.cr();
        const Rgba w = Rgba::hex(0xffffff);
        if (i == 0) {  // a heart: the fan page
            // Starts at the lower tip and returns to it. The control points mirror each other
            // about x = 42, so an edit to one side needs the same edit on the other.
            cairo_move_to(cr, 42, 60);
            cairo_curve_to(cr, 18, 44, 22, 22, 42, 32);
            cairo_curve_to(cr, 62, 22, 66, 44, 42, 60);
            c.setColor(w);
            cairo_fill(cr);
        } else if (i == 1) {  // a little bird: news
            c.fillEllipse(42, 44, 16, 12, w);
            c.fillEllipse(52, 34, 8, 8, w);
            // The beak is left open because cairo_fill closes a path by itself. It begins at 59,
            // one pixel inside the head, so no gap shows.
            cairo_move_to(cr, 59, 33);
            cairo_line_to(cr, 66, 35);
            cairo_line_to(cr, 59, 37);
            c.setColor(Rgba::hex(0xffc030));
            cairo_fill(cr);
        } else if (i == 2) {  // camera: pictures
            c.fillRoundRect(22, 32, 40, 28, 6, w);
            c.fillRoundRect(34, 26, 16, 8, 3, w);
            // A disc in the button's colour with a smaller white one inside leaves a ring that
            // reads as the lens.
            c.fillEllipse(42, 46, 9, 9, Rgba::hex(colours[i]));
            c.fillEllipse(42, 46, 5, 5, w);
        } else {  // a little television: videos
            c.line(34, 22, 42, 30, w, 3);
            c.line(50, 22, 42, 30, w, 3);
            c.fillRoundRect(22, 30, 40, 28, 5, w);
            c.fillRoundRect(27, 34, 30, 20, 3, Rgba::hex(colours[i]));
            cairo_move_to(cr, 38, 38);
            cairo_line_to(cr, 38, 50);
            cairo_line_to(cr, 48, 44);
            cairo_close_path(cr);
            c.setColor(w);
            cairo_fill(cr);
        }
        char name[96];
        std::snprintf(name, sizeof name, "Images/MenuScene/game_about_mm_social_btn%02d.png", i);
        out.image(name, c);
    }
    {
        Canvas c(200, 84);
        pillButton(c, 8, 10, 184, 64, Rgba::hex(0x4cc83a));
        // A globe from three strokes: the outline, a narrow ellipse for the meridians and a line
        // for the equator.
        c.strokeEllipse(46, 41, 15, 15, Rgba::hex(0xffffff), 4);
        c.strokeEllipse(46, 41, 6, 15, Rgba::hex(0xffffff), 3);
        c.line(31, 41, 61, 41, Rgba::hex(0xffffff), 3);
        caption(c, "www", 118, 40, 30, Rgba::hex(0xffffff), Rgba::hex(0x1f6a1a), 3);
        out.image("Images/MenuScene/game_about_mm_website_btn00.png", c);
    }
}

// Logos shown on white at start, one after another.
void paintLogos(art::Output& out) {
    // Shared layout of a logo: the mark fills the upper part, the name is fitted to 540 of the 600
    // pixels, and a smaller line goes beneath it. The sub text may be empty, which skips that
    // line, but not null, since its first character is read.
    auto logo = [&](const char* file, const std::function<void(Canvas&)>& mark, const char* name,
                    const char* sub, uint32_t colour) {
        Canvas c(600, 300);
        mark(c);
        caption(c, name, 300, 222, fitSize(c, name, 64, 540), Rgba::hex(colour), Rgba::hex(0xffffff), 0);
        if (sub[0]) caption(c, sub, 300, 270, 24, Rgba::hex(colour).lighter(0.35), Rgba::hex(0xffffff), 0);
        out.image(file, c);
    };
    logo(
        "Images/MenuScene/logo_tallowfen.png",
        [](Canvas& c) {
            // A candle flame over reeds in still water.
            cairo_t* cr = c.cr();
            c.fillEllipse(300, 150, 150, 18, Rgba::hex(0x7ac0d8, 0.6));
            // Seven reeds fanning outwards: the feet are 18 apart and the tips 22. The outer ones
            // are taller, with tips at 82 against 100 in the middle. The candle drawn next hides
            // most of the middle reed.
            for (int i = -3; i <= 3; ++i)
                c.line(300 + i * 18, 150, 300 + i * 22, 120 - std::abs(i) * 6 - 20, Rgba::hex(0x6a8a3a), 6);
            c.fillRoundRect(284, 70, 32, 70, 8, Rgba::hex(0xfff0c8));
            cairo_move_to(cr, 300, 10);
            cairo_curve_to(cr, 330, 40, 320, 66, 300, 66);
            cairo_curve_to(cr, 280, 66, 270, 40, 300, 10);
            c.setColor(Rgba::hex(0xff9a2a));
            cairo_fill(cr);
            c.fillEllipse(300, 50, 8, 13, Rgba::hex(0xffe07a));
        },
        "Tallowfen", "GAMES", 0x8a4a1a);
    logo(
        "Images/MenuScene/logo_ovil.png",
        [](Canvas& c) {
            c.fillEllipse(300, 95, 62, 80, Rgba::hex(0x3a7ad8));
            // Each ellipse covers the middle of the one before, and both radii shrink by 22 here,
            // so the blue ring is equally thick at the sides and at the top.
            c.fillEllipse(300, 95, 40, 58, Rgba::hex(0xffffff));
            c.fillEllipse(300, 95, 22, 34, Rgba::hex(0x3a7ad8));
        },
        "OVIL", "studio", 0x2a4a8a);
    logo(
        "Images/MenuScene/logo_pallisk.png",
        [](Canvas& c) {
            cairo_t* cr = c.cr();
            // Five pointed pickets, 28 wide and 40 apart, which leaves gaps of 12. The odd ones
            // are 14 shorter and lighter. The rail comes last so that it crosses in front of them.
            for (int i = 0; i < 5; ++i) {
                double x = 220 + i * 40;
                cairo_move_to(cr, x - 14, 170);
                cairo_line_to(cr, x - 14, 60 + (i % 2) * 14);
                cairo_line_to(cr, x, 30 + (i % 2) * 14);
                cairo_line_to(cr, x + 14, 60 + (i % 2) * 14);
                cairo_line_to(cr, x + 14, 170);
                cairo_close_path(cr);
                c.setColor(i % 2 ? Rgba::hex(0x2a9a6a) : Rgba::hex(0x1f7a52));
                cairo_fill(cr);
            }
            c.fillRoundRect(200, 110, 200, 14, 4, Rgba::hex(0x145a3a));
        },
        "Pallisk", "publishing", 0x1f6a4a);
    logo(
        "Images/MenuScene/logo_thequorrels.png",
        [](Canvas& c) {
            // An acorn.
            c.fillEllipse(300, 115, 50, 60, Rgba::hex(0xc87a3a));
            c.fillEllipse(288, 100, 14, 26, Rgba::hex(0xe8a060));
            // The cap covers the top of the nut, and the slanted strokes and stalk are laid over
            // the cap, so these three steps have to stay in this order.
            c.fillRoundRect(240, 52, 120, 44, 22, Rgba::hex(0x7a4a22));
            for (int i = 0; i < 5; ++i) c.line(252 + i * 24, 60, 262 + i * 24, 88, Rgba::hex(0x5a3414), 4);
            c.line(300, 52, 310, 24, Rgba::hex(0x5a3414), 8);
        },
        "The Quorrels", "sound & music", 0x7a4a22);
    logo(
        "Images/MenuScene/logo_engine.png",
        [](Canvas& c) {
            // A wisp of light.
            cairo_t* cr = c.cr();
            for (int k = 0; k < 3; ++k) {
                cairo_new_path(cr);
                // Each arm is a polyline that makes one and a half turns while its radius grows
                // from 20 to 80, flattened to 0.7 in height. The arms start about a third of a
                // turn apart. Rounding in the repeated 0.02 may drop the final point, which
                // shortens an arm by no more than one small step.
                for (double t = 0; t <= 1.0; t += 0.02) {
                    double a = t * 3 * M_PI + k * 2.1, r = 20 + t * 60;
                    double x = 300 + std::cos(a) * r, y = 100 + std::sin(a) * r * 0.7;
                    // An exact comparison works here because t starts as a literal zero and grows
                    // from there, so it holds on the first pass alone.
                    if (t == 0)
                        cairo_move_to(cr, x, y);
                    else
                        cairo_line_to(cr, x, y);
                }
                c.setColor(Rgba::hex(k == 0 ? 0x8a5ae8 : k == 1 ? 0x3ab8e8 : 0xe85a8a, 0.85));
                cairo_set_line_width(cr, 10 - k * 2);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }
            c.fillEllipse(300, 100, 16, 16, Rgba::hex(0xfff4c0));
        },
        "wisp", "engine", 0x4a3a8a);
}

// The board and the ball strip are painted once for all languages; the sheet is repeated per
// language for the sake of the play word. The words follow the order of languageFolders(), and a
// new folder needs one here.
ART_PAINTER(paintMenuTitle) {
    paintTitleFront(out);
    const char* const kPlayWord[] = {"PLAY", "開始", "开始", "시작", "スタート"};
    for (std::size_t l = 0; l < languageFolders().size(); ++l)
        paintTitleSheet(out, languageFolders()[l], kPlayWord[l]);
    paintBallStrip(out);
}

ART_PAINTER(paintMenuButtons) {
    paintCornerButtons(out);
    paintSocialPage(out);
}

ART_PAINTER(paintMenuExtras) { paintExtrasPage(out); }

ART_PAINTER(paintMenuAbout) { paintAboutPage(out); }

ART_PAINTER(paintMenuLogos) { paintLogos(out); }

}  // namespace
}  // namespace screens
