/*
 * Computes where the test ads sit and paints them with flat rectangles, lines and dot text. The
 * layout functions depend on nothing but their arguments, so the network code can hit-test a
 * pointer against the same card rectangles that DrawCard paints. Sizes come from a point scale and
 * the safe area, in pixels with y downwards. Painting goes from back to front, since later shapes
 * cover earlier ones.
 */
#include "adsdk/sim/overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace ads::sim {

namespace {

uint32_t Rgb(uint32_t hex, float alpha = 1) {
    return eng::Color::Hex(hex, alpha).ToRGBA8();
}

void CenteredText(Painter& p, const Rect& within, float y, float pixel, const std::string& text,
                  uint32_t rgba) {
    // Text wider than the box gives a negative offset and sticks out equally on both sides.
    float w = Painter::TextWidth(text, pixel);
    p.Text(within.x0 + (within.width() - w) * 0.5f, y, pixel, text, rgba);
}

}  // namespace

Rect Screen::SafeRect() const {
    return {static_cast<float>(safe.left), static_cast<float>(safe.top),
            static_cast<float>(width - safe.right), static_cast<float>(height - safe.bottom)};
}

// Taking the smaller ratio lets the tighter dimension decide: 1080 x 2400 gives min(3, 3.75) = 3
// in either orientation, and 800 x 1280 gives min(2.22, 2) = 2. Small windows are held at 1.
float PointScale(const Screen& screen) {
    float shortSide = static_cast<float>(std::min(screen.width, screen.height));
    float longSide = static_cast<float>(std::max(screen.width, screen.height));
    return std::max(1.0f, std::min(shortSide / 360.0f, longSide / 640.0f));
}

Rect BannerRect(AdSize size, AdPosition position, const Screen& screen) {
    float u = PointScale(screen);
    float w = static_cast<float>(size.width) * u, h = static_cast<float>(size.height) * u;
    Rect s = screen.SafeRect();
    // The starting values mean top centre, so each case changes only the axis that differs. A 320
    // x 50 banner at scale 3 on a 1080 x 2400 screen without insets is 960 x 150 at x = 60, and
    // Bottom puts y at 2250.
    float x = s.x0 + (s.width() - w) * 0.5f, y = s.y0;
    switch (position) {
        case AdPosition::Top:
            break;
        case AdPosition::Bottom:
            y = s.y1 - h;
            break;
        case AdPosition::TopLeft:
            x = s.x0;
            break;
        case AdPosition::TopRight:
            x = s.x1 - w;
            break;
        case AdPosition::BottomLeft:
            x = s.x0, y = s.y1 - h;
            break;
        case AdPosition::BottomRight:
            x = s.x1 - w, y = s.y1 - h;
            break;
        case AdPosition::Center:
            y = s.y0 + (s.height() - h) * 0.5f;
            break;
    }
    return {x, y, x + w, y + h};
}

CardLayout LayoutCard(const Screen& screen) {
    float u = PointScale(screen);
    Rect s = screen.SafeRect();
    float W = s.width(), H = s.height();
    float cw = std::min(W * 0.86f, 320 * u);
    // The height limit matters in landscape: a safe area of 2400 x 1080 at scale 3 gives a card
    // 960 wide, whose height is cut from 1248 to 864.
    float ch = std::min(H * 0.8f, cw * 1.3f);
    float cx = (s.x0 + s.x1) * 0.5f, cy = (s.y0 + s.y1) * 0.5f;
    CardLayout l;
    l.card = {cx - cw * 0.5f, cy - ch * 0.5f, cx + cw * 0.5f, cy + ch * 0.5f};
    l.header = {l.card.x0, l.card.y0, l.card.x1, l.card.y0 + ch * 0.16f};
    // The parts are fractions of the card's height. For a height of 1000 the header is 160, the
    // cross a square of 112 with a gap of 24 around it, and the close bar runs from 810 to 940
    // below the card's top.
    float side = l.header.height() * 0.7f;
    float pad = (l.header.height() - side) * 0.5f;
    l.cross = {l.header.x1 - pad - side, l.header.y0 + pad, l.header.x1 - pad,
               l.header.y0 + pad + side};
    float barH = ch * 0.13f;
    l.closeBar = {l.card.x0 + cw * 0.12f, l.card.y1 - barH - ch * 0.06f, l.card.x1 - cw * 0.12f,
                  l.card.y1 - ch * 0.06f};
    return l;
}

void DrawBanner(Painter& p, const Rect& r) {
    const std::string label = "TEST AD 320X50";
    float border = std::max(1.0f, r.height() * 0.04f);
    p.Fill(r, Rgb(0x5F6368));
    // The border is what remains visible of the grey rectangle underneath this smaller white one.
    p.Fill({r.x0 + border, r.y0 + border, r.x1 - border, r.y1 - border}, Rgb(0xFFFFFF));
    Rect badge{r.x0 + border, r.y0 + border, r.x0 + border + r.height() * 1.2f, r.y1 - border};
    p.Fill(badge, Rgb(0xFBBC04));
    Rect rest{badge.x1, r.y0, r.x1 - border, r.y1};
    // Dots sized so the label fits the strip's height and what is left of its width.
    float pixel = std::floor(std::min(
        r.height() * 0.45f / 7, rest.width() * 0.85f / (6 * static_cast<float>(label.size()))));
    // A character takes six dots across, five plus a gap. A 960 x 150 strip leaves 768 pixels
    // beside the badge, so min(9.64, 8.37) is floored to 8. Whole dots keep the glyphs even, and
    // the minimum of 1 stops a tiny strip from rounding to nothing.
    pixel = std::max(1.0f, pixel);
    float y = r.y0 + (r.height() - 7 * pixel) * 0.5f;
    CenteredText(p, badge, y, pixel, "AD", Rgb(0x202124));
    CenteredText(p, rest, y, pixel, label, Rgb(0x202124));
}

void DrawCard(Painter& p, const CardView& view, const Screen& screen) {
    CardLayout l = LayoutCard(screen);
    float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    // The veil uses the full drawable, not the safe area, and must come first so that the card
    // lies on top of it.
    p.Fill({0, 0, W, H}, Rgb(0x000000, 0.78f));
    p.Fill(l.card, Rgb(0xF8F9FA));
    p.Fill(l.header, Rgb(0x1A73E8));

    float headPixel = std::max(1.0f, std::floor(l.header.height() * 0.4f / 7));
    p.Text(l.header.x0 + l.header.height() * 0.3f,
           l.header.y0 + (l.header.height() - 7 * headPixel) * 0.5f, headPixel, "TEST AD",
           Rgb(0xFFFFFF));

    bool over = view.secondsLeft <= 0;
    const Rect& x = l.cross;
    float inset = x.width() * 0.25f, thick = std::max(2.0f, x.width() * 0.1f);
    // The cross is dimmed during the countdown but still closes the card then, without a reward.
    uint32_t crossColour = over ? Rgb(0xFFFFFF) : Rgb(0xFFFFFF, 0.45f);
    p.Line(x.x0 + inset, x.y0 + inset, x.x1 - inset, x.y1 - inset, thick, crossColour);
    p.Line(x.x1 - inset, x.y0 + inset, x.x0 + inset, x.y1 - inset, thick, crossColour);

    float body = l.card.height();
    // Sized so that 22 characters fill at most 80% of the card's width; the longest line below,
    // with 26, then still fits at about 95%. A card 928 wide gives 5.6, floored to 5.
    float pixel = std::max(1.0f, std::floor(l.card.width() * 0.8f / (6 * 22)));
    CenteredText(p, l.card, l.header.y1 + body * 0.08f, pixel, view.title, Rgb(0x202124));

    if (!over) {
        // Rounding up shows 3 for 2.1 s left and 1 for 0.2 s, so 0 never appears while the
        // countdown runs.
        int seconds = static_cast<int>(std::ceil(view.secondsLeft));
        float big = std::max(2.0f, std::floor(body * 0.2f / 7));
        CenteredText(p, l.card, l.header.y1 + body * 0.25f, big, std::to_string(seconds),
                     Rgb(0x1A73E8));
        CenteredText(p, l.card, l.header.y1 + body * 0.52f, pixel,
                     view.rewarded ? "REWARD AFTER THE COUNTDOWN" : "YOU CAN CLOSE SOON",
                     Rgb(0x5F6368));
        if (view.rewarded)
            CenteredText(p, l.card, l.header.y1 + body * 0.60f, pixel, "CLOSING NOW EARNS NOTHING",
                         Rgb(0x5F6368));
    } else {
        CenteredText(p, l.card, l.header.y1 + body * 0.3f, pixel,
                     view.rewarded ? "REWARD EARNED!" : "THANKS FOR WATCHING", Rgb(0x1E8E3E));
        // The bar is painted only once the countdown is over, which matches OnInput accepting
        // presses on it only then.
        p.Fill(l.closeBar, Rgb(0x1E8E3E));
        float barPixel = std::max(1.0f, std::floor(l.closeBar.height() * 0.4f / 7));
        CenteredText(p, l.closeBar, l.closeBar.y0 + (l.closeBar.height() - 7 * barPixel) * 0.5f,
                     barPixel, "CLOSE", Rgb(0xFFFFFF));
    }
}

}  // namespace ads::sim
