// Small value types shared by the ad formats.
#pragma once

#include <map>
#include <string>

namespace ads {

// Where a banner sits on the screen.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// Which full-screen format an ad is.
enum class FullScreenKind { InterstitialAd, RewardedAd, RewardedInterstitialAd };

// A banner size in density-independent points.
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

// What a rewarded format pays; the amount and type come from the ad unit's set-up.
struct Reward {
    std::string type;
    double amount = 0;
};

struct AdapterStatus {
    bool ready = false;
    std::string description;
};

class InitializationStatus {
public:
    explicit InitializationStatus(std::map<std::string, AdapterStatus> adapters = {})
        : adapters_(std::move(adapters)) {}
    const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return adapters_; }

private:
    std::map<std::string, AdapterStatus> adapters_;
};

}  // namespace ads
