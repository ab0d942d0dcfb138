/*
 * Holds the level titles and two short texts of the stage maps as constant tables and hands out
 * the entry that fits a language code. The three functions let `language::textSetOf` turn the code
 * into a column, so the tables must keep the same language order among themselves and with that
 * function. Its result is used unchecked as an index and has to stay within 0 to 4. Callers get
 * pointers and references into the tables: nothing is copied, and nothing is theirs to free.
 */
#include "scenes/map/stage_titles.h"

#include "scenes/language.h"

#include <array>

namespace {

using Titles = std::vector<const char*>;

// By stage, then by language: English, traditional Chinese, simplified Chinese, Korean, Japanese.
// clang-format off
const std::array<std::array<Titles, 5>, 5> kTitles{{
    {{
        {"Give me back my ticket", "Pave my Choco-way", "Look over there!", "Hide and seek", "Flying without wings",
         "Chocolate Courier", "Attack on Dream Her!", "Grassy power-up", "Mind the doors please", "Prison break"},
        {"把車票還給我", "鋪好我的巧克力路", "快看那邊！", "捉迷藏", "沒有翅膀也能飛",
         "巧克力快遞", "進擊的夢想家！", "草地能量補給", "請小心車門", "越獄"},
        {"把车票还给我", "铺好我的巧克力路", "快看那边！", "捉迷藏", "没有翅膀也能飞",
         "巧克力快递", "进击的梦想家！", "草地能量补给", "请小心车门", "越狱"},
        {"내 티켓 돌려줘", "초코 길을 깔아줘", "저기 좀 봐!", "숨바꼭질", "날개 없이 날기",
         "초콜릿 배달부", "꿈을 향해 돌격!", "풀밭 파워업", "문을 조심하세요", "탈옥"},
        {"チケットを返して", "チョコの道をつくろう", "あっちを見て！", "かくれんぼ", "翼がなくても飛べる",
         "チョコレート便", "ドリームへ進撃！", "草原でパワーアップ", "ドアにご注意ください", "脱獄"},
    }},
    {{
        {"Little red brick town", "Speed of light", "Beware of the needle", "Crossroad", "Break through the town center",
         "You jump, I jump", "Follow the paw-print", "Jump but not fly", "Head-on!", "Oh my..."},
        {"紅磚小鎮", "光速", "小心針刺", "十字路口", "突破市中心",
         "你跳，我就跳", "跟著貓掌印", "能跳不能飛", "正面對決！", "天啊……"},
        {"红砖小镇", "光速", "小心针刺", "十字路口", "突破市中心",
         "你跳，我就跳", "跟着猫掌印", "能跳不能飞", "正面对决！", "天啊……"},
        {"작은 빨간 벽돌 마을", "빛의 속도", "바늘을 조심해", "교차로", "시내 한복판을 돌파하라",
         "네가 뛰면 나도 뛴다", "발자국을 따라가", "뛰지만 날지는 못해", "정면 돌파!", "이런..."},
        {"赤レンガの小さな町", "光の速さ", "針に気をつけて", "十字路", "町の中心を突破せよ",
         "君が跳ぶなら僕も跳ぶ", "肉球の跡をたどれ", "跳べても飛べない", "真っ向勝負！", "なんてこった…"},
    }},
    {{
        {"Welcome to the jungle", "Watch your steps", "Be Quiet!", "Lay Low", "Somebody's watching...",
         "Dangerous Greenery", "Hidden Paths", "No place for cats", "Don't mess with Cats!", "Oneshot G.G."},
        {"歡迎來到叢林", "注意腳步", "安靜！", "保持低調", "有人在看著……",
         "危險的綠地", "隱藏的小路", "貓咪止步", "別惹貓咪！", "一擊 G.G."},
        {"欢迎来到丛林", "注意脚步", "安静！", "保持低调", "有人在看着……",
         "危险的绿地", "隐藏的小路", "猫咪止步", "别惹猫咪！", "一击 G.G."},
        {"정글에 온 걸 환영해", "발밑을 조심해", "조용히!", "몸을 낮춰", "누군가 보고 있어...",
         "위험한 수풀", "숨겨진 길", "고양이 출입 금지", "고양이를 건드리지 마!", "한 방에 G.G."},
        {"ジャングルへようこそ", "足元に注意", "静かに！", "身をひそめて", "誰かが見ている…",
         "危険な緑", "隠された道", "ネコお断り", "ネコをなめるな！", "一撃 G.G."},
    }},
    {{
        {"Payback air check", "Flying Cats", "Sky Fort", "Winter is coming", "Perfect storm", "Raining Cats and Chocs",
         "Tear down the defense", "Swift and brave", "One step further", "Root of the rainbow",
         "Boss: Ultimate Warrior"},
        {"空中大反擊", "飛天貓", "天空堡壘", "凜冬將至", "完美風暴", "天降貓咪與巧克力",
         "攻破防線", "迅捷又勇敢", "更進一步", "彩虹的根源", "Boss: 終極戰士"},
        {"空中大反击", "飞天猫", "天空堡垒", "凛冬将至", "完美风暴", "天降猫咪与巧克力",
         "攻破防线", "迅捷又勇敢", "更进一步", "彩虹的根源", "Boss: 终极战士"},
        {"공중 반격", "하늘을 나는 고양이", "하늘 요새", "겨울이 온다", "퍼펙트 스톰", "고양이와 초코가 쏟아져",
         "방어선을 무너뜨려라", "빠르고 용감하게", "한 걸음 더", "무지개의 뿌리", "Boss: 궁극의 전사"},
        {"空からの仕返し", "空飛ぶネコ", "空の砦", "冬来たる", "パーフェクト・ストーム", "ネコとチョコの土砂降り",
         "守りを崩せ", "すばやく勇敢に", "あと一歩", "虹のふもと", "Boss: 究極の戦士"},
    }},
    {{
        {"Busy Monday", "Busy Tuesday", "Busy Wednesday", "Busy Thursday", "Busy Friday", "Busy Saturday",
         "Busy Sunday", "Home Alone, Day 1", "Home Alone, Day 2", "Finally, Home Sweet Home!"},
        {"忙碌的星期一", "忙碌的星期二", "忙碌的星期三", "忙碌的星期四", "忙碌的星期五", "忙碌的星期六",
         "忙碌的星期日", "獨自在家，第一天", "獨自在家，第二天", "終於回到溫暖的家！"},
        {"忙碌的星期一", "忙碌的星期二", "忙碌的星期三", "忙碌的星期四", "忙碌的星期五", "忙碌的星期六",
         "忙碌的星期日", "独自在家，第一天", "独自在家，第二天", "终于回到温暖的家！"},
        {"바쁜 월요일", "바쁜 화요일", "바쁜 수요일", "바쁜 목요일", "바쁜 금요일", "바쁜 토요일",
         "바쁜 일요일", "나 홀로 집에, 첫째 날", "나 홀로 집에, 둘째 날", "드디어, 즐거운 나의 집!"},
        {"忙しい月曜日", "忙しい火曜日", "忙しい水曜日", "忙しい木曜日", "忙しい金曜日", "忙しい土曜日",
         "忙しい日曜日", "ひとりでお留守番 1日目", "ひとりでお留守番 2日目", "やっと、なつかしの我が家！"},
    }},
}};
// clang-format on

// By language, as the titles.
constexpr const char* kScorePrefix[5] = {"Score: ", "分數：", "分数：", "점수: ", "スコア: "};
// Each pattern takes three ints in the same order: total score, achievements earned, achievements
// there are. A translation may change the words around them but not their order or type, because
// the caller passes the same arguments for every language.
constexpr const char* kRecordsLine[5] = {
    "Total score: %d    Achievements: %d of %d",
    "總分：%d    成就：%d / %d",
    "总分：%d    成就：%d / %d",
    "총점: %d    업적: %d / %d",
    "合計スコア: %d    実績: %d / %d",
};

}  // namespace

// Returns a string literal, valid for the whole run. The space or full-width colon that parts it
// from the number belongs to the text, so the caller can append the score directly.
const char* scorePrefix(int languageCode) { return kScorePrefix[language::textSetOf(languageCode)]; }

// The result is a format string, not finished text: it has to go through a printf-style call with
// the three numbers.
const char* recordsLinePattern(int languageCode) { return kRecordsLine[language::textSetOf(languageCode)]; }

// The reference points into `kTitles` and stays valid while the program runs. The vectors are
// filled during static initialisation, so another file's static initialiser must not call this.
// Take the count from the vector's size: stage 4 has eleven titles, the other stages ten.
const std::vector<const char*>& stageTitles(int stage, int languageCode) {
    // Stages count from 1 and rows from 0, so the range is checked before the subtraction below:
    // 0, -3 or 6 reads stage 1's titles, and stage 4 reads row 3.
    if (stage < 1 || stage > 5) stage = 1;
    return kTitles[static_cast<std::size_t>(stage - 1)][language::textSetOf(languageCode)];
}
