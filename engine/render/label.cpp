#include "render/label.h"

#include "base/log.h"
#include "core/director.h"

#include <map>

namespace wisp {

namespace {
TextRenderer* g_textRenderer = nullptr;

std::map<std::string, std::string>& fontFiles() {
    static std::map<std::string, std::string> files;
    return files;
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
    font_ = fontName;
    size_ = fontSize > 0 ? fontSize : 1;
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
    if (!g_textRenderer->render(text_, fontFileFor(font_), size_ * scale, align_, image, &error)) {
        logLine("Label: cannot draw \"%s\" in %s: %s", text_.c_str(), font_.c_str(), error.c_str());
        return;
    }
    if (Texture* t = Texture::create(image, "label:" + text_)) setTexture(t);
}

}  // namespace wisp
