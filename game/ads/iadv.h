// The ad network module interface the facade talks to.
#pragma once

#include "game/ads/adv_callbacks.h"
#include "game/ads/adv_types.h"

namespace game {

// Loads and shows return nothing; their results arrive through the callback lists, so a caller
// subscribes before it loads.
class IAdv {
public:
    // AdsManager deletes its module through a pointer to this interface, which needs a virtual
    // destructor.
    virtual ~IAdv() = default;

    virtual AdvvWeights Weights() const = 0;
    virtual void SetWeights(AdvvWeights value) = 0;
    // Lists are returned by value, and a setter replaces the whole list. To add a handler, read
    // the list, append to it and set it again; setting a fresh list drops the handlers already
    // there.
    virtual AdvInitializationEvent InitializationEvent() const = 0;
    virtual void SetInitializationEvent(AdvInitializationEvent value) = 0;
    virtual AdvLoadEvent LoadEvent() const = 0;
    virtual void SetLoadEvent(AdvLoadEvent value) = 0;
    virtual AdvRewardEvent RewardEvent() const = 0;
    virtual void SetRewardEvent(AdvRewardEvent value) = 0;
    virtual AdvClosedEvent ClosedEvent() const = 0;
    virtual void SetClosedEvent(AdvClosedEvent value) = 0;

    virtual void BannerAd_Load(AdPosition advpos) = 0;
    virtual bool BannerAd_IsReady() = 0;
    virtual void BannerAd_Show(AdPosition advpos) = 0;
    virtual void BannerAd_Hide() = 0;

    virtual void Intersitial_Load() = 0;
    virtual bool Intersitial_IsReady() = 0;
    virtual void Intersitial_Show() = 0;
    virtual void Intersitial_Hide() = 0;

    virtual void Video_RewardedAd_Load() = 0;
    virtual bool Video_RewardedAd_IsReady() = 0;
    virtual void Video_RewardedAd_Show() = 0;
    virtual void Video_RewardedAd_Hide() = 0;

    virtual void Interstitial_RewardedAd_Load() = 0;
    virtual void Interstitial_RewardedAd_Show() = 0;
    virtual void Interstitial_RewardedAd_Hide() = 0;
    virtual bool Interstitial_RewardedAd_IsReady() = 0;
};

}  // namespace game
