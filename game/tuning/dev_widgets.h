// The few widgets a developer panel is made of. They hold state and listeners only; the
// ImGui backend draws them and reports clicks, and tests press them directly.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace game {

class DevButton {
public:
    std::string title;
    void AddClick(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void Click() {
        auto copy = listeners_;
        for (auto& fn : copy) fn();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

struct DevTextInput {
    std::string text;
};

// A part of a panel that can be shown and hidden.
struct DevSheet {
    bool visible = true;
    void SetActive(bool v) { visible = v; }
    bool activeSelf() const { return visible; }
};

// Number parsing as a developer types it: surrounding blanks and a leading '+' are fine,
// anything else that is not a whole number is refused.
bool ParseDevFloat(const std::string& text, float* out);
bool ParseDevInt(const std::string& text, int* out);
// The default text form of a saved value ("3.12", "2", "1").
std::string DevFloatText(float v);

}  // namespace game
