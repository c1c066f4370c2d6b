// The update list drops components with nothing to do each frame and takes in newcomers by
// merging: the order of updates and update hooks must stay exactly as declared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"

namespace {

std::vector<std::string>* gOrder = nullptr;

class Ticker : public eng::Component {
public:
    Ticker(std::string id, int order) : id_(std::move(id)), order_(order) {}
    void Update() override { gOrder->push_back(id_); }
    int updateOrder() const override { return order_; }

private:
    std::string id_;
    int order_;
};

// Keeps the empty Update: a renderer-like component.
class Idle : public eng::Component {
public:
    explicit Idle(int order) : order_(order) {}
    int updateOrder() const override { return order_; }

private:
    int order_;
};

TEST(UpdateList, OrderHoldsAsIdleComponentsLeaveAndNewOnesArrive) {
    std::vector<std::string> order;
    gOrder = &order;
    eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers(false));
    eng::World& world = engine.world();
    engine.AddUpdateHook(12, [&] { order.push_back("hook12"); });
    engine.AddUpdateHook(18, [&] { order.push_back("hook18"); });
    eng::Obj a = world.CreateObject("a");
    a->AddComponent<Idle>(15);
    a->AddComponent<Ticker>("b20", 20);
    a->AddComponent<Idle>(5);
    a->AddComponent<Ticker>("a10", 10);
    const std::vector<std::string> steady = {"a10", "hook12", "hook18", "b20"};
    for (int frame = 0; frame < 3; ++frame) {
        order.clear();
        engine.Frame(1.0f / 60);
        EXPECT_EQ(order, steady) << "frame " << frame;
    }

    // Newcomers before, between and after the running ones, some idle.
    eng::Obj b = world.CreateObject("b");
    b->AddComponent<Ticker>("c16", 16);
    b->AddComponent<Idle>(11);
    b->AddComponent<Ticker>("d1", 1);
    b->AddComponent<Ticker>("e20", 20);  // same order as b20: after it, by creation
    engine.Frame(1.0f / 60);             // they start now and update from the next frame
    for (int frame = 0; frame < 2; ++frame) {
        order.clear();
        engine.Frame(1.0f / 60);
        EXPECT_EQ(order,
                  (std::vector<std::string>{"d1", "a10", "hook12", "c16", "hook18", "b20", "e20"}));
    }

    // Leaving the scene with idle components gone from the list is clean.
    world.Destroy(a);
    engine.Frame(1.0f / 60);
    order.clear();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"d1", "hook12", "c16", "hook18", "e20"}));
    gOrder = nullptr;
}

}  // namespace
