/*
 * Draws a label's text into a texture and shows it as the sprite's picture. The setters compare
 * first and call rebuild only on a real change; rebuild gathers text, font file, pixel size, wrap
 * width and box into a TextPicture, has the installed renderer draw it, and hands the result to
 * setTexture. Two file-level globals are shared by all labels: the renderer pointer and the table
 * from font names to files. The renderer has to be installed before a label is built, because
 * installing one later redraws nothing by itself.
 */
#include "render/label.h"

#include "base/log.h"
#include "core/director.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace wisp {

namespace {
TextRenderer* g_textRenderer = nullptr;

// The phone offers these system fonts by name; here they come with the game.
std::map<std::string, std::string>& fontFiles() {
    // Built on the first call, so mapFont also works during the start-up of other static objects.
    static std::map<std::string, std::string> files = {
        {"ArialRoundedMTBold", "fonts/DejaVuSans-Bold.ttf"},
    };
    return files;
}

// Puts `text` into a box of `width` x `height` pixels, aligned horizontally and at the top;
// what does not fit is cut off.
Image boxed(const Image& text, int width, int height, TextAlign align) {
    Image out;
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    // Negative when the text is wider than the box. A centred text of 130 in a box of 100 gives
    // free -30 and x0 -15, so sx skips 15 source pixels and w becomes min(115, 100) = 100: both
    // sides lose 15. Right alignment loses only the left side, left alignment only the right.
    int free = width - text.width;
    int x0 = align == TextAlign::Center ? free / 2 : align == TextAlign::Right ? free : 0;
    int sx = std::max(0, -x0), dx = std::max(0, x0);
    int w = std::min(text.width - sx, width - dx);
    int rows = std::min(text.height, height);
    if (w <= 0) return out;
    for (int y = 0; y < rows; ++y)
        std::memcpy(&out.rgba[(static_cast<std::size_t>(y) * width + dx) * 4],
                    &text.rgba[(static_cast<std::size_t>(y) * text.width + sx) * 4],
                    static_cast<std::size_t>(w) * 4);
    return out;
}
}  // namespace

// Labels already drawn keep their picture; the new file is looked up at their next rebuild.
void mapFont(const std::string& name, const std::string& file) { fontFiles()[name] = file; }

std::string fontFileFor(const std::string& name) {
    auto it = fontFiles().find(name);
    return it == fontFiles().end() ? name : it->second;
}

void setTextRenderer(TextRenderer* renderer) { g_textRenderer = renderer; }

TextRenderer* textRenderer() { return g_textRenderer; }

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, TextAlign align) {
    auto* l = new Label;
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    // The fields are set directly, not through the setters, so the text is rasterised once.
    l->text_ = text;
    l->font_ = fontName;
    l->size_ = fontSize > 0 ? fontSize : 1;
    l->align_ = align;
    l->rebuild();
    l->autorelease();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rebuild();
}

void Label::setFont(const std::string& fontName, float fontSize) {
    // Clamped before comparing, so that asking twice for size 0 counts as no change the second
    // time.
    float size = fontSize > 0 ? fontSize : 1;
    if (fontName == font_ && size == size_) return;
    font_ = fontName;
    size_ = size;
    rebuild();
}

void Label::setDimensions(Size dimensions) {
    dimensions.width = std::max(0.0f, dimensions.width);
    dimensions.height = std::max(0.0f, dimensions.height);
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    rebuild();
}

void Label::setAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    rebuild();
}

namespace {
// What a label's picture is drawn from; kept by its texture to draw it again.
struct TextPicture {
    std::string text, fontFile;
    float pixelSize = 0, wrap = 0;
    int width = 0, height = 0;  // the box in pixels (0: the text's own)
    TextAlign align = TextAlign::Left;

    // Reads the renderer at the time of the call, so a redraw uses whichever one is installed
    // then. A box side of 0 takes that side from the rendered image.
    bool draw(Image& image, std::string* error) const {
        if (!g_textRenderer) {
            if (error) *error = "no text renderer";
            return false;
        }
        if (!g_textRenderer->render(text, fontFile, pixelSize, align, wrap, image, error)) return false;
        if (width > 0 || height > 0)
            image = boxed(image, width > 0 ? width : image.width, height > 0 ? height : image.height, align);
        return true;
    }
};
}  // namespace

void Label::rebuild() {
    // Cleared first, so every early return below leaves an empty label and not the old text.
    clearPicture();
    if (text_.empty()) return;
    if (!g_textRenderer) {
        logLine("Label: no text renderer for \"%s\"", text_.c_str());
        return;
    }
    float scale = Director::shared().getContentScaleFactor();
    TextPicture picture;
    picture.text = text_;
    picture.fontFile = fontFileFor(font_);
    picture.pixelSize = size_ * scale;
    picture.align = align_;
    picture.wrap = dimensions_.width * scale;
    if (dimensions_.width > 0) picture.width = static_cast<int>(std::lround(picture.wrap));
    if (dimensions_.height > 0) picture.height = static_cast<int>(std::lround(dimensions_.height * scale));
    // A tiny side can round to 0 pixels, which draw would take as "no box": 0.2 points at scale 2
    // is 0.4, rounded to 0. Such a label stays empty instead.
    if ((dimensions_.width > 0 && picture.width <= 0) || (dimensions_.height > 0 && picture.height <= 0))
        return;
    Image image;
    std::string error;
    if (!picture.draw(image, &error)) {
        logLine("Label: cannot draw \"%s\" in %s: %s", text_.c_str(), font_.c_str(), error.c_str());
        return;
    }
    // The source captures its own copy of the picture description, so it does not depend on the
    // label still existing or keeping the same text.
    if (Texture* t = Texture::create(image, "label:" + text_)) {
        // A lost device gets the text drawn again rather than a second copy of its pixels.
        t->setSource([picture](Image& out) { return picture.draw(out, nullptr); });
        setTexture(t);
    }
}

}  // namespace wisp
