// The engine's service slots and the bound engine: the one route the layers above take to what
// they keep per engine.
#include <gtest/gtest.h>

#include <memory>

#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"

namespace {

struct Panel {
    int id = 0;
};
struct Sound {};

std::unique_ptr<eng::Engine> MakeEngine() {
    return std::make_unique<eng::Engine>(eng::EngineConfig{}, eng::MakeNullDrivers(false));
}

TEST(EngineServices, EachEngineKeepsItsOwnSlotPerType) {
    auto a = MakeEngine();
    auto b = MakeEngine();
    // Slots are compared by address, not by id: Find must hand back the very pointer that Provide
    // was given.
    Panel pa{1}, pb{2}, replacement{3};
    EXPECT_EQ(a->services().Find<Panel>(), nullptr);
    a->services().Provide(&pa);
    b->services().Provide(&pb);
    EXPECT_EQ(a->services().Find<Panel>(), &pa);
    EXPECT_EQ(b->services().Find<Panel>(), &pb);
    EXPECT_EQ(a->services().Find<Sound>(), nullptr) << "another type has its own slot";

    a->services().Provide(&replacement);
    // Withdraw names the object as well as the type, so it clears the slot only when that object
    // still holds it. If it cleared by type alone, an old panel going away after its replacement
    // arrived would empty the slot.
    a->services().Withdraw(&pa);  // the replaced one going leaves the new one in place
    EXPECT_EQ(a->services().Find<Panel>(), &replacement);
    a->services().Withdraw(&replacement);
    EXPECT_EQ(a->services().Find<Panel>(), nullptr);
    EXPECT_EQ(&a->services().engine(), a.get());
}

TEST(EngineServices, TheBoundEngineIsTheLatestAliveOrTheOneBound) {
    // This holds only while no other engine is alive in the process, so an engine left over from
    // an earlier test would fail here.
    EXPECT_EQ(eng::Services::Bound(), nullptr);
    auto a = MakeEngine();
    EXPECT_EQ(eng::Services::Bound(), &a->services());
    {
        auto b = MakeEngine();
        EXPECT_EQ(eng::Services::Bound(), &b->services()) << "made last";
        a->services().Bind();
        EXPECT_EQ(eng::Services::Bound(), &a->services()) << "bound last";
        // b is bound again so that it is the bound one when the block ends. Without this a would
        // already be bound, and the check after the block would not show the fallback.
        b->services().Bind();
    }
    EXPECT_EQ(eng::Services::Bound(), &a->services()) << "a gone engine is never bound";
    a.reset();
    EXPECT_EQ(eng::Services::Bound(), nullptr);
}

}  // namespace
