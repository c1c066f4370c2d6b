// The executor and the SDK threads under load (also run under ThreadSanitizer): actions handed
// over from many threads at once each run once, on the game thread, in the order handed over.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "adsdk/event_executor.h"
#include "adsdk/mobile_ads.h"
#include "adsdk/rewarded_ad.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"

namespace {

TEST(ExecutorThreads, ActionsFromManyThreadsRunOnceInOrderOnTheGameThread) {
    constexpr int kThreads = 8, kEach = 500;
    ads::EventExecutor executor;
    const std::thread::id game = std::this_thread::get_id();
    std::vector<std::vector<int>> ran(kThreads);  // touched only on the game thread
    std::atomic<int> offThread{0};
    std::atomic<int> producersDone{0};

    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                executor.ExecuteInUpdate([&, t, i] {
                    if (std::this_thread::get_id() != game) ++offThread;
                    ran[t].push_back(i);
                });
            ++producersDone;
        });
    }
    // The game thread keeps updating while the producers hand work over.
    while (producersDone.load() < kThreads) executor.Update();
    for (auto& p : producers) p.join();
    executor.Update();

    EXPECT_EQ(offThread.load(), 0);
    EXPECT_EQ(executor.pendingCount(), 0u);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(ran[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(ran[t][i], i) << "thread " << t;
    }
}

TEST(ExecutorThreads, ActionHandedOverDuringAnUpdateWaitsForTheNextOne) {
    ads::EventExecutor executor;
    int second = 0;
    executor.ExecuteInUpdate([&] { executor.ExecuteInUpdate([&] { ++second; }); });
    executor.Update();
    EXPECT_EQ(second, 0);
    executor.Update();
    EXPECT_EQ(second, 1);
}

TEST(ExecutorThreads, RewardsFiredFromManySdkThreadsAtOnceEachRunOnceOnTheGameThread) {
    constexpr int kAds = 32;
    eng::EngineConfig config;
    eng::Engine engine(config, eng::MakeNullDrivers(false));
    ads::MobileAds& sdk = ads::MobileAds::Of(engine);
    ads::NetworkSettings quick;
    quick.loadLatency = 0;
    sdk.SetSettings(quick);

    std::vector<std::shared_ptr<ads::RewardedAd>> loaded;
    for (int i = 0; i < kAds; ++i)
        ads::RewardedAd::Load(sdk, "ca-app-pub-3940256099942544/5224354917", ads::AdRequest(),
                              [&](std::shared_ptr<ads::RewardedAd> ad, const ads::LoadAdError*) {
                                  loaded.push_back(ad);
                              });
    engine.Frame(1.0f / 60);
    ASSERT_EQ(loaded.size(), static_cast<size_t>(kAds));

    const std::thread::id game = std::this_thread::get_id();
    std::atomic<int> handedOver{0}, callbacksOnGameThread{0};
    std::vector<int> order;  // sequence numbers in the order the actions ran
    std::vector<int> perAd(kAds, 0);
    for (int i = 0; i < kAds; ++i) {
        loaded[static_cast<size_t>(i)]->Show([&, i](const ads::Reward&) {
            if (std::this_thread::get_id() == game) ++callbacksOnGameThread;
            // Numbered under the executor's own ordering: the number is taken as it is handed over.
            static std::mutex m;
            std::lock_guard<std::mutex> lock(m);
            int seq = handedOver++;
            sdk.executor().ExecuteInUpdate([&, i, seq] {
                EXPECT_EQ(std::this_thread::get_id(), game);
                ++perAd[static_cast<size_t>(i)];
                order.push_back(seq);
            });
        });
    }
    engine.Frame(1.0f / 60);

    EXPECT_EQ(callbacksOnGameThread.load(), 0);
    ASSERT_EQ(order.size(), static_cast<size_t>(kAds));
    for (int i = 0; i < kAds; ++i) {
        EXPECT_EQ(order[static_cast<size_t>(i)], i);
        EXPECT_EQ(perAd[static_cast<size_t>(i)], 1);
    }
}

}  // namespace
