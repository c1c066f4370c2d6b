/*
 * Keeps a list of page names and the index of the selected one, which stays in range because both
 * index setters check it first. Selecting by name goes through selecting by index, so the two
 * share one notification path.
 */
#include "uikit/controller.h"

#include "engine/core/log.h"

namespace ui {

Controller::Controller(GComponent* owner, std::string name, std::vector<std::string> pages)
    : owner_(owner), name_(std::move(name)), pages_(std::move(pages)) {
    // An empty list gets one unnamed page, so the initial index 0 is valid and selectedPage can
    // index without a check.
    if (pages_.empty()) pages_.push_back("");
}

void Controller::SetSelectedIndex(int index) {
    if (index < 0 || index >= pageCount()) {
        eng::Log::Error("UI", eng::Str("controller ", name_, " has no page ", index));
        return;
    }
    if (index == selected_) return;
    previous_ = selected_;
    selected_ = index;
    // Both indices are stored first, so listeners can read the old and the new page.
    onChanged.Call();
}

void Controller::SetSelectedIndexSilently(int index) {
    if (index < 0 || index >= pageCount()) return;
    previous_ = selected_;
    selected_ = index;
}

std::string Controller::selectedPage() const {
    return pages_[static_cast<size_t>(selected_)];
}

void Controller::SetSelectedPage(std::string_view pageName) {
    int i = GetPageIndex(pageName);
    if (i < 0) {
        eng::Log::Error("UI", eng::Str("controller ", name_, " has no page ", pageName));
        return;
    }
    SetSelectedIndex(i);
}

const std::string& Controller::GetPageName(int index) const {
    static const std::string none;
    return index >= 0 && index < pageCount() ? pages_[static_cast<size_t>(index)] : none;
}

int Controller::GetPageIndex(std::string_view pageName) const {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == pageName) return static_cast<int>(i);
    return -1;
}

}  // namespace ui
