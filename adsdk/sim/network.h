// The simulated ad network behind the SDK calls: it serves or refuses loads after a latency,
// shows full-screen ads (a card when windowed, a set outcome when headless), keeps banners on
// the screen and runs the SDK's own threads. One per engine, owned by MobileAds.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "adsdk/ad_request.h"
#include "adsdk/ad_types.h"
#include "adsdk/event_executor.h"
#include "adsdk/mobile_ads.h"
#include "adsdk/network_settings.h"
#include "adsdk/sim/ad_state.h"
#include "adsdk/sim/overlay.h"
#include "engine/render/render_device.h"

namespace eng {
class Engine;
}

namespace ads::sim {

class Network {
public:
    explicit Network(eng::Engine& engine);
    ~Network();
    // Joins the SDK threads and drops everything that refers back to the network.
    void Shutdown();

    using FullScreenDone =
        std::function<void(std::shared_ptr<FullScreenState>, const LoadAdError*)>;
    void RequestFullScreen(FullScreenKind kind, const std::string& adUnitId,
                           const AdRequest& request, FullScreenDone done);
    void RequestBanner(const std::shared_ptr<BannerState>& banner, const AdRequest& request);
    void DestroyBanner(BannerState& banner);

    bool CanShow(const FullScreenState& ad) const;
    void Show(const std::shared_ptr<FullScreenState>& ad,
              std::function<void(const Reward&)> onReward);
    void Destroy(FullScreenState& ad);

    void Initialize(std::function<void(const InitializationStatus&)> completion);
    void RunOnSdkThread(std::function<void()> fn);
    void WaitForSdkThreads();

    // Frame steps.
    void OnInput();
    void OnLate();
    void OnDraw();

    EventExecutor& executor() { return executor_; }
    NetworkSettings settings;
    std::deque<bool> scriptedLoads;
    std::deque<ShowOutcome> scriptedShows;
    std::function<void(MobileAds::Decision, int)> decisionObserver;
    bool replaying = false;
    std::deque<MobileAds::RecordedDecision> replayLoads, replayShows;
    void ExpireLoadedAds();
    bool fullScreenShowing() const { return card_.has_value(); }
    std::vector<ShownBanner> shownBanners() const;
    size_t pendingLoads() const { return pending_.size(); }

private:
    struct PendingLoad {
        double due;
        std::function<void()> deliver;
    };
    struct Card {
        std::shared_ptr<FullScreenState> ad;
        std::function<void(const Reward&)> onReward;
        double openedAt;
        bool pressedOnClose = false;
        bool replayed = false;  // ends at the recorded frame, not by the pointer
    };
    // A served response, or the error that says why not.
    std::optional<LoadAdError> Decide(const std::string& adUnitId, ResponseInfo* response);
    double LatencyFor(const std::optional<LoadAdError>& error) const;
    void Deliver(const std::shared_ptr<FullScreenState>& ad, ShowOutcome outcome,
                 std::function<void(const Reward&)> onReward);
    void Fail(const std::shared_ptr<FullScreenState>& ad, AdError error);
    void CloseCard(std::optional<ShowOutcome> outcome = std::nullopt);
    // The next recorded show outcome when it is due by this frame.
    std::optional<ShowOutcome> DueReplayedShow();
    double now() const;
    Screen screen() const;

    eng::Engine& engine_;
    EventExecutor executor_;
    std::mt19937_64 rng_;
    uint64_t serial_ = 0;
    std::vector<PendingLoad> pending_;
    std::vector<std::weak_ptr<FullScreenState>> loaded_;
    std::vector<std::shared_ptr<BannerState>> banners_;  // kept on the screen until destroyed
    std::optional<Card> card_;
    bool swallowUntilRelease_ = false;
    eng::DrawList2D drawList_;
    std::mutex threadsMutex_;
    std::vector<std::thread> threads_;
    // Without threads (a browser page) the SDK's work waits here for the join.
    std::vector<std::function<void()>> deferred_;
};

}  // namespace ads::sim
