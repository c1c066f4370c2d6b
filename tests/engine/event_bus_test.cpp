// Listeners live as long as their subscription: a handle that goes, or is reset, takes its
// listener with it, even in the middle of a broadcast, and may outlive the bus itself.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/events/event_bus.h"

namespace {

TEST(EventBus, AListenerEndsWithItsSubscription) {
    eng::EventBus bus;
    std::string heard;
    std::optional<eng::EventBus::Subscription> a = bus.AddListener("go", [&] { heard += "a"; });
    eng::EventBus::Subscription b = bus.AddListener("go", [&] { heard += "b"; });
    EXPECT_TRUE(bus.Broadcast("go"));
    EXPECT_EQ(heard, "ab");

    a.reset();
    EXPECT_EQ(bus.ListenerCount("go"), 1u);
    EXPECT_TRUE(bus.Broadcast("go"));
    EXPECT_EQ(heard, "abb");

    // Moved, the listener stays; the moved-from handle ends nothing.
    eng::EventBus::Subscription moved = std::move(b);
    EXPECT_TRUE(moved.active());
    EXPECT_FALSE(b.active());  // NOLINT(bugprone-use-after-move): what a move leaves
    b.Reset();
    EXPECT_TRUE(bus.Broadcast("go"));
    EXPECT_EQ(heard, "abbb");

    moved.Reset();
    EXPECT_EQ(bus.ListenerCount("go"), 0u);
    EXPECT_FALSE(bus.Broadcast("go")) << "nobody listens any more";
    EXPECT_EQ(heard, "abbb");
}

TEST(EventBus, AListenerEndedByAnEarlierOneIsNotCalledInTheSameBroadcast) {
    eng::EventBus bus;
    std::string heard;
    auto second = std::make_unique<eng::EventBus::Subscription>();
    eng::EventBus::Subscription first = bus.AddListener("go", [&] {
        heard += "1";
        second.reset();  // its owner goes
    });
    *second = bus.AddListener("go", [&] { heard += "2"; });
    EXPECT_TRUE(bus.Broadcast("go"));
    EXPECT_EQ(heard, "1");
}

TEST(EventBus, ASubscriptionMayOutliveItsBus) {
    eng::EventBus::Subscription kept;
    {
        eng::EventBus bus;
        kept = bus.AddListener("go", [] {});
        EXPECT_TRUE(kept.active());
    }
    EXPECT_FALSE(kept.active());
    kept.Reset();  // nothing to end, nothing touched
}

}  // namespace
