/*
 * Builds one named component from a package and shows it alone on the root, sized to the root and
 * tied to its size; when the package or component can't be had, it returns nullptr before the root
 * is cleared.
 */
#include "uikit/gallery.h"

#include "engine/core/log.h"
#include "uikit/component.h"
#include "uikit/package.h"
#include "uikit/root.h"

namespace ui {

GComponent* ShowGallery(std::string_view packageAssetPath, std::string_view componentName) {
    GRoot* root = GRoot::inst();
    root->SetContentScaleFactor(1080, 1920, ScreenMatchMode::MatchWidthOrHeight);
    UIPackage* pkg = UIPackage::AddPackage(packageAssetPath);
    if (!pkg) return nullptr;
    GObject* obj = UIPackage::CreateObject(pkg->name(), componentName);
    GComponent* com = obj ? obj->asCom() : nullptr;
    if (!com) {
        // An object of another kind is never added anywhere, so it is disposed before giving up.
        if (obj) obj->Dispose();
        eng::Log::Error(
            "UI", eng::Str("gallery: ", componentName, " is not a component of ", pkg->name()));
        return nullptr;
    }
    root->Dispose();
    // A component laid out for both shapes is shown as a turned screen would show it.
    root->SetTurnsForLandscape(com->hasLandscapeLayout());
    root->AddChild(com);
    com->MakeFullScreen();
    com->AddRelation(root, RelationType::Size);
    return com;
}

}  // namespace ui
