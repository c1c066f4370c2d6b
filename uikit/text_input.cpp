/*
 * Edits one line of plain text. The text is stored as UTF-8 while the caret and the length limit
 * count code points, so edits decode, change and encode again. The Stage holds the focus, and the
 * input compares itself with it. A word being composed stays out of text_; displayText() merges it
 * at the caret for the base class's layout. Drawing is done here without the paint cache, because
 * the text slides under a clip and the caret blinks.
 */
#include "uikit/text_input.h"

#include <algorithm>
#include <cmath>

#include "uikit/internal/painter.h"
#include "uikit/internal/stage_impl.h"
#include "uikit/internal/text_layout.h"
#include "uikit/internal/utf8.h"
#include "uikit/package.h"

namespace ui {

GTextInput::GTextInput() {
    SetTouchable(true);
    // The box keeps its given size and Draw() scrolls long text inside it. The fields are set
    // directly because a new field is already dirty.
    autoSize_ = AutoSizeType::None;
    singleLine_ = true;
}

GTextInput::~GTextInput() = default;

// Does not call onChanged, which is left to typing. A CR LF pair becomes two spaces, and both
// count towards the limit.
void GTextInput::SetText(std::string_view text) {
    auto cps = detail::Decode(text);
    // One line: line breaks become spaces.
    for (auto& cp : cps)
        if (cp == '\n' || cp == '\r') cp = ' ';
    if (maxLength_ > 0 && cps.size() > static_cast<size_t>(maxLength_))
        cps.resize(static_cast<size_t>(maxLength_));
    text_ = detail::Encode(cps);
    caret_ = static_cast<int>(cps.size());
    Invalidate();
}

void GTextInput::SetMaxLength(int n) {
    maxLength_ = std::max(0, n);
    // Goes through SetText() to cut the text, which also moves the caret to the end. A text that
    // fits keeps its caret.
    if (maxLength_ > 0 && detail::CodePointCount(text_) > static_cast<size_t>(maxLength_))
        SetText(text_);
}

bool GTextInput::focused() const {
    auto* s = detail::CurrentStageOrNull();
    return s && s->focus.get() == this;
}

void GTextInput::RequestFocus() {
    if (auto* s = detail::CurrentStageOrNull()) s->SetFocus(this);
}

void GTextInput::ClearFocus() {
    // focused() is true only when a Stage exists, so CurrentStage() cannot abort here, and another
    // input's focus is left alone.
    if (focused()) detail::CurrentStage().SetFocus(nullptr);
}

void GTextInput::SetCaretPosition(int cp) {
    caret_ = std::clamp(cp, 0, static_cast<int>(detail::CodePointCount(text_)));
}

void GTextInput::SetComposition(std::string_view utf8) {
    auto cps = detail::Decode(utf8);
    // Control characters, line breaks included, are dropped to keep the composed word on one line.
    // Neither text_ nor caret_ changes here.
    cps.erase(
        std::remove_if(cps.begin(), cps.end(), [](uint32_t c) { return c < 0x20 || c == 0x7F; }),
        cps.end());
    std::string clean = detail::Encode(cps);
    if (clean == composition_) return;
    composition_ = std::move(clean);
    Invalidate();
}

void GTextInput::FocusChanged() {
    // An input method's word belongs to the editing that just ended or began.
    composition_.clear();
    // Needed even when there was no composed word, since the prompt appears or disappears with the
    // focus.
    Invalidate();
}

std::string GTextInput::displayText() const {
    // The prompt shows only while the text and the composed word are empty and the input is not
    // focused.
    if (composition_.empty()) return text_.empty() && !focused() ? prompt_ : text_;
    auto cps = detail::Decode(text_);
    auto add = detail::Decode(composition_);
    auto at = static_cast<size_t>(std::clamp(caret_, 0, static_cast<int>(cps.size())));
    // With text "abcd", caret 2 and composed "xy", this shows "abxycd".
    cps.insert(cps.begin() + static_cast<std::ptrdiff_t>(at), add.begin(), add.end());
    return detail::Encode(cps);
}

void GTextInput::InsertText(std::string_view utf8) {
    // Committed text ends the composition even if nothing is left to insert after filtering and
    // the limit.
    if (!composition_.empty()) {
        composition_.clear();
        Invalidate();
    }
    auto cps = detail::Decode(text_);
    auto add = detail::Decode(utf8);
    add.erase(
        std::remove_if(add.begin(), add.end(), [](uint32_t c) { return c < 0x20 || c == 0x7F; }),
        add.end());
    if (maxLength_ > 0) {
        // With a limit of 5 and 3 code points stored, room is 2 and "xyz" inserts "xy". The
        // comparison comes first because the unsigned subtraction would wrap for a text over the
        // limit.
        size_t room = cps.size() >= static_cast<size_t>(maxLength_) ? 0 : maxLength_ - cps.size();
        if (add.size() > room) add.resize(room);
    }
    if (add.empty()) return;
    caret_ = std::clamp(caret_, 0, static_cast<int>(cps.size()));
    cps.insert(cps.begin() + caret_, add.begin(), add.end());
    caret_ += static_cast<int>(add.size());
    text_ = detail::Encode(cps);
    Invalidate();
    // Called after the text, caret and layout are updated, so a listener reads the new state and
    // may set the text itself.
    onChanged.Call();
}

void GTextInput::HandleKey(std::string_view key) {
    auto cps = detail::Decode(text_);
    int n = static_cast<int>(cps.size());
    caret_ = std::clamp(caret_, 0, n);
    bool changed = false;
    if (key == "backspace" && caret_ > 0) {
        // The caret sits between characters, so it steps back first and then names the one to
        // erase: at caret 3 in "abcd" this removes "c" and leaves caret 2. At caret 0 the branch
        // is not taken.
        cps.erase(cps.begin() + --caret_);
        changed = true;
    } else if (key == "delete" && caret_ < n) {
        cps.erase(cps.begin() + caret_);
        changed = true;
    } else if (key == "left") {
        caret_ = std::max(0, caret_ - 1);
    } else if (key == "right") {
        caret_ = std::min(n, caret_ + 1);
    } else if (key == "home") {
        caret_ = 0;
    } else if (key == "end") {
        caret_ = n;
    } else if (key == "enter" || key == "return") {
        // Listeners run while the input still has the focus; ending the editing comes after.
        onSubmit.Call();
        ClearFocus();
        return;
    }
    if (changed) {
        text_ = detail::Encode(cps);
        Invalidate();
        onChanged.Call();
    }
}

void GTextInput::SetPromptText(std::string prompt) {
    promptId_.clear();
    // One membership in the bound set serves both the text id and the prompt id, so dropping one
    // must not unbind the other.
    Bind(!textId().empty());
    prompt_ = std::move(prompt);
    Invalidate();
}

void GTextInput::SetPromptId(std::string id) {
    promptId_ = std::move(id);
    Bind(!promptId_.empty() || !textId().empty());
    ResolveTexts();
}

void GTextInput::ResolveTexts() {
    // The base returns early when no text id is set, so the prompt is resolved separately.
    GTextField::ResolveTexts();
    if (promptId_.empty()) return;
    prompt_ = UIConfig::Text(promptId_);
    Invalidate();
}

void GTextInput::OnDisposed() {
    ClearFocus();
}

void GTextInput::Draw(detail::Painter& painter, const detail::Affine& m, float alpha) {
    FollowFont();
    const detail::TextLayout& l = layout();
    detail::Painter::TextStyle st;
    st.align = align_;
    st.valign = valign_;
    st.strokeWidth = strokeWidth_;
    st.strokeColor = strokeColor_;
    Vec2 origin = detail::Painter::TextOrigin(l, size(), st);
    // Position in the displayed string, after the composed word: caret 2 plus a two-character word
    // gives 4.
    int caret = caret_ + static_cast<int>(detail::CodePointCount(composition_));
    bool drawnText = !text_.empty() || !composition_.empty();
    // An empty focused input puts the caret at the text origin. In a box 100 wide the text slides
    // once caretX passes 96, so a caretX of 130 gives a shift of 34.
    float caretX = origin.x + (focused() && drawnText ? l.CaretX(caret) : 0);
    // Keep the caret inside the box by sliding the text left.
    float shift = std::max(0.0f, caretX - (width() - 4));
    // The clip uses m without the shift, so the window stays on the box while the text moves under
    // it.
    painter.PushClip(m, {0, 0}, size());
    painter.DrawText(l, m * detail::Affine::Translate(-shift, 0), alpha, size(), st);
    if (!composition_.empty()) {
        // Underlined, as input methods mark a word that is not typed yet.
        float x0 = origin.x + l.CaretX(caret_) - shift;
        float x1 = origin.x + l.CaretX(caret) - shift;
        float thick = std::max(2.0f, fontSize_ / 20);
        // Level with the bottom of the caret bar: height 60 and font size 40 give (60 + 44) / 2 =
        // 52.
        float y = (height() + fontSize_ * 1.1f) * 0.5f;
        painter.FillRect(m, {x0, y}, {x1 - x0, thick}, color_.WithAlpha(color_.a * alpha));
    }
    if (focused()) {
        auto* s = detail::CurrentStageOrNull();
        double t = s ? s->engine.time().time : 0;
        // Blinks on engine time, shown for the first 0.6 of each second: visible at 2.3, hidden at
        // 2.7.
        if (std::fmod(t, 1.0) < 0.6) {
            float h = fontSize_ * 1.1f;
            float y = (height() - h) * 0.5f;
            float w = std::max(3.0f, fontSize_ / 14);  // a bar that reads at phone sizes
            painter.FillRect(m, {caretX - shift, y}, {w, h}, color_.WithAlpha(color_.a * alpha));
        }
    }
    painter.PopClip();
}

}  // namespace ui
