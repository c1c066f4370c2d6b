/*
 * Shows one package item inside the loader's rectangle. Setting a URL looks the item up in the
 * packages and, for a component, builds an object that the loader owns itself; an image needs no
 * object and is drawn straight from its item. Drawing fits either kind through the same matrix,
 * worked out again on each draw, so changes of size, fill or alignment need no update step.
 */
#include "uikit/loader.h"

#include <algorithm>

#include "engine/core/log.h"
#include "uikit/component.h"
#include "uikit/internal/object_internals.h"
#include "uikit/internal/painter.h"
#include "uikit/internal/stage_impl.h"
#include "uikit/package.h"

namespace ui {

namespace detail {
void DrawImageItem(Painter& painter, const PackageItem& item, const Affine& m, float alpha,
                   Color tint);
}

GLoader::GLoader() = default;
GLoader::~GLoader() = default;

void GLoader::SetURL(std::string_view url) {
    // A URL that failed is kept too, so setting it again neither looks it up nor logs again.
    if (url == url_) return;
    url_ = std::string(url);
    item_ = nullptr;
    if (content_) {
        content_->Dispose();
        // The stage takes over the disposed object, which may still be running a callback; without
        // a stage the reset below lets it go.
        if (auto* s = detail::CurrentStageOrNull()) s->Bury(std::move(content_));
        content_.reset();
    }
    if (url_.empty()) return;
    const PackageItem* item = UIPackage::GetItemByURL(url_);
    if (!item || item->type == PackageItemType::Sound) {
        eng::Log::Error("UI", eng::Str("loader ", name(), ": no image or component at ", url_));
        return;
    }
    // Set before the build: if that fails, Draw finds a component item without content and draws
    // nothing.
    item_ = item;
    if (item->type == PackageItemType::Component) {
        GObject* obj = UIPackage::CreateObjectFromURL(url_);
        if (!obj) return;
        // The loader keeps the content itself rather than as a child.
        content_ = detail::CurrentStage().Release(obj);
        if (content_) detail::ObjectInternals::SetParent(*content_, nullptr);
    }
}

GComponent* GLoader::component() const {
    return content_ ? content_->asCom() : nullptr;
}

// Fits content of size cs into the loader, then aligns what is left over. With Scale, a 100x50
// loader and 50x50 content give min(2, 1) = 1, and centring shifts x by (100 - 50) * 0.5 = 25.
detail::Affine GLoader::ContentMatrix(Vec2 cs) const {
    if (cs.x <= 0 || cs.y <= 0) return {};
    float sx = 1, sy = 1;
    if (fill_ == FillType::Scale)
        sx = sy = std::min(width() / cs.x, height() / cs.y);
    else if (fill_ == FillType::ScaleFree)
        sx = width() / cs.x, sy = height() / cs.y;
    float w = cs.x * sx, h = cs.y * sy;
    float fx = align_ == AlignType::Left ? 0 : align_ == AlignType::Center ? 0.5f : 1.0f;
    float fy = valign_ == VertAlignType::Top ? 0 : valign_ == VertAlignType::Middle ? 0.5f : 1.0f;
    return detail::Affine::Translate((width() - w) * fx, (height() - h) * fy) *
           detail::Affine::Scale(sx, sy);
}

void GLoader::Draw(detail::Painter& painter, const detail::Affine& m, float alpha) {
    if (!item_) return;
    if (item_->type == PackageItemType::Image) {
        detail::DrawImageItem(painter, *item_, m * ContentMatrix(item_->size), alpha, color_);
    } else if (content_ && content_->finalVisible()) {
        // A component draws many things itself, so the tint goes on the painter around the whole
        // call and must be popped again.
        painter.PushTint(color_);
        detail::ObjectInternals::Draw(*content_, painter, m * ContentMatrix(content_->size()),
                                      alpha * content_->alpha());
        painter.PopTint();
    }
}

void GLoader::Dispose() {
    if (isDisposed()) return;
    if (content_) {
        detail::ObjectInternals::MarkDisposed(*content_);
        if (auto* s = detail::CurrentStageOrNull()) s->Bury(std::move(content_));
        content_.reset();
    }
    GObject::Dispose();
}

}  // namespace ui
