// The extras screens: the theme song's lyrics and the concept-art gallery; and the fonts
// the game's labels use.
#include "screens/scenery.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace screens {
namespace {

// Paints the theme-song lyric pages and the concept-art gallery through cairo, and names the font
// files for the game's labels. The `ART_PAINTER` functions are the entry points: they make a
// canvas, draw on it and hand it to `out` with a path that starts with the language's folder. Both
// kinds of page begin with `paper`. The gallery's page functions receive only a canvas, so their
// language travels through `tNoteLanguage`, which must be set before a page is drawn. Fixed random
// seeds drive the paper and pencil wobble, so the order of random draws shapes the picture.
void paper(Canvas& c, uint64_t seed, const Rgba& tone) {
    cairo_t* cr = c.cr();
    c.setColor(tone);
    cairo_paint(cr);
    // The fibres use a generator of their own, so changing their count leaves the pencil strokes
    // of a page as they were.
    art::Rng rng(seed);
    // Fibres and a soft darkening towards the edges read as paper.
    for (int i = 0; i < 900; ++i) {
        double x = rng.uniform(0, c.width()), y = rng.uniform(0, c.height()), a = rng.uniform(0, M_PI);
        c.line(x, y, x + std::cos(a) * 6, y + std::sin(a) * 6, tone.darker(0.08).withAlpha(0.35), 1);
    }
    // The shading is clear inside the inner radius and grows towards the outer one. On a 1080 x
    // 720 page the radii are 216 and about 670, and a corner lies about 649 from the centre, so
    // the corners get nearly the full 0.25 alpha.
    cairo_pattern_t* g = cairo_pattern_create_radial(c.width() / 2.0, c.height() / 2.0, c.height() * 0.3,
                                                     c.width() / 2.0, c.height() / 2.0, c.width() * 0.62);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.35, 0.2, 0.05, 0.25);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // This drops only our own reference; the context holds another for as long as the gradient is
    // its source.
    cairo_pattern_destroy(g);
}

// The concept pages' notes in the other caption languages, by their English words; the page
// being drawn is in the language `tNoteLanguage` (0 English, then the order of languageFolders()).
thread_local std::size_t tNoteLanguage = 0;

// Looks the text up by its exact English words. Text without an entry comes back unchanged, so
// rewording a note in a page function without changing its key here makes it appear in English on
// the translated pages. The result can be the caller's own pointer, so it is valid only as long as
// the argument is.
const char* noteIn(const char* english) {
    struct Note {
        const char* english;
        const char* other[4];  // traditional Chinese, simplified Chinese, Korean, Japanese
    };
    // The last entry is used as a `snprintf` format, so its key and its four translations must
    // each keep exactly one `%d`.
    static const Note kNotes[] = {
        {"Wobbet - our hero",
         {"Wobbet：我們的主角", "Wobbet：我们的主角", "Wobbet - 우리의 주인공", "Wobbet - ぼくらの主人公"}},
        {"round & soft - squash when he lands!",
         {"圓圓軟軟，落地時會壓扁！", "圆圆软软，落地时会压扁！", "동글동글 말랑말랑 - 착지할 때 찌그러져요!",
          "まるくてやわらか - 着地でむぎゅっ！"}},
        {"scarf is ALWAYS red",
         {"圍巾永遠是紅色", "围巾永远是红色", "목도리는 언제나 빨간색", "マフラーはいつも赤"}},
        {"blink!", {"眨眼！", "眨眼！", "깜빡!", "まばたき！"}},
        {"ball: red + cream band",
         {"球：紅色加奶油色條紋", "球：红色加奶油色条纹", "공: 빨강 + 크림색 띠",
          "ボール：赤にクリーム色の帯"}},
        {"The cat guards", {"貓咪守衛", "猫咪守卫", "고양이 경비병", "ねこの見張り番"}},
        {"normal", {"普通", "普通", "보통", "ふつう"}},
        {"fast", {"快速", "快速", "빠름", "はやい"}},
        {"flying", {"飛行", "飞行", "비행", "空飛ぶ"}},
        {"blinking", {"閃爍", "闪烁", "깜빡이", "点滅"}},
        {"they SEE in straight lines, HEAR when you run close",
         {"牠們看得見直線上的你，你跑近時也聽得到", "它们看得见直线上的你，你跑近时也听得到",
          "직선으로 보고, 가까이 뛰면 들어요", "まっすぐ見て、近くを走ると聞きつける"}},
        {"lure them into the traps!",
         {"把牠們引進陷阱！", "把它们引进陷阱！", "함정으로 유인하세요!", "わなにおびき寄せよう！"}},
        {"The boss (big!)", {"頭目（超大！）", "头目（超大！）", "보스 (거대!)", "ボス（でっかい！）"}},
        {"his hand strikes!",
         {"他的手會打下來！", "他的手会打下来！", "손으로 내려쳐요!", "手がふりおろされる！"}},
        {"land powered balls in his sea!",
         {"把能量球丟進他的海裡！", "把能量球扔进他的海里！", "파워 공을 바다에 던져 넣어요!",
          "パワーボールを海に入れろ！"}},
        {"Stage maps", {"關卡地圖", "关卡地图", "스테이지 지도", "ステージマップ"}},
        {"meadow", {"草原", "草原", "초원", "草原"}},
        {"red brick town", {"紅磚小鎮", "红砖小镇", "빨간 벽돌 마을", "赤レンガの町"}},
        {"jungle beach", {"叢林海灘", "丛林海滩", "정글 해변", "ジャングルの浜"}},
        {"sky fort", {"天空要塞", "天空要塞", "하늘 요새", "空のとりで"}},
        {"candy road", {"糖果小路", "糖果小路", "사탕 길", "キャンディの道"}},
        {"ride from the beach", {"從海灘出發", "从海滩出发", "해변에서 출발해서", "浜辺から出発して"}},
        {"up to the sky fort!", {"飛向天空要塞！", "飞向天空要塞！", "하늘 요새까지!", "空のとりでへ！"}},
        {"Level pieces", {"關卡元件", "关卡元件", "레벨 구성 요소", "ステージのしかけ"}},
        {"plate + gate share colour AND symbol",
         {"踏板和門的顏色與符號相同", "踏板和门的颜色与符号相同", "발판과 문은 색과 기호가 같아요",
          "スイッチと門は色も記号もおそろい"}},
        {"press, pull back, let go",
         {"按住、往後拉、放開", "按住、往后拉、松开", "누르고, 당기고, 놓기", "押して、引いて、はなす"}},
        {"trap", {"陷阱", "陷阱", "함정", "わな"}},
        {"Happy ending", {"快樂結局", "快乐结局", "해피 엔딩", "ハッピーエンド"}},
        {"home sweet home - with all three stars",
         {"甜蜜的家：集滿三顆星", "甜蜜的家：集满三颗星", "즐거운 나의 집 - 별 세 개 모두 모아서",
          "なつかしの我が家 - 星を3つぜんぶ集めて"}},
        {"final theme plays here",
         {"這裡播放片尾曲", "这里播放片尾曲", "여기서 엔딩 테마가 흘러요", "ここでエンディングテーマ"}},
        {"sheet %d / 6", {"第 %d / 6 張", "第 %d / 6 张", "%d / 6 장", "%d / 6 枚"}},
    };
    // Language 0 has no column in the table, which is why the index below is one less: language 2,
    // simplified Chinese, reads `other[1]`. With four columns, the language must stay within 0 to
    // 4.
    if (tNoteLanguage == 0) return english;
    for (const Note& n : kNotes)
        if (std::string_view(n.english) == english) return n.other[tNoteLanguage - 1];
    return english;
}

// Handwriting stand-in for notes on the concept pages, in the page's language.
void note(Canvas& c, const std::string& english, double x, double y, double size, const Rgba& ink,
          double angle = 0) {
    const char* text = noteIn(english.c_str());
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Moving the origin to the note's start before rotating makes the text turn about its own left
    // baseline point, not about the page corner. The restore at the end undoes this along with the
    // font and colour.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The font depends on the translated text and not on the language number, so a note that fell
    // back to English still gets the slanted Latin face.
    if (needsCjkFont(text))
        cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    else
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_OBLIQUE, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, 0, 0);
    c.setColor(ink);
    cairo_show_text(cr, text);
    cairo_restore(cr);
}

// ---- Theme song ----

struct Stanza {
    // The title and lines are bare pointers that own nothing; here they point at string literals,
    // which live as long as the program.
    const char* title;
    std::vector<const char*> lines;
};

// The lyrics in one language; the pages in other languages than English sit in their
// language's folder under the same name.
struct Lyrics {
    // Put straight in front of the image path, so a folder name must bring its own trailing slash.
    const char* folder;
    const char* title;
    const char* subtitle;
    Stanza left[3], right[3];
};

// Both columns are drawn with exactly three stanzas, so an entry needs all six; one left out of
// the braces would have a null title. The chorus is written out twice because it is sung in the
// left and in the right column.
const Lyrics kLyrics[] = {
    {"",
     "Wobbet's Big Adventure",
     "the theme song",
     {{"1.",
       {"Pack a ball and tie your scarf,", "the morning sun is bright,", "my ticket flew across the hills,",
        "I'll bring it home tonight!"}},
      {"Chorus",
       {"Hop, hop, over the meadow,", "tiptoe past the cats,", "roll a ball and watch them follow",
        "right into the traps!"}},
      {"2.",
       {"Through red brick town and jungle green,", "by seaside, snow and sky,",
        "a star on every little stand,", "a balloon to lift me high."}}},
     {{"Chorus",
       {"Hop, hop, over the meadow,", "tiptoe past the cats,", "roll a ball and watch them follow",
        "right into the traps!"}},
      {"3.",
       {"And when the great one watches me,", "I hold my breath and wait,", "one lucky throw into the sea,",
        "and home is past the gate!"}},
      {"Last time",
       {"Sweet home, sweet home, the candy road,", "my friend right by my side,",
        "the best of days is every day", "with Wobbet as your guide!"}}}},
    {"lang/tc/",
     "Wobbet 大冒險",
     "主題曲",
     {{"1.", {"帶上小球，繫好圍巾，", "早晨的陽光多明亮，", "我的車票飛過了山丘，", "今晚我要把它帶回家！"}},
      {"副歌", {"跳呀跳，越過草原，", "踮著腳尖溜過貓咪，", "滾顆小球看牠們追，", "一路掉進陷阱裡！"}},
      {"2.",
       {"穿過紅磚小鎮和綠色叢林，", "走過海邊、雪地和天空，", "每個小台上都有星星，",
        "熱氣球帶我飛得高高。"}}},
     {{"副歌", {"跳呀跳，越過草原，", "踮著腳尖溜過貓咪，", "滾顆小球看牠們追，", "一路掉進陷阱裡！"}},
      {"3.", {"當那個大傢伙盯著我看，", "我屏住呼吸靜靜等待，", "幸運的一球投進大海，", "穿過大門就是家！"}},
      {"最後一遍",
       {"甜蜜的家，甜蜜的家，糖果小路，", "我的朋友就在身旁，", "每一天都是最好的日子，",
        "有 Wobbet 為你帶路！"}}}},
    {"lang/sc/",
     "Wobbet 大冒险",
     "主题曲",
     {{"1.", {"带上小球，系好围巾，", "早晨的阳光多明亮，", "我的车票飞过了山丘，", "今晚我要把它带回家！"}},
      {"副歌", {"跳呀跳，越过草原，", "踮着脚尖溜过猫咪，", "滚颗小球看它们追，", "一路掉进陷阱里！"}},
      {"2.",
       {"穿过红砖小镇和绿色丛林，", "走过海边、雪地和天空，", "每个小台上都有星星，",
        "热气球带我飞得高高。"}}},
     {{"副歌", {"跳呀跳，越过草原，", "踮着脚尖溜过猫咪，", "滚颗小球看它们追，", "一路掉进陷阱里！"}},
      {"3.", {"当那个大家伙盯着我看，", "我屏住呼吸静静等待，", "幸运的一球投进大海，", "穿过大门就是家！"}},
      {"最后一遍",
       {"甜蜜的家，甜蜜的家，糖果小路，", "我的朋友就在身旁，", "每一天都是最好的日子，",
        "有 Wobbet 为你带路！"}}}},
    {"lang/kr/",
     "Wobbet의 대모험",
     "주제곡",
     {{"1.",
       {"공을 챙기고 목도리를 매고,", "아침 햇살이 눈부셔,", "내 표가 언덕 너머로 날아갔지,",
        "오늘 밤엔 꼭 집에 가져갈 거야!"}},
      {"후렴",
       {"깡충깡충, 초원을 넘어,", "살금살금 고양이를 지나,", "공을 굴리면 따라오지,", "함정 속으로 쏙!"}},
      {"2.",
       {"빨간 벽돌 마을과 푸른 정글을 지나,", "바닷가와 눈밭과 하늘을 건너,", "작은 발판마다 별 하나씩,",
        "열기구가 나를 높이 띄워."}}},
     {{"후렴",
       {"깡충깡충, 초원을 넘어,", "살금살금 고양이를 지나,", "공을 굴리면 따라오지,", "함정 속으로 쏙!"}},
      {"3.",
       {"커다란 그가 나를 지켜볼 때,", "숨을 죽이고 기다려,", "바다로 던진 행운의 한 방,",
        "문을 지나면 집이야!"}},
      {"마지막 후렴",
       {"즐거운 나의 집, 사탕 길을 따라,", "내 친구가 바로 곁에,", "매일매일이 최고의 날,",
        "Wobbet이 길을 안내해 줄게!"}}}},
    {"lang/jp/",
     "Wobbet の大冒険",
     "テーマソング",
     {{"1.",
       {"ボールを持って、マフラーを巻いて、", "朝の光はまぶしいな、", "ぼくのきっぷは丘をこえて飛んでった、",
        "今夜は家に持ち帰るんだ！"}},
      {"コーラス",
       {"ぴょんぴょん、草原をこえて、", "ねこのそばをそっとぬけて、", "ボールを転がせばついてくる、",
        "そのままわなの中へ！"}},
      {"2.",
       {"赤レンガの町と緑のジャングル、", "海と雪と空をこえて、", "小さな台にはひとつずつ星、",
        "気球がぼくを高く運ぶ。"}}},
     {{"コーラス",
       {"ぴょんぴょん、草原をこえて、", "ねこのそばをそっとぬけて、", "ボールを転がせばついてくる、",
        "そのままわなの中へ！"}},
      {"3.",
       {"大きなあいつが見つめるとき、", "息をひそめて待つんだ、", "海へ投げたラッキーな一球、",
        "門をくぐればおうちだよ！"}},
      {"さいごに",
       {"ホーム・スイート・ホーム、キャンディの道、", "友だちがすぐそばに、", "毎日が最高の一日、",
        "Wobbet が案内するよ！"}}}},
};

// Bold text for the lyrics: DejaVu Sans, or WenQuanYi for the CJK pages.
void lyricFont(cairo_t* cr, const char* utf8, double size) {
    // The face is chosen per string and not per page, so one page can mix both. Nothing is saved
    // or restored: the font stays set in the context until the next call, and text must be
    // measured after this.
    cairo_select_font_face(cr, needsCjkFont(utf8) ? "WenQuanYi Micro Hei" : "DejaVu Sans",
                           CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

// Draws one language's page at fixed positions. The paper seed is the same for each language, so
// the pages differ in their words but not in their background.
void paintLyrics(art::Output& out, const Lyrics& words) {
    Canvas c(960, 640);
    paper(c, 11, Rgba::hex(0xfff1d2));
    cairo_t* cr = c.cr();
    // A ribbon of notes around the border.
    c.strokeRoundRect(18, 18, 924, 604, 30, Rgba::hex(0xd89a4a), 6);
    c.strokeRoundRect(30, 30, 900, 580, 24, Rgba::hex(0xe8b870, 0.7), 2);
    // The close button sits in the top right corner: keep it clear.
    caption(c, words.title, 470, 70, fitSize(c, words.title, 42, 600), Rgba::hex(0xe2503a),
            Rgba::hex(0xffffff), 5);
    caption(c, words.subtitle, 470, 112, 20, Rgba::hex(0x8a5a2a), Rgba::hex(0xffffff), 0);
    drawHero(c, 92, 76, 27, 0, 0.15, 0.4, -0.2);
    drawBall(c, 140, 118, 11, Rgba::hex(0xe8402a), 0.4);
    // Three music notes in the lower right corner, a head and a stem each. The middle one is pink
    // and sits 14 lower than its blue neighbours.
    for (int i = 0; i < 3; ++i) {
        double x = 800 + i * 36, y = 560 + (i % 2) * 14;
        c.fillEllipse(x, y, 9, 7, Rgba::hex(i % 2 ? 0xe85a8a : 0x3a9ae8, 0.8));
        c.line(x + 8, y, x + 8, y - 28, Rgba::hex(i % 2 ? 0xe85a8a : 0x3a9ae8, 0.8), 3);
    }
    // `y` is a copy that runs down the column. A four-line stanza takes 25 + 4 * 24 + 12 = 133, so
    // with a start at 170 the last line of the third stanza sits at 533, above the inner border's
    // lower edge at 610. More lines or stanzas must fit in that space.
    auto column = [&](const Stanza* st, int n, double x, double y) {
        for (int s = 0; s < n; ++s) {
            lyricFont(cr, st[s].title, 18);
            c.setColor(Rgba::hex(0xe2503a));
            cairo_move_to(cr, x, y);
            cairo_show_text(cr, st[s].title);
            y += 25;
            for (const char* line : st[s].lines) {
                // Set again for each line, because the line before may have left a reduced size
                // behind and the measurement below depends on the current size.
                lyricFont(cr, line, 17);
                // A long line is narrowed to stay inside its column.
                cairo_text_extents_t ext;
                cairo_text_extents(cr, line, &ext);
                if (ext.x_advance > 400) cairo_set_font_size(cr, 17 * 400 / ext.x_advance);
                c.setColor(Rgba::hex(0x5a3418));
                cairo_move_to(cr, x + 14, y);
                cairo_show_text(cr, line);
                y += 24;
            }
            y += 12;
        }
    };
    column(words.left, 3, 76, 170);
    column(words.right, 3, 488, 170);
    out.image(std::string(words.folder) + "Images/ThemeSong/theme_song_lyrics.png", c);
}

ART_PAINTER(paintThemeSong) {
    for (const Lyrics& words : kLyrics) paintLyrics(out, words);
}

// ---- Concept art ----

constexpr int kPageW = 1080, kPageH = 720;
// Sketch strokes take this colour with an alpha of their own for each pass; the boss's crown uses
// it as it stands.
const Rgba kPencil = Rgba::hex(0x4a4a52, 0.85);
const Rgba kInk = Rgba::hex(0x3a3a6a);

// A pencil circle, drawn twice with a little wobble like a quick sketch.
void sketchEllipse(Canvas& c, art::Rng& rng, double cx, double cy, double rx, double ry) {
    cairo_t* cr = c.cr();
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass starts at a random angle and covers 2.15 * pi, about 387 degrees, so the ends
        // overlap by some 27 degrees as in a hand-drawn ring. The two passes therefore overlap in
        // different places.
        double a0 = rng.uniform(0, 2 * M_PI);
        // Text drawn earlier can leave a current point behind; clearing the path keeps the stroke
        // to this ring alone.
        cairo_new_path(cr);
        for (int i = 0; i <= 40; ++i) {
            // The radius varies by up to 2.5 percent at each of the 41 points: with `rx` 84 that
            // is about 2 pixels either way.
            double a = a0 + i * 2.15 * M_PI / 40, j = 1 + rng.uniform(-0.025, 0.025);
            double x = cx + std::cos(a) * rx * j, y = cy + std::sin(a) * ry * j;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        c.setColor(kPencil.withAlpha(pass ? 0.45 : 0.8));
        cairo_set_line_width(cr, pass ? 1.5 : 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// Shifts both ends by up to 2 pixels, separately in each of two passes, so the strokes cross or
// drift apart slightly. It draws from the page's shared generator: adding or moving a sketch call
// changes the wobble of the strokes after it.
void sketchLine(Canvas& c, art::Rng& rng, double x0, double y0, double x1, double y1) {
    for (int pass = 0; pass < 2; ++pass)
        c.line(x0 + rng.uniform(-2, 2), y0 + rng.uniform(-2, 2), x1 + rng.uniform(-2, 2),
               y1 + rng.uniform(-2, 2), kPencil.withAlpha(pass ? 0.4 : 0.8), pass ? 1.4 : 2.2);
}

// Draws a coloured figure faded like a watercolour study, then pencils round its outline.
void study(Canvas& c, const std::function<void(Canvas&)>& figure, double fade) {
    cairo_t* cr = c.cr();
    // The figure is painted opaque into a temporary group and faded as a whole. Fading its parts
    // one by one would let overlapping shapes show through each other. A fade of 0.3 leaves 70
    // percent opacity; the pencil outline comes from the caller's `sketchEllipse` afterwards.
    cairo_push_group(cr);
    figure(c);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 1.0 - fade);
}

// Must come first on a page, since the paper covers the whole canvas. The title goes through
// `note` and so needs an entry in the table to be translated.
void pageFrame(Canvas& c, uint64_t seed, const char* title, int number) {
    paper(c, seed, Rgba::hex(0xf6ecd8));
    // Taped corners.
    for (int k = 0; k < 4; ++k) {
        // Bit arithmetic on `k` picks the corner: 0 is top left, 1 top right, 2 bottom left and 3
        // bottom right.
        double x = k % 2 ? kPageW - 70 : 70, y = k / 2 ? kPageH - 40 : 40;
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Corners 0 and 3 tilt one way, 1 and 2 the other, so each strip lies across its corner.
        cairo_rotate(cr, (k % 3 ? 0.6 : -0.6));
        c.fillRoundRect(-50, -14, 100, 28, 3, Rgba::hex(0xf8f0a0, 0.6));
        cairo_restore(cr);
    }
    note(c, title, 110, 96, 44, kInk, -0.02);
    char buf[32];
    // The format is translated before the number goes in, because a finished text such as "sheet 3
    // / 6" matches no key. `note` then finds no entry for the result and draws it as it is.
    std::snprintf(buf, sizeof buf, noteIn("sheet %d / 6"), number);
    note(c, buf, kPageW - 240, kPageH - 60, 24, kInk.withAlpha(0.7));
}

void pageHero(Canvas& c) {
    pageFrame(c, 21, "Wobbet - our hero", 1);
    art::Rng rng(22);
    // Front, three-quarter (blinking) and a landing squash.
    for (int i = 0; i < 3; ++i) {
        double x = 250 + i * 290, y = 300, r = 58;
        // A fresh pose for each figure, so the squash and raised arms of the third cannot leak
        // into another.
        chars::Pose p;
        p.yaw = i == 1 ? M_PI / 4 : 0;
        p.eyes = i == 1 ? chars::Eyes::Closed : (i == 2 ? chars::Eyes::Squint : chars::Eyes::Open);
        p.lookX = i == 0 ? -0.5 : 0;
        if (i == 2) {
            p.squash = 0.78;
            p.raiseL = p.raiseR = 0.35;
            p.armOut = 1;
        }
        study(
            c, [&](Canvas& cv) { drawHero(cv, x, y, r, p); }, 0.3);
        sketchEllipse(c, rng, x, y + 25, 84, 130);
        sketchLine(c, rng, x - 70, y + 128, x + 70, y + 128);
    }
    drawBall(c, 880, 230, 26, Rgba::hex(0xe8402a), 0.5);
    note(c, "round & soft - squash when he lands!", 130, 560, 30, kInk, 0.01);
    note(c, "scarf is ALWAYS red", 690, 610, 28, Rgba::hex(0xb8302a), -0.03);
    note(c, "blink!", 610, 215, 28, kInk, -0.1);
    note(c, "ball: red + cream band", 760, 180, 24, kInk, 0.02);
    // A pointer from the ball's caption to just above the ball, whose top is at 230 - 26 = 204.
    sketchLine(c, rng, 880, 196, 860, 170);
}

void pageCats(Canvas& c) {
    pageFrame(c, 31, "The cat guards", 2);
    art::Rng rng(32);
    // These double as lookup keys for `note`, and share their index with `fur` and with the
    // special cases in the loop.
    const char* names[] = {"normal", "fast", "flying", "blinking"};
    const uint32_t fur[] = {0xf0a050, 0xe8d070, 0x9aa0c8, 0xb88ae0};
    for (int i = 0; i < 4; ++i) {
        double x = 190 + i * 235, y = 330;
        // The wings are painted before the cat, so its body covers their inner ends.
        if (i == 2)
            for (int side = -1; side <= 1; side += 2)
                c.fillEllipse(x + side * 80, y - 40, 50, 26, Rgba::hex(0xd8e8ff, 0.8));
        study(
            c, [&](Canvas& cv) { drawCat(cv, x, y, 70, Rgba::hex(fur[i]), i % 2 ? 1 : -1); }, 0.25);
        sketchEllipse(c, rng, x, y, 78, 68);
        // Speed lines behind the fast cat, 55, 47 and 39 long. They share their right end at `x -
        // 95`, clear of the outline that reaches `x - 78`.
        if (i == 1)
            for (int k = 0; k < 3; ++k)
                sketchLine(c, rng, x - 150 + k * 8, y - 30 + k * 30, x - 95, y - 30 + k * 30);
        if (i == 3)
            for (int k = 0; k < 5; ++k) {
                // Steps of 1.3 radians spread five stars almost evenly, as 5 * 1.3 = 6.5 is just
                // over a full turn of 6.28. The 100 by 90 ring keeps them outside the cat's
                // outline.
                starPath(c.cr(), x + std::cos(k * 1.3) * 100, y + std::sin(k * 1.3) * 90, 12, 5);
                c.setColor(Rgba::hex(0xb88ae0, 0.7));
                cairo_fill(c.cr());
            }
        note(c, names[i], x - 50, y + 140, 32, kInk);
    }
    note(c, "they SEE in straight lines, HEAR when you run close", 120, 560, 28, kInk, -0.01);
    note(c, "lure them into the traps!", 320, 620, 30, Rgba::hex(0xb8302a), 0.01);
}

void pageBoss(Canvas& c) {
    pageFrame(c, 41, "The boss (big!)", 3);
    art::Rng rng(42);
    cairo_t* cr = c.cr();
    // The sea in front of him.
    cairo_rectangle(cr, 80, 470, 920, 150);
    c.setColor(Rgba::hex(0x6ab8e0, 0.45));
    cairo_fill(cr);
    for (int i = 0; i < 10; ++i)
        sketchLine(c, rng, 120 + i * 90, 520 + (i % 2) * 30, 170 + i * 90, 520 + (i % 2) * 30);
    study(
        c, [&](Canvas& cv) { drawCat(cv, 540, 300, 170, Rgba::hex(0x6a5a8a), 0); }, 0.2);
    sketchEllipse(c, rng, 540, 300, 180, 158);
    // The crown.
    cairo_move_to(cr, 440, 150);
    cairo_line_to(cr, 460, 80);
    cairo_line_to(cr, 500, 130);
    cairo_line_to(cr, 540, 60);
    cairo_line_to(cr, 580, 130);
    cairo_line_to(cr, 620, 80);
    cairo_line_to(cr, 640, 150);
    cairo_close_path(cr);
    c.setColor(Rgba::hex(0xffd040, 0.8));
    cairo_fill_preserve(cr);
    c.setColor(kPencil);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The hand that strikes.
    c.fillEllipse(880, 380, 70, 56, Rgba::hex(0x6a5a8a, 0.6));
    sketchEllipse(c, rng, 880, 380, 74, 60);
    for (int k = 0; k < 4; ++k) sketchEllipse(c, rng, 830 + k * 34, 330, 16, 20);
    note(c, "his hand strikes!", 790, 490, 26, kInk, 0.03);
    // Right of the page dots, which the game lays over the bottom left corner.
    note(c, "land powered balls in his sea!", 200, 660, 30, Rgba::hex(0xb8302a));
}

void pageMaps(Canvas& c) {
    pageFrame(c, 51, "Stage maps", 4);
    art::Rng rng(52);
    cairo_t* cr = c.cr();
    const char* names[] = {"meadow", "red brick town", "jungle beach", "sky fort", "candy road"};
    const uint32_t tints[] = {0x9ed65a, 0xc8684a, 0xf0dc9a, 0xc8d8e8, 0xffb8d8};
    for (int i = 0; i < 5; ++i) {
        // Three panels to a row: panel 4 falls in column 1 of row 1, at 410, 400. The sixth cell
        // stays free for the balloon and its notes.
        double x = 110 + (i % 3) * 300, y = 150 + (i / 3) * 250;
        c.fillRoundRect(x, y, 250, 170, 10, Rgba::hex(tints[i], 0.6));
        sketchLine(c, rng, x, y, x + 250, y);
        sketchLine(c, rng, x, y + 170, x + 250, y + 170);
        sketchLine(c, rng, x, y, x, y + 170);
        sketchLine(c, rng, x + 250, y, x + 250, y + 170);
        std::vector<std::pair<double, double>> pts;
        // Six stops across the panel. The sine swings 45 about the middle, which keeps them
        // between 40 and 130 of the panel's 170 height, and adding `i` gives each map a different
        // route.
        for (int k = 0; k < 6; ++k) pts.push_back({x + 30 + k * 38, y + 85 + std::sin(k * 1.7 + i) * 45});
        smoothPath(cr, pts);
        c.setColor(Rgba::hex(0x8a5a2a, 0.7));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        // Drawn after the road so that the stops lie on top of it.
        for (auto [px, py] : pts) {
            c.fillEllipse(px, py, 13, 8, Rgba::hex(0xffd860));
            sketchEllipse(c, rng, px, py, 14, 9);
        }
        note(c, names[i], x + 10, y + 205, 26, kInk);
    }
    drawBalloon(c, 835, 440, 52, true);
    note(c, "ride from the beach", 730, 598, 24, kInk, -0.02);
    note(c, "up to the sky fort!", 750, 626, 24, kInk, -0.02);
}

void pageLevel(Canvas& c) {
    pageFrame(c, 61, "Level pieces", 5);
    art::Rng rng(62);
    cairo_t* cr = c.cr();
    // A grid of tiles with a gate and its plate, colour plus symbol.
    for (int gx = 0; gx <= 12; ++gx) sketchLine(c, rng, 110 + gx * 40, 150, 110 + gx * 40, 550);
    for (int gy = 0; gy <= 10; ++gy) sketchLine(c, rng, 110, 150 + gy * 40, 590, 150 + gy * 40);
    const uint32_t colours[] = {0xe84a3a, 0x3a8ae8, 0x3ab84a};
    for (int k = 0; k < 3; ++k) {
        double py = 210 + k * 120;
        c.fillRoundRect(150, py, 80, 50, 10, Rgba::hex(colours[k], 0.7));
        c.fillRoundRect(430, py - 10, 120, 70, 4, Rgba::hex(colours[k], 0.45));
        for (int s = 0; s < 2; ++s) {
            // Plate and gate share a vertical centre at `py + 25`, so one formula places the
            // symbol on both: at 190 on the plate and at 490 on the gate.
            double sx = s ? 490 : 190, sy = py + 25;
            if (k == 0) {
                c.fillEllipse(sx, sy, 13, 13, Rgba::hex(0xffffff));
            } else if (k == 1) {
                c.fillRoundRect(sx - 12, sy - 12, 24, 24, 2, Rgba::hex(0xffffff));
            } else {
                cairo_move_to(cr, sx, sy - 14);
                cairo_line_to(cr, sx + 14, sy + 11);
                cairo_line_to(cr, sx - 14, sy + 11);
                cairo_close_path(cr);
                c.setColor(Rgba::hex(0xffffff));
                cairo_fill(cr);
            }
        }
        sketchLine(c, rng, 240, py + 25, 420, py + 25);
    }
    note(c, "plate + gate share colour AND symbol", 110, 610, 28, kInk);
    // The throw: a dotted arc.
    {
        // Winding up: the ball raised behind his head.
        chars::Pose p;
        p.yaw = M_PI / 4;
        p.raiseR = 0.85;
        p.raiseL = 0.25;
        p.armOut = 0.5;
        p.armBack = 1;
        p.lean = -0.08;
        p.ballInHand = true;
        p.eyes = chars::Eyes::Squint;
        p.mouth = chars::Mouth::Flat;
        drawHero(c, 712, 440, 32, p);
    }
    // Round caps add half the line width at both ends, so at width 5 a dash of 4 shows as 9 and
    // the gap of 14 also shrinks to 9.
    double dash[] = {4, 14};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, 750, 450);
    cairo_curve_to(cr, 800, 250, 920, 250, 960, 420);
    c.setColor(kInk);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The dash pattern stays in the context after the stroke; without this reset the pencil
    // ellipse round the trap would come out dotted too.
    cairo_set_dash(cr, nullptr, 0, 0);
    drawBall(c, 960, 430, 18, Rgba::hex(0xe8402a), 0);
    note(c, "press, pull back, let go", 680, 580, 28, kInk, -0.02);
    note(c, "trap", 900, 520, 26, Rgba::hex(0xb8302a));
    sketchEllipse(c, rng, 930, 500, 60, 22);
}

void pageFriends(Canvas& c) {
    pageFrame(c, 71, "Happy ending", 6);
    art::Rng rng(72);
    drawHouse(c, 300, 520, 300, Rgba::hex(0xfff0d8), Rgba::hex(0xe84a6a));
    // The win cheer of the levels.
    chars::Pose cheer;
    cheer.raiseL = cheer.raiseR = 0.9;
    cheer.armOut = 0.8;
    cheer.eyes = chars::Eyes::Happy;
    cheer.mouth = chars::Mouth::Grin;
    cheer.blush = true;
    study(
        c, [&](Canvas& cv) { drawHero(cv, 640, 400, 54, cheer); }, 0.15);
    sketchEllipse(c, rng, 640, 430, 100, 140);
    drawBall(c, 760, 500, 24, Rgba::hex(0x3aa8e8), 1);
    // Eight steps of 0.8 radians make 6.4, just over a full turn, so the stars form a nearly even
    // ring. It is drawn last among the shapes and can lie over the house.
    for (int k = 0; k < 8; ++k) {
        starPath(c.cr(), 560 + std::cos(k * 0.8) * 260, 360 + std::sin(k * 0.8) * 200, 16, 7, k);
        c.setColor(Rgba::hex(0xffd040, 0.8));
        cairo_fill(c.cr());
    }
    note(c, "home sweet home - with all three stars", 150, 620, 30, kInk, -0.01);
    note(c, "final theme plays here", 720, 200, 26, Rgba::hex(0xb8302a), 0.05);
}

ART_PAINTER(paintConceptArt) {
    // The order must match the sheet number that each page passes to `pageFrame`. Adding a page
    // also means changing the loop bound of 6 and the total written into the "sheet" format, in
    // its key, its translations and its caller.
    const std::function<void(Canvas&)> pages[] = {pageHero, pageCats,  pageBoss,
                                                  pageMaps, pageLevel, pageFriends};
    for (std::size_t l = 0; l < languageFolders().size(); ++l) {
        // Set before the pages run, as they read it through `noteIn`. Being thread-local, it does
        // not disturb notes drawn on another thread.
        tNoteLanguage = l;
        for (int i = 0; i < 6; ++i) {
            Canvas c(kPageW, kPageH);
            pages[i](c);
            char name[64];
            // The file number starts at 1, so the first page is `concept_art_001.png` in each
            // language's folder.
            std::snprintf(name, sizeof name, "Images/ConceptArts/concept_art_%03d.png", i + 1);
            out.image(languageFolders()[l] + name, c);
        }
    }
    // Back to English, so that a later note on this thread does not inherit the last language.
    tNoteLanguage = 0;
    {
        Canvas c(16, 16);
        c.fillEllipse(8, 8, 7, 7, Rgba::hex(0x5a4a3a, 0.6));
        // The smaller disc leaves a rim 1.5 wide. The selected dot below has the same size and
        // rim, so swapping the two images does not shift anything.
        c.fillEllipse(8, 8, 5.5, 5.5, Rgba::hex(0xffffff, 0.85));
        out.image("Images/ConceptArts/concept_art_indicator.png", c);
    }
    {
        Canvas c(16, 16);
        c.fillEllipse(8, 8, 7, 7, Rgba::hex(0x8a3a10));
        c.fillEllipse(8, 8, 5.5, 5.5, Rgba::hex(0xff8a2a));
        c.fillEllipse(6.5, 6.5, 2, 2, Rgba::hex(0xffffff, 0.7));
        out.image("Images/ConceptArts/concept_art_indicator_selected.png", c);
    }
    // The game tints the arrows black, so they are plain light shapes.
    for (int dir = -1; dir <= 1; dir += 2) {
        Canvas c(64, 96);
        cairo_t* cr = c.cr();
        // `dir` mirrors the arrow: -1 puts the tip at x = 16, pointing left, and 1 puts it at 48,
        // pointing right. The path stays open to make a chevron, and the stroke reaches 8 beyond
        // its points, which still fits the 64 x 96 canvas.
        cairo_move_to(cr, 32 - dir * 14, 16);
        cairo_line_to(cr, 32 + dir * 16, 48);
        cairo_line_to(cr, 32 - dir * 14, 80);
        c.setColor(Rgba::hex(0xffffff));
        cairo_set_line_width(cr, 16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        out.image(dir < 0 ? "Images/ConceptArts/concept_art_prevPage.png"
                          : "Images/ConceptArts/concept_art_nextPage.png",
                  c);
    }
}

ART_PAINTER(paintFonts) {
    // "ArialRoundedMTBold" labels are drawn with DejaVu Sans Bold; CJK labels with WenQuanYi.
    out.file("fonts/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // Both sources are absolute system paths, so the two fonts must be installed at these places
    // on the machine that runs the tool.
    out.file("fonts/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
}

}  // namespace
}  // namespace screens
