#include "game/data/money_data_change.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/data/data_engine.h"
#include "game/data/data_infos.h"

namespace game {

namespace {

// Read, add, write, then read back: the caller sees what the store actually holds. The sum
// saturates at the int range rather than wrapping.
int AddTo(const std::string& key, int amount) {
    eng::Prefs& prefs = DataEngine().prefs();
    int64_t sum = int64_t{prefs.GetInt(key)} + amount;
    sum =
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    prefs.SetInt(key, static_cast<int>(sum));
    return prefs.GetInt(key);
}

}  // namespace

int MoneyDataChange::OnGetTotalGold() {
    return DataEngine().prefs().GetInt(DataInfos::Player_total_gold);
}

int MoneyDataChange::OnGoldChange(int gold) {
    return AddTo(DataInfos::Player_total_gold, gold);
}

int MoneyDataChange::OnGetTotalReward() {
    return DataEngine().prefs().GetInt(DataInfos::Player_total_reward);
}

int MoneyDataChange::OnRewardChange(int reward) {
    return AddTo(DataInfos::Player_total_reward, reward);
}

void MoneyDataChange::OnPlayClip(const std::string& clipPath) {
    eng::Engine& engine = DataEngine();
    eng::ClipRef clip = engine.audio().LoadClip(clipPath);  // logs when it cannot
    if (!clip) return;
    eng::Obj obj = engine.world().CreateObject("OneShotAudio");
    auto* source = obj->AddComponent<eng::AudioSource>();
    source->clip = clip;
    source->Play();
    engine.world().Destroy(obj, clip->length);
}

}  // namespace game
