/*
 * Ties one simulated ad network to each engine and passes the SDK's calls on to it. The first
 * lookup for an engine builds the SDK, loads its settings and adds three frame hooks, through
 * which the network takes input, does its late work and draws. Later lookups find the same SDK in
 * a registry of weak pointers. Scripted outcomes and replayed decisions are queued on the network.
 */
#include "adsdk/mobile_ads.h"

#include <map>
#include <mutex>

#include "adsdk/sim/network.h"
#include "engine/runtime/engine.h"

namespace ads {

namespace {

// Hooks run before the toolkit's (so the card takes the pointer first) and draw after it.
constexpr int kInputOrder = -1000;
constexpr int kDrawOrder = 1000;

std::mutex registryMutex;
std::map<eng::Engine*, std::weak_ptr<MobileAds>>& Registry() {
    static std::map<eng::Engine*, std::weak_ptr<MobileAds>> registry;
    return registry;
}

}  // namespace

MobileAds& MobileAds::Of(eng::Engine& engine) {
    // Held until the new SDK is registered, so two threads asking at once cannot build two for one
    // engine.
    std::lock_guard<std::mutex> lock(registryMutex);
    auto& registry = Registry();
    // Dropping expired entries keeps the map from growing as engines come and go.
    std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
    if (auto found = registry.find(&engine); found != registry.end())
        if (auto sdk = found->second.lock()) return *sdk;
    // The engine's hooks own the SDK, so it goes when the engine goes.
    auto sdk = std::make_shared<MobileAds>(engine);
    engine.AddHook(
        eng::HookPhase::Input, [sdk] { sdk->network_->OnInput(); }, kInputOrder);
    engine.AddHook(eng::HookPhase::Late, [sdk] { sdk->network_->OnLate(); });
    engine.AddHook(
        eng::HookPhase::Draw2D, [sdk] { sdk->network_->OnDraw(); }, kDrawOrder);
    registry[&engine] = sdk;
    return *sdk;
}

MobileAds::MobileAds(eng::Engine& engine) : network_(std::make_shared<sim::Network>(engine)) {
    network_->settings = NetworkSettings::LoadFromDataDir(engine.config().dataDir);
}

MobileAds::~MobileAds() {
    // Ad objects hold the network too, so it can outlive the SDK; the shutdown is therefore
    // explicit.
    network_->Shutdown();
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> completion) {
    network_->Initialize(std::move(completion));
}

EventExecutor& MobileAds::executor() {
    return network_->executor();
}
const NetworkSettings& MobileAds::settings() const {
    return network_->settings;
}
void MobileAds::SetSettings(const NetworkSettings& settings) {
    network_->settings = settings;
}
void MobileAds::ScriptNextLoad(bool fills) {
    network_->scriptedLoads.push_back(fills);
}
void MobileAds::ScriptNextShow(ShowOutcome outcome) {
    network_->scriptedShows.push_back(outcome);
}
void MobileAds::ExpireLoadedAds() {
    network_->ExpireLoadedAds();
}
void MobileAds::WaitForSdkThreads() {
    network_->WaitForSdkThreads();
}
bool MobileAds::fullScreenShowing() const {
    return network_->fullScreenShowing();
}
std::vector<ShownBanner> MobileAds::shownBanners() const {
    return network_->shownBanners();
}
size_t MobileAds::pendingLoads() const {
    return network_->pendingLoads();
}
void MobileAds::ObserveDecisions(std::function<void(Decision, int)> observer) {
    network_->decisionObserver = std::move(observer);
}
void MobileAds::ReplayDecisions(const std::vector<RecordedDecision>& decisions) {
    network_->replaying = true;
    // Loads and shows go to separate queues, each in recorded order: Load, Show, Load gives two
    // loads and one show. A second call appends.
    for (const RecordedDecision& d : decisions)
        (d.kind == Decision::Load ? network_->replayLoads : network_->replayShows).push_back(d);
}

}  // namespace ads
