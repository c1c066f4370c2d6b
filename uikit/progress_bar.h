// GProgressBar: a track with a filled part for value / max (0–100 by default).
#pragma once

#include "uikit/object.h"
#include "uikit/shape.h"
#include "uikit/tween.h"

namespace ui {

enum class ProgressTitleType : uint8_t { None, Percent, Value, ValueAndMax };

class GProgressBar : public GObject {
public:
    double value() const { return value_; }
    // Clamped to 0…max.
    void SetValue(double v);
    double max() const { return max_; }
    void SetMax(double m);
    // Animates the value (a UI tween targeting this bar).
    Tweener TweenValue(double to, float duration);

    Color fillColor() const { return fill_; }
    void SetFillColor(Color c) { fill_ = c; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    void SetGradient(Color from, Color to);
    void SetRadius(float r) { radius_ = r; }
    void SetReverse(bool r) { reverse_ = r; }
    ProgressTitleType titleType() const { return titleType_; }
    void SetTitleType(ProgressTitleType t) { titleType_ = t; }
    void SetTitleStyle(float fontSize, Color color) { titleSize_ = fontSize, titleColor_ = color; }
    // The title as drawn ("60%" …), empty for ProgressTitleType::None.
    std::string titleText() const;

    void Draw(detail::Painter& painter, const detail::Affine& toTarget, float alpha) override;

private:
    double value_ = 0, max_ = 100;
    Color fill_ = Color::Hex(0x2EC4B6);
    Color background_{0, 0, 0, 0x22 / 255.0f};
    bool gradient_ = false;
    Color gradFrom_, gradTo_;
    float radius_ = 0;
    bool reverse_ = false;
    ProgressTitleType titleType_ = ProgressTitleType::None;
    float titleSize_ = 32;
    Color titleColor_;
};

}  // namespace ui
