/*
 * Builds a hidden line of text on the home screen and shows it according to the store's saving
 * state. Update() compares that state with the last one it handled and touches the text only on a
 * change; otherwise it just checks whether the "works again" message has run out. The panel takes
 * no touches, so it does not block what lies under it.
 */
#include "game/flow/save_notice.h"

#include "uikit/component.h"
#include "uikit/graph.h"
#include "uikit/text_field.h"

namespace game {

namespace {
// Below the name, level and gold bars; over the sky, clear of the arena.
constexpr float kX = 40, kY = 430, kWidth = 1000, kHeight = 96;
}  // namespace

SaveNotice::SaveNotice(ui::GComponent* home) {
    panel_ = ui::New<ui::GComponent>();
    panel_->SetName("save_notice");
    panel_->SetSize(kWidth, kHeight);
    panel_->SetPosition(kX, kY);
    panel_->SetAnchor(ui::AnchorX::Center, ui::AnchorY::Top);  // stays centred on wide screens
    panel_->SetTouchable(false);
    auto* back = ui::New<ui::GGraph>();
    back->SetSize(kWidth, kHeight);
    back->DrawRect(kWidth, kHeight, 0, eng::Color(), eng::Color::Hex(0x263238, 0.85f), kHeight / 2);
    back->SetTouchable(false);
    panel_->AddChild(back);
    text_ = ui::New<ui::GTextField>();
    text_->SetName("txt_save_notice");
    text_->SetAutoSize(ui::AutoSizeType::Shrink);  // longer in some languages
    // 1000 - 96 leaves 904 for the text; starting at 48, it keeps 48 free at either end.
    text_->SetSize(kWidth - kHeight, kHeight);     // clear of the pill's round ends
    text_->SetPosition(kHeight / 2, 0);
    text_->SetFontSize(40);
    text_->SetColor(eng::Color::Hex(0xFFD54F));
    text_->SetAlign(ui::AlignType::Center);
    text_->SetVerticalAlign(ui::VertAlignType::Middle);
    text_->SetSingleLine(true);
    text_->SetUBBEnabled(false);
    text_->SetTouchable(false);
    panel_->AddChild(text_.get());
    panel_->SetVisible(false);
    home->AddChild(panel_.get());
}

void SaveNotice::Update(const eng::Prefs& prefs, double now) {
    if (!panel_) return;
    // shown_ starts as On with the panel hidden, so a store that saves from the beginning never
    // shows the line.
    if (prefs.saving() == shown_) {
        if (againUntil_ >= 0 && now >= againUntil_) {
            againUntil_ = -1;
            panel_->SetVisible(false);
        }
        return;
    }
    // Read before shown_ is overwritten. Only Retrying to On counts as a recovery; any other way
    // to On just hides the line.
    bool recovered = shown_ == eng::Prefs::Saving::Retrying;
    shown_ = prefs.saving();
    // Drops a running deadline. If writes recover at 10 and fail again at 11, the old deadline of
    // 13 would otherwise hide the new warning.
    againUntil_ = -1;
    if (shown_ == eng::Prefs::Saving::On) {
        panel_->SetVisible(recovered);
        if (!recovered) return;
        text_->SetTextId(kAgainText);
        againUntil_ = now + kAgainSeconds;
        return;
    }
    panel_->SetVisible(true);
    text_->SetTextId(shown_ == eng::Prefs::Saving::Off ? kOffText : kRetryingText);
}

bool SaveNotice::visible() const {
    return panel_ && panel_->visible();
}

}  // namespace game
