/*
 * Registers AdsManager by name in the component registry the caller passes in.
 */
#include "engine/assets/registry.h"
#include "game/ads/ads_manager.h"
#include "game/registry.h"

namespace game {

void RegisterAdsComponents(eng::ComponentRegistry& registry) {
    registry.Register<AdsManager>("AdsManager");
}

}  // namespace game
