/*
 * Simulates an ad network on game time. A request is decided at once but queued with a due time;
 * the Late step delivers what is due, waits for the SDK threads and then updates the executor. An
 * accepted show either gets its outcome at once or puts up a card that the Input step closes
 * later, and both ways lead to Deliver, which raises the notices on an SDK thread. Ad records are
 * shared with the public ad objects: banners are held strongly until destroyed, loaded full-screen
 * ads only weakly, so dropping an ad object frees its record.
 */
#include "adsdk/sim/network.h"

#include <algorithm>
#include <cctype>

#include "adsdk/sim/overlay.h"
#include "engine/platform/capabilities.h"
#include "engine/runtime/engine.h"

namespace ads::sim {

namespace {
// [0, 1) from the top 53 bits; std::uniform_real_distribution differs between C++ libraries.
double Uniform01(std::mt19937_64& rng) {
    // Scaling by 2^-53 is exact, so the largest result is 1 - 2^-53: a roll is below a rate of 1
    // and not below a rate of 0.
    return static_cast<double>(rng() >> 11) * (1.0 / 9007199254740992.0);
}

// "ca-app-pub-" + 16 digits + "/" + 10 digits.
bool IsAdUnitId(const std::string& id) {
    const std::string prefix = "ca-app-pub-";
    // The length must be 11 + 16 + 1 + 10 = 38, which puts the slash at index 27.
    if (id.size() != prefix.size() + 16 + 1 + 10 || id.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < id.size(); ++i) {
        bool slot = i == prefix.size() + 16;
        if (slot ? id[i] != '/' : !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

std::string Title(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::InterstitialAd:
            return "INTERSTITIAL";
        case FullScreenKind::RewardedAd:
            return "REWARDED VIDEO";
        case FullScreenKind::RewardedInterstitialAd:
            return "REWARDED INTERSTITIAL";
    }
    return "";
}

}  // namespace

// The same seed and the same order of rolls give the same decisions, so an added or skipped roll
// shifts all later ones.
Network::Network(eng::Engine& engine)
    : engine_(engine), rng_(engine.config().seed ^ 0x9e3779b97f4a7c15ull) {}

Network::~Network() {
    Shutdown();
}

void Network::Shutdown() {
    // Joined first, because destroying a joinable std::thread ends the program. Loads still
    // pending are then dropped without calling their completions.
    WaitForSdkThreads();
    pending_.clear();
    card_.reset();
    banners_.clear();
    loaded_.clear();
}

double Network::now() const {
    return engine_.time().time;
}

Screen Network::screen() const {
    auto& platform = engine_.platform();
    Screen s{platform.DrawableWidth(), platform.DrawableHeight(), platform.safeAreaInsets()};
    if (eng::RenderDevice* device = engine_.renderDevice()) {
        eng::FrameSize d = device->DrawableSize();
        if (d.width > 0 && d.height > 0) s.width = d.width, s.height = d.height;
    }
    return s;
}

// Returns the error, or nothing after filling *response. A replayed decision goes before a
// scripted one, and that before chance. A malformed id is refused ahead of them all, so it uses up
// no decision and the observer is not told.
std::optional<LoadAdError> Network::Decide(const std::string& adUnitId, ResponseInfo* response) {
    if (!IsAdUnitId(adUnitId))
        return LoadAdError(ErrorCode::InvalidRequest, "Invalid ad unit ID '" + adUnitId + "'.");
    bool fills;
    if (replaying && !replayLoads.empty()) {
        fills = replayLoads.front().value != 0;
        replayLoads.pop_front();
    } else if (!scriptedLoads.empty()) {
        fills = scriptedLoads.front();
        scriptedLoads.pop_front();
    } else {
        // A rate of 1 or more draws no random number. At 0.3, a roll of 0.25 is served and one of
        // 0.3 is not.
        fills = settings.fillRate >= 1 || Uniform01(rng_) < settings.fillRate;
    }
    if (decisionObserver) decisionObserver(MobileAds::Decision::Load, fills ? 1 : 0);
    if (!fills) return LoadAdError(ErrorCode::NoFill, "No fill.");
    *response = ResponseInfo("sim-" + std::to_string(++serial_), "SimulatedNetwork",
                             static_cast<int>(settings.loadLatency * 1000 + 0.5));
    return std::nullopt;
}

double Network::LatencyFor(const std::optional<LoadAdError>& error) const {
    // A malformed request is refused at once; served and unfilled requests take the latency.
    return error && error->code() == ErrorCode::InvalidRequest ? 0 : settings.loadLatency;
}

void Network::RequestFullScreen(FullScreenKind kind, const std::string& adUnitId,
                                const AdRequest& request, FullScreenDone done) {
    ResponseInfo response;
    // Decided at request time, so scripts, replays and rolls are used in the order of requests,
    // even if the results come due in another order.
    std::optional<LoadAdError> error = Decide(adUnitId, &response);
    double due = now() + LatencyFor(error);
    pending_.push_back({due, [this, kind, adUnitId, error, response, done = std::move(done)] {
                            // The error lives in the queued closure, so the pointer is good only
                            // during the call.
                            if (error) return done(nullptr, &*error);
                            auto ad = std::make_shared<FullScreenState>();
                            ad->kind = kind;
                            ad->adUnitId = adUnitId;
                            ad->response = response;
                            // Expiry counts from delivery, not from the request.
                            ad->loadedAt = now();
                            std::erase_if(loaded_, [](const auto& w) { return w.expired(); });
                            loaded_.push_back(ad);
                            done(ad, nullptr);
                        }});
}

void Network::RequestBanner(const std::shared_ptr<BannerState>& banner, const AdRequest& request) {
    if (banner->destroyed) return;
    if (std::find(banners_.begin(), banners_.end(), banner) == banners_.end())
        banners_.push_back(banner);
    ResponseInfo response;
    std::optional<LoadAdError> error = Decide(banner->adUnitId, &response);
    // Each request takes a new serial: after two requests the record holds 2, and the result that
    // carries 1 is dropped on arrival.
    uint64_t serial = ++banner->loadSerial;
    std::weak_ptr<BannerState> weak = banner;
    pending_.push_back({now() + LatencyFor(error), [weak, serial, error, response] {
                            auto b = weak.lock();
                            if (!b || b->destroyed || b->loadSerial != serial) return;
                            if (error) {
                                // A failed reload also takes an earlier banner off the screen,
                                // since only loaded banners are drawn.
                                b->loaded = false;
                                b->failedNotice.Raise(*error);
                                return;
                            }
                            b->loaded = true;
                            b->response = response;
                            b->loadedNotice.Raise();
                        }});
}

void Network::DestroyBanner(BannerState& banner) {
    banner.destroyed = true;
    banner.loaded = false;
    banner.loadedNotice.Clear();
    banner.failedNotice.Clear();
    // Comes last, because the list may hold the last owner of the record that `banner` refers to.
    std::erase_if(banners_, [&](const auto& b) { return b.get() == &banner; });
}

std::vector<ShownBanner> Network::shownBanners() const {
    std::vector<ShownBanner> out;
    for (const auto& b : banners_)
        if (b->loaded && !b->hidden && !b->destroyed) out.push_back({b->size, b->position});
    return out;
}

bool Network::CanShow(const FullScreenState& ad) const {
    return !ad.destroyed && !ad.shown && !ad.expired &&
           now() - ad.loadedAt < settings.expirySeconds;
}

void Network::Fail(const std::shared_ptr<FullScreenState>& ad, AdError error) {
    // The closure shares ownership, so the record outlives the public ad object until the notice
    // is raised. A handler never runs inside the call that failed.
    RunOnSdkThread([ad, error = std::move(error)] { ad->failed.Raise(error); });
}

void Network::Show(const std::shared_ptr<FullScreenState>& ad,
                   std::function<void(const Reward&)> onReward) {
    if (!CanShow(*ad)) {
        if (ad->destroyed)
            Fail(ad, AdError(ErrorCode::AdNotReady, "The ad has been destroyed."));
        else if (ad->shown)
            Fail(ad, AdError(ErrorCode::AdAlreadyUsed, "The ad has already been shown."));
        else
            Fail(ad, AdError(ErrorCode::AdExpired, "The ad has expired."));
        return;
    }
    // Set before the outcome is known, so an ad that fails to show is used up too.
    ad->shown = true;
    std::optional<ShowOutcome> outcome;
    if (!scriptedShows.empty()) {
        outcome = scriptedShows.front();
        scriptedShows.pop_front();
    } else if (card_) {
        return Fail(ad, AdError(ErrorCode::AlreadyShowing, "Another full-screen ad is showing."));
    } else if (replaying && !replayShows.empty()) {
        outcome = DueReplayedShow();
        // The recorded end lies in a later frame: shown at frame 60 and recorded for 120, the card
        // stays up until OnInput finds the outcome due.
        if (!outcome) {
            card_ = Card{ad, std::move(onReward), now()};
            card_->replayed = true;
            return;
        }
    } else if (settings.showFailureRate > 0 && Uniform01(rng_) < settings.showFailureRate) {
        outcome = ShowOutcome::FailToShow;
    } else if (engine_.config().headless) {
        outcome = settings.headlessOutcome;
    }
    if (outcome) return Deliver(ad, *outcome, std::move(onReward));
    card_ = Card{ad, std::move(onReward), now()};
}

void Network::Deliver(const std::shared_ptr<FullScreenState>& ad, ShowOutcome outcome,
                      std::function<void(const Reward&)> onReward) {
    // Shows refused in Show do not pass here, so they are not recorded as decisions.
    if (decisionObserver) decisionObserver(MobileAds::Decision::Show, static_cast<int>(outcome));
    if (outcome == ShowOutcome::FailToShow)
        return Fail(ad, AdError(ErrorCode::ShowFailed, "The ad failed to show."));
    bool earned = outcome == ShowOutcome::Earn;
    // The reward and the closed notice share one thread, so the reward callback has returned
    // before any closed handler runs.
    RunOnSdkThread([ad, earned, onReward = std::move(onReward)] {
        if (earned && onReward) onReward(Reward{"reward", 1});
        ad->closed.Raise();
    });
}

void Network::Destroy(FullScreenState& ad) {
    ad.destroyed = true;
    ad.failed.Clear();
    ad.closed.Clear();
    // The card goes without Deliver: no reward, no closed notice and no recorded decision.
    if (card_ && card_->ad.get() == &ad) card_.reset();
}

void Network::ExpireLoadedAds() {
    for (auto& weak : loaded_)
        if (auto ad = weak.lock()) ad->expired = true;
}

void Network::Initialize(std::function<void(const InitializationStatus&)> completion) {
    RunOnSdkThread([completion = std::move(completion)] {
        if (completion) completion(InitializationStatus({{"SimulatedNetwork", {true, "Ready"}}}));
    });
}

// Each call gets its own thread, so two deliveries have no fixed order between them. Without
// thread support the work is kept until WaitForSdkThreads runs it on the caller's thread.
void Network::RunOnSdkThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(threadsMutex_);
    if constexpr (eng::capabilities::kThreads)
        threads_.emplace_back(std::move(fn));
    else
        deferred_.push_back(std::move(fn));
}

void Network::WaitForSdkThreads() {
    // Repeats until a pass finds nothing, because a handler may start more work. The batch is
    // joined outside the lock, since RunOnSdkThread needs the same mutex. An SDK thread must not
    // call this: it could try to join itself.
    for (;;) {
        std::vector<std::thread> batch;
        std::vector<std::function<void()>> work;
        {
            std::lock_guard<std::mutex> lock(threadsMutex_);
            batch.swap(threads_);
            work.swap(deferred_);
        }
        if (batch.empty() && work.empty()) return;
        for (auto& t : batch) t.join();
        for (auto& fn : work) fn();
    }
}

void Network::CloseCard(std::optional<ShowOutcome> outcome) {
    // Needs an open card. It is moved out and cleared before Deliver, so the observer already
    // finds no card showing.
    Card card = std::move(*card_);
    card_.reset();
    // With a countdown of 5 and a card opened at 10, closing at 15 earns the reward and closing at
    // 14.9 does not. A given outcome overrides this.
    bool earned = now() - card.openedAt >= settings.countdownSeconds;
    if (!outcome) outcome = earned ? ShowOutcome::Earn : ShowOutcome::CloseEarly;
    Deliver(card.ad, *outcome, std::move(card.onReward));
}

std::optional<ShowOutcome> Network::DueReplayedShow() {
    // Only the front entry is looked at; it is due once its frame is reached or passed.
    if (replayShows.empty() || replayShows.front().frame > engine_.time().frameCount)
        return std::nullopt;
    int value = replayShows.front().value;
    replayShows.pop_front();
    // A recorded value outside the enum, such as 7, counts as a failed show, and its entry is
    // still used up.
    if (value < 0 || value > static_cast<int>(ShowOutcome::FailToShow))
        return ShowOutcome::FailToShow;
    return static_cast<ShowOutcome>(value);
}

void Network::OnInput() {
    if (!card_ && !swallowUntilRelease_) return;
    eng::Input& input = engine_.input();
    bool held = input.GetPointer();
    if (card_ && card_->replayed) {
        // The back key that closed the live card reached nothing under it.
        input.TakeKeyDown("escape");
        // The viewer cannot close a replayed card; only the recorded outcome does.
        if (std::optional<ShowOutcome> outcome = DueReplayedShow()) CloseCard(outcome);
    } else if (card_) {
        Screen s = screen();
        CardLayout l = LayoutCard(s);
        bool over = now() - card_->openedAt >= settings.countdownSeconds;
        auto onClose = [&](const eng::InputEvent& e) {
            // Events count y from the bottom and the layout from the top: at height 800, an event
            // y of 780 is 20 in the layout.
            float x = e.x, y = static_cast<float>(s.height) - e.y;
            return l.cross.Contains(x, y) || (over && l.closeBar.Contains(x, y));
        };
        // Escape (a phone's back key) closes the card and nothing under it.
        bool close = input.GetKeyDown("escape");
        input.TakeKeyDown("escape");
        for (const eng::InputEvent& e : input.events()) {
            if (e.type == eng::InputEventType::PointerDown) {
                // Press and release must both lie on a close control, so sliding off before
                // letting go cancels the close.
                card_->pressedOnClose = onClose(e);
            } else if (e.type == eng::InputEventType::PointerUp) {
                if (card_->pressedOnClose && onClose(e)) close = true;
                card_->pressedOnClose = false;
            }
        }
        if (close) CloseCard();
    }
    // Also reached in the frame the card closes and, for a press still held then, up to and
    // including the frame of its release.
    input.TakePointer();
    // A press that the card took stays taken until it is released.
    swallowUntilRelease_ = !card_ && held;
}

void Network::OnLate() {
    double t = now();
    std::vector<PendingLoad> due;
    // Loads not yet due stay in front in their order. The due ones leave pending_ before any is
    // delivered, because a completion may request another load and so change the list. The
    // tolerance absorbs rounding in the summed times.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [t](const PendingLoad& p) { return p.due > t + 1e-9; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    // Earliest due time first; equal times keep the order of request.
    std::stable_sort(due.begin(), due.end(),
                     [](const PendingLoad& a, const PendingLoad& b) { return a.due < b.due; });
    for (auto& p : due) p.deliver();
    // What the SDK threads deliver is handed over before this frame's executor update, so a
    // run repeats exactly for a seed.
    WaitForSdkThreads();
    executor_.Update();
}

void Network::OnDraw() {
    drawList_.Clear();
    Screen s = screen();
    {
        // The inner scope ends the painter, whose destructor closes the draw command, before the
        // list is handed on. The card is drawn after the banners and so covers them.
        Painter p(drawList_);
        for (const auto& b : banners_)
            if (b->loaded && !b->hidden && !b->destroyed)
                DrawBanner(p, BannerRect(b->size, b->position, s));
        if (card_) {
            CardView view;
            view.title = Title(card_->ad->kind);
            view.rewarded = card_->ad->kind != FullScreenKind::InterstitialAd;
            view.secondsLeft = std::max(0.0, settings.countdownSeconds - (now() - card_->openedAt));
            DrawCard(p, view, s);
        }
    }
    // The engine receives a pointer, so the list has to be a member that outlives this call.
    if (!drawList_.vertices.empty()) engine_.overlays().push_back(&drawList_);
}

}  // namespace ads::sim
