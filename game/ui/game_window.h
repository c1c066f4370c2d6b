// What every window of the game shares: on its first showing it sizes the root for the
// 1080 x 1920 design, builds its content from the package, fills the screen above the home
// screen, and then runs its own set-up. Subclasses fill in the three steps.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/event_bus.h"
#include "uikit/window.h"

namespace ui {
class RequiredChildren;
}

namespace game {

class GameWindow : public ui::Window {
public:
    explicit GameWindow(std::string componentName);

    // Sorting order of windows and tips; the home screen has 0.
    static constexpr int kSortingOrder = 1;

protected:
    // One-time, before the first showing (content and root placement already done).
    virtual void SetUp() {}
    // At every showing.
    virtual void Showing() {}
    // Every frame while shown.
    virtual void FrameStep() {}

    // For SetUp's required children (see RequireAll): false, the game stopping, when any is
    // missing; SetUp then goes no further, and the window's other steps never run.
    bool Require(const ui::RequiredChildren& need);

    // Calls `fn` on every broadcast of `event` for as long as this window lives.
    void Listen(eng::EventBus& bus, std::string_view event, std::function<void()> fn);

    void OnInit() final;
    void OnShown() final;
    void OnUpdate() final;

private:
    std::string componentName_;
    bool broken_ = false;  // its package item lacks a required child
    std::vector<eng::EventBus::Subscription> subscriptions_;
};

}  // namespace game
