/*
 * Checks how text labels measure, rasterise and draw themselves, and how UTF-8 is decoded for
 * them. The fixture starts a headless runner with an empty scene; a label asks the installed text
 * renderer for its bitmap as soon as it is created, while pixels appear only after it is added to
 * the scene and a frame is run. Measuring tests therefore need no frame, and drawing tests count
 * the pixels that differ from the black background. One test slips a counting renderer in front of
 * the runner's own, which the teardown puts back.
 */
#include "render/label.h"

#include "backend/headless_runner.h"
#include "backend/sdl_text.h"
#include "core/director.h"
#include "core/scene.h"

#include <gtest/gtest.h>

namespace wisp::test {
namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
const char* const kGameFont = "ArialRoundedMTBold";
const char* const kCjk = "\u7b2c\u4e00\u5173 \u68ee\u6797";  // a stage title in Chinese

// Counts the rasterisations labels ask for, passing them on to the real renderer.
struct CountingText : TextRenderer {
    // Keeps a reference, so the wrapped renderer must outlive this object.
    explicit CountingText(TextRenderer& inner) : inner(inner) {}
    bool render(const std::string& utf8, const std::string& fontFile, float pixelSize, TextAlign align,
                float wrapPixels, Image& out, std::string* error) override {
        // Counted before the call is passed on, so a rasterisation that fails counts as well.
        ++calls;
        return inner.render(utf8, fontFile, pixelSize, align, wrapPixels, out, error);
    }
    TextRenderer& inner;
    int calls = 0;
};

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions o;
        o.quiet = true;
        runner_ = std::make_unique<HeadlessRunner>(o);
        // A fatal failure here makes googletest skip the test body, but TearDown still runs;
        // runner_ is already set by then, so its use there holds.
        ASSERT_TRUE(runner_->hasDevice()) << runner_->error();
        scene_ = Scene::create();
        Director::shared().runWithScene(scene_);
    }
    void TearDown() override {
        // A test may have installed a renderer that lived on its own stack and is gone by now. The
        // runner's renderer is put back while the runner still exists.
        setTextRenderer(&runner_->text());
        runner_.reset();
    }
    // Pixels of the last frame inside a design rectangle that are not the black background.
    int inkIn(Rect r) {
        // One capture serves the whole rectangle. Design y grows upwards and window y downwards,
        // so the two corners swap their vertical order and the loop sorts them. Rect(100, 20, 150,
        // 20) becomes columns 200 to 499 and rows 560 to 599; the right and bottom edges are not
        // included.
        Image frame = runner_->capture();
        Director& d = Director::shared();
        Vec2 a = d.designToWindow(r.origin),
             b = d.designToWindow(Vec2(r.origin.x + r.size.width, r.origin.y + r.size.height));
        int n = 0;
        for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
                if (frame.at(x, y) != kBlack) ++n;
        return n;
    }

    std::unique_ptr<HeadlessRunner> runner_;
    Scene* scene_ = nullptr;
};

TEST_F(LabelTest, SizeFollowsTheTextAndTheDimensions) {
    Label* one = Label::create("Score", kGameFont, 16);
    Label* longer = Label::create("Score: 12345", kGameFont, 16);
    Label* bigger = Label::create("Score", kGameFont, 32);
    ASSERT_TRUE(one && longer && bigger);
    EXPECT_GT(one->getContentSize().width, 20);
    // Twelve characters against five would be 2.4 times as wide at equal advances; 1.8 leaves room
    // for narrow letters and the space.
    EXPECT_GT(longer->getContentSize().width, one->getContentSize().width * 1.8f);
    EXPECT_NEAR(longer->getContentSize().height, one->getContentSize().height, 0.5f);
    EXPECT_GT(bigger->getContentSize().width, one->getContentSize().width * 1.8f);

    // A wrapping width makes the label exactly that wide and as tall as its lines.
    Label* wrapped = Label::create("one two three four five six seven", kGameFont, 16);
    float oneLine = wrapped->getContentSize().height;
    wrapped->setDimensions({100, 0});
    EXPECT_EQ(wrapped->getContentSize().width, 100);
    // More than two and a half lines means that the text broke into at least three. The height of
    // 0 in the dimensions leaves the box open downwards.
    EXPECT_GT(wrapped->getContentSize().height, oneLine * 2.5f);
    wrapped->setDimensions({100, 30});
    EXPECT_EQ(wrapped->getContentSize(), Size(100, 30)) << "a given height cuts the box";
    // A width of 0 turns wrapping off again, so the label measures itself by its text as it did at
    // first.
    wrapped->setDimensions({0, 0});
    EXPECT_NEAR(wrapped->getContentSize().height, oneLine, 0.5f) << "back to one line";
}

TEST_F(LabelTest, RedrawsOnlyWhenSomethingThatShowsChanges) {
    CountingText counting(runner_->text());
    // Must come before the label is created, because creating it already rasterises once.
    setTextRenderer(&counting);
    Label* label = Label::create("Level 1. Start", kGameFont, 22);
    ASSERT_EQ(counting.calls, 1);
    struct Step {
        const char* what;
        std::function<void()> change;
        int redraws;
    };
    // The steps build on one another: each "same" step repeats the value that the label has at
    // that point, such as the dimensions set by the step before it. Left is the alignment a label
    // has when create is given none. Colour, opacity, position and scale leave the bitmap as it
    // is.
    const Step steps[] = {
        {"same text", [&] { label->setString("Level 1. Start"); }, 0},
        {"new text", [&] { label->setString("Level 2. Woods"); }, 1},
        {"same font and size", [&] { label->setFont(kGameFont, 22); }, 0},
        {"new size", [&] { label->setFont(kGameFont, 16); }, 1},
        {"new font", [&] { label->setFont("Another", 16); }, 1},
        {"same alignment", [&] { label->setAlignment(TextAlign::Left); }, 0},
        {"new alignment", [&] { label->setAlignment(TextAlign::Right); }, 1},
        {"new dimensions",
         [&] {
             label->setDimensions({200, 0});
         },
         1},
        {"same dimensions",
         [&] {
             label->setDimensions({200, 0});
         },
         0},
        {"colour, opacity, place",
         [&] {
             label->setColor({0, 0, 0});
             label->setOpacity(0);
             label->setPosition(10, 10);
             label->setScale(0.85f);
         },
         0},
    };
    for (const Step& s : steps) {
        int before = counting.calls;
        s.change();
        EXPECT_EQ(counting.calls - before, s.redraws) << s.what;
    }
    scene_->addChild(label);
    runner_->runFrames(3);
    // One rasterisation on creation and one for each of the five steps that change the bitmap; the
    // three frames add none.
    EXPECT_EQ(counting.calls, 6) << "drawing frames does not rasterise again";
}

TEST_F(LabelTest, DrawsItsTextAtItsPlaceInItsColour) {
    // Like the stage map's title: anchored at its lower-left corner, scaled, white.
    Label* title = Label::create("Level 1. Start", kGameFont, 22);
    title->setAnchorPoint({0, 0});
    title->setScale(0.85f);
    title->setPosition(20, 265);
    scene_->addChild(title);
    Label* faded = Label::create("Level 1. Start", kGameFont, 22);
    faded->setAnchorPoint({0, 0});
    faded->setPosition(20, 100);
    faded->setOpacity(0);
    scene_->addChild(faded);
    runner_->runFrames(1);
    // The content size leaves out the node's own scale, so the area on screen has to be scaled by
    // hand.
    Size shown = title->getContentSize() * 0.85f;
    EXPECT_GT(inkIn(Rect(20, 265, shown.width, shown.height)), 200);
    // The gap of two points keeps soft glyph edges out of the count.
    EXPECT_EQ(inkIn(Rect(20 + shown.width + 2, 265, 100, shown.height)), 0) << "nothing right of the text";
    EXPECT_EQ(inkIn(Rect(20, 200, 200, 60)), 0) << "nothing below it";
    EXPECT_EQ(inkIn(Rect(20, 100, 200, 30)), 0) << "opacity 0 hides a label";

    // Right alignment in a wide box puts the ink at the box's right end.
    Label* right = Label::create("ab", kGameFont, 20, TextAlign::Right);
    // Alignment shows only once the box is wider than its text. This one spans x = 100 to 300, so
    // its first 150 points must stay empty and its last 50 hold the letters.
    right->setDimensions({200, 0});
    right->setAnchorPoint({0, 0});
    right->setPosition(100, 20);
    right->setColor({255, 0, 0});
    scene_->addChild(right);
    runner_->runFrames(1);
    EXPECT_EQ(inkIn(Rect(100, 20, 150, 20)), 0);
    EXPECT_GT(inkIn(Rect(250, 20, 50, 20)), 50);
}

TEST_F(LabelTest, TextTheFontLacksIsDrawnWithTheCjkFallback) {
    SdlTextRenderer& text = runner_->text();
    EXPECT_TRUE(text.fontCovers("fonts/DejaVuSans-Bold.ttf", "Level 1. Start"));
    EXPECT_FALSE(text.fontCovers("fonts/DejaVuSans-Bold.ttf", kCjk));
    EXPECT_TRUE(text.fontCovers("fonts/wqy-microhei.ttc", kCjk));

    LogCapture log;
    Label* cjk = Label::create(kCjk, kGameFont, 22);
    ASSERT_NE(cjk->getTexture(), nullptr);
    EXPECT_GT(cjk->getContentSize().width, 50);

    Image automatic, explicitFallback, again;
    // 44 pixels is the label's 22 points at two pixels a point. The renderer is called directly,
    // with no wrapping, so that whole bitmaps can be compared.
    ASSERT_TRUE(text.render(kCjk, fontFileFor(kGameFont), 44, TextAlign::Left, 0, automatic, nullptr));
    ASSERT_TRUE(
        text.render(kCjk, "fonts/wqy-microhei.ttc", 44, TextAlign::Left, 0, explicitFallback, nullptr));
    // The whole line comes from the fallback face, emboldened in place of the bold game font:
    // the same line height, a pixel or two wider, and clearly more ink.
    EXPECT_EQ(automatic.height, explicitFallback.height);
    EXPECT_GE(automatic.width, explicitFallback.width);
    EXPECT_LE(automatic.width, explicitFallback.width + 4);
    auto ink = [](const Image& image) {
        long sum = 0;
        // Starts at byte 3 and steps by 4, so only the alpha bytes are summed: the coverage,
        // whatever the colour.
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) sum += image.rgba[i];
        return sum;
    };
    // Whole-number arithmetic, multiplied before it is divided: an ink of 1000 in the plain bitmap
    // asks for more than 1200 here.
    EXPECT_GT(ink(automatic), ink(explicitFallback) * 12 / 10);
    // The shared face keeps no style from the last line it drew.
    ASSERT_TRUE(text.render(kCjk, "fonts/wqy-microhei.ttc", 44, TextAlign::Left, 0, again, nullptr));
    EXPECT_EQ(again.rgba, explicitFallback.rgba);
    // Capturing began before the label was made, so falling back to another face has to be silent
    // throughout.
    EXPECT_TRUE(log.lines().empty());
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        const char* text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"\u00e9\u4e00\U0001f600", U"\u00e9\u4e00\U0001f600"},
        {"\xff"
         "a",
         U"\ufffda"},                                       // not a lead byte
        {"\xe4\xb8", U"\ufffd\ufffd"},                      // cut short
        {"\xc0\xaf", U"\ufffd\ufffd"},                      // overlong '/'
        {"\xed\xa0\x80", U"\ufffd\ufffd\ufffd"},            // a lone surrogate
        {"\xf4\x90\x80\x80", U"\ufffd\ufffd\ufffd\ufffd"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace wisp::test
