/*
 * Keeps a value between 0 and a maximum and paints it as a track, a fill on top and an optional
 * centred title. The setters only store state; Draw works out the fill width and the title from it
 * on each call, so a change needs no extra step to show. Animated values go through SetValue too,
 * so they obey the same clamp.
 */
#include "uikit/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "uikit/internal/painter.h"
#include "uikit/internal/stage_impl.h"
#include "uikit/internal/text_layout.h"

namespace ui {

void GProgressBar::SetValue(double v) {
    value_ = std::clamp(v, 0.0, max_);
}

// A negative maximum becomes 0, which keeps the clamp's bounds in order. Lowering it pulls the
// value along: 80 of 100 becomes 50 of 50 after SetMax(50), and raising it again does not bring
// the 80 back.
void GProgressBar::SetMax(double m) {
    max_ = std::max(0.0, m);
    value_ = std::clamp(value_, 0.0, max_);
}

void GProgressBar::SetGradient(Color from, Color to) {
    gradient_ = true;
    gradFrom_ = from;
    gradTo_ = to;
}

// The target is not clamped here but in SetValue on each update: with a maximum of 100, a tween to
// 150 holds the bar at 100 once it gets there.
Tweener GProgressBar::TweenValue(double to, float duration) {
    GProgressBar* self = this;
    return GTween::To(static_cast<float>(value_), static_cast<float>(to), duration)
        .SetTarget(this)
        .OnUpdate([self](const ui::TweenValue& v) { self->SetValue(v.x); });
}

std::string GProgressBar::titleText() const {
    long v = std::lround(value_), m = std::lround(max_);
    switch (titleType_) {
        case ProgressTitleType::None:
            return {};
        case ProgressTitleType::Percent:
            // A maximum of 0 shows "0%" instead of dividing by zero.
            return std::to_string(max_ > 0 ? std::lround(value_ * 100.0 / max_) : 0) + "%";
        case ProgressTitleType::Value:
            return std::to_string(v);
        case ProgressTitleType::ValueAndMax:
            return std::to_string(v) + "/" + std::to_string(m);
    }
    return {};
}

void GProgressBar::Draw(detail::Painter& painter, const detail::Affine& m, float alpha) {
    Shape track;
    track.radius = radius_;
    track.hasFill = true;
    track.fill = background_;
    painter.DrawShape(track, m, alpha, {0, 0}, size());
    double ratio = max_ > 0 ? value_ / max_ : 0;
    float w = static_cast<float>(width() * ratio);
    if (w > 0.5f) {
        Shape fill;
        // The corner radius is at most half the fill's width, so a fill 10 wide with radius 8 is
        // drawn with radius 5.
        fill.radius = std::min(radius_, w * 0.5f);
        fill.hasFill = !gradient_;
        fill.fill = fill_;
        fill.hasGradient = gradient_;
        fill.gradientFrom = gradFrom_;
        fill.gradientTo = gradTo_;
        fill.gradientDir = GradientDir::Horizontal;
        // Reversed, the fill hangs on the right edge: 50 of 200 wide starts at x = 150.
        painter.DrawShape(fill, m, alpha, {reverse_ ? width() - w : 0, 0}, {w, height()});
    }
    std::string title = titleText();
    if (!title.empty()) {
        auto* s = detail::CurrentStageOrNull();
        detail::LayoutOptions opt;
        opt.baseSize = titleSize_;
        auto layout = detail::LayoutText(s ? s->font.get() : nullptr,
                                         {{title, titleColor_, titleSize_}}, opt);
        detail::Painter::TextStyle st;
        st.align = AlignType::Center;
        st.valign = VertAlignType::Middle;
        painter.DrawText(layout, m, alpha, size(), st);
    }
}

}  // namespace ui
