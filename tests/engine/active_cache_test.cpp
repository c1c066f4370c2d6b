// Activity seen through a chain of parents stays right after every kind of change, although it
// is remembered between changes: flags, moves to another parent and detaching.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"

namespace {

using eng::Obj;

// Counts its updates, so the test sees whether the engine really ran the component, beyond what
// the activity query answers.
class Counter : public eng::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

struct Tree {
    // Builds the chain a, b, c plus a separate root. Members are initialised in the order they are
    // declared, so a must stay before b and b before c.
    explicit Tree(eng::World& w)
        : a(w.CreateObject("a")),
          b(w.CreateObject("b", a)),
          c(w.CreateObject("c", b)),
          other(w.CreateObject("other")) {}
    Obj a, b, c, other;
};

struct Case {
    const char* name;
    std::function<void(Tree&)> change;
    // Whether c is expected to be active once the change has been made.
    bool cActive;
};

TEST(ActiveCache, FollowsFlagsAndParents) {
    const std::vector<Case> cases = {
        {"nothing", [](Tree&) {}, true},
        {"grandparent off", [](Tree& t) { t.a->SetActive(false); }, false},
        {"grandparent off and on",
         [](Tree& t) {
             t.a->SetActive(false);
             // The answer is thrown away; asking is the point. It lets the inactive state be
             // remembered, so switching back on fails the test if the old answer survives.
             t.c->activeInHierarchy();
             t.a->SetActive(true);
         },
         true},
        {"moved under an inactive object",
         [](Tree& t) {
             t.other->SetActive(false);
             t.c->activeInHierarchy();
             t.c->transform().SetParent(t.other);
         },
         false},
        {"moved out from under an inactive parent",
         [](Tree& t) {
             t.b->SetActive(false);
             t.c->activeInHierarchy();
             t.c->transform().SetParent(t.other);
         },
         true},
        {"detached from an inactive parent",
         [](Tree& t) {
             t.a->SetActive(false);
             t.c->activeInHierarchy();
             // An empty handle as parent makes c a root, so the flag on a no longer reaches it.
             t.c->transform().SetParent({});
         },
         true},
        {"inactive parent given a new inactive grandparent",
         [](Tree& t) {
             t.other->SetActive(false);
             t.c->activeInHierarchy();
             // Here b moves, not c. The parent of c is unchanged, yet its remembered activity has
             // to follow.
             t.b->transform().SetParent(t.other);
         },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers(false));
        Tree t(engine.world());
        auto* counter = t.c->AddComponent<Counter>();
        engine.Frame(1.0f / 60);
        // Confirms that c starts active and gets the active answer remembered before the change.
        ASSERT_TRUE(t.c->activeInHierarchy());
        k.change(t);
        EXPECT_EQ(t.c->activeInHierarchy(), k.cActive);
        // Taken after the change, so the difference covers exactly one frame: one update if
        // active, none otherwise.
        int before = counter->updates;
        engine.Frame(1.0f / 60);
        EXPECT_EQ(counter->updates - before, k.cActive ? 1 : 0);
        EXPECT_EQ(engine.world().FindActive<Counter>().size(), k.cActive ? 1u : 0u);
    }
}

}  // namespace
