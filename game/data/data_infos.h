// Saved-settings key names; each value equals its name. Strings, so that "prefix + number"
// builds a key (a char pointer would silently do pointer arithmetic).
#pragma once

#include <string>

namespace game {

struct DataInfos {
    inline static const std::string TuoLuoShopId_ = "TuoLuoShopId_";  // prefix + top number
    inline static const std::string TuoLuoSelect = "TuoLuoSelect";
    inline static const std::string SceneSelect = "SceneSelect";
    inline static const std::string Player_total_gold = "Player_total_gold";
    inline static const std::string Player_total_reward = "Player_total_reward";
    inline static const std::string Player_Name = "Player_Name";
    inline static const std::string Player_level = "Player_level";
    inline static const std::string Player_Fail_number = "Player_Fail_number";
    inline static const std::string Skill_zhuangjili = "Skill_zhuangjili";
    inline static const std::string Skill_houzuoli = "Skill_houzuoli";
    inline static const std::string Skill_tiji = "Skill_tiji";
    // 1 once the player has made the first drag of a battle (the drag hint shows until then);
    // absent on a fresh save.
    inline static const std::string Guide_tuodong = "Guide_tuodong";
    // A victory shown but not yet collected: its base gold (0: none) and kills. The next
    // start pays it if the game was closed on the victory window.
    inline static const std::string Victory_uncollected_gold = "Victory_uncollected_gold";
    inline static const std::string Victory_uncollected_kills = "Victory_uncollected_kills";
    // "zh" or "en"; absent until the player chooses in the settings.
    inline static const std::string Language = "Language";

    // "TuoLuoShopId_" + n: ownership of top n (0 not owned, 1 bought, 2 on trial).
    static std::string ShopKey(int top) { return TuoLuoShopId_ + std::to_string(top); }
};

}  // namespace game
