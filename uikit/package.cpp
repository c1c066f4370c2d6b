#include "uikit/package.h"

#include <set>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "uikit/component.h"
#include "uikit/internal/builder.h"
#include "uikit/internal/reader.h"
#include "uikit/internal/stage_impl.h"
#include "uikit/text_field.h"

namespace ui {

using nlohmann::json;

std::string PackageItem::url() const {
    return "ui://" + (owner ? owner->name() : std::string()) + "/" + name;
}

UIPackage::UIPackage(std::string name, std::string source)
    : name_(std::move(name)), source_(std::move(source)) {}

// The log line is made first because the text is moved into problems_ afterwards. The stored copy
// lacks the source prefix that the log line carries.
void UIPackage::Problem(std::string text) {
    eng::Log::Error("UIPackage", source_ + ": " + text);
    problems_.push_back(std::move(text));
}

// Linear search. The result points at an item owned through a unique_ptr, so it stays valid when
// items_ grows, but not once the package is destroyed.
const PackageItem* UIPackage::GetItem(std::string_view name) const {
    for (auto& it : items_)
        if (it->name == name) return it.get();
    return nullptr;
}

namespace {

bool SplitURL(std::string_view url, std::string_view* pkg, std::string_view* item) {
    if (url.rfind("ui://", 0) != 0) return false;
    url.remove_prefix(5);
    size_t slash = url.find('/');
    if (slash == std::string_view::npos) return false;
    *pkg = url.substr(0, slash);
    *item = url.substr(slash + 1);
    return true;
}

// Fills the package from "items"; `j` must be an object, which AddPackageFromJson has checked. An
// item without a name, with a repeated name or without a usable type is dropped. Other problems
// are only recorded, and the item is still added, so one bad field does not take the item away
// from those who refer to it.
void ReadItems(UIPackage* pkg, const json& j) {
    detail::Reader r{pkg, true, ""};
    std::set<std::string> names;
    for (const json& it : j.value("items", json::array())) {
        std::string name = r.String(it, "name");
        // A reader for each item, so that its problems carry the item's name as their place.
        detail::Reader ir{pkg, true, name.empty() ? "(no name)" : name};
        if (name.empty()) {
            ir.Problem("an item needs a \"name\"");
            continue;
        }
        // The first item of a name wins. The name is taken before the type is looked at, so a
        // later namesake is dropped even if the first one then fails on its type.
        if (!names.insert(name).second) {
            ir.Problem("two items have this name");
            continue;
        }
        auto item = std::make_unique<PackageItem>();
        item->owner = pkg;
        item->name = name;
        // The position in this list is cast to PackageItemType below, so both must keep the same
        // order: "image" is 1, which is PackageItemType::Image. The default of -1 marks a type
        // that gives no item.
        int type = ir.Enum(it, "type", {"component", "image", "sound"}, -1);
        if (type < 0) {
            if (!it.contains("type")) ir.Problem("an item needs a \"type\"");
            continue;
        }
        item->type = static_cast<PackageItemType>(type);
        switch (item->type) {
            case PackageItemType::Sound:
                ir.CheckKeys(it, {"type", "name", "file", "volume"});
                item->file = ir.String(it, "file");
                if (item->file.empty()) ir.Problem("a sound needs a \"file\"");
                item->volume = ir.Float(it, "volume", 1);
                break;
            case PackageItemType::Image: {
                ir.CheckKeys(it, {"type", "name", "size", "shapes"});
                item->size = ir.VecOf(it, "size", {0, 0});
                if (item->size.x <= 0 || item->size.y <= 0)
                    ir.Problem("an image needs a positive \"size\"");
                int k = 0;
                for (const json& sj : ir.List(it, "shapes")) {
                    // Shapes are numbered from zero, so the second shape of "star" is reported
                    // under "star/shape 1".
                    detail::Reader sr{pkg, true, name + "/shape " + std::to_string(k++)};
                    Shape s;
                    detail::ReadShape(sj, &s, sr, false);
                    item->shapes.push_back(std::move(s));
                }
                break;
            }
            case PackageItemType::Component:
                ir.CheckKeys(it, {"type", "name", "size", "opaque", "overflow", "pivot",
                                  "extension", "button", "children", "controllers", "transitions",
                                  "childAnchor", "landscape"});
                item->size = ir.VecOf(it, "size", {0, 0});
                // Only the key is required: unlike an image, a component may have a zero size.
                if (!it.contains("size")) ir.Problem("a component needs \"size\"");
                // These two results are dropped: the calls serve to check the values while
                // loading, and the fields themselves stay in the definition.
                ir.Enum(it, "extension", {"none", "button"}, 0);
                ir.Enum(it, "overflow", {"visible", "hidden"}, 0);
                if (auto b = it.find("button"); b != it.end()) {
                    detail::Reader br{pkg, true, name + "/button"};
                    br.CheckKeys(*b, {"mode", "title", "icon", "selected", "sound", "downEffect",
                                      "downScale"});
                }
                // A copy of the JSON, needed because `it` refers into an array that is gone when
                // the loop ends.
                item->definition = it;
                break;
        }
        pkg->mutableItems().push_back(std::move(item));
    }
}

}  // namespace

// Compares the path with the sources of loaded packages first, so adding the same one again reads
// no file.
UIPackage* UIPackage::AddPackage(std::string_view assetPath) {
    auto& s = detail::CurrentStage();
    for (auto& p : s.packages)
        if (p->source() == assetPath) return p.get();
    std::optional<json> j = s.engine.assets().LoadJson(assetPath);
    if (!j) {
        eng::Log::Error("UIPackage", eng::Str("cannot load UI package ", assetPath));
        return nullptr;
    }
    return AddPackageFromJson(*j, assetPath);
}

// The package's own name is its identity: when that name is already loaded, the old package is
// returned and `j` is not read further, even if its content or source differs.
UIPackage* UIPackage::AddPackageFromJson(const json& j, std::string_view source) {
    auto& s = detail::CurrentStage();
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("items") ||
        !j["items"].is_array()) {
        eng::Log::Error("UIPackage",
                        eng::Str(source, ": not a UI package (needs \"name\" and \"items\")"));
        return nullptr;
    }
    std::string name = j["name"].get<std::string>();
    if (UIPackage* old = GetByName(name)) return old;
    auto pkg = std::make_unique<UIPackage>(name, std::string(source));
    UIPackage* p = pkg.get();
    // Registered before its items are read, so GetByName already finds the package while its
    // components are being built. `p` stays valid because the list moves the owning pointer, not
    // the package.
    s.packages.push_back(std::move(pkg));
    detail::Reader r{p, true, ""};
    r.CheckKeys(j, {"name", "designSize", "items"});
    r.VecOf(j, "designSize", {});  // informative, but of the right form
    ReadItems(p, j);
    // Build every component once, reporting what is wrong, then let the objects go.
    for (auto& item : p->items_) {
        if (item->type != PackageItemType::Component) continue;
        // Runs after all items are read, so a component can refer to an item listed further down.
        if (GObject* obj = detail::BuildItem(*item, true)) obj->Dispose();
    }
    return p;
}

// Returns nullptr without a current Stage, where AddPackage and RemovePackage go through
// CurrentStage() instead.
UIPackage* UIPackage::GetByName(std::string_view name) {
    auto* s = detail::CurrentStageOrNull();
    if (!s) return nullptr;
    for (auto& p : s->packages)
        if (p->name() == name) return p.get();
    return nullptr;
}

// Destroys the package along with its items, so PackageItem pointers taken from it must not be
// used afterwards. An unknown name changes nothing.
void UIPackage::RemovePackage(std::string_view name) {
    auto& s = detail::CurrentStage();
    std::erase_if(s.packages, [&](auto& p) { return p->name() == name; });
}

GObject* UIPackage::CreateObject(std::string_view packageName, std::string_view itemName) {
    UIPackage* p = GetByName(packageName);
    const PackageItem* item = p ? p->GetItem(itemName) : nullptr;
    // Sounds have no visual object, so asking for one ends in the same error as an unknown name.
    if (!item || item->type == PackageItemType::Sound) {
        eng::Log::Error("UIPackage", eng::Str("no component or image ", itemName, " in package ",
                                              packageName, p ? "" : " (package not added)"));
        return nullptr;
    }
    return detail::BuildItem(*item, false);
}

GObject* UIPackage::CreateObjectFromURL(std::string_view url) {
    std::string_view pkg, item;
    if (!SplitURL(url, &pkg, &item)) {
        eng::Log::Error("UIPackage", eng::Str("not a ui:// URL: ", url));
        return nullptr;
    }
    return CreateObject(pkg, item);
}

std::string UIPackage::GetItemURL(std::string_view packageName, std::string_view itemName) {
    UIPackage* p = GetByName(packageName);
    return p && p->GetItem(itemName)
               ? "ui://" + std::string(packageName) + "/" + std::string(itemName)
               : "";
}

// Silent on a malformed URL or unknown item, unlike CreateObjectFromURL, so it suits a mere query.
const PackageItem* UIPackage::GetItemByURL(std::string_view url) {
    std::string_view pkg, item;
    if (!SplitURL(url, &pkg, &item)) return nullptr;
    UIPackage* p = GetByName(pkg);
    return p ? p->GetItem(item) : nullptr;
}

void UIObjectFactory::SetPackageItemExtension(std::string_view url, Creator creator) {
    // Keyed by the exact URL text; setting the same URL again replaces the earlier creator.
    detail::CurrentStage().extensions[std::string(url)] = std::move(creator);
}

void UIConfig::SetButtonSound(std::string url) {
    detail::CurrentStage().buttonSound = std::move(url);
}
const std::string& UIConfig::buttonSound() {
    return detail::CurrentStage().buttonSound;
}
void UIConfig::SetSoundVolume(float volume) {
    detail::CurrentStage().soundVolume = std::max(0.0f, volume);
}
float UIConfig::soundVolume() {
    return detail::CurrentStage().soundVolume;
}
void UIConfig::SetTextSource(std::function<std::string(std::string_view)> source) {
    detail::CurrentStage().textSource = std::move(source);
}
std::string UIConfig::Text(std::string_view id) {
    auto* s = detail::CurrentStageOrNull();
    return s && s->textSource ? s->textSource(id) : std::string(id);
}
// A single pass over the pattern: inserted arguments are not scanned again, so "{0} of {1}" with
// "3" and "{0}" gives "3 of {0}". Only one digit is recognised, so "{10}" is copied as written.
std::string UIConfig::Format(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
            auto n = static_cast<size_t>(pattern[i + 1] - '0');
            if (n < args.size()) {
                out += args[n];
                // Stops on the closing brace; the loop's own increment then steps past it.
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}
void UIConfig::RefreshTexts() {
    GTextField::RefreshBoundTexts();
}

}  // namespace ui
