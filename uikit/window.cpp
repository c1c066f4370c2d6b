/*
 * Keeps a window on the current Stage's root while it shows. The first Show runs OnInit, where a
 * subclass can set its content pane; each showing then adds the window to the root and calls
 * OnShown. Hide takes it off again.
 */
#include "uikit/window.h"

#include "uikit/internal/stage_impl.h"
#include "uikit/root.h"
#include "uikit/stage.h"

namespace ui {

namespace {
Stage* StageOfNewWindow() {
    detail::CurrentStage();  // aborts, naming the missing Stage, when there is none
    return Stage::current();
}
}  // namespace

Window::Window() : stage_(StageOfNewWindow()) {}

GComponent* Window::contentPane() const {
    return content_.get();
}

// Passing the current pane again skips the removal but still resets its position and the window's
// size.
void Window::SetContentPane(GComponent* content) {
    if (GComponent* old = content_.get(); old && old != content) {
        old->RemoveRelation(this);
        RemoveChild(old, false);
    }
    content_ = content;
    if (!content) return;
    AddChildAt(content, 0);
    content->SetXY(0, 0);
    SetSize(content->width(), content->height());
    content->AddRelation(this, RelationType::Size);
}

bool Window::isShowing() const {
    auto* s = detail::CurrentStageOrNull();
    return s && parent() == s->root.get();
}

void Window::Show() {
    if (isDisposed()) return;
    bool first = !inited_;
    if (first) {
        if (initing_) return;  // Show() called from inside OnInit
        initing_ = true;
        OnInit();
        initing_ = false;
        inited_ = true;
        // OnInit may dispose the window, which must then not reach the root.
        if (isDisposed()) return;
    }
    if (!first && isShowing()) {
        BringToFront();
        return;
    }
    detail::CurrentStage().root->AddChild(this);
    OnShown();
}

void Window::Hide() {
    if (!isShowing()) return;
    detail::CurrentStage().root->RemoveChild(this, false);
    // Runs after the removal, so isShowing() is already false inside OnHide.
    OnHide();
}

void Window::BringToFront() {
    if (GComponent* p = parent()) p->SetChildIndex(this, p->numChildren());
}

}  // namespace ui
