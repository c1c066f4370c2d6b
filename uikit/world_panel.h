// WorldPanel: an engine component that draws a package component at its object's place in
// the 3D world (a name bar over a moving object). The component lies in the object's local
// XY plane, one design unit = displayScale object units, x right and y down the screen's way
// (so an unrotated panel faces the default camera); `pivot` (fractions of the component's
// size) sits at the object's origin. Rotate or move the panel through its object's transform.
// The panel is drawn under the screen UI, nearest last; it does not catch the pointer.
// With yawFixedInWorld the turn its parents make about the world's vertical axis is left out
// (their tilt, scale and place are kept): a bar over a spinning object keeps facing one way.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "uikit/object.h"

namespace ui {

class WorldPanel : public eng::Component {
public:
    std::string packageName;
    std::string componentName;
    eng::Vec2 displayScale{0.01f, 0.01f};
    eng::Vec2 pivot{0.5f, 0.5f};
    bool yawFixedInWorld = false;
    // Drawn facing the scene's main camera at every moment, upright in its view, whatever the
    // object's own rotation (a name over a head); the object still gives place and size.
    bool faceCamera = false;

    // The component, built on first use from packageName / componentName (nullptr if absent).
    GComponent* ui();
    // Builds the component now (again, if the names changed).
    void CreateUI();

    void OnDestroy() override;
    void Load(const nlohmann::json& fields, const eng::LoadContext& ctx) override;

    // ---- used inside the toolkit ----
    // Panel coordinates (design units) -> world.
    eng::Mat4 PanelToWorld() const;

private:
    Ref<GComponent> ui_;
    std::string builtFrom_;
};

}  // namespace ui
