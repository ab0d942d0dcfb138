// The fourteen tutorial pictures: a title, one line that says what to do and
// a small scene that shows it. Page k is instruction step k - 1. The English
// pictures sit under their own names; each other language's copy of the same
// name sits in that language's folder, which the game tries first.
#include "common/manifest.h"
#include "common/output.h"
#include "level/objects.h"
#include "level/paint.h"

#include <functional>

using namespace lvl;

namespace {

// Every picture is 760 x 480 pixels, and the page functions place their scenes at fixed pixel
// positions rather than deriving them from W and H. Each one calls card() first for the frame,
// words and meadow, then paints its scene from back to front, so a later call covers an earlier
// one. The painter at the end runs every page once per entry of kTexts. Changing the size here
// resizes the frame but moves neither scenes nor words.
constexpr int W = 760, H = 480;
// card() starts the panel 14 below PY0 and makes it 20 shorter than PH, so the meadow covers x 30
// to 730 and y 118 to 410. Scene coordinates have to stay within that box.
constexpr double PX0 = 30, PY0 = 104, PW = 700, PH = 312;  // the scene panel
const Rgba kInk = Rgba::hex(0x3a2a2c);
const Rgba kTitle = Rgba::hex(0xe0702a);

// Holds bare pointers to string literals, so nothing is owned or freed. A member left out of an
// initializer is null; card() tolerates that for line2 only, since title and line1 are read
// without a check.
struct PageText {
    const char* title;
    const char* line1;
    const char* line2;  // may be empty
};

struct Texts {
    // Put straight in front of the asset name, with no separator added: "lang/tc/" gives
    // "lang/tc/Images/Instruction/instruction_001.png".
    const char* folder;  // "" for English, else the language's asset folder with its '/'
    // Found by position: entry 0 goes with page1, entry 13 with page14. Reordering the words
    // without the page functions puts them over the wrong scene.
    PageText pages[14];
    const char* orWord;  // between the pinch and the magnifier
    const char* safe;    // under the hero hidden behind the hedge
};

const Texts kTexts[] = {
    {"",
     {{"Tap to walk", "Tap the ground where you want to go:", "Wobbet finds the way there by himself."},
      {"Plates open gates", "Step on a plate and the gate with the same", "colour and symbol opens."},
      {"Zoom in", "Spread two fingers apart, or tap the", "magnifier, to look closer."},
      {"Zoom out", "Pinch two fingers together, or tap the", "magnifier again, to see the whole level."},
      {"Two-finger tap", "The buttons hide while you play.", "Tap with two fingers to bring them back."},
      {"Pull to throw", "Press on Wobbet, pull back and let go:", "he throws a ball the other way."},
      {"Throw onto a plate", "A ball that stops on a plate presses it,", "so you can open gates from afar."},
      {"Lure them into traps", "Monsters chase you. Stand with a trap between",
       "you and the monster: it runs right in!"},
      {"Monsters see and hear", "They see you wherever nothing stands between,",
       "and hear you walk close. Keep out of sight!"},
      {"Trap a monster", "Throw a ball past a trap: a monster", "that runs after the ball falls right in."},
      {"Fast ways", "Walk into a swirl and pop out of the pad", "with the same colour and number of dots."},
      {"Balls take fast ways too", "Throw a ball into a swirl and it flies", "on out of its pad."},
      {"Power areas", "Throw from a glowing ring: the ball grows big",
       "and flies far. Only power balls hurt the boss!"},
      {"Big jump", "Stand on the arrows, pull back and let go", "to jump the way the arrows point."}},
     "or",
     "safe"},
    {"lang/tc/",
     {{"點一下就走", "點一下想去的地方，", "Wobbet 會自己找路走過去。"},
      {"踩踏板開門", "踩上踏板，顏色和符號", "相同的門就會打開。"},
      {"放大", "兩指張開，或點一下放大鏡，", "就能看得更清楚。"},
      {"縮小", "兩指捏合，或再點一下放大鏡，", "就能看到整個關卡。"},
      {"雙指輕點", "遊戲中按鈕會隱藏起來。", "用兩根手指點一下，按鈕就會再出現。"},
      {"拉動投球", "按住 Wobbet，往後拉再放開，", "他就會把球往反方向丟出去。"},
      {"把球丟到踏板上", "停在踏板上的球也會壓下踏板，", "從遠處就能把門打開。"},
      {"引誘怪物掉進陷阱", "怪物會追你。站到陷阱的另一邊，", "讓怪物自己衝進去！"},
      {"怪物看得見也聽得到", "只要中間沒有遮擋，牠們就看得見你，走近時也會聽到。", "別被發現！"},
      {"讓怪物掉進陷阱", "把球丟過陷阱，", "追著球跑的怪物就會掉進去。"},
      {"快速通道", "走進漩渦，就會從顏色和點數", "相同的出口跳出來。"},
      {"球也能走快速通道", "把球丟進漩渦，", "它會從對應的出口飛出來。"},
      {"能量區", "站在發光的圓圈裡投球，球會變大、飛得更遠。", "只有能量球才能打傷頭目！"},
      {"大跳躍", "站在箭頭上，往後拉再放開，", "就會朝箭頭的方向跳過去。"}},
     "或",
     "安全"},
    {"lang/sc/",
     {{"点一下就走", "点一下想去的地方，", "Wobbet 会自己找路走过去。"},
      {"踩踏板开门", "踩上踏板，颜色和符号", "相同的门就会打开。"},
      {"放大", "两指张开，或点一下放大镜，", "就能看得更清楚。"},
      {"缩小", "两指捏合，或再点一下放大镜，", "就能看到整个关卡。"},
      {"双指轻点", "游戏中按钮会隐藏起来。", "用两根手指点一下，按钮就会再出现。"},
      {"拉动投球", "按住 Wobbet，往后拉再松开，", "他就会把球往反方向扔出去。"},
      {"把球扔到踏板上", "停在踏板上的球也会压下踏板，", "从远处就能把门打开。"},
      {"引诱怪物掉进陷阱", "怪物会追你。站到陷阱的另一边，", "让怪物自己冲进去！"},
      {"怪物看得见也听得到", "只要中间没有遮挡，它们就看得见你，走近时也会听到。", "别被发现！"},
      {"让怪物掉进陷阱", "把球扔过陷阱，", "追着球跑的怪物就会掉进去。"},
      {"快速通道", "走进漩涡，就会从颜色和点数", "相同的出口跳出来。"},
      {"球也能走快速通道", "把球扔进漩涡，", "它会从对应的出口飞出来。"},
      {"能量区", "站在发光的圆圈里投球，球会变大、飞得更远。", "只有能量球才能打伤头目！"},
      {"大跳跃", "站在箭头上，往后拉再松开，", "就会朝箭头的方向跳过去。"}},
     "或",
     "安全"},
    {"lang/kr/",
     {{"탭해서 걷기", "가고 싶은 곳을 탭하세요.", "Wobbet이 알아서 길을 찾아갑니다."},
      {"발판으로 문 열기", "발판을 밟으면 색과 기호가", "같은 문이 열립니다."},
      {"확대", "두 손가락을 벌리거나 돋보기를", "탭하면 가까이 볼 수 있습니다."},
      {"축소", "두 손가락을 오므리거나 돋보기를 다시", "탭하면 레벨 전체를 볼 수 있습니다."},
      {"두 손가락 탭", "플레이 중에는 버튼이 숨겨집니다.", "두 손가락으로 탭하면 다시 나타납니다."},
      {"당겨서 던지기", "Wobbet을 누르고 뒤로 당겼다 놓으면", "반대쪽으로 공을 던집니다."},
      {"발판에 공 던지기", "발판 위에 멈춘 공도 발판을 누릅니다.", "멀리서도 문을 열 수 있어요."},
      {"함정으로 유인하기", "몬스터가 쫓아옵니다. 함정 건너편에 서서", "몬스터가 빠지게 하세요!"},
      {"몬스터는 보고 듣습니다", "가린 것이 없으면 어디서든 보이고, 가까이 걸으면",
       "소리를 듣습니다. 들키지 마세요!"},
      {"몬스터를 함정에", "함정 너머로 공을 던지면", "공을 쫓던 몬스터가 빠집니다."},
      {"지름길", "소용돌이에 들어가면 색과 점의 개수가", "같은 발판에서 나옵니다."},
      {"공도 지름길을 지나요", "소용돌이에 공을 던지면", "짝이 되는 발판에서 날아 나옵니다."},
      {"파워 구역", "빛나는 원 안에서 던지면 공이 커지고 멀리 날아갑니다.",
       "보스는 파워 공으로만 다치게 할 수 있어요!"},
      {"큰 점프", "화살표 위에 서서 뒤로 당겼다 놓으면", "화살표 방향으로 점프합니다."}},
     "또는",
     "안전"},
    {"lang/jp/",
     {{"タップで歩く", "行きたい場所をタップしよう。", "Wobbet が自分で道を見つけて歩くよ。"},
      {"スイッチで門を開ける", "スイッチを踏むと、色と記号が", "同じ門が開くよ。"},
      {"ズームイン", "2本の指を広げるか、虫めがねを", "タップすると近くで見られるよ。"},
      {"ズームアウト", "2本の指をつまむか、もう一度虫めがねを", "タップするとステージ全体が見えるよ。"},
      {"2本指タップ", "プレイ中はボタンがかくれるよ。", "2本の指でタップするとまた出てくるよ。"},
      {"引っぱって投げる", "Wobbet を押して、引っぱってはなすと", "反対の方向にボールを投げるよ。"},
      {"スイッチにボールを", "スイッチの上で止まったボールもスイッチを押す。",
       "遠くからでも門を開けられるよ。"},
      {"わなにおびき寄せる", "モンスターは追いかけてくる。わなの向こう側に立って",
       "モンスターを落としちゃおう！"},
      {"モンスターは見て聞く", "間に何もないと見つかるし、近くを歩くと",
       "音を聞かれるよ。見つからないように！"},
      {"モンスターをわなに", "わなの向こうにボールを投げると", "ボールを追いかけたモンスターが落ちるよ。"},
      {"ワープ", "うずに入ると、色と点の数が", "同じパッドから飛び出すよ。"},
      {"ボールもワープする", "うずにボールを投げこむと", "つながったパッドから飛び出すよ。"},
      {"パワーエリア", "光る輪の中から投げると、ボールが大きくなって遠くまで飛ぶ。",
       "ボスにきくのはパワーボールだけ！"},
      {"大ジャンプ", "矢印の上で引っぱってはなすと", "矢印の方向にジャンプするよ。"}},
     "または",
     "安全"},
};

// Any byte past ASCII: the text needs the CJK font.
bool isCjk(const char* utf8) {
    // The cast matters: where char is signed, UTF-8 bytes from 0x80 up are negative and would
    // never pass the comparison. One such byte decides for the whole string, so "Wobbet 會自己找路走過去。"
    // counts as CJK despite its Latin start, while "or" does not. The pointer must not be null; an
    // empty string gives false.
    for (const char* p = utf8; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return true;
    return false;
}

// Runs `draw` with the origin moved to (x, y) and scaled by s.
void at(Canvas& c, double x, double y, double s, const std::function<void()>& draw) {
    cairo_save(c.cr());
    // Translate before scale, so that x and y stay in page pixels and s affects only what `draw`
    // paints. With (110, 250) and 1.6, the local point (10, 10) lands on (126, 266); the other way
    // round the offset would be scaled too.
    cairo_translate(c.cr(), x, y);
    cairo_scale(c.cr(), s, s);
    draw();
    cairo_restore(c.cr());
}

// `page` counts from 1 and is not range-checked; it selects the words, is printed in the badge and
// seeds the grass. This must be a page's first call, because it paints over the whole middle of
// the canvas.
void card(Canvas& c, const Texts& t, int page) {
    const PageText& words = t.pages[page - 1];
    const char *title = words.title, *line1 = words.line1, *line2 = words.line2;
    cairo_t* cr = c.cr();
    // The shadow has the card's size but sits 2 to the right and 6 down, so once the card is
    // painted over it only a strip at the right and bottom edges remains visible.
    c.fillRoundRect(6, 10, W - 12, H - 14, 34, Rgba::hex(0x000000, 0.25));
    c.fillRoundRect(4, 4, W - 12, H - 14, 34, Rgba::hex(0xfff6e2));
    c.strokeRoundRect(4, 4, W - 12, H - 14, 34, Rgba::hex(0xf0a040), 6);
    // Page number badge and title.
    c.fillEllipse(54, 44, 26, 26, kTitle);
    c.strokeEllipse(54, 44, 26, 26, Rgba::hex(0xffffff), 3);
    label(c, std::to_string(page), 54, 45, 28, 40, Rgba::hex(0xffffff), kTitle.darker(0.3));
    label(c, title, 380, 42, 38, 560, kTitle, Rgba::hex(0xffffff), isCjk(title));
    // Tests the pointer before the character, so a null line2 and an empty one both lead to the
    // single, larger line placed between the two usual rows.
    if (line2 && *line2) {
        label(c, line1, 380, 78, 21, 660, kInk, Rgba::hex(0xfff6e2), isCjk(line1));
        label(c, line2, 380, 100, 21, 660, kInk, Rgba::hex(0xfff6e2), isCjk(line2));
    } else {
        label(c, line1, 380, 86, 23, 660, kInk, Rgba::hex(0xfff6e2), isCjk(line1));
    }
    // Scene panel: a patch of meadow.
    double y0 = PY0 + 14;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y0 + PH);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.84, 0.42);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.47, 0.74, 0.33);
    // Drops any path left by earlier drawing, which the fill below would otherwise paint as well.
    cairo_new_path(cr);
    cairo_rectangle(cr, PX0, y0, PW, PH - 20);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context took its own reference in cairo_set_source, so ours can be released here;
    // without this, each picture would leak a pattern.
    cairo_pattern_destroy(p);
    // Seeding from the page number alone gives a page the same grass in every language and on
    // every run, while different pages get different grass.
    art::Rng rng(static_cast<uint64_t>(page) * 977);
    for (int k = 0; k < 60; ++k) {
        // The margins keep the tufts inside the panel: roots lie between y 126 and 402, and the
        // blades rise at most 7, to 119, just below the top edge at 118.
        double x = rng.uniform(PX0 + 10, PX0 + PW - 10), y = rng.uniform(y0 + 8, y0 + PH - 28);
        c.line(x, y, x - 3, y - 7, Rgba::hex(0x3f8a32, 0.45), 2);
        c.line(x, y, x + 3, y - 6, Rgba::hex(0x3f8a32, 0.45), 2);
    }
    c.strokeRoundRect(PX0, y0, PW, PH - 20, 18, Rgba::hex(0x6a9a40), 4);
}

void dots(Canvas& c, double x0, double y0, double x1, double y1, const Rgba& col, double r = 4) {
    double len = std::hypot(x1 - x0, y1 - y0);
    int n = static_cast<int>(len / 18);
    for (int i = 0; i <= n; ++i) {
        // A line shorter than 18 has n = 0; t is then fixed at 0, which avoids 0/0 and leaves a
        // single dot at the start.
        double t = n ? static_cast<double>(i) / n : 0;
        c.fillEllipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, r, col);
    }
}

// Sets 12 on, 10 off on the shared cairo context before drawing the line. The save and restore
// keep the pattern from spreading to every later stroke of the picture.
void dashes(Canvas& c, double x0, double y0, double x1, double y1, const Rgba& col, double w) {
    cairo_t* cr = c.cr();
    double d[] = {12, 10};
    cairo_save(cr);
    cairo_set_dash(cr, d, 2, 0);
    c.line(x0, y0, x1, y1, col, w);
    cairo_restore(cr);
}

// Both ellipses are wider than high, so the rings look as if they lie flat on the ground. Call it
// before finger(), so that the fingertip ends up on top.
void tapRing(Canvas& c, double x, double y) {
    c.strokeEllipse(x, y, 26, 16, Rgba::hex(0xffffff), 4);
    c.strokeEllipse(x, y, 12, 7, Rgba::hex(0xffd23c), 3);
}

void bubble(Canvas& c, double x, double y, const char* mark, const Rgba& col) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 20, 0, 2 * kPi);
    // Starts a second subpath for the tail; without the move, a line would run from the circle's
    // end at (x + 20, y) to the tail. Both ends of the tail's base lie within the radius of 20,
    // and only the tip sticks out, to the lower left.
    cairo_move_to(cr, x - 6, y + 17);
    cairo_line_to(cr, x - 12, y + 30);
    cairo_line_to(cr, x + 4, y + 19);
    fillStroke(cr, Rgba::hex(0xffffff), kInk, 2.5);
    label(c, mark, x, y, 28, 30, col, Rgba::hex(0xffffff));
}

// (cx, cy) is the centre, and the screen is inset by 14 on each side: 380 x 230 outside leaves 352
// x 202 of screen. The small dark ellipse sits in the middle of the right-hand border.
void phone(Canvas& c, double cx, double cy, double w, double h) {
    c.fillRoundRect(cx - w / 2, cy - h / 2, w, h, 22, Rgba::hex(0x3a3a48));
    c.fillRoundRect(cx - w / 2 + 14, cy - h / 2 + 14, w - 28, h - 28, 10, Rgba::hex(0x9ed86a));
    c.fillEllipse(cx + w / 2 - 7, cy, 3, 8, Rgba::hex(0x5a5a68));
}

void page1(Canvas& c, const Texts& t) {
    card(c, t, 1);
    dots(c, 200, 330, 560, 250, Rgba::hex(0xfff4c8, 0.9));
    miniHero(c, 170, 290, 1.2);
    tapRing(c, 575, 250);
    finger(c, 578, 244, kPi / 2, 1.1);
}

// The plate and the gate are both given 1 as their first number, which ties them together as the
// caption says; change them as a pair. Page 7 does the same with 3.
void page2(Canvas& c, const Texts& t) {
    card(c, t, 2);
    at(c, 110, 250, 1.6, [&] { obj::plate(c, 1, 5, false); });
    miniHero(c, 167, 222, 0.95);
    arrow(c, 270, 300, 400, 300, Rgba::hex(0xffffff), 7);
    at(c, 430, 170, 1.6, [&] { obj::gateDoor(c, 1, 3); });
}

// Shared by pages 3 and 4. Fingers and arrows are mirrored through (300, 270), the centre of the
// phone, so changing one side's offsets means changing the other's.
void pinch(Canvas& c, const Texts& t, bool apart) {
    phone(c, 300, 270, 380, 230);
    double d = apart ? 70 : 30;
    // Arrows run from distance a0 to a1 on either side of the centre, so swapping 40 and 110 turns
    // them round: outwards when `apart`, inwards otherwise. The fingers stand at 70 or 30 to
    // match.
    double a0 = apart ? 40.0 : 110.0, a1 = apart ? 110.0 : 40.0;
    finger(c, 300 - d, 290 + d * 0.4, kPi * 0.3, 1.0);
    finger(c, 300 + d, 250 - d * 0.4, kPi * 1.3, 1.0);
    arrow(c, 300 - a0, 275 + a0 * 0.4, 300 - a1, 275 + a1 * 0.4, Rgba::hex(0xffffff), 5);
    arrow(c, 300 + a0, 265 - a0 * 0.4, 300 + a1, 265 - a1 * 0.4, Rgba::hex(0xffffff), 5);
    label(c, t.orWord, 560, 270, 30, 80, kInk, Rgba::hex(0xffffff), isCjk(t.orWord));
}

void page3(Canvas& c, const Texts& t) {
    card(c, t, 3);
    pinch(c, t, true);
    at(c, 610, 222, 1.0, [&] {
        art::Canvas& cc = c;
        cc.fillEllipse(48, 46, 38, 38, Rgba::hex(0x52c0d8));
        cc.strokeEllipse(48, 46, 38, 38, Rgba::hex(0xf7f1e2), 5);
        cc.strokeEllipse(44, 42, 15, 15, Rgba::hex(0xffffff), 5);
        cc.line(55, 53, 66, 64, Rgba::hex(0xffffff), 7);
        cc.line(37, 42, 51, 42, Rgba::hex(0xffffff), 4);
        cc.line(44, 35, 44, 49, Rgba::hex(0xffffff), 4);
    });
}

void page4(Canvas& c, const Texts& t) {
    card(c, t, 4);
    pinch(c, t, false);
    // The same magnifier as on page 3 without the upright stroke, which turns the plus into a
    // minus. The two copies are separate, so a change of shape has to be made in both.
    at(c, 610, 222, 1.0, [&] {
        c.fillEllipse(48, 46, 38, 38, Rgba::hex(0x52c0d8));
        c.strokeEllipse(48, 46, 38, 38, Rgba::hex(0xf7f1e2), 5);
        c.strokeEllipse(44, 42, 15, 15, Rgba::hex(0xffffff), 5);
        c.line(55, 53, 66, 64, Rgba::hex(0xffffff), 7);
        c.line(37, 42, 51, 42, Rgba::hex(0xffffff), 4);
    });
}

void page5(Canvas& c, const Texts& t) {
    card(c, t, 5);
    phone(c, 380, 270, 440, 250);
    // Pause and zoom buttons popping up in the top corners.
    c.fillEllipse(200, 190, 22, 22, Rgba::hex(0xf2a640));
    c.fillRoundRect(191, 178, 6, 24, 2, Rgba::hex(0xffffff));
    c.fillRoundRect(203, 178, 6, 24, 2, Rgba::hex(0xffffff));
    c.fillEllipse(560, 190, 22, 22, Rgba::hex(0x52c0d8));
    c.strokeEllipse(557, 187, 9, 9, Rgba::hex(0xffffff), 3.5);
    for (double x : {200.0, 560.0})
        for (int k = 0; k < 3; ++k) obj::sparkle(c, x - 30 + k * 30, 154, 6, Rgba::hex(0xfff4a0));
    tapRing(c, 350, 300);
    tapRing(c, 420, 300);
    finger(c, 350, 296, kPi / 2 + 0.15, 1.0);
    finger(c, 420, 296, kPi / 2 - 0.15, 1.0);
}

// `power` stretches only the throw; the pull-back line and its ring stay the same length. From
// (230, 290) with power 1 the throw ends at (500, 180).
void aim(Canvas& c, double hx, double hy, double power) {
    // Pull back down-left from the hero; the throw goes up-right.
    dashes(c, hx + 30, hy - 10, hx + 270 * power, hy - 110 * power, Rgba::hex(0x000000, 0.35), 5);
    c.line(hx - 10, hy + 10, hx - 90, hy + 60, Rgba::hex(0x000000, 0.2), 8);
    c.strokeEllipse(hx - 100, hy + 66, 12, 12, Rgba::hex(0xffffff), 4);
    // The cross is drawn from 16 to 40, so its middle is at (28, 28); taking 28 off both offsets
    // centres it on the end of the throw.
    at(c, hx + 270 * power - 28, hy - 110 * power - 28, 1.0, [&] {
        c.line(16, 16, 40, 40, Rgba::hex(0xf0503c), 6);
        c.line(40, 16, 16, 40, Rgba::hex(0xf0503c), 6);
    });
}

void page6(Canvas& c, const Texts& t) {
    card(c, t, 6);
    miniHero(c, 230, 260, 1.1);
    aim(c, 230, 290, 1.0);
    // The same point as the ring drawn by aim(), which is at hx - 100, hy + 66 = (130, 356). If
    // the hero or the aim moves, the finger has to move along.
    finger(c, 130, 356, -kPi * 0.3, 1.0);
    obj::ball(c, 440, 210, 16, 0.5, 1, 1, 1);
    arrow(c, 120, 376, 80, 396, Rgba::hex(0xffffff), 4);
}

// Tells its story from left to right: throw, ball at rest, arrow, gate. The plate is painted
// before the ball so that the ball lies on top of it.
void page7(Canvas& c, const Texts& t) {
    card(c, t, 7);
    miniHero(c, 140, 290, 1.0);
    dashes(c, 170, 280, 350, 240, Rgba::hex(0x000000, 0.35), 5);
    at(c, 330, 196, 1.5, [&] { obj::plate(c, 3, 5, false); });
    obj::ball(c, 384, 242, 15, 0.3, 1, 1, 1);
    arrow(c, 450, 260, 520, 260, Rgba::hex(0xffffff), 6);
    at(c, 530, 190, 1.35, [&] { obj::gateDoor(c, 3, 6); });
}

void page8(Canvas& c, const Texts& t) {
    card(c, t, 8);
    at(c, 270, 130, 1.4, [&] { obj::pit(c); });
    // The trail stops at x 330 and resumes at x 420; the monster stands in that gap, at x 382, and
    // the second part leads on to the hero.
    dots(c, 150, 350, 330, 390, Rgba::hex(0xfff4c8, 0.9));
    dots(c, 420, 390, 600, 300, Rgba::hex(0xfff4c8, 0.9));
    miniHero(c, 630, 260, 1.0);
    miniEnemy(c, 1, 382, 318, 1.0);
    bubble(c, 420, 250, "!", Rgba::hex(0xe0483e));
    arrow(c, 200, 340, 320, 330, Rgba::hex(0xffffff), 5);
}

void page9(Canvas& c, const Texts& t) {
    card(c, t, 9);
    // A monster sees along every clear straight line, all round him (no cone): the line to the
    // hero in the open is clear, the one to the hero behind the hedge ends at the hedge.
    miniEnemy(c, 1, 230, 270, 1.1);
    bubble(c, 268, 200, "?", Rgba::hex(0x3f86e0));
    dashes(c, 262, 262, 440, 206, Rgba::hex(0xfff4a0, 0.95), 5);
    miniHero(c, 460, 200, 0.9);
    bubble(c, 490, 132, "!", Rgba::hex(0xe0483e));
    // Ends at (586, 326), a little inside the hedge, whose leaves begin at x 572. The hedge is
    // painted afterwards and covers the tip, so the line seems to stop at the leaves, short of the
    // hero at x 690.
    dashes(c, 262, 282, 586, 326, Rgba::hex(0xfff4a0, 0.95), 5);
    // Lays out two by two: k % 2 picks the column and its shade of green, k / 2 the row. The
    // centres fall at x 600 and 636, y 300 and 336.
    for (int k = 0; k < 4; ++k)
        c.fillEllipse(600 + (k % 2) * 36, 300 + (k / 2) * 36, 28, 24, Rgba::hex(k % 2 ? 0x3f8a32 : 0x2f7a2a));
    miniHero(c, 690, 350, 0.8);
    label(c, t.safe, 690, 408, 20, 80, Rgba::hex(0xffffff), Rgba::hex(0x3f8a32), isCjk(t.safe));
}

void page10(Canvas& c, const Texts& t) {
    card(c, t, 10);
    at(c, 300, 120, 1.3, [&] { obj::pit(c); });
    miniHero(c, 130, 250, 0.9);
    dashes(c, 160, 240, 560, 230, Rgba::hex(0x000000, 0.3), 5);
    obj::ball(c, 580, 236, 15, 0, 1, 1, 1);
    miniEnemy(c, 2, 400, 300, 1.0);
    arrow(c, 440, 290, 520, 270, Rgba::hex(0xffffff), 5);
    bubble(c, 430, 226, "!", Rgba::hex(0xe0483e));
}

// Entrance and exit get the same number, 1, as the caption promises a matching pair; page 12 uses
// 3 for both.
void page11(Canvas& c, const Texts& t) {
    card(c, t, 11);
    at(c, 120, 210, 1.7, [&] { obj::fastWayIn(c, 1, 0.5, 0.3, 1); });
    at(c, 480, 210, 1.7, [&] { obj::fastWayOut(c, 1, 0.4); });
    miniHero(c, 630, 290, 0.9);
    cairo_t* cr = c.cr();
    // dashes() draws only straight lines, so this curve is built and stroked by hand. The path can
    // be made before cairo_save because cairo does not keep it in the saved state.
    cairo_new_path(cr);
    cairo_move_to(cr, 250, 250);
    cairo_curve_to(cr, 320, 150, 420, 150, 480, 240);
    double d[] = {14, 10};
    cairo_save(cr);
    cairo_set_dash(cr, d, 2, 0);
    c.setColor(Rgba::hex(0xffffff));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Placed by hand to continue the curve, which arrives at (480, 240) heading down and to the
    // right. Move the curve's last two points and this arrow needs to follow.
    arrow(c, 470, 226, 484, 246, Rgba::hex(0xffffff), 6);
}

void page12(Canvas& c, const Texts& t) {
    card(c, t, 12);
    miniHero(c, 110, 270, 0.9);
    dashes(c, 140, 270, 230, 270, Rgba::hex(0x000000, 0.3), 5);
    at(c, 220, 226, 1.4, [&] { obj::fastWayIn(c, 3, 1.2, 0.6, 1); });
    obj::ball(c, 270, 262, 14, 0, 1, 1, 0.8);
    at(c, 470, 226, 1.4, [&] { obj::fastWayOut(c, 3, 0.6); });
    dashes(c, 560, 270, 660, 230, Rgba::hex(0x000000, 0.3), 5);
    obj::ball(c, 680, 226, 14, 1, 1, 1, 1);
}

void page13(Canvas& c, const Texts& t) {
    card(c, t, 13);
    at(c, 80, 210, 1.6, [&] { obj::powerObj(c, false, 2); });
    miniHero(c, 170, 280, 0.9);
    dashes(c, 210, 270, 470, 220, Rgba::hex(0x000000, 0.3), 6);
    // Radius argument 26, against 14 to 16 for the balls on the other pages, to show the growth
    // the caption speaks of.
    obj::ball(c, 470, 218, 26, 0.4, 1, 1, 1);
    // The boss rising out of its sea.
    cairo_t* cr = c.cr();
    c.fillRoundRect(520, 300, 200, 98, 10, Rgba::hex(0x3f86c8));
    cairo_new_path(cr);
    cairo_move_to(cr, 540, 320);
    cairo_curve_to(cr, 540, 170, 700, 170, 700, 320);
    cairo_close_path(cr);
    fillStroke(cr, Rgba::hex(0x7a5ab8), kInk, 3);
    // Steps from -1 to 1, one pass per eye. The whites sit 28 from the middle and the pupils 26,
    // so the boss looks slightly inwards, and 4 lower, so slightly down.
    for (int s = -1; s <= 1; s += 2) {
        c.fillEllipse(620 + s * 28, 250, 14, 16, Rgba::hex(0xffffff));
        c.fillEllipse(620 + s * 26, 254, 6, 8, kInk);
    }
    // Outlines the sea again after the body, which reaches down to y 320. The water line at y 300
    // thus crosses in front of the boss and makes it look partly sunk.
    c.strokeRoundRect(520, 300, 200, 98, 10, Rgba::hex(0xcdeeff), 3);
    for (int k = 0; k < 4; ++k) obj::sparkle(c, 520 + k * 20, 190 + (k % 2) * 24, 8, Rgba::hex(0xffe066));
}

void page14(Canvas& c, const Texts& t) {
    card(c, t, 14);
    // The water to be jumped spans x 300 to 420. The arc below is centred on it: its middle is at
    // x 360, y 152.5, and it runs from 200 to 520, clear of both banks.
    c.fillRoundRect(300, 120, 120, 276, 0, Rgba::hex(0x3f86c8));
    for (int k = 0; k < 5; ++k) c.line(310, 150 + k * 50, 340, 150 + k * 50, Rgba::hex(0xcdeeff), 3);
    for (int k = 0; k < 2; ++k) {
        at(c, 170, 190 + k * 70, 1.0, [&] { obj::jumpSign(c, 0); });
        at(c, 470, 190 + k * 70, 1.0, [&] { obj::jumpSign(c, 0); });
    }
    miniHero(c, 150, 270, 0.9);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 200, 250);
    cairo_curve_to(cr, 280, 120, 440, 120, 520, 250);
    double d[] = {14, 10};
    cairo_save(cr);
    cairo_set_dash(cr, d, 2, 0);
    c.setColor(Rgba::hex(0xffffff));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
    arrow(c, 508, 232, 522, 254, Rgba::hex(0xffffff), 6);
    // The same hero a second time, after landing; the one at x 150 shows him before the jump.
    miniHero(c, 600, 270, 0.9);
}

}  // namespace

// Draws 70 pictures, 14 for each of the five entries in kTexts. To add a page, extend the `pages`
// list here, the loop limit and the array size in Texts together, and give every language its
// words.
ART_PAINTER(paintLevelInstructions) {
    // Position fixes the file number, while the badge comes from the number each function passes
    // to card(), so the two must agree: index 7 is page8, which calls card(c, t, 8) and is written
    // as instruction_008.png.
    void (*pages[])(Canvas&, const Texts&) = {page1, page2, page3,  page4,  page5,  page6,  page7,
                                              page8, page9, page10, page11, page12, page13, page14};
    for (const Texts& t : kTexts)
        for (int i = 0; i < 14; ++i) {
            // A fresh canvas per picture, so no paint or cairo state carries over from one page or
            // language to the next.
            Canvas c(W, H);
            pages[i](c, t);
            out.image(
                std::string(t.folder) + art::formatFrame("Images/Instruction/instruction_%03d.png", i + 1),
                c);
        }
}
