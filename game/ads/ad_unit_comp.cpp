/*
 * Carries the load cycle shared by the ad formats. BeginRequest moves the state to Loading; the
 * result comes back through EndLoad, which updates the state, raises the module's load event and
 * calls the format's own hook.
 */
#include "game/ads/ad_unit_comp.h"

#include "adsdk/full_screen_ad.h"
#include "adsdk/mobile_ads.h"
#include "engine/core/log.h"
#include "game/ads/admob_module.h"

namespace game {

AdUnitComp::AdUnitComp(AdmobModule& module, AdvType type, const char* name)
    : MyModule(module), type_(type), name_(name) {
    // Looked up only here, so a later change to the module's map does not reach this unit by
    // itself.
    if (auto it = MyModule.advs.find(type); it != MyModule.advs.end()) adUnitId = it->second;
}

AdUnitComp::~AdUnitComp() = default;

bool AdUnitComp::BeginRequest() {
    if (!adUnitId || adUnitId->empty()) {
        const std::string line = std::string(name_) + " No adUnitId";
        Error(line);
        Sink(line);
        return false;
    }
    if (state == AdvState::Loading || state == AdvState::Loaded) return false;
    state = AdvState::Loading;
    return true;
}

void AdUnitComp::EndLoad(bool loaded, const std::string& error) {
    // Set before the event, so a listener that asks IsReady sees the new result.
    state = loaded ? AdvState::Loaded : AdvState::NoLoad;
    MyModule.LoadEvent().Raise(type_, loaded);
    if (loaded)
        LoadSucceeded();
    else
        LoadFailed(error);
}

void AdUnitComp::Hide() {
    // An ad being shown is in Playing, so it passes this guard and is destroyed.
    if (state == AdvState::Loading || state == AdvState::Loaded) return;
    DestroyAd();
    state = AdvState::NoLoad;
}

void AdUnitComp::Info(const std::string& line) const {
    eng::Log::Info(name_, line);
}
void AdUnitComp::Error(const std::string& line) const {
    eng::Log::Error(name_, line);
}
void AdUnitComp::Sink(const std::string& line) const {
    if (MyModule.logEvent) MyModule.logEvent(line);
}

ads::MobileAds& AdUnitComp::sdk() const {
    return MyModule.sdk();
}

std::string AdUnitComp::ErrorText(const ads::LoadAdError* error) {
    return error ? error->ToString() : "";
}

std::string AdUnitComp::ResponseText(const ads::FullScreenAd& ad) {
    return ad.GetResponseInfo().ToString();
}

}  // namespace game
