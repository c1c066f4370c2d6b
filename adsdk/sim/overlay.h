// What the test ads look like on a window: a full-screen "test ad" card (a countdown, then a
// close button; a small cross closes early) and banner strips, laid out in drawable pixels.
#pragma once

#include <string>
#include <vector>

#include "adsdk/ad_types.h"
#include "adsdk/sim/draw2d.h"
#include "engine/platform/platform.h"

namespace ads::sim {

// The drawable in pixels and the part of it a notch or system bar covers. Banners sit at the
// edges of the safe part and the card centres in it; the card's dark veil covers everything.
struct Screen {
    int width = 0, height = 0;
    eng::EdgeInsets safe;
    Rect SafeRect() const;
};

// Density-independent points to pixels: a phone is about 360 x 640 points, whichever way it
// is held; a tablet's wider screen does not make the ads grow with its width.
float PointScale(const Screen& screen);

Rect BannerRect(AdSize size, AdPosition position, const Screen& screen);

struct CardLayout {
    Rect card, header, cross, closeBar;
};
CardLayout LayoutCard(const Screen& screen);

struct CardView {
    std::string title;  // e.g. "REWARDED VIDEO"
    bool rewarded = false;
    double secondsLeft = 0;  // 0: the countdown is over
};

void DrawBanner(Painter& p, const Rect& r);
void DrawCard(Painter& p, const CardView& view, const Screen& screen);

}  // namespace ads::sim
