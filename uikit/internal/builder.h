// Builds objects from package items.
#pragma once

#include <nlohmann/json.hpp>

#include "uikit/shape.h"

namespace ui {
class GObject;
class UIPackage;
struct PackageItem;
}  // namespace ui

namespace ui::detail {

struct Reader;

// A new object (kept by the Stage) for a component or image item. check: report every
// problem and skip registered classes, autoplay and construction hooks (a load-time check).
GObject* BuildItem(const PackageItem& item, bool check);
// Shape fields of an image item's shape or a graph child.
void ReadShape(const nlohmann::json& j, Shape* s, const Reader& r, bool inGraph);
// "Name" or "ui://Pkg/Name" seen from package pkg.
const PackageItem* ResolveItem(const UIPackage* pkg, const std::string& ref);

}  // namespace ui::detail
