// GTextField: a label; GRichTextField: a label whose text is always markup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "uikit/markup.h"
#include "uikit/object.h"

namespace ui {

namespace detail {
struct TextLayout;
class PaintCache;
}  // namespace detail

class GTextField : public GObject {
public:
    GTextField();
    ~GTextField() override;

    std::string text() const override { return text_; }
    // A text set here replaces one shown by id.
    void SetText(std::string_view text) override;
    // Shows UIConfig::Text(id) with {0}, {1} … replaced by `args` (markup in them is kept:
    // escape what must show as typed), now and after every UIConfig::RefreshTexts(); "" unbinds.
    void SetTextId(std::string id, std::vector<std::string> args = {});
    const std::string& textId() const { return textId_; }

    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    AlignType align() const { return align_; }
    void SetAlign(AlignType a) { align_ = a; }
    VertAlignType verticalAlign() const { return valign_; }
    void SetVerticalAlign(VertAlignType a) { valign_ = a; }
    AutoSizeType autoSize() const { return autoSize_; }
    void SetAutoSize(AutoSizeType a);
    bool singleLine() const { return singleLine_; }
    void SetSingleLine(bool s);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    float letterSpacing() const { return letterSpacing_; }
    void SetLetterSpacing(float s);
    // Outline around every glyph; width 0 for none.
    void SetStroke(Color color, float width);
    Color strokeColor() const { return strokeColor_; }
    float strokeWidth() const { return strokeWidth_; }
    // Markup on (the default for text children of a package) or off.
    virtual bool ubbEnabled() const { return ubb_; }
    virtual void SetUBBEnabled(bool on);

    // Size of the laid-out text, in design units.
    Vec2 textSize() const;
    // The text as shown, markup resolved into runs.
    std::vector<TextRun> runs() const;

    // ---- used inside the toolkit ----
    void Draw(detail::Painter& painter, const detail::Affine& toTarget, float alpha) override;
    const detail::TextLayout& layout() const;
    static void RefreshBoundTexts();

protected:
    void OnSizeChanged(Vec2 oldSize) override;
    bool catchesPointer() const override { return true; }
    // What is laid out: the text (or, for an input, the prompt when empty).
    virtual std::string displayText() const { return text_; }
    virtual Color displayColor() const { return color_; }
    virtual bool displayMarkup() const { return ubbEnabled(); }
    void Invalidate();
    void UpdateAutoSize();
    // Lays out again (and resizes) when a font arrived since the last layout: characters
    // drawn as blanks before may have glyphs now.
    void FollowFont();
    // Takes the texts bound by id from the text source again.
    virtual void ResolveTexts();
    // Keeps this field in the list RefreshBoundTexts() walks while any id is bound.
    void Bind(bool bound);

    std::string text_;
    float fontSize_ = 40;
    Color color_ = Color::Hex(0x263238);
    AlignType align_ = AlignType::Left;
    VertAlignType valign_ = VertAlignType::Top;
    AutoSizeType autoSize_ = AutoSizeType::Both;
    bool singleLine_ = false;
    float lineSpacing_ = 8;
    float letterSpacing_ = 0;
    Color strokeColor_{0, 0, 0, 1};
    float strokeWidth_ = 0;
    bool ubb_ = true;

private:
    std::string textId_;
    std::vector<std::string> textArgs_;
    bool bound_ = false;
    mutable std::unique_ptr<detail::TextLayout> layout_;
    mutable bool dirty_ = true;
    mutable float layoutRevision_ = 0;  // counts layouts, for the paint cache's key
    mutable unsigned fontGeneration_ = 0;
    std::unique_ptr<detail::PaintCache> paint_;
    bool sizing_ = false;
};

class GRichTextField : public GTextField {
public:
    bool ubbEnabled() const override { return true; }
    void SetUBBEnabled(bool) override {}
};

}  // namespace ui
