/*
 * Maps component names to factories: registering a name again replaces its factory, and creating
 * an unknown name gives null rather than an error.
 */
#include "engine/assets/registry.h"

namespace eng {

void ComponentRegistry::Register(std::string name, Factory factory) {
    factories_[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) const {
    return factories_.count(name) > 0;
}

}  // namespace eng
