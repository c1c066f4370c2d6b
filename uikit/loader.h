// GLoader: shows a package item by URL ("ui://TuoLuo/tl3"): an image item drawn from its
// shapes, or a component item built inside the loader.
#pragma once

#include <string>
#include <string_view>

#include "uikit/object.h"

namespace ui {

struct PackageItem;

enum class FillType : uint8_t { None, Scale, ScaleFree };

class GLoader : public GObject {
public:
    GLoader();
    ~GLoader() override;

    const std::string& url() const { return url_; }
    // An unknown URL shows nothing and logs one error line.
    void SetURL(std::string_view url);
    std::string icon() const override { return url_; }
    void SetIcon(std::string_view url) override { SetURL(url); }

    FillType fill() const { return fill_; }
    void SetFill(FillType f) { fill_ = f; }
    AlignType align() const { return align_; }
    void SetAlign(AlignType a) { align_ = a; }
    VertAlignType verticalAlign() const { return valign_; }
    void SetVerticalAlign(VertAlignType a) { valign_ = a; }
    // Tint, multiplied into every colour of the content.
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // The component shown when the URL names a component item, else nullptr.
    GComponent* component() const;

    void Draw(detail::Painter& painter, const detail::Affine& toTarget, float alpha) override;
    void Dispose() override;

private:
    detail::Affine ContentMatrix(Vec2 contentSize) const;
    std::string url_;
    const PackageItem* item_ = nullptr;
    std::shared_ptr<GObject> content_;
    FillType fill_ = FillType::Scale;
    AlignType align_ = AlignType::Center;
    VertAlignType valign_ = VertAlignType::Middle;
    Color color_;
};

}  // namespace ui
