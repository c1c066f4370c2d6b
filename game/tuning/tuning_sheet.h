// The shared shape of the force and match tuning panels: a button that opens a sheet with
// two saved values, each with minus and plus, a reset and an apply button.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "game/tuning/dev_widgets.h"

namespace eng {
class DevUiBackend;
class Prefs;
}  // namespace eng

namespace game {

class TuningSheet : public eng::Component {
public:
    DevButton btn_peizhi;
    DevSheet peizhi_UI;
    DevButton btn_close;
    DevButton btn_reset;
    DevTextInput txt_diren;
    DevButton btn_d_jian;
    DevButton btn_d_add;
    DevTextInput txt_player;
    DevButton btn_p_jian;
    DevButton btn_p_add;
    DevButton btn_apply;

    // Stores the texts of both inputs and closes the sheet; stops at an input that is not a
    // number, leaving the sheet open and saying which input it was.
    virtual void OnApply() = 0;
    // What the panel last could not do ("" when all went well).
    const std::string& status() const { return status_; }

    void OnDestroy() override;

protected:
    // Screen corner of the opener button, as fractions of the drawable.
    TuningSheet(const char* title, float x, float y) : title_(title), x_(x), y_(y) {}
    eng::Prefs& prefs() const;
    virtual void Refresh() = 0;
    void ShowPanel();
    void Draw(eng::DevUiBackend& ui);
    std::string status_;

private:
    const char* title_;
    float x_, y_;
    int panelId_ = 0;
};

}  // namespace game
