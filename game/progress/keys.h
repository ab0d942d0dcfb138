// Every key the game keeps in the settings store, spelled once.
//
// All of the player's progress, and every flag one screen leaves for the
// next, lives in the engine's settings store; the game keeps no copy. Code
// elsewhere names keys only through the constants below, and forms level
// record keys only through the helpers at the end.
#pragma once

#include <array>
#include <string>

namespace progress {

enum class KeyType { Bool, Int };

namespace key {
// Global progress keys, in the order the rewrite pass writes them.
inline constexpr const char* CurrentScene = "CurrentScene";
inline constexpr const char* CurrentLevel = "CurrentLevel";
inline constexpr const char* TotalScore = "TotalScore";
inline constexpr const char* MuteSound = "MuteSound";
inline constexpr const char* FirstRun = "firstRun";
inline constexpr const char* VideoIntro = "Video-Intro";
inline constexpr const char* VideoBoss = "Video-Boss";
inline constexpr const char* VideoBonus = "Video-Bonus";
inline constexpr const char* VideoConceptArt = "Video-ConceptArt";
inline constexpr const char* VideoCredit = "Video-Credit";
inline constexpr const char* CompletedBonus = "Completed-Bonus";
inline constexpr const char* UnlockBonus = "Unlock-Bonus";
inline constexpr const char* UnlockBoss = "Unlock-Boss";
inline constexpr const char* BalloonRides = "Mission-playHotAirBalloonNo";
inline constexpr const char* FbConnect = "Mission-fbConnect";

// Other persistent keys.
inline constexpr const char* StoreInitialised = "palliskCurrentData";
inline constexpr const char* ConnectedByWeibo = "is_connected_by_weibo";

// Navigation flags: written just before a scene change or a video, read by the next screen.
inline constexpr const char* ShowExtraMenu = "showExtraMenu";
inline constexpr const char* SkipPlayLogo = "skipPlayLogo";
inline constexpr const char* IsFromMenuScene = "isFromMenuScene";
inline constexpr const char* ComeFromNextScene = "comefromNextScene";
inline constexpr const char* IsFromLevel5Scene = "isFromLevel5Scene";
inline constexpr const char* IsFromBossComplete = "isFromBossComplete";
inline constexpr const char* IsFromBonusComplete = "isFromBonusComplete";
inline constexpr const char* VideoIsPlayingByButtons = "videoIsPlayingByButtons";
inline constexpr const char* CreditIsPlaying = "creditIsPlaying";
}  // namespace key

struct KeyInfo {
    const char* name;
    KeyType type;
    int firstStartValue;  // what the first start writes (bools: 0 or 1)
    const char* meaning;
};

/// The fifteen global progress keys, in rewrite-pass order.
inline constexpr std::array<KeyInfo, 15> kGlobalKeys = {{
    {key::CurrentScene, KeyType::Int, 1, "stage map (1 to 5) last chosen or arrived at"},
    {key::CurrentLevel, KeyType::Int, 0, "stand index on that stage map"},
    {key::TotalScore, KeyType::Int, 0, "sum of the best scores of the unlocked levels"},
    {key::MuteSound, KeyType::Bool, 0, "music and effects are switched off"},
    {key::FirstRun, KeyType::Bool, 0, "the main menu's items have been shown before"},
    {key::VideoIntro, KeyType::Bool, 0, "the intro video has been played"},
    {key::VideoBoss, KeyType::Bool, 0, "the boss video has been played"},
    {key::VideoBonus, KeyType::Bool, 0, "the bonus video has been played"},
    {key::VideoConceptArt, KeyType::Bool, 0, "the concept-art extra is available"},
    {key::VideoCredit, KeyType::Bool, 0, "the credits video has been played"},
    {key::CompletedBonus, KeyType::Bool, 0, "the bonus stage has been completed"},
    {key::UnlockBonus, KeyType::Bool, 0, "the bonus stage is unlocked"},
    {key::UnlockBoss, KeyType::Bool, 0, "the boss level is unlocked"},
    {key::BalloonRides, KeyType::Int, 0, "consecutive balloon rides between stages 4 and 3"},
    {key::FbConnect, KeyType::Bool, 0, "the social-connect mission is done"},
}};

/// Number of level records (record index 1 to 51 = level number - 5).
inline constexpr int kLevelRecords = 51;
/// The boss level's record.
inline constexpr int kBossRecord = 41;
/// Number of achievement keys ("achieve1" to "achieve14").
inline constexpr int kAchievementKeys = 14;

/// "achieve<n>" for n = 1 to 14.
std::string achievementKey(int n);
/// The n of "achieve<n>" that the host's achievement number `achievement` is kept under (1 to 14).
int achievementKeyNumber(int achievement);

/// The keys of one level record, formed from "level_%02d_AuthData_".
struct LevelRecordKeys {
    explicit LevelRecordKeys(int recordIndex);
    std::string base;             // bool: the record exists
    std::string score;            // int: best score
    std::string stars;            // int: best number of intact stars (0 to 3)
    std::string lock;             // bool: true when unlocked and playable
    std::string fansLock;         // bool: the fans flag
    std::string showInstruction;  // bool: instructions will be shown on the next start
};

}  // namespace progress
