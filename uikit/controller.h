// Controller: a named page switch of a component. Children gated on a controller's pages
// show only while it is on one of them. Owned by its component (valid as long as it is).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "uikit/types.h"

namespace ui {

class GComponent;

class Controller {
public:
    Controller(GComponent* owner, std::string name, std::vector<std::string> pages);

    const std::string& name() const { return name_; }
    GComponent* owner() const { return owner_; }
    int selectedIndex() const { return selected_; }
    // Out-of-range indices are refused with an error line. A change of page calls onChanged.
    void SetSelectedIndex(int index);
    int previousIndex() const { return previous_; }
    std::string selectedPage() const;
    void SetSelectedPage(std::string_view pageName);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const std::string& GetPageName(int index) const;
    int GetPageIndex(std::string_view pageName) const;  // -1 when absent

    // Called after every change of the selected page.
    EventListener onChanged;

    // Sets the page without calling the listeners (used while building).
    void SetSelectedIndexSilently(int index);

private:
    GComponent* owner_;
    std::string name_;
    std::vector<std::string> pages_;
    int selected_ = 0;
    int previous_ = -1;
};

}  // namespace ui
