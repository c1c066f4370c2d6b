// Developer panels: code registers a panel function that issues widget calls each frame.
// Without a backend (headless) panels are not drawn; their logic stays testable as plain code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/devui/devui_backend.h"

namespace eng {

class DevUi {
public:
    explicit DevUi(DevUiBackend* backend) : backend_(backend) {}
    using Panel = std::function<void(DevUiBackend&)>;
    int AddPanel(Panel panel);
    void RemovePanel(int id);
    bool hasBackend() const { return backend_ != nullptr; }
    size_t panelCount() const { return panels_.size(); }
    // Called by the renderer once per drawn frame, before the backend draws.
    void Frame();

private:
    DevUiBackend* backend_;
    std::vector<std::pair<int, Panel>> panels_;
    int nextId_ = 1;
};

}  // namespace eng
