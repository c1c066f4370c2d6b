// Backend for developer panels drawn over the game (Dear ImGui on the desktop).
// The panels' logic is plain code; a backend only draws widgets and reports clicks.
#pragma once

#include <functional>
#include <string>

namespace eng {

class DevUiBackend {
public:
    virtual ~DevUiBackend() = default;
    // Called once per frame with a function that issues the widget calls of every panel.
    virtual void Frame(const std::function<void()>& buildPanels) = 0;

    // Widgets, valid inside buildPanels. Positions and sizes are fractions of the drawable
    // (0..1) so panels sit in the same corner at any resolution.
    virtual void BeginPanel(const char* id, float x, float y, float w, float h) = 0;
    virtual void EndPanel() = 0;
    virtual bool Button(const char* label) = 0;
    virtual bool InputText(const char* id, std::string& text) = 0;
    virtual void Text(const std::string& text) = 0;
    virtual void SameLine() = 0;
};

}  // namespace eng
