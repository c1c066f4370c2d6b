// Window: a screen of its own on the root, with a content pane and lifecycle hooks.
//
//   class BattleUI : public ui::Window {
//       void OnInit() override {   // once, before the first showing
//           SetContentPane(ui::UIPackage::CreateObject("TuoLuo", "BattleUI")->asCom());
//           ...
//       }
//       void OnShown() override {...}   // at every showing
//       void OnUpdate() override {...}  // every frame while showing
//   };
//   ui::Ref<BattleUI> w = ui::New<BattleUI>();  w->Show();
//
// Show() on a window that is already showing only brings it to the front. Showing adds the
// window to the root; hiding removes it (it is kept, not disposed).
#pragma once

#include "uikit/component.h"

namespace ui {

class Stage;

class Window : public GComponent {
public:
    // A window belongs to the Stage it is made on (made with no Stage: a clear abort).
    Window();

    // Its Stage, and through it the engine: a window's code goes from here.
    Stage& stage() const { return *stage_; }

    GComponent* contentPane() const;
    // The window takes the content's size; afterwards the content follows the window's size.
    void SetContentPane(GComponent* content);

    void Show();
    void Hide();
    bool isShowing() const;
    // Top of the root's children of the same sorting order.
    void BringToFront();
    bool inited() const { return inited_; }

    // ---- used inside the toolkit ----
    void RunUpdate() { OnUpdate(); }

protected:
    virtual void OnInit() {}
    virtual void OnShown() {}
    virtual void OnHide() {}
    virtual void OnUpdate() {}

private:
    Stage* stage_;
    Ref<GComponent> content_;
    bool inited_ = false;
    bool initing_ = false;
};

}  // namespace ui
