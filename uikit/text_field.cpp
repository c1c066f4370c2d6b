/*
 * Holds a label's text, lays it out when needed and draws it through a paint cache. Changes that
 * affect the layout go through Invalidate(), which marks it dirty and, for the Both and Height
 * auto sizes, measures and resizes at once; otherwise layout() rebuilds on its next call. A new
 * font generation also forces a rebuild. Fields that show a text by id sit in one shared set,
 * which RefreshBoundTexts() walks to fetch their texts again.
 */
#include "uikit/text_field.h"

#include <algorithm>
#include <unordered_set>

#include "uikit/internal/paint_cache.h"
#include "uikit/internal/painter.h"
#include "uikit/internal/stage_impl.h"
#include "uikit/internal/text_layout.h"
#include "uikit/package.h"

namespace ui {

namespace {
// Fields showing a text by id; they leave it when destroyed.
std::unordered_set<GTextField*>& BoundTexts() {
    // Built on first use, so it does not depend on the initialization order of statics in other
    // source files.
    static std::unordered_set<GTextField*> fields;
    return fields;
}
}  // namespace

GTextField::GTextField() {
    SetTouchable(false);
}
GTextField::~GTextField() {
    if (bound_) BoundTexts().erase(this);
}

void GTextField::SetText(std::string_view text) {
    // Unbinding comes before the equality test, so setting the very text already shown still ends
    // the link to the id.
    if (!textId_.empty()) {
        textId_.clear();
        Bind(false);
    }
    if (text == text_) return;
    text_ = std::string(text);
    Invalidate();
}

void GTextField::SetTextId(std::string id, std::vector<std::string> args) {
    textId_ = std::move(id);
    textArgs_ = std::move(args);
    // With an empty id the field leaves the set, ResolveTexts() finds nothing to fetch and the
    // last text stays on show.
    Bind(!textId_.empty());
    ResolveTexts();
}

void GTextField::Bind(bool bound) {
    // bound_ mirrors membership in the set, which lets the destructor skip the lookup for unbound
    // fields.
    if (bound == bound_) return;
    bound_ = bound;
    if (bound)
        BoundTexts().insert(this);
    else
        BoundTexts().erase(this);
}

void GTextField::ResolveTexts() {
    if (textId_.empty()) return;
    std::string shown = UIConfig::Format(UIConfig::Text(textId_), textArgs_);
    // A refresh that yields the same string costs no new layout.
    if (shown == text_) return;
    text_ = std::move(shown);
    Invalidate();
}

void GTextField::RefreshBoundTexts() {
    // Resolving may build or free nothing, but copy in case a listener does.
    std::vector<GTextField*> fields(BoundTexts().begin(), BoundTexts().end());
    // A field in the copy may have been destroyed by an earlier turn of the loop. Its destructor
    // took it out of the set, so the lookup, which compares just the pointer, has to come before f
    // is dereferenced.
    for (GTextField* f : fields)
        if (BoundTexts().count(f) && !f->isDisposed()) f->ResolveTexts();
}

void GTextField::SetFontSize(float size) {
    fontSize_ = std::max(1.0f, size);
    Invalidate();
}

void GTextField::SetAutoSize(AutoSizeType a) {
    autoSize_ = a;
    Invalidate();
}
void GTextField::SetSingleLine(bool s) {
    singleLine_ = s;
    Invalidate();
}
void GTextField::SetLineSpacing(float s) {
    lineSpacing_ = s;
    Invalidate();
}
void GTextField::SetLetterSpacing(float s) {
    letterSpacing_ = s;
    Invalidate();
}
// No Invalidate() here: the stroke is not a layout option, and it is part of the paint key in
// Draw(), so a change shows on the next draw.
void GTextField::SetStroke(Color color, float width) {
    strokeColor_ = color;
    strokeWidth_ = std::max(0.0f, width);
}
void GTextField::SetUBBEnabled(bool on) {
    ubb_ = on;
    Invalidate();
}

void GTextField::Invalidate() {
    // Must be set before UpdateAutoSize(), which measures through layout() and would otherwise
    // read the old result.
    dirty_ = true;
    UpdateAutoSize();
}

void GTextField::OnSizeChanged(Vec2) {
    // With Both the width does not limit the lines, so a resize leaves the layout valid. While
    // sizing_ is set the new size came from the layout itself.
    if (!sizing_ && autoSize_ != AutoSizeType::Both) dirty_ = true;
}

void GTextField::UpdateAutoSize() {
    if (sizing_) return;
    if (autoSize_ != AutoSizeType::Both && autoSize_ != AutoSizeType::Height) return;
    const detail::TextLayout& l = layout();
    // Guards SetSize(), which leads back to OnSizeChanged(); without it a Height field would mark
    // its fresh layout dirty each time it fits itself.
    sizing_ = true;
    if (autoSize_ == AutoSizeType::Both)
        SetSize(l.width, l.height);
    else
        SetSize(width(), l.height);
    sizing_ = false;
}

std::vector<TextRun> GTextField::runs() const {
    std::string shown = displayText();
    if (displayMarkup()) return ParseMarkup(shown, displayColor(), fontSize_);
    if (shown.empty()) return {};
    return {TextRun{std::move(shown), displayColor(), fontSize_}};
}

namespace {
// Gives 0 while there is no Stage or no font.
unsigned FontGeneration() {
    auto* s = detail::CurrentStageOrNull();
    return s && s->font ? s->font->generation() : 0;
}
}  // namespace

void GTextField::FollowFont() {
    // layout() would notice the new font by itself but not resize the field; going through
    // Invalidate() does both.
    if (FontGeneration() != fontGeneration_) Invalidate();
}

// The layout object is assigned in place, so a returned reference stays valid, but its contents
// change with the next rebuild.
const detail::TextLayout& GTextField::layout() const {
    if (!layout_) layout_ = std::make_unique<detail::TextLayout>();
    if (FontGeneration() != fontGeneration_) dirty_ = true;
    if (dirty_) {
        detail::LayoutOptions opt;
        // A Both field takes its width from the text, so it cannot also wrap to that width; it and
        // single-line fields pass -1, meaning no limit.
        bool wrap = !singleLine_ && autoSize_ != AutoSizeType::Both;
        opt.maxWidth = wrap ? width() : -1;
        opt.letterSpacing = letterSpacing_;
        opt.lineSpacing = lineSpacing_;
        opt.baseSize = fontSize_;
        auto* s = detail::CurrentStageOrNull();
        *layout_ = detail::LayoutText(s ? s->font.get() : nullptr, runs(), opt);
        fontGeneration_ = s && s->font ? s->font->generation() : 0;
        dirty_ = false;
        // Exact in a float key for a million layouts, then round again.
        layoutRevision_ = layoutRevision_ >= 1e6f ? 1 : layoutRevision_ + 1;
    }
    return *layout_;
}

Vec2 GTextField::textSize() const {
    const auto& l = layout();
    return {l.width, l.height};
}

void GTextField::Draw(detail::Painter& painter, const detail::Affine& m, float alpha) {
    FollowFont();
    const detail::TextLayout& l = layout();
    detail::Painter::TextStyle st;
    st.align = align_;
    st.valign = valign_;
    st.strokeWidth = strokeWidth_;
    st.strokeColor = strokeColor_;
    // Shrinks to fit but never enlarges: a 200 by 40 text in a 100 by 40 box gets min(1, 0.5, 1) =
    // 0.5. The size test keeps an empty text from dividing by zero.
    if (autoSize_ == AutoSizeType::Shrink && l.width > 0 && l.height > 0)
        st.scale = std::min({1.0f, width() / l.width, height() / l.height});
    if (!paint_) paint_ = std::make_unique<detail::PaintCache>();
    // Must list whatever affects the drawn result, or a stale picture is replayed. layoutRevision_
    // stands for the text, spacing and font, since it changes with each rebuild.
    const std::initializer_list<float> key = {layoutRevision_,
                                              static_cast<float>(st.align),
                                              static_cast<float>(st.valign),
                                              st.scale,
                                              st.strokeWidth,
                                              st.strokeColor.r,
                                              st.strokeColor.g,
                                              st.strokeColor.b,
                                              st.strokeColor.a,
                                              alpha,
                                              width(),
                                              height(),
                                              m.a,
                                              m.b,
                                              m.c,
                                              m.d,
                                              m.tx,
                                              m.ty};
    if (paint_->Replay(painter, key)) return;
    // Taken before drawing, so that Keep() knows where this field's output begins.
    const detail::Painter::Mark from = painter.Here();
    painter.DrawText(l, m, alpha, size(), st);
    paint_->Keep(painter, from, key);
}

}  // namespace ui
