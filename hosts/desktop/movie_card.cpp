#include "desktop/movie_card.h"

#include "core/director.h"
#include "core/node.h"
#include "desktop/desktop_host.h"
#include "render/label.h"
#include "render/sprite.h"
#include "scenes/language.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace platform {

namespace {

// A card's words in each language the game has texts for: English, traditional Chinese,
// simplified Chinese, Korean, Japanese (the order textSet counts in).
using Words = std::array<const char*, 5>;

struct CardText {
    int video;
    Words title;
    const char* still;
};

// Videos 1 and 4 both show the boss waking.
constexpr Words kBossAwakes = {"The Boss Awakes", "魔王甦醒", "魔王苏醒", "보스가 깨어나다", "ボスの目覚め"};

// The host owns the numbers; these are the films the game asks for.
constexpr CardText kCards[] = {
    {0,
     {"The Bonus Stage", "獎勵關卡", "奖励关卡", "보너스 스테이지", "ボーナスステージ"},
     "Images/ConceptArts/concept_art_004.png"},
    {1, kBossAwakes, "Images/ConceptArts/concept_art_003.png"},
    {2,
     {"The Bonus Is Complete", "獎勵關卡完成", "奖励关卡完成", "보너스 스테이지 완료",
      "ボーナスステージクリア"},
     "Images/ConceptArts/concept_art_006.png"},
    {3,
     {"The Boss Is Defeated", "打敗魔王", "打败魔王", "보스를 물리쳤다", "ボスを倒した"},
     "Images/ConceptArts/concept_art_006.png"},
    {4, kBossAwakes, "Images/ConceptArts/concept_art_003.png"},
    {5,
     {"Wobbet Sets Out", "Wobbet 出發", "Wobbet 出发", "Wobbet 출발", "Wobbet の旅立ち"},
     "Images/ConceptArts/concept_art_001.png"},
    {13,
     {"The Way Home", "回家的路", "回家的路", "집으로 가는 길", "家路"},
     "Images/ConceptArts/concept_art_006.png"},
};

constexpr Words kSkipHint = {"Tap or press Escape to skip", "輕觸或按 Esc 略過", "轻触或按 Esc 跳过",
                             "탭하거나 Esc 키를 눌러 건너뛰기", "タップするか Esc キーでスキップ"};
constexpr Words kMovie = {"Movie %d", "影片 %d", "影片 %d", "영상 %d", "ムービー %d"};

// Which of the five sets the current language reads.
std::size_t textSet() { return language::textSetOf(language::currentCode()); }

const CardText* cardFor(int video) {
    for (const CardText& c : kCards)
        if (c.video == video) return &c;
    return nullptr;
}

constexpr int kCardZ = 1000;
constexpr const char* kFont = "ArialRoundedMTBold";

}  // namespace

std::string MovieCard::titleFor(int video) {
    if (const CardText* c = cardFor(video)) return c->title[textSet()];
    char title[64];
    std::snprintf(title, sizeof title, kMovie[textSet()], video);
    return title;
}

std::string MovieCard::skipHint() { return kSkipHint[textSet()]; }

std::string MovieCard::stillFor(int video) {
    const CardText* c = cardFor(video);
    return c ? c->still : kCards[5].still;
}

MovieCard::MovieCard(DesktopHost& host) : host_(host) {}

MovieCard::~MovieCard() { hide(); }

void MovieCard::sync() {
    int want = host_.currentVideo();
    if (want == shown_) return;
    hide();
    if (want >= 0) show(want);
}

void MovieCard::show(int video) {
    auto& director = wisp::Director::shared();
    wisp::Size win = director.getWinSize();
    wisp::Node* card = wisp::Node::create();
    if (!card) return;
    // A dark backdrop over the whole visible area, whatever the window's shape.
    wisp::Rect visible = director.getVisibleRect();
    if (wisp::Sprite* backdrop =
            wisp::Sprite::create({0, 0, visible.size.width, visible.size.height}, {12, 14, 24})) {
        backdrop->setAnchorPoint({0, 0});
        backdrop->setPosition(visible.origin);
        card->addChild(backdrop);
    }
    if (wisp::Sprite* still = wisp::Sprite::create(stillFor(video))) {
        wisp::Size s = still->getContentSize();
        float scale = std::min(300.0f / std::max(1.0f, s.width), 190.0f / std::max(1.0f, s.height));
        still->setScale(scale);
        still->setPosition({win.width * 0.5f, win.height * 0.5f + 2});
        card->addChild(still);
    }
    if (wisp::Label* title = wisp::Label::create(titleFor(video), kFont, 20, wisp::TextAlign::Center)) {
        title->setPosition({win.width * 0.5f, win.height - 32});
        card->addChild(title);
    }
    if (wisp::Label* hint = wisp::Label::create(skipHint(), kFont, 11, wisp::TextAlign::Center)) {
        hint->setPosition({win.width * 0.5f, 26});
        hint->setOpacity(200);
        card->addChild(hint);
    }
    director.overlay()->addChild(card, kCardZ);
    card_ = card;
    shown_ = video;
    // The filters live only while the card shows (a director reset drops them anyway).
    director.setTouchFilter([this](wisp::TouchPhase phase, const std::vector<wisp::TouchInput>&) {
        if (phase == wisp::TouchPhase::Began) host_.skip();
        return true;  // the game never sees a touch meant for the card
    });
    director.setBackKeyFilter([this] {
        host_.skip();
        return true;
    });
}

void MovieCard::hide() {
    if (shown_ < 0) return;
    auto& director = wisp::Director::shared();
    director.setTouchFilter({});
    director.setBackKeyFilter({});
    if (card_) card_->removeFromParent(true);
    card_ = nullptr;
    shown_ = -1;
}

}  // namespace platform
