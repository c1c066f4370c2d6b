// Event names of the bus (all reward events of rewarded videos) and three analytics prefixes.
// Events carry no payload.
#pragma once

#include <string>

namespace game {

struct DataEvets {
    inline static const std::string ads_fuhuo_evt = "ads_fuhuo_evt";
    inline static const std::string ads_reward_double_event = "ads_reward_double_event";
    inline static const std::string ads_shop_item = "ads_shop_item";
    inline static const std::string ads_change_name = "ads_change_name";
    inline static const std::string shop_id_ = "shop_id_";    // analytics prefix + top id
    inline static const std::string shop_buy_ = "shop_buy_";  // analytics prefix + top id
    inline static const std::string reward_ = "reward_";      // analytics prefix + multiplier
    inline static const std::string skill_zjl_get = "skill_zjl_get";
    inline static const std::string skill_hzl_get = "skill_hzl_get";
    inline static const std::string skill_tj_get = "skill_tj_get";
};

}  // namespace game
