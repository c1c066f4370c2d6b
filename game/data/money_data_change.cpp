#include "game/data/money_data_change.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/data/data_infos.h"

namespace game {

namespace {

// Read, add, write, then read back: the caller sees what the store actually holds. The sum
// saturates at the int range rather than wrapping.
int AddTo(eng::Prefs& prefs, const std::string& key, int amount) {
    int64_t sum = int64_t{prefs.GetInt(key)} + amount;
    sum =
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    prefs.SetInt(key, static_cast<int>(sum));
    return prefs.GetInt(key);
}

}  // namespace

int MoneyDataChange::OnGetTotalGold(const eng::Prefs& prefs) {
    return prefs.GetInt(DataInfos::Player_total_gold);
}

int MoneyDataChange::OnGoldChange(eng::Prefs& prefs, int gold) {
    return AddTo(prefs, DataInfos::Player_total_gold, gold);
}

int MoneyDataChange::OnGetTotalReward(const eng::Prefs& prefs) {
    return prefs.GetInt(DataInfos::Player_total_reward);
}

int MoneyDataChange::OnRewardChange(eng::Prefs& prefs, int reward) {
    return AddTo(prefs, DataInfos::Player_total_reward, reward);
}

void MoneyDataChange::OnPlayClip(eng::Engine& engine, const std::string& clipPath) {
    eng::ClipRef clip = engine.audio().LoadClip(clipPath);  // logs when it cannot
    if (!clip) return;
    eng::Obj obj = engine.world().CreateObject("OneShotAudio");
    auto* source = obj->AddComponent<eng::AudioSource>();
    source->clip = clip;
    source->Play();
    engine.world().Destroy(obj, clip->length);
}

}  // namespace game
