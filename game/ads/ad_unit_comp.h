// What the four ad unit components share: the owning module, the identifier and the state,
// the request guards, IsReady and Hide, and how a load ends. Each format adds its SDK object,
// its load and show, and its log lines.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/ads/adv_state.h"
#include "game/ads/adv_types.h"

namespace ads {
class FullScreenAd;
class LoadAdError;
class MobileAds;
}  // namespace ads

namespace game {

class AdmobModule;

class AdUnitComp {
public:
    AdUnitComp(const AdUnitComp&) = delete;
    AdUnitComp& operator=(const AdUnitComp&) = delete;

    bool IsReady() const { return state == AdvState::Loaded; }
    // Keeps an ad that is loading or loaded; otherwise destroys and drops the SDK object.
    void Hide();

    AdmobModule& MyModule;
    std::optional<std::string> adUnitId;  // absent when the module's map has no entry
    AdvState state = AdvState::NoLoad;

protected:
    // Takes the identifier under `type` from the module's map; `name` is the log source.
    AdUnitComp(AdmobModule& module, AdvType type, const char* name);
    virtual ~AdUnitComp();

    // The guards every request begins with: no identifier (reported), or an ad loading or
    // waiting. True when a load may start; the state is then Loading.
    bool BeginRequest();
    // A load has ended: Loaded or NoLoad, LoadEvent, then the format's own lines.
    void EndLoad(bool loaded, const std::string& error = "");
    virtual void LoadSucceeded() = 0;
    virtual void LoadFailed(const std::string& error) = 0;
    // Hide's part: destroy and drop the SDK object.
    virtual void DestroyAd() = 0;
    template <class Ptr>
    static void DestroyAndDrop(Ptr& ad) {
        if (!ad) return;
        ad->Destroy();
        ad.reset();
    }

    // The completion of a full-screen load: logs `responseLine` and the response, stores the
    // ad in `slot` and ends the load; nothing once this unit is gone.
    template <class Ad>
    std::function<void(std::shared_ptr<Ad>, const ads::LoadAdError*)> StoreInto(
        std::shared_ptr<Ad>& slot, const char* responseLine) {
        return [this, alive = alive(), &slot, responseLine](std::shared_ptr<Ad> ad,
                                                            const ads::LoadAdError* error) {
            if (alive.expired()) return;
            if (!ad || error) return EndLoad(false, ErrorText(error));
            Info(responseLine + ResponseText(*ad));
            slot = std::move(ad);
            EndLoad(true);
        };
    }

    void Info(const std::string& line) const;
    void Error(const std::string& line) const;
    void Sink(const std::string& line) const;
    ads::MobileAds& sdk() const;
    AdvType type() const { return type_; }
    // Expires when this unit is destroyed; SDK callbacks check it before they touch it.
    std::weak_ptr<int> alive() const { return alive_; }

private:
    static std::string ErrorText(const ads::LoadAdError* error);
    static std::string ResponseText(const ads::FullScreenAd& ad);

    const AdvType type_;
    const char* const name_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
