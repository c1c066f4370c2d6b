// Components are created by name when prefabs and scenes load. Each game registers its own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace eng {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    void Register(std::string name, Factory factory);
    template <class T>
    void Register(std::string name) {
        Register(std::move(name), [] { return std::make_unique<T>(); });
    }
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Has(std::string_view name) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace eng
