// GTextInput: a one-line text input. A tap focuses it and turns the platform's text input on
// (the soft keyboard on phones); committed text (IME and CJK included) is inserted at the
// caret; Backspace, Delete, Left, Right, Home, End edit; Enter or a tap elsewhere ends editing.
// The text is plain: it is never read as markup.
#pragma once

#include <string>
#include <string_view>

#include "uikit/text_field.h"

namespace ui {

class GTextInput : public GTextField {
public:
    GTextInput();
    ~GTextInput() override;

    void SetText(std::string_view text) override;  // cut to maxLength; caret to the end

    const std::string& promptText() const { return prompt_; }
    void SetPromptText(std::string prompt);
    // The prompt as UIConfig::Text(id), kept up to date like GTextField::SetTextId.
    void SetPromptId(std::string id);
    Color promptColor() const { return promptColor_; }
    void SetPromptColor(Color c) { promptColor_ = c; }
    // Most code points the text may hold; 0: no limit.
    int maxLength() const { return maxLength_; }
    void SetMaxLength(int n);

    bool focused() const;
    void RequestFocus();
    void ClearFocus();
    // Caret position in code points from the start.
    int caretPosition() const { return caret_; }
    // A word still being composed by an input method, shown at the caret but not yet part
    // of the text; committed text replaces it.
    const std::string& composition() const { return composition_; }
    void SetComposition(std::string_view utf8);
    void SetCaretPosition(int cp);

    // After every change of the text by typing.
    EventListener onChanged;
    // Enter pressed while focused.
    EventListener onSubmit;
    // Editing ended (Enter, a tap elsewhere, ClearFocus).
    EventListener onFocusOut;

    bool ubbEnabled() const override { return false; }
    void SetUBBEnabled(bool) override {}

    // ---- used inside the toolkit ----
    void InsertText(std::string_view utf8);
    void HandleKey(std::string_view key);
    void FocusChanged();
    void Draw(detail::Painter& painter, const detail::Affine& toTarget, float alpha) override;

protected:
    std::string displayText() const override;
    Color displayColor() const override {
        return text_.empty() && composition_.empty() && !focused() ? promptColor_ : color_;
    }
    bool displayMarkup() const override { return false; }
    void OnDisposed() override;
    void ResolveTexts() override;

private:
    std::string prompt_;
    std::string promptId_;
    Color promptColor_ = Color::Hex(0x90A4AE);
    int maxLength_ = 0;
    int caret_ = 0;
    std::string composition_;
};

}  // namespace ui
