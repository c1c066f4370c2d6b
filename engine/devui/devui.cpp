#include "engine/devui/devui.h"

#include <algorithm>

namespace eng {

int DevUi::AddPanel(Panel panel) {
    int id = nextId_++;
    panels_.emplace_back(id, std::move(panel));
    return id;
}

void DevUi::RemovePanel(int id) {
    panels_.erase(
        std::remove_if(panels_.begin(), panels_.end(), [id](auto& p) { return p.first == id; }),
        panels_.end());
}

void DevUi::Frame() {
    // No panel, no frame: the backend's own shaders and font are then never made.
    if (!backend_ || panels_.empty()) return;
    // Copy: a panel may add or remove panels (a scene change does).
    auto copy = panels_;
    backend_->Frame([&] {
        for (auto& [id, panel] : copy) panel(*backend_);
    });
}

}  // namespace eng
