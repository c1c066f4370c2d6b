// Review helper: one package component alone on the root, full screen, for screenshots.
#pragma once

#include <string_view>

namespace ui {

class GComponent;

// Sets the content scale for a 1080 x 1920 design, loads the package at `packageAssetPath`
// ("UI/TuoLuo") if needed, clears the root and adds the component `componentName` at full
// screen with its auto-play transitions running. nullptr and an error line when the package
// or the component is missing.
GComponent* ShowGallery(std::string_view packageAssetPath, std::string_view componentName);

}  // namespace ui
