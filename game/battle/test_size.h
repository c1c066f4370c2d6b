// The arena's spawn points: matchmaking drops tops and the power-up on them, and roaming enemy tops
// pick their targets from them.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace game {

class TestSize : public eng::Component {
public:
    static TestSize* GetInstance() { return instance; }

    eng::Obj parent;
    // World points; the scene may preset some, Start appends the children of `parent`.
    std::vector<eng::Vec3> list_vec;

    void Load(const nlohmann::json& fields, const eng::LoadContext& ctx) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static TestSize* instance;
};

}  // namespace game
