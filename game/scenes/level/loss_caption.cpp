/*
 * Builds the message shown over a lost level: a reason word and a language code go in, and a node
 * holding a dark band, a black shadow line and a white line comes out. The words are looked up
 * first, and a reason without any gives null before a node is made. The place is then chosen from
 * where the level was lost, and the fade-in is queued. The white line carries its own tag, which
 * is how it is found again later.
 */
#include "scenes/level/loss_caption.h"

#include "core/action.h"
#include "core/director.h"
#include "render/label.h"
#include "render/sprite.h"
#include "scenes/language.h"

#include <array>
#include <cstring>

namespace loss_caption {

namespace {

constexpr const char* kFont = "ArialRoundedMTBold";  // the stage maps' labels
constexpr float kFontSize = 22, kScale = 0.85f;
// Design points: low, or high but under the buttons; the band moves up when what happened is below this.
constexpr float kLowBandY = 64, kHighBandY = 234, kBandHeight = 34, kLowPart = 120;
constexpr uint8_t kBandOpacity = 150;
constexpr float kShowAfter = 0.2f, kFadeIn = 0.3f;  // the catch or the fall is seen first
constexpr int kWordsTag = 2;

// The texts are indexed straight by language::textSetOf, with no range check, so its result must
// be 0 to 4 in the order named below.
struct Words {
    const char* reason;
    // English, traditional Chinese, simplified Chinese, Korean, Japanese.
    std::array<const char*, 5> text;
};

// clang-format off
const Words kWords[] = {
    {"caught",  {"Caught by a monster!", "被怪物抓到了！", "被怪物抓到了！", "몬스터에게 잡혔어요!",
                 "モンスターにつかまった！"}},
    {"trapped", {"Wobbet fell into a trap!", "Wobbet 掉進陷阱了！", "Wobbet 掉进陷阱了！", "Wobbet이 함정에 빠졌어요!",
                 "Wobbet がわなに落ちた！"}},
    {"drowned", {"Wobbet fell into the water!", "Wobbet 掉進水裡了！", "Wobbet 掉进水里了！", "Wobbet이 물에 빠졌어요!",
                 "Wobbet が水に落ちた！"}},
    {"fell",    {"Wobbet missed his landing!", "Wobbet 沒跳好，摔下去了！", "Wobbet 没跳好，摔下去了！",
                 "Wobbet이 착지에 실패했어요!", "Wobbet が着地に失敗した！"}},
    {"struck",  {"Struck by the boss's hand!", "被頭目的手打中了！", "被头目的手打中了！", "보스의 손에 맞았어요!",
                 "ボスの手にやられた！"}},
    {"unwinnable", {"No way is left to trap every monster!", "已經沒有辦法把怪物都抓住了！",
                    "已经没有办法把怪物都抓住了！", "모든 몬스터를 함정에 빠뜨릴 방법이 없어요!",
                    "もうモンスターを全部わなにかけられない！"}},
};
// clang-format on

wisp::Label* words(const std::string& text, wisp::Color3B colour, wisp::Vec2 at) {
    wisp::Label* l = wisp::Label::create(text, kFont, kFontSize, wisp::TextAlign::Center);
    if (!l) return nullptr;
    l->setScale(kScale);
    l->setColor(colour);
    l->setPosition(at);
    return l;
}

}  // namespace

std::string textOf(const std::string& reason, int languageCode) {
    for (const Words& w : kWords)
        if (reason == w.reason) return w.text[language::textSetOf(languageCode)];
    return "";
}

wisp::Node* create(const std::string& reason, int languageCode, wisp::Vec2 lostAt) {
    const std::string text = textOf(reason, languageCode);
    if (text.empty()) return nullptr;
    wisp::Node* caption = wisp::Node::create();
    if (!caption) return nullptr;
    const float middle = wisp::Director::shared().getWinSize().width / 2;
    // A loss at y 100 is under 120, so the band goes up to 234; one at exactly 120 or higher keeps
    // it at 64.
    const float y = lostAt.y < kLowPart ? kHighBandY : kLowBandY;
    if (wisp::Sprite* band =
            wisp::Sprite::create(wisp::Rect(0, 0, middle * 2, kBandHeight), wisp::Color3B{0, 0, 0})) {
        band->setPosition(middle, y);
        band->setOpacity(kBandOpacity);
        caption->addChild(band, 0);
    }
    const wisp::Vec2 at(middle, y);
    // The shadow lies one point right and one down at z 1, between the band at 0 and the white
    // words at 2.
    if (wisp::Label* shadow = words(text, {0, 0, 0}, at + wisp::Vec2(1, -1))) caption->addChild(shadow, 1);
    if (wisp::Label* label = words(text, {255, 255, 255}, at)) caption->addChild(label, 2, kWordsTag);
    caption->setOpacity(0);
    // The 0.3 s fade follows 0.2 s of delay, so the caption is fully shown half a second after it
    // starts.
    caption->runAction(
        wisp::Sequence::create({wisp::Delay::create(kShowAfter), wisp::FadeTo::create(kFadeIn, 255)}));
    return caption;
}

wisp::Node* wordsOf(wisp::Node* caption) { return caption ? caption->getChildByTag(kWordsTag) : nullptr; }

}  // namespace loss_caption
