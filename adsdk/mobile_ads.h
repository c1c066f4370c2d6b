// The SDK's entry point, one per engine. It joins the engine's frame the first time it is
// reached: on the Late step it delivers load results (on the game thread), then waits for the
// SDK's own threads to hand over what they deliver, then updates the event executor; windowed,
// it draws the test ads above everything (Draw2D, last) and takes the pointer while a
// full-screen ad covers the screen (Input, first).
//
// Threads: load results and banner notices arrive on the game thread. Start-up completions,
// reward callbacks and full-screen notices arrive on a thread of the SDK's own, as with a real
// network SDK: hand what they do to executor().ExecuteInUpdate to get back onto the game thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "adsdk/ad_types.h"
#include "adsdk/event_executor.h"
#include "adsdk/network_settings.h"

namespace eng {
class Engine;
}

namespace ads {

namespace sim {
class Network;
}

// A banner as the screen shows it, for tests and tools.
struct ShownBanner {
    AdSize size;
    AdPosition position;
};

class MobileAds {
public:
    // The engine's SDK, made on first use with the settings of the engine's data directory and
    // kept in the engine's services (engine/core/services.h). It lives as long as the engine.
    static MobileAds& Of(eng::Engine& engine);

    // Starts the SDK; the completion runs on an SDK thread (again for every call).
    void Initialize(std::function<void(const InitializationStatus&)> completion);
    EventExecutor& executor();

    const NetworkSettings& settings() const;
    void SetSettings(const NetworkSettings& settings);

    // ---- for tests and scripted runs ----
    // The next loads (in order of request) are served or not, whatever the fill rate.
    void ScriptNextLoad(bool fills);
    // The next full-screen shows end this way, without a card even when windowed.
    void ScriptNextShow(ShowOutcome outcome);
    // Every loaded full-screen ad can no longer be shown.
    void ExpireLoadedAds();
    // Waits until the SDK's threads have delivered everything they were asked to.
    void WaitForSdkThreads();
    bool fullScreenShowing() const;
    std::vector<ShownBanner> shownBanners() const;
    size_t pendingLoads() const;

    // ---- replays ----
    // The decisions the network leaves to chance or to the viewer: whether a load is served
    // (value 1 or 0) and how a full-screen show ended (a ShowOutcome as int).
    enum class Decision : uint8_t { Load = 1, Show = 2 };
    struct RecordedDecision {
        uint64_t frame;  // the engine frame it was made in
        Decision kind;
        int value;
    };
    // Told of every decision as it is made.
    void ObserveDecisions(std::function<void(Decision, int value)> observer);
    // Makes the network take these instead: loads in order, and each show ends with the next
    // recorded show outcome at its frame (until then a card covers the screen, windowed or not).
    void ReplayDecisions(const std::vector<RecordedDecision>& decisions);

    // Internal: the ad objects reach the network through this.
    const std::shared_ptr<sim::Network>& network() const { return network_; }

    explicit MobileAds(eng::Engine& engine);
    ~MobileAds();
    MobileAds(const MobileAds&) = delete;
    MobileAds& operator=(const MobileAds&) = delete;

private:
    eng::Engine& engine_;
    std::shared_ptr<sim::Network> network_;
};

}  // namespace ads
