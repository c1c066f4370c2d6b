// Packages: JSON files of components, images and sounds (see PACKAGE_FORMAT.md), and the
// factory that builds objects from their items.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "uikit/shape.h"

namespace ui {

class GObject;
class GComponent;
class UIPackage;

enum class PackageItemType : uint8_t { Component, Image, Sound };

struct PackageItem {
    UIPackage* owner = nullptr;
    PackageItemType type = PackageItemType::Component;
    std::string name;
    Vec2 size;
    nlohmann::json definition;  // components: the item's JSON
    std::vector<Shape> shapes;  // images
    std::string file;           // sounds: audio asset path ("UI/Button")
    float volume = 1;
    std::string url() const;  // "ui://<package>/<name>"
};

class UIPackage {
public:
    // Loads "<assets>/<assetPath>.json" into the current Stage. Adding a package twice returns
    // the one already loaded. nullptr (and an error line) when the file is missing or is not a
    // package; problems inside are logged one line each and the package still loads.
    static UIPackage* AddPackage(std::string_view assetPath);
    // The same from JSON in memory; `source` names it in error lines.
    static UIPackage* AddPackageFromJson(const nlohmann::json& json, std::string_view source);
    static UIPackage* GetByName(std::string_view name);
    static void RemovePackage(std::string_view name);

    // A new object built from a package item (nullptr and an error line when there is none).
    // It has no parent until added somewhere; it lives until disposed.
    static GObject* CreateObject(std::string_view packageName, std::string_view itemName);
    static GObject* CreateObjectFromURL(std::string_view url);
    static std::string GetItemURL(std::string_view packageName, std::string_view itemName);
    static const PackageItem* GetItemByURL(std::string_view url);

    const std::string& name() const { return name_; }
    const PackageItem* GetItem(std::string_view name) const;
    const std::vector<std::unique_ptr<PackageItem>>& items() const { return items_; }
    // Every problem found while loading, as logged.
    const std::vector<std::string>& problems() const { return problems_; }

    // ---- used inside the toolkit ----
    UIPackage(std::string name, std::string source);
    void Problem(std::string text);
    const std::string& source() const { return source_; }
    std::vector<std::unique_ptr<PackageItem>>& mutableItems() { return items_; }

private:
    std::string name_;
    std::string source_;
    std::vector<std::unique_ptr<PackageItem>> items_;
    std::vector<std::string> problems_;
};

// Classes made for package items instead of the plain component (the item's children,
// controllers and transitions are then built into it, and OnConstruct runs).
class UIObjectFactory {
public:
    using Creator = std::function<GComponent*()>;
    static void SetPackageItemExtension(std::string_view url, Creator creator);
    template <class T>
    static void SetPackageItemExtension(std::string_view url);
};

// Toolkit-wide settings of the current Stage.
class UIConfig {
public:
    // The sound every button plays on click unless it has its own: a sound item URL
    // ("ui://TuoLuo/Button"); empty for none.
    static void SetButtonSound(std::string url);
    static const std::string& buttonSound();
    // Multiplies every UI sound's volume (0 mutes them).
    static void SetSoundVolume(float volume);
    static float soundVolume();
    // Where texts given by id come from (the package's "textId", "titleId", "promptId" and
    // GTextField::SetTextId). Without a source an id shows as itself.
    static void SetTextSource(std::function<std::string(std::string_view id)> source);
    static std::string Text(std::string_view id);
    // `pattern` with {0} … {9} replaced by args; a place without an argument stays as written.
    static std::string Format(std::string_view pattern, const std::vector<std::string>& args);
    // Every text shown by id takes the source's text again (after a change of language).
    static void RefreshTexts();
};

}  // namespace ui

#include "uikit/object.h"

template <class T>
void ui::UIObjectFactory::SetPackageItemExtension(std::string_view url) {
    SetPackageItemExtension(url, [] { return static_cast<GComponent*>(ui::New<T>()); });
}
