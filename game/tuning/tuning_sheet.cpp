/*
 * Registers a developer panel and draws it as either a small opener or the full sheet, depending
 * on peizhi_UI. Drawing holds no tuning logic: a press is passed to the matching DevButton, whose
 * listeners the subclass adds in its Start. Pressing those buttons directly therefore has the same
 * effect as using the panel.
 */
#include "game/tuning/tuning_sheet.h"

#include "engine/devui/devui.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"

namespace game {

eng::Prefs& TuningSheet::prefs() const {
    return engine().prefs();
}

void TuningSheet::ShowPanel() {
    // A player never sees the panels; their logic stays for tests and tools.
    if (!engine().config().developerMode) return;
    // 0 stands for no panel, which keeps a second call from adding another one.
    if (panelId_ == 0)
        panelId_ = engine().devui().AddPanel([this](eng::DevUiBackend& ui) { Draw(ui); });
}

// The panel's callback holds a bare this, so it must be removed before the component goes.
// Subclasses that override OnDestroy have to call this one.
void TuningSheet::OnDestroy() {
    if (panelId_ != 0) engine().devui().RemovePanel(panelId_);
    panelId_ = 0;
}

void TuningSheet::Draw(eng::DevUiBackend& ui) {
    if (!gameObject().activeInHierarchy()) return;
    // Small and in a corner: it is for developers, not in a player's way.
    if (!peizhi_UI.activeSelf()) {
        ui.BeginPanel(title_, x_, y_, 0.12f, 0.045f);
        if (ui.Button(title_)) btn_peizhi.Click();
        ui.EndPanel();
        return;
    }
    // The open sheet grows to the left and keeps the opener's right edge: with x_ at 0.87 the
    // opener ends at 0.87 + 0.12 = 0.99, and the sheet at 0.57 + 0.42 = 0.99.
    ui.BeginPanel(title_, x_ - 0.3f, y_, 0.42f, 0.2f);
    ui.Text(title_);
    auto row = [&](const char* id, DevTextInput& input, DevButton& minus, DevButton& plus) {
        std::string minusId = std::string("-##") + id, plusId = std::string("+##") + id;
        if (ui.Button(minusId.c_str())) minus.Click();
        ui.SameLine();
        ui.InputText(id, input.text);
        ui.SameLine();
        if (ui.Button(plusId.c_str())) plus.Click();
    };
    row("##first", txt_diren, btn_d_jian, btn_d_add);
    row("##second", txt_player, btn_p_jian, btn_p_add);
    if (ui.Button("Reset")) btn_reset.Click();
    ui.SameLine();
    if (ui.Button("Apply")) btn_apply.Click();
    ui.SameLine();
    if (ui.Button("Close")) btn_close.Click();
    if (!status_.empty()) ui.Text(status_);
    ui.EndPanel();
}

}  // namespace game
