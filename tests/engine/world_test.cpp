// Object lifetime, hook order, timed calls and routines: the guarantees game code leans on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/json_reader.h"
#include "engine/core/internal/world_internals.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"
#include "engine/scene/destroy_after.h"

namespace {

using eng::Obj;

// Probe's hooks append here, and WorldTest points it at its own log_ before any Probe exists. Each
// test gets a new fixture, and so an empty log and a new engine. Tests build objects through Spawn
// or a scene load, step game time with Frames, then check the log, counters or handles.
std::vector<std::string>* gLog = nullptr;

class Probe : public eng::Component {
public:
    std::string id;
    int updates = 0;
    void Awake() override { gLog->push_back("awake " + id); }
    void Start() override { gLog->push_back("start " + id); }
    void Update() override { ++updates; }
    void OnDestroy() override { gLog->push_back("destroy " + id); }
    // The id comes from the scene data, and the "awake a" entries expected below need Load to run
    // before Awake. Spawn sets the id only after AddComponent returns.
    void Load(const nlohmann::json& f, const eng::LoadContext& ctx) override {
        id = ctx.fields().String(f, "id", "");
    }
};

class WorldTest : public ::testing::Test {
protected:
    // The type must be registered before a scene load can create it by the name "Probe". Config is
    // static because it runs before the fixture's members are built.
    WorldTest() : engine_(Config(), eng::MakeNullDrivers(false)) {
        gLog = &log_;
        engine_.registry().Register<Probe>("Probe");
    }
    static eng::EngineConfig Config() {
        eng::EngineConfig c;
        c.assetsDir = TUOLUO_TEST_DATA;
        return c;
    }
    // Each frame advances 1/60 s, so 60 frames make one second of game time; the tests' waits are
    // worked out from this.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(1.0f / 60.0f);
    }
    // The returned pointer does not follow the object's lifetime. Tests that look after a destroy
    // keep an Obj or a Ref, which turns false.
    Probe* Spawn(const std::string& id, Obj parent = {}) {
        Obj o = engine_.world().CreateObject(id, parent);
        Probe* p = o->AddComponent<Probe>();
        p->id = id;
        return p;
    }
    // Declared before engine_, so it is destroyed after it, and an OnDestroy run while the engine
    // shuts down still has a log to write to.
    std::vector<std::string> log_;
    eng::Engine engine_;
};

TEST_F(WorldTest, SceneLoadCreatesEveryObjectBeforeAnyStarts) {
    ASSERT_TRUE(engine_.scenes().LoadSceneNow("Three"));
    Frames(1);
    std::vector<std::string> expected = {"awake a", "awake b", "awake c",
                                         "start a", "start b", "start c"};
    EXPECT_EQ(log_, expected);
}

TEST_F(WorldTest, DestroyTakesEffectAtEndOfFrameAndEmptiesHandles) {
    Probe* p = Spawn("x");
    Probe* child = Spawn("child", p->object());
    Obj obj = p->object();
    eng::Ref<Probe> childRef = child;
    Frames(1);
    // Destroy only marks the object here, and the mark reaches the child at once. The next frame's
    // end removes both, leaving a count of 0.
    engine_.world().Destroy(obj);
    EXPECT_TRUE(obj) << "still there until the end of the frame";
    EXPECT_TRUE(obj->destroying());
    EXPECT_TRUE(child->gameObject().destroying());
    Frames(1);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine_.world().objectCount(), 0u);
}

TEST_F(WorldTest, DelayedDestroyWaitsInGameTime) {
    Obj obj = Spawn("x")->object();
    engine_.world().Destroy(obj, 0.5f);
    Frames(25);  // ~0.42 s
    EXPECT_TRUE(obj);
    // That makes 35 frames, about 0.58 s, past the 0.5 s delay.
    Frames(10);
    EXPECT_FALSE(obj);
}

TEST_F(WorldTest, DestroyAfterRemovesItsObjectOnceTheTimeHasPassed) {
    eng::Obj o = engine_.world().CreateObject("fx");
    o->AddComponent<eng::DestroyAfter>()->seconds = 0.5f;
    // 20 frames are about 0.33 s and 40 about 0.67 s, so both checks stand well clear of the 0.5 s
    // limit.
    Frames(20);
    EXPECT_TRUE(o);
    Frames(20);
    EXPECT_FALSE(o);
}

TEST_F(WorldTest, InactiveAncestorStopsUpdatesButNotTimedCalls) {
    Probe* parent = Spawn("p");
    Probe* child = Spawn("c", parent->object());
    int fired = 0, repeats = 0;
    child->Invoke([&] { ++fired; }, 0.1f);
    child->InvokeRepeating([&] { ++repeats; }, 0.0f, 0.1f);
    // Lets the child start and update while still active, so the count taken next is a real
    // baseline.
    Frames(1);
    int before = child->updates;
    parent->gameObject().SetActive(false);
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_TRUE(child->gameObject().activeSelf());
    Frames(60);
    EXPECT_EQ(child->updates, before);
    EXPECT_EQ(fired, 1);
    // About one second at 0.1 s intervals gives around ten calls; the lower bound leaves room for
    // frame rounding.
    EXPECT_GE(repeats, 9);
    parent->gameObject().SetActive(true);
    Frames(1);
    // Exactly one more update: frames missed while inactive are not made up.
    EXPECT_EQ(child->updates, before + 1);
}

TEST_F(WorldTest, TimedCallsAndRoutinesStopWhenTheOwnerIsDestroyed) {
    Probe* p = Spawn("x");
    int fired = 0, steps = 0;
    p->Invoke([&] { ++fired; }, 0.2f);
    // The comma expression counts the step, then returns a 0.05 s wait. The first step runs before
    // Destroy is called, hence the single step expected.
    p->StartRoutine([&] { return ++steps, 0.05f; });
    engine_.world().Destroy(p->object());
    Frames(30);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(steps, 1) << "only the first step, run inside StartRoutine";
}

TEST_F(WorldTest, RoutineWaitsInGameTime) {
    Probe* p = Spawn("x");
    std::vector<double> at;
    // The return value is the next wait, and a negative one ends the routine. Steps one and two
    // ask for 0.5 s, and the third stops it.
    p->StartRoutine([&] {
        at.push_back(engine_.time().time);
        return at.size() < 3 ? 0.5f : -1.0f;
    });
    Frames(120);
    ASSERT_EQ(at.size(), 3u);
    // Routines resume on frame boundaries, so a wait may be off by up to one frame, plus a little
    // for rounding.
    EXPECT_NEAR(at[1] - at[0], 0.5, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(at[2] - at[1], 0.5, 1.0 / 60 + 1e-6);
}

TEST_F(WorldTest, ZeroWaitResumesOnTheNextFrameEvenWhenStartedInAnUpdate) {
    struct Starter : eng::Component {
        std::vector<uint64_t>* at = nullptr;
        void Update() override {
            // The pointer is assigned only after AddComponent. Once the first step has stored a
            // frame number, the list is no longer empty and later updates start no second routine.
            if (!at || !at->empty()) return;
            StartRoutine([this, n = 0]() mutable {
                at->push_back(engine().time().frameCount);
                // The first step makes n 1 and returns 0, the second makes it 2 and returns -1.
                // Resuming within the same frame would store two equal frame numbers.
                return ++n < 2 ? 0.0f : -1.0f;
            });
        }
    };
    std::vector<uint64_t> at;
    engine_.world().CreateObject("s")->AddComponent<Starter>()->at = &at;
    Frames(4);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[1], at[0] + 1);
}

TEST_F(WorldTest, KillAllStopsEngineTweensAndDelayedCallsOnly) {
    Probe* p = Spawn("x");
    int tweenDone = 0, delayed = 0, timed = 0, routine = 0;
    engine_.tweens().MoveTo(p->object(), {10, 0, 0}, 1.0f, [&] { ++tweenDone; });
    engine_.tweens().DelayedCall(0.2f, [&] { ++delayed; });
    p->Invoke([&] { ++timed; }, 0.2f);
    p->StartRoutine([&] { return ++routine < 3 ? 0.1f : -1.0f; });
    // Six frames are about 0.1 s: the tween is under way, but neither it nor the 0.2 s calls are
    // due.
    Frames(6);
    float x = p->transform().position().x;
    engine_.tweens().KillAll();
    // Another 1.5 s is long enough for the tween and the delayed call to have finished had they
    // survived.
    Frames(90);
    EXPECT_EQ(tweenDone, 0);
    EXPECT_EQ(delayed, 0);
    EXPECT_FLOAT_EQ(p->transform().position().x, x) << "killed tweens do not complete";
    EXPECT_EQ(timed, 1);
    EXPECT_EQ(routine, 3);
}

TEST_F(WorldTest, SceneChangeKeepsOnlySurvivors) {
    Probe* keep = Spawn("keep");
    Probe* keepChild = Spawn("keepChild", keep->object());
    Obj lost = Spawn("lost")->object();
    // Marking the parent is enough: its child must survive the change too.
    engine_.world().DontDestroyOnLoad(keep->object());
    engine_.scenes().SetBuildList({"Three", "Empty"});
    ASSERT_TRUE(engine_.scenes().LoadScene(1));
    EXPECT_TRUE(lost) << "a queued load applies at the end of the frame";
    Frames(1);
    EXPECT_FALSE(lost);
    EXPECT_TRUE(keep->object());
    EXPECT_TRUE(keepChild->object());
    EXPECT_EQ(engine_.scenes().activeScene(), "Empty");
    // The build list has two entries, so index 7 is refused.
    EXPECT_FALSE(engine_.scenes().LoadScene(7));
}

// A LoudProbe belongs in its own list and in Probe's, while Other belongs in neither.
class LoudProbe : public Probe {};
class Other : public eng::Component {};

// Components of a type as a scan of every component with dynamic_cast finds them.
template <class T>
std::vector<eng::Component*> Scan(const eng::World& world) {
    std::vector<eng::Component*> out;
    eng::detail::WorldInternals::ForEachComponent(world, [&](eng::Component* c) {
        if (dynamic_cast<T*>(c)) out.push_back(c);
    });
    return out;
}

TEST_F(WorldTest, ComponentsOfATypeStayTheScanThroughAddsDestroysAndSceneChanges) {
    eng::World& world = engine_.world();
    // Comparing whole vectors checks order as well as membership. Asking for all three types while
    // the world is empty means later calls test lists that have already been requested.
    auto same = [&](const char* when) {
        EXPECT_EQ(world.ComponentsOf<Probe>(), Scan<Probe>(world)) << when;
        EXPECT_EQ(world.ComponentsOf<LoudProbe>(), Scan<LoudProbe>(world)) << when;
        EXPECT_EQ(world.ComponentsOf<Other>(), Scan<Other>(world)) << when;
    };
    same("first ask, nothing yet");
    ASSERT_TRUE(engine_.scenes().LoadSceneNow("Three"));  // created in one batch
    same("after a scene load");
    Probe* a = Spawn("a");
    Probe* b = Spawn("b");
    b->object()->AddComponent<Other>();
    Obj c = world.CreateObject("c", b->object());
    c->AddComponent<LoudProbe>()->id = "c";
    Spawn("d");
    same("after adding");
    // Three from the scene plus a, b, c and d.
    EXPECT_EQ(world.ComponentsOf<Probe>().size(), 7u);  // a subclass counts as its base

    world.Destroy(b->object());
    same("destroy is not yet done");
    Frames(1);
    same("after a parent and its child left");
    EXPECT_EQ(world.ComponentsOf<Other>().size(), 0u);

    a->object()->SetActive(false);
    Frames(1);
    // Destroying b took its child c along, so 7 became 5. Switching off a leaves 4 active.
    EXPECT_EQ(world.ComponentsOf<Probe>().size(), 5u) << "inactive objects stay listed";
    EXPECT_EQ(world.FindActive<Probe>().size(), 4u);

    world.DontDestroyOnLoad(a->object());
    // Takes effect without a frame, and a survives although it is inactive.
    eng::detail::WorldInternals::DestroyAllButPersistent(world);
    same("after a scene change");
    EXPECT_EQ(world.ComponentsOf<Probe>(), std::vector<eng::Component*>{a});

    eng::Engine second(Config(), eng::MakeNullDrivers(false));
    EXPECT_TRUE(second.world().ComponentsOf<Probe>().empty()) << "each world has its own lists";
}

TEST_F(WorldTest, EventBusCallsListenersInOrderOfAdding) {
    std::string order;
    auto a = engine_.events().AddListener("go", [&] { order += "a"; });
    auto b = engine_.events().AddListener("go", [&] { order += "b"; });
    // The string records the sequence itself: the reverse order would give "ba", and a repeated
    // call would lengthen it.
    EXPECT_TRUE(engine_.events().Broadcast("go"));
    EXPECT_EQ(order, "ab");
}

TEST_F(WorldTest, SameSeedGivesSameRolls) {
    eng::Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        // The upper bound is exclusive, so rolls run from 0 to 9. Both generators are drawn in
        // step, and the first mismatch ends the test.
        int x = a.Range(0, 10);
        ASSERT_EQ(x, b.Range(0, 10));
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 10);
    }
}

}  // namespace
