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

void Label::rebuild() {
    clearPicture();
    if (text_.empty()) return;
    if (!g_textRenderer) {
        logLine("Label: no text renderer for \"%s\"", text_.c_str());
        return;
    }
    Image image;
    std::string error;
    float scale = Director::shared().getContentScaleFactor();
    float wrap = dimensions_.width * scale;
    if (!g_textRenderer->render(text_, fontFileFor(font_), size_ * scale, align_, wrap, image, &error)) {
        logLine("Label: cannot draw \"%s\" in %s: %s", text_.c_str(), font_.c_str(), error.c_str());
        return;
    }
    if (dimensions_.width > 0 || dimensions_.height > 0) {
        int w = dimensions_.width > 0 ? static_cast<int>(std::lround(wrap)) : image.width;
        int h =
            dimensions_.height > 0 ? static_cast<int>(std::lround(dimensions_.height * scale)) : image.height;
        if (w <= 0 || h <= 0) return;
        image = boxed(image, w, h, align_);
    }
    if (Texture* t = Texture::create(image, "label:" + text_)) setTexture(t);
}

}  // namespace wisp
